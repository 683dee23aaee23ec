/*
 * Filters the dialog's events so that a plain Escape press ends in close() before QDialog's own
 * key handling, which would reject the dialog, sees it.
 */
#include "common/escapeclose.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>

namespace brv {

namespace {

class EscapeCloser : public QObject
{
public:
    explicit EscapeCloser(QDialog *dialog) : QObject(dialog), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_dialog && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Escape with a modifier, such as Shift, goes on to the dialog.
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                m_dialog->close();
                // Consumed even when closeEvent refused, or QDialog would still hide the dialog.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDialog *m_dialog;
};

} // namespace

void closeOnEscape(QDialog *dialog)
{
    if (dialog)
        dialog->installEventFilter(new EscapeCloser(dialog));
}

} // namespace brv
