// The costs the bounds of an orders archive's database guard (database/orders/archivecheck.h),
// measured on the quantity that grows them, on an installation as it ships:
//  - a text the order's windows show (kArchiveTextBound): the orders list opened on an order
//    whose customer's name has L characters, and the order form opened on it, against L;
//  - a user attribute's value (kArchiveAttributeBound): the design handed over by the editor,
//    the export, the check and the load of the archive in another installation, and the
//    calculation of the item, against L;
//  - a number's magnitude (no bound: only a number that is not finite is refused): the same
//    export, load and form for prices and sizes of 1e3 up to 1e300.
// Each figure comes from a process of its own, its memory the peak above what the process held
// when the step began.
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

#include <cstdio>

namespace {

// A line of /proc/self/status in megabytes ("VmHWM", "VmRSS").
qint64 statusMegabytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toLongLong() / 1024;
    }
    return 0;
}

// The process's peak memory from now on: the kernel's high-water mark is set back to what the
// process holds now (Linux 4.0 on), so that a step's peak is its own, not an earlier step's.
qint64 resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
    return statusMegabytes("VmRSS:");
}

qint64 peakMegabytes()
{
    return statusMegabytes("VmHWM:");
}

QSqlDatabase mainConnection()
{
    return QSqlDatabase::database(brv::settingsDbPath(), false);
}

// An SQL expression of a text of `length` characters as a long note is written, words of
// Cyrillic letters, made by SQLite: the program's memory holds none of it before a step reads it.
QString noteSql(qint64 length)
{
    return QStringLiteral("substr(replace(hex(zeroblob(%1)), '00', 'Шкаф-купе с зеркалом '), 1, %2)")
        .arg(length / 21 + 1)
        .arg(length);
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
Step measured(qint64, F &&work)
{
    const qint64 start = resetPeak();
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
                        "'01.12.2026', %1, 'Шкаф')")
             .arg(noteSql(length)));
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
        window.saveOrder(true); // what the form stores again of the name it shows
        window.hide();
    });
    QSqlQuery stored(mainConnection());
    stored.exec(QStringLiteral("SELECT length(Customer) FROM Customers WHERE CustomID = 1"));
    const qint64 kept = stored.next() ? stored.value(0).toLongLong() : -1;
    stored.finish();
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
    std::printf("%lld %lld %lld %lld %lld %lld %lld\n", list.milliseconds, list.megabytes, form.milliseconds, form.megabytes,
                check.milliseconds, check.megabytes, kept);
    return 0;
}

// An order of one item of a shared prototype with its parameters, whose user attribute has
// L characters: handed over by the editor (the form reads the editor's result), exported, the
// archive loaded into another installation, the item calculated. Each step in a process of its
// own; `folder` keeps the archive between the export and the load.
int attribute(const QString &step, qint64 length, const QString &folder)
{
    archivegen::Installation installation;
    if (!installation.isValid() || !installation.enter())
        return 1;
    const QString archive = QDir(folder).filePath(QStringLiteral("orders.zip"));
    const QString result = brv::custPrjPath() + QStringLiteral("1.db");
    exec(QStringLiteral("INSERT INTO Customers (CustomID, CustNum, CustDate, Customer, CatalogID) VALUES (1, '1', "
                        "'01.12.2026', 'Иванов', 1)"));
    if (step == QLatin1String("hand-over")) {
        // The result database as the editor writes it when the design is saved.
        brv::attachDatabase(brv::settingsDbPath(), result, brv::MissingFile::Create);
        exec(QStringLiteral("CREATE TABLE \"1\".ExpProto(ObjID INTEGER, LibName TEXT, ProtoID INTEGER, Position INTEGER,"
                            "Top INTEGER, ParID INTEGER, ParValue REAL)"));
        exec(QStringLiteral("CREATE TABLE \"1\".ExpProtoData(Position INTEGER, ObjType INTEGER)"));
        exec(QStringLiteral("CREATE TABLE \"1\".ExpProtoUserData(ObjID INTEGER, ParamName TEXT, ParamValue TEXT)"));
        exec(QStringLiteral("INSERT INTO \"1\".ExpProto SELECT 0, 'share', 1, 1, 0, ParID, 600 FROM ProtoPar WHERE ProtoID = 1"));
        exec(QStringLiteral("INSERT INTO \"1\".ExpProtoUserData VALUES (0, 'Примечание', %1)").arg(noteSql(length)));
        brv::detachDatabase(brv::settingsDbPath(), result);
    } else if (step != QLatin1String("load")) {
        exec(QStringLiteral("INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ItemSort, ProtoID, ItemName, Cnt) VALUES "
                            "(1, 1, 1, 1, 'Шкаф напольный', 1)"));
        exec(QStringLiteral("INSERT INTO CustomerNSItemPars (CustomID, CustomNSItemID, ParID, ProtoID, Value) SELECT 1, 1, "
                            "ParID, 1, DefValue FROM ProtoPar WHERE ProtoID = 1"));
        exec(QStringLiteral("INSERT INTO CustomerNSItemUserAttrib (CustomID, CustomNSItemID, AtrName, AtrValue) VALUES "
                            "(1, 1, 'Примечание', %1)")
                 .arg(noteSql(length)));
    }
    const qint64 start = peakMegabytes();
    QString failure;
    const Step measuredStep = measured(start, [&] {
        if (step == QLatin1String("hand-over")) {
            const brv::OrderImport taken = brv::importOrderResult(
                QStringLiteral("1"), brv::catalogLibraryName(1), result,
                [](const QList<brv::OrderEditLost> &) { return true; });
            if (taken != brv::OrderImport::Replaced && taken != brv::OrderImport::ReplacedPriced)
                failure = QStringLiteral("the design was not taken");
        } else if (step == QLatin1String("export")) {
            const brv::ArchiveExport written = brv::writeOrdersArchive(archive, {QStringLiteral("1")});
            if (!written.written)
                failure = written.refusal;
        } else if (step == QLatin1String("load")) {
            const brv::ArchiveLoad load = brv::loadOrdersArchive(archive);
            if (!load.loaded)
                failure = load.refusal;
        } else {
            brvtest::DialogAnswerer answers;
            answers.always(QMessageBox::Ok);
            brv::ItemCalculator calculator(nullptr);
            calculator.calculateItems(2, QStringLiteral("1"), {QStringLiteral("1")});
            for (const QString &text : answers.texts()) {
                if (!text.contains(QStringLiteral("успешно")))
                    failure += text;
            }
        }
    });
    QSqlQuery stored(mainConnection());
    stored.exec(QStringLiteral("SELECT max(length(AtrValue)) FROM CustomerNSItemUserAttrib"));
    const qint64 kept = stored.next() ? stored.value(0).toLongLong() : -1;
    stored.finish();
    installation.leave();
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    std::printf("%lld %lld %lld\n", measuredStep.milliseconds, measuredStep.megabytes, kept);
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
QList<qint64> child(const QString &kind, const QString &quantity, const QString &folder = QString())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), kind, quantity, folder});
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
        if (kind.startsWith(QLatin1String("attribute-")))
            return attribute(kind.mid(10), arguments.value(3).toLongLong(), arguments.value(4));
        return magnitude(arguments.value(3).toDouble());
    }
    // The line fields hold 32767 characters: the figures go far past it to find where the cost of
    // showing a text reaches seconds.
    std::printf("A text shown (kArchiveTextBound = %d): the orders list and the order form opened on an order whose\n"
                "customer's name has L characters, and the archive check reading it (ms, MB above the start):\n",
                brv::kArchiveTextBound);
    std::printf("%10s %8s %6s %8s %6s %8s %6s %10s %10s\n", "L", "list ms", "MB", "form ms", "MB", "check ms", "MB",
                "list/32767", "form kept");
    qint64 atBound = 0;
    for (qint64 length : {qint64(4000), qint64(32767), qint64(131072), qint64(524288), qint64(1) << 20, qint64(4) << 20}) {
        const QList<qint64> f = child(QStringLiteral("shown"), QString::number(length));
        if (f.size() < 7)
            continue;
        if (length == 32767)
            atBound = qMax<qint64>(1, f.at(0));
        std::printf("%10lld %8lld %6lld %8lld %6lld %8lld %6lld %10.2f %10lld\n", length, f.at(0), f.at(1), f.at(2), f.at(3),
                    f.at(4), f.at(5), atBound ? double(f.at(0)) / atBound : 0.0, f.at(6));
        std::fflush(stdout);
    }
    std::printf("\nA user attribute's value (kArchiveAttributeBound = %lld): the design handed over by the editor, the\n"
                "export, the load of the archive into another installation and the calculation of the item, each in a\n"
                "process of its own (ms, MB above the start, and bytes a character at the costliest step):\n",
                brv::kArchiveAttributeBound);
    std::printf("%10s %9s %6s %9s %6s %9s %6s %9s %6s %8s\n", "L", "design ms", "MB", "export ms", "MB", "load ms", "MB",
                "calc ms", "MB", "B/char");
    for (qint64 length : {qint64(1) << 20, qint64(4) << 20, qint64(16) << 20, qint64(32) << 20, qint64(64) << 20}) {
        QTemporaryDir folder;
        QList<qint64> f;
        for (const char *step : {"hand-over", "export", "load", "calc"}) {
            const QList<qint64> one = child(QStringLiteral("attribute-") + QLatin1String(step), QString::number(length),
                                            folder.path());
            if (one.size() < 3 || one.at(2) != length)
                break;
            f << one.at(0) << one.at(1);
        }
        if (f.size() < 8)
            continue;
        const qint64 most = qMax(qMax(f.at(1), f.at(3)), qMax(f.at(5), f.at(7)));
        std::printf("%10lld %9lld %6lld %9lld %6lld %9lld %6lld %9lld %6lld %8.1f\n", length, f.at(0), f.at(1), f.at(2),
                    f.at(3), f.at(4), f.at(5), f.at(6), f.at(7), double(most << 20) / length);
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
