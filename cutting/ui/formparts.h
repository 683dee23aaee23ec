#pragma once
// The small widgets the cutting program's main window is built of.

#include <QIcon>
#include <QString>

class QFrame;
class QToolButton;
class QWidget;

namespace cuttingform {

// A picture of the window's resources (":/main/Resurs/file"); none for an empty name.
QIcon mainIcon(const QString &file);
// A tool button of the window with its picture (none for an empty name) and tool tip.
QToolButton *toolButton(const QString &name, const QString &icon, const QString &toolTip, QWidget *parent);
QFrame *verticalLine(QWidget *parent);

} // namespace cuttingform
