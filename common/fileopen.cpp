/*
 * Judges a file by its type and size, either by name alone or on a descriptor already open, which
 * is then handed to the caller's QFile. Both public openers run through openReading and differ
 * only in whether the last part of the name may be a link. An empty reason means no objection.
 */
#include "common/fileopen.h"

#include "common/errortext.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brv {

namespace {

QString notRegularText()
{
    return QStringLiteral("это не файл");
}

QString tooLargeText(qint64 most)
{
    // Whole mebibytes: a bound of 16777216 bytes reads as 16.
    return QStringLiteral("файл больше %1 МБ").arg(most / (1024 * 1024));
}

// The type is checked first, since the size of a pipe or device says nothing of how much it would
// yield. A size equal to the bound passes.
QString judged(const struct stat &info, qint64 most)
{
    if (!S_ISREG(info.st_mode))
        return notRegularText();
    if (qint64(info.st_size) > most)
        return tooLargeText(most);
    return QString();
}

} // namespace

QString readFileProblem(const QString &file, qint64 most)
{
    struct stat info = {};
    if (file.isEmpty() || file.startsWith(QLatin1Char(':')) || ::stat(QFile::encodeName(file).constData(), &info) != 0)
        return QString();
    return judged(info, most);
}

QString linkText()
{
    return QStringLiteral("это ссылка, а не сам файл");
}

QString linkProblem(const QString &file)
{
    struct stat info = {};
    // lstat describes the link itself, where stat would describe its target.
    if (::lstat(QFile::encodeName(file).constData(), &info) == 0 && S_ISLNK(info.st_mode))
        return linkText();
    return QString();
}

namespace {

bool openReading(QFile &file, qint64 most, QString *problem, bool followLink)
{
    const QString name = file.fileName();
    const auto refuse = [problem](const QString &reason) {
        if (problem)
            *problem = reason;
        return false;
    };
    // Resources compiled into the program are no outside input.
    if (name.startsWith(QLatin1Char(':')))
        return file.open(QIODevice::ReadOnly) || refuse(russianErrorText(file.errorString()));
    // O_NONBLOCK lets a pipe without a writer open at once, and O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    const int fd = ::open(QFile::encodeName(name).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        // ELOOP also comes from a loop of links among the folders, so the name itself is looked at
        // before a link is blamed.
        if (!followLink && errno == ELOOP && !linkProblem(name).isEmpty())
            return refuse(linkText());
        return refuse(russianErrorText(QString::fromLocal8Bit(std::strerror(errno))));
    }
    struct stat info = {};
    QString reason = ::fstat(fd, &info) == 0 ? judged(info, most) : russianErrorText(QString::fromLocal8Bit(std::strerror(errno)));
    if (reason.isEmpty()) {
        // Non-blocking mode served the opening only; the QFile gets a descriptor with ordinary
        // reads.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        // On success the QFile owns the descriptor and closes it.
        if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return true;
        reason = russianErrorText(file.errorString());
    }
    ::close(fd);
    return refuse(reason);
}

} // namespace

bool openForReading(QFile &file, qint64 most, QString *problem)
{
    return openReading(file, most, problem, true);
}

bool openFileItselfForReading(QFile &file, qint64 most, QString *problem)
{
    return openReading(file, most, problem, false);
}

QString readRefusal(const QString &file, const QString &problem)
{
    return QStringLiteral("Файл %1 не прочитан: %2.").arg(file, problem);
}

} // namespace brv
