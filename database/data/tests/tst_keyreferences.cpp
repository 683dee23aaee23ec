// The columns that name guide rows, looked up in the program's real databases: each one
// exists, is found holding a key, and keeps its keys from being handed out again.
#include "database/data/globals.h"
#include "database/data/keyreferences.h"
#include "tests/support/databasefixture.h"

#include <QtTest>

// One fixture serves all the rows, so each test empties the tables it depends on before it starts
// instead of relying on what the previous one left.
class TestKeyReferences : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.reset(); }
    void eachReference_data();
    void eachReference();
    void emptyGuideStartsAtOne();

private:
    QScopedPointer<brvtest::DatabaseFixture> m_db;
};

void TestKeyReferences::initTestCase()
{
    m_db.reset(new brvtest::DatabaseFixture);
    QVERIFY(m_db->isValid());
}

void TestKeyReferences::eachReference_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("referringTable");
    QTest::addColumn<QString>("referringColumn");
    QTest::addColumn<QString>("description");
    // The key column is spelled out for each guide because it does not follow from the table name:
    // the key of TxPrice is PriceID, that of LongsPrice is LPriceID.
    const QList<QPair<QString, QString>> guides{
        {"Materials", "MaterialID"},         {"Units", "UnitsID"},
        {"ProcessingTypes", "ProcessingTypeID"}, {"ProcessingBase", "ProcessingBaseID"},
        {"Price", "PriceID"},                {"PriceTr", "PriceTrID"},
        {"Texnics", "TexID"},                {"TxPrice", "PriceID"},
        {"Longs", "LongID"},                 {"LongsPrice", "LPriceID"},
        {"CurrentConstr", "ConstID"},
        {"ProtoLibParam", "ProtoLibParamID"}, {"ProtoLib", "ProtoLibID"},
        {"Proto", "ProtoID"},                {"ProtoPar", "ParID"},
        {"Catalogs", "CatalogID"},           {"CatalogItemsMode", "CatalogItemsModeID"},
        {"CatalogModifications", "CatalogModificationsID"}, {"CatalogItems", "CatalogItemsID"},
        {"CurrentSaloons", "SaloonID"},
    };
    for (const auto &guide : guides) {
        const QList<brv::KeyReference> references = brv::keyReferences(guide.first);
        // A guide with no listed references would otherwise add no rows, and the run would pass
        // without having looked at it.
        QVERIFY2(!references.isEmpty(), qPrintable(guide.first));
        for (const brv::KeyReference &ref : references) {
            QTest::addRow("%s: %s.%s", qPrintable(guide.first), qPrintable(ref.table), qPrintable(ref.column))
                << guide.first << guide.second << ref.table << ref.column << ref.description;
        }
    }
}

void TestKeyReferences::eachReference()
{
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, referringTable);
    QFETCH(QString, referringColumn);
    QFETCH(QString, description);
    const QString connection = brv::settingsDbPath();
    // Rows left in the guide could push the next key above 42, and rows left in the referring
    // table could already hold 41.
    QVERIFY(m_db->exec({QStringLiteral("DELETE FROM %1").arg(table), QStringLiteral("DELETE FROM %1").arg(referringTable)}));
    QVERIFY(brv::keyUsers(connection, table, QStringLiteral("41")).isEmpty());
    // The column exists in the program's schema.
    QVERIFY(m_db->exec({QStringLiteral("INSERT INTO %1 (%2) VALUES ('41')").arg(referringTable, referringColumn)}));
    // Only the one column is filled, so exactly one description must come back.
    QCOMPARE(brv::keyUsers(connection, table, QStringLiteral("41")), QStringList{description});
    // 4 is the beginning of 41, so a lookup that matched part of a value would be caught here.
    QVERIFY(brv::keyUsers(connection, table, QStringLiteral("4")).isEmpty());
    // No row of the guide has key 41 any more, but the next new row does not get it.
    QCOMPARE(brv::nextFreeKey(connection, table, key), qint64(42));
    // The same guide comes up again with its other referring columns, and a 41 left here would
    // break their check that nobody uses the key yet.
    QVERIFY(m_db->exec({QStringLiteral("DELETE FROM %1").arg(referringTable)}));
}

void TestKeyReferences::emptyGuideStartsAtOne()
{
    // Emptying the guide alone is not enough, since a key still held in a referring column also
    // raises the result.
    QVERIFY(m_db->exec({"DELETE FROM Materials", "DELETE FROM Price", "DELETE FROM ProtoLibParamMatConnect"}));
    QCOMPARE(brv::nextFreeKey(brv::settingsDbPath(), QStringLiteral("Materials"), QStringLiteral("MaterialID")),
             qint64(1));
    // SQLite keeps text that is no number as text even in an INTEGER column, and ranks it above
    // all numbers. The expected 4 is 3 + 1, so the word in MatID must not count as a key.
    QVERIFY(m_db->exec({"INSERT INTO Materials VALUES (3, 'ДСП')", "INSERT INTO Price (PriceID, MatID) VALUES (1, 'формула')"}));
    QCOMPARE(brv::nextFreeKey(brv::settingsDbPath(), QStringLiteral("Materials"), QStringLiteral("MaterialID")),
             qint64(4));
}

QTEST_MAIN(TestKeyReferences)
#include "tst_keyreferences.moc"
