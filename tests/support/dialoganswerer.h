#pragma once
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

namespace brvtest {

// Answers the modal dialogs that code under test opens (message boxes, input dialogs,
// file dialogs, any QDialog), in the order they appear. Each answered dialog is recorded
// with its title and text. Polls QApplication::activeModalWidget() on a short timer, so it
// works from inside the nested event loop of exec(). A progress dialog is answered only by a
// queued buttonText() (its cancel button); otherwise it is left to run.
class DialogAnswerer : public QObject
{
    Q_OBJECT
public:
    struct Seen {
        QString className;
        QString title;
        QString text;
        QString informative; // a message box's informative text
        QString details;     // and its detailed text
        QStringList buttons; // a message box's buttons, by their texts
    };

    explicit DialogAnswerer(QObject *parent = nullptr);
    ~DialogAnswerer() override;

    // Queue answers; each is used for one dialog, in order.
    // A message box: press the standard button.
    DialogAnswerer &button(QMessageBox::StandardButton which);
    // Any dialog: press the push button whose text (without '&') equals the given text.
    DialogAnswerer &buttonText(const QString &text);
    // An input dialog: type the value and accept.
    DialogAnswerer &input(const QString &value);
    // A file dialog: choose the file (or folder) and accept.
    DialogAnswerer &file(const QString &path);
    // A save dialog given an existing file: the dialog's question whether to replace it
    // takes the next answer.
    DialogAnswerer &fileReplacing(const QString &path);
    // Any dialog: accept() or reject().
    DialogAnswerer &accept();
    DialogAnswerer &reject();
    // Answer every further dialog with the same action (after the queue is used up).
    DialogAnswerer &always(QMessageBox::StandardButton which);
    // The same, pressing the first of these buttons that the box has (Discard before Ok, say).
    DialogAnswerer &alwaysFirstOf(const QList<QMessageBox::StandardButton> &which);
    // Message boxes only: the other dialogs are the test's own to drive (their messages are
    // answered).
    DialogAnswerer &onlyMessageBoxes();

    const QVector<Seen> &seen() const { return m_seen; }
    int count() const { return m_seen.size(); }
    QStringList titles() const;
    QStringList texts() const;
    int pending() const { return m_queue.size(); }

private:
    enum Kind { StdButton, ButtonText, Input, File, FileQueued, Accept, Reject };
    struct Answer {
        Kind kind;
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        QString value;
    };
    void poll();
    void answer(QWidget *dialog, const Answer &a);

    QTimer m_timer;
    QVector<Answer> m_queue;
    QVector<Seen> m_seen;
    bool m_hasDefault = false;
    QMessageBox::StandardButton m_default = QMessageBox::NoButton;
    QList<QMessageBox::StandardButton> m_defaults;
    QWidget *m_lastAnswered = nullptr;
    bool m_boxesOnly = false;
};

} // namespace brvtest
