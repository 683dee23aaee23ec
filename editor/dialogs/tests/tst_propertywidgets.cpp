// The name, coordinate, diameter and line colour widgets: parsing what is typed, what
// counts as a change, and what they write back.

#include <QtTest>
#include "tests/support/patience.h"

#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include "dialogsfixture.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/dialogs/colordialog.h"
#include "editor/dialogs/propertywidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include <TDataStd_AsciiString.hxx>
#include <TPrsStd_AISPresentation.hxx>

using namespace dialogstest;

namespace {

// Answers the next colour dialog with the colour, or cancels it when the colour is invalid.
void answerColour(const QColor &colour)
{
    // The colour is captured by value because the handler runs later, when the dialog opens and
    // this function has already returned. Call this before the press or click that opens the
    // dialog: the tests read the widget's colour straight after the press, so the dialog must have
    // been answered by then.
    onNextModal("Color_Dialog", [colour](QWidget *w) {
        auto *dialog = static_cast<Color_Dialog *>(w);
        // A default QColor() is invalid and stands for Cancel, which lets one data column carry
        // both the picked colours and the cancelled case.
        if (!colour.isValid()) {
            dialog->reject();
            return;
        }
        dialog->findChild<QSpinBox *>(QStringLiteral("spin_red"))->setValue(colour.red());
        dialog->findChild<QSpinBox *>(QStringLiteral("spin_green"))->setValue(colour.green());
        dialog->findChild<QSpinBox *>(QStringLiteral("spin_blue"))->setValue(colour.blue());
        dialog->accept();
    });
}

} // namespace

// Most tests build one widget directly on values or on a label, edit its fields as a user would,
// and check both the widget's own state and what apply() leaves in the document.
class TestPropertyWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void coordinateEntry_data();
    void coordinateEntry();
    void coordinateTolerance_data();
    void coordinateTolerance();
    void negativeDiameterRefused();
    void nameWritesUnderscoresInUtf8();
    void unchangedNameIsNotRewritten();
    void lineColourDefaultsToBlack();
    void lineColourWrittenWhenChanged();
    void lineColourUnchanged_data();
    void lineColourUnchanged();
    void colourDialogShowsAndReturnsColour();

private:
    brvtest::TestEnv m_env;
    Handle(TDocStd_Document) m_document;
};

void TestPropertyWidgets::initTestCase()
{
    initGlobals(m_env);
}

void TestPropertyWidgets::init()
{
    // Qt Test runs init() and cleanup() around each data row as well as each plain test, so no row
    // sees objects or undo steps left by another.
    m_document = newActiveDocument();
}

void TestPropertyWidgets::cleanup()
{
    closeActiveDocument(m_document);
}

void TestPropertyWidgets::coordinateEntry_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // All three coordinates are listed, so a row also checks that the two fields it leaves alone
    // keep their starting values of 1, 2.5 and -3.
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("refusal"); // the message's start, empty when the text is taken
    // A number as a person writes it is taken; anything else is refused with the field's
    // name and the old value is shown again.
    QTest::newRow("decimal point") << "YEdit" << "0.125" << "0.125" << QVector<double>{1, 0.125, -3} << true << "";
    // Accepted text stays in the field as typed, while the value is the number it stands for:
    // "1,5" is still shown and Z becomes 1.5.
    QTest::newRow("decimal comma") << "ZEdit" << "1,5" << "1,5" << QVector<double>{1, 2.5, 1.5} << true << "";
    // The blank groups thousands and the comma marks decimals, so "-1 234,5" gives -1234.5.
    QTest::newRow("thousands") << "XEdit" << "-1 234,5" << "-1 234,5" << QVector<double>{-1234.5, 2.5, -3} << true << "";
    QTest::newRow("exponent") << "XEdit" << "1e3" << "1e3" << QVector<double>{1000, 2.5, -3} << true << "";
    QTest::newRow("exponent with a comma") << "ZEdit" << "-2,5E-1" << "-2,5E-1" << QVector<double>{1, 2.5, -0.25} << true << "";
    // Group blanks and an exponent are each accepted alone but not together. The refused field
    // falls back to "1", the text for the X it was built with, and the widget counts as unchanged.
    QTest::newRow("exponent after group blanks") << "XEdit" << "1 000e3" << "1" << QVector<double>{1, 2.5, -3} << false
                                                 << "«Точка X»: «1 000e3» не число";
    QTest::newRow("letters") << "XEdit" << "abc" << "1" << QVector<double>{1, 2.5, -3} << false
                             << "«Точка X»: «abc» не число";
}

void TestPropertyWidgets::coordinateEntry()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QVector<double>, values);
    QFETCH(bool, changed);
    QFETCH(QString, refusal);
    // The last argument is both the group box title and the first word of the refusal: "Точка"
    // with the X field gives "Точка X" in the message.
    XYZWidget widget(1.0, 2.5, -3.0, QStringLiteral("Точка"));
    QCOMPARE(widget.findChild<QGroupBox *>(QStringLiteral("XYZGroup"))->title(), QStringLiteral("Точка"));
    QCOMPARE(widget.findChild<QLineEdit *>(QStringLiteral("YEdit"))->text(), QStringLiteral("2,5"));
    auto *edit = widget.findChild<QLineEdit *>(field);
    brvtest::DialogAnswerer answers;
    // The answerer has to be in place before anything is typed, because a refused entry puts up a
    // message box that somebody must close.
    answers.always(QMessageBox::Ok);
    retype(edit, typed);
    QCOMPARE(edit->text(), shown);
    if (!refusal.isEmpty()) {
        // The old text is back in the field as soon as retype() returns, but the message may come
        // later, so its count is waited for and not read once.
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
        QVERIFY2(answers.texts().first().startsWith(refusal), qPrintable(answers.texts().first()));
    }
    double x, y, z;
    widget.values(x, y, z);
    QCOMPARE(QVector<double>({x, y, z}), values);
    QCOMPARE(widget.isChanged(), changed);
}

void TestPropertyWidgets::coordinateTolerance_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("changed");
    // The two rows bracket the threshold: a difference of 1e-8 is still the same number, one of
    // 2e-7 is an edit.
    QTest::newRow("1e-8 off") << "10.00000001" << false;
    QTest::newRow("2e-7 off") << "10.0000002" << true;
}

void TestPropertyWidgets::coordinateTolerance()
{
    QFETCH(QString, typed);
    QFETCH(bool, changed);
    XYZWidget point(10.0, 0.0, 0.0, QString());
    retype(point.findChild<QLineEdit *>(QStringLiteral("XEdit")), typed);
    QCOMPARE(point.isChanged(), changed);
    // The same rows run on the diameter widget, so both kinds of field must agree on what counts
    // as a change.
    DiamWidget diameter(10.0, QString());
    retype(diameter.findChild<QLineEdit *>(QStringLiteral("DiamEdit")), typed);
    QCOMPARE(diameter.isChanged(), changed);
}

// A negative diameter is refused with a word, never taken as its size; a decimal comma is
// read as written.
void TestPropertyWidgets::negativeDiameterRefused()
{
    DiamWidget widget(12.5, QStringLiteral("Диаметр:"));
    auto *edit = widget.findChild<QLineEdit *>(QStringLiteral("DiamEdit"));
    QCOMPARE(edit->text(), QStringLiteral("12,5"));
    {
        brvtest::DialogAnswerer answers;
        answers.button(QMessageBox::Ok);
        retype(edit, QStringLiteral("-20"));
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
        // The label was given as "Диаметр:", and the message quotes it without the colon.
        QVERIFY2(answers.texts().first().startsWith(QStringLiteral("«Диаметр»: «-20» вне допустимых пределов.")),
                 qPrintable(answers.texts().first()));
    }
    // A refusal must leave the value, the text and the changed flag as they were. Otherwise a
    // later OK could rebuild the object from a number nobody entered.
    QCOMPARE(widget.value(), 12.5);
    QCOMPARE(edit->text(), QStringLiteral("12,5"));
    QVERIFY(!widget.isChanged());
    retype(edit, QStringLiteral("1,5"));
    QCOMPARE(widget.value(), 1.5);
    QVERIFY(widget.isChanged());
}

void TestPropertyWidgets::nameWritesUnderscoresInUtf8()
{
    const TDF_Label object = addBox(m_document, QStringLiteral("Box"), QStringLiteral("box"));
    NameWidget widget(objectChild(object, {ObjectPath::Properties, ObjectPath::Name}, false));
    auto *edit = widget.findChild<QLineEdit *>(QStringLiteral("NameEdit"));
    QCOMPARE(edit->text(), QStringLiteral("box"));
    retype(edit, QStringLiteral("Левая боковина"));
    // apply() writes to document attributes, so a command is opened first; commitChanged() then
    // tells whether anything was recorded in it.
    m_document->NewCommand();
    widget.apply();
    QVERIFY(commitChanged(m_document));
    // The blank typed between the two words is stored as an underscore.
    QCOMPARE(::objectName(object), QStringLiteral("Левая_боковина"));
    Handle(TDataStd_AsciiString) stored;
    QVERIFY(objectChild(object, {0, 0}, false).FindAttribute(TDataStd_AsciiString::GetID(), stored));
    // The raw bytes are compared as well, since objectName() alone would not show which encoding
    // the attribute holds.
    QCOMPARE(QByteArray(stored->Get().ToCString()), QStringLiteral("Левая_боковина").toUtf8());
}

void TestPropertyWidgets::unchangedNameIsNotRewritten()
{
    // The name is given a blank on purpose: a needless rewrite would turn it into "two_words" and
    // show up in both checks at the end.
    const TDF_Label object = addBox(m_document, QStringLiteral("Box"), QStringLiteral("two words"));
    NameWidget widget(objectChild(object, {0, 0}, false));
    // Typed back to what it was: still no change.
    retype(widget.findChild<QLineEdit *>(QStringLiteral("NameEdit")), QStringLiteral("two words"));
    m_document->NewCommand();
    widget.apply();
    QVERIFY(!commitChanged(m_document));
    QCOMPARE(::objectName(object), QStringLiteral("two words"));
}

void TestPropertyWidgets::lineColourDefaultsToBlack()
{
    const TDF_Label object = addBox(m_document, QStringLiteral("Box"), QStringLiteral("box"));
    LineColorWidget widget(object);
    // No line colour was set on the box, so black is only what the widget shows by default.
    // Showing it is not an edit, and apply() below must record nothing.
    QCOMPARE(widget.currentColor(), QColor(0, 0, 0));
    auto *swatch = widget.findChild<QLabel *>(QStringLiteral("lineColor"));
    QCOMPARE(swatch->size(), QSize(50, 2));
    QCOMPARE(swatch->palette().color(QPalette::Window), QColor(0, 0, 0));
    m_document->NewCommand();
    widget.apply();
    QVERIFY(!commitChanged(m_document));
}

void TestPropertyWidgets::lineColourWrittenWhenChanged()
{
    const TDF_Label object = addBox(m_document, QStringLiteral("Box"), QStringLiteral("box"));
    LineColorWidget widget(object);
    // A press of any mouse button on the swatch opens the dialog.
    answerColour(QColor(200, 100, 50));
    QTest::mousePress(widget.findChild<QLabel *>(QStringLiteral("lineColor")), Qt::RightButton);
    QCOMPARE(widget.currentColor(), QColor(200, 100, 50));
    // The swatch shows its colour through the palette's Window role, so that role is what has to
    // follow the pick.
    QCOMPARE(widget.findChild<QLabel *>(QStringLiteral("lineColor"))->palette().color(QPalette::Window),
             QColor(200, 100, 50));
    // The command is opened only after the pick, so a recorded change must come from apply() and
    // not from closing the dialog.
    m_document->NewCommand();
    widget.apply();
    QVERIFY(commitChanged(m_document));
    QVector<int> stored;
    // The colour is stored as three integers in the order red, green, blue.
    QVERIFY(integerArrayAt(object, {0, 3}, &stored));
    QCOMPARE(stored, QVector<int>({200, 100, 50}));
    Handle(TPrsStd_AISPresentation) presentation;
    // The integers alone would not recolour the view; the presentation attribute must also carry a
    // colour of its own.
    QVERIFY(object.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation));
    QVERIFY(presentation->HasOwnColor());
}

void TestPropertyWidgets::lineColourUnchanged_data()
{
    QTest::addColumn<QColor>("answer");
    QTest::newRow("same colour picked") << QColor(1, 2, 3);
    QTest::newRow("dialog cancelled") << QColor();
}

void TestPropertyWidgets::lineColourUnchanged()
{
    QFETCH(QColor, answer);
    const TDF_Label object = addBox(m_document, QStringLiteral("Box"), QStringLiteral("box"));
    // The starting colour is committed in its own command, so the commit at the end measures
    // apply() alone.
    m_document->NewCommand();
    setEdgeColour(object, 1, 2, 3);
    m_document->CommitCommand();
    LineColorWidget widget(object);
    QCOMPARE(widget.currentColor(), QColor(1, 2, 3));
    answerColour(answer);
    // The button is a second way to the same dialog, next to pressing the swatch.
    QTest::mouseClick(widget.findChild<QToolButton *>(QStringLiteral("changeColor")), Qt::LeftButton);
    QCOMPARE(widget.currentColor(), QColor(1, 2, 3));
    m_document->NewCommand();
    widget.apply();
    QVERIFY(!commitChanged(m_document));
}

void TestPropertyWidgets::colourDialogShowsAndReturnsColour()
{
    Color_Dialog dialog(true);
    dialog.setColor(QColor(51, 102, 153));
    // With 153 the largest and 51 the smallest part, the spread is 102. Hue is 60 * (4 + (51 -
    // 102) / 102) = 210, saturation is 255 * 102 / 153 = 170, and value is the largest part, 153.
    QCOMPARE(dialog.findChild<QSpinBox *>(QStringLiteral("spin_hue"))->value(), 210);
    QCOMPARE(dialog.findChild<QSpinBox *>(QStringLiteral("spin_saturation"))->value(), 170);
    QCOMPARE(dialog.findChild<QSpinBox *>(QStringLiteral("spin_value"))->value(), 153);
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("edit_hex"))->text(), QStringLiteral("#336699"));
    auto *hex = dialog.findChild<QLineEdit *>(QStringLiteral("edit_hex"));
    // Three digits are shorthand with each one doubled: f80 means ff8800, which is 255, 136, 0.
    retype(hex, QStringLiteral("f80"));
    QCOMPARE(dialog.color(), QColor(255, 136, 0));
    retype(hex, QStringLiteral("RED"));
    QCOMPARE(dialog.color(), QColor(255, 0, 0));
    // Missing digits count as zeros on the right: "12" is read as 120000, so red is 0x12 = 18 and
    // the rest is 0.
    retype(hex, QStringLiteral("12"));
    QCOMPARE(dialog.color(), QColor(18, 0, 0));
    // Digits past the sixth are dropped: 123456 gives 0x12 = 18, 0x34 = 52 and 0x56 = 86, and the
    // field is rewritten to match.
    retype(hex, QStringLiteral("#1234567"));
    QCOMPARE(dialog.color(), QColor(18, 52, 86));
    QCOMPARE(hex->text(), QStringLiteral("#123456"));
}

// The Q_OBJECT class is declared in this .cpp, so the moc output has to be included after it or
// its meta-object would not link.
QTEST_MAIN(TestPropertyWidgets)
#include "tst_propertywidgets.moc"
