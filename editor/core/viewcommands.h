#pragma once
// The view and display commands of the command facade: the interaction mode of the next
// step, the display modes, the preset views and the fitting of the active document's
// window, the document windows' arrangement, and the frame's own small commands.

#include <QString>

class ActiveDocument;
class CommandHistory;
class DocumentCommon;

class ViewCommands
{
public:
    ViewCommands(ActiveDocument &active, CommandHistory &history) : m_active(active), m_history(history) {}
    ViewCommands(const ViewCommands &) = delete;
    ViewCommands &operator=(const ViewCommands &) = delete;

    void setInteractionMode(const int &mode);
    void chooseCirclePlane(const QString &command);
    void chooseRectanglePlane(const QString &command);
    // Applies the view filter and the display mode again to the active document.
    void redisplay();
    void showTextured();
    void showWireframe();
    void showHiddenLines();
    void startRayTracing(const bool &fast);
    void fitall();
    void fitallcur();
    void viewaxo();
    void viewfront();
    void viewtop();
    void viewright();
    void viewleft();
    void viewback();
    void viewbottom();
    void wtile();
    void wcascade();
    // An annotation just placed is seen (MacroAnalizer::showPlacedAnnotation).
    void showPlacedAnnotation(int tag);

    void reservedCommand1();
    void reservedCommand2();
    void reservedCommand3();
    void closeMainWindow();
    void about();
    void version();
    void notImplemented();

private:
    void choosePlane(const char *dialog, const QString &command, int mode);
    void viewCommand(void (DocumentCommon::*action)(), const char *command, const char *result);
    void displayModeCommand(char mode, const char *command, const char *result);

    ActiveDocument &m_active;
    CommandHistory &m_history;
};
