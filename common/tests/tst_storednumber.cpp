// Stored values read as numbers: every kind SQLite and the tables hand over, at and past the
// bounds, never wrapped to 32 bits nor rounded into range.
#include "common/storednumber.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <limits>

using brv::Fractions;
using brv::StoredNumber;

// Checks how QVariant values, as a database hands them over, become numbers within bounds, or an
// outcome that tells why not. Tables of values go through brv::storedWhole and brv::storedReal,
// then come the texts of the refusals, and last a brv::StoredRow reads an in-memory SQLite table,
// where the same rules meet fallbacks and column names. The enum is declared as a metatype because
// the data tables carry it in a column.
Q_DECLARE_METATYPE(brv::StoredNumber)

class TestStoredNumber : public QObject
{
    Q_OBJECT
private slots:
    void whole_data();
    void whole();
    void truncatedFractions();
    void real_data();
    void real();
    void problems();
    void rowOfATable();
};

void TestStoredNumber::whole_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("refuseFractions");
    QTest::addColumn<StoredNumber>("outcome");
    QTest::addColumn<qint64>("number");
    // Bounds 0 .. 10000 throughout.
    QTest::newRow("integer") << QVariant(qlonglong(15)) << false << StoredNumber::Read << qint64(15);
    QTest::newRow("at the bound") << QVariant(10000) << false << StoredNumber::Read << qint64(10000);
    // 4294967301 is 2^32 + 5. Cut to 32 bits it would be 5, well inside the bounds, so the
    // comparison has to be made on the 64-bit value.
    QTest::newRow("past 32 bits") << QVariant(qlonglong(4294967301LL)) << false << StoredNumber::OutOfRange << qint64(0);
    QTest::newRow("text past 32 bits") << QVariant(QStringLiteral("4294967301")) << false << StoredNumber::OutOfRange
                                       << qint64(0);
    // The digits fit no 64-bit integer, yet the text is a number: the outcome is OutOfRange, not
    // NotNumber.
    QTest::newRow("digits past 64 bits") << QVariant(QStringLiteral("99999999999999999999999")) << false
                                         << StoredNumber::OutOfRange << qint64(0);
    QTest::newRow("negative") << QVariant(-1) << false << StoredNumber::OutOfRange << qint64(0);
    QTest::newRow("unsigned past 63 bits") << QVariant(qulonglong(18446744073709551615ULL)) << false
                                           << StoredNumber::OutOfRange << qint64(0);
    // A half is rounded up here, 596.5 to 597, while the 2.4 of the next row goes down to 2.
    QTest::newRow("fraction rounded") << QVariant(596.5) << false << StoredNumber::Read << qint64(597);
    QTest::newRow("fraction as text") << QVariant(QStringLiteral(" 2.4 ")) << false << StoredNumber::Read << qint64(2);
    // Where fractions are refused, the outcome is NotNumber although 2.5 is a number; problems()
    // shows how the message tells the two apart. A real without a fraction, such as 2.0, is still
    // taken.
    QTest::newRow("fraction refused") << QVariant(2.5) << true << StoredNumber::NotNumber << qint64(0);
    QTest::newRow("whole real taken") << QVariant(2.0) << true << StoredNumber::Read << qint64(2);
    // The bounds must be checked before the conversion to an integer, as C++ leaves the result
    // undefined for a double this large.
    QTest::newRow("huge real") << QVariant(1e300) << false << StoredNumber::OutOfRange << qint64(0);
    // NaN compares false with both bounds, so a range check alone would not stop it.
    QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << false
                                  << StoredNumber::NotNumber << qint64(0);
    QTest::newRow("infinity as text") << QVariant(QStringLiteral("inf")) << false << StoredNumber::NotNumber << qint64(0);
    QTest::newRow("words") << QVariant(QStringLiteral("два")) << false << StoredNumber::NotNumber << qint64(0);
    // The bytes would convert to 12 through QVariant; a blob is refused for its type, whatever it
    // holds.
    QTest::newRow("blob") << QVariant(QByteArray("12")) << false << StoredNumber::NotNumber << qint64(0);
    QTest::newRow("null") << QVariant() << false << StoredNumber::Empty << qint64(0);
    QTest::newRow("blank text") << QVariant(QStringLiteral("  ")) << false << StoredNumber::Empty << qint64(0);
}

void TestStoredNumber::whole()
{
    QFETCH(QVariant, value);
    QFETCH(bool, refuseFractions);
    QFETCH(StoredNumber, outcome);
    QFETCH(qint64, number);
    qint64 read = 0;
    QCOMPARE(brv::storedWhole(value, 0, 10000, &read, refuseFractions ? Fractions::Refused : Fractions::Rounded),
             outcome);
    // The rows that are not read expect 0, the value set before the call, so a refusal must not
    // leave the refused number behind.
    QCOMPARE(read, number);
}

void TestStoredNumber::truncatedFractions()
{
    // A whole prototype parameter's default drops its fraction, toward zero; past the bounds it
    // is refused, never wrapped.
    const struct
    {
        QVariant value;
        StoredNumber outcome;
        qint64 number;
    } cases[] = {{2.7, StoredNumber::Read, 2},
                 {-2.7, StoredNumber::Read, -2},
                 {QStringLiteral("2.7"), StoredNumber::Read, 2},
                 {qlonglong(7), StoredNumber::Read, 7},
                 {1e10, StoredNumber::OutOfRange, 0}};
    for (const auto &c : cases) {
        qint64 read = 0;
        // Truncation gives 2 for 2.7, where rounding would give 3, and -2 for -2.7, where rounding
        // down would give -3. The bounds are those of a 32-bit int, which 1e10 passes.
        QCOMPARE(brv::storedWhole(c.value, brv::kLeastInt, brv::kMostInt, &read, Fractions::Truncated), c.outcome);
        QCOMPARE(read, c.number);
    }
}

void TestStoredNumber::real_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<StoredNumber>("outcome");
    QTest::addColumn<double>("number");
    // Bounds 0 .. 99999.
    QTest::newRow("fraction") << QVariant(596.5) << StoredNumber::Read << 596.5;
    QTest::newRow("integer") << QVariant(qlonglong(400)) << StoredNumber::Read << 400.0;
    QTest::newRow("text") << QVariant(QStringLiteral("1e3")) << StoredNumber::Read << 1000.0;
    // This is 2^32 + 500, which would come out as a plausible 500 if it went through 32 bits.
    QTest::newRow("past 32 bits") << QVariant(qlonglong(4294967796LL)) << StoredNumber::OutOfRange << 0.0;
    // Judged as it stands: rounded or truncated to a whole number first, it could become 0 and
    // pass.
    QTest::newRow("negative") << QVariant(-0.5) << StoredNumber::OutOfRange << 0.0;
    QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << StoredNumber::NotNumber << 0.0;
    QTest::newRow("nan as text") << QVariant(QStringLiteral("nan")) << StoredNumber::NotNumber << 0.0;
}

void TestStoredNumber::real()
{
    QFETCH(QVariant, value);
    QFETCH(StoredNumber, outcome);
    QFETCH(double, number);
    double read = 0;
    QCOMPARE(brv::storedReal(value, 0, 99999, &read), outcome);
    QCOMPARE(read, number);
}

void TestStoredNumber::problems()
{
    QCOMPARE(brv::storedNumberProblem(QVariant(qlonglong(4294967301LL)), StoredNumber::OutOfRange, 0, 10000),
             QStringLiteral("значение «4294967301» вне допустимых пределов (от 0 до 10000)"));
    QCOMPARE(brv::storedNumberProblem(QVariant(QStringLiteral("abc")), StoredNumber::NotNumber, 0, 1),
             QStringLiteral("значение «abc» не число"));
    // The outcome is the same as for the word above, but the value is a number, so the message
    // says that it is not a whole one.
    QCOMPARE(brv::storedNumberProblem(QVariant(2.5), StoredNumber::NotNumber, 0, 1),
             QStringLiteral("значение «2.5» не целое число"));
    QCOMPARE(brv::storedNumberProblem(QVariant(QByteArray("x")), StoredNumber::NotNumber, 0, 1),
             QStringLiteral("значение «(двоичные данные)» не число"));
    // A long value is cut to its first 40 characters and an ellipsis, which keeps the message
    // readable.
    QCOMPARE(brv::storedNumberProblem(QVariant(QString(100, QLatin1Char('7'))), StoredNumber::OutOfRange, 0, 1),
             QStringLiteral("значение «%1…» вне допустимых пределов (от 0 до 1)").arg(QString(40, QLatin1Char('7'))));
    // 2^32 cut to 32 bits is 0, within the bounds; the fallback -1 shows that the value was
    // refused instead.
    QCOMPARE(brv::storedIntOr(QVariant(qlonglong(4294967296LL)), 0, 100, -1), -1);
    QCOMPARE(brv::storedIntOr(QVariant(QStringLiteral("7")), 0, 100, -1), 7);
}

// A row read through the accessor: numbers within their bounds as stored, an empty cell its
// fallback, a value wrapped by a plain conversion refused and named by table and column.
void TestStoredNumber::rowOfATable()
{
    {
        // The inner block ends the life of the database handle and the query before
        // removeDatabase() below, which Qt requires: a connection still in use is not removed
        // cleanly.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("storedrow"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE Room (RoomID INTEGER, Par REAL, Note TEXT)")));
        // SQLite keeps 'abc' as text even in a REAL column and whole numbers in 64 bits, so the
        // second row holds a wrong kind of value and one past 32 bits.
        QVERIFY(query.exec(QStringLiteral("INSERT INTO Room VALUES (7, 2.5, NULL), (4294967301, 'abc', '12')")));
        QVERIFY(query.exec(QStringLiteral("SELECT RoomID, Par, Note FROM Room ORDER BY rowid")));

        QVERIFY(query.next());
        brv::StoredRow first(query, "Room");
        QCOMPARE(first.whole(0, 0, 100), 7);
        QCOMPARE(first.real(1, 0, 10), 2.5);
        // The NULL cell gives the fallback and is no refusal, as the next check shows.
        QCOMPARE(first.whole(2, 0, 100, -1), -1);
        QVERIFY(!first.refused());

        QVERIFY(query.next());
        brv::StoredRow second(query, "Room");
        QCOMPARE(second.whole(2, 0, 100), 12);
        QCOMPARE(second.whole(0, brv::kLeastInt, brv::kMostInt, -1), -1);
        // The same cell that was refused as an int is read whole with the wider bounds.
        QCOMPARE(second.wholeLong(0, 0, brv::kMostLong), Q_INT64_C(4294967301));
        QCOMPARE(second.real(1, 0, 10, 3), 3.0);
        QVERIFY(second.refused());
        // Two cells of this row were refused, RoomID and then Par; the row reports the first one.
        QCOMPARE(second.problem(), QStringLiteral("таблица «Room», столбец «RoomID»: значение «4294967301» вне "
                                                  "допустимых пределов (от -2147483648 до 2147483647)"));

        // Reading by name from a record gives a new row with a problem of its own, so here Par is
        // the one named. Without a fallback argument the refused cell reads as 0.
        const QSqlRecord record = query.record();
        brv::StoredRow byName(record, "Room");
        QCOMPARE(byName.real(QStringLiteral("Par"), 0, 10), 0.0);
        QCOMPARE(byName.problem(), QStringLiteral("таблица «Room», столбец «Par»: значение «abc» не число"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("storedrow"));
}

QTEST_MAIN(TestStoredNumber)
#include "tst_storednumber.moc"
