/*
 * Catches exceptions at two borders, event delivery and a program's start, and reports both
 * through the same wording and output. After a failed event the loop goes on; a failed start
 * returns 1.
 */
#include "common/safeapplication.h"

#include "common/errortext.h"

#include <QMessageBox>

#include <cstdio>
#include <exception>
#include <new>

namespace brv {

SafeApplication::SafeApplication(int &argc, char **argv) : QApplication(argc, argv) {}

QString exceptionText(const std::exception &failure)
{
    // Tested by type, since the what() text of a failed allocation varies by library; classes
    // derived from bad_alloc match too.
    if (dynamic_cast<const std::bad_alloc *>(&failure))
        return outOfMemoryText();
    return russianErrorText(QString::fromLocal8Bit(failure.what()));
}

void reportFailure(const QString &reason, bool box)
{
    const QString text = QStringLiteral("Операция прервана: %1.").arg(reason);
    // Written before the box, which blocks until it is closed.
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    if (box)
        QMessageBox::critical(nullptr, QStringLiteral("Ошибка"), text, QMessageBox::Ok);
}

bool SafeApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &failure) {
        reportFailure(exceptionText(failure));
    } catch (...) {
        reportFailure(QStringLiteral("непредвиденная ошибка"));
    }
    // Reached only after a caught exception: the event counts as unhandled, though its handler may
    // have run in part.
    return false;
}

int runSafely(const std::function<int()> &body, bool box)
{
    try {
        return body();
    } catch (const std::exception &failure) {
        reportFailure(exceptionText(failure), box);
    } catch (...) {
        reportFailure(QStringLiteral("непредвиденная ошибка"), box);
    }
    return 1;
}

} // namespace brv
