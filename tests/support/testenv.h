#pragma once
#include <QString>
#include <QTemporaryDir>

namespace brvtest {

// A temporary application folder and TMPDIR for one test: created on construction,
// removed on destruction; the suite's application-folder lookup points at it meanwhile.
class TestEnv
{
public:
    TestEnv();
    // The installation root nested in folders with long Russian names until its path holds
    // at least that many bytes (TMPDIR stays short, beside them), as an installation deep in
    // a user's folders is.
    explicit TestEnv(int leastRootBytes);
    ~TestEnv();

    bool isValid() const { return m_root.isValid(); }
    QString appDir() const;                     // the application folder
    QString tempDir() const;                    // TMPDIR while the test runs
    QString path(const QString &relative) const; // a path inside the application folder

    // Copies a file from the source tree (relative to the repository root) into the app folder.
    bool copyFromSource(const QString &sourceRelative, const QString &appRelative) const;

    // Writes a text file (UTF-8) inside the application folder, creating folders on the way.
    bool writeFile(const QString &appRelative, const QByteArray &contents) const;
    // The same, made executable for its owner: a script standing in for another program.
    bool writeProgram(const QString &appRelative, const QByteArray &script) const;

    // Copies the programs and staged files of the built application folder into this one,
    // as a fresh installation has them: without the databases and the paths file that the
    // programs create when they run. Programs started from the copy keep their settings here.
    bool installBuiltApp() const;
    static bool copyBuiltAppTo(const QString &dir);

    // A new installation as the build ships it: the programs, the shipped databases,
    // prototype libraries and models around the application folder (build/shipped), and
    // the paths of this folder written by the configuration tool, as after installing.
    bool installShipped() const;
    // The installation root: the folder above the application folder.
    QString rootDir() const;

    // Built programs and staged files of the real application folder (build/app).
    static QString builtAppDir();
    static QString builtProgram(const QString &name);
    static QString sourceDir();

private:
    QTemporaryDir m_root;
    QString m_base; // the installation root: m_root, or a folder deep inside it
    QByteArray m_oldTmp;
    bool m_hadTmp = false;
};

} // namespace brvtest
