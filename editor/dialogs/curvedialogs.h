#pragma once
// The small choice dialogs of the curve commands: the plane of a circle or a rectangle and
// the smoothing style of a surface from curves. The commands reach them by their registered
// names (registerCurveDialogs), so the builders themselves stay free of widgets.

#include <QDialog>
#include <QString>

// Plane choice of an interactive curve command: the buttons "Вдоль осей X и Y",
// "Вдоль осей Y и Z" and "Вдоль осей X и Z" append " xy", " yz" or " xz" to the command
// text it was given and close it; "Отмена" closes it without a change. Beside them the
// picture of the command. The dialog deletes itself when closed.
class PlaneChoiceDialog : public QDialog
{
    Q_OBJECT
public:
    PlaneChoiceDialog(QString *command, const QString &title, const QString &picture);

private slots:
    void CoordXY();
    void CoordYZ();
    void CoordXZ();

private:
    void choose(const char *plane);
    QString *m_command;
};

// Plane choice of the interactive circle command.
class CircleDialog : public PlaneChoiceDialog
{
    Q_OBJECT
public:
    explicit CircleDialog(QString *command);
};

// Plane choice of the interactive rectangle command.
class RectDialog : public PlaneChoiceDialog
{
    Q_OBJECT
public:
    explicit RectDialog(QString *command);
};

// Smoothing style of a surface from curves: writes 1 (stretch), 2 (Coons) or 3 (curved)
// into the caller's byte and closes; "Отмена" leaves the byte as it was.
class TypeOfSplinedFace : public QDialog
{
    Q_OBJECT
public:
    explicit TypeOfSplinedFace(uchar *style);

private slots:
    void typeStretch();
    void typeCoons();
    void typeCurved();

private:
    void choose(uchar value);
    uchar *m_style;
};

// Registers "CircleDialog", "RectDialog" and "TypeOfSplinedFace" for the commands that ask
// them.
void registerCurveDialogs();
