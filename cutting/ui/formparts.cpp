#include "cutting/ui/formparts.h"

#include <QFrame>
#include <QToolButton>

namespace cuttingform {

QIcon mainIcon(const QString &file)
{
    return file.isEmpty() ? QIcon() : QIcon(QStringLiteral(":/main/Resurs/") + file);
}

QToolButton *toolButton(const QString &name, const QString &icon, const QString &toolTip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    if (!icon.isEmpty())
        button->setIcon(mainIcon(icon));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(toolTip);
    return button;
}

QFrame *verticalLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace cuttingform
