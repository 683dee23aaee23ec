#include "database/orders/archiveload.h"
#include "common/storednumber.h"
#include "common/fileopen.h"

#include "common/filewrite.h"
#include "common/errortext.h"
#include "common/sqlitecheck.h"

#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/schemas.h"
#include "database/data/importfolder.h"
#include "database/data/textutils.h"
#include "database/orders/archivecheck.h"
#include "database/orders/orderarchive.h"
#include "database/orders/ordercopy.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlRecord>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace brv {

namespace {

const char *const kArchiveDatabase = "ExpImp.db";
// The numbers a closing message names at most.
const int kShown = 20;

QString missingDatabaseText()
{
    return QStringLiteral("т.к. в этом архиве отсутствует файл\nбазы данных ExpImp.db");
}

// An archive whose database cannot be read as one.
QString brokenDatabaseText()
{
    return QStringLiteral("Не удалось загрузить проекты\n\nБитая база данных в архиве.");
}

QString archiveProblem(const ZipArchiveReader &archive)
{
    switch (archive.status()) {
    case ZipArchiveReader::NotArchive:
        return QStringLiteral("т.к. файл не является ZIP-архивом");
    case ZipArchiveReader::Truncated:
        return QStringLiteral("т.к. архив неполон: его конец с оглавлением файлов отсутствует (файл обрезан)");
    case ZipArchiveReader::BadDirectory:
        return QStringLiteral("т.к. оглавление архива повреждено");
    case ZipArchiveReader::MultiVolume:
        return QStringLiteral("т.к. это часть многотомного архива, а загружаются только архивы из одного файла");
    case ZipArchiveReader::Refused:
        return QStringLiteral("т.к. файл %1 в архиве\nуказывает за пределы папки проектов").arg(archive.entry());
    case ZipArchiveReader::Repeated:
        return QStringLiteral("т.к. в архиве больше одного файла с именем %1").arg(archive.entry());
    case ZipArchiveReader::Unsupported:
        return QStringLiteral("т.к. файл %1 в архиве зашифрован или сжат неизвестным способом").arg(archive.entry());
    case ZipArchiveReader::Damaged:
        return QStringLiteral("т.к. файл %1 в архиве поврежден").arg(archive.entry());
    case ZipArchiveReader::TooLarge:
        if (archive.entry() == QLatin1String(kArchiveDatabase))
            return QStringLiteral("т.к. файл %1 в архиве слишком велик (больше %2 ГБ)")
                .arg(archive.entry())
                .arg(ZipArchiveReader::kMaxDatabaseSize >> 30);
        return QStringLiteral("т.к. файл %1 в архиве слишком велик (больше %2 МБ)")
            .arg(archive.entry())
            .arg(ZipArchiveReader::kMaxEntrySize >> 20);
    case ZipArchiveReader::NoRoom:
        return QStringLiteral("т.к. для файла %1 из архива\nнедостаточно места на диске").arg(archive.entry());
    case ZipArchiveReader::NotWritten:
        return QStringLiteral("т.к. файл %1 из архива не удалось записать во временную папку").arg(archive.entry());
    case ZipArchiveReader::Ok:
        break;
    }
    return missingDatabaseText();
}

// Copies a file over another in pieces, replacing the target only when the copy is whole.
bool copyFile(const QString &from, const QString &to)
{
    return copyFileAtomically(from, to);
}

// Puts a file of the import folder in place in the orders folder, replacing a file of that
// name at once and whole: a rename on the one disk, else a copy.
bool placeFile(const QString &from, const QString &to)
{
    return moveFileAtomically(from, to, FileWrite::Scratch);
}

// The numbers the loaded orders got (they keep those of the archive), and those that other
// orders of the database already had.
QString numbersText(const QStringList &numbers, const QStringList &taken)
{
    auto listed = [](const QStringList &values) {
        QStringList marked;
        for (int i = 0; i < qMin(values.size(), kShown); ++i)
            marked << QStringLiteral("№") + values.at(i);
        QString text = marked.join(QStringLiteral(", "));
        if (values.size() > kShown)
            text += QStringLiteral(" и ещё %1").arg(values.size() - kShown);
        return text;
    };
    if (numbers.isEmpty())
        return QString();
    QString text = numbers.size() == 1 ? QStringLiteral("Загруженный заказ получил номер %1.").arg(listed(numbers))
                                       : QStringLiteral("Загруженные заказы получили номера: %1.").arg(listed(numbers));
    if (taken.size() == 1)
        text += QStringLiteral("\nТакой же номер уже есть у другого заказа в базе: %1.").arg(listed(taken));
    else if (taken.size() > 1)
        text += QStringLiteral("\nТакие же номера уже есть у других заказов в базе: %1.").arg(listed(taken));
    return text;
}

// Detaches the archive's database however the loading ends.
struct Attachment
{
    QString connection, file;
    ~Attachment() { detachDatabase(connection, file); }
};

// The write transaction of the import on the main connection, taken at once (BEGIN
// IMMEDIATE): the new keys are read under the write lock, so that another program loading
// into the same orders database at the same time waits or is refused, and never takes the
// same keys. Rolled back unless committed.
class WriteTransaction
{
public:
    explicit WriteTransaction(const QSqlDatabase &db) : m_db(db)
    {
        QSqlQuery begin(m_db);
        m_open = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!m_open)
            m_error = begin.lastError();
    }
    ~WriteTransaction()
    {
        if (m_open) {
            QSqlQuery rollback(m_db);
            rollback.exec(QStringLiteral("ROLLBACK"));
        }
    }
    bool isOpen() const { return m_open; }
    QSqlError error() const { return m_error; }
    bool commit()
    {
        QSqlQuery commit(m_db);
        if (commit.exec(QStringLiteral("COMMIT"))) {
            m_open = false;
            return true;
        }
        m_error = commit.lastError();
        return false;
    }

private:
    QSqlDatabase m_db;
    bool m_open = false;
    QSqlError m_error;
};

QString connectionFor(const QString &file)
{
    static int count = 0;
    return QStringLiteral("brv-archive-%1-%2").arg(++count).arg(QFileInfo(file).fileName());
}

// Copies the tables of a database into a new database of UTF-8 text, each table as its
// statement makes it and its rows value for value.
QString copyAsUtf8(const QString &from, const QString &to)
{
    const QString source = connectionFor(from), target = connectionFor(to);
    QString problem;
    {
        QSqlDatabase in = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), source);
        in.setDatabaseName(from);
        in.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlDatabase out = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), target);
        out.setDatabaseName(to);
        if (!in.open() || !out.open())
            problem = damagedDatabaseText();
        QList<QPair<QString, QString>> tables;
        if (problem.isEmpty()) {
            QSqlQuery list(in);
            if (!list.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                          "'sqlite\\_%' ESCAPE '\\'")))
                problem = damagedDatabaseText();
            while (list.next())
                tables << qMakePair(list.value(0).toString(), list.value(1).toString());
        }
        QSqlQuery write(out);
        if (problem.isEmpty() && (!write.exec(QStringLiteral("PRAGMA encoding = 'UTF-8'")) || !out.transaction()))
            problem = russianErrorText(write.lastError());
        for (const auto &table : qAsConst(tables)) {
            if (!problem.isEmpty())
                break;
            if (!write.exec(table.second)) {
                problem = russianErrorText(write.lastError());
                break;
            }
            const QString name = QLatin1Char('"') + QString(table.first).replace(QLatin1Char('"'), QLatin1String("\"\""))
                                 + QLatin1Char('"');
            QSqlQuery rows(in);
            rows.setForwardOnly(true);
            if (!rows.exec(QStringLiteral("SELECT * FROM %1").arg(name))) {
                problem = damagedDatabaseText();
                break;
            }
            const int columns = rows.record().count();
            QStringList marks;
            for (int c = 0; c < columns; ++c)
                marks << QStringLiteral("?");
            QSqlQuery insert(out);
            if (!insert.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(name, marks.join(QLatin1Char(','))))) {
                problem = russianErrorText(insert.lastError());
                break;
            }
            while (problem.isEmpty() && rows.next()) {
                for (int c = 0; c < columns; ++c)
                    insert.bindValue(c, rows.value(c));
                if (!insert.exec())
                    problem = russianErrorText(insert.lastError());
            }
        }
        if (problem.isEmpty() && !out.commit())
            problem = russianErrorText(out.lastError());
        in.close();
        out.close();
    }
    QSqlDatabase::removeDatabase(source);
    QSqlDatabase::removeDatabase(target);
    return problem;
}

// Makes the archive's database, checked, one the main connection attaches as it stands: a
// database kept in write-ahead-log mode is turned to the rollback journal (its log, taken in
// by the check, is written into it), and one of UTF-16 text, which SQLite attaches to no
// connection of UTF-8, is copied value for value into one of UTF-8 under its name. The file
// is this run's own.
QString attachableDatabase(const QString &database)
{
    const QString connection = connectionFor(database);
    QString problem, encoding;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(database);
        if (!db.open()) {
            problem = damagedDatabaseText();
        } else {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) || !query.next()
                || query.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
                problem = QStringLiteral("журнал базы не удалось перевести в обычный режим");
            else if (query.exec(QStringLiteral("PRAGMA encoding")) && query.next())
                encoding = query.value(0).toString();
            else
                problem = damagedDatabaseText();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!problem.isEmpty() || encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
        return problem;
    const QString original = QFileInfo(database).absolutePath() + QStringLiteral("/utf16-") + QFileInfo(database).fileName();
    if (!moveFileAtomically(database, original, FileWrite::Scratch))
        return QStringLiteral("базу не удалось переписать в кодировке UTF-8");
    problem = copyAsUtf8(original, database);
    return problem.isEmpty() ? QString() : QStringLiteral("базу в кодировке %1 не удалось переписать в кодировке UTF-8: %2")
                                               .arg(encoding, problem);
}

bool busy(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6")
           || error.databaseText().contains(QLatin1String("locked"), Qt::CaseInsensitive);
}

} // namespace

ArchiveLoad loadOrdersArchive(const QString &path)
{
    ArchiveLoad load;
    auto refuse = [&load, &path](const QString &why) {
        load.refusal = QStringLiteral("Не удалось загрузить проекты из архива:\n%1\n\n%2").arg(path, why);
        return load;
    };
    const QString folder = custPrjPath();
    const QString main = settingsDbPath();
    // A name that leads to no file is said as such, not as a file of another kind.
    if (!QFileInfo::exists(path))
        return refuse(QStringLiteral("т.к. такого файла нет"));
    const QString kind = regularFileProblem(path);
    if (!kind.isEmpty())
        return refuse(QStringLiteral("т.к. ") + kind);
    ZipArchiveReader archive(path);
    if (archive.status() != ZipArchiveReader::Ok)
        return refuse(archiveProblem(archive));
    if (!archive.contains(QLatin1String(kArchiveDatabase)))
        return refuse(missingDatabaseText());

    ImportFolder scratch(folder);
    if (!scratch.isValid())
        return refuse(QStringLiteral("т.к. не удалось создать временную папку в папке проектов\n%1").arg(folder));
    // The database with its write-ahead log or its journal, when the archive holds one: the
    // file alone is not what was last committed to it.
    QStringList databaseEntries{QLatin1String(kArchiveDatabase)};
    for (const char *suffix : {"-wal", "-journal"}) {
        if (archive.contains(QLatin1String(kArchiveDatabase) + QLatin1String(suffix)))
            databaseEntries << QLatin1String(kArchiveDatabase) + QLatin1String(suffix);
    }
    if (archive.extract(databaseEntries, scratch.path(), ZipArchiveReader::kMaxDatabaseSize) != ZipArchiveReader::Ok)
        return refuse(archiveProblem(archive));
    QString database = scratch.filePath(QLatin1String(kArchiveDatabase));
    QString problem = archiveDatabaseProblem(database);
    if (problem.isEmpty())
        problem = attachableDatabase(database);
    // A broken database is said in the words the import has always said it in, the reason
    // after them.
    if (!problem.isEmpty()) {
        load.refusal = QStringLiteral("%1\nПричина: %2.").arg(brokenDatabaseText(), problem);
        return load;
    }

    attachDatabase(main, database); // a failure is said there, and the reading below fails
    Attachment attachment{main, database};
    const QSqlDatabase db = QSqlDatabase::database(main, false);
    QList<qint64> orders;
    QStringList numbers;
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT CustomID, CustNum FROM ExpImp.Customers;"))) {
            load.refusal = brokenDatabaseText();
            return load;
        }
        while (query.next()) {
            orders << brv::StoredRow(query, "Customers").wholeLong(0, brv::kLeastLong, brv::kMostLong);
            numbers << query.value(1).toString().trimmed();
        }
    }

    {
        // The copy reads the archive's tables an order and an item at a time: indexed, an
        // archive of many orders loads in seconds rather than hours. The file is this run's.
        QSqlQuery index(db);
        for (const char *table : {"Customers", "CustomerAccess", "CustomerItems", "CustomerLongs", "CustomerModGr",
                                  "CustomerNsPars", "CustomerTexnics", "CustomerSpec", "CustomerNSItems",
                                  "CustomerNSItemImport"})
            index.exec(QStringLiteral("CREATE INDEX ExpImp.ByOrder%1 ON %1(CustomID)").arg(QLatin1String(table)));
        for (const char *table : {"CustomerNSItemCalc", "CustomerNSItemUserAttrib", "CustomerNSItemDet",
                                  "CustomerNSItemDrw", "CustomerNSItemFurn", "CustomerNSItemPars",
                                  "CustomerNSItemSpec", "CustomerNSItemTDet", "CustomerNSItemImport"})
            index.exec(QStringLiteral("CREATE INDEX ExpImp.ByItem%1 ON %1(CustomNSItemID)").arg(QLatin1String(table)));
    }

    QStringList loadedNumbers, taken;
    auto planner = [&](OrderCopyPlan &plan, QList<QPair<qint64, QString>> &placing, qint64 orderKey, qint64 itemKey) {
        {
            // The orders database was attached before the archive's: its Customers comes first.
            // Its numbers are read once, so that many orders are weighed in one pass.
            QSet<QString> used;
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT DISTINCT CustNum FROM Customers WHERE CustNum IS NOT NULL;"))) {
                while (query.next())
                    used.insert(query.value(0).toString());
            }
            QSet<QString> said;
            for (const QString &number : qAsConst(numbers)) {
                if (number.isEmpty())
                    continue;
                loadedNumbers << number;
                if (used.contains(number) && !said.contains(number)) {
                    said.insert(number);
                    taken << number;
                }
            }
        }
        for (const qint64 old : qAsConst(orders)) {
            const int before = plan.files.size();
            planOrderCopy(plan, QStringLiteral("ExpImp."), old, ++orderKey, itemKey,
                          [&archive](const QString &name) { return archive.contains(name); });
            for (int i = before; i < plan.files.size(); ++i)
                placing << qMakePair(orderKey, plan.files.at(i).second);
        }
        // Only the entries the orders use are unpacked, and all of them before a row is written.
        QStringList entries;
        QSet<QString> listed;
        for (const auto &file : qAsConst(plan.files)) {
            if (!listed.contains(file.first)) {
                listed.insert(file.first);
                entries << file.first;
            }
        }
        if (archive.extract(entries, scratch.path()) != ZipArchiveReader::Ok)
            return archiveProblem(archive);
        load.batchRan = true;
        return QString();
    };
    const QString failure = writeOrderCopies(scratch, planner, [&scratch](const QString &entry) { return scratch.filePath(entry); },
                                             true, QStringLiteral("загружен"), QStringLiteral("загрузка архива"));
    if (!failure.isEmpty())
        return refuse(failure);
    load.loaded = true;
    load.orders = orders.size();
    load.numbers = numbersText(loadedNumbers, taken);
    return load;
}

QString writeOrderCopies(ImportFolder &folder, const OrderCopyPlanner &planner,
                         const std::function<QString(const QString &)> &source, bool move, const QString &done,
                         const QString &work)
{
    const QString orders = custPrjPath();
    const QSqlDatabase db = QSqlDatabase::database(settingsDbPath(), false);
    const QString none = QStringLiteral("Ни один заказ не %1.").arg(done);
    WriteTransaction transaction(db);
    if (!transaction.isOpen()) {
        if (busy(transaction.error())) {
            return QStringLiteral("т.к. база заказов\n%1\nзанята: в неё сейчас записывает другая программа (может "
                                  "быть, идёт другая %2). %3 Повторите, когда та запись закончится.")
                .arg(ordersDbPath(), work, none);
        }
        return QStringLiteral("т.к. не удалось начать запись в базу заказов: %1").arg(russianErrorText(transaction.error()));
    }
    // The copies write the tables this build added: made first where the orders database
    // still lacks them, so that no copy's rows go into an attached archive's table instead.
    for (const QString &create : missingOrderTablesSql(settingsDbPath())) {
        QSqlQuery query(db);
        if (!query.exec(create)) {
            return QStringLiteral("т.к. заказы не удалось записать в базу заказов: %1.\n%2")
                .arg(russianErrorText(query.lastError()), none);
        }
    }
    OrderCopyPlan plan;
    QList<QPair<qint64, QString>> placing; // each file with its order's new key
    const QString refused = planner(plan, placing, largestOrderKey(), largestItemKey());
    if (!refused.isEmpty())
        return refused;
    for (const SqlStatement &statement : qAsConst(plan.statements)) {
        QSqlQuery query(db);
        if (!query.exec(statement.sql)) {
            return QStringLiteral("т.к. заказы не удалось записать в базу заказов: %1.\n%2")
                .arg(russianErrorText(query.lastError()), none);
        }
    }

    // The files go in place before the rows are committed, each recorded first: a run that
    // ends before its commit leaves files of orders that are not in the database, and the
    // next start removes them (removeEndedImports).
    if (!folder.recordPlacing(placing))
        return QStringLiteral("т.к. не удалось записать во временную папку\n%1").arg(folder.path());
    QStringList placed;
    QHash<QString, QString> moved; // an entry used twice is copied from where it went first
    auto unplace = [&placed, &orders] {
        for (const QString &name : qAsConst(placed))
            QFile::remove(orders + name);
    };
    for (const auto &file : qAsConst(plan.files)) {
        const QString from = moved.contains(file.first) ? moved.value(file.first) : source(file.first);
        // An order's file is the file itself: a link in its place would copy a file from
        // outside the orders folder, or have the copy written over one.
        for (const QString &end : {from, orders + file.second}) {
            const QString link = linkProblem(end);
            if (!link.isEmpty()) {
                unplace();
                return QStringLiteral("т.к. %1: %2.\n%3").arg(end, link, none);
            }
        }
        const bool put = move && !moved.contains(file.first) ? placeFile(from, orders + file.second)
                                                             : copyFile(from, orders + file.second);
        if (!put) {
            unplace();
            return QStringLiteral("т.к. файл %1 не удалось записать в папку проектов\n%2.\n%3").arg(file.second, orders, none);
        }
        if (!moved.contains(file.first))
            moved.insert(file.first, orders + file.second);
        placed << file.second;
    }
    if (!transaction.commit()) {
        const QSqlError error = transaction.error();
        unplace();
        return QStringLiteral("т.к. не удалось сохранить заказы в базе заказов: %1.\n%2").arg(russianErrorText(error), none);
    }
    return QString();
}

} // namespace brv
