// The costs the bounds of an orders archive's database guard (database/orders/archivecheck.h),
// measured on the quantity that grows them, on an installation as it ships:
//  - a text the order's windows show (kArchiveTextBound): the orders list opened on an order
//    whose customer's name has L characters, and the order form opened on it, against L;
//  - a user attribute's value (kArchiveAttributeBound): the design handed over by the editor,
//    the export, the check and the load of the archive in another installation, and the
//    calculation of the item, against L;
//  - a number's magnitude (no bound: only a number that is not finite is refused): the same
//    export, load and form for prices and sizes of 1e3 up to 1e300.
// Each figure comes from a process of its own (peak memory is a process's high-water mark).
// Figures, not a test: it never fails.

#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/orders/archiveexport.h"
#include "database/orders/archiveload.h"
#include "database/orders/archivecheck.h"
#include "database/orders/fcustom.h"
#include "database/orders/fcustomslist.h"
#include "database/orders/orderimport.h"
#include "database/prototypes/itemcalculator.h"
#include "database/orders/tests/ordergenerator.h"
#include "tablekit/widgetprompts.h"
#include "tests/support/dialoganswerer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

qint64 peakMegabytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

QSqlDatabase mainConnection()
{
    return QSqlDatabase::database(brv::settingsDbPath(), false);
}

// A text of `length` characters as a long note is written: words of Cyrillic letters.
QString noteOf(qint64 length)
{
    const QString word = QStringLiteral("Шкаф-купе с зеркалом ");
    QString text;
    text.reserve(int(length));
    while (text.size() < length)
        text += word;
    text.truncate(int(length));
    return text;
}

bool exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(mainConnection());
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

struct Step
{
    qint64 milliseconds = 0, megabytes = 0; // the step's time, the peak above the start
};

template<class F>
Step measured(qint64 start, F &&work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return {clock.elapsed(), peakMegabytes() - start};
}

// A text shown: the orders list and the order form on an order whose name has L characters.
int shownText(qint64 length)
{
    archivegen::Installation from;
    if (!from.isValid() || !from.enter())
        return 1;
    exec(QStringLiteral("INSERT INTO Customers (CustomID, CustNum, CustDate, Customer, CustName) VALUES (1, '1', "
                        "'01.12.2026', ?, 'Шкаф')"),
         {noteOf(length)});
    const qint64 start = peakMegabytes();
    const Step list = measured(start, [] {
        FCustomsList window;
        window.show();
        QCoreApplication::processEvents();
        window.repaint();
    });
    const Step form = measured(start, [] {
        FCustom window(QStringLiteral("1"), false);
        window.show();
        QCoreApplication::processEvents();
        window.repaint();
        window.hide();
    });
    QString problem;
    const Step check = measured(start, [&problem] {
        // The same rows as an archive's database: the check reads every text's length.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("ExpImp.db"));
        brv::attachDatabase(brv::settingsDbPath(), file, brv::MissingFile::Create);
        exec(QStringLiteral("CREATE TABLE ExpImp.Customers AS SELECT * FROM Customers"));
        brv::detachDatabase(brv::settingsDbPath(), file);
        problem = brv::archiveDatabaseProblem(file);
    });
    std::printf("%lld %lld %lld %lld %lld %lld\n", list.milliseconds, list.megabytes, form.milliseconds, form.megabytes,
                check.milliseconds, check.megabytes);
    return 0;
}

// A user attribute of L characters: handed over by the editor, exported, loaded elsewhere,
// its item calculated.
int attribute(qint64 length)
{
    QTemporaryDir out;
    const QString archive = out.filePath(QStringLiteral("orders.zip"));
    archivegen::Installation from, to;
    if (!from.isValid() || !to.isValid() || !from.enter())
        return 1;
    const qint64 start = peakMegabytes();
    exec(QStringLiteral("INSERT INTO Customers (CustomID, CustNum, CustDate, Customer, CatalogID) VALUES (1, '1', "
                        "'01.12.2026', 'Иванов', 1)"));
    const Step design = measured(start, [length] {
        const QString result = brv::custPrjPath() + QStringLiteral("1.db");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("design"));
            db.setDatabaseName(result);
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("CREATE TABLE ExpProto(ObjID INTEGER, LibName TEXT, ProtoID INTEGER, Position INTEGER,"
                                  "Top INTEGER, ParID INTEGER, ParValue REAL)"));
            q.exec(QStringLiteral("CREATE TABLE ExpProtoData(Position INTEGER, ObjType INTEGER)"));
            q.exec(QStringLiteral("CREATE TABLE ExpProtoUserData(ObjID INTEGER, ParamName TEXT, ParamValue TEXT)"));
            q.exec(QStringLiteral("INSERT INTO ExpProto SELECT 0, 'share', 1, 1, 0, ParID, 600 FROM ProtoPar WHERE ProtoID = 1"));
            q.prepare(QStringLiteral("INSERT INTO ExpProtoUserData VALUES (0, 'Примечание', ?)"));
            q.addBindValue(noteOf(length));
            q.exec();
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("design"));
        brv::importOrderResult(QStringLiteral("1"), brv::catalogLibraryName(1), result);
    });
    QString failure;
    const Step exported = measured(start, [&] {
        const brv::ArchiveExport written = brv::writeOrdersArchive(archive, {QStringLiteral("1")});
        if (!written.written)
            failure = written.refusal;
    });
    from.leave();
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    to.enter();
    const Step loaded = measured(start, [&] {
        const brv::ArchiveLoad load = brv::loadOrdersArchive(archive);
        if (!load.loaded)
            failure = load.refusal;
    });
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    const Step calculated = measured(start, [] {
        QSqlQuery items(mainConnection());
        items.exec(QStringLiteral("SELECT CustomID, CustomNSItemID FROM CustomerNSItems"));
        QString order;
        QStringList keys;
        while (items.next()) {
            order = items.value(0).toString();
            keys << items.value(1).toString();
        }
        items.finish();
        brvtest::DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        brv::ItemCalculator calculator(nullptr);
        calculator.calculateItems(2, order, keys);
    });
    to.leave();
    std::printf("%lld %lld %lld %lld %lld %lld %lld %lld\n", design.milliseconds, design.megabytes, exported.milliseconds,
                exported.megabytes, loaded.milliseconds, loaded.megabytes, calculated.milliseconds, calculated.megabytes);
    return 0;
}

// Numbers of one magnitude in the order's sums, prices, counts and sizes: exported, loaded,
// the loaded order's form opened.
int magnitude(double value)
{
    QTemporaryDir out;
    const QString archive = out.filePath(QStringLiteral("orders.zip"));
    archivegen::Installation from, to;
    if (!from.isValid() || !to.isValid() || !from.enter())
        return 1;
    exec(QStringLiteral("INSERT INTO Customers (CustomID, CustNum, CustDate, Customer, PServis, PredSum, PDidid) VALUES "
                        "(1, '1', '01.12.2026', 'Иванов', ?, ?, ?)"),
         {value, value, value});
    exec(QStringLiteral("INSERT INTO CustomerItems (CustomID, CatalogItemID, Cnt, Price) VALUES (1, 1, 2, ?)"), {value});
    exec(QStringLiteral("INSERT INTO CustomerAccess (CustomID, MName, UnitsID, Count, Price) VALUES (1, 'Ручка', 4, ?, ?)"),
         {value, value});
    exec(QStringLiteral("INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ProtoID, ItemName, Cnt, Price) VALUES "
                        "(1, 1, 1, 'Шкаф', 1, ?)"),
         {value});
    exec(QStringLiteral("INSERT INTO CustomerNSItemDet (CustomID, CustomNSItemID, DetName, XD, YD, ZD, DCnt) VALUES "
                        "(1, 1, 'Бок', ?, ?, 16, 2)"),
         {value, value});
    const qint64 start = peakMegabytes();
    QString failure;
    const Step exported = measured(start, [&] {
        const brv::ArchiveExport written = brv::writeOrdersArchive(archive, {QStringLiteral("1")});
        if (!written.written)
            failure = written.refusal;
    });
    from.leave();
    to.enter();
    const Step loaded = measured(start, [&] {
        const brv::ArchiveLoad load = brv::loadOrdersArchive(archive);
        if (!load.loaded)
            failure += load.refusal;
    });
    const Step form = measured(start, [] {
        QSqlQuery key(mainConnection());
        key.exec(QStringLiteral("SELECT MAX(CustomID) FROM Customers"));
        key.next();
        const QString order = key.value(0).toString();
        key.finish();
        FCustom window(order, false);
        window.show();
        QCoreApplication::processEvents();
        window.repaint();
        // Every page, sums on the last.
        for (QPushButton *page : window.pageButtons)
            page->click();
        window.hide();
    });
    to.leave();
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    std::printf("%lld %lld %lld %lld %lld %lld\n", exported.milliseconds, exported.megabytes, loaded.milliseconds,
                loaded.megabytes, form.milliseconds, form.megabytes);
    return 0;
}

// Runs one measurement in a process of its own; its figures, or an empty list.
QList<qint64> child(const QString &kind, const QString &quantity)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), kind, quantity});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return {};
    QList<qint64> figures;
    const QStringList lines = QString::fromLatin1(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &word : lines.value(lines.size() - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        figures << word.toLongLong();
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("BRV_APP_DIR"))
        qputenv("BRV_APP_DIR", BRV_APP_DIR);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    brv::installWidgetPrompts();
    const QStringList arguments = app.arguments();
    if (arguments.value(1) == QLatin1String("--child")) {
        const QString kind = arguments.value(2);
        if (kind == QLatin1String("shown"))
            return shownText(arguments.value(3).toLongLong());
        if (kind == QLatin1String("attribute"))
            return attribute(arguments.value(3).toLongLong());
        return magnitude(arguments.value(3).toDouble());
    }
    // The line fields hold 32767 characters: the figures go far past it to find where the cost of
    // showing a text reaches seconds.
    std::printf("A text shown (kArchiveTextBound = %d): the orders list and the order form opened on an order whose\n"
                "customer's name has L characters, and the archive check reading it (ms, MB above the start):\n",
                brv::kArchiveTextBound);
    std::printf("%10s %8s %6s %8s %6s %8s %6s %10s\n", "L", "list ms", "MB", "form ms", "MB", "check ms", "MB", "list/32767");
    qint64 atBound = 0;
    for (qint64 length : {qint64(4000), qint64(32767), qint64(131072), qint64(524288), qint64(1) << 20, qint64(4) << 20}) {
        const QList<qint64> f = child(QStringLiteral("shown"), QString::number(length));
        if (f.size() < 6)
            continue;
        if (length == 32767)
            atBound = qMax<qint64>(1, f.at(0));
        std::printf("%10lld %8lld %6lld %8lld %6lld %8lld %6lld %10.2f\n", length, f.at(0), f.at(1), f.at(2), f.at(3), f.at(4),
                    f.at(5), atBound ? double(f.at(0)) / atBound : 0.0);
        std::fflush(stdout);
    }
    std::printf("\nA user attribute's value (kArchiveAttributeBound = %lld): the design handed over, the export, the\n"
                "load into another installation and the calculation of its item (ms, MB above the start):\n",
                brv::kArchiveAttributeBound);
    std::printf("%10s %9s %6s %9s %6s %9s %6s %9s %6s %8s\n", "L", "design ms", "MB", "export ms", "MB", "load ms", "MB",
                "calc ms", "MB", "MB/M ch");
    for (qint64 length : {qint64(1) << 20, qint64(4) << 20, qint64(16) << 20, qint64(32) << 20, qint64(64) << 20}) {
        const QList<qint64> f = child(QStringLiteral("attribute"), QString::number(length));
        if (f.size() < 8)
            continue;
        std::printf("%10lld %9lld %6lld %9lld %6lld %9lld %6lld %9lld %6lld %8.1f\n", length, f.at(0), f.at(1), f.at(2),
                    f.at(3), f.at(4), f.at(5), f.at(6), f.at(7), double(f.at(7)) / (length >> 20));
        std::fflush(stdout);
    }
    std::printf("\nNumbers of one magnitude in sums, prices, counts and sizes: the export, the load and the loaded\n"
                "order's form with every page (ms, MB above the start):\n");
    std::printf("%10s %9s %6s %9s %6s %9s %6s\n", "value", "export ms", "MB", "load ms", "MB", "form ms", "MB");
    for (double value : {1e3, 1e12, 1e15, 1e100, 1e300}) {
        const QList<qint64> f = child(QStringLiteral("magnitude"), QString::number(value, 'g', 17));
        if (f.size() < 6)
            continue;
        std::printf("%10g %9lld %6lld %9lld %6lld %9lld %6lld\n", value, f.at(0), f.at(1), f.at(2), f.at(3), f.at(4), f.at(5));
        std::fflush(stdout);
    }
    return 0;
}
