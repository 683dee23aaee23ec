// The line edit with side widgets and hint text, and the flat drop-down button.

#include <QtTest>
#include "tests/support/patience.h"

#include "dialogsfixture.h"

#include "tablekit/lineedit.h"
#include "tablekit/simplebutton.h"

#include <QMenu>
#include <QPointer>
#include <QStyle>

using namespace dialogstest;

namespace {

// The widget has no parent on purpose: setSideWidget takes it over, as the parent check in
// sideWidgetsSetMargins shows. The fixed width is the number the margin checks expect.
QWidget *sideButton(int width)
{
    auto *w = new QWidget;
    w->setFixedWidth(width);
    return w;
}

// Columns of the image in which any pixel differs from the other image.
QVector<int> differingColumns(const QImage &a, const QImage &b)
{
    QVector<int> columns;
    // The second image is read at the coordinates of the first, so both must have the same size.
    // Going through x in the outer loop gives ascending columns: first() is the leftmost
    // difference and last() the rightmost.
    for (int x = 0; x < a.width(); ++x)
        for (int y = 0; y < a.height(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                columns << x;
                // One differing pixel is enough, and leaving the inner loop here lists a column
                // only once.
                break;
            }
    return columns;
}

// grab() renders the widget even when it was never shown, so most painting checks need no window
// on the screen.
QImage picture(QWidget *w)
{
    return w->grab().toImage();
}

} // namespace

// Checks LineEdit and SimpleButton through their geometry, signals and pictures. Painting is
// judged by grabbing a widget twice, with and without the feature, and looking at which columns
// differ. Only the focus test needs an active window, and the menu test answers the popup through
// onNextModal.
class TestLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void sideWidgetsSetMargins();
    void replacingKeepsVisibility_data();
    void replacingKeepsVisibility();
    void spacingShiftsText();
    void hintPaintedOnlyWhenEmptyAndUnfocused();
    void hintFollowsLayoutDirection();

    void buttonWithoutMenuClicks();
    void buttonWithMenuOpensIt();
    void menuPlacement_data();
    void menuPlacement();
    void detachedMenuShrinksSizeHint();
    void arrowPainted();
};

void TestLineEdit::sideWidgetsSetMargins()
{
    LineEdit edit;
    edit.resize(200, 24);
    QWidget *left = sideButton(16);
    edit.setSideWidget(0, left);
    QCOMPARE(edit.sideWidget(0), left);
    QCOMPARE(left->parentWidget(), &edit);
    QCOMPARE(edit.textMargins().left(), 16);
    QWidget *right = sideButton(20);
    edit.setSideWidget(1, right);
    // Index 7 gives the right widget too: 0 means the left side, and the right one is not reached
    // by 1 alone.
    QCOMPARE(edit.sideWidget(7), right);
    QCOMPARE(edit.textMargins().right(), 20);
    // Placed at the ends of the contents, full height.
    QCOMPARE(left->x(), edit.textRect().left() - 16);
    // QRect::right() is the last column inside the rectangle. With the text ending at column r, a
    // 20 pixel widget covers r + 1 to r + 20, so its own right() is r + 20.
    QCOMPARE(right->geometry().right(), edit.textRect().right() + 20);

    // The same widget again changes nothing; null removes and deletes the old one, the
    // margin of that side stays.
    edit.setSideWidget(0, left);
    QCOMPARE(edit.sideWidget(0), left);
    // QPointer becomes null when the widget is destroyed, which lets the test tell hidden from
    // deleted.
    QPointer<QWidget> removed = left;
    edit.setSideWidget(0, nullptr);
    QVERIFY(!edit.sideWidget(0));
    // Right after the removal the widget is hidden but still exists; its deletion is deferred
    // until the events are sent below.
    QVERIFY(removed && !removed->isVisibleTo(&edit));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!removed);
    QCOMPARE(edit.textMargins().left(), 16);
}

void TestLineEdit::replacingKeepsVisibility_data()
{
    QTest::addColumn<bool>("oldVisible");
    QTest::newRow("hidden") << false;
    QTest::newRow("visible") << true;
}

void TestLineEdit::replacingKeepsVisibility()
{
    QFETCH(bool, oldVisible);
    LineEdit edit;
    QWidget *first = sideButton(10);
    edit.setSideWidget(1, first);
    QVERIFY(first->isVisibleTo(&edit)); // an empty side gets a shown widget
    first->setVisible(oldVisible);
    QWidget *second = sideButton(12);
    edit.setSideWidget(1, second);
    QCOMPARE(second->isVisibleTo(&edit), oldVisible);
    // The margin is set from the new widget only if that one is shown. A hidden replacement leaves
    // the 10 pixels of the first widget in place.
    QCOMPARE(edit.textMargins().right(), oldVisible ? 12 : 10);
}

void TestLineEdit::spacingShiftsText()
{
    LineEdit edit;
    edit.resize(200, 24);
    edit.setSideWidget(0, sideButton(16));
    QWidget *right = sideButton(16);
    edit.setSideWidget(1, right);
    // One side visible and one hidden: the spacing may move only the visible side.
    right->hide();
    const QRect before = edit.textRect();
    edit.setSpacing(4);
    QCOMPARE(edit.spacing(), 4);
    QCOMPARE(edit.textRect().left(), before.left() + 4);
    QCOMPARE(edit.textRect().right(), before.right()); // the hidden side keeps its margin
    // Setting the same spacing twice must not add up: the text stays 4 pixels further in, not 8.
    edit.setSpacing(4);
    QCOMPARE(edit.textRect().left(), before.left() + 4);
}

void TestLineEdit::hintPaintedOnlyWhenEmptyAndUnfocused()
{
    QWidget window;
    auto *edit = new LineEdit(&window);
    auto *other = new LineEdit(&window);
    edit->setGeometry(0, 0, 200, 24);
    other->setGeometry(0, 30, 200, 24);
    window.show();
    // A widget has keyboard focus only in the active window, so the activation comes before the
    // focus checks.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window, brvtest::kPatienceMs));
    // The second field exists to take the focus away, so that the first one is pictured unfocused.
    other->setFocus();
    const QImage plain = picture(edit);
    edit->setHintText(QStringLiteral("Введите команду"));
    QCOMPARE(edit->hintText(), QStringLiteral("Введите команду"));
    QVERIFY(!differingColumns(picture(edit), plain).isEmpty());
    edit->setFocus();
    QVERIFY(edit->hasFocus());
    const QImage focused = picture(edit);
    edit->setHintText(QString());
    // Clearing the hint changes no pixel while the field has focus, which shows that the hint was
    // not painted in the picture before.
    QCOMPARE(picture(edit), focused);
    edit->setHintText(QStringLiteral("Введите команду"));
    // Without focus only the typed text can keep the hint from being painted, so this part tests
    // that condition alone.
    other->setFocus();
    edit->setText(QStringLiteral("x"));
    const QImage typed = picture(edit);
    edit->setHintText(QString());
    QCOMPARE(picture(edit), typed);
}

void TestLineEdit::hintFollowsLayoutDirection()
{
    LineEdit edit;
    edit.resize(300, 24);
    const QImage plain = picture(&edit);
    edit.setHintText(QStringLiteral("abc"));
    const QVector<int> ltr = differingColumns(picture(&edit), plain);
    QVERIFY(!ltr.isEmpty());
    // The field is 300 pixels wide, so column 150 is its middle: the hint lies wholly in the left
    // half, and in the mirrored case wholly in the right half.
    QVERIFY(ltr.last() < 150);
    edit.setLayoutDirection(Qt::RightToLeft);
    // The direction may change more than the hint, so a new picture without hint is taken for the
    // right-to-left comparison.
    edit.setHintText(QString());
    const QImage plainRtl = picture(&edit);
    edit.setHintText(QStringLiteral("abc"));
    const QVector<int> rtl = differingColumns(picture(&edit), plainRtl);
    QVERIFY(!rtl.isEmpty());
    QVERIFY(rtl.first() > 150);
}

void TestLineEdit::buttonWithoutMenuClicks()
{
    SimpleButton button(QIcon(), nullptr);
    button.setIconSize(QSize(16, 16));
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    QCOMPARE(button.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(button.sizePolicy().controlType(), QSizePolicy::ToolButton);
    // Without a menu there is no indicator strip, and the size is that of the icon alone.
    QCOMPARE(button.sizeHint(), QSize(16, 16));
    QCOMPARE(button.minimumSizeHint(), button.sizeHint());
    button.resize(button.sizeHint());
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
}

void TestLineEdit::buttonWithMenuOpensIt()
{
    QWidget window;
    auto *button = new SimpleButton(&window);
    button->setIconSize(QSize(16, 16));
    QMenu menu;
    menu.addAction(QStringLiteral("Первая"));
    button->setMenu(&menu);
    QVERIFY(button->hasMenu());
    QCOMPARE(button->menu(), &menu);
    // The button is sized before the click because mouseClick without a position aims at the
    // widget's centre.
    button->resize(button->sizeHint());
    window.show();
    QSignalSpy pressed(button, &QAbstractButton::pressed);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    bool opened = false;
    // The handler is set before the click, since the popup has to be answered before the checks
    // that follow the click.
    onNextModal("QMenu", [&opened](QWidget *popup) {
        opened = true;
        popup->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(opened);
    // The left press goes to the menu and never becomes a press or click of the button.
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(clicked.count(), 0);
    // Another mouse button is an ordinary press.
    QTest::mousePress(button, Qt::RightButton);
    QTest::mouseRelease(button, Qt::RightButton);
    QCOMPARE(clicked.count(), 0);
}

void TestLineEdit::menuPlacement_data()
{
    QTest::addColumn<QPoint>("buttonAt");
    QTest::addColumn<QSize>("menu");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<QPoint>("expected");
    // Screen 0..799 x 0..599, button 20 x 20.
    QTest::newRow("below") << QPoint(100, 100) << QSize(120, 200) << false << QPoint(100, 120);
    // Below the button the menu would need rows 520 to 719, past the last row 599. It goes above
    // instead: from 301, its 200 rows end at 500, the button's top.
    QTest::newRow("above") << QPoint(100, 500) << QSize(120, 200) << false << QPoint(100, 301);
    // Starting at 750, the menu would end at column 869, past 799, so it is moved left to 799 -
    // 120 = 679.
    QTest::newRow("right edge") << QPoint(750, 100) << QSize(120, 200) << false << QPoint(679, 120);
    // Right-to-left menus line up with the button's right end at column 29. A 120 pixel menu would
    // start left of the screen, so it is held at 0.
    QTest::newRow("left edge rtl") << QPoint(10, 100) << QSize(120, 200) << true << QPoint(0, 120);
    // The button's last column is 319, and 319 - 120 = 199.
    QTest::newRow("rtl") << QPoint(300, 100) << QSize(120, 200) << true << QPoint(199, 120);
}

void TestLineEdit::menuPlacement()
{
    QFETCH(QPoint, buttonAt);
    QFETCH(QSize, menu);
    QFETCH(bool, rtl);
    QFETCH(QPoint, expected);
    QWidget window;
    window.setGeometry(0, 0, 800, 600);
    auto *button = new SimpleButton(&window);
    button->setGeometry(QRect(buttonAt, QSize(20, 20)));
    if (rtl)
        button->setLayoutDirection(Qt::RightToLeft);
    window.show();
    // The window need not land exactly at 0, 0, so the expected position is shifted by where it
    // really is.
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    // The window's area is passed as the screen, which keeps the result independent of the size of
    // the real display.
    const QRect screen(origin, QSize(800, 600));
    QCOMPARE(button->menuPosition(menu, screen), expected + origin);
}

void TestLineEdit::detachedMenuShrinksSizeHint()
{
    SimpleButton button;
    button.setIconSize(QSize(16, 16));
    // The strip's width depends on the style in use, so it is asked for rather than written as a
    // number.
    const int indicator = button.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, &button);
    auto *menu = new QMenu;
    button.setMenu(menu);
    QCOMPARE(button.sizeHint().width(), 16 + indicator);
    // Deleting the menu must detach it by itself; the button may not keep counting the indicator
    // or hold on to the dead menu.
    delete menu;
    QVERIFY(!button.hasMenu());
    QCOMPARE(button.sizeHint().width(), 16);

    QMenu kept;
    button.setMenu(&kept);
    QVERIFY(button.hasMenu());
    // Removing the menu's action from the button is a second way to detach it, and
    // setMenu(nullptr) below is the third. Here the menu itself lives on.
    button.removeAction(kept.menuAction());
    QVERIFY(!button.hasMenu());
    button.setMenu(&kept);
    button.setMenu(nullptr);
    QVERIFY(!button.hasMenu());
    QCOMPARE(button.sizeHint().width(), 16);
}

void TestLineEdit::arrowPainted()
{
    SimpleButton button;
    button.setIconSize(QSize(16, 16));
    QMenu menu;
    button.setMenu(&menu);
    const int indicator = button.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, &button);
    button.resize(16 + indicator, 16);
    const QImage withArrow = picture(&button);
    button.setMenu(nullptr);
    // Without a menu the size hint is narrower, so the button is given the same size again;
    // differingColumns needs equal images.
    button.resize(16 + indicator, 16);
    const QImage without = picture(&button);
    const QVector<int> columns = differingColumns(withArrow, without);
    // Checked in both directions: a strip wider than 7 pixels must show the arrow, and a narrower
    // one must show nothing at all.
    QCOMPARE(indicator > 7, !columns.isEmpty());
    // The arrow is 5 pixels wide, inside the indicator strip.
    if (!columns.isEmpty()) {
        QCOMPARE(columns.size(), 5);
        // The icon takes columns 0 to 15, so the arrow may start at 16 at the earliest.
        QVERIFY(columns.first() >= 16);
    }
}

QTEST_MAIN(TestLineEdit)
#include "tst_lineedit.moc"
