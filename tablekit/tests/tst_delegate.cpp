/*
 * Exercises the table delegates through a real view and model, checking stored values, painted
 * pixels and reactions to mouse and keys. A test picks a kind for a column or cell, seeds the
 * model, then edits, renders or clicks, and compares the model or image with what it expects.
 * TableOf bundles model, delegate and view, and each test builds its own, so cell contents do not
 * leak between tests. The texture path resolver is the exception: it is set on the class and must
 * be reset. Where a refusal message may appear, the dialog answerer has to exist before the value
 * is written back.
 */
#include "tablekit/cuttingdelegate.h"
#include "tests/support/patience.h"
#include "tablekit/editortabledelegate.h"
#include "tablekit/universaldelegate.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/tablesteps.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A real table view with a standard model and the delegate, shown offscreen.
template <class Delegate>
struct TableOf
{
    // The defaults give a 3 × 3 table, enough for the editor kinds. Tests of kinds that read other
    // columns of the same row ask for ten columns.
    explicit TableOf(int rows = 3, int columns = 3)
    {
        model.setRowCount(rows);
        model.setColumnCount(columns);
        // setItemDelegate does not take ownership, so the view will not delete this object. The
        // delegate is given the model at construction, and the view only borrows both.
        delegate = new Delegate(&model);
        view.setItemDelegate(delegate);
        view.setModel(&model);
        view.resize(400, 300);
        view.show();
    }
    // QStandardItem keeps one value for the edit and display roles, so what is set here is also
    // what the view and the painting code see.
    void set(int r, int c, const QVariant &v) { model.setData(model.index(r, c), v, Qt::EditRole); }
    QVariant get(int r, int c) const { return model.data(model.index(r, c), Qt::EditRole); }
    // Creates the cell's editor, lets the caller type, and writes it back as the view would.
    template <typename Editor, typename F>
    void edit(int r, int c, F &&type)
    {
        QStyleOptionViewItem option;
        // The editor gets the geometry the cell has in the view, as it would when the view opens
        // it.
        option.rect = view.visualRect(model.index(r, c));
        // The view does not know this editor, so the unique_ptr must delete it. setEditorData is
        // not called either: callbacks that check the initial text or index rely on createEditor
        // having filled the editor.
        std::unique_ptr<QWidget> editor(delegate->createEditor(view.viewport(), option, model.index(r, c)));
        // A failing QVERIFY returns from this helper only. The calling test runs on to its own
        // comparisons.
        QVERIFY(editor);
        auto *typed = qobject_cast<Editor *>(editor.get());
        QVERIFY(typed);
        type(typed);
        // The write-back is called directly, so no focus change, key press or commit signal is
        // needed for the value to reach the model.
        delegate->setModelData(editor.get(), &model, model.index(r, c));
    }
    // Paints one cell into a 60 × 20 image whatever the column width, so tests can name exact
    // pixels: the centre is at (30, 10). The selection is passed as a state flag and does not
    // touch the view's selection model.
    QImage render(int r, int c, bool selected = false)
    {
        QImage image(60, 20, QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels, and blank() compares against this white.
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        // Takes the palette, font and state from the view. The rectangle it also copies is the
        // widget's, so it is replaced by the image's on the next line.
        option.initFrom(&view);
        option.rect = image.rect();
        option.state |= QStyle::State_Enabled;
        if (selected)
            option.state |= QStyle::State_Selected;
        delegate->paint(&painter, option, model.index(r, c));
        return image;
    }
    // True only if every pixel is still opaque white. Anything painted in pure white therefore
    // counts as blank too.
    static bool blank(const QImage &image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != QColor(Qt::white).rgb())
                    return false;
        return true;
    }
    // Members are destroyed in reverse order, so the view goes before the model it displays. Keep
    // the model declared above the view.
    QStandardItemModel model;
    Delegate *delegate;
    QTableView view;
};
using Table = TableOf<UniversalDelegate>;

// Qt Test finds the private slots by name and runs them as tests. A slot ending in _data is not a
// test itself but supplies the rows for the slot it is named after, so the two must be renamed
// together.
class TestDelegate : public QObject
{
    Q_OBJECT
private slots:
    void lineEditWriteBack_data();
    void lineEditWriteBack();
    void comboKinds();
    void spinAndDateKinds();
    void kindResolution();
    void tickBoxToggling();
    void painting();
    void choiceWidth();
    void leftRightKeysMoveBetweenCells();
    void cuttingKinds();
    void textureCells_data();
    void textureCells();
    void numberEditorsTakeWhatIsTyped_data();
    void numberEditorsTakeWhatIsTyped();
    void emptyChoiceListSaysSo();
};

// Each row tag starts with the kind number. A refused row expects "old", the text that
// lineEditWriteBack puts in the cell first, and the column title in the messages is also set
// there.
void TestDelegate::lineEditWriteBack_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // what the cell holds afterwards; "old" when refused
    QTest::addColumn<QString>("refusal"); // the start of the message, empty when none
    QTest::newRow("0 as typed") << 0 << "1,5 x" << "1,5 x" << "";
    QTest::newRow("6 comma") << 6 << "1,5" << "1.5" << "";
    // Group blanks are dropped and the decimal comma becomes a point, so "1 234,5" is stored as
    // 1234.5.
    QTest::newRow("6 thousands") << 6 << "1 234,5" << "1234.5" << "";
    // All seven digits must survive. The default six-digit formatting of a double would store
    // 1.23457e+06.
    QTest::newRow("6 big") << 6 << "1234567" << "1234567" << "";
    QTest::newRow("6 trailing zero") << 6 << "2.50" << "2.5" << "";
    // Clearing a cell is allowed: it is stored as empty text, neither refused nor turned into 0.
    QTest::newRow("6 empty") << 6 << "" << "" << "";
    QTest::newRow("6 negative") << 6 << "-3" << "old" << "«Колонка»: «-3» вне допустимых пределов.";
    // A real cell has always read the C notation, so an exponent; a whole one never did.
    QTest::newRow("6 exponent") << 6 << "1e3" << "1000" << "";
    QTest::newRow("6 exponent with a comma") << 6 << "2,5E-2" << "0.025" << "";
    // Blanks and an exponent are each accepted alone but not together, and the message is "not a
    // number", not "out of bounds".
    QTest::newRow("6 exponent after group blanks") << 6 << "1 000e3" << "old" << "«Колонка»: «1 000e3» не число";
    // This one does parse as a number, so it fails later, on the range, and gets the other
    // message.
    QTest::newRow("6 exponent past the bound") << 6 << "1e10" << "old" << "«Колонка»: «1e10» вне допустимых пределов.";
    QTest::newRow("6 hexadecimal") << 6 << "0x10" << "old" << "«Колонка»: «0x10» не число";
    // A fraction has its own message in a whole-number cell, while the exponent below is reported
    // as not being a number at all.
    QTest::newRow("7 decimal") << 7 << "12.5" << "old" << "«Колонка»: «12.5» не целое число.";
    QTest::newRow("7 leading zeros") << 7 << "007" << "7" << "";
    QTest::newRow("7 thousands") << 7 << "12 500" << "12500" << "";
    // The value would still fit a 32-bit int, whose maximum is 2147483647, so the refusal comes
    // from the delegate's own bound and not from an overflow.
    QTest::newRow("7 past the bound") << 7 << "1000000000" << "old" << "«Колонка»: «1000000000» вне допустимых пределов.";
    QTest::newRow("7 empty") << 7 << "" << "" << "";
    QTest::newRow("7 exponent") << 7 << "1e3" << "old" << "«Колонка»: «1e3» не число";
}

void TestDelegate::lineEditWriteBack()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    Table t;
    // Refusal messages quote the header of the edited column, so column 1 needs a title.
    t.model.setHorizontalHeaderLabels({QString(), QStringLiteral("Колонка")});
    t.delegate->columnKinds[1] = EditorKind(kind);
    t.set(0, 1, QStringLiteral("old"));
    QSignalSpy changed(t.delegate, &UniversalDelegate::valueChanged);
    brvtest::DialogAnswerer answers;
    // Set up before the edit, so that a message box raised by the write-back is answered with Ok
    // and cannot block the test.
    answers.always(QMessageBox::Ok);
    t.edit<QLineEdit>(0, 1, [&](QLineEdit *e) {
        QCOMPARE(e->text(), QStringLiteral("old"));
        e->setText(typed);
    });
    QCOMPARE(t.get(0, 1).toString(), stored);
    // The signal is expected for refused input as well, where the cell keeps its value.
    QVERIFY(changed.count() >= 1);
    if (refusal.isEmpty()) {
        // A message may be shown only after the write-back has returned. Running the event loop
        // first gives an unwanted one the chance to be counted.
        QCoreApplication::processEvents();
        QCOMPARE(answers.count(), 0);
    } else {
        // Waits for the same reason: the box need not be up yet when edit() returns.
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
        // Only the start and the end are fixed: the reason comes first, the value that was kept
        // comes last, and explanations may stand between them.
        QVERIFY2(answers.texts().first().startsWith(refusal), qPrintable(answers.texts().first()));
        QVERIFY2(answers.texts().first().endsWith(QStringLiteral("Оставлено прежнее значение: old.")),
                 qPrintable(answers.texts().first()));
    }
}

void TestDelegate::comboKinds()
{
    Table t;
    // The ids are unsorted and differ from the positions, so code that confused an id with a combo
    // index would fail: id 9 is at index 2, and index 0 holds id 5.
    const QList<IdName> items{{5, QStringLiteral("ab")}, {0, QStringLiteral("нуль")}, {9, QStringLiteral("xyz")}};
    t.delegate->columnKinds[1] = EditorKind::Choice;
    t.delegate->columnKinds[2] = EditorKind::ChoiceOrText;
    t.delegate->setColumnItems(1, items);
    t.delegate->setColumnItems(2, items);

    t.set(0, 1, 9);
    t.edit<QComboBox>(0, 1, [](QComboBox *c) {
        QCOMPARE(c->currentIndex(), 2);
        c->setCurrentIndex(0);
    });
    QCOMPARE(t.get(0, 1).toInt(), 5);

    // An id that is not offered: no current item, and the cell keeps its value.
    t.set(1, 1, 77);
    // Nothing is chosen in the callback, so the write-back runs with index -1 and must leave 77
    // alone.
    t.edit<QComboBox>(1, 1, [](QComboBox *c) { QCOMPARE(c->currentIndex(), -1); });
    QCOMPARE(t.get(1, 1).toInt(), 77);

    // Kind 9: a text that is not a number reads as id 0, so it shows that item's name.
    t.set(0, 2, QStringLiteral("abc"));
    t.edit<QComboBox>(0, 2, [](QComboBox *c) { QCOMPARE(c->currentText(), QStringLiteral("нуль")); });
    // Kept as the picture of a cell painted by its item name, to be compared below with one that
    // shows free text.
    const QImage named = t.render(0, 2);
    // Without an item 0 the free text stays; a typed name becomes its id, other text stays text.
    t.delegate->setColumnItems(2, {{5, QStringLiteral("ab")}, {9, QStringLiteral("xyz")}});
    t.set(0, 2, QStringLiteral("свободно"));
    t.edit<QComboBox>(0, 2, [](QComboBox *c) {
        QCOMPARE(c->currentText(), QStringLiteral("свободно"));
        c->setEditText(QStringLiteral("xyz"));
    });
    // The typed "xyz" matches an item, so its id 9 is stored and not the name.
    QCOMPARE(t.get(0, 2).toString(), QStringLiteral("9"));
    t.edit<QComboBox>(0, 2, [](QComboBox *c) { c->setEditText(QStringLiteral("другое")); });
    QCOMPARE(t.get(0, 2).toString(), QStringLiteral("другое"));
    QVERIFY(t.render(0, 2) != named);

    // Kind 9 without items (an empty guide) keeps the typed text.
    t.delegate->columnItems.remove(2);
    // Column items live in two maps, the items and their ids, both keyed by column. They are
    // removed together so that neither refers to a list that is gone.
    t.delegate->columnItemIds.remove(2);
    t.edit<QComboBox>(0, 2, [](QComboBox *c) { c->setEditText(QStringLiteral("zzz")); });
    QCOMPARE(t.get(0, 2).toString(), QStringLiteral("zzz"));
}

void TestDelegate::spinAndDateKinds()
{
    Table t;
    // Assigning the whole map replaces all earlier column kinds, which is also how the date part
    // below drops these three.
    t.delegate->columnKinds = {{0, EditorKind::Percent}, {1, EditorKind::Money}, {2, EditorKind::Decimal4}};
    t.set(0, 0, 7);
    t.edit<QSpinBox>(0, 0, [](QSpinBox *s) {
        QCOMPARE(s->maximum(), 100);
        s->setValue(42);
    });
    QCOMPARE(t.get(0, 0).toInt(), 42);
    t.edit<QDoubleSpinBox>(0, 1, [](QDoubleSpinBox *s) { s->setValue(12.5); });
    // The value is stored as text padded to the decimals of the kind: 12.5 becomes "12.50" here
    // and "12.5000" in the four-decimal column.
    QCOMPARE(t.get(0, 1).toString(), QStringLiteral("12.50"));
    t.edit<QDoubleSpinBox>(0, 2, [](QDoubleSpinBox *s) { s->setValue(12.5); });
    QCOMPARE(t.get(0, 2).toString(), QStringLiteral("12.5000"));

    t.delegate->columnKinds = {{0, EditorKind::Date}};
    // Dates are stored as day.month.year text. 05.03.2024 must open as 5 March, and a swapped
    // order would give 3 May.
    t.set(1, 0, QStringLiteral("05.03.2024"));
    t.edit<QDateEdit>(1, 0, [](QDateEdit *d) {
        QCOMPARE(d->date(), QDate(2024, 3, 5));
        d->setDate(QDate(2025, 12, 31));
    });
    QCOMPARE(t.get(1, 0).toString(), QStringLiteral("31.12.2025"));
    t.set(2, 0, QString());
    // An empty cell opens on today's date, not on 1 January 2000, where a fresh QDateEdit stands.
    t.edit<QDateEdit>(2, 0, [](QDateEdit *d) { QCOMPARE(d->date(), QDate::currentDate()); });
}

void TestDelegate::kindResolution()
{
    Table t;
    const QModelIndex cell = t.model.index(0, 1);
    // While the column has no kind of its own, the kind set for the single cell is the one that
    // cellKind reports.
    t.delegate->cellKinds[cell] = EditorKind::Choice;
    QCOMPARE(t.delegate->cellKind(cell), EditorKind::Choice);
    t.delegate->columnKinds[1] = EditorKind::Text; // a column kind wins over every cell kind
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> editor(t.delegate->createEditor(t.view.viewport(), option, cell));
    QVERIFY(qobject_cast<QLineEdit *>(editor.get()));

    // A column with a kind takes the column's items even when the cell has its own list.
    t.delegate->columnKinds[1] = EditorKind::Choice;
    t.delegate->setCellValueList(cell, {{1, QStringLiteral("своё")}});
    t.delegate->setColumnItems(1, {{1, QStringLiteral("столбца")}});
    // reset() also deletes the previous editor. The same pointer is reused for each kind tried
    // here.
    editor.reset(t.delegate->createEditor(t.view.viewport(), option, cell));
    // Both lists use id 1, so only the name tells which list filled the combo box.
    QCOMPARE(qobject_cast<QComboBox *>(editor.get())->itemText(0), QStringLiteral("столбца"));
    // The cell's own list loses to the column's but stays stored and can still be read back.
    QCOMPARE(t.delegate->cellValueList(cell).value(0).name, QStringLiteral("своё"));

    // Kinds without an editor.
    for (EditorKind kind : {EditorKind::Check, EditorKind::CheckShown, EditorKind(15)}) {
        // The two tick box kinds change through clicks and keys or not at all, and 15 lies above
        // the known kinds, so createEditor returns null for all three.
        t.delegate->columnKinds[1] = kind;
        QVERIFY(!t.delegate->createEditor(t.view.viewport(), option, cell));
    }
    // Kind 8 shows the value read-only; kind 10 shows the caption.
    t.set(0, 1, QStringLiteral("значение"));
    t.delegate->columnKinds[1] = EditorKind::Blank;
    editor.reset(t.delegate->createEditor(t.view.viewport(), option, cell));
    QCOMPARE(qobject_cast<QLineEdit *>(editor.get())->text(), QStringLiteral("значение"));
    QVERIFY(qobject_cast<QLineEdit *>(editor.get())->isReadOnly());
    t.delegate->columnKinds[1] = EditorKind::Caption;
    t.delegate->columnTexts[1] = QStringLiteral("...");
    editor.reset(t.delegate->createEditor(t.view.viewport(), option, cell));
    QCOMPARE(qobject_cast<QLineEdit *>(editor.get())->text(), QStringLiteral("..."));

    t.delegate->clearSettings();
    // Kinds have to go at both levels: a column kind left behind would win over any cell kind set
    // later.
    QVERIFY(t.delegate->columnKinds.isEmpty() && t.delegate->cellKinds.isEmpty() && t.delegate->columnCaptions.isEmpty());
}

void TestDelegate::tickBoxToggling()
{
    Table t;
    t.delegate->columnKinds[1] = EditorKind::Check;
    t.delegate->columnKinds[2] = EditorKind::CheckShown;
    // Any value other than 0 counts as ticked. The toggle writes only 0 or 1, so the 5 goes to 0
    // and then to 1, never back to 5.
    t.set(0, 1, 5);
    t.set(0, 2, 0);
    const QModelIndex cell = t.model.index(0, 1);
    QStyleOptionViewItem option;
    option.rect = t.view.visualRect(cell);
    // Asks the delegate where it draws the box instead of assuming a place. Alignment 0 centres
    // it, as the last comparison of this test shows.
    const QPoint box = t.delegate->checkBoxRect(option, option.rect, 0).center();
    QWidget *viewport = t.view.viewport();

    QTest::mouseClick(viewport, Qt::LeftButton, {}, box);
    QCOMPARE(t.get(0, 1).toInt(), 0); // 5 was ticked
    QTest::mouseClick(viewport, Qt::LeftButton, {}, box);
    QCOMPARE(t.get(0, 1).toInt(), 1);
    // The double click is handed straight to the delegate to see its return value: it must report
    // the event as handled and still leave the 1 in place.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, box, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A fresh style option has no state flags. The view would fill in the enabled state, and since
    // it is bypassed here, the flag is set by hand.
    option.state |= QStyle::State_Enabled;
    QVERIFY(t.delegate->editorEvent(&dbl, &t.model, option, cell)); // consumed
    QCOMPARE(t.get(0, 1).toInt(), 1);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, box);
    QCOMPARE(t.get(0, 1).toInt(), 0);
    QTest::mouseClick(viewport, Qt::RightButton, {}, box);
    QCOMPARE(t.get(0, 1).toInt(), 0);
    // Two pixels from the right edge is inside the cell but outside the box, so the click must not
    // toggle.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(option.rect.right() - 2, box.y()));
    QCOMPARE(t.get(0, 1).toInt(), 0);

    // The view passes key presses to its current cell, so the cell has to be current before Space
    // is sent.
    t.view.setCurrentIndex(cell);
    QTest::keyClick(&t.view, Qt::Key_Space);
    QCOMPARE(t.get(0, 1).toInt(), 1);

    // Kind 14 never toggles.
    const QRect r14 = t.view.visualRect(t.model.index(0, 2));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, t.delegate->checkBoxRect(option, r14, 0).center());
    QCOMPARE(t.get(0, 2).toInt(), 0);

    // A disabled cell never toggles.
    t.model.item(0, 1)->setEnabled(false);
    // The value is 1 from the Space key above, so a toggle would show up as 0.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, box);
    QCOMPARE(t.get(0, 1).toInt(), 1);

    // Alignment places the indicator.
    const QRect wide(0, 0, 100, 20);
    // The box keeps one pixel from the edge. The rectangle is 100 wide, so its right() is 99 and a
    // right-aligned box ends at 98. Alignment 132 gives the same place as 0.
    QCOMPARE(t.delegate->checkBoxRect(option, wide, 129).left(), 1);
    QCOMPARE(t.delegate->checkBoxRect(option, wide, 130).right(), 98);
    QCOMPARE(t.delegate->checkBoxRect(option, wide, 132), t.delegate->checkBoxRect(option, wide, 0));
}

void TestDelegate::painting()
{
    Table t;
    // The cell holds this text throughout, so a blank image below means that the kind suppressed
    // it and not that there was nothing to paint.
    t.set(0, 0, QStringLiteral("текст"));
    t.delegate->columnKinds[0] = EditorKind(15);
    QVERIFY(Table::blank(t.render(0, 0, true))); // above 14: nothing, not even the selection
    t.delegate->columnKinds[0] = EditorKind::Blank;
    QVERIFY(Table::blank(t.render(0, 0, false)));  // no text
    QVERIFY(!Table::blank(t.render(0, 0, true)));  // the selection only
    t.delegate->columnKinds[0] = EditorKind::Text;
    QVERIFY(!Table::blank(t.render(0, 0, false)));
    t.delegate->columnKinds[0] = EditorKind::Choice;
    t.delegate->setColumnItems(0, {{0, QString()}});
    QVERIFY(Table::blank(t.render(0, 0))); // 'текст' reads as id 0, whose name is empty
    t.delegate->columnKinds[0] = EditorKind::ChoiceOrText;
    QVERIFY(!Table::blank(t.render(0, 0))); // kind 9 falls back to the text
    t.delegate->columnKinds[0] = EditorKind::Caption;
    // An empty caption leaves the cell blank although it still holds text: this kind never falls
    // back to the value.
    t.delegate->columnTexts[0] = QString();
    QVERIFY(Table::blank(t.render(0, 0)));
    t.delegate->columnTexts[0] = QStringLiteral("...");
    QVERIFY(!Table::blank(t.render(0, 0)));
}

void TestDelegate::choiceWidth()
{
    Table t;
    const QFontMetrics fm(QApplication::font());
    // The same sum setColumnItems must add to the text width: the style's focus margin on both
    // sides plus a fixed 25 pixels.
    const int margins = 2 * QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 25;
    // setColumnItems returns the width the column needs. The expected text width is that of "xyz",
    // the first of the two three-letter names.
    QCOMPARE(t.delegate->setColumnItems(1, {{1, "ab"}, {2, "xyz"}, {3, "uvw"}}), fm.horizontalAdvance("xyz") + margins);
    QCOMPARE(t.delegate->columnItemIds.value(1), (QVector<int>{1, 2, 3}));
    // With no items there is no text to measure, and the margins alone remain.
    QCOMPARE(t.delegate->setColumnItems(2, {}), margins);
}

void TestDelegate::leftRightKeysMoveBetweenCells()
{
    Table t;
    t.set(0, 0, QStringLiteral("a"));
    t.set(0, 1, QStringLiteral("bc"));
    t.set(0, 2, QStringLiteral("d"));
    t.view.setCurrentIndex(t.model.index(0, 1));
    // The view opens the editor itself here, unlike in TableOf::edit, because moving to the next
    // cell needs the view to close one editor and open another.
    t.view.edit(t.model.index(0, 1));
    // Looked up again after each move, since the view creates a new editor for each cell it opens.
    auto openEditor = [&t] { return brvtest::openEditor<QLineEdit>(&t.view); };
    auto *editor = openEditor();
    QVERIFY(editor);
    editor->setText(QStringLiteral("bcX"));
    // Right is tried with the cursor behind the last character and Left, below, with it before the
    // first, the two places where the key has no further character to pass.
    editor->setCursorPosition(editor->text().size());
    QTest::keyClick(editor, Qt::Key_Right);
    // Leaving by an arrow key commits the text, while Escape at the end of this test discards
    // "zzz".
    QCOMPARE(t.get(0, 1).toString(), QStringLiteral("bcX"));
    QCOMPARE(t.view.currentIndex(), t.model.index(0, 2));
    auto *next = openEditor();
    QVERIFY(next && next != editor);
    next->setCursorPosition(0);
    QTest::keyClick(next, Qt::Key_Left);
    QCOMPARE(t.view.currentIndex(), t.model.index(0, 1));
    auto *back = openEditor();
    QVERIFY(back);
    back->setText(QStringLiteral("zzz"));
    QTest::keyClick(back, Qt::Key_Escape);
    QCOMPARE(t.get(0, 1).toString(), QStringLiteral("bcX"));
}

void TestDelegate::cuttingKinds()
{
    // Ten columns are needed because a cell may be painted from another column of its row: the
    // trim cell in column 3 reads column 7.
    TableOf<CuttingDelegate> t(2, 10);
    t.delegate->columnKinds = {{1, CuttingDelegate::ListCell}, {2, CuttingDelegate::IntegerCell},
                               {5, CuttingDelegate::RotateCell}, {3, CuttingDelegate::TrimCell}};
    QStandardItemModel materials(2, 1);
    materials.setData(materials.index(0, 0), QStringLiteral("По-умолчанию"));
    materials.setData(materials.index(1, 0), QStringLiteral("ЛДСП"));
    t.delegate->setColumnModel(1, &materials);

    // A sign or a text is refused, never dropped or read as 0; the cell keeps its value.
    {
        brvtest::DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        // The entries run one after another on the same cell, so a refused one must leave what the
        // last accepted one stored: "-15" and "12ab" both leave 40.
        for (const auto &row : QList<QPair<QString, QString>>{{"40", "40"}, {"-15", "40"}, {"12ab", "40"}, {"1 200", "1200"},
                                                              {"", ""}}) {
            t.edit<QLineEdit>(0, 2, [&](QLineEdit *e) { e->setText(row.first); });
            QCOMPARE(t.get(0, 2).toString(), row.second);
        }
        // Two boxes for the two refused entries. The number with a group blank and the empty text
        // must raise none.
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 2, brvtest::kPatienceMs);
    }
    // The list cell stores the row number in the attached model: 1 opens on the second material,
    // and choosing index 0 stores 0.
    t.set(0, 1, 1);
    t.edit<QComboBox>(0, 1, [](QComboBox *c) {
        QCOMPARE(c->currentText(), QStringLiteral("ЛДСП"));
        c->setCurrentIndex(0);
    });
    QCOMPARE(t.get(0, 1).toInt(), 0);

    // The rotation flag: each release flips it, a double click changes nothing, 0 and 1 set it.
    t.set(0, 5, 0);
    const QPoint centre = t.view.visualRect(t.model.index(0, 5)).center();
    QTest::mouseClick(t.view.viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(t.get(0, 5).toInt(), 1);
    t.view.setCurrentIndex(t.model.index(0, 5));
    // The cell already holds 1, so staying at 1 shows that this key sets the flag and does not
    // flip it as Space does.
    QTest::keyClick(&t.view, Qt::Key_1);
    QCOMPARE(t.get(0, 5).toInt(), 1);
    QTest::keyClick(&t.view, Qt::Key_0);
    QCOMPARE(t.get(0, 5).toInt(), 0);
    QTest::keyClick(&t.view, Qt::Key_Space);
    QCOMPARE(t.get(0, 5).toInt(), 1);

    // Trims: green square alone, then a line on the right one pixel outside the square.
    const QImage plain = t.render(0, 3);
    t.set(0, 7, 5);
    const QImage right = t.render(0, 3);
    const int cx = 30, cy = 10;
    // The centre (30, 10) lies in the square. (38, 10) is the first pixel beyond it: white without
    // a trim, dark blue once column 7 holds a value.
    QCOMPARE(QColor(plain.pixel(cx, cy)), QColor(192, 220, 192));
    QCOMPARE(QColor(plain.pixel(cx + 8, cy)), QColor(Qt::white));
    QCOMPARE(QColor(right.pixel(cx + 8, cy)), QColor(0, 0, 128));

    // Kinds beyond 6 paint nothing, not even the selection.
    t.delegate->columnKinds[4] = CuttingDelegate::CellKind(7);
    QVERIFY(TableOf<CuttingDelegate>::blank(t.render(0, 4, true)));
}

void TestDelegate::textureCells_data()
{
    QTest::addColumn<bool>("cutting");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    // Crosses two programs with three cases, six rows in all. The last column is a keyword that
    // textureCells turns into expected colours.
    for (const bool cutting : {true, false}) {
        const char *program = cutting ? "cutting" : "editor";
        QTest::newRow(QByteArray(program).append(": no name").constData()) << cutting << "" << "nothing";
        QTest::newRow(QByteArray(program).append(": picture").constData()) << cutting << "blue.png" << "picture";
        QTest::newRow(QByteArray(program).append(": missing file").constData()) << cutting << "missing.png" << "frame";
    }
}

// Both programs paint a texture cell alike: the framed picture the row names, the frame alone
// for a file that cannot be read, and nothing at all for a row without a texture, even where
// the program's resolver turns an empty name into its texture folder.
void TestDelegate::textureCells()
{
    QFETCH(bool, cutting);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QTemporaryDir folder;
    QImage texture(32, 32, QImage::Format_RGB32);
    texture.fill(QColor(20, 120, 220));
    QVERIFY(texture.save(folder.filePath(QStringLiteral("blue.png"))));
    // The resolver belongs to the class, so it serves whichever delegate is built below. It refers
    // to the local folder, which must outlive its use.
    TableDelegate::setTexturePathResolver([&folder](const QString &file) { return folder.path() + '/' + file; });
    QImage image;
    if (cutting) {
        TableOf<CuttingDelegate> t(1, 10);
        t.delegate->columnKinds[0] = CuttingDelegate::TextureCell;
        // The two programs keep the texture name in different columns, 5 here and 8 in the other
        // branch, while the painted cell is column 0 in both.
        t.set(0, 5, name);
        image = t.render(0, 0);
    } else {
        TableOf<EditorTableDelegate> t(1, 10);
        t.delegate->columnKinds[0] = EditorTableDelegate::EditorTexture;
        t.set(0, 8, name);
        image = t.render(0, 0);
    }
    // Must be cleared before the function ends: the lambda would otherwise keep a reference to a
    // destroyed folder and reach later tests.
    TableDelegate::setTexturePathResolver({});
    // The 60 × 20 cell centres its 16 × 16 swatch at (30, 10).
    const QColor frame = image.pixelColor(22, 2), inside = image.pixelColor(29, 9);
    if (shown == QLatin1String("nothing")) {
        QVERIFY(TableOf<CuttingDelegate>::blank(image));
    } else {
        QCOMPARE(frame, QColor(Qt::black));
        QCOMPARE(inside, shown == QLatin1String("picture") ? QColor(20, 120, 220) : QColor(Qt::white));
    }
}

void TestDelegate::numberEditorsTakeWhatIsTyped_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("stored");
    // The same keys "450" are typed for each row. The price kinds pad the stored text to their
    // decimals, the other two store the bare number.
    QTest::newRow("price, 2 decimals") << 4 << "450.00";
    QTest::newRow("price, 4 decimals") << 5 << "450.0000";
    QTest::newRow("real number") << 6 << "450";
    QTest::newRow("integer") << 7 << "450";
}

// A double click on a number opens its editor with the whole value selected: what is
// typed replaces it, whatever the click hit.
void TestDelegate::numberEditorsTakeWhatIsTyped()
{
    QFETCH(int, kind);
    QFETCH(QString, stored);
    Table t;
    // Lets a single click open the editor too, which the delivered double click needs.
    t.view.setEditTriggers(QAbstractItemView::AllEditTriggers);
    t.view.setColumnWidth(1, 70);
    t.delegate->columnKinds[1] = EditorKind(kind);
    t.set(0, 1, QStringLiteral("4500"));
    // The editor is found below through the application's focus widget, so the window must be on
    // screen before the first click.
    QVERIFY(QTest::qWaitForWindowExposed(&t.view, brvtest::kPatienceMs));
    const QRect cellRect = t.view.visualRect(t.model.index(0, 1));
    // Both clicks given to the view, and as the window system delivers them: the second
    // click lands in the editor that the first one opened, where it would select one word
    // of the number (the spin box's arrows are left alone at the right edge).
    for (const bool delivered : {false, true}) {
        // Clicks in the middle, near the left edge and near the right edge, so that they land both
        // on the digits and beside them. Delivered clicks keep 24 pixels from the right to miss
        // the spin box arrows.
        for (const QPoint &at : {cellRect.center(), cellRect.topLeft() + QPoint(6, cellRect.height() / 2),
                                 cellRect.topRight() + QPoint(delivered ? -24 : -6, cellRect.height() / 2)}) {
            t.set(0, 1, QStringLiteral("4500"));
            // Makes another cell current, so each round starts from a cell that is neither current
            // nor being edited.
            t.view.setCurrentIndex(t.model.index(1, 0));
            if (delivered)
                brvtest::doubleClickAt(&t.view, at);
            else
                QTest::mouseDClick(t.view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QWidget *editor = QApplication::focusWidget();
            QVERIFY(editor);
            // If the old value were not wholly selected, its digits would mix with the new ones,
            // for example into 4500450.
            QTest::keyClicks(editor, QStringLiteral("450"));
            QTest::keyClick(editor, Qt::Key_Return);
            // Qt's delegates commit on Return through a queued call, so the event loop has to run
            // before the cell is read.
            QCoreApplication::processEvents();
            QCOMPARE(t.get(0, 1).toString(), stored);
        }
    }
}

// A choice whose list is empty: the editor says why nothing can be chosen, and the cell
// keeps its value.
void TestDelegate::emptyChoiceListSaysSo()
{
    Table t;
    t.delegate->columnKinds[2] = EditorKind::Choice;
    t.set(0, 2, 7);
    t.edit<QComboBox>(0, 2, [](QComboBox *c) {
        // The list has no items, so the one entry is the hint itself.
        QCOMPARE(c->count(), 1);
        QCOMPARE(c->itemText(0), QStringLiteral("Список пуст: сначала заполните справочник"));
        // Typing must not turn the hint into a value: it has no id to store, and the 7 has to
        // survive the write-back that follows.
        QTest::keyClicks(c, QStringLiteral("LDSP"));
    });
    QCOMPARE(t.get(0, 2).toInt(), 7);
}

QTEST_MAIN(TestDelegate)
#include "tst_delegate.moc"
