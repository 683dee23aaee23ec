// The measuring dialogs, opened by the commands a user types (or the menu sends), on
// objects the editor's own commands built.

#include <QtTest>

#include "tests/support/dialoganswerer.h"
#include "tests/support/editorfixture.h"
#include "tests/support/testenv.h"

#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/dialogs/dialogsregistry.h"
#include "editor/dialogs/measuredialogs.h"
#include "editor/modeling/modelingregistry.h"
#include "editor/script/measurecommand.h"
#include "dialogsfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TDF_ChildIterator.hxx>
#include <TopoDS.hxx>

using brvtest::DialogAnswerer;
using dialogstest::onNextModal;

namespace {

// Runs four measuring commands against a live editor and compares what their dialogs show with
// figures that can be worked out by hand. The fixture starts once, while each test gets a fresh
// window holding one box, Бокс, from (0,0,0) to (100,200,300). A test types a command line through
// run, or through inDialog when a modal dialog is expected. inDialog installs a callback first,
// because the dialog is up while the command line is still executing. Inside the callback the
// helpers find buttons, check boxes and fields by caption or object name.
QPushButton *buttonNamed(QWidget *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The caption has to match in full, which is what tells the box "м" apart from "мм". Without a
// match the result is null, and the callers here use it straight away.
QCheckBox *boxNamed(QWidget *dialog, const QString &text)
{
    for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
        if (box->text() == text)
            return box;
    return nullptr;
}

// Reads the fields named prefix0, prefix1 and so on, in index order: "centre" with 3 gives centre0
// to centre2. The fields must exist, since each lookup result is dereferenced directly.
QStringList texts(QWidget *dialog, const QString &prefix, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << dialog->findChild<QLineEdit *>(prefix + QString::number(i))->text();
    return out;
}

} // namespace

// Qt Test calls the private slots in the order they are declared, with init and cleanup around
// each test and around each data row of refusals.
class TestMeasureDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void withoutNameAsksForIt();
    void centreOfMassMakesPoints();
    void centreOfMassOfCurvesByLength();
    void baseProperties();
    void boundingBoxOfBoxAndGroup();
    void inertiaMatrix();
    void refusals_data();
    void refusals();

private:
    void run(const QString &line) { m_editor.facade->executeLine(line); }
    // Runs the command and hands the dialog it opens to check, which must close it.
    void inDialog(const QString &line, const char *className, const std::function<void(QWidget *)> &check);

    // Shared by the whole run: started in initTestCase, stopped in cleanupTestCase, with a window
    // opened and closed around every test.
    brvtest::EditorFixture m_editor;
};

void TestMeasureDialogs::initTestCase()
{
    m_editor.start();
    registerModelingBuilders();
    registerEditDialogs();
}

void TestMeasureDialogs::cleanupTestCase()
{
    m_editor.stop();
}

void TestMeasureDialogs::init()
{
    m_editor.openWindow();
    m_editor.frame.history.clear();
    // The six numbers are two opposite corners, so the sides are 100, 200 and 300. The expected
    // values in the tests below all derive from this box, and its automatic name Бокс is what the
    // command lines refer to.
    run(QStringLiteral("бокс 0 0 0 100 200 300"));
}

void TestMeasureDialogs::cleanup()
{
    m_editor.closeWindow();
}

void TestMeasureDialogs::inDialog(const QString &line, const char *className,
                                  const std::function<void(QWidget *)> &check)
{
    // Both seen and check are captured by reference. That works because the callback runs inside
    // run(line), while this frame is still alive.
    bool seen = false;
    onNextModal(className, [&](QWidget *dialog) {
        seen = true;
        // A check may close the dialog itself, which may also delete it. The guarded pointer turns
        // null in that case, so close is not called on a dead object. When a QCOMPARE inside check
        // fails, it only leaves the check, and the close below still lets the command return.
        QPointer<QWidget> guard = dialog;
        check(dialog);
        if (guard)
            dialog->close();
    });
    run(line);
    // Catches a command that opened no dialog of the expected class. Otherwise the comparisons in
    // check would be skipped unnoticed and the test would pass.
    QVERIFY2(seen, className);
}

void TestMeasureDialogs::withoutNameAsksForIt()
{
    for (const char *word : {"centerofmass", "baseprop", "bounding", "inertia"}) {
        run(QString::fromLatin1(word));
        QCOMPARE(m_editor.frame.prompt, QStringLiteral("Имя объекта: "));
        // The command is still waiting for a name at this point. Cancelling it lets the next word
        // start as a command of its own.
        m_editor.facade->cancelCommand();
    }
}

void TestMeasureDialogs::centreOfMassMakesPoints()
{
    const TDF_Label root = m_editor.facade->rootLabel();
    // Taken after init has built the box, so the difference at the end counts only what the dialog
    // added.
    const int undos = m_editor.facade->activeDocument()->GetAvailableUndos();
    inDialog(QStringLiteral("centerofmass Бокс"), "CenterOfMassDialog", [](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Центр массы (грав.)"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("objectName"))->text(), QStringLiteral("Бокс"));
        QCOMPARE(texts(dialog, QStringLiteral("centre"), 3),
                 (QStringList{"50.000000", "100.000000", "150.000000"}));
        // Pressed twice to show that the dialog stays open after making a point and that the
        // second point gets a name of its own, Точка1. Both lie at the same place, half of each
        // side: (50, 100, 150).
        buttonNamed(dialog, QStringLiteral("Создать"))->click();
        buttonNamed(dialog, QStringLiteral("Создать"))->click();
        QVERIFY(dialog->isVisible());
        buttonNamed(dialog, QStringLiteral("Закрыть"))->click();
    });
    for (const QString &name : {QStringLiteral("Точка"), QStringLiteral("Точка1")}) {
        const TDF_Label point = oldestObjectNamed(root, name);
        QVERIFY2(!point.IsNull(), qPrintable(name));
        QCOMPARE(driverName(point), QStringLiteral("Point"));
        // The position is read from the vertex of the stored shape, so the geometry is checked and
        // not just the text in the dialog.
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(objectShape(point)));
        QVERIFY(p.IsEqual(gp_Pnt(50, 100, 150), 1e-9));
    }
    // One undo step per press.
    QCOMPARE(m_editor.facade->activeDocument()->GetAvailableUndos(), undos + 2);
}

void TestMeasureDialogs::centreOfMassOfCurvesByLength()
{
    // A compound of two segments (as annotations are stored): its centre lies on the
    // curves' length, not on a volume that curves do not have.
    const Handle(TDocStd_Document) document = m_editor.facade->activeDocument();
    // The label, name and shape are written in one transaction and committed before the command
    // line looks the object up by name.
    document->NewCommand();
    const TDF_Label object = newObjectLabel(m_editor.facade->rootLabel(), QStringLiteral("Hatch"));
    ::setObjectName(object, QStringLiteral("Штриховка"));
    TopoDS_Compound compound;
    BRep_Builder builder;
    builder.MakeCompound(compound);
    builder.Add(compound, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge());
    builder.Add(compound, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(0, 30, 0)).Edge());
    setObjectShape(object, compound);
    document->CommitCommand();
    inDialog(QStringLiteral("centerofmass Штриховка"), "CenterOfMassDialog", [](QWidget *dialog) {
        // Each segment's midpoint is weighted by its length. The one of length 10 is centred at
        // (5,0,0), the one of 30 at (0,15,0), so x = 10*5/40 = 1.25 and y = 30*15/40 = 11.25.
        QCOMPARE(texts(dialog, QStringLiteral("centre"), 3), (QStringList{"1.250000", "11.250000", "0.000000"}));
    });
}

void TestMeasureDialogs::baseProperties()
{
    inDialog(QStringLiteral("baseprop Бокс"), "BasicPropDialog", [](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Базовые свойства"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("driver"))->text(), QStringLiteral("параллелепипед"));
        // The kernel counts an edge once for each face that bounds it.
        QCOMPARE(texts(dialog, QStringLiteral("value"), 3), (QStringList{"4800", "220000", "6e+06"}));
        QVERIFY(boxNamed(dialog, QStringLiteral("мм"))->isChecked());

        boxNamed(dialog, QStringLiteral("м"))->click();
        // The three values scale by different powers of 1000: 4800/1000, 220000/1000² and
        // 6e+06/1000³.
        QCOMPARE(texts(dialog, QStringLiteral("value"), 3), (QStringList{"4.8", "0.22", "0.006"}));
        QVERIFY(!boxNamed(dialog, QStringLiteral("мм"))->isChecked());
        // The chosen unit clicked again stays chosen and changes nothing.
        boxNamed(dialog, QStringLiteral("м"))->click();
        QVERIFY(boxNamed(dialog, QStringLiteral("м"))->isChecked());
        QCOMPARE(texts(dialog, QStringLiteral("value"), 3), (QStringList{"4.8", "0.22", "0.006"}));

        // Back to millimetres, so that the volume is 6e+06 again and its long form can be checked
        // next.
        boxNamed(dialog, QStringLiteral("мм"))->click();
        auto *exponent = dialog->findChild<QCheckBox *>(QStringLiteral("exponent"));
        QVERIFY(exponent->isChecked());
        exponent->click();
        QCOMPARE(texts(dialog, QStringLiteral("value"), 3).last(), QStringLiteral("6000000.000000"));
        // A number typed over a value the Russian way is read as written; a word is no number
        // and stays as it is, never shown as 0.
        dialog->findChild<QLineEdit *>(QStringLiteral("value0"))->setText(QStringLiteral("слово"));
        dialog->findChild<QLineEdit *>(QStringLiteral("value1"))->setText(QStringLiteral("1 234,5"));
        dialog->findChild<QLineEdit *>(QStringLiteral("value2"))->setText(QStringLiteral("2,5e6"));
        // Switching the number format makes the dialog read the fields again, typed text included.
        // "1 234,5" loses its blank and its comma becomes the decimal point, giving 1234.5.
        exponent->click();
        QCOMPARE(texts(dialog, QStringLiteral("value"), 3), (QStringList{"слово", "1234.5", "2.5e+06"}));
    });
    run(QStringLiteral("линия 0 0 0 3 4 0"));
    inDialog(QStringLiteral("baseprop Линия"), "BasicPropDialog", [](QWidget *dialog) {
        // The segment is sqrt(3² + 4²) = 5 long. It bounds no face, so its length is not doubled
        // as the box's edges are, and it has neither area nor volume.
        QCOMPARE(texts(dialog, QStringLiteral("value"), 3), (QStringList{"5", "0", "0"}));
    });
}

void TestMeasureDialogs::boundingBoxOfBoxAndGroup()
{
    inDialog(QStringLiteral("bounding Бокс"), "GabaritInfoDialog", [](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Габаритные свойства"));
        QCOMPARE(texts(dialog, QStringLiteral("min"), 3), (QStringList{"0.000000", "0.000000", "0.000000"}));
        QCOMPARE(texts(dialog, QStringLiteral("max"), 3), (QStringList{"100.000000", "200.000000", "300.000000"}));
        // Every value is shown whole: moving the cursor to its end does not scroll it.
        for (auto *edit : dialog->findChildren<QLineEdit *>()) {
            edit->setCursorPosition(0);
            const int start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
            edit->setCursorPosition(edit->text().size());
            // The cursor's travel from start to end has to equal the width of the text, give or
            // take a pixel. In a field too narrow for its text the view would scroll and the
            // travel would come out shorter.
            QVERIFY2(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() - start >= edit->fontMetrics().horizontalAdvance(edit->text()) - 1,
                     qPrintable(edit->objectName()));
        }
    });
    // A group has no shape of its own: its members' box.
    run(QStringLiteral("цилиндр 500 0 0 500 0 50 40"));
    run(QStringLiteral("группа Бокс Цилиндр"));
    inDialog(QStringLiteral("bounding Группа"), "GabaritInfoDialog", [](QWidget *dialog) {
        // The last cylinder argument, 40, is the diameter: with radius 20 around x = 500, y = 0 it
        // spans x 480 to 520 and y -20 to 20. Joined with the box, that moves only the lower y to
        // -20 and the upper x to 520.
        QCOMPARE(texts(dialog, QStringLiteral("min"), 3), (QStringList{"0.000000", "-20.000000", "0.000000"}));
        QCOMPARE(texts(dialog, QStringLiteral("max"), 3), (QStringList{"520.000000", "200.000000", "300.000000"}));
    });
}

void TestMeasureDialogs::inertiaMatrix()
{
    inDialog(QStringLiteral("inertia Бокс"), "InertiaInfoDialog", [](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Матрица инерции"));
        QStringList diagonal, offDiagonal;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // The field name carries row and column, so inertia01 is row 0, column 1.
                const QString text =
                    dialog->findChild<QLineEdit *>(QStringLiteral("inertia%1%2").arg(i).arg(j))->text();
                if (i == j)
                    diagonal << text;
                else
                    QVERIFY2(std::fabs(text.toDouble()) < 1e-3, qPrintable(text));
            }
        // The moments are taken about the centre of mass with unit density: V/12 times the sum of
        // the squares of the other two sides. With V/12 = 500000, the first is 500000*(200² +
        // 300²) = 6.5e+10. The box's sides are parallel to the axes, so the off-diagonal terms
        // vanish up to rounding.
        QCOMPARE(diagonal, (QStringList{"6.5e+10", "5e+10", "2.5e+10"}));
    });
}

void TestMeasureDialogs::refusals_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("text");
    const QString missing = QStringLiteral("Объект с именем Нет Такого не найден.");
    const QString empty = QStringLiteral("В указанном объекте Группа не содержится графической информации.");
    // The name contains a blank on purpose: the message must quote everything after the command
    // word, not just "Нет".
    for (const char *word : {"centerofmass", "baseprop", "bounding", "inertia"})
        QTest::newRow(word) << QString::fromLatin1(word) + QStringLiteral(" Нет Такого") << missing;
    // There is no row for bounding, because that command accepts a group and measures its members.
    for (const char *word : {"centerofmass", "baseprop", "inertia"})
        QTest::newRow(QByteArray(word).append(" group").constData())
            << QString::fromLatin1(word) + QStringLiteral(" Группа") << empty;
}

void TestMeasureDialogs::refusals()
{
    QFETCH(QString, line);
    QFETCH(QString, text);
    run(QStringLiteral("бокс 200 0 0 210 10 10"));
    // Gives the " group" rows their object Группа. Its member, the second box, has a shape, but
    // the group has none of its own, and that is what the commands refuse.
    run(QStringLiteral("группа Бокс1"));
    DialogAnswerer answers;
    // The answer has to be set up before the command runs, since the message box is modal and
    // would hold run until someone pressed OK.
    answers.button(QMessageBox::Ok);
    run(line);
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Ошибка")});
    QCOMPARE(answers.texts(), QStringList{text});
    // After the refusal no measuring dialog may be left open behind the message.
    QVERIFY(!qobject_cast<QDialog *>(QApplication::activeModalWidget()));
}

QTEST_MAIN(TestMeasureDialogs)
#include "tst_measuredialogs.moc"
