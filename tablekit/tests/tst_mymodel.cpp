/*
 * Runs MyModel against a real SQLite file, built by init() and dropped by cleanup() around every
 * test, so no test depends on rows or edits left by another. Tests get their model from model(),
 * which sets the query and, if asked, loads the next key, then drive it through the Qt model
 * interface and its public members. The expected numbers follow from the fixture rows in init():
 * change those and the counts, keys and texts below change too. BoxCatcher stands in for the user
 * where an error box is raised, and the last test takes the connection away from under a live
 * model.
 */
#include "database/data/connections.h"
#include "database/data/program.h"
#include "database/data/tests/boxcatcher.h"
#include "tablekit/mymodel.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QSqlDatabase>
#include <QSqlField>
#include <QTableView>
#include <QtTest>

#include <memory>

class TestMyModel : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs init() before and cleanup() after each test function, and again for each data
    // row. The slot ending in _data is not a test: it supplies the rows for newKeys().
    void init();
    void cleanup();
    void fetchesInBlocks();
    void newKeys_data();
    void newKeys();
    void badSqlShowsBoxAndNoRows();
    void editingRulesPerProgram();
    void columnTextsAndRoles();
    void changesAndTrailingRow();
    void removeRowMovesTextsUp();
    void removeLastRowKeepsRowAbove();
    void headersAndInsertedColumns();
    void headersSurviveReload();
    void outlivesItsConnection();

private:
    // The connection's name is the file path, so this works after openDatabase(m_file). The false
    // hands back the connection without opening it if it is closed.
    QSqlDatabase db() const { return QSqlDatabase::database(m_file, false); }
    std::unique_ptr<MyModel> model(const QString &sql, const QString &nextIdSql = QString());
    // Gives m_file its path, so it has to outlive the connection to that file; cleanup() resets it
    // last.
    std::unique_ptr<brvtest::TestEnv> m_env;
    QString m_file;
};

void TestMyModel::init()
{
    m_env.reset(new brvtest::TestEnv);
    m_file = m_env->path(QStringLiteral("t.db"));
    // Big holds ids 1 to 1000, more than one block of rows that a Qt SQL model reads at a time.
    // The recursion adds i + 1 while i < 1000, so 1000 is the last row. Small has keys 1 to 3, and
    // Empty has no rows, so its MAX(id) is NULL.
    QStringList fill{QStringLiteral("CREATE TABLE Big(id INTEGER PRIMARY KEY, name TEXT)"),
                     QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                                    "INSERT INTO Big SELECT i, 'name ' || i FROM n"),
                     QStringLiteral("CREATE TABLE Small(id INTEGER PRIMARY KEY, name TEXT, price REAL)"),
                     QStringLiteral("INSERT INTO Small VALUES(1, 'Дуб', 10.5)"),
                     QStringLiteral("INSERT INTO Small VALUES(2, 'Бук', 20)"),
                     QStringLiteral("INSERT INTO Small VALUES(3, 'Ясень', 30)"),
                     QStringLiteral("CREATE TABLE Empty(id INTEGER PRIMARY KEY, name TEXT)")};
    // The file has to be filled before the program's own connection opens it. A failed check here
    // makes QtTest skip the test function.
    QVERIFY(brvtest::SqliteFixture::create(m_file, fill));
    QVERIFY(brv::openDatabase(m_file));
}

void TestMyModel::cleanup()
{
    // The current program is global state, and editingRulesPerProgram() switches it. Setting it
    // back here rather than in that test covers a check that fails and returns early.
    brv::setCurrentProgram(brv::Program::Database);
    brv::removeAllConnections();
    m_env.reset();
}

// Without a parent the unique_ptr is the sole owner. With no nextIdSql, loadNextId() is not called
// and nextId stays as the constructor and setQuery() left it.
std::unique_ptr<MyModel> TestMyModel::model(const QString &sql, const QString &nextIdSql)
{
    std::unique_ptr<MyModel> m(new MyModel(nullptr));
    m->setQuery(sql, db());
    if (!nextIdSql.isEmpty())
        m->loadNextId(nextIdSql, db());
    return m;
}

void TestMyModel::fetchesInBlocks()
{
    auto m = model(QStringLiteral("SELECT * FROM Big"), QStringLiteral("SELECT MAX(id)+1 FROM Big;"));
    // SQLite reports no result size, so QSqlQueryModel reads in steps of 255: the first reaches
    // row index 255, which makes 256 rows, and the next reaches index 510, which makes 511.
    QCOMPARE(m->rowCount(), 256);
    QVERIFY(m->canFetchMore(QModelIndex()));
    m->fetchMore(QModelIndex());
    QCOMPARE(m->rowCount(), 511);
    // Rows count from 0 and ids from 1, so row 510 is id 511.
    QCOMPARE(m->data(m->index(510, 1)).toString(), QStringLiteral("name 511"));
    QCOMPARE(m->nextId, 1001);
    m->appendRow(); // reads the whole result first
    // The 1000 query rows plus the new one. Had the rest not been read first, the new row would
    // stand at index 511, in the middle of the result.
    QCOMPARE(m->rowCount(), 1001);
    QVERIFY(!m->canFetchMore(QModelIndex()));
    // The new row's key comes from nextId, 1000 + 1; its other cells start empty.
    QCOMPARE(m->data(m->index(1000, 0), Qt::EditRole).toString(), QStringLiteral("1001"));
    QCOMPARE(m->data(m->index(1000, 1), Qt::EditRole).toString(), QString());

    m->clear();
    QCOMPARE(m->rowCount(), 0);
    QCOMPARE(m->columnCount(), 0);
    QVERIFY(!m->canFetchMore(QModelIndex()));
}

void TestMyModel::newKeys_data()
{
    QTest::addColumn<QString>("table");
    // -1 means that the value loaded by the query stays in place; newKeys() overwrites nextId from
    // 0 up.
    QTest::addColumn<int>("nextId");
    QTest::addColumn<QStringList>("cachedKeys");
    QTest::addColumn<int>("expected");
    // MAX(id)+1 over no rows is NULL, and the first key still has to be 1.
    QTest::newRow("empty table") << "Empty" << -1 << QStringList() << 1;
    // The highest id in Small is 3, so the query gives 4.
    QTest::newRow("query keys") << "Small" << -1 << QStringList() << 4;
    // The highest key in the cache is 12, and 12 + 1 = 13 beats the 10 in nextId.
    QTest::newRow("cached above next") << "Small" << 10 << QStringList{"3", "12"} << 13;
    // Here 7 + 1 = 8 is below nextId, so 10 is taken.
    QTest::newRow("next above cached") << "Small" << 10 << QStringList{"3", "7"} << 10;
    QTest::newRow("not a number counts 0") << "Empty" << -1 << QStringList{"abc"} << 1;
}

void TestMyModel::newKeys()
{
    QFETCH(QString, table);
    QFETCH(int, nextId);
    QFETCH(QStringList, cachedKeys);
    QFETCH(int, expected);
    auto m = model(QStringLiteral("SELECT * FROM %1").arg(table), QStringLiteral("SELECT MAX(id)+1 FROM %1;").arg(table));
    if (nextId >= 0)
        m->nextId = nextId;
    m->columnSet = {0, 1};
    for (const QString &key : cachedKeys) {
        m->appendRow();
        // Written straight into the cache, past setData(), so the row holds the listed key
        // whatever appendRow() gave it. The next appendRow() has to take this key into account.
        m->editCache[m->index(m->rowCount() - 1, 0)] = key;
    }
    m->appendRow();
    QCOMPARE(m->data(m->index(m->rowCount() - 1, 0), Qt::EditRole).toString(), QString::number(expected));
}

void TestMyModel::badSqlShowsBoxAndNoRows()
{
    // Has to exist before model() is called, because both boxes are raised inside it.
    BoxCatcher boxes;
    auto m = model(QStringLiteral("SELECT * FROM Nowhere"), QStringLiteral("SELECT MAX(x) FROM Nowhere;"));
    QCOMPARE(m->rowCount(), 0);
    QVERIFY(m->lastError().isValid());
    // One box comes from setQuery() and one from loadNextId(), in the order model() calls them;
    // the indexes below rely on that order.
    QCOMPARE(boxes.count(), 2);
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Ошибка"));
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Не смогли выполнить SQL запрос для отображения таблицы:"));
    QCOMPARE(boxes.boxes[0].informative, QStringLiteral("SELECT * FROM Nowhere"));
    QVERIFY(boxes.boxes[0].detailed.contains(QStringLiteral("Nowhere")));
    QCOMPARE(boxes.boxes[1].text, QStringLiteral("Не удалось определить первичный ключ по запросу:"));
    QVERIFY(boxes.boxes[1].detailed.startsWith(QStringLiteral("Описание ошибки:\n\n")));
    QCOMPARE(m->nextId, 0);
    // Appending still works from the cached keys.
    m->appendRow();
    QCOMPARE(m->rowCount(), 1);
}

void TestMyModel::editingRulesPerProgram()
{
    auto m = model(QStringLiteral("SELECT * FROM Small"));
    // In the database program the set lists the columns that may be edited; the cutting program
    // further down reads it the other way round.
    m->columnSet = {1};
    // 35 is selectable (1) + editable (2) + enabled (32); 33 is the same without editable.
    QCOMPARE(int(m->flags(m->index(0, 1))), 35);
    QCOMPARE(int(m->flags(m->index(0, 2))), 33);
    // A column outside the set takes the call and returns true, but nothing reaches the cache. The
    // return value therefore doesn't tell whether a text was stored.
    QVERIFY(m->setData(m->index(0, 2), QStringLiteral("99")));
    QVERIFY(m->editCache.isEmpty());
    QVERIFY(m->setData(m->index(0, 1), QStringLiteral("Дуб"))); // the text already shown
    QVERIFY(m->editCache.isEmpty());
    QVERIFY(m->setData(m->index(0, 1), QStringLiteral("Клён")));
    QCOMPARE(m->editCache.size(), 1);
    QCOMPARE(m->data(m->index(0, 1)).toString(), QStringLiteral("Клён"));
    // An edited cell gives back text whatever type its query column has, so callers must not rely
    // on the type after an edit.
    QCOMPARE(m->data(m->index(0, 1)).type(), QVariant::String);
    QCOMPARE(m->data(m->index(1, 0)).type(), QVariant::LongLong); // query values keep their type
    // The guides' names reach the same members.
    QCOMPARE(&m->editableColumns, &m->columnSet);
    m->rowsRemoved = true;
    QVERIFY(m->changed);

    // In the cutting program the set lists the read-only columns and any column is stored.
    brv::setCurrentProgram(brv::Program::Cutting);
    auto c = model(QStringLiteral("SELECT * FROM Small"));
    c->columnSet = {2};
    QCOMPARE(int(c->flags(c->index(0, 2))), 33);
    QCOMPARE(int(c->flags(c->index(0, 1))), 35);
    QVERIFY(c->setData(c->index(0, 2), QStringLiteral("99")));
    QCOMPARE(c->data(c->index(0, 2)).toString(), QStringLiteral("99"));

    // setQuery keeps cached edits; only changed is cleared.
    c->changed = true;
    c->setQuery(QStringLiteral("SELECT * FROM Small"), db());
    QVERIFY(!c->changed);
    QCOMPARE(c->data(c->index(0, 2)).toString(), QStringLiteral("99"));

    // The editor keeps changed rows as a set.
    QSet<int> rows = c->changedRows(true);
    // The edit at (0, 2) outlived setQuery(), so row 0 still counts as changed.
    QCOMPARE(rows, QSet<int>{0});
}

void TestMyModel::columnTextsAndRoles()
{
    auto m = model(QStringLiteral("SELECT * FROM Small"));
    m->columnSet = {1, 2};
    // Replaces the shown text alone: EditRole and record() below still give the price, 10.5.
    m->columnTexts[2] = QStringLiteral("...");
    m->columnAlignment[1] = 1;
    m->columnAlignment[2] = 2;
    m->expandColumnWidth(2, 40);
    // The smaller width comes second on purpose: expandColumnWidth() may widen but not narrow, so
    // 40 stays. The -1 height in the size hint leaves the height unset.
    m->expandColumnWidth(2, 30);
    QCOMPARE(m->data(m->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("..."));
    QCOMPARE(m->data(m->index(0, 2), Qt::EditRole).toDouble(), 10.5);
    QCOMPARE(m->record(0).value(QStringLiteral("price")).toDouble(), 10.5);
    // Vertical centring is 128, to which setting 1 adds right (2), setting 2 adds horizontal
    // centre (4) and an unset column adds left (1).
    QCOMPARE(m->data(m->index(0, 1), Qt::TextAlignmentRole).toInt(), 130);
    QCOMPARE(m->data(m->index(0, 2), Qt::TextAlignmentRole).toInt(), 132);
    QCOMPARE(m->data(m->index(0, 0), Qt::TextAlignmentRole).toInt(), 129);
    QCOMPARE(m->data(m->index(0, 2), Qt::SizeHintRole).toSize(), QSize(40, -1));
    QVERIFY(!m->data(m->index(0, 1), Qt::SizeHintRole).isValid());
    // A valid check state would make Qt's standard delegate draw a check box in the cell.
    QVERIFY(!m->data(m->index(0, 1), Qt::CheckStateRole).isValid());

    m->setData(m->index(1, 1), QString());
    // The second argument lists columns to leave out. Without 0 and 1 the price, 20, still counts
    // as data; without 2 as well, nothing remains.
    QVERIFY(m->rowHasData(1, {0, 1}));   // price
    QVERIFY(!m->rowHasData(1, {0, 1, 2}));
}

void TestMyModel::changesAndTrailingRow()
{
    auto m = model(QStringLiteral("SELECT * FROM Small"), QStringLiteral("SELECT MAX(id)+1 FROM Small;"));
    m->columnSet = {1, 2};
    m->appendRow();
    // The argument decides whether the appended trailing row counts. An untouched one is no change
    // with false, yet with true it is reported as row 3.
    QVERIFY(!m->hasChanges(false));
    QVERIFY(m->hasChanges(true));
    QCOMPARE(m->changedRows(false), ChangedRows());
    QCOMPARE(m->changedRows(true), ChangedRows({3}));
    m->setData(m->index(1, 1), QStringLiteral("Граб"));
    m->setData(m->index(1, 2), QStringLiteral("5"));
    QVERIFY(m->hasChanges(false));
    // Two edited cells in one row give one entry, and the trailing row 3 stays out.
    QCOMPARE(m->changedRows(false), ChangedRows({1}));
    // record() mixes sources: the id comes from the query, the name from the cached edit.
    const QSqlRecord r = m->record(1);
    QCOMPARE(r.value(QStringLiteral("id")).toInt(), 2);
    QCOMPARE(r.value(QStringLiteral("name")).toString(), QStringLiteral("Граб"));
}

void TestMyModel::removeRowMovesTextsUp()
{
    auto m = model(QStringLiteral("SELECT * FROM Small"), QStringLiteral("SELECT MAX(id)+1 FROM Small;"));
    m->columnSet = {1, 2};
    m->appendRow(); // trailing row, key 4
    m->setData(m->index(3, 1), QStringLiteral("Орех"));
    m->appendRow(); // key 5
    QCOMPARE(m->rowCount(), 5);
    // The keys were 1, 2, 3, 4, 5. Dropping row 1 moves 3, 4 and 5 up by one, and the cached texts
    // have to move with them: "Орех" goes from row 3 to row 2.
    m->removeRow(1);
    QVERIFY(m->changed);
    QCOMPARE(m->rowCount(), 4);
    QCOMPARE(m->data(m->index(1, 0)).toString(), QStringLiteral("3"));
    QCOMPARE(m->data(m->index(1, 1)).toString(), QStringLiteral("Ясень"));
    QCOMPARE(m->data(m->index(2, 1)).toString(), QStringLiteral("Орех"));
    QCOMPARE(m->data(m->index(3, 0)).toString(), QStringLiteral("5"));
    // A row appended after the removal is empty and gets a fresh key.
    m->appendRow();
    QCOMPARE(m->rowCount(), 5);
    // The highest key in the cache is 5, so 5 + 1 = 6 wins over nextId, still 4. Row 4 was in use
    // before the removal, so a text left behind there would show in the checks below.
    QCOMPARE(m->data(m->index(4, 0)).toString(), QStringLiteral("6"));
    QCOMPARE(m->data(m->index(4, 1)).toString(), QString());
    QCOMPARE(m->data(m->index(4, 2)).toString(), QString());
}

void TestMyModel::removeLastRowKeepsRowAbove()
{
    auto m = model(QStringLiteral("SELECT * FROM Small"), QStringLiteral("SELECT MAX(id)+1 FROM Small;"));
    m->columnSet = {1, 2};
    m->appendRow();
    m->setData(m->index(3, 1), QStringLiteral("x"));
    m->appendRow();
    m->setData(m->index(4, 1), QStringLiteral("y"));
    m->removeLastRow();
    QVERIFY(m->changed);
    QCOMPARE(m->rowCount(), 4);
    QCOMPARE(m->data(m->index(3, 1)).toString(), QStringLiteral("x"));
    m->appendRow(); // at the place of the removed row: empty, its key computed anew
    QCOMPARE(m->data(m->index(4, 1)).toString(), QString());
    // The removed row's key 5 no longer counts: the row above holds 4, and 4 + 1 gives 5 again.
    QCOMPARE(m->data(m->index(4, 0)).toString(), QStringLiteral("5"));
}

void TestMyModel::headersAndInsertedColumns()
{
    auto m = model(QStringLiteral("SELECT * FROM Small"));
    // Titles can be set for existing columns alone: the vertical header and section 3 of a table
    // with columns 0 to 2 are both refused.
    QVERIFY(!m->setHeaderData(1, Qt::Vertical, QStringLiteral("x")));
    QVERIFY(!m->setHeaderData(3, Qt::Horizontal, QStringLiteral("x")));
    QVERIFY(m->setHeaderData(1, Qt::Horizontal, QStringLiteral("Название"), Qt::EditRole));
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Название"));
    QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("price"));
    QCOMPARE(m->headerData(0, Qt::Vertical).toInt(), 1);

    // Has to be connected before the insertion, and also shows that the refused insertColumns(5,
    // 1) sends no signal.
    QSignalSpy inserted(m.get(), &QAbstractItemModel::columnsInserted);
    QVERIFY(!m->insertColumns(5, 1));
    QVERIFY(m->insertColumns(2, 1));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(m->columnCount(), 4);
    // The new column is empty and pushes price from 2 to 3; record() still finds the price by its
    // field name.
    QCOMPARE(m->data(m->index(0, 2)).toString(), QString());
    QCOMPARE(m->data(m->index(0, 3)).toDouble(), 10.5);
    m->columnSet = {2};
    QCOMPARE(m->record(0).value(QStringLiteral("price")).toDouble(), 10.5);
    QVERIFY(m->removeColumns(2, 1));
    QCOMPARE(m->columnCount(), 3);
    QCOMPARE(m->data(m->index(0, 2)).toDouble(), 10.5);
    QCOMPARE(m->data(m->index(0, 1)).toString(), QStringLiteral("Дуб"));
    // Removing a query column keeps the later columns on their own query columns.
    QVERIFY(m->removeColumns(1, 1));
    QCOMPARE(m->data(m->index(0, 1)).toDouble(), 10.5);
}

void TestMyModel::headersSurviveReload()
{
    auto m = model(QStringLiteral("SELECT * FROM Small"));
    QVERIFY(m->setHeaderData(1, Qt::Horizontal, QStringLiteral("Название"), Qt::EditRole));
    // One title is set under EditRole and one under DisplayRole, so both ways are shown to last
    // through clear() and a new query.
    QVERIFY(m->setHeaderData(2, Qt::Horizontal, QStringLiteral("Цена"), Qt::DisplayRole));
    // An attached view receives the model's reset signals, as in a real form. It is declared after
    // the model, so it is destroyed first.
    QTableView view;
    view.setModel(m.get());
    m->clear();
    m->setQuery(QStringLiteral("SELECT * FROM Small WHERE id > 1"), db());
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Название"));
    QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Цена"));
    QCOMPARE(view.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Название"));
    m->setQuery(QStringLiteral("SELECT * FROM Small"), db());
    // This time setQuery() follows without clear(). Column 0, which was given no title, shows its
    // field name.
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Название"));
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("id"));
}

void TestMyModel::outlivesItsConnection()
{
    // Dialogs deleted later may clear their models after the program has closed the
    // connection: the model must neither crash nor read from the closed database.
    auto m = model(QStringLiteral("SELECT * FROM Big"), QStringLiteral("SELECT MAX(id)+1 FROM Big;"));
    m->columnSet = {1};
    // Cached before the connection goes, so its text can be read back afterwards without the
    // database.
    m->setData(m->index(1, 1), QStringLiteral("edited"));
    QCOMPARE(m->data(m->index(0, 1)).toString(), QStringLiteral("name 1"));
    brv::removeAllConnections();
    QCOMPARE(m->data(m->index(1, 1)).toString(), QStringLiteral("edited"));
    m->data(m->index(300, 1)); // beyond the rows read so far: empty, no crash
    m->fetchMore(QModelIndex());
    m->clear();
    QCOMPARE(m->rowCount(), 0);
    QCOMPARE(m->columnCount(), 0);
    m.reset();

    // Destroyed without clear() first.
    QVERIFY(brv::openDatabase(m_file));
    m = model(QStringLiteral("SELECT * FROM Small"));
    brv::removeAllConnections();
    m.reset();
}

// Makes the QApplication that the QTableView above needs. The .moc include has to follow because a
// class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TestMyModel)
#include "tst_mymodel.moc"
