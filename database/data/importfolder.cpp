#include "database/data/importfolder.h"
#include "common/fileopen.h"
#include "common/filewrite.h"

#include "database/data/globals.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A descriptor closed when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The user's own, and nobody else may write it.
bool ownAndClosed(const struct stat &st)
{
    return st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool notEarlier(const struct timespec &a, const struct timespec &b)
{
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec >= b.tv_nsec);
}

// The names an import gives the files of order `order`: its project, the picture of a
// view, the drawing of an item (whose key is returned in *item). Anything else is no file
// an import placed.
bool importedName(const QString &name, qint64 order, qint64 *item)
{
    *item = 0;
    const QString key = QString::number(order);
    if (name == key + QStringLiteral(".xml"))
        return true;
    static const QRegularExpression picture(QStringLiteral("^[^/]+_([0-9]+)\\.(jpg|svg|png)$"));
    const QRegularExpressionMatch view = picture.match(name);
    if (view.hasMatch() && !name.startsWith(QLatin1Char('.')) && view.captured(1) == key)
        return true;
    static const QRegularExpression drawingName(QStringLiteral("^P([1-9][0-9]{0,17})_[0-9]+\\.svg$"));
    const QRegularExpressionMatch drawing = drawingName.match(name);
    if (drawing.hasMatch()) {
        *item = drawing.captured(1).toLongLong();
        return *item > 0;
    }
    return false;
}

enum class Held { Yes, No, Unknown };

Held holds(QSqlQuery &query, qint64 key)
{
    query.bindValue(0, key);
    if (!query.exec())
        return Held::Unknown;
    const bool found = query.next();
    query.finish();
    return found ? Held::Yes : Held::No;
}

// Reads the record of an ended import in the folder open as `folder`, when it is one the
// user made (a regular file of the user's that nobody else may write). *exists tells
// whether the folder holds one at all.
bool readRecord(int folder, QByteArray *text, struct timespec *written, bool *exists)
{
    *exists = false;
    Descriptor record(::openat(folder, kPlacingName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!record.isOpen()) {
        // A link in its place is there, but not believed.
        *exists = errno != ENOENT;
        return false;
    }
    *exists = true;
    struct stat st;
    // A record is a line per file placed: one past the bound of what the programs read at all
    // is no record of theirs.
    if (::fstat(record.fd(), &st) != 0 || !S_ISREG(st.st_mode) || !ownAndClosed(st) || st.st_size > kMaxDocumentFileBytes)
        return false;
    *written = st.st_mtim;
    QFile file;
    if (!file.open(record.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return false;
    *text = file.readAll();
    return true;
}

// Removes what the record of an ended import says it placed in the orders folder (open as
// `orders`), for orders the database does not hold; false when the database could not be
// asked (the next start tries again).
bool removePlaced(int orders, const QByteArray &record, const struct timespec &written, const QSqlDatabase &db)
{
    QSqlQuery order(db), item(db);
    order.prepare(QStringLiteral("SELECT 1 FROM Customers WHERE CustomID = ?"));
    item.prepare(QStringLiteral("SELECT 1 FROM CustomerNSItems WHERE CustomNSItemID = ?"));
    for (const QByteArray &line : record.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 2)
            continue;
        bool number = false;
        const qint64 key = fields.at(0).toLongLong(&number);
        const QString name = QString::fromUtf8(fields.at(1));
        qint64 itemKey = 0;
        if (!number || key <= 0 || !importedName(name, key, &itemKey))
            continue;
        const Held orderHeld = holds(order, key);
        const Held itemHeld = itemKey > 0 ? holds(item, itemKey) : Held::No;
        if (orderHeld == Held::Unknown || itemHeld == Held::Unknown)
            return false;
        if (orderHeld == Held::Yes || itemHeld == Held::Yes)
            continue;
        // Only the file that run put there: the user's own regular file, not a link, that
        // came into the folder after the record was written. An older file of that name
        // (an earlier order's that a later one took the name of) stays.
        const QByteArray bytes = QFile::encodeName(name);
        struct stat st;
        if (::fstatat(orders, bytes.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid() || !notEarlier(st.st_ctim, written))
            continue;
        ::unlinkat(orders, bytes.constData(), 0);
    }
    return true;
}

// An ended run's folder: the user's own real folder (no link), its lock not held. A folder
// made in the last minute and not yet locked may be a run's that is only starting.
bool endedFolder(int parent, const QString &base, const QString &name, bool privateOnly, struct stat *st,
                 std::unique_ptr<QLockFile> *lock)
{
    const QByteArray bytes = QFile::encodeName(name);
    if (::fstatat(parent, bytes.constData(), st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st->st_mode)
        || !ownAndClosed(*st))
        return false;
    if (privateOnly && (st->st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return false;
    const QString folder = QDir(base).filePath(name);
    if (!QFileInfo::exists(lockPath(folder))
        && QDateTime::fromSecsSinceEpoch(st->st_mtim.tv_sec).secsTo(QDateTime::currentDateTime()) < kYoungSeconds)
        return false;
    *lock = newLock(folder);
    return (*lock)->tryLock(0);
}

QStringList folderNames(const QString &base)
{
    return QDir(base).entryList({QLatin1String(kPrefix) + QLatin1Char('*')},
                                QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

} // namespace

ImportFolder::ImportFolder(const QString &parentFolder)
{
    // mkdtemp makes the folder under a name nobody had, readable by the user alone, in one
    // step: in a shared temporary folder nobody can have made it first or look into it.
    QByteArray name = QFile::encodeName(QDir(parentFolder).filePath(QLatin1String(kPrefix) + QStringLiteral("XXXXXX")));
    if (!::mkdtemp(name.data()))
        return;
    m_path = QFile::decodeName(name);
    m_lock = newLock(m_path);
    if (!m_lock->tryLock(0))
        m_lock.reset();
}

ImportFolder::~ImportFolder()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
}

bool ImportFolder::isValid() const
{
    return !m_path.isEmpty() && m_lock;
}

QString ImportFolder::path() const
{
    return m_path;
}

QString ImportFolder::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

bool ImportFolder::recordPlacing(const QList<QPair<qint64, QString>> &files)
{
    QByteArray text;
    for (const auto &file : files)
        text += QByteArray::number(file.first) + '\t' + file.second.toUtf8() + '\n';
    return brv::writeFileAtomically(filePath(QLatin1String(kPlacingName)), text);
}

void removeEndedImports()
{
    const QString orders = custPrjPath();
    if (orders.isEmpty())
        return;
    const QSqlDatabase db = QSqlDatabase::database(settingsDbPath(), false);

    Descriptor ordersFolder(::open(QFile::encodeName(orders).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const QString &name : ordersFolder.isOpen() ? folderNames(orders) : QStringList()) {
        struct stat st;
        std::unique_ptr<QLockFile> lock;
        if (!endedFolder(ordersFolder.fd(), orders, name, false, &st, &lock))
            continue; // a run that still goes, or no folder this user's runs made
        const QString path = QDir(orders).filePath(name);
        Descriptor folder(::openat(ordersFolder.fd(), QFile::encodeName(name).constData(),
                                   O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat opened;
        if (!folder.isOpen() || ::fstat(folder.fd(), &opened) != 0 || opened.st_dev != st.st_dev
            || opened.st_ino != st.st_ino)
            continue;
        QByteArray record;
        struct timespec written {};
        bool exists = false;
        const bool believed = readRecord(folder.fd(), &record, &written, &exists);
        if (exists && !believed)
            continue; // a record someone else could have written is not obeyed, nor its folder removed
        bool known = true;
        if (believed) {
            // Under the write lock: another program's import, which holds it from its keys to
            // its commit, may be placing files under the same names once this run's rows are gone.
            QSqlQuery lockOrders(db);
            if (!lockOrders.exec(QStringLiteral("BEGIN IMMEDIATE")))
                continue; // busy: the next start tries again
            known = removePlaced(ordersFolder.fd(), record, written, db);
            lockOrders.exec(QStringLiteral("ROLLBACK"));
        }
        lock->unlock();
        if (known)
            QDir(path).removeRecursively();
    }

    // An export works in the temporary folder, often one every user shares: what it leaves
    // holds nothing placed elsewhere, so only the folder goes, and only one made private to
    // the user as this program makes it.
    const QString temporary = QDir::tempPath();
    Descriptor tempFolder(::open(QFile::encodeName(temporary).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const QString &name : tempFolder.isOpen() ? folderNames(temporary) : QStringList()) {
        struct stat st;
        std::unique_ptr<QLockFile> lock;
        if (!endedFolder(tempFolder.fd(), temporary, name, true, &st, &lock))
            continue;
        lock->unlock();
        QDir(QDir(temporary).filePath(name)).removeRecursively();
    }
}

} // namespace brv
