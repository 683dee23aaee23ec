#include "database/data/importfolder.h"
#include "common/fileopen.h"

#include "database/data/globals.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace brv {

namespace {

const char *const kPrefix = ".import-";
const char *const kLockName = "lock";
const char *const kPlacingName = "placing";

// A folder whose lock is not yet taken may be one a running import has just made.
const qint64 kYoungSeconds = 60;

QString lockPath(const QString &folder)
{
    return QDir(folder).filePath(QLatin1String(kLockName));
}

std::unique_ptr<QLockFile> newLock(const QString &folder)
{
    auto lock = std::make_unique<QLockFile>(lockPath(folder));
    // Only a lock whose process has ended is stale, never one that is merely old: an import
    // of a large archive runs for minutes, and one on another machine cannot be asked.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

ImportFolder::ImportFolder(const QString &ordersFolder)
    : m_dir(std::make_unique<QTemporaryDir>(QDir(ordersFolder).filePath(QLatin1String(kPrefix) + QStringLiteral("XXXXXX"))))
{
    if (!m_dir->isValid())
        return;
    m_lock = newLock(m_dir->path());
    if (!m_lock->tryLock(0))
        m_lock.reset();
}

ImportFolder::~ImportFolder()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
    m_dir.reset(); // removes the folder
}

bool ImportFolder::isValid() const
{
    return m_dir->isValid() && m_lock;
}

QString ImportFolder::path() const
{
    return m_dir->path();
}

QString ImportFolder::filePath(const QString &name) const
{
    return m_dir->filePath(name);
}

bool ImportFolder::recordPlacing(const QList<QPair<qint64, QString>> &files)
{
    QByteArray text;
    for (const auto &file : files)
        text += QByteArray::number(file.first) + '\t' + file.second.toUtf8() + '\n';
    QFile record(filePath(QLatin1String(kPlacingName)));
    return record.open(QIODevice::WriteOnly | QIODevice::Truncate) && record.write(text) == text.size() && record.flush();
}

void removeEndedImports()
{
    const QString orders = custPrjPath();
    if (orders.isEmpty())
        return;
    // An export works in the temporary folder: what it leaves holds no record of files.
    QFileInfoList folders;
    for (const QString &base : {orders, QDir::tempPath()}) {
        folders += QDir(base).entryInfoList({QLatin1String(kPrefix) + QLatin1Char('*')},
                                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    for (const QFileInfo &info : folders) {
        if (info.isSymLink())
            continue;
        const QString folder = info.absoluteFilePath();
        if (!QFileInfo::exists(lockPath(folder))
            && info.lastModified().secsTo(QDateTime::currentDateTime()) < kYoungSeconds)
            continue;
        std::unique_ptr<QLockFile> lock = newLock(folder);
        if (!lock->tryLock(0))
            continue; // an import that still runs
        QFile record(QDir(folder).filePath(QLatin1String(kPlacingName)));
        bool known = true;
        // Under the write lock: another program's import, which holds it from its keys to its
        // commit, may be placing files under the same names once this run's rows are gone.
        const QSqlDatabase db = QSqlDatabase::database(settingsDbPath(), false);
        QSqlQuery lockOrders(db);
        const bool locked = record.exists() && lockOrders.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (record.exists() && !locked)
            known = false; // busy: the next start tries again
        else if (brv::openForReading(record, brv::kMaxDocumentFileBytes)) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("SELECT 1 FROM Customers WHERE CustomID = ?"));
            for (const QByteArray &line : record.readAll().split('\n')) {
                const QList<QByteArray> fields = line.split('\t');
                if (fields.size() != 2)
                    continue;
                bool number = false;
                const qint64 order = fields.at(0).toLongLong(&number);
                const QString name = QString::fromUtf8(fields.at(1));
                // Only bare names of the orders folder.
                if (!number || name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
                    continue;
                query.bindValue(0, order);
                if (!query.exec()) {
                    known = false; // the database cannot be asked: the next start tries again
                    break;
                }
                const bool loaded = query.next();
                query.finish();
                if (!loaded)
                    QFile::remove(QDir(orders).filePath(name));
            }
        }
        record.close();
        if (locked)
            lockOrders.exec(QStringLiteral("ROLLBACK"));
        lock->unlock();
        if (known)
            QDir(folder).removeRecursively();
    }
}

} // namespace brv
