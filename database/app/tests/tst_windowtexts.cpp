// Every window of the database program at the size it opens with, on a real display: each
// button, label, table header, table cell and title is shown whole, and no table has to be
// scrolled sideways while the window could still grow on the screen.
#include "database/app/fcatalogs.h"
#include "tests/support/patience.h"
#include "database/app/formregistry.h"
#include "database/app/programforms.h"
#include "database/orders/fcustom.h"
#include "database/orders/fcustomcut.h"
#include "database/orders/fcustomnsitems.h"
#include "database/orders/fcustomrep.h"
#include "database/orders/fcustomspec.h"
#include "database/prices/priceformulas.h"
#include "database/prototypes/fplparsubst.h"
#include "database/prototypes/fprotoconstants.h"
#include "database/prototypes/fprotoguide.h"
#include "database/prototypes/fprotopargroups.h"
#include "database/prototypes/ftestproto.h"
#include "tests/support/databasefixture.h"
#include "tests/support/dialoganswerer.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include <functional>

namespace {

using WindowMaker = std::function<QDialog *()>;

// Gives the class name and the object name, so a failure line can be traced to one widget. A
// widget without an object name shows empty quotes, leaving only the class to go by.
QString describe(const QWidget *widget)
{
    return QStringLiteral("%1 «%2»").arg(QLatin1String(widget->metaObject()->className()), widget->objectName());
}

// What the window shows cut off, one line each; empty when everything is whole.
QStringList cutTexts(QWidget *window)
{
    // Problems are collected rather than stopping at the first, so one run of a window names
    // everything that is cut in it.
    QStringList cut;
    const QRect area = window->screen()->availableGeometry();
    // The frame, borders included, is compared with the screen area left free by panels. A window
    // that already fills that width is excused for its title and for sideways scrolling, but not
    // for buttons, labels, columns or list words.
    const bool mayGrow = window->frameGeometry().width() < area.width();
    // A title 300 pixels wide needs a window of at least 410: at 409 it is reported, unless the
    // window cannot grow.
    if (QFontMetrics(window->font()).horizontalAdvance(window->windowTitle()) + 110 > window->width() && mayGrow)
        cut << QStringLiteral("заголовок «%1»").arg(window->windowTitle());
    const auto widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // Asks whether the widget would show together with the window, so anything hidden on
        // purpose, such as a page of a tab that is not current, is not measured.
        if (!widget->isVisibleTo(window))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            // Buttons without text are passed over. The corner button that a table view creates
            // for itself is one of them.
            if (!button->text().isEmpty() && button->width() < button->sizeHint().width())
                cut << QStringLiteral("кнопка «%1»: %2 из %3").arg(button->text()).arg(button->width()).arg(button->sizeHint().width());
        } else if (auto *label = qobject_cast<QLabel *>(widget)) {
            // A label that wraps may rightly be narrower than its size hint, because its text
            // continues on the next line.
            if (!label->text().isEmpty() && !label->wordWrap() && label->width() < label->sizeHint().width())
                cut << QStringLiteral("надпись «%1»: %2 из %3").arg(label->text()).arg(label->width()).arg(label->sizeHint().width());
        } else if (auto *view = qobject_cast<QTableView *>(widget)) {
            const QHeaderView *header = view->horizontalHeader();
            for (int c = 0; c < header->count(); ++c) {
                if (header->isSectionHidden(c))
                    continue;
                const QString title = view->model()->headerData(c, Qt::Horizontal).toString();
                // QTableView redeclares sizeHintForColumn as protected, so it is called through
                // the base class, where it is public; being virtual, it still runs the table's own
                // version. With a title needing 95 and cells needing 120, a column of 80 is
                // reported as 80 of 120.
                const int needed = std::max(header->sectionSizeHint(c), static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(c));
                if (header->sectionSize(c) < needed)
                    cut << QStringLiteral("%1, столбец %2 «%3»: %4 из %5")
                               .arg(describe(view)).arg(c).arg(title).arg(header->sectionSize(c)).arg(needed);
            }
            // The scroll bar has a range above zero only when the columns do not fit the viewport.
            // This catches a table whose columns are each wide enough but together are too wide.
            if (view->horizontalScrollBar()->maximum() > 0 && mayGrow)
                cut << QStringLiteral("%1 прокручивается вбок: столбцы %2, место %3")
                           .arg(describe(view))
                           .arg(view->horizontalHeader()->length())
                           .arg(view->viewport()->width());
        } else if (auto *list = qobject_cast<QListWidget *>(widget)) {
            // An item's caption wraps between its words, so each word must fit the item.
            for (int row = 0; row < list->count(); ++row) {
                const QListWidgetItem *item = list->item(row);
                // Only the part of the item inside the viewport counts as room, so an item partly
                // beyond the edge has less of it, and one wholly outside has 0.
                const int room = list->visualItemRect(item).intersected(list->viewport()->rect()).width();
                for (const QString &word : item->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    // A word 58 pixels wide needs 62, so in an item with 60 visible it is
                    // reported.
                    const int needed = QFontMetrics(list->font()).horizontalAdvance(word) + 4;
                    if (room < needed)
                        cut << QStringLiteral("%1, пункт «%2»: слово «%3» %4 из %5")
                                   .arg(describe(list), item->text(), word).arg(room).arg(needed);
                }
            }
        }
    }
    return cut;
}

} // namespace

// Qt Test keeps column values by metatype, so addColumn and QFETCH need this declaration before
// they are used. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(WindowMaker)

class TestWindowTexts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void wholeAtOpeningSize_data();
    void wholeAtOpeningSize();

private:
    // One database serves all the rows and is not refilled between them, so what one window writes
    // is seen by the windows after it.
    QScopedPointer<brvtest::DatabaseFixture> m_db;
};

void TestWindowTexts::initTestCase()
{
    // Qt Test runs this function before wholeAtOpeningSize_data, which reads the registry to make
    // its rows.
    brv::registerProgramForms();
    m_db.reset(new brvtest::DatabaseFixture);
    // A failure here or in the inserts below ends the run before any window is tried.
    QVERIFY(m_db->isValid());
    // A workshop's data with the long names real data has.
    QVERIFY(m_db->exec({
        "INSERT INTO ProtoLib VALUES (1, 1, 'kuhni', 'Кухонная мебель на заказ', 'Кухни/', 1)",
        "INSERT INTO ProtoLibParam VALUES (1, 1, 1, 'Корпус кухонного гарнитура', 1, 1)",
        "INSERT INTO Catalogs VALUES (1, 1, 'Кухни стандартные', 'Мебельная фабрика', 'Россия', '', 1)",
        "INSERT INTO CatalogItemsMode VALUES (1, 1, 'Фасады кухонные')",
        "INSERT INTO CatalogModifications VALUES (1, 1, 1, 1, 'Дуб беленый', 10)",
        "INSERT INTO Groups VALUES (1, 1, 'Фасады', 'fasad/')",
        "INSERT INTO Proto VALUES (7, 'kuhni', 1, 'Тумба напольная с ящиками', 'tumba.png', 'tumba', 'tumba_o')",
        "INSERT INTO ProtoPar VALUES (1, 7, 1, 'W', 'Ширина тумбы', 1, 600, 100, 1200)",
        "INSERT INTO ProtoExpress (ProtoID, ExpSort, Code, Formula) VALUES (7, 1, 'S', 'W*2')",
        "INSERT INTO ProtoCalc VALUES (1, 7, 'M', 'Материалы', 'Summat')",
        "INSERT INTO Materials VALUES (1, 'ЛДСП')",
        "INSERT INTO Price (PriceID, ConstrID, MatID, MName, UnitsID, Price) VALUES (1, 1, 1, 'ЛДСП Egger белый', 1, 250)",
        "INSERT INTO Views (ViewID, Srt, Name, CurrView, XV, YV, ZV, Persp, CurrFilter) VALUES "
        "(1, 1, 'Общий', 0, 1, 1, 1, 1, 0), (2, 2, 'Вид сверху на кухню', 0, 0, 0, 1, 0, 0)",
        "INSERT INTO ViewItems (ViewID, ViewItemCode, TransparencyFlag) VALUES (1, 0, 0), (1, 17, 1)",
        "INSERT INTO Customers (CustomID, CatalogID) VALUES (1, 1)",
        "INSERT INTO CustomerNSItems (CustomNSItemID, CustomID, ItemSort, ProtoID, ItemName, Cnt, Price) VALUES "
        "(1, 1, 1, 7, 'Тумба напольная с ящиками', 1, 1000)",
        "INSERT INTO CustomerNSItemPars (CustomID, CustomNSItemID, ParID, ProtoID, Value) VALUES (1, 1, 1, 7, 600)",
        "INSERT INTO CustomerNSItemDet (CustomID, CustomNSItemID, SortD, DCh, PriceID, DetName, XD, YD, DCnt, CoverText) "
        "VALUES (1, 1, 1, 1, 1, 'Боковина', 720, 560, 2, 'ЛДСП Egger белый')",
    }));
}

void TestWindowTexts::cleanupTestCase()
{
    m_db.reset();
}

void TestWindowTexts::wholeAtOpeningSize_data()
{
    // The column name must match the variable name in QFETCH.
    QTest::addColumn<WindowMaker>("make");
    for (const brv::FormEntry &form : brv::registeredForms()) {
        // Arguments stay at their defaults except for the order form, which gets the id of the
        // order inserted in initTestCase.
        brv::FormArguments arguments;
        if (form.id == brv::formCustom())
            arguments.id = QStringLiteral("1");
        // The maker runs after this loop has ended, so it captures copies and not the loop's
        // reference.
        const brv::FormFactory factory = form.factory;
        QTest::newRow(qPrintable(form.id)) << WindowMaker([factory, arguments] { return factory(arguments); });
    }
    // Windows that other windows open.
    QTest::newRow("FCatalogGroups") << WindowMaker([] { return new FCatalogGroups("1", "Кухни стандартные"); });
    QTest::newRow("FCatalogModGr") << WindowMaker([] { return new FCatalogModGr; });
    // The ids given to these windows, here and below, must match the rows inserted in
    // initTestCase: order 1, prototype 7, library "kuhni".
    QTest::newRow("FCustomNSItemsFull") << WindowMaker([] { return new FCustomNSItemsFull("1", 1); });
    QTest::newRow("FCustomCut") << WindowMaker([] { return new FCustomCut("1"); });
    QTest::newRow("FCustomSpec") << WindowMaker([] { return new FCustomSpec("1"); });
    QTest::newRow("FProtoGuide") << WindowMaker([] { return new FProtoGuide("kuhni"); });
    QTest::newRow("FTestProto") << WindowMaker([] { return new FTestProto(7); });
    QTest::newRow("FProtoConstants") << WindowMaker([] { return new FProtoConstants; });
    QTest::newRow("FParSubst") << WindowMaker([] { return new FParSubst("1"); });
    QTest::newRow("FPLParSubst") << WindowMaker([] { return new FPLParSubst("1", "1"); });
    QTest::newRow("FProtoParGroups") << WindowMaker([] { return new FProtoParGroups; });
    QTest::newRow("FParFromPrice") << WindowMaker([] { return new FParFromPrice("1"); });
    QTest::newRow("FVariables") << WindowMaker([] { return new brv::FVariables; });
    QTest::newRow("FFurnVes") << WindowMaker([] { return new brv::FFurnVes; });
}

void TestWindowTexts::wholeAtOpeningSize()
{
    QFETCH(WindowMaker, make);
    brvtest::DialogAnswerer answers; // a window may ask something before it opens
    answers.always(QMessageBox::Ok);
    // QVERIFY returns from the function on failure, and the scoped pointer then still deletes the
    // window. Being declared after the answerer, it is also destroyed before it.
    QScopedPointer<QDialog> window(make());
    QVERIFY(window);
    window->show();
    // Sizes are read only once the window is really on the screen, when its layout has been
    // applied.
    QVERIFY(QTest::qWaitForWindowExposed(window.data(), brvtest::kPatienceMs));
    const QStringList cut = cutTexts(window.data());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("\n"))));
    // Grown or not, it opens where a window without a parent opens: in the middle of the screen.
    const QRect area = window->screen()->availableGeometry();
    QVERIFY(area.contains(window->frameGeometry()));
    // The horizontal and vertical offsets are added: 30 and 29 make 59 and pass, 30 and 30 make 60
    // and fail.
    QVERIFY2((window->frameGeometry().center() - area.center()).manhattanLength() < 60,
             qPrintable(QStringLiteral("%1,%2").arg(window->x()).arg(window->y())));
    window->close();
}

QTEST_MAIN(TestWindowTexts)
#include "tst_windowtexts.moc"
