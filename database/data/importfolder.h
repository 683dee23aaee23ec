#pragma once
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class QLockFile;

namespace brv {

// The folder an archive import unpacks into (or an export builds its database in, in the
// temporary folder). An import's lies inside the orders folder, so that the files of the
// loaded orders are moved into place (on one disk, a rename) rather than copied. It is made
// private to the user (mode 0700, by mkdtemp, so nobody else can have made it or put
// anything in it) and held by a lock while the run lasts. A run that ends without removing
// it (killed, or the machine off) leaves it behind; removeEndedImports() at the next start
// removes it with what that run had placed for orders whose rows never came in.
class ImportFolder
{
public:
    explicit ImportFolder(const QString &parentFolder);
    ~ImportFolder(); // removes the folder and what is left in it
    ImportFolder(const ImportFolder &) = delete;
    ImportFolder &operator=(const ImportFolder &) = delete;

    bool isValid() const;
    QString path() const;
    QString filePath(const QString &name) const;
    // Records the files the import is about to place in the orders folder, each with the key
    // of the order it belongs to, before any of them is placed; false when that could not
    // be written (then nothing may be placed).
    bool recordPlacing(const QList<QPair<qint64, QString>> &files);

private:
    QString m_path; // empty when the folder could not be made
    std::unique_ptr<QLockFile> m_lock;
};

// Removes the folders that ended runs of this user left in the orders folder (custPrjPath)
// and the temporary folder, and the files those runs had placed for orders the orders
// database does not hold: after it, every order is whole or absent. Folders of runs still
// going (their lock held) stay. Only a folder this program made for the user is touched: a
// folder and its record of placed files are believed only when the user owns them and
// nobody else may write them (looked at without following links), and a record is obeyed
// only in the orders folder, for names an import gives the files of the order it names,
// files of the user's own in that folder that were put there after the record was written,
// for orders and items the database does not hold. Needs the orders database attached to
// the main connection.
void removeEndedImports();

} // namespace brv
