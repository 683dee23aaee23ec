#pragma once
#include <QString>
#include <QStringList>

// The configuration tool: writes an installation's folders into the paths file and into the
// databases from which the programs read their paths. The installation root is the folder
// above the program folder.
namespace configtool {

// What one run wrote, for the closing message: file names, in the order written.
struct Report
{
    QStringList written;
};

// Connection kinds of the databases the tool writes; other kinds are ignored.
enum ConnectionKind { SettingsConnection = 0, BaseConnection = 1, CuttingConnection = 3 };
void addConnectionOfKind(int kind);
void removeConnectionOfKind(int kind);
void removeSettingsConnection();

// The installation root for a program folder: its parent, or the folder itself at the top.
QString installationRoot(const QString &programFolder);

// Each write reports its failures (in a warning box, or on standard error in a silent run)
// and returns whether it wrote everything: a setting row the file lacks is added; a file
// that is missing or cannot take the rows is left as it was.
bool writeConfigFile(const QString &root, const QString &programFolder);
bool writeSettingsDbPaths(const QString &root, const QString &programFolder);
bool writeCuttingDbPaths(const QString &root, const QString &programFolder);
bool writeBasePaths(const QString &root, int year);

// The years of the yearly settings databases (База<year>.db) found in the root, ascending;
// the current year alone when there is none.
QList<int> baseYears(const QString &root);

// Why the installation root cannot be written into the paths file (a line break, a zero or
// what UTF-8 cannot carry), or an empty text.
QString unwritablePathText(const QString &root);

// What an installation lacks of the databases and folders the programs expect beside and
// in the program folder (the newest year's database and project folder), in words for the
// user; empty when it is whole.
QStringList missingParts(const QString &root, const QString &programFolder);
QString incompleteInstallationText(const QString &root, const QStringList &missing);

// The whole run: an installation root that the paths file cannot hold is refused before
// anything is written (the message, 1). An incomplete installation is said in one message
// naming what is missing (a failure of the run; one line on standard error in a silent
// run), and the writes go on as ever. Otherwise every write in order, then, unless the first argument is "silent", the
// closing message listing what was written; 0. A silent run shows no box at all: its
// failures go to standard error and it returns 1 when any write failed, else 0.
int run(const QStringList &arguments);

} // namespace configtool
