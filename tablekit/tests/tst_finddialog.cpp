/*
 * Tests a find dialog against a small model, then a syntax highlighter and two small widgets. A
 * search test fills in the dialog's pattern and options, starts the search by button or by call,
 * and reads the hits from a spy on selectIndex. The "not found" question is modal, so a BoxCatcher
 * with prepared answers must exist before any search that may fail. The search history is global
 * and outlives a dialog, which is why init clears it along with the model.
 */
#include "database/data/globals.h"
#include "database/data/tests/boxcatcher.h"
#include "tablekit/ffinddialog.h"
#include "tablekit/highlighter.h"
#include "tablekit/smallwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

// The model is a member shared by all tests. Qt Test calls init before each test function and
// before each data row, so a test may rely on the four rows below being fresh.
class TestFindDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void offersTitledColumns();
    void findsCaseInsensitively_data();
    void findsCaseInsensitively();
    void allFieldsSkipsSecondMatchInRow();
    void notFoundAsksToRestart();
    void historyKeepsOrder();
    void highlighter();
    void smallWidgets();

private:
    QStandardItemModel model;
};

void TestFindDialog::init()
{
    brv::setFindHistory({});
    // clear() also removes columns and headers. The column count has to be set again first,
    // because setHeaderData fails for a column that does not exist.
    model.clear();
    model.setColumnCount(3);
    model.setHeaderData(1, Qt::Horizontal, QStringLiteral("Материал"), Qt::EditRole);
    model.setHeaderData(2, Qt::Horizontal, QStringLiteral("Примечание"), Qt::EditRole);
    // The word "дуб" appears as a whole field, at the start of one and capitalised, in one or both
    // text columns, so each search mode gives a different set of hits. Column 0 holds keys and
    // gets no title.
    const QList<QStringList> rows{{"1", "сосна", "дуб рядом"},
                                  {"2", "дуб", "дубовый"},
                                  {"3", "Дубрава", ""},
                                  {"4", "бук", "дуб"}};
    for (const QStringList &r : rows) {
        QList<QStandardItem *> items;
        for (const QString &t : r)
            items << new QStandardItem(t);
        model.appendRow(items);
    }
}

void TestFindDialog::offersTitledColumns()
{
    FFindDialog dialog(&model, 2, 0);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Поиск"));
    // Two titled columns plus the entry for all fields make three. The second constructor argument
    // is a model column, so 2 preselects the last title.
    QCOMPARE(dialog.headers->count(), 3);
    QCOMPARE(dialog.headers->currentText(), QStringLiteral("Примечание"));
    // init emptied the history, so the dialog starts without a pattern, and the button stays
    // disabled until there is one.
    QVERIFY(!dialog.findNext->isEnabled());
    dialog.findValues->setEditText(QStringLiteral("x"));
    QVERIFY(dialog.findNext->isEnabled());

    FFindDialog untitled(&model, 0, 0); // the hidden key column is not offered
    QCOMPARE(untitled.headers->currentText(), QStringLiteral("[Искать во всех полях]"));
    QStandardItemModel bare(2, 2);
    // Without any titles only the all-fields entry is left.
    FFindDialog none(&bare, 1, 0);
    QCOMPARE(none.headers->count(), 1);
}

void TestFindDialog::findsCaseInsensitively_data()
{
    // The mode is the index in the "contains" box: 0 finds any part, 1 the whole field, 2 its
    // start. An expected row of -1 means that nothing is found.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("row");
    QTest::newRow("whole field ДУБ") << 1 << false << "ДУБ" << 0 << 1;
    QTest::newRow("whole field, case kept") << 1 << true << "ДУБ" << 0 << -1;
    // The search starts in row 2 and finds "Дубрава" there: the starting row itself is searched,
    // and the hit in row 1 lies before it.
    QTest::newRow("start of field") << 2 << false << "дуб" << 2 << 2;
    QTest::newRow("any part") << 0 << false << "РАВ" << 0 << 2;
    QTest::newRow("starts at current row") << 0 << false << "сос" << 0 << 0;
}

void TestFindDialog::findsCaseInsensitively()
{
    QFETCH(int, mode);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, pattern);
    QFETCH(int, startRow);
    QFETCH(int, row);
    FFindDialog dialog(&model, 1, startRow);
    QSignalSpy found(&dialog, &FFindDialog::selectIndex);
    dialog.contains->setCurrentIndex(mode);
    dialog.caseSensitive->setChecked(caseSensitive);
    dialog.findValues->setEditText(pattern);
    // Must exist before the click, which would otherwise block on the question. Cancel ends the
    // search after one pass, so a miss gives exactly one box.
    BoxCatcher boxes(QMessageBox::Cancel);
    QTest::mouseClick(dialog.findNext, Qt::LeftButton);
    if (row < 0) {
        QCOMPARE(found.count(), 0);
        QCOMPARE(boxes.count(), 1);
    } else {
        QCOMPARE(found.count(), 1);
        QCOMPARE(found.at(0).at(0).value<QModelIndex>(), model.index(row, 1));
    }
}

void TestFindDialog::allFieldsSkipsSecondMatchInRow()
{
    FFindDialog dialog(&model, 0, 0);
    QSignalSpy found(&dialog, &FFindDialog::selectIndex);
    dialog.findValues->setEditText(QStringLiteral("дуб"));
    // Each call goes on from the row after the last hit, giving rows 0, 1 and 2. In row 0 the
    // first column does not match, so the hit is in column 2.
    dialog.startFind();
    dialog.startFind();
    dialog.startFind();
    QCOMPARE(found.count(), 3);
    QCOMPARE(found.at(0).at(0).value<QModelIndex>(), model.index(0, 2));
    QCOMPARE(found.at(1).at(0).value<QModelIndex>(), model.index(1, 1)); // (1, 2) is skipped
    QCOMPARE(found.at(2).at(0).value<QModelIndex>(), model.index(2, 1));
    // The same pattern searched again is listed once.
    QCOMPARE(dialog.findValues->count(), 1);
}

void TestFindDialog::notFoundAsksToRestart()
{
    FFindDialog dialog(&model, 1, 2);
    QSignalSpy found(&dialog, &FFindDialog::selectIndex);
    dialog.contains->setCurrentIndex(1);
    dialog.findValues->setEditText(QStringLiteral("сосна"));
    {
        BoxCatcher boxes(QMessageBox::Cancel);
        // Answers queued with then() are used first, and the one given to the constructor serves
        // once they run out. Here Ok restarts the search, which then succeeds without a second
        // box.
        boxes.then(QMessageBox::Ok);
        dialog.startFind(); // rows 2 and 3 do not hold it; restart from the top finds row 0
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.boxes[0].title, QStringLiteral("Поиск"));
        QCOMPARE(boxes.boxes[0].text, QStringLiteral("Образец для поиска 'сосна' не найден.\nНачать с начала?"));
    }
    QCOMPARE(found.count(), 1);
    QCOMPARE(found.at(0).at(0).value<QModelIndex>(), model.index(0, 1));

    dialog.findValues->setEditText(QStringLiteral("xyz"));
    BoxCatcher again(QMessageBox::Cancel);
    // The pattern is nowhere in the model, so each Ok leads to another full pass and another
    // question. The queue must end in Cancel for the call to return.
    again.then(QMessageBox::Ok).then(QMessageBox::Cancel);
    dialog.startFind(); // asks after each pass until cancelled
    QCOMPARE(again.count(), 2);
    QCOMPARE(again.boxes[1].text, QStringLiteral("Образец для поиска 'xyz' не найден.\nНачать с начала?"));
    dialog.startFind(); // after a cancel the next search asks at once
    QCOMPARE(again.count(), 3);
    // Still the one hit from the first pattern: a failed pass emits nothing.
    QCOMPARE(found.count(), 1);
}

void TestFindDialog::historyKeepsOrder()
{
    brv::setFindHistory({QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")});
    {
        FFindDialog dialog(&model, 1, 0);
        // The newest pattern comes first in the history and is offered as the current text.
        QCOMPARE(dialog.findValues->currentText(), QStringLiteral("c"));
        dialog.show();
        QTest::mouseClick(dialog.Close, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(brv::findHistory(), (QStringList{"c", "b", "a"}));
    {
        FFindDialog dialog(&model, 1, 0);
        dialog.show();
        // None of the three patterns occurs in the model, so each search asks once and is
        // cancelled. A pattern enters the history even when nothing is found.
        BoxCatcher boxes(QMessageBox::Cancel);
        for (const char *p : {"d", "b", "e"}) {
            dialog.findValues->setEditText(QString::fromLatin1(p));
            dialog.startFind();
        }
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }
    // From c, b, a: "d" goes to the front, "b" is already listed and keeps its place, "e" goes to
    // the front, giving e, d, c, b, a.
    QCOMPARE(brv::findHistory(), (QStringList{"e", "d", "c", "b", "a"}));
}

void TestFindDialog::highlighter()
{
    QTextDocument document;
    Highlighter h(&document);
    document.setPlainText(QStringLiteral("QString s = \"a\" + f(\"b\"); // note\ninterval integer int\n/* open\nstill */ x"));
    // Highlights at once, so the formats can be read without running the event loop.
    h.rehighlight();
    // The highlighter puts its formats into the block layout, not into the document's own
    // character formats, so they are looked up there. A position that no range covers yields an
    // empty format.
    auto formatAt = [&](int block, int position) {
        const QTextBlock b = document.findBlockByNumber(block);
        for (const QTextLayout::FormatRange &r : b.layout()->formats())
            if (position >= r.start && position < r.start + r.length)
                return r.format;
        return QTextCharFormat();
    };
    QCOMPARE(formatAt(0, 0).foreground().color(), QColor(Qt::darkMagenta));
    QCOMPARE(formatAt(0, 0).fontWeight(), int(QFont::Bold));
    // Quoted text runs from the first quote of the line to the last, positions 12 to 22, so the
    // code between the two strings is covered as well. The function rule still shows through at
    // 18, so it has to be applied after the quotes.
    QCOMPARE(formatAt(0, 12).foreground().color(), QColor(Qt::magenta)); // the first quote
    QCOMPARE(formatAt(0, 18).foreground().color(), QColor(Qt::darkGreen)); // f inside the quotes
    QVERIFY(formatAt(0, 18).fontItalic());
    QCOMPARE(formatAt(0, 22).foreground().color(), QColor(Qt::magenta)); // the last quote
    QCOMPARE(formatAt(0, 26).foreground().color(), QColor(Qt::blue)); // the comment
    QVERIFY(!formatAt(1, 0).foreground().style()); // interval: no keyword
    QCOMPARE(formatAt(1, 17).foreground().color(), QColor(Qt::yellow)); // int
    QCOMPARE(formatAt(2, 3).foreground().color(), QColor(Qt::blue));
    // State 1 marks a line that ends inside an open comment and makes the next line begin as one.
    // Closing the comment sets it back to 0.
    QCOMPARE(document.findBlockByNumber(2).userState(), 1);
    QCOMPARE(formatAt(3, 7).foreground().color(), QColor(Qt::blue)); // up to and with */
    QVERIFY(!formatAt(3, 9).foreground().style());
    QCOMPARE(document.findBlockByNumber(3).userState(), 0);
}

void TestFindDialog::smallWidgets()
{
    QWidget watched;
    watched.resize(50, 50);
    watched.show();
    MouseKeyClicked filter;
    watched.installEventFilter(&filter);
    // KeyPressed exists with and without an argument, so the SIGNAL strings name the overload each
    // spy listens to.
    QSignalSpy pressed(&filter, SIGNAL(KeyPressed()));
    QSignalSpy pressedOn(&filter, SIGNAL(KeyPressed(QObject *)));
    QTest::mousePress(&watched, Qt::RightButton);
    QTest::mouseRelease(&watched, Qt::RightButton);
    // Press and release together count once, although both pass through the filter.
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressedOn.at(0).at(0).value<QObject *>(), &watched);

    CComboBox combo;
    combo.addItems({"a", "b", "c"});
    combo.show();
    QCOMPARE(combo.previousIndex, -1);
    combo.setCurrentIndex(1);
    QTest::keyClick(&combo, Qt::Key_Down);
    // Neither setting the index nor changing it by key touches previousIndex. Only the mouse press
    // below records the current one.
    QCOMPARE(combo.previousIndex, -1);
    QTest::mousePress(&combo, Qt::LeftButton);
    QCOMPARE(combo.previousIndex, combo.currentIndex());
    // The press has opened the list, which is closed before the combo box goes out of scope.
    combo.hidePopup();
}

QTEST_MAIN(TestFindDialog)
#include "tst_finddialog.moc"
