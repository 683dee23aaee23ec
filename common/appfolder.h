#pragma once
#include <QString>
#include <QStringList>

class QProcess;

namespace brv {

// The folder that holds the programs of the suite and the files they expect
// (Settings.db, Cutting.db, Brelvik.cfg, autorun.smac, Reports/, src/...).
// Normally the folder of the running program; tests point it at a folder of their own.
QString applicationDir();
void setApplicationDir(const QString &dir);   // empty string: back to the program's folder

// A file or folder inside the application folder.
QString applicationFile(const QString &relativePath);

// The path of another program of the suite, beside the running one (no suffix on Linux).
QString siblingProgram(const QString &programName);

// Starts a sibling program with an argument list (never through a shell) and waits at most
// startTimeoutMs for it to start. Returns false, with a reason in *error, when it does not.
bool startSibling(const QString &programName, const QStringList &arguments,
                  QString *error = nullptr, int startTimeoutMs = 30000);

// Same, but the caller owns the process (to wait for it to finish or read its output).
// startProgram starts any program file so ("Не найдена программа: ..." when it is none).
bool startProgram(QProcess &process, const QString &path, const QStringList &arguments,
                  QString *error = nullptr, int startTimeoutMs = 30000);
bool startSibling(QProcess &process, const QString &programName, const QStringList &arguments,
                  QString *error = nullptr, int startTimeoutMs = 30000);

} // namespace brv
