/*
 * Answers modal dialogs from a timer, while the code that opened them waits in its own event loop.
 * The chained setters fill a queue and an optional default; each tick looks at the active modal
 * widget, takes one answer for it, records what the dialog showed and then acts on it. Queued
 * answers go before the default, and with neither the dialog stays open. An answer that does not
 * fit normally rejects the dialog, so that the waiting code goes on.
 */
#include "tests/support/dialoganswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>

namespace brvtest {

DialogAnswerer::DialogAnswerer(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::poll);
    m_timer.start();
}

DialogAnswerer::~DialogAnswerer() = default;

DialogAnswerer &DialogAnswerer::button(QMessageBox::StandardButton which)
{
    m_queue.push_back({StdButton, which, {}});
    return *this;
}
DialogAnswerer &DialogAnswerer::buttonText(const QString &text)
{
    m_queue.push_back({ButtonText, QMessageBox::NoButton, text});
    return *this;
}
DialogAnswerer &DialogAnswerer::input(const QString &value)
{
    m_queue.push_back({Input, QMessageBox::NoButton, value});
    return *this;
}
DialogAnswerer &DialogAnswerer::file(const QString &path)
{
    m_queue.push_back({File, QMessageBox::NoButton, path});
    return *this;
}
DialogAnswerer &DialogAnswerer::fileReplacing(const QString &path)
{
    // Differs from file() only in the kind, which makes answer() post the accept instead of
    // calling it. Queue the answer to the replace question right after this one.
    m_queue.push_back({FileQueued, QMessageBox::NoButton, path});
    return *this;
}
DialogAnswerer &DialogAnswerer::accept()
{
    m_queue.push_back({Accept, QMessageBox::NoButton, {}});
    return *this;
}
DialogAnswerer &DialogAnswerer::reject()
{
    m_queue.push_back({Reject, QMessageBox::NoButton, {}});
    return *this;
}
DialogAnswerer &DialogAnswerer::always(QMessageBox::StandardButton which)
{
    return alwaysFirstOf({which});
}

DialogAnswerer &DialogAnswerer::alwaysFirstOf(const QList<QMessageBox::StandardButton> &which)
{
    m_hasDefault = true;
    m_defaults = which;
    // The fallback for a dialog where none of the listed buttons is found; an empty list leaves
    // NoButton. A later call replaces the whole default.
    m_default = which.value(0, QMessageBox::NoButton);
    return *this;
}

DialogAnswerer &DialogAnswerer::onlyMessageBoxes()
{
    m_boxesOnly = true;
    return *this;
}

QStringList DialogAnswerer::titles() const
{
    QStringList r;
    for (const Seen &s : m_seen)
        r << s.title;
    return r;
}

QStringList DialogAnswerer::texts() const
{
    QStringList r;
    for (const Seen &s : m_seen)
        r << s.text;
    return r;
}

static QString dialogText(QWidget *w)
{
    if (auto *box = qobject_cast<QMessageBox *>(w))
        return box->text();
    if (auto *in = qobject_cast<QInputDialog *>(w))
        return in->labelText();
    // Other dialogs: the text of their first label, if any.
    const auto labels = w->findChildren<QLabel *>();
    for (QLabel *l : labels)
        if (!l->text().isEmpty())
            return l->text();
    return QString();
}

void DialogAnswerer::poll()
{
    QWidget *w = QApplication::activeModalWidget();
    // A dialog can stay visible for some ticks after its answer; without the m_lastAnswered test
    // it would use up the next queued answer too.
    if (!w || !w->isVisible() || w == m_lastAnswered || (m_boxesOnly && !qobject_cast<QMessageBox *>(w)))
        return;
    // A progress dialog asks nothing: it is left alone unless the next answer presses one of
    // its buttons by name ("Отмена").
    if (qobject_cast<QProgressDialog *>(w) && (m_queue.isEmpty() || m_queue.first().kind != ButtonText))
        return;
    Answer a;
    if (!m_queue.isEmpty()) {
        // Taken by order alone, whether or not it suits the dialog: an input() answer that meets a
        // message box is spent, and the box is rejected.
        a = m_queue.takeFirst();
    } else if (m_hasDefault) {
        a = {StdButton, m_default, {}};
        auto *box = qobject_cast<QMessageBox *>(w);
        // With Discard and Ok listed, a box that has only Ok gets Ok. A dialog that is not a
        // message box keeps the first entry, Discard, which answer() then looks for in its button
        // box.
        for (QMessageBox::StandardButton which : qAsConst(m_defaults)) {
            if (box && box->button(which)) {
                a.button = which;
                break;
            }
        }
    } else {
        return; // nothing to say: leave the dialog to the test
    }
    auto *box = qobject_cast<QMessageBox *>(w);
    QStringList buttons;
    if (box) {
        for (QAbstractButton *b : box->buttons())
            buttons << b->text().remove(QLatin1Char('&'));
    }
    // Recorded before answering, since the answer may close or destroy the dialog and its texts
    // with it.
    m_seen.push_back({QString::fromLatin1(w->metaObject()->className()), w->windowTitle(), dialogText(w),
                      box ? box->informativeText() : QString(), box ? box->detailedText() : QString(), buttons});
    m_lastAnswered = w;
    // A dialog that was answered is destroyed soon after; forget it then so that the same
    // address can be answered again if a new dialog gets it.
    connect(w, &QObject::destroyed, this, [this, w] {
        if (m_lastAnswered == w)
            m_lastAnswered = nullptr;
    });
    answer(w, a);
}

void DialogAnswerer::answer(QWidget *dialog, const Answer &a)
{
    auto *qd = qobject_cast<QDialog *>(dialog);
    switch (a.kind) {
    case StdButton:
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            // button() gives null for a button the box lacks; the search then goes on to a
            // QDialogButtonBox inside the dialog.
            if (QAbstractButton *b = box->button(a.button)) {
                b->click();
                break;
            }
        }
        if (auto *bb = dialog->findChild<QDialogButtonBox *>()) {
            // The cast holds because Qt gives the standard buttons the same values in both enums.
            if (QAbstractButton *b = bb->button(QDialogButtonBox::StandardButton(int(a.button)))) {
                b->click();
                break;
            }
        }
        qWarning("DialogAnswerer: no such button on '%s'", qPrintable(dialog->windowTitle()));
        // Rejecting ends the dialog's exec(), so a wrong answer shows up as a warning and a
        // cancelled dialog rather than a test that hangs.
        if (qd)
            qd->reject();
        break;
    case ButtonText: {
        const auto buttons = dialog->findChildren<QAbstractButton *>();
        for (QAbstractButton *b : buttons) {
            QString t = b->text();
            t.remove(QLatin1Char('&'));
            if (t == a.value) {
                b->click();
                return;
            }
        }
        qWarning("DialogAnswerer: no button '%s' on '%s'", qPrintable(a.value),
                 qPrintable(dialog->windowTitle()));
        if (qd)
            qd->reject();
        break;
    }
    case Input:
        if (auto *in = qobject_cast<QInputDialog *>(dialog)) {
            if (in->inputMode() == QInputDialog::IntInput)
                in->setIntValue(a.value.toInt());
            else if (in->inputMode() == QInputDialog::DoubleInput)
                in->setDoubleValue(a.value.toDouble());
            else
                in->setTextValue(a.value);
            in->accept();
        } else if (qd) {
            qd->reject();
        }
        break;
    case File:
    case FileQueued:
        if (auto *fd = qobject_cast<QFileDialog *>(dialog)) {
            // selectFile() leaves the name field alone while it has the focus, so type the
            // name into the field the way a user would.
            const QFileInfo info(a.value);
            // The directory is set first because only the bare name is typed: "/tmp/x/a.db" opens
            // "/tmp/x" and types "a.db".
            fd->setDirectory(info.absolutePath());
            if (auto *edit = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                edit->setText(info.fileName());
            else
                fd->selectFile(a.value);
            // Called directly, accept() would ask its question inside poll(), and Qt does not fire
            // a timer again while its handler is still running, so nothing would answer it. The
            // cast in the other branch is needed because QFileDialog makes accept() protected; the
            // virtual call still reaches its version.
            if (a.kind == FileQueued) // its question is answered from the dialog's own loop
                QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
            else
                static_cast<QDialog *>(fd)->accept();
        } else if (qd) {
            qd->reject();
        }
        break;
    case Accept:
        if (qd)
            qd->accept();
        break;
    case Reject:
        if (qd)
            qd->reject();
        else
            dialog->close();
        break;
    }
}

} // namespace brvtest
