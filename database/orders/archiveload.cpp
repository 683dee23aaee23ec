#include "database/orders/archiveload.h"
#include "common/fileopen.h"

#include "common/filewrite.h"
#include "common/sqlitecheck.h"

#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/textutils.h"
#include "database/orders/archivecheck.h"
#include "database/orders/orderarchive.h"
#include "database/orders/ordercopy.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace brv {

namespace {

const char *const kArchiveDatabase = "ExpImp.db";
// The numbers a closing message names at most.
const int kShown = 20;

QString archiveProblem(const ZipArchiveReader &archive)
{
    switch (archive.status()) {
    case ZipArchiveReader::Refused:
        return QStringLiteral("т.к. файл %1 в архиве\nуказывает за пределы папки проектов").arg(archive.entry());
    case ZipArchiveReader::Damaged:
        return QStringLiteral("т.к. файл %1 в архиве поврежден").arg(archive.entry());
    case ZipArchiveReader::TooLarge:
        return QStringLiteral("т.к. файл %1 в архиве слишком велик").arg(archive.entry());
    case ZipArchiveReader::NoRoom:
        return QStringLiteral("т.к. для файла %1 из архива\nнедостаточно места на диске").arg(archive.entry());
    case ZipArchiveReader::NotWritten:
        return QStringLiteral("т.к. файл %1 из архива не удалось записать во временную папку").arg(archive.entry());
    case ZipArchiveReader::NotArchive:
    case ZipArchiveReader::Ok:
        break;
    }
    return QStringLiteral("т.к. в этом архиве отсутствует файл\nбазы данных ExpImp.db");
}

// Copies a file over another, replacing the target only when the copy is whole.
bool placeFile(const QString &from, const QString &to)
{
    return copyFileAtomically(from, to);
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
    const QString kind = regularFileProblem(path);
    if (!kind.isEmpty())
        return refuse(QStringLiteral("т.к. ") + kind);
    ZipArchiveReader archive(path);
    if (archive.status() != ZipArchiveReader::Ok && archive.status() != ZipArchiveReader::NotArchive)
        return refuse(archiveProblem(archive));
    if (!archive.contains(QLatin1String(kArchiveDatabase)))
        return refuse(archiveProblem(archive));

    QTemporaryDir scratch;
    if (!scratch.isValid())
        return refuse(QStringLiteral("т.к. не удалось создать временную папку"));
    if (archive.extract({QLatin1String(kArchiveDatabase)}, scratch.path()) != ZipArchiveReader::Ok)
        return refuse(archiveProblem(archive));
    const QString database = scratch.filePath(QLatin1String(kArchiveDatabase));
    const QString problem = archiveDatabaseProblem(database);
    if (!problem.isEmpty())
        return refuse(QStringLiteral("Битая база данных в архиве.\nПричина: %1.").arg(problem));

    attachDatabase(main, database); // a failure is said there, and the reading below fails
    Attachment attachment{main, database};
    const QSqlDatabase db = QSqlDatabase::database(main, false);
    qint64 orderKey = largestOrderKey();
    qint64 itemKey = largestItemKey();
    QList<qint64> orders;
    QStringList numbers, taken;
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT CustomID, CustNum FROM ExpImp.Customers;"))) {
            load.refusal = QStringLiteral("Не удалось загрузить проекты\n\nБитая база данных в архиве.");
            return load;
        }
        // The orders database was attached before the archive's: its Customers comes first.
        QSqlQuery used(db);
        used.prepare(QStringLiteral("SELECT 1 FROM Customers WHERE CustNum = ? LIMIT 1;"));
        while (query.next()) {
            orders << query.value(0).toLongLong();
            const QString number = query.value(1).toString().trimmed();
            if (number.isEmpty())
                continue;
            numbers << number;
            used.bindValue(0, number);
            if (used.exec() && used.next() && !taken.contains(number))
                taken << number;
        }
    }

    OrderCopyPlan plan;
    for (const qint64 old : qAsConst(orders)) {
        planOrderCopy(plan, QStringLiteral("ExpImp."), old, ++orderKey, itemKey,
                      [&archive](const QString &name) { return archive.contains(name); });
    }
    // Only the entries the orders use are unpacked, and all of them before a row is written.
    QStringList entries;
    for (const auto &file : qAsConst(plan.files)) {
        if (!entries.contains(file.first))
            entries << file.first;
    }
    if (archive.extract(entries, scratch.path()) != ZipArchiveReader::Ok)
        return refuse(archiveProblem(archive));

    // One transaction for every order; the files follow only when the rows are in.
    load.batchRan = true;
    load.loaded = execSqlBatch(plan.statements, main);
    detachDatabase(main, database);
    if (!load.loaded)
        return load;
    load.orders = orders.size();
    load.numbers = numbersText(numbers, taken);
    for (const auto &file : qAsConst(plan.files)) {
        if (!placeFile(scratch.filePath(file.first), folder + file.second))
            load.unwritten << file.second;
    }
    return load;
}

} // namespace brv
