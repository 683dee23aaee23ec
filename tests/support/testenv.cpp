/*
 * Builds a throwaway installation under a temporary root and points both TMPDIR and the
 * application-folder lookup at it until the object is destroyed. The copying and writing methods
 * place files through path() or rootDir(), creating folders as needed and replacing what is there.
 * installShipped builds on installBuiltApp, lays the shipped data over it and then runs the copied
 * BrvConfig. Both settings belong to the whole process, so two environments must not overlap.
 */
#include "tests/support/testenv.h"
#include "common/appfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace brvtest {

TestEnv::TestEnv() : TestEnv(0) {}

// m_root is declared before m_base, so its path is ready here, and it is created under the old
// TMPDIR, before the body replaces that.
TestEnv::TestEnv(int leastRootBytes)
    : m_root(QDir::temp().filePath(QStringLiteral("brvtest-XXXXXX"))), m_base(m_root.path())
{
    // The length is counted in UTF-8 bytes, where a Cyrillic letter takes two. One level with a
    // one-digit number adds 64 bytes, so a 19-byte root asked for 200 grows to 83, 147 and then
    // 211. With 0 nothing is added.
    for (int n = 1; m_base.toUtf8().size() < leastRootBytes; ++n)
        m_base += QStringLiteral("/Папка мебельной мастерской номер %1").arg(n);
    QDir(m_base).mkpath(QStringLiteral("app"));
    QDir(m_root.path()).mkpath(QStringLiteral("tmp"));
    // qgetenv gives an empty value both for an unset and for an empty variable; the flag lets the
    // destructor tell them apart.
    m_hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    m_oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tempDir().toLocal8Bit());
    brv::setApplicationDir(appDir());
}

TestEnv::~TestEnv()
{
    brv::setApplicationDir(QString());
    if (m_hadTmp)
        qputenv("TMPDIR", m_oldTmp);
    else
        qunsetenv("TMPDIR");
}

QString TestEnv::appDir() const { return QDir(m_base).filePath(QStringLiteral("app")); }
QString TestEnv::tempDir() const { return QDir(m_root.path()).filePath(QStringLiteral("tmp")); }
QString TestEnv::path(const QString &relative) const { return QDir(appDir()).filePath(relative); }

bool TestEnv::copyFromSource(const QString &sourceRelative, const QString &appRelative) const
{
    const QString target = path(appRelative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QFile::copy refuses to overwrite, so an earlier file has to be removed first.
    QFile::remove(target);
    return QFile::copy(QDir(sourceDir()).filePath(sourceRelative), target);
}

bool TestEnv::writeFile(const QString &appRelative, const QByteArray &contents) const
{
    const QString target = path(appRelative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile f(target);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(contents) == contents.size();
}

bool TestEnv::writeProgram(const QString &appRelative, const QByteArray &script) const
{
    if (!writeFile(appRelative, script))
        return false;
    return QFile::setPermissions(path(appRelative), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool TestEnv::installBuiltApp() const { return copyBuiltAppTo(appDir()); }

bool TestEnv::copyBuiltAppTo(const QString &dir)
{
    const QString built = builtAppDir();
    if (built.isEmpty() || !QFileInfo::exists(built))
        return false;
    QDirIterator it(built, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        if (source.endsWith(QLatin1String(".db")) || source.endsWith(QLatin1String(".cfg")))
            continue;
        // Cuts the source folder and the slash after it: with "/b/app", "/b/app/src/x" becomes
        // "src/x". The folder must therefore be given without a trailing slash.
        const QString target = QDir(dir).filePath(source.mid(built.size() + 1));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (!QFile::copy(source, target))
            return false;
    }
    return true;
}

QString TestEnv::rootDir() const { return m_base; }

bool TestEnv::installShipped() const
{
    const QString shipped = QFileInfo(builtAppDir()).absolutePath() + QStringLiteral("/shipped");
    if (!installBuiltApp() || !QFileInfo(shipped).isDir())
        return false;
    QDirIterator it(shipped, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The slash stays here, so "/b/shipped/app/Settings.db" lands at "/app/Settings.db" under
        // the root, inside the application folder.
        const QString target = rootDir() + source.mid(shipped.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (!QFile::copy(source, target))
            return false;
        // QFile::copy also copies permissions; a read-only source would leave a database that
        // BrvConfig cannot update.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    QProcess config;
    config.setProcessChannelMode(QProcess::ForwardedChannels);
    config.start(path(QStringLiteral("BrvConfig")), {QStringLiteral("silent")});
    // In a silent run BrvConfig counts its failures and reports them through its status. The exit
    // code means something only after a normal exit, so that is checked first.
    return config.waitForFinished(30000) && config.exitStatus() == QProcess::NormalExit && config.exitCode() == 0;
}

QString TestEnv::builtAppDir() { return QString::fromLocal8Bit(qgetenv("BRV_APP_DIR")); }
QString TestEnv::builtProgram(const QString &name) { return QDir(builtAppDir()).filePath(name); }
QString TestEnv::sourceDir() { return QString::fromLocal8Bit(qgetenv("BRV_SOURCE_DIR")); }

} // namespace brvtest
