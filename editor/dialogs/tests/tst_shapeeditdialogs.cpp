// The edit dialogs of points, curves and primitive solids, and the group dialog, opened as
// the view's "Свойства" opens them (through the registered dialog), on objects the
// editor's own commands built; what they show and what OK writes.

#include <QtTest>
#include "tests/support/patience.h"

#include "tests/support/dialoganswerer.h"
#include "tests/support/editorfixture.h"
#include "tests/support/testenv.h"

#include "editor/core/builderregistry.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/dialogs/dialogsregistry.h"
#include "editor/dialogs/groupeditdialog.h"
#include "editor/dialogs/objecteditdialog.h"
#include "editor/dialogs/propertywidgets.h"
#include "editor/modeling/modelingregistry.h"
#include "editor/modeling/rectanglecommand.h"
#include "editor/script/measurecommand.h"
#include "dialogsfixture.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

using brvtest::DialogAnswerer;
using dialogstest::retype;

namespace {

// The values shown by the dialog's coordinate and diameter widgets, in stacking order.
QVector<double> shownValues(QScrollArea *dialog)
{
    QVector<double> values;
    // Only direct children are visited, which keeps them in the order they were added and leaves
    // out the line edits nested inside each widget.
    for (QWidget *w : dialog->widget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<XYZWidget *>(w))
            for (const char *edit : {"XEdit", "YEdit", "ZEdit"})
                values << w->findChild<QLineEdit *>(QLatin1String(edit))->text().toDouble();
        else if (qobject_cast<DiamWidget *>(w))
            values << w->findChild<QLineEdit *>(QStringLiteral("DiamEdit"))->text().toDouble();
    }
    return values;
}

// The n-th (from 0) number field of the dialog, in the order of shownValues.
QLineEdit *numberField(QScrollArea *dialog, int n)
{
    // The index runs on across widgets. In a cylinder's dialog the two axis points take 0 to 2 and
    // 3 to 5, so the diameter is field 6.
    int i = 0;
    for (QWidget *w : dialog->widget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The list stays empty for any other child, such as the name widget, so those do not use
        // up an index.
        QStringList names;
        if (qobject_cast<XYZWidget *>(w))
            names = QStringList{"XEdit", "YEdit", "ZEdit"};
        else if (qobject_cast<DiamWidget *>(w))
            names = QStringList{"DiamEdit"};
        for (const QString &name : names)
            if (i++ == n)
                return w->findChild<QLineEdit *>(name);
    }
    // An index past the last number field gives null, which the callers pass straight to retype();
    // the indexes in the data rows must fit the kind of object.
    return nullptr;
}

bool near(const QVector<double> &a, const QVector<double> &b)
{
    // The sizes are compared first, so a dialog with a missing or extra field fails here and the
    // loop never reads past the shorter list.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-6)
            return false;
    return true;
}

QVector<double> boxOf(const TDF_Label &object)
{
    Bnd_Box box;
    // The two false flags make the bounds come from the exact geometry, not from a triangulation,
    // and without the shape's tolerance added. A plain bounding box would be padded by more than
    // near() allows.
    BRepBndLib::AddOptimal(objectShape(object), box, Standard_False, Standard_False);
    double x1, y1, z1, x2, y2, z2;
    // The lowest corner comes first, then the highest, and the expected extents in the data rows
    // follow that order. Get() throws on an empty box, so the object must have a shape.
    box.Get(x1, y1, z1, x2, y2, z2);
    return {x1, y1, z1, x2, y2, z2};
}

void pressOk(QScrollArea *dialog)
{
    // click() runs the dialog's OK handling before it returns, but the dialog itself may be
    // deleted later, which is why callers wait on a QPointer.
    dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
}

} // namespace

// The editor is started once for the whole class, while each test and each data row gets its own
// window. Objects are made by command lines through run(), then edited in the dialog that open()
// returns.
class TestShapeEditDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void kindsShowTheirNumbers_data();
    void kindsShowTheirNumbers();
    void boxRebuiltInOneUndoStep();
    void typedNumbers_data();
    void typedNumbers();
    void cylinderDiameter();
    void refusedNumbersKeepTheDialogOpen_data();
    void refusedNumbersKeepTheDialogOpen();
    void curvesRebuilt();
    void okWithoutEditsKeepsTheShape();
    void groupListsMembersAndDrivers();
    void groupExtractAndRemoval();
    void groupRenameAndDisband();

private:
    void run(const QString &line) { m_editor.facade->executeLine(line); }
    // The label is looked up again on each call and follows the newest object. A test that goes on
    // to build more objects has to keep the label in a variable first.
    TDF_Label last() { return objectLabel(m_editor.facade->rootLabel(), m_editor.facade->lastObjectTag()); }
    QScrollArea *open(const TDF_Label &object);

    brvtest::EditorFixture m_editor;
};

void TestShapeEditDialogs::initTestCase()
{
    m_editor.start();
    // Builders and dialogs are found by name, so both registrations have to be done before the
    // first open() asks for "ObjectEditWDialog".
    registerModelingBuilders();
    registerEditDialogs();
}

void TestShapeEditDialogs::cleanupTestCase()
{
    m_editor.stop();
}

void TestShapeEditDialogs::init()
{
    m_editor.openWindow();
}

void TestShapeEditDialogs::cleanup()
{
    // A failed check leaves the test function at once and may leave its dialog on screen. Such
    // dialogs are deleted here, before the window goes, so that they cannot block the next test as
    // modal widgets.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QScrollArea *>(w) && w->isWindow())
            delete w;
    m_editor.closeWindow();
}

QScrollArea *TestShapeEditDialogs::open(const TDF_Label &object)
{
    DialogCall call;
    call.root = object;
    // Any result other than 1 is treated as no dialog opened, and the caller gets null.
    if (builders::runDialog(QStringLiteral("ObjectEditWDialog"), call) != 1)
        return nullptr;
    // runDialog() returns while the dialog is still showing, so the dialog is picked up as the
    // active modal widget. The cast gives null if something else, such as a message box, is on
    // top.
    return qobject_cast<QScrollArea *>(QApplication::activeModalWidget());
}

void TestShapeEditDialogs::kindsShowTheirNumbers_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QVector<double>>("values");
    QTest::newRow("point") << "точка 1 2 3" << "Точка (Point)" << QVector<double>{1, 2, 3};
    QTest::newRow("line") << "линия 1 2 3 4 5 6" << "Отрезок (Line)" << QVector<double>{1, 2, 3, 4, 5, 6};
    QTest::newRow("arc") << "дуга 10 0 0 -10 0 0 0 10 0" << "Дуга (Arc)"
                         << QVector<double>{10, 0, 0, -10, 0, 0, 0, 10, 0};
    QTest::newRow("circle3") << "окружность3 10 0 0 -10 0 0 0 10 0" << "Окружность3 (Circle3)"
                             << QVector<double>{10, 0, 0, -10, 0, 0, 0, 10, 0};
    // The circle keeps only the direction of its axis, not the point that was typed. The dialog
    // therefore shows a point one unit from the centre: (1, 2, 13) comes back as (1, 2, 4).
    QTest::newRow("circle2") << "окружность2 1 2 3 1 2 13 40" << "Окружность2 (Circle2)"
                             << QVector<double>{1, 2, 3, 1, 2, 4, 40};
    // Drawn from (10, 20, 30) to (0, 0, 0): the lowest corner first.
    QTest::newRow("box") << "бокс 10 20 30 0 0 0" << "Параллелепипед (Box)"
                         << QVector<double>{0, 0, 0, 10, 20, 30};
    // Here the second axis point is shown as typed, because its distance from the first one is the
    // height.
    QTest::newRow("cylinder") << "цилиндр 0 0 0 0 0 10 10" << "Цилиндр (Cylinder)"
                              << QVector<double>{0, 0, 0, 0, 0, 10, 10};
    QTest::newRow("cone") << "конус 0 0 0 0 0 50 40 20" << "Конус (Cone)"
                          << QVector<double>{0, 0, 0, 0, 0, 50, 40, 20};
    QTest::newRow("sphere") << "сфера 5 6 7 30" << "Сфера (Sphere)" << QVector<double>{5, 6, 7, 30};
    // As with the two-point circle, the axis end typed at Z 100 is shown one unit from the centre,
    // at Z 1. The two diameters, 80 and 10, come back as typed.
    QTest::newRow("torus") << "тор 0 0 0 0 0 100 80 10" << "Тор (Torus)"
                           << QVector<double>{0, 0, 0, 0, 0, 1, 80, 10};
}

void TestShapeEditDialogs::kindsShowTheirNumbers()
{
    QFETCH(QString, command);
    QFETCH(QString, title);
    QFETCH(QVector<double>, values);
    run(command);
    QScrollArea *dialog = open(last());
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), title);
    QVERIFY2(near(shownValues(dialog), values), qPrintable(QStringLiteral("%1").arg(shownValues(dialog).size())));
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    // OK without a change keeps the very shape.
    const TopoDS_Shape before = objectShape(last());
    pressOk(dialog);
    // IsSame() compares identity, not geometry: a shape rebuilt from the same numbers would be
    // equal in size and still fail here.
    QVERIFY(objectShape(last()).IsSame(before));
}

void TestShapeEditDialogs::boxRebuiltInOneUndoStep()
{
    run(QStringLiteral("бокс 10 20 30 0 0 0"));
    const TDF_Label box = last();
    const Handle(TDocStd_Document) document = m_editor.facade->activeDocument();
    // The count is taken after the box was made, so the difference at the end belongs to the
    // dialog alone.
    const int undos = document->GetAvailableUndos();
    // The QPointer turns null when the dialog is deleted, which is how the test sees that OK
    // closed it.
    QPointer<QScrollArea> dialog = open(box);
    retype(dialog->findChild<QLineEdit *>(QStringLiteral("NameEdit")), QStringLiteral("полка"));
    // Field 3 is the X of the far corner and field 0 the X of the near one, so the box should run
    // from -5 to 100 in X with its other sides untouched.
    retype(numberField(dialog, 3), QStringLiteral("100"));
    retype(numberField(dialog, 0), QStringLiteral("-5"));
    pressOk(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, brvtest::kPatienceMs);
    QVERIFY(near(boxOf(box), {-5, 0, 0, 100, 20, 30}));
    QCOMPARE(::objectName(box), QStringLiteral("полка"));
    // The new name and the new shape must be written in one command; two commands would raise the
    // count by 2 and a single undo would bring back only half.
    QCOMPARE(document->GetAvailableUndos(), undos + 1);
    QCOMPARE(m_editor.facade->commandDepth(), 0);
    QVERIFY(document->Undo());
    QVERIFY(near(boxOf(box), {0, 0, 0, 10, 20, 30}));
    // The same undo also restores the name the command gave the box.
    QCOMPARE(::objectName(box), QStringLiteral("Бокс"));
}

void TestShapeEditDialogs::typedNumbers_data()
{
    QTest::addColumn<QString>("command");
    // The index is the one numberField() counts, so its meaning depends on the kind of object in
    // the row.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The extent is in the order of boxOf(): lowest X, Y, Z, then highest X, Y, Z.
    QTest::addColumn<QVector<double>>("extent");
    QTest::addColumn<bool>("refused"); // said in a message, the field showing the last good value
    // The second corner's X of a box 10 x 20 x 30: a number as a person writes it.
    QTest::newRow("box decimal comma") << "бокс 0 0 0 10 20 30" << 3 << "1,5" << "1,5"
                                       << QVector<double>{0, 0, 0, 1.5, 20, 30} << false;
    QTest::newRow("box thousands") << "бокс 0 0 0 10 20 30" << 3 << "1 000" << "1 000"
                                   << QVector<double>{0, 0, 0, 1000, 20, 30} << false;
    // Field 2 is the Z of the first corner, so the box grows downwards and now spans -20 to 30.
    QTest::newRow("box negative") << "бокс 0 0 0 10 20 30" << 2 << "-20" << "-20"
                                  << QVector<double>{0, 0, -20, 10, 20, 30} << false;
    QTest::newRow("box exponent") << "бокс 0 0 0 10 20 30" << 3 << "1e3" << "1e3"
                                  << QVector<double>{0, 0, 0, 1000, 20, 30} << false;
    // The diameter of a cylinder of radius 5 along Z.
    QTest::newRow("diameter decimal comma") << "цилиндр 0 0 0 0 0 10 10" << 6 << "1,5" << "1,5"
                                            << QVector<double>{-0.75, -0.75, 0, 0.75, 0.75, 10} << false;
    // "2e1" is a diameter of 20, so the cylinder reaches 10 to each side of the axis.
    QTest::newRow("diameter exponent") << "цилиндр 0 0 0 0 0 10 10" << 6 << "2e1" << "2e1"
                                       << QVector<double>{-10, -10, 0, 10, 10, 10} << false;
    // A negative diameter is refused, never taken as its size.
    QTest::newRow("diameter negative") << "цилиндр 0 0 0 0 0 10 10" << 6 << "-20" << "10"
                                       << QVector<double>{-5, -5, 0, 5, 5, 10} << true;
    // Words that read as infinite or undefined numbers are refused as any other text: the
    // field shows the last good value, nothing reaches the mesher or the document.
    QTest::newRow("box corner inf") << "бокс 0 0 0 10 20 30" << 3 << "inf" << "10"
                                    << QVector<double>{0, 0, 0, 10, 20, 30} << true;
    QTest::newRow("diameter -inf") << "цилиндр 0 0 0 0 0 10 10" << 6 << "-inf" << "10"
                                   << QVector<double>{-5, -5, 0, 5, 5, 10} << true;
    // The sphere keeps its radius of 15 around (5, 6, 7), which gives -10, -9, -8 as the low
    // corner and 20, 21, 22 as the high one.
    QTest::newRow("sphere diameter inf") << "сфера 5 6 7 30" << 3 << "inf" << "30"
                                         << QVector<double>{-10, -9, -8, 20, 21, 22} << true;
    QTest::newRow("sphere centre nan") << "сфера 5 6 7 30" << 0 << "nan" << "5"
                                       << QVector<double>{-10, -9, -8, 20, 21, 22} << true;
    // A point has no size, so both corners of its extent are the point itself. The upper-case
    // spelling is refused like the lower-case one.
    QTest::newRow("point X inf") << "точка 1 2 3" << 0 << "INF" << "1" << QVector<double>{1, 2, 3, 1, 2, 3} << true;
}

void TestShapeEditDialogs::typedNumbers()
{
    QFETCH(QString, command);
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QVector<double>, extent);
    QFETCH(bool, refused);
    run(command);
    const TDF_Label object = last();
    QPointer<QScrollArea> dialog = open(object);
    {
        // The answerer lives only as long as the typing, so it covers messages caused by the entry
        // and not those from pressing OK.
        DialogAnswerer answers;
        answers.button(QMessageBox::Ok);
        retype(numberField(dialog, field), typed);
        // For a refused entry this is the last good value, already back in the field before the
        // message is waited for.
        QCOMPARE(numberField(dialog, field)->text(), shown);
        if (refused) {
            QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
            // There are two wordings: text that is no number is quoted back, while a number such
            // as -20 for a diameter is said to be outside the limits.
            QVERIFY2(answers.texts().first().contains(QStringLiteral("«%1» не число").arg(typed))
                         || answers.texts().first().contains(QStringLiteral("вне допустимых пределов")),
                     qPrintable(answers.texts().first()));
        }
    }
    // OK must still work after a refusal: the field holds its last good value again, so the dialog
    // closes and the extent stays what the command built.
    pressOk(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, brvtest::kPatienceMs);
    // On failure the highest X is printed, the side that most of the box rows change.
    QVERIFY2(near(boxOf(object), extent), qPrintable(QString::number(boxOf(object)[3])));
}

void TestShapeEditDialogs::cylinderDiameter()
{
    run(QStringLiteral("цилиндр 0 0 0 0 0 10 10"));
    QPointer<QScrollArea> dialog = open(last());
    retype(numberField(dialog, 6), QStringLiteral("20"));
    pressOk(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, brvtest::kPatienceMs);
    // A diameter of 20 and a height of 10 give pi * 10 * 10 * 10 = 3141.59; the cylinder started
    // at a quarter of that.
    QVERIFY(std::fabs(MeasureCommand().volume(QStringLiteral("Цилиндр"), m_editor.facade->rootLabel()) - 3141.59)
            < 0.01);
    // The same axis and height.
    dialog = open(last());
    // A newly opened dialog reads its numbers from the document, so this checks what was stored
    // and not what the closed dialog still held.
    QVERIFY(near(shownValues(dialog), {0, 0, 0, 0, 0, 10, 20}));
}

void TestShapeEditDialogs::refusedNumbersKeepTheDialogOpen_data()
{
    QTest::addColumn<QString>("command");
    // The fields and the typed texts are parallel lists: entry i of one belongs to entry i of the
    // other, and both must have the same length.
    QTest::addColumn<QVector<int>>("fields");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("reason");
    // Each of these numbers is acceptable on its own and gets past the field. It is the
    // combination that cannot be built, which comes out only on OK; here the end's X of 0 lands on
    // the start.
    QTest::newRow("line ends together") << "линия 0 0 0 10 0 0" << QVector<int>{3} << QStringList{"0"}
                                        << "Начало и конец отрезка совпадают.";
    QTest::newRow("flat box") << "бокс 0 0 0 10 20 30" << QVector<int>{5} << QStringList{"0"}
                              << "Углы параллелепипеда должны различаться всеми тремя координатами.";
    QTest::newRow("cylinder without axis") << "цилиндр 0 0 0 0 0 10 10" << QVector<int>{5} << QStringList{"0"}
                                           << "Точки оси совпадают.";
    QTest::newRow("cylinder without diameter") << "цилиндр 0 0 0 0 0 10 10" << QVector<int>{6}
                                               << QStringList{"0"} << "Диаметр цилиндра должен быть больше нуля.";
    // An edit refuses the circles the command refuses.
    QTest::newRow("circle2 diameter under the smallest")
        << "окружность2 1 2 3 1 2 13 40" << QVector<int>{6} << QStringList{"0,0009"}
        << "Диаметр окружности должен быть больше нуля.";
    // The dialog shows the axis point one unit above the centre, at Z 4. Typing 3,0005 leaves it
    // 0.0005 from the centre at Z 3, which counts as the same point.
    QTest::newRow("circle2 axis point nearer than the smallest")
        << "окружность2 1 2 3 1 2 13 40" << QVector<int>{5} << QStringList{"3,0005"}
        << "Точка на оси совпадает с центром.";
    // 0.0009 is above zero and still refused, so the smallest accepted size lies above it although
    // the message speaks only of zero.
    QTest::newRow("cylinder diameter under the smallest")
        << "цилиндр 0 0 0 0 0 10 10" << QVector<int>{6} << QStringList{"0,0009"}
        << "Диаметр цилиндра должен быть больше нуля.";
    QTest::newRow("cylinder height under the smallest")
        << "цилиндр 0 0 0 0 0 10 10" << QVector<int>{5} << QStringList{"0,0009"} << "Точки оси совпадают.";
    // Fields 6 and 7 move the third point from (0, 10, 0) to (10, 0, 0), exactly onto the start of
    // the arc.
    QTest::newRow("arc point on start") << "дуга 10 0 0 -10 0 0 0 10 0" << QVector<int>{6, 7}
                                        << QStringList{"10", "0"} << "Через эти точки дугу не построить.";
    // A tube of 90 does not fit a ring of 80: the tube diameter has to stay below that of the
    // guiding circle.
    QTest::newRow("torus tube too thick") << "тор 0 0 0 0 0 100 80 10" << QVector<int>{7} << QStringList{"90"}
                                          << "Диаметр образующей должен быть больше нуля и меньше диаметра "
                                             "направляющей.";
}

void TestShapeEditDialogs::refusedNumbersKeepTheDialogOpen()
{
    QFETCH(QString, command);
    QFETCH(QVector<int>, fields);
    QFETCH(QStringList, typed);
    QFETCH(QString, reason);
    run(command);
    const TDF_Label object = last();
    const TopoDS_Shape before = objectShape(object);
    const Handle(TDocStd_Document) document = m_editor.facade->activeDocument();
    const int undos = document->GetAvailableUndos();
    QPointer<QScrollArea> dialog = open(object);
    // The name is changed too, and validly. It must not be written either, because OK takes all
    // the edits or none.
    retype(dialog->findChild<QLineEdit *>(QStringLiteral("NameEdit")), QStringLiteral("другое"));
    for (int i = 0; i < fields.size(); ++i)
        retype(numberField(dialog, fields[i]), typed[i]);
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    // The message is shown and answered within the click, so its title and text can be compared
    // straight away without waiting.
    pressOk(dialog);
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Ошибка")});
    QCOMPARE(answers.texts(), QStringList{QStringLiteral("Объект не перестроен. ") + reason +
                                          QStringLiteral("\nИсправьте значения.")});
    // Nothing written, no transaction left open, the dialog still there to correct.
    QVERIFY(dialog && dialog->isVisible());
    // Identity is checked here as well: a shape rebuilt and then put back by its numbers would not
    // pass.
    QVERIFY(objectShape(object).IsSame(before));
    QVERIFY(::objectName(object) != QStringLiteral("другое"));
    QCOMPARE(m_editor.facade->commandDepth(), 0);
    QCOMPARE(document->GetAvailableUndos(), undos);
    // The dialog is still open after the refusal, so the test has to close it itself.
    dialog->close();
}

void TestShapeEditDialogs::curvesRebuilt()
{
    const TDF_Label root = m_editor.facade->rootLabel();
    run(QStringLiteral("линия 0 0 0 10 0 0"));
    const TDF_Label line = last();
    QPointer<QScrollArea> dialog = open(line);
    // Field 4 is the Y of the end point, so the line now runs from the origin to (10, 7, 0) and
    // its length is the root of 100 + 49 = 149.
    retype(numberField(dialog, 4), QStringLiteral("7"));
    pressOk(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, brvtest::kPatienceMs);
    QVERIFY(std::fabs(MeasureCommand().length(QStringLiteral("Линия"), root) - std::sqrt(149.0)) < 1e-9);

    run(QStringLiteral("окружность2 0 0 0 0 0 1 10"));
    const TDF_Label circle = last();
    dialog = open(circle);
    retype(numberField(dialog, 6), QStringLiteral("20"));
    pressOk(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, brvtest::kPatienceMs);
    // The axis points along Z, so the circle lies flat: 10 to each side in X and Y for a diameter
    // of 20, and no extent in Z.
    QVERIFY(near(boxOf(circle), {-10, -10, 0, 10, 10, 0}));

    int tag = 0;
    // The rectangle is made by calling its command class directly and not through run(), so the
    // test opens and commits the command around it. The tag of the new object comes back in the
    // first argument.
    m_editor.facade->openCommand();
    RectangleCommand().createRectangle(tag, root, 0, 0, 0, 100, 50, 0, QStringLiteral("Прямоугольник"), 0, 0, 0, 0, 0);
    m_editor.facade->commitCommand();
    const TDF_Label rectangle = objectLabel(root, tag);
    dialog = open(rectangle);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Прямоугольник (Rectangle2)"));
    QVERIFY(near(shownValues(dialog), {0, 0, 0, 100, 50, 0}));
    // Field 4 is the Y of the opposite corner, so only that side moves, from 50 to 80.
    retype(numberField(dialog, 4), QStringLiteral("80"));
    pressOk(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, brvtest::kPatienceMs);
    QVERIFY(near(boxOf(rectangle), {0, 0, 0, 100, 80, 0}));
}

void TestShapeEditDialogs::okWithoutEditsKeepsTheShape()
{
    // Typing the value that is already there is no change.
    run(QStringLiteral("точка 1 2 3"));
    const TopoDS_Shape before = objectShape(last());
    QPointer<QScrollArea> dialog = open(last());
    // The typed number is 1e-8 away from 1, which the coordinate widget does not count as an edit,
    // so OK has nothing to rebuild.
    retype(numberField(dialog, 0), QStringLiteral("1.00000001"));
    pressOk(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, brvtest::kPatienceMs);
    QVERIFY(objectShape(last()).IsSame(before));
}

void TestShapeEditDialogs::groupListsMembersAndDrivers()
{
    run(QStringLiteral("бокс 0 0 0 10 10 10"));
    run(QStringLiteral("линия 0 0 0 10 0 0"));
    run(QStringLiteral("сфера 50 0 0 10"));
    run(QStringLiteral("группа Бокс Линия Сфера"));
    const TDF_Label group = last();
    QCOMPARE(driverName(group), QStringLiteral("Group"));
    // The member's properties open the group's dialog.
    QScrollArea *dialog = open(oldestObjectNamed(m_editor.facade->rootLabel(), QStringLiteral("Линия")));
    QVERIFY(qobject_cast<GroupEditDialog *>(dialog));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Группа (Group)"));
    QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("groupName"))->text(), QStringLiteral("Группа"));
    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("members"));
    // In the order of the group's member list.
    QVector<int> tags;
    // The expected names are read from the group's stored tags, so the test does not assume that
    // members keep the order in which the command named them.
    groupMemberTags(group, tags);
    QStringList names, expected;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    for (int tag : tags)
        expected << ::objectName(objectLabel(m_editor.facade->rootLabel(), tag));
    QCOMPARE(names, expected);
    // This catches a member missing from both lists, which the comparison above would let through.
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(QSet<QString>(names.begin(), names.end()), (QSet<QString>{"Бокс", "Линия", "Сфера"}));
    for (const auto &[name, kind] : {std::pair<QString, QString>{"Бокс", "параллелепипед"}, {"Сфера", "сфера"}}) {
        // Selecting a row is enough to update the description; no click on the list is needed.
        list->setCurrentRow(names.indexOf(name));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("description"))->text(),
                 QStringLiteral("Тип объекта: ") + kind);
    }
}

void TestShapeEditDialogs::groupExtractAndRemoval()
{
    run(QStringLiteral("бокс 0 0 0 10 10 10"));
    run(QStringLiteral("бокс 20 0 0 30 10 10"));
    run(QStringLiteral("группа Бокс Бокс1"));
    const TDF_Label group = last();
    const TDF_Label root = m_editor.facade->rootLabel();
    const Handle(TDocStd_Document) document = m_editor.facade->activeDocument();
    QPointer<QScrollArea> dialog = open(group);
    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("members"));
    auto *extract = dialog->findChild<QToolButton *>(QStringLiteral("extract"));

    {
        DialogAnswerer answers;
        answers.button(QMessageBox::Close);
        // No row is selected yet, so the button may only show its message and must leave the list
        // as it is.
        extract->click();
        QCOMPARE(answers.titles(), QStringList{QStringLiteral("Имя объекта")});
        QCOMPARE(answers.texts(),
                 QStringList{QStringLiteral("Нет ни одного выбранного объекта.\nВыберите элемент в левом столбце")});
        QCOMPARE(list->count(), 2);
    }
    const int undos = document->GetAvailableUndos();
    list->setCurrentRow(0);
    // Both names are saved now because extracting removes rows, and after the second extraction
    // the list no longer exists to be asked.
    const QString first = list->item(0)->text(), second = list->item(1)->text();
    // Extraction writes to the document at once, as an undo step of its own, and the dialog stays
    // open without waiting for OK.
    extract->click();
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), second);
    QVERIFY(dialog->isVisible());
    QVERIFY(isTopLevelObject(oldestObjectNamed(root, first)));
    QVERIFY(!isTopLevelObject(oldestObjectNamed(root, second)));
    QCOMPARE(document->GetAvailableUndos(), undos + 1);

    // The last member out: the group goes and the dialog closes.
    list->setCurrentRow(0);
    // From here on the list and the button must not be touched: they are children of the dialog
    // and are deleted with it.
    extract->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, brvtest::kPatienceMs);
    // A group without members is not kept, so its label no longer holds an object.
    QVERIFY(!isObjectLabel(group));
    QVERIFY(isTopLevelObject(oldestObjectNamed(root, second)));
    QCOMPARE(m_editor.facade->commandDepth(), 0);
}

void TestShapeEditDialogs::groupRenameAndDisband()
{
    const TDF_Label root = m_editor.facade->rootLabel();
    // Box i spans X from 20 * i to 20 * i + 10, which leaves a gap of 10 between neighbours. The
    // repeated default name gets a number, giving Бокс, Бокс1 and so on to Бокс4.
    for (int i = 0; i < 5; ++i)
        run(QStringLiteral("бокс %1 0 0 %2 10 10").arg(i * 20).arg(i * 20 + 10));
    run(QStringLiteral("группа Бокс Бокс1 Бокс2 Бокс3 Бокс4"));
    const TDF_Label group = last();

    QPointer<QScrollArea> dialog = open(group);
    retype(dialog->findChild<QLineEdit *>(QStringLiteral("groupName")), QStringLiteral("мой шкаф"));
    dialog->close(); // Cancel keeps the old name
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, brvtest::kPatienceMs);
    QCOMPARE(::objectName(group), QStringLiteral("Группа"));

    dialog = open(group);
    retype(dialog->findChild<QLineEdit *>(QStringLiteral("groupName")), QStringLiteral("мой шкаф"));
    pressOk(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, brvtest::kPatienceMs);
    // The blank is turned into an underscore here too, as in the name field of the other dialogs.
    QCOMPARE(::objectName(group), QStringLiteral("мой_шкаф"));

    dialog = open(group);
    // Disbanding takes effect on the click and closes the dialog; OK is not involved.
    dialog->findChild<QToolButton *>(QStringLiteral("disband"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, brvtest::kPatienceMs);
    QVERIFY(!isObjectLabel(group));
    for (const QString &name : {"Бокс", "Бокс1", "Бокс2", "Бокс3", "Бокс4"}) {
        const TDF_Label box = oldestObjectNamed(root, name);
        QVERIFY(isTopLevelObject(box));
        // An owner tag of 0 means the box belongs to no group, so the back reference is cleared
        // along with the member list.
        QCOMPARE(ownerGroupTag(box), 0);
    }
    // One undo has to bring back the group and the membership together, which holds only if
    // disbanding was a single command.
    QVERIFY(m_editor.facade->activeDocument()->Undo());
    QVERIFY(isObjectLabel(group));
    QVERIFY(!isTopLevelObject(oldestObjectNamed(root, QStringLiteral("Бокс2"))));
}

// The test class is defined in this .cpp, so its moc output is included below the class, as its
// slots are found through the meta-object.
QTEST_MAIN(TestShapeEditDialogs)
#include "tst_shapeeditdialogs.moc"
