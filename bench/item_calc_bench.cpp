// Calculates one order of 200 non-standard items, each of 30 parts, 5 size types,
// 10 fittings and 10 costing lines, and prints the run time and the peak memory.

#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/ordersaccess.h"
#include "database/data/schemas.h"
#include "database/data/settingsaccess.h"
#include "database/prototypes/itemcalculator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QSqlRecord>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Fills throwaway databases with a made-up price guide, a few prototypes and one order, runs
// brv::ItemCalculator over that order and reports what it cost and what it wrote. The guide and
// orders databases are attached to the settings connection, so the inserts and the closing queries
// go through that one connection. A timer answers message boxes, as nobody sits at the program.
// The clocks start only after the set-up and a first box, and a digest of the written rows lets
// two runs be compared for equal results as well as for speed.
const int kItems = 200;
// The items take the prototypes in turn, so each prototype serves 50 of the 200 items.
const int kPrototypes = 4;
const int kParts = 30;
const int kSizeTypes = 5;
const int kFittings = 10;
const int kCostingLines = 10;

// Returns the inserts in the order they are to run. The ids are written out rather than left to
// the database, because later rows refer to earlier ones by number: a changed PriceID, ParID or
// ProtoID must be changed in every statement that uses it.
QStringList guideAndOrder()
{
    QStringList s{"INSERT INTO Units VALUES(1,'п.м',0,NULL)", "INSERT INTO Units VALUES(2,'кв.м',0.01,NULL)",
                  "INSERT INTO Units VALUES(3,'куб.м',0,NULL)", "INSERT INTO Units VALUES(4,'шт',1,NULL)",
                  "INSERT INTO ProtoLib VALUES(1,1,'Мебель','Мебель','lib/',0)",
                  "INSERT INTO ProtoLibParam VALUES(1,1,1,'Корпус',0,1)",
                  "INSERT INTO ProtoLibParam VALUES(2,1,2,'Фасад',0,1)",
                  "INSERT INTO Customers(CustomID) VALUES(1)",
                  "INSERT INTO CustomerNsPars(CustomID,PLParID,PriceID,CB1,CB2) VALUES(1,1,1,1,2)",
                  "INSERT INTO CustomerNsPars(CustomID,PLParID,PriceID,CB1) VALUES(1,2,2,1)",
                  "INSERT INTO Price(PriceID,ConstrID,MName,UnitsID,Articul,Price,Formula) VALUES(1,1,'ЛДСП',2,'A1',250,'SD*1.1')",
                  "INSERT INTO Price(PriceID,ConstrID,MName,UnitsID,Articul,Price,Formula) VALUES(2,1,'МДФ',2,'A2',400,'')",
                  "INSERT INTO Price(PriceID,ConstrID,MName,UnitsID,Articul,Price,Formula) VALUES(3,3,'Кромка',1,'K1',12.5,'')",
                  "INSERT INTO Price(PriceID,ConstrID,MName,UnitsID,Articul,Price,Formula) VALUES(4,3,'Кромка 2',1,'K2',20,'')",
                  "INSERT INTO ProcessingCalc VALUES(1,1,3,'','')",
                  "INSERT INTO ProcessingCalc VALUES(2,2,4,'','LK*1.05')"};
    // Size types take PriceID 10 to 14, between the fixed rows 1 to 4 and the fittings from 100,
    // so the count can grow to 90 before the ids collide.
    for (int m = 0; m < kSizeTypes; ++m) {
        s << QStringLiteral("INSERT INTO Price(PriceID,ConstrID,MName,UnitsID,Articul,Price) VALUES(%1,4,'Профиль %2',1,'P%2',0)").arg(10 + m).arg(m);
        // The price stands here by size, while the Price row above holds 0. The 2700,0,0 is the
        // same size the ProtoTDet rows below ask for, so the two must change together.
        s << QStringLiteral("INSERT INTO PriceTr(PriceID,TpX,TpY,TpZ,Price) VALUES(%1,2700,0,0,%2)").arg(10 + m).arg(100 + m);
    }
    for (int f = 0; f < kFittings; ++f)
        s << QStringLiteral("INSERT INTO Price(PriceID,ConstrID,MName,UnitsID,Articul,Price) VALUES(%1,2,'Фурнитура %2',4,'F%2',%3)")
                 .arg(100 + f).arg(f).arg(5 + f);

    // Runs on across the prototypes without a reset: prototype 1 gets ParID 1 to 3, prototype 2
    // gets 4 to 6. The items' firstPar below relies on exactly three parameters for each
    // prototype.
    int parId = 1;
    for (int p = 1; p <= kPrototypes; ++p) {
        s << QStringLiteral("INSERT INTO Proto VALUES(%1,'Мебель',%1,'Изделие %1','','','')").arg(p);
        for (const char *name : {"W", "H", "D"})
            s << QStringLiteral("INSERT INTO ProtoPar VALUES(%1,%2,%1,'%3','',1,0,0,0)").arg(parId++).arg(p).arg(QLatin1String(name));
        // Later formulas use these two names. Item 1 has W 601 and H 702, which gives Inner 569
        // and Shelves 1; from item 50 on H is at least 800 and Shelves is 2.
        s << QStringLiteral("INSERT INTO ProtoExpress(ProtoID,ExpSort,Code,Formula) VALUES(%1,1,'Inner','W-32')").arg(p)
          << QStringLiteral("INSERT INTO ProtoExpress(ProtoID,ExpSort,Code,Formula) VALUES(%1,2,'Shelves','Math.floor(H/400)')").arg(p);
        // The formulas vary with d but not with p, so the prototypes share their formula texts.
        // For d = 8 the row gets PMatID 1, XD Inner-8, YD D-1 and KrCode 8, and XZ Inner-8+10,
        // which is 10 more than XD.
        for (int d = 0; d < kParts; ++d)
            s << QStringLiteral("INSERT INTO ProtoDet(ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,SpD,KrCode,LKr,LBk,DCnt,XZ,YZ,ZZ,SpZ,ZCnt) "
                                "VALUES(%1,%2,1,'Деталь %2',%3,'','Inner-%2','D-%4','16','0','%5','','','Shelves>0 ? 2 : 1',"
                                "'Inner-%2+10','D-%4+10','16','0','')")
                     .arg(p).arg(d).arg(1 + d % 2).arg(d % 7).arg(d % 9);
        // Here PMatID is 0 and RMatID carries a PriceID from the size types above; the parts do
        // the reverse, with PMatID 1 or 2 and an empty RMatID. W stays between 601 and 800, so the
        // count formula gives 1.
        for (int t = 0; t < kSizeTypes; ++t)
            s << QStringLiteral("INSERT INTO ProtoTDet(ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,DCnt,DCalcType) "
                                "VALUES(%1,%2,1,'Профиль',0,'%3','2700','0','0','Math.ceil(W/1000)',0)")
                     .arg(p).arg(t).arg(10 + t);
        for (int f = 0; f < kFittings; ++f)
            s << QStringLiteral("INSERT INTO ProtoFurn(ProtoID,SortD,FCh,PMatID,RMatID,UnID,FCount) VALUES(%1,%2,1,0,'%3',4,'Shelves*%4')")
                     .arg(p).arg(f).arg(100 + f).arg(f + 1);
        // The number c is pasted in as text: c = 3 gives Summat*0.03+3. From c = 10 on the factor
        // would read 0.010, so it grows steadily only for up to ten lines.
        for (int c = 0; c < kCostingLines; ++c)
            s << QStringLiteral("INSERT INTO ProtoCalc(ProtoID,Code,CalcName,Formula) VALUES(%1,'C%2','Строка %2','Summat*0.0%2+%2')").arg(p).arg(c);
    }
    for (int i = 1; i <= kItems; ++i) {
        // Item 6 gets prototype 1 + 5 % 4 = 2, whose parameters start at (2 - 1) * 3 + 1 = 4.
        const int proto = 1 + (i - 1) % kPrototypes;
        s << QStringLiteral("INSERT INTO CustomerNSItems(CustomNSItemID,CustomID,ItemSort,ProtoID,ItemName,Cnt) VALUES(%1,1,%1,%2,'Изделие',1)")
                 .arg(i).arg(proto);
        const int firstPar = (proto - 1) * 3 + 1;
        // In the order W, H, D of the ProtoPar rows. W and H differ for every item, so no two
        // items have the same set of values; D repeats after 50 items.
        const int values[] = {600 + i, 700 + 2 * i, 450 + i % 50};
        for (int k = 0; k < 3; ++k)
            s << QStringLiteral("INSERT INTO CustomerNSItemPars(CustomID,CustomNSItemID,ParID,ProtoID,Value) VALUES(1,%1,%2,%3,%4)")
                     .arg(i).arg(firstPar + k).arg(proto).arg(values[k]);
    }
    return s;
}

// A digest of every row the calculation wrote, table by table in key order, every column
// as text: two runs that write the same rows print the same digest.
QByteArray writtenRowsDigest(const QSqlDatabase &db, int &rows)
{
    QCryptographicHash all(QCryptographicHash::Sha1);
    // Also a result: the caller prints it beside the digest, which alone would not show how many
    // rows it covers.
    rows = 0;
    for (const char *table : {"CustomerNSItemDet", "CustomerNSItemTDet", "CustomerNSItemFurn", "CustomerNSItemSpec",
                              "CustomerNSItemCalc", "CustomerNSItems"}) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
        while (q.next()) {
            const QSqlRecord r = q.record();
            // The table's name leads each row, so the same values in another table give another
            // digest.
            QStringList values{QLatin1String(table)};
            // A null gets a mark of its own, as toString would make it the same as an empty text.
            for (int c = 0; c < r.count(); ++c)
                values << (r.isNull(c) ? QStringLiteral("<null>") : r.value(c).toString());
            // The separator keeps the column borders in the digest: without it "a","bc" and
            // "ab","c" would hash alike.
            all.addData(values.join(QLatin1Char('\x1f')).toUtf8());
            all.addData("\n", 1);
            ++rows;
        }
    }
    return all.result().toHex().left(16);
}

// Processor time of the process so far, user and system, in milliseconds: other programs
// on the machine stretch the run time, much less the time the run itself takes.
double processorMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The highest resident memory since the process started, not the present use. It never falls, so a
// run that stays below an earlier peak shows no growth.
double peakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace

// Returns 0 when the calculation was written, 1 when the databases could not be made or filled,
// and 2 when the run ended without writing.
int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin when constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("Settings.db"));
    const QString guide = dir.filePath(QStringLiteral("prototypes.db"));
    const QString orders = dir.filePath(QStringLiteral("customers.db"));
    if (!brv::createSettingsDatabase(settings, false) || !brv::createGuideDatabase(guide, true) || !brv::createOrdersDatabase(orders, true))
        return 1;
    brv::setSettingsDbPath(settings);
    brv::setSettingsConnection(settings);
    // The guide and orders roles get the settings path too, not their own files; the attached
    // databases below make their tables reachable there.
    brv::setGuideConnection(settings);
    brv::setOrdersConnection(settings);
    brv::attachDatabase(settings, guide);
    brv::attachDatabase(settings, orders);
    brv::setCustPrjPath(dir.filePath(QStringLiteral("orders/")));
    // Runs after both attachments, because the statements name tables without saying which
    // database holds them.
    if (!brv::execSqlBatch(guideAndOrder(), settings))
        return 1;

    // Message boxes (the completion note) are answered at once.
    QTimer answer;
    // A modal box runs its own event loop inside exec, and the timer keeps firing there, so the
    // code waiting on the box goes on after about one 5 ms tick. That short wait is part of the
    // measured time.
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->buttons().value(0)->click();
    });
    // Must start before the first box below, whose exec would otherwise never return.
    answer.start(5);

    QStringList ids;
    for (int i = 1; i <= kItems; ++i)
        ids << QString::number(i);

    // A running program has shown windows long before it calculates: without a box shown
    // first, the completion note would add the loading of the style and the fonts of the
    // process (20-30 ms here) to the calculation's time.
    {
        QMessageBox warm(QMessageBox::Information, QStringLiteral("Информация"), QStringLiteral("Подготовка"), QMessageBox::Ok);
        warm.exec();
    }
    // Read after the set-up and the first box, so their memory is in the "before" figure and their
    // processor time is left out.
    const double memoryBefore = peakMemoryMb();
    const double processorBefore = processorMs();
    QElapsedTimer timer;
    timer.start();
    brv::ItemCalculator calculator(nullptr);
    // The "1" is the CustomID of the inserted order, and ids holds its CustomNSItemID values as
    // text.
    calculator.calculateItems(2, QStringLiteral("1"), ids);
    const qint64 elapsed = timer.elapsed();
    const double processor = processorMs() - processorBefore;

    QSqlQuery q(QSqlDatabase::database(settings));
    q.exec(QStringLiteral("SELECT (SELECT count(*) FROM CustomerNSItemDet),(SELECT count(*) FROM CustomerNSItemSpec),"
                          "(SELECT count(*) FROM CustomerNSItemCalc),(SELECT SUM(Price) FROM CustomerNSItems)"));
    q.next();
    std::printf("item calculation: %d items x (%d parts, %d size types, %d fittings, %d costing lines), %d prototypes\n", kItems, kParts,
                kSizeTypes, kFittings, kCostingLines, kPrototypes);
    std::printf("  written: %s\n", calculator.lastRunWritten() ? "yes" : "NO");
    std::printf("  rows: %d parts, %d specification, %d costing; order sum %.2f\n", q.value(0).toInt(), q.value(1).toInt(),
                q.value(2).toInt(), q.value(3).toDouble());
    int rows = 0;
    const QByteArray digest = writtenRowsDigest(QSqlDatabase::database(settings), rows);
    // Seventeen significant digits tell any two different doubles apart, so a sum that changed
    // only in its last bits shows here, though the two decimals above would hide it.
    std::printf("  checksum of the %d rows of the order's tables: %s; order sum %.17g\n", rows, digest.constData(),
                q.value(3).toDouble());
    std::printf("  formula texts compiled: %d (independent of the item count)\n", calculator.compiledFormulaCount());
    std::printf("  run time: %lld ms (%.2f ms per item); processor time %.0f ms\n", static_cast<long long>(elapsed), double(elapsed) / kItems,
                processor);
    const brv::ItemCalculator::Profile &profile = calculator.profile();
    const struct
    {
        const char *what;
        qint64 ns;
    } phases[] = {{"item parameters and expressions", profile.prelude},
                  {"parts, size types, fittings (formulas)", profile.formulas},
                  {"rows into the working database", profile.workingWrites},
                  {"materials specification", profile.specification},
                  {"costing lines", profile.costing},
                  {"write-back into the orders database", profile.writeBack}};
    qint64 accounted = 0;
    std::printf("  where the time goes:\n");
    for (const auto &phase : phases) {
        std::printf("    %-42s %7.1f ms\n", phase.what, double(phase.ns) / 1e6);
        accounted += phase.ns;
    }
    // The elapsed time is cut to whole milliseconds while the phases count nanoseconds, so this
    // remainder can be almost 1 ms too low.
    std::printf("    %-42s %7.1f ms\n", "the rest (set-up, messages)", double(elapsed) - double(accounted) / 1e6);
    std::printf("  peak memory: %.1f MB (%.1f MB before the run)\n", peakMemoryMb(), memoryBefore);

    // The sums read above are the one statement still reading the order's tables.
    q.finish();
    // SQLite refuses to detach a database that a statement is still reading, hence the finish
    // before it. The connections are closed while the temporary folder still exists; it is deleted
    // when main returns.
    brv::detachAllDatabases(settings, false);
    brv::removeAllConnections();
    return calculator.lastRunWritten() ? 0 : 2;
}
