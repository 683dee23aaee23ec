#include "database/orders/archiveexport.h"

#include "common/errortext.h"
#include "common/fileopen.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/importfolder.h"
#include "database/data/ordersaccess.h"
#include "database/data/schemas.h"
#include "database/orders/archivecheck.h"
#include "database/orders/fcustomslist.h"
#include "database/orders/orderarchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <limits>

namespace brv {

namespace {

const char *const kArchiveDatabase = "ExpImp.db";

// The order of the orders database under a key, as its user knows it: "заказ №15 от 17.12.2026".
QString orderNamed(qint64 key)
{
    QSqlQuery query(QSqlDatabase::database(settingsDbPath(), false));
    query.prepare(QStringLiteral("SELECT CustNum, CustDate FROM Customers WHERE CustomID = ?;"));
    query.addBindValue(key);
    QString number, date;
    if (query.exec() && query.next()) {
        number = query.value(0).toString().trimmed();
        date = query.value(1).toString().trimmed();
    }
    QString text = number.isEmpty() ? QStringLiteral("заказ без номера") : QStringLiteral("заказ №%1").arg(number);
    if (!date.isEmpty())
        text += QStringLiteral(" от %1").arg(date);
    return text;
}

} // namespace

ArchiveExport writeOrdersArchive(const QString &path, const QStringList &orders)
{
    ArchiveExport result;
    auto refuse = [&result](const QString &why) {
        result.refusal = why;
        return result;
    };

    // The rows go through a database of the orders schema in a folder of this run alone,
    // which the next start removes if this run is cut short.
    ImportFolder scratch(QDir::tempPath());
    const QString database = scratch.filePath(QLatin1String(kArchiveDatabase));
    if (!scratch.isValid() || !createOrdersDatabase(database, true))
        return refuse(QStringLiteral("Не удалось создать базу данных архива."));
    QStringList statements;
    QStringList keys;
    // A table this build added that the orders database still lacks holds none of its rows.
    const QStringList missing = missingOrderTables(settingsDbPath());
    // Every column named, as the orders database holds it: a column an earlier database gained
    // by ALTER TABLE stands last there and goes into its own column of the archive, which takes
    // its default where the database still lacks one; a column the archive has no place for
    // fails the export, as nothing of an order is left out.
    QHash<QString, QString> columnLists;
    {
        QSqlQuery info(QSqlDatabase::database(settingsDbPath(), false));
        for (const QString &table : orderTableNames()) {
            QStringList names;
            info.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
            info.addBindValue(table);
            if (info.exec()) {
                while (info.next())
                    names << QLatin1Char('"') + info.value(0).toString().replace(QLatin1Char('"'), QLatin1String("\"\""))
                                 + QLatin1Char('"');
            }
            columnLists.insert(table, names.join(QLatin1Char(',')));
        }
    }
    for (const QString &order : orders) {
        const QString key = QString::number(order.toLongLong());
        keys << key;
        for (const QString &table : orderTableNames())
            if (!missing.contains(table))
                statements << QStringLiteral("INSERT INTO ExpImp.%1(%2) SELECT %2 FROM %1 WHERE CustomID = '%3';")
                                  .arg(table, columnLists.value(table), key);
    }
    attachDatabase(settingsDbPath(), database);
    const bool copied = execSqlBatch(statements, settingsDbPath());
    detachDatabase(settingsDbPath(), database);
    if (!copied)
        return result; // reported; no archive is left behind

    // The archive's rows pass the check its import makes, or there is no archive.
    qint64 order = 0;
    const QString unloadable = archiveDatabaseProblem(database, &order);
    if (!unloadable.isEmpty()) {
        if (order != 0) {
            return refuse(QStringLiteral("Заказы не выгружены: %1 не загрузить из архива, т.к. %2.")
                              .arg(orderNamed(order), unloadable));
        }
        return refuse(QStringLiteral("Заказы не выгружены: архив с ними не загрузить, т.к. %1.").arg(unloadable));
    }
    if (QFileInfo(database).size() > ZipArchiveReader::kMaxDatabaseSize) {
        return refuse(QStringLiteral("База данных архива больше %1 ГБ: такой архив не загрузить. Выгрузите заказы "
                                     "в несколько архивов.")
                          .arg(ZipArchiveReader::kMaxDatabaseSize >> 30));
    }

    // Every file is weighed and opened before the archive is begun: an archive holds only
    // what its import takes back, and a file that cannot be read is no part of a whole one.
    const QString folder = custPrjPath();
    QStringList files;
    QSet<QString> listed;
    for (const QString &key : qAsConst(keys)) {
        for (const QString &name : orderFiles(key)) {
            if (listed.contains(name))
                continue;
            listed.insert(name);
            QFile file(folder + name);
            QString problem;
            // A link is refused as a pipe is: it would carry a file from outside the folder.
            if (!openFileItselfForReading(file, std::numeric_limits<qint64>::max(), &problem))
                return refuse(QStringLiteral("Заказы не выгружены. %1").arg(readRefusal(folder + name, problem)));
            if (file.size() > ZipArchiveReader::kMaxEntrySize) {
                return refuse(QStringLiteral("Файл %1 заказа больше %2 МБ: такой файл из архива не загрузить.")
                                  .arg(folder + name)
                                  .arg(ZipArchiveReader::kMaxEntrySize >> 20));
            }
            files << name;
        }
    }

    // The archive replaces the chosen file only once it is complete.
    ZipArchiveWriter zip(path);
    auto failed = [&zip, &refuse]() { return refuse(russianErrorText(zip.errorText())); };
    if (!zip.isOpen())
        return failed();
    for (const QString &name : qAsConst(files)) {
        if (!zip.addFileFrom(name, folder + name))
            return failed();
    }
    if (!zip.addFileFrom(QLatin1String(kArchiveDatabase), database) || !zip.commit())
        return failed();
    result.written = true;
    return result;
}

} // namespace brv
