// Picking a colour from the screen with the colour dialog, on a real X display: the
// colour under the pointer follows it while it moves, the release ends the picking.

#include <QtTest>
#include "tests/support/patience.h"

#include "editor/dialogs/colordialog.h"

#include <QPushButton>

class TestColorPick : public QObject
{
    Q_OBJECT

private slots:
    void picksWindowUnderPointer();
};

namespace {

QWidget *plainWindow(const QColor &colour, const QRect &geometry)
{
    auto *w = new QWidget;
    w->setWindowFlags(Qt::FramelessWindowHint);
    w->setAutoFillBackground(true);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    w->setPalette(palette);
    w->setGeometry(geometry);
    w->show();
    return w;
}

} // namespace

void TestColorPick::picksWindowUnderPointer()
{
    const QColor orange(250, 120, 10), teal(0, 128, 128);
    QScopedPointer<QWidget> first(plainWindow(orange, QRect(700, 100, 100, 100)));
    QScopedPointer<QWidget> second(plainWindow(teal, QRect(700, 300, 100, 100)));
    QVERIFY(QTest::qWaitForWindowExposed(first.data(), brvtest::kPatienceMs));
    QVERIFY(QTest::qWaitForWindowExposed(second.data(), brvtest::kPatienceMs));

    Color_Dialog dialog(true);
    dialog.move(10, 10);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, brvtest::kPatienceMs));
    dialog.setColor(QColor(1, 2, 3));
    const auto pointerAt = [&dialog](QEvent::Type type, const QPoint &global) {
        QMouseEvent event(type, dialog.mapFromGlobal(global), global,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &event);
        return dialog.color();
    };
    // Before the button is pressed the pointer picks nothing.
    QCOMPARE(pointerAt(QEvent::MouseButtonRelease, QPoint(750, 150)), QColor(1, 2, 3));

    dialog.findChild<QPushButton *>(QStringLiteral("button_pick"))->click();
    QCOMPARE(dialog.cursor().shape(), Qt::CrossCursor);
    QTRY_COMPARE_WITH_TIMEOUT(pointerAt(QEvent::MouseMove, QPoint(750, 150)), orange, brvtest::kPatienceMs);
    // A loaded display may paint the second window later than it reports it exposed.
    QTRY_COMPARE_WITH_TIMEOUT(pointerAt(QEvent::MouseMove, QPoint(750, 350)), teal, brvtest::kPatienceMs);
    QCOMPARE(pointerAt(QEvent::MouseButtonRelease, QPoint(750, 350)), teal);
    QCOMPARE(dialog.cursor().shape(), Qt::ArrowCursor);
    // Picking ended with the release.
    QCOMPARE(pointerAt(QEvent::MouseMove, QPoint(750, 150)), teal);
}

QTEST_MAIN(TestColorPick)
#include "tst_colorpick.moc"
