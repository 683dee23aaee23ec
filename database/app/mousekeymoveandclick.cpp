/*
 * Lets plain labels act as links: the filter styles a label on enter and leave, and on a press
 * emits the number read from its object name. It keeps no state between events, so one instance
 * can serve many labels at once.
 */
#include "database/app/mousekeymoveandclick.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

MouseKeyMoveAndClick::MouseKeyMoveAndClick(QObject *parent) : QObject(parent) {}

MouseKeyMoveAndClick::~MouseKeyMoveAndClick() = default;

unsigned char MouseKeyMoveAndClick::linkNumber(const QString &objectName)
{
    static const QString prefix = QStringLiteral("label_act");
    if (objectName.startsWith(prefix)) {
        const QString digits = objectName.mid(prefix.size());
        bool ok = false;
        // Digits "07" parse to 7, but 7 written back is "7", so that name falls through to 20.
        const int n = digits.toInt(&ok);
        // Exactly "label_act1".."label_act19": no sign, no leading zero.
        if (ok && n >= 1 && n <= 19 && digits == QString::number(n))
            return static_cast<unsigned char>(n);
    }
    return 20;
}

namespace {
void setUnderline(QWidget *widget, bool on)
{
    QFont font = widget->font();
    font.setUnderline(on);
    widget->setFont(font);
}
} // namespace

bool MouseKeyMoveAndClick::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::Enter:
        if (widget) {
            QPalette palette;
            palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(Qt::blue, Qt::SolidPattern));
            widget->setPalette(palette);
            setUnderline(widget, true);
        }
        return true;
    case QEvent::Leave:
        if (widget) {
            widget->setPalette(QApplication::palette());
            setUnderline(widget, false);
        }
        return true;
    // The button is not checked, so a right click counts too. Returning true keeps the press from
    // the label's own handlers.
    case QEvent::MouseButtonPress:
        emit KeyPressed(linkNumber(watched->objectName()));
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
