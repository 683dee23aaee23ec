// The colour wheel, the value slider and the colour dialog built on them: where a click
// lands, what the controls show after each kind of change, typing, dropping and the
// screen picker.

#include <QtTest>
#include "tests/support/patience.h"

#include "tests/support/testenv.h"

#include "dialogsfixture.h"

#include "editor/dialogs/colordialog.h"
#include "editor/dialogs/colorwheel.h"

#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>

using namespace dialogstest;

namespace {

// QLineF measures angles counter-clockwise from 3 o'clock and allows for y growing downwards:
// radius 60 at 90 degrees around (140, 140) gives (140, 80).
QPoint onCircle(const QPoint &centre, double radius, double degrees)
{
    const QLineF ray = QLineF::fromPolar(radius, degrees).translated(centre);
    return ray.p2().toPoint();
}

// The colour as the dialog gives it: whole 8-bit components.
QColor eightBit(const QColor &c)
{
    // QColor's equality also compares the colour model and 16-bit components, so a colour made
    // from HSV would differ from the same colour in RGB without this conversion.
    return QColor(c.red(), c.green(), c.blue());
}

QSpinBox *spinOf(const Color_Dialog &dialog, const char *name)
{
    return dialog.findChild<QSpinBox *>(QLatin1String(name));
}

} // namespace

// QtTest runs each private slot as a test, once for every row of the matching _data slot where
// there is one.
class TestColorDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void clickOnRingAtTwelveSetsHue();
    void pressDecidesDrag_data();
    void pressDecidesDrag();
    void squareDragPinsAtEdges();
    void settersClampAndStaySilent();
    void markerColourFollowsValue();
    void sliderMarkerAndGradient();

    void wheelClickUpdatesDialog();
    void greyKeepsHue();
    void valueSpinMovesSlider();
    void typingNameKeepsText();
    void dropsColourAndName_data();
    void dropsColourAndName();
    void releaseWithoutPickPicksNothing();

private:
    brvtest::TestEnv m_env;
};

void TestColorDialog::initTestCase()
{
    initGlobals(m_env);
}

void TestColorDialog::clickOnRingAtTwelveSetsHue()
{
    Color_Wheel wheel(nullptr);
    // The wheel lives on the stack, so closing it must not delete it.
    wheel.setAttribute(Qt::WA_DeleteOnClose, false);
    wheel.resize(280, 280);
    QSignalSpy selected(&wheel, &Color_Wheel::colorSelected);
    // The centre is (140, 140), so this point lies 130 pixels straight above it, within the ring.
    // The angle of 90 degrees gives a hue of 90 / 360 = 0.25.
    QTest::mouseClick(&wheel, Qt::LeftButton, Qt::NoModifier, QPoint(140, 10));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(wheel.hue(), 0.25);
    // The bright corner of the square now points up: the pixel just inside the ring at
    // 12 o'clock is a bright, saturated colour of that hue.
    wheel.setSaturation(1);
    wheel.setValue(1);
    const QImage shown = wheel.grab().toImage();
    // 112 pixels from the centre is 8 short of the ring's inner radius of 120, so the pixel
    // belongs to the tip of the square.
    const QColor top = shown.pixelColor(140, 140 - 112);
    QVERIFY2(top.valueF() > 0.8 && top.saturationF() > 0.8, qPrintable(top.name()));
    QVERIFY(qAbs(top.hueF() - 0.25) < 0.03);
}

// The rows sit on the borders: 120 still counts as the square's circle, 140 is the last radius of
// the ring, and 141 starts no drag.
void TestColorDialog::pressDecidesDrag_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<bool>("hueDrag");
    QTest::newRow("edge of the square circle") << 120.0 << true << false;
    QTest::newRow("outer edge of the ring") << 140.0 << true << true;
    QTest::newRow("outside the wheel") << 141.0 << false << false;
}

void TestColorDialog::pressDecidesDrag()
{
    QFETCH(double, radius);
    QFETCH(bool, changes);
    QFETCH(bool, hueDrag);
    Color_Wheel wheel(nullptr);
    wheel.setAttribute(Qt::WA_DeleteOnClose, false);
    wheel.resize(280, 280);
    wheel.setColor(QColor::fromHsvF(0.5, 0.5, 0.5));
    QSignalSpy selected(&wheel, &Color_Wheel::colorSelected);
    const QPoint centre(140, 140);
    QTest::mousePress(&wheel, Qt::LeftButton, Qt::NoModifier, onCircle(centre, radius, 0));
    QCOMPARE(selected.count(), 0);
    // Built by hand so that it reports the left button as held during the move.
    QMouseEvent move(QEvent::MouseMove, onCircle(centre, 60, 90), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&wheel, &move);
    QTest::mouseRelease(&wheel, Qt::LeftButton, Qt::NoModifier, onCircle(centre, 60, 90));
    // The press alone is silent, so the two signals come from the move and the release.
    QCOMPARE(selected.count(), changes ? 2 : 0);
    if (!changes) {
        QCOMPARE(wheel.color(), QColor::fromHsvF(0.5, 0.5, 0.5));
    } else if (hueDrag) {
        // A ring drag keeps setting the hue from the angle inside the square too.
        QCOMPARE(wheel.hue(), 0.25);
        // The expected value is read back from a QColor because 0.5 is stored in 16 bits and
        // returns as about 0.500008.
        QCOMPARE(wheel.saturation(), QColor::fromHsvF(0.5, 0.5, 0.5).saturationF());
    } else {
        // The drag ended at 90 degrees, which would be hue 0.25 on the ring; a drag begun in the
        // square must leave the hue alone.
        QVERIFY(qAbs(wheel.hue() - 0.5) < 1e-3);
    }
}

void TestColorDialog::squareDragPinsAtEdges()
{
    Color_Wheel wheel(nullptr);
    wheel.setAttribute(Qt::WA_DeleteOnClose, false);
    wheel.resize(280, 280);
    const QPoint centre(140, 140);
    // At hue 0 the corner of full saturation and value points to 3 o'clock, white to
    // 6 o'clock, black to 9 o'clock, and the edge of value 0 runs on to 12 o'clock.
    const struct
    {
        double angle;
        double saturation;
        double value;
    } corners[] = {{0, 1, 1}, {270, 0, 1}, {180, 0, 0}, {90, 1, 0}};
    for (const auto &corner : corners) {
        // Pressing at the centre starts a square drag, so each corner is reached by a drag of its
        // own.
        QTest::mousePress(&wheel, Qt::LeftButton, Qt::NoModifier, centre);
        // 400 pixels is far outside the 280 pixel widget, so the chosen point has to be held at
        // the square's border.
        QMouseEvent far(QEvent::MouseMove, onCircle(centre, 400, corner.angle), Qt::NoButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(&wheel, &far);
        QTest::mouseRelease(&wheel, Qt::LeftButton, Qt::NoModifier, onCircle(centre, 400, corner.angle));
        // QCOMPARE allows doubles only a relative difference, so an expected 0 must be met
        // exactly; a nearly pinned value would fail.
        QCOMPARE(wheel.saturation(), corner.saturation);
        QCOMPARE(wheel.value(), corner.value);
        QCOMPARE(wheel.hue(), 0.0);
    }
}

void TestColorDialog::settersClampAndStaySilent()
{
    Color_Wheel wheel(nullptr);
    wheel.setAttribute(Qt::WA_DeleteOnClose, false);
    QSignalSpy selected(&wheel, &Color_Wheel::colorSelected);
    wheel.setColor(QColor(100, 100, 100));
    // QColor reports -1 as the hue of a grey; the wheel has to show 0 instead.
    QCOMPARE(wheel.hue(), 0.0);
    QCOMPARE(wheel.saturation(), 0.0);
    QCOMPARE(wheel.value(), QColor(100, 100, 100).valueF());
    wheel.setHue(1.5);
    // The hue is cut off at 1 and does not wrap round to 0.5.
    QCOMPARE(wheel.hue(), 1.0);
    wheel.setSaturation(-0.2);
    QCOMPARE(wheel.saturation(), 0.0);
    wheel.setValue(3);
    QCOMPARE(wheel.value(), 1.0);
    // Changes made by code send no colorSelected; only the user's mouse does.
    QCOMPARE(selected.count(), 0);
}

void TestColorDialog::markerColourFollowsValue()
{
    Color_Wheel wheel(nullptr);
    wheel.setAttribute(Qt::WA_DeleteOnClose, false);
    wheel.resize(280, 280);
    wheel.setHue(0);
    wheel.setSaturation(0.5);
    // The marker circle (diameter 12) is centred on the chosen point, which is the
    // centre of the wheel for saturation and value 0.5; its ring passes 6 pixels away.
    const auto markerPixel = [&wheel](double value) {
        wheel.setValue(value);
        return wheel.grab().toImage().pixelColor(140 + 6, 140);
    };
    // The switch to black lies just above 0.5: at exactly 0.5 the marker is still white.
    QCOMPARE(markerPixel(0.51), QColor(Qt::black));
    QCOMPARE(markerPixel(0.5), QColor(Qt::white));
}

void TestColorDialog::sliderMarkerAndGradient()
{
    Gradient_Slider slider(nullptr);
    slider.setAttribute(Qt::WA_DeleteOnClose, false);
    slider.setOrientation(Qt::Vertical);
    slider.setRange(0, 255);
    slider.resize(30, 280);
    // The maximum is at the top, so value 128 lies 255 - 128 = 127 steps down.
    slider.setValue(128);
    slider.setFirstColor(Qt::red);
    slider.setLastColor(Qt::black);
    const QImage shown = slider.grab().toImage();
    // y = 127 * 271 / 255 = 134: the tip of the marker sits at 138 on the right edge.
    const QColor text = slider.palette().color(QPalette::WindowText);
    QCOMPARE(shown.pixelColor(29, 138), text);
    QVERIFY(shown.pixelColor(29, 120) != text);
    // The groove runs from the first colour at the top to the last at the bottom.
    QVERIFY(shown.pixelColor(10, 3).red() > 240);
    // Taken a few pixels from the ends, where the blend has already moved slightly, hence limits
    // instead of exact colours.
    QVERIFY(shown.pixelColor(10, 276).red() < 15);
    const QLinearGradient gradient = slider.gradient();
    QCOMPARE(gradient.coordinateMode(), QGradient::StretchToDeviceMode);
    QCOMPARE(gradient.stops().first().second, QColor(Qt::red));
    QCOMPARE(gradient.stops().last().second, QColor(Qt::black));
}

void TestColorDialog::wheelClickUpdatesDialog()
{
    Color_Dialog dialog(true);
    dialog.setColor(QColor(255, 0, 0));
    auto *wheel = dialog.findChild<Color_Wheel *>(QStringLiteral("wheel"));
    // The click position below is right only for a wheel of this size.
    QCOMPARE(wheel->size(), QSize(280, 280));
    QTest::mouseClick(wheel, Qt::LeftButton, Qt::NoModifier, QPoint(140, 10));
    // The wheel's hue of 0.25 appears in the spin box in degrees.
    QCOMPARE(spinOf(dialog, "spin_hue")->value(), 90);
    QCOMPARE(dialog.color(), eightBit(QColor::fromHsv(90, 255, 255)));
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("edit_hex"))->text(), dialog.color().name());
    auto *slider = dialog.findChild<Gradient_Slider *>(QStringLiteral("slide_value"));
    QCOMPARE(slider->value(), 255);
    QCOMPARE(slider->firstColor(), QColor::fromHsvF(0.25, 1, 1, 1));
    QCOMPARE(slider->lastColor(), QColor::fromHsvF(0.25, 1, 0, 1));
    // Moving the slider darkens the colour and keeps its hue.
    slider->setValue(100);
    QCOMPARE(spinOf(dialog, "spin_value")->value(), 100);
    QCOMPARE(dialog.color(), eightBit(QColor::fromHsv(90, 255, 100)));
}

// With red and green equal and blue lower, the hue is 60. Raising blue to 128 makes a grey, for
// which QColor has no hue, so the dialog must remember the old one for both the spin box and the
// wheel.
void TestColorDialog::greyKeepsHue()
{
    Color_Dialog dialog(true);
    dialog.setColor(QColor(128, 128, 100));
    QCOMPARE(spinOf(dialog, "spin_hue")->value(), 60);
    spinOf(dialog, "spin_blue")->setValue(128);
    QCOMPARE(dialog.color(), QColor(128, 128, 128));
    QCOMPARE(spinOf(dialog, "spin_hue")->value(), 60);
    QCOMPARE(dialog.findChild<Color_Wheel *>()->hue(), 60.0 / 360);
}

void TestColorDialog::valueSpinMovesSlider()
{
    Color_Dialog dialog(true);
    dialog.setColor(QColor(51, 102, 153));
    spinOf(dialog, "spin_value")->setValue(51);
    QCOMPARE(dialog.findChild<Gradient_Slider *>()->value(), 51);
    // (51, 102, 153) has hue 240 - 60 * 51 / 102 = 210 and saturation 255 * 102 / 153 = 170. Both
    // must survive a change of value alone.
    QCOMPARE(dialog.color(), eightBit(QColor::fromHsv(210, 170, 51)));
    spinOf(dialog, "spin_hue")->setValue(30);
    QCOMPARE(dialog.color(), eightBit(QColor::fromHsv(30, 170, 51)));
}

void TestColorDialog::typingNameKeepsText()
{
    Color_Dialog dialog(true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, brvtest::kPatienceMs));
    auto *hex = dialog.findChild<QLineEdit *>(QStringLiteral("edit_hex"));
    hex->setFocus();
    hex->selectAll();
    QTest::keyClick(hex, Qt::Key_Backspace);
    QTest::keyClicks(hex, QStringLiteral("red"));
    // A complete colour name takes effect while typing, yet the field keeps the word and is not
    // rewritten as a hex code.
    QCOMPARE(dialog.color(), QColor(255, 0, 0));
    QCOMPARE(hex->text(), QStringLiteral("red"));
    QCOMPARE(hex->cursorPosition(), 3);
    QTest::keyClick(hex, Qt::Key_Left);
    QTest::keyClicks(hex, QStringLiteral("x"));
    // The cursor stood at 2, so the letter lands inside the word. "rexd" names no colour, and
    // neither text nor cursor may be reset.
    QCOMPARE(hex->text(), QStringLiteral("rexd"));
    QCOMPARE(hex->cursorPosition(), 3);
    hex->setText(QStringLiteral("red"));
    QTest::keyClick(hex, Qt::Key_Return);
    // Return is what turns the name into its hex form.
    QCOMPARE(hex->text(), QStringLiteral("#ff0000"));
}

void TestColorDialog::dropsColourAndName_data()
{
    QTest::addColumn<QVariant>("colourData");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("colour") << QVariant(QColor(10, 200, 30)) << QString() << true << QColor(10, 200, 30);
    QTest::newRow("colour name") << QVariant() << QStringLiteral("steelblue") << true << QColor(70, 130, 180);
    // Text that names no colour is refused, so the expected colour is the one the test sets
    // beforehand.
    QTest::newRow("other text") << QVariant() << QStringLiteral("шкаф") << false << QColor(1, 2, 3);
}

void TestColorDialog::dropsColourAndName()
{
    QFETCH(QVariant, colourData);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QColor, expected);
    Color_Dialog dialog(true);
    dialog.setColor(QColor(1, 2, 3));
    QMimeData data;
    // Only valid data is put in, so each row offers either a colour or a text and never both.
    if (colourData.isValid())
        data.setColorData(colourData);
    if (!text.isEmpty())
        data.setText(text);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Starts as refused, so an accepted state afterwards can only come from the dialog.
    drop.setAccepted(false);
    QApplication::sendEvent(&dialog, &drop);
    QCOMPARE(drop.isAccepted(), accepted);
    QCOMPARE(dialog.color(), expected);
}

// A mouse release with no screen pick under way must not read a colour from beneath the pointer.
void TestColorDialog::releaseWithoutPickPicksNothing()
{
    Color_Dialog dialog(true);
    dialog.setColor(QColor(1, 2, 3));
    QTest::mouseMove(&dialog, QPoint(5, 5));
    QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(dialog.color(), QColor(1, 2, 3));
}

// QTEST_MAIN creates the QApplication that widgets need. The moc file is included because a class
// with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestColorDialog)
#include "tst_colordialog.moc"
