#pragma once
// What the benchmarks of the real editor share: the application folder copied into a
// temporary one (the editor keeps its settings beside itself), and one batch run of the
// editor on a macro, its history and its peak memory.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

inline bool copyFolder(const QString &from, const QString &to)
{
    QDir source(from);
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// A fresh installation as a user gets it in root: what the build ships (shipped, laid out as
// an installation root, its app folder configured for it) with the programs of appFolder
// beside its databases, configured by BrvConfig as an installation is.
inline bool installFresh(const QString &shipped, const QString &appFolder, const QString &root)
{
    if (!copyFolder(shipped, root))
        return false;
    QDir app(appFolder);
    for (const QFileInfo &entry : app.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = root + QStringLiteral("/app/") + entry.fileName();
        if (entry.isDir()) {
            if (!QFileInfo(target).exists() && !copyFolder(entry.filePath(), target))
                return false;
            continue;
        }
        // The installation's own databases and paths file stay; the programs are the ones given.
        if (entry.suffix() == QLatin1String("db") || entry.suffix() == QLatin1String("cfg"))
            continue;
        QFile::remove(target);
        if (!QFile::copy(entry.filePath(), target))
            return false;
        QFile::setPermissions(target, entry.permissions());
    }
    const QByteArray config = (root + QStringLiteral("/app/BrvConfig")).toLocal8Bit();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(config.constData(), config.constData(), "silent", static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct EditorRun
{
    QString history;       // the history lines the run logged (its standard error)
    double seconds = 0;
    double cpuSeconds = 0; // user and system: on a shared machine the wall time also counts the others' load
    long peakKilobytes = 0;
    bool ok = false;       // ended with 0
    bool finished = false; // ended within the time limit
};

// One run of the editor in appFolder on the macro (written to macroPath) without a display,
// as a batch run is; the peak memory of that run alone from the kernel's account of the
// waited-for child. A run longer than limitSeconds (when given) is killed, not finished.
inline EditorRun runEditor(const QString &appFolder, const QString &macroPath, const QByteArray &macro,
                           int limitSeconds = 0)
{
    EditorRun run;
    QFile file(macroPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(macro) != macro.size())
        return run;
    file.close();
    const QByteArray program = (appFolder + QStringLiteral("/Brelvik")).toLocal8Bit();
    const QByteArray argument = macroPath.toLocal8Bit();
    const QByteArray log = (macroPath + QStringLiteral(".log")).toLocal8Bit();
    struct timespec start = {}, end = {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("QT_LOGGING_RULES", "brelvik.history=true", 1);
        const int null = open("/dev/null", O_WRONLY);
        const int errors = open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(null, 1);
        dup2(errors, 2);
        execl(program.constData(), program.constData(), argument.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage = {};
    if (child < 0)
        return run;
    for (;;) {
        const pid_t done = wait4(child, &status, limitSeconds > 0 ? WNOHANG : 0, &usage);
        if (done == child)
            break;
        if (done < 0)
            return run;
        clock_gettime(CLOCK_MONOTONIC, &end);
        if (end.tv_sec - start.tv_sec > limitSeconds) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            return run;
        }
        usleep(20000);
    }
    run.finished = true;
    clock_gettime(CLOCK_MONOTONIC, &end);
    run.seconds = double(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9;
    run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.peakKilobytes = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    QFile written(QString::fromLocal8Bit(log));
    if (written.open(QIODevice::ReadOnly))
        run.history = QString::fromUtf8(written.readAll());
    return run;
}

// The middle of the values (the upper one of an even count), -1 for none.
inline double median(QVector<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The values as "a / b / c".
inline QString joined(const QVector<double> &values, int decimals)
{
    QStringList texts;
    for (double value : values)
        texts << QString::number(value, 'f', decimals);
    return texts.join(QLatin1String(" / "));
}

} // namespace bench
