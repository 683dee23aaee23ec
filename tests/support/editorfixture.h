#pragma once
// The editor's program-wide objects for the tests of its libraries: a temporary
// application folder, the globals of the editor core, and the command facade showing into
// a frame that records what it shows. Builders and script engines are the tests' own:
// register engine factories before start() (the globals create the engine), builders at
// any time.

#include <QString>
#include <QStringList>

#include "editor/core/editorframe.h"

class DocumentCommon;
class MacroAnalizer;

namespace brvtest {

class TestEnv;

// Records what the facade shows, in place of the main window.
class RecordingFrame : public EditorFrame
{
public:
    QWidget *frameWidget() override { return nullptr; }
    void appendHistory(const QString &text) override { history << text; }
    void setCommandPrompt(const QString &text) override { prompt = text; }
    void showStatusMessage(const QString &text) override { status = text; }
    void clearHistory() override { history.clear(); }

    QStringList history;
    QString prompt, status;
};

// Writes a document of one object of the driver's kind to path in the given form (0 XML,
// 1 binary) whatever the name says, as a copy renamed is. False when it was not written.
bool writeOneObjectDocument(const QString &path, int format, const QString &driver = QStringLiteral("Box"));
// Writes a binary document of so many bodies that are quick to read and slow to show: each
// a curve folded so many times, its folds as high as it is long, so that its lines and its
// picking take many points (each body well within what the showing of a body may cost).
// False when it was not written.
bool writeSlowlyShownDocument(const QString &path, int bodies, int folds);
// Whether the process runs a thread of that name now (a program's threads are named by what
// they do: ShowingBatch::ThreadName).
bool runsThreadNamed(qint64 pid, const QByteArray &name);

class EditorFixture
{
public:
    // Once per test program.
    void start();
    void stop();
    // A new document window of one view becomes the active document.
    void openWindow();
    // Closes the window without asking to save and deletes it.
    void closeWindow();

    TestEnv *env = nullptr;
    MacroAnalizer *facade = nullptr;
    RecordingFrame frame;
    DocumentCommon *window = nullptr;
};

} // namespace brvtest
