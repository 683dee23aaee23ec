/*
 * Resolves files and helper programs against one application directory and starts programs with
 * that directory as their working directory. An override held in a function-local static takes
 * priority in every lookup, so it has to be set before paths are built. Programs start either
 * through a QProcess the caller supplies or detached. Failures return false and fill the error
 * text if a pointer was given.
 */
#include "common/appfolder.h"
#include "common/errortext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace brv {

namespace {
QString &overrideDir()
{
    static QString dir;
    return dir;
}
} // namespace

// Without an override the answer depends on whether the application object exists, as Qt needs it
// to know the program's directory. A path built earlier may therefore differ from one built later.
QString applicationDir()
{
    if (!overrideDir().isEmpty())
        return overrideDir();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setApplicationDir(const QString &dir)
{
    // An empty argument removes the override; passing it through QDir would store the current
    // directory instead. Relative paths become absolute now, so later directory changes do not
    // move them.
    overrideDir() = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}

QString applicationFile(const QString &relativePath)
{
    return QDir(applicationDir()).filePath(relativePath);
}

QString siblingProgram(const QString &programName)
{
    QString name = programName;
    // Program names may come from older configuration written on other systems.
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return applicationFile(name);
}

static bool isProgram(const QString &path, QString *error)
{
    if (QFileInfo(path).isExecutable())
        return true;
    if (error)
        *error = QStringLiteral("Не найдена программа: %1").arg(QDir::toNativeSeparators(path));
    return false;
}

static QString executableSibling(const QString &programName, QString *error)
{
    const QString path = siblingProgram(programName);
    return isProgram(path, error) ? path : QString();
}

bool startProgram(QProcess &process, const QString &program, const QStringList &arguments, QString *error,
                  int startTimeoutMs)
{
    // A bare name (a text editor of the settings) is looked up as a shell would, on the PATH.
    const QString found = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    // A name not found on the PATH is kept as given, so that the error message can show it.
    const QString path = found.isEmpty() ? program : found;
    if (!isProgram(path, error))
        return false;
    process.setProgram(path);
    process.setArguments(arguments);
    process.setWorkingDirectory(applicationDir());
    process.start();
    if (!process.waitForStarted(startTimeoutMs)) {
        if (error)
            *error = QStringLiteral("Не удалось запустить программу %1: %2")
                         .arg(QDir::toNativeSeparators(path), russianErrorText(process.errorString()));
        return false;
    }
    return true;
}

bool startSibling(QProcess &process, const QString &programName, const QStringList &arguments,
                  QString *error, int startTimeoutMs)
{
    // The sibling path contains a slash, so startProgram skips the PATH search.
    return startProgram(process, siblingProgram(programName), arguments, error, startTimeoutMs);
}

bool startSibling(const QString &programName, const QStringList &arguments, QString *error,
                  int startTimeoutMs)
{
    // An empty path means the check failed and error is already filled in.
    const QString path = executableSibling(programName, error);
    if (path.isEmpty())
        return false;
    qint64 pid = 0;
    if (!QProcess::startDetached(path, arguments, applicationDir(), &pid)) {
        if (error)
            *error = QStringLiteral("Не удалось запустить программу %1")
                         .arg(QDir::toNativeSeparators(path));
        return false;
    }
    Q_UNUSED(startTimeoutMs) // startDetached returns once the program has started
    return true;
}

} // namespace brv
