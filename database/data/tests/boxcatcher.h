#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

// Answers the modal message boxes that the code under test opens and records all their
// texts, the informative and detailed ones included. Answers come from the queue, then
// the default button.
class BoxCatcher : public QObject
{
public:
    struct Box {
        QString title, text, informative, detailed;
        QMessageBox::Icon icon;
    };

    explicit BoxCatcher(QMessageBox::StandardButton fallback = QMessageBox::Ok) : m_fallback(fallback)
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxCatcher::poll);
        m_timer.start(5);
    }
    BoxCatcher &then(QMessageBox::StandardButton b)
    {
        m_queue.append(b);
        return *this;
    }
    QList<Box> boxes;
    int count() const { return boxes.size(); }

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == m_last || !box->isVisible())
            return;
        m_last = box;
        boxes.append({box->windowTitle(), box->text(), box->informativeText(), box->detailedText(), box->icon()});
        const QMessageBox::StandardButton which = m_queue.isEmpty() ? m_fallback : m_queue.takeFirst();
        QAbstractButton *button = box->button(which);
        if (!button)
            button = box->buttons().value(0);
        if (button)
            button->click();
    }
    QTimer m_timer;
    QList<QMessageBox::StandardButton> m_queue;
    QMessageBox::StandardButton m_fallback;
    QPointer<QMessageBox> m_last;
};
