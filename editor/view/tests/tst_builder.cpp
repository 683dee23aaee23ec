// The construction aid and the view controller driven with points directly, on a real
// document window with the real modelling builders behind the command facade.

#include <QtTest>

#include "viewfixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/interactionmodes.h"
#include "editor/core/documentcommon.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectmaterial.h"
#include "editor/core/objectqueries.h"
#include "editor/interior/wallcommand.h"
#include "editor/modeling/linecommand.h"
#include "editor/view/interactivebuilder.h"
#include "editor/view/mybrelvikview.h"
#include "editor/view/pickstates.h"
#include "editor/view/previewview2.h"

#include <AIS_Line.hxx>
#include <AIS_Shape.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Point.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

#include <QAction>
#include <QMenu>

using brvtest::DialogAnswerer;

namespace {

gp_Pnt lineEnd(const InteractiveBuilder::Slot &slot)
{
    Handle(Geom_Point) start, end;
    Handle(AIS_Line)::DownCast(slot.object)->Points(start, end);
    return end->Pnt();
}

QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

class TestBuilder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void coordinatesAndPoints();
    void lineEndsChain();
    void lineFromLastPointKeepsItsThreshold();
    void markersAreShownOnce();
    void measuredAngle();
    void windowRectangle();
    void resetForgetsTheStep();
    void backgroundMenu();
    void objectMenu();
    void sketchModesFromTheMenu();
    void transformsWithoutObjectsWarn();
    void snapHintIsReplacedOnlyWhenItMoves();
    void viewsAreTheFullWidgets();
    void everyPickStateHasOneDescription();
    void toolTipsOfObjectSteps_data();
    void boxPreviewNeverFlat();
    void curvePointsCollectNames();
    void curvePreviews();
    void moveWithTurns_data();
    void moveWithTurns();
    void clickBeforeAnyMoveSendsNothingOld();
    void mirrorAndRotationPreviews();
    void appendedDocumentBounds();
    void furnitureAgainstTheRoomWalls_data();
    void furnitureAgainstTheRoomWalls();
    void droppedModelIsCopiedWhereShown();
    void furnitureFollowsThePointerAlongTheActiveWall();
    void furnitureBesideFurniture();
    void furnitureAgainstTheWallUnderThePointer_data();
    void furnitureAgainstTheWallUnderThePointer();
    void sphereAndTorusDiameters();
    void previewsOfRefusedValuesShowNothing();
    void cylinderDiameterFromTheRay();
    void circleAndRectangleInACoordinatePlane();
    void toolTipsOfObjectSteps();

private:
    InteractiveBuilder *builder() const { return m_window->builder(); }
    PreviewView2 *controller() const { return m_window->controller(); }
    QVector<int> objectsOf(const QString &driver) const;
    static TDF_Label addRoom();

    brvtest::TestEnv m_env;
    RecordingFrame m_frame;
    DocumentCommon *m_window = nullptr;
};

void TestBuilder::initTestCase()
{
    setAppFolder(m_env.appDir());
    setUpEditor(&m_frame);
}

void TestBuilder::cleanupTestCase()
{
    macroAnalizer()->setFrame(nullptr);
}

void TestBuilder::init()
{
    setSketchMode(0);
    m_window = macroAnalizer()->newDocumentWindow(false);
    m_frame.clear();
}

void TestBuilder::cleanup()
{
    setPendingCommand(QString());
    m_window->setModified(false);
    m_window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_window = nullptr;
}

// The room: a group marked as such, 3000 by 2000.
TDF_Label TestBuilder::addRoom()
{
    const TDF_Label root = macroAnalizer()->rootLabel();
    macroAnalizer()->box({0, 0, -10, 3000, 2000, 0});
    macroAnalizer()->group(::objectName(objectLabel(root, macroAnalizer()->lastObjectTag())));
    const TDF_Label room = objectLabel(root, macroAnalizer()->lastObjectTag());
    setTextAt(room, {4, 20}, QStringLiteral("myRoom"));
    setIntegerAt(room, {4, 20, 0}, 3000);
    setIntegerAt(room, {4, 20, 1}, 2500);
    setIntegerAt(room, {4, 20, 2}, 2000);
    return room;
}

QVector<int> TestBuilder::objectsOf(const QString &driver) const
{
    QVector<int> tags;
    const TDF_Label root = macroAnalizer()->rootLabel();
    for (int tag : macroAnalizer()->objectTags()) {
        if (driverName(objectLabel(root, tag)) == driver)
            tags << tag;
    }
    return tags;
}

void TestBuilder::coordinatesAndPoints()
{
    builder()->showCoordinates(1.5, -2, 1234567);
    QCOMPARE(m_frame.status, QStringLiteral("X = 1.5   Y = -2   Z = 1.23457e+06"));

    macroAnalizer()->executeLine(QStringLiteral("точка"));
    QCOMPARE(m_window->activeView()->pickState(), 8);
    builder()->completePoint(1.0 / 3.0, 2, 0);
    const QVector<int> points = objectsOf(QStringLiteral("Point"));
    QCOMPARE(points.size(), 1);
    const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(objectShape(objectLabel(macroAnalizer()->rootLabel(), points[0]))));
    QCOMPARE(p.X(), 0.333333);
    double x = 0, y = 0, z = 0;
    lastPoint(x, y, z);
    QCOMPARE(x, 0.333333);
    QCOMPARE(y, 2.0);
}

void TestBuilder::lineEndsChain()
{
    macroAnalizer()->executeLine(QStringLiteral("линия 10 20"));
    QCOMPARE(pendingCommand(), QStringLiteral("линия 10 20 0"));
    QCOMPARE(m_window->activeView()->pickState(), 9);
    builder()->completeLineEnd(30, 40, 0);
    QCOMPARE(objectsOf(QStringLiteral("Line")).size(), 1);
    // The next segment waits for its end from the clicked point.
    QCOMPARE(pendingCommand(), QStringLiteral("линия 30 40 0"));
    QCOMPARE(m_window->activeView()->pickState(), 9);
    builder()->completeLineEnd(50, 0, 0);
    const QVector<int> lines = objectsOf(QStringLiteral("Line"));
    QCOMPARE(lines.size(), 2);
    const TDF_Label root = macroAnalizer()->rootLabel();
    TopoDS_Vertex first, last, second;
    TopExp::Vertices(TopoDS::Edge(objectShape(objectLabel(root, lines[0]))), first, last);
    TopExp::Vertices(TopoDS::Edge(objectShape(objectLabel(root, lines[1]))), second, first);
    QVERIFY(BRep_Tool::Pnt(last).IsEqual(BRep_Tool::Pnt(second), 1e-9));
    QVERIFY(BRep_Tool::Pnt(first).IsEqual(gp_Pnt(50, 0, 0), 1e-9));
}

void TestBuilder::lineFromLastPointKeepsItsThreshold()
{
    // The line starts at the pending command's point, never at one an earlier command left.
    setLastPointText(QStringLiteral("500 500 500"));
    setPendingCommand(QStringLiteral("линия 10 10 0"));
    builder()->showLineFromGivenPoint(10.005, 10, 0);
    QVERIFY(!builder()->firstLine.displayed);
    builder()->showLineFromGivenPoint(20, 10, 0);
    QVERIFY(builder()->firstLine.displayed);
    const Handle(AIS_InteractiveObject) line = builder()->firstLine.object;
    QVERIFY(m_window->context()->IsDisplayed(line));
    builder()->showLineFromGivenPoint(30, 10, 0);
    QCOMPARE(builder()->firstLine.object, line); // one presentation for the whole step
    QVERIFY(lineEnd(builder()->firstLine).IsEqual(gp_Pnt(30, 10, 0), 0));
    // Back within 0.01 of the start: the line stays where it was.
    builder()->showLineFromGivenPoint(10.001, 10, 0);
    QVERIFY(lineEnd(builder()->firstLine).IsEqual(gp_Pnt(30, 10, 0), 0));
}

void TestBuilder::markersAreShownOnce()
{
    builder()->markPoint(1, 2, 3, 1);
    QVERIFY(builder()->firstMarker.displayed);
    QVERIFY(!builder()->secondMarker.displayed);
    const Handle(AIS_InteractiveObject) first = builder()->firstMarker.object;
    builder()->markPoint(5, 5, 5, 1);
    QCOMPARE(builder()->firstMarker.object, first);
    builder()->markPoint(4, 5, 6, 2);
    QVERIFY(builder()->secondMarker.displayed);
    builder()->markPoint(4, 5, 6, 3);
    QCOMPARE(m_window->context()->NbSelected(), 0);
}

void TestBuilder::measuredAngle()
{
    setPendingCommand(QStringLiteral("угол 0 0 0 10 0 0"));
    m_frame.status = QStringLiteral("прежний");
    builder()->showMeasuredAngle(0.001, 0, 0);
    QCOMPARE(m_frame.status, QStringLiteral("прежний"));
    QVERIFY(!builder()->secondLine.displayed);
    builder()->showMeasuredAngle(0, 5, 0);
    QCOMPARE(m_frame.status, QStringLiteral("Координаты: 0 5 0. Измеренный угол: 90 градуса(ов)."));
    QVERIFY(builder()->secondLine.displayed);
    builder()->showMeasuredAngle(-3, 0, 0);
    QCOMPARE(m_frame.status, QStringLiteral("Координаты: -3 0 0. Измеренный угол: 180 градуса(ов)."));
    // A first side on the vertex defines no angle: nothing changes.
    setPendingCommand(QStringLiteral("угол 0 0 0 0 0 0"));
    builder()->showMeasuredAngle(0, 7, 0);
    QCOMPARE(m_frame.status, QStringLiteral("Координаты: -3 0 0. Измеренный угол: 180 градуса(ов)."));
}

void TestBuilder::windowRectangle()
{
    builder()->showWindowRectangle(gp_Pnt(0, 0, 0), gp_Pnt(0, 0.005, 0), gp_Pnt(10, 10, 0), gp_Pnt(10, 0, 0));
    QVERIFY(!builder()->shapePreview.displayed);
    builder()->showWindowRectangle(gp_Pnt(0, 0, 0), gp_Pnt(0, 10, 0), gp_Pnt(10, 10, 0), gp_Pnt(10, 0, 0));
    QVERIFY(builder()->shapePreview.displayed);
    QVERIFY(m_window->context()->IsDisplayed(builder()->shapePreview.object));
    builder()->dropShapePreview();
    QVERIFY(!builder()->shapePreview.displayed);
    QVERIFY(!m_window->context()->IsDisplayed(builder()->shapePreview.object));
}

void TestBuilder::resetForgetsTheStep()
{
    InteractiveBuilder fresh(m_window->context());
    QCOMPARE(fresh.previewAngle, 1.0);

    setPendingCommand(QStringLiteral("линия 0 0 0"));
    builder()->showLineFromGivenPoint(5, 5, 5);
    QVERIFY(builder()->firstLine.displayed);
    builder()->markPoint(1, 1, 1, 1);
    builder()->showWindowRectangle(gp_Pnt(0, 0, 0), gp_Pnt(0, 10, 0), gp_Pnt(10, 10, 0), gp_Pnt(10, 0, 0));
    builder()->sizePlaneValid = true;
    builder()->pickedPoints.Append(gp_Pnt(1, 2, 3));
    builder()->previewVector = gp_XYZ(7, 8, 9);
    builder()->previewAngle = 45;
    builder()->basePoint = gp_Pnt(3, 3, 3);

    // Ending the command resets the views, and with them the builder.
    macroAnalizer()->cancelCommand();
    InteractiveBuilder *b = builder();
    QVERIFY(!b->firstLine.displayed && !b->secondLine.displayed && !b->shapePreview.displayed);
    QVERIFY(!b->firstMarker.displayed && !b->secondMarker.displayed);
    QVERIFY(!b->sizePlaneValid);
    QVERIFY(b->pickedPoints.IsEmpty());
    QVERIFY(b->previewSource.IsNull());
    // What the last step computed must not reach a click of the next command.
    QVERIFY(b->previewVector.IsEqual(gp_XYZ(0, 0, 0), 0));
    QCOMPARE(b->previewAngle, 0.0);
    QVERIFY(b->basePoint.IsEqual(gp::Origin(), 0));
    AIS_ListOfInteractive shown;
    m_window->context()->DisplayedObjects(shown);
    QCOMPARE(shown.Size(), 0);
}

void TestBuilder::backgroundMenu()
{
    QCOMPARE(actionTexts(controller()->backgroundMenu()),
             (QStringList{QStringLiteral("Комната..."), QStringLiteral("-"), QStringLiteral("Привязки"),
                          QStringLiteral("-"), QStringLiteral("Редактировать группу"), QStringLiteral("-"),
                          QStringLiteral("Цвет фона")}));
    QCOMPARE(controller()->backgroundMenu()->actions().at(2)->menu(), controller()->sketchMenu());
    const QStringList modes{QStringLiteral("Без привязок"),       QStringLiteral("К концу линии"),
                            QStringLiteral("К пересечению линий"), QStringLiteral("К ребрам"),
                            QStringLiteral("К поверхности"),       QStringLiteral("К центру")};
    QCOMPARE(actionTexts(controller()->sketchMenu()), modes);
    for (int mode = 0; mode < 6; ++mode) {
        QAction *action = controller()->sketchModeAction(mode);
        QCOMPARE(action->data().toInt(), mode);
        QVERIFY(action->isCheckable());
        // Modes that find no snap point are listed but cannot be chosen.
        QCOMPARE(action->isEnabled(), mode < 2);
        QCOMPARE(action->isChecked(), mode == 0);
    }
}

void TestBuilder::objectMenu()
{
    const QList<QAction *> actions = controller()->objectMenu()->actions();
    QCOMPARE(actions.size(), 11);
    QCOMPARE(actionTexts(controller()->objectMenu()),
             (QStringList{QStringLiteral("Редактировать"), QStringLiteral("Передвинуть"), QStringLiteral("Копировать"),
                          QStringLiteral("Просто"), QStringLiteral("Сдвиг"), QStringLiteral("Поворот"),
                          QStringLiteral("Симметрия"), QStringLiteral("Масштабирование"), QStringLiteral("Удалить"),
                          QStringLiteral("-"), QStringLiteral("Свойства")}));
    QCOMPARE(actionTexts(actions.at(3)->menu()),
             (QStringList{QStringLiteral("Повернуть на 90 гр"), QStringLiteral("Повернуть на -90 гр")}));
    // Without the program's edit dialogs those items cannot be chosen.
    for (int item : {0, 10})
        QVERIFY2(!actions.at(item)->isEnabled(), qPrintable(actions.at(item)->text()));
    for (int item : {1, 2, 4, 5, 6, 7, 8})
        QVERIFY2(actions.at(item)->isEnabled(), qPrintable(actions.at(item)->text()));
    const QList<QAction *> background = controller()->backgroundMenu()->actions();
    QVERIFY(background.at(0)->isEnabled());
    // The group parameters come with the interior library, which the fixture registers.
    QCOMPARE(background.at(4)->isEnabled(), builders::hasDialog(QStringLiteral("GroupEditProtoDialog")));
    // The interior registers the group parameter window; the colour dialog is not here.
    QCOMPARE(background.at(4)->text(), QStringLiteral("Редактировать группу"));
    QVERIFY(background.at(4)->isEnabled());
    QVERIFY(!background.at(6)->isEnabled());
}

void TestBuilder::sketchModesFromTheMenu()
{
    controller()->sketchModeAction(1)->trigger();
    QCOMPARE(int(sketchMode()), 1);
    QVERIFY(controller()->sketchModeAction(1)->isChecked());
    QVERIFY(!controller()->sketchModeAction(0)->isChecked());
    QCOMPARE(controller()->sketchMenu()->icon().cacheKey(), controller()->sketchModeAction(1)->icon().cacheKey());
    // The mode already on stays on.
    controller()->sketchModeAction(1)->trigger();
    QCOMPARE(int(sketchMode()), 1);
    QVERIFY(controller()->sketchModeAction(1)->isChecked());
    controller()->switchSnappingOff();
    QCOMPARE(int(sketchMode()), 0);
    QVERIFY(controller()->sketchModeAction(0)->isChecked());
    QVERIFY(!controller()->sketchModeAction(1)->isChecked());
}

void TestBuilder::transformsWithoutObjectsWarn()
{
    DialogAnswerer answerer;
    answerer.button(QMessageBox::Ok).button(QMessageBox::Ok);
    controller()->ConvertClickToMirrorObj();
    controller()->Rotate90();
    QCOMPARE(answerer.titles(), (QStringList{QStringLiteral("Ошибка"), QStringLiteral("Ошибка")}));
    QCOMPARE(answerer.texts(), (QStringList{QStringLiteral("Нет ни одного подходящего объекта для симметрии."),
                                            QStringLiteral("Нет ни одного подходящего объекта для поворота.")}));
}

void TestBuilder::snapHintIsReplacedOnlyWhenItMoves()
{
    QVERIFY(!controller()->hasSnapHint());
    controller()->showSnapHint(1, 2, 3, Aspect_TOM_X);
    QVERIFY(controller()->hasSnapHint());
    double x, y, z;
    controller()->snapHintPoint(x, y, z);
    QCOMPARE(QVector<double>({x, y, z}), QVector<double>({1, 2, 3}));
    controller()->showSnapHint(4, 5, 6, Aspect_TOM_X);
    controller()->snapHintPoint(x, y, z);
    QCOMPARE(QVector<double>({x, y, z}), QVector<double>({4, 5, 6}));
    // Nothing under the pointer: no candidate, the hint goes.
    setSketchMode(1);
    double px = 9, py = 9, pz = 9;
    QVERIFY(!controller()->snapPreview(px, py, pz));
    QCOMPARE(px, 9.0);
    QVERIFY(!controller()->hasSnapHint());
    controller()->showSnapHint(4, 5, 6, Aspect_TOM_X);
    macroAnalizer()->cancelCommand();
    QVERIFY(!controller()->hasSnapHint());
}

void TestBuilder::viewsAreTheFullWidgets()
{
    for (int i = 0; i < 4; ++i) {
        auto *view = qobject_cast<myBrelvikView *>(m_window->view(i));
        QVERIFY(view);
        QCOMPARE(view->builder(), builder());
        QCOMPARE(view->controller(), controller());
        QVERIFY(view->hasMouseTracking());
    }
}

void TestBuilder::everyPickStateHasOneDescription()
{
    // Each state the views take is described once, under its own number. What the console
    // takes in it is what the core reads the typed answer as (the main window reads answers
    // without the view library), so the two never disagree.
    for (int state = 0; state < PickStateCount; ++state) {
        const QByteArray which = QByteArray::number(state);
        const myBrelvikView::PickStep *step = myBrelvikView::pickStep(state);
        QVERIFY2(step, which);
        QCOMPARE(int(step->state), state);
        QVERIFY2(step->takes == stepTakes(state), which);
        // A state whose answer is a number or a point waits for a click as well.
        QVERIFY2(step->takes == StepTakes::Names || step->click, which);
        // An object a click chooses is hinted at; a tool tip is said both ways, by a hint
        // that tells whether the object under the pointer serves.
        QVERIFY2(!step->choose || step->hint || step->usableHint, which);
        QVERIFY2(!step->clickTip == !step->hoverTip, which);
        QVERIFY2(!step->clickTip || step->usableHint, which);
    }
    QVERIFY(!myBrelvikView::pickStep(-1));
    QVERIFY(!myBrelvikView::pickStep(PickStateCount));
}

void TestBuilder::toolTipsOfObjectSteps_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<QString>("tip");
    const QString left = QStringLiteral("<img align=\"left\" src=\":/Brelvik/icons/Resurs/mouse-left-small.png\">");
    const QString move = QStringLiteral("<img align=\"left\" src=\":/Brelvik/icons/Resurs/mouse-move-small.png\">");
    QTest::newRow("27 usable") << 27 << true << left + QStringLiteral("Нажмите левую клавишу мыши чтобы выбрать объект.");
    QTest::newRow("27 not") << 27 << false << move + QStringLiteral("Наведите курсор на объект, чтобы его выбрать.");
    QTest::newRow("40 usable") << 40 << true
                               << left + QStringLiteral("Нажмите левую клавишу мыши чтобы сделать стену активной.");
    QTest::newRow("42 not") << 42 << false << move + QStringLiteral("Наведите курсор мыши на объект.");
    QTest::newRow("48 usable") << 48 << true
                               << left + QStringLiteral("Щелкните на объекте левой кнопкой мыши чтобы залить его "
                                                        "материалом. Для прекращения заливки нажмите Enter или Esc на "
                                                        "клавиатуре.");
    QTest::newRow("no tip") << 35 << true << QString();
}

void TestBuilder::toolTipsOfObjectSteps()
{
    QFETCH(int, state);
    QFETCH(bool, usable);
    QFETCH(QString, tip);
    QCOMPARE(myBrelvikView::stateToolTip(state, usable), tip);
}

namespace {

Bnd_Box previewBounds(const InteractiveBuilder *builder)
{
    Bnd_Box box;
    BRepBndLib::AddOptimal(Handle(AIS_Shape)::DownCast(builder->shapePreview.object)->Shape(), box, false, false);
    return box;
}

} // namespace

void TestBuilder::boxPreviewNeverFlat()
{
    setLastPointText(QStringLiteral("0 0 5"));
    setPendingCommand(QStringLiteral("бокс 0 0 5"));
    builder()->showCommandPreview(10, 20, 5);
    QVERIFY(builder()->shapePreview.displayed);
    double x0, y0, z0, x1, y1, z1;
    previewBounds(builder()).Get(x0, y0, z0, x1, y1, z1);
    QVERIFY(qAbs(z1 - z0 - 1) < 1e-6);
    QVERIFY(qAbs(x1 - x0 - 10) < 1e-6);
}

void TestBuilder::sphereAndTorusDiameters()
{
    setPendingCommand(QStringLiteral("сфера 1 2 3"));
    builder()->showSphereDiameter(1, 2, 3);
    QCOMPARE(m_frame.status, QStringLiteral("Диаметр: 0"));
    QVERIFY(!builder()->shapePreview.displayed);
    builder()->showSphereDiameter(1, 2, 13);
    QCOMPARE(m_frame.status, QStringLiteral("Диаметр: 20"));
    QVERIFY(builder()->shapePreview.displayed);
    macroAnalizer()->cancelCommand();

    setPendingCommand(QStringLiteral("тор 0 0 0 0 0 1 100"));
    builder()->showTorusDiameter(0, 0, 0);
    QCOMPARE(m_frame.status, QStringLiteral("Диаметр: 100"));
    QVERIFY(!builder()->shapePreview.displayed);
    builder()->showTorusDiameter(60, 0, 0);
    QCOMPARE(m_frame.status, QStringLiteral("Диаметр: 20"));
    QVERIFY(builder()->shapePreview.displayed);
}

void TestBuilder::previewsOfRefusedValuesShowNothing()
{
    // Where the builder would refuse what the pointer gives, the preview it showed a moment
    // before goes: nothing is shown that a click would not build.
    using B = InteractiveBuilder;
    const struct
    {
        const char *pending;
        std::function<void(B *)> accepted, refused;
    } rows[] = {
        {"сфера 0 0 0", [](B *b) { b->showSphereDiameter(10, 0, 0); }, [](B *b) { b->showSphereDiameter(0, 0, 0); }},
        {"тор 0 0 0 0 0 1 100", [](B *b) { b->showTorusDiameter(60, 0, 0); },
         [](B *b) { b->showTorusDiameter(0, 0, 0); }}, // the tube as thick as the ring
        {"конус 0 0 0 0 0 100 80", [](B *b) { b->showConeSecondDiameter(gp_Lin(gp_Pnt(20, 0, 200), -gp::DZ())); },
         [](B *b) { b->showConeSecondDiameter(gp_Lin(gp_Pnt(40, 0, 200), -gp::DZ())); }}, // a cylinder
        {"дуга 0 0 0 100 0 0", [](B *b) { b->showArcThreePoints(50, 50, 0); },
         [](B *b) { b->showArcThreePoints(200, 0, 0); }}, // on one line
        {"окружность3 0 0 0 100 0 0", [](B *b) { b->showCircleThreePoints(50, 50, 0); },
         [](B *b) { b->showCircleThreePoints(200, 0, 0); }},
        {"прямоугольник xy 0 0 0", [](B *b) { b->showRectangle(gp_Lin(gp_Pnt(30, 20, 10), -gp::DZ())); },
         [](B *b) { b->showRectangle(gp_Lin(gp_Pnt(30, 0, 10), -gp::DZ())); }}, // no height
    };
    for (const auto &row : rows) {
        setPendingCommand(QString::fromUtf8(row.pending));
        row.accepted(builder());
        QVERIFY2(builder()->shapePreview.displayed, row.pending);
        row.refused(builder());
        QVERIFY2(!builder()->shapePreview.displayed, row.pending);
        macroAnalizer()->cancelCommand();
    }
}

void TestBuilder::cylinderDiameterFromTheRay()
{
    macroAnalizer()->executeLine(QStringLiteral("цилиндр 0 0 0 0 0 50"));
    QCOMPARE(m_window->activeView()->pickState(), 18);
    // Seen edge-on, the radius is the distance between the ray and the axis.
    builder()->showCylinderDiameter(gp_Lin(gp_Pnt(-100, 30, 10), gp::DX()));
    QCOMPARE(m_frame.status, QStringLiteral("Диаметр: 60"));
    QVERIFY(builder()->sizePlaneValid);
    // Seen along the axis, the ray meets the base plane.
    builder()->showCylinderDiameter(gp_Lin(gp_Pnt(20, 0, 100), -gp::DZ()));
    QCOMPARE(m_frame.status, QStringLiteral("Диаметр: 40"));
    builder()->completeDiameter(gp_Lin(gp_Pnt(20, 0, 100), -gp::DZ()));
    QCOMPARE(objectsOf(QStringLiteral("Cylinder")).size(), 1);
}

void TestBuilder::circleAndRectangleInACoordinatePlane()
{
    // Both are measured from the pending command's own point, not from a point left behind.
    setLastPointText(QStringLiteral("500 500 500"));
    setPendingCommand(QStringLiteral("окружность xy 0 0 0"));
    builder()->showCircleDiameter(gp_Lin(gp_Pnt(30, 40, 10), -gp::DZ()));
    QCOMPARE(m_frame.status, QStringLiteral("Диаметр: 100"));
    QVERIFY(builder()->shapePreview.displayed);
    macroAnalizer()->cancelCommand();
    QVERIFY(!builder()->sizePlaneValid);

    setPendingCommand(QStringLiteral("прямоугольник xz 0 0 0"));
    builder()->showRectangle(gp_Lin(gp_Pnt(10, -50, 20), gp::DY()));
    QCOMPARE(m_frame.status, QStringLiteral("X = 10   Y = 0   Z = 20"));
    QVERIFY(builder()->shapePreview.displayed);
    // A ray along the plane misses it: nothing changes.
    m_frame.status.clear();
    builder()->showRectangle(gp_Lin(gp_Pnt(10, 0, 20), gp::DX()));
    QVERIFY(m_frame.status.isEmpty());
}

void TestBuilder::curvePointsCollectNames()
{
    builder()->showSplinePreview(5, 5, 0); // nothing picked yet: nothing drawn
    QVERIFY(!builder()->shapePreview.displayed);
    builder()->addCurvePoint(1, 2, 0, {});
    QCOMPARE(m_frame.line, QStringLiteral("Точка"));
    const int existing = macroAnalizer()->point(10, 20, 0);
    // A highlighted point object is taken with its own coordinates.
    builder()->addCurvePoint(11, 22, 0, {existing});
    QCOMPARE(m_frame.line, QStringLiteral("Точка Точка1"));
    QCOMPARE(builder()->pickedPoints.Length(), 2);
    QVERIFY(builder()->pickedPoints.Value(2).IsEqual(gp_Pnt(10, 20, 0), 0));
    builder()->showSplinePreview(30, 0, 0);
    QVERIFY(builder()->shapePreview.displayed);
    // Control points go onto the line without a preview.
    builder()->addControlPoint(7, 7, 7, {});
    QCOMPARE(m_frame.line, QStringLiteral("Точка Точка1 Точка2"));
    QCOMPARE(builder()->pickedPoints.Length(), 2);
    // A spline picked twice is named twice; another object is ignored.
    macroAnalizer()->spline(QStringLiteral("Точка Точка1 Точка2"));
    const QVector<int> splines = objectsOf(QStringLiteral("Spline"));
    QCOMPARE(splines.size(), 1);
    m_frame.line.clear();
    builder()->pickSpline({splines[0]});
    builder()->pickSpline({splines[0]});
    builder()->pickBezier({splines[0]});
    const QString name = ::objectName(objectLabel(macroAnalizer()->rootLabel(), splines[0]));
    QCOMPARE(m_frame.line, name + QLatin1Char(' ') + name);
}

void TestBuilder::curvePreviews()
{
    builder()->pickedPoints.Append(gp_Pnt(0, 0, 0));
    builder()->showBezierPreview(10, 0, 0);
    double x0, y0, z0, x1, y1, z1;
    previewBounds(builder()).Get(x0, y0, z0, x1, y1, z1);
    QVERIFY(qAbs(x1 - 10) < 1e-4 && qAbs(y1 - y0) < 1e-4); // the straight segment to the pointer
    macroAnalizer()->cancelCommand();

    setPendingCommand(QStringLiteral("окружность3 0 0 0 10 0 0"));
    builder()->showCircleThreePoints(20, 0, 0); // on one line: no circle
    QVERIFY(!builder()->shapePreview.displayed);
    builder()->showCircleThreePoints(5, 5, 0);
    QVERIFY(builder()->shapePreview.displayed);
    previewBounds(builder()).Get(x0, y0, z0, x1, y1, z1);
    QVERIFY(qAbs(x1 - x0 - 10) < 1e-3);
    macroAnalizer()->cancelCommand();

    setPendingCommand(QStringLiteral("дуга 0 0 0 10 0 0"));
    builder()->showArcThreePoints(5, 5, 0);
    QVERIFY(builder()->shapePreview.displayed);
    previewBounds(builder()).Get(x0, y0, z0, x1, y1, z1);
    QVERIFY(qAbs(y1 - 5) < 1e-3);
}

namespace {

Bnd_Box shapeBounds(const TDF_Label &object)
{
    Bnd_Box box;
    BRepBndLib::AddOptimal(objectShape(object), box, false, false);
    return box;
}

} // namespace

void TestBuilder::moveWithTurns_data()
{
    QTest::addColumn<int>("turns");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("width");
    QTest::newRow("none") << 0 << 0.0 << 100.0;
    QTest::newRow("three turns") << 3 << 135.0 << 141.421356;
    QTest::newRow("eight turns") << 8 << 0.0 << 100.0;
}

void TestBuilder::moveWithTurns()
{
    QFETCH(int, turns);
    QFETCH(double, angle);
    QFETCH(double, width);
    macroAnalizer()->box({0, 0, 0, 100, 100, 100});
    const int box = macroAnalizer()->lastObjectTag();
    const QString name = ::objectName(objectLabel(macroAnalizer()->rootLabel(), box));
    macroAnalizer()->executeLine(QStringLiteral("сдвиг ") + name);
    QCOMPARE(m_window->activeView()->pickState(), 36);
    const gp_Lin ray(gp_Pnt(200, 50, 500), -gp::DZ());
    builder()->showMoveVector(200, 50, 0, ray); // a top-view point: the vector is horizontal
    QCOMPARE(m_frame.status, QStringLiteral("Вектор сдвига: 150 0 0"));
    QVERIFY(builder()->shapePreview.displayed);
    for (int i = 0; i < turns; ++i) {
        builder()->turnMovedObjects();
        builder()->showMoveVector(200, 50, 0, ray);
    }
    QCOMPARE(builder()->previewAngle, angle);
    m_frame.history.clear();
    builder()->completeMove();
    QCOMPARE(m_frame.history.size(), angle > 0 ? 2 : 1); // the turn runs as its own command first
    double x0, y0, z0, x1, y1, z1;
    shapeBounds(objectLabel(macroAnalizer()->rootLabel(), box)).Get(x0, y0, z0, x1, y1, z1);
    QVERIFY2(qAbs((x0 + x1) / 2 - 200) < 1e-6, qPrintable(QString::number((x0 + x1) / 2)));
    QVERIFY(qAbs(x1 - x0 - width) < 1e-4);
    QVERIFY(!builder()->shapePreview.displayed);
}

void TestBuilder::clickBeforeAnyMoveSendsNothingOld()
{
    macroAnalizer()->box({0, 0, 0, 100, 100, 100});
    const int box = macroAnalizer()->lastObjectTag();
    const QString name = ::objectName(objectLabel(macroAnalizer()->rootLabel(), box));
    macroAnalizer()->executeLine(QStringLiteral("сдвиг ") + name);
    builder()->showMoveVector(200, 50, 0, gp_Lin(gp_Pnt(200, 50, 500), -gp::DZ()));
    builder()->turnMovedObjects();
    macroAnalizer()->cancelCommand(); // the user gives up this move
    // The next move is clicked at once: neither the old vector nor the old turn is sent.
    macroAnalizer()->executeLine(QStringLiteral("сдвиг ") + name);
    QCOMPARE(m_window->activeView()->pickState(), 36);
    builder()->completeMove();
    double x0, y0, z0, x1, y1, z1;
    shapeBounds(objectLabel(macroAnalizer()->rootLabel(), box)).Get(x0, y0, z0, x1, y1, z1);
    QVERIFY(qAbs(x0) < 1e-6 && qAbs(x1 - 100) < 1e-6 && qAbs(y1 - 100) < 1e-6);
}

void TestBuilder::mirrorAndRotationPreviews()
{
    macroAnalizer()->box({0, 0, 0, 100, 100, 100});
    const int box = macroAnalizer()->lastObjectTag();
    const TDF_Label label = objectLabel(macroAnalizer()->rootLabel(), box);
    const QString name = ::objectName(label);

    setPendingCommand(QStringLiteral("mirrorpoint ") + name);
    builder()->showPointMirror(200, 0, 0, gp_Lin(gp_Pnt(200, 500, 0), -gp::DY()));
    QCOMPARE(m_frame.status, QStringLiteral("Точка симметрии: 200 0 0"));
    QVERIFY(builder()->previewVector.IsEqual(gp_XYZ(200, 0, 0), 0));
    double x0, y0, z0, x1, y1, z1;
    previewBounds(builder()).Get(x0, y0, z0, x1, y1, z1);
    QVERIFY(qAbs(x0 - 300) < 1e-4 && qAbs(x1 - 400) < 1e-4);
    macroAnalizer()->cancelCommand();

    // A rotation about the vertical through the box's corner, swept in the top view.
    setPendingCommand(QStringLiteral("rotatewithvec ") + name + QStringLiteral(" 0 0 0 0 0 1"));
    builder()->showRotation(50, 200, 0, gp_Lin(gp_Pnt(50, 200, 500), -gp::DZ())); // the arm runs from the box's centre to the axis start
    QVERIFY(builder()->firstLine.displayed);
    QVERIFY(builder()->secondLine.displayed);
    QVERIFY(m_frame.status.startsWith(QStringLiteral("Угол поворота: ")));
    const double angle = builder()->previewAngle;
    QVERIFY2(qAbs(angle - 135) < 1e-6, qPrintable(QString::number(angle)));
    builder()->showRotation(-200, -150, 0, gp_Lin(gp_Pnt(-200, -150, 500), -gp::DZ()));
    QVERIFY(builder()->previewAngle != angle);
    macroAnalizer()->cancelCommand();
    QVERIFY(!builder()->firstLine.displayed && !builder()->secondLine.displayed);
}

void TestBuilder::appendedDocumentBounds()
{
    // A document whose only object is the insertion point has nothing to insert.
    DocumentCommon *other = macroAnalizer()->newDocumentWindow(true);
    const int point = macroAnalizer()->point(5, 5, 5);
    ::setObjectName(objectLabel(macroAnalizer()->rootLabel(), point), QStringLiteral("AppendPoint"));
    const QString onlyPoint = m_env.path(QStringLiteral("only point.xml"));
    QVERIFY(other->saveTo(onlyPoint));
    macroAnalizer()->box({0, 0, 0, 10, 20, 30});
    const QString withBox = m_env.path(QStringLiteral("with box.xml"));
    QVERIFY(other->saveTo(withBox));
    macroAnalizer()->executeLine(QStringLiteral("удалить AppendPoint"));
    const QString noPoint = m_env.path(QStringLiteral("no point.xml"));
    QVERIFY(other->saveTo(noPoint));
    other->setModified(false);
    other->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    macroAnalizer()->setActiveDocument(m_window->document(), m_window);

    setPendingCommand(QStringLiteral("append ") + QString(onlyPoint).replace(QLatin1Char(' '), QLatin1Char('&')));
    QVERIFY(!builder()->showAppendedDocument(0, 0, 0));
    QVERIFY(!builder()->shapePreview.displayed);

    setPendingCommand(QStringLiteral("append ") + QString(withBox).replace(QLatin1Char(' '), QLatin1Char('&')));
    QVERIFY(builder()->showAppendedDocument(100, 100, 0));
    // The insertion point of the document follows the pointer.
    double x0, y0, z0, x1, y1, z1;
    previewBounds(builder()).Get(x0, y0, z0, x1, y1, z1);
    QVERIFY2(qAbs(x0 - 95) < 1e-4 && qAbs(y1 - 115) < 1e-4 && qAbs(z0 + 5) < 1e-4,
             qPrintable(QStringLiteral("%1 %2 %3").arg(x0).arg(y1).arg(z0)));

    // Without an insertion point the document's origin follows the pointer, as the objects
    // will be inserted.
    macroAnalizer()->cancelCommand();
    setPendingCommand(QStringLiteral("append ") + QString(noPoint).replace(QLatin1Char(' '), QLatin1Char('&')));
    QVERIFY(builder()->showAppendedDocument(100, 100, 0));
    previewBounds(builder()).Get(x0, y0, z0, x1, y1, z1);
    QVERIFY2(qAbs(x0 - 100) < 1e-4 && qAbs(y0 - 100) < 1e-4 && qAbs(z0) < 1e-4 && qAbs(z1 - 30) < 1e-4,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(x0).arg(y0).arg(z0).arg(z1)));
}

namespace {

// A plan view camera looking down at the pointer's point.
Handle(Graphic3d_Camera) planCamera()
{
    Handle(Graphic3d_Camera) camera = new Graphic3d_Camera();
    camera->SetEyeAndCenter(gp_Pnt(0, 0, 5000), gp::Origin());
    camera->SetUp(gp::DY());
    return camera;
}

} // namespace

void TestBuilder::furnitureAgainstTheRoomWalls_data()
{
    QTest::addColumn<double>("px");
    QTest::addColumn<double>("py");
    QTest::addColumn<QVector<double>>("start"); // where contact segment A starts after placing
    QTest::addColumn<QVector<double>>("along");  // its direction
    // The cabinet is 600 wide (h = 300): its stretch has the pointer in the middle.
    // Wall 3 runs along -Y: the stretch 700..1300 starts at 1300.
    QTest::newRow("wall 3 nearest") << 100.0 << 1000.0 << QVector<double>{0, 1300, 0} << QVector<double>{0, -1, 0};
    QTest::newRow("wall 1 nearest") << 1500.0 << 1900.0 << QVector<double>{1800, 2000, 0} << QVector<double>{-1, 0, 0};
    QTest::newRow("between 0 and 1: wall 0") << 1500.0 << 1000.0 << QVector<double>{1200, 0, 0}
                                             << QVector<double>{1, 0, 0};
    // Equally near walls 0 and 3: the earlier wall; the stretch is pushed back onto the wall.
    QTest::newRow("pushed back along wall 0") << 100.0 << 100.0 << QVector<double>{0, 0, 0}
                                              << QVector<double>{1, 0, 0};
}

void TestBuilder::furnitureAgainstTheRoomWalls()
{
    QFETCH(double, px);
    QFETCH(double, py);
    QFETCH(QVector<double>, start);
    QFETCH(QVector<double>, along);
    const TDF_Label root = macroAnalizer()->rootLabel();
    addRoom();
    // A cabinet 600 wide, its back (contact edge 0) from (0, 0) to (600, 0), edge 1 back again.
    macroAnalizer()->box({0, 0, 0, 600, 500, 800});
    macroAnalizer()->group(::objectName(objectLabel(root, macroAnalizer()->lastObjectTag())));
    const TDF_Label cabinet = objectLabel(root, macroAnalizer()->lastObjectTag());
    LineCommand().createContact(cabinet, 0, 0, 0, 600, 0, 0, 0);
    LineCommand().createContact(cabinet, 600, 0, 0, 0, 0, 0, 1);

    QVERIFY(builder()->beginPlacement(cabinet.Tag(), false));
    QCOMPARE(builder()->placementMode, 1);
    QCOMPARE(builder()->halfWidth, 300.0);
    builder()->placeAtPointer(planCamera(), gp_Lin(gp_Pnt(px, py, 5000), -gp::DZ()), 0);
    QVERIFY(builder()->shapePreview.displayed);
    const gp_Trsf placed = builder()->placedShape.Location().Transformation();
    const gp_Pnt a = gp_Pnt(0, 0, 0).Transformed(placed);
    const gp_Pnt b = gp_Pnt(600, 0, 0).Transformed(placed);
    QVERIFY2(a.IsEqual(gp_Pnt(start[0], start[1], start[2]), 1e-6),
             qPrintable(QStringLiteral("%1 %2 %3").arg(a.X()).arg(a.Y()).arg(a.Z())));
    QVERIFY(gp_Vec(a, b).Normalized().IsEqual(gp_Vec(along[0], along[1], along[2]), 1e-9, 1e-9));

    // The click moves the cabinet there in one undo step.
    builder()->finishPlacement(false);
    QCOMPARE(builder()->placementMode, 0);
    QVERIFY(!builder()->shapePreview.displayed);
    macroAnalizer()->Undo();
}

void TestBuilder::droppedModelIsCopiedWhereShown()
{
    DocumentCommon *model = macroAnalizer()->newDocumentWindow(true);
    macroAnalizer()->box({0, 0, 0, 10, 10, 10});
    const QString file = m_env.path(QStringLiteral("model.xml"));
    // A copy saved under a name without a suffix drops as the .xml one does.
    const QString bare = m_env.path(QStringLiteral("модель"));
    QVERIFY(model->saveTo(file));
    QVERIFY(model->saveTo(bare));
    model->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    macroAnalizer()->setActiveDocument(m_window->document(), m_window);

    // Leaving the view inserts nothing.
    builder()->beginDrop(file);
    QCOMPARE(builder()->placementMode, 3);
    builder()->placeAtPointer(planCamera(), gp_Lin(gp_Pnt(100, 200, 5000), -gp::DZ()), 0);
    QVERIFY(builder()->shapePreview.displayed);
    builder()->cancelDrop();
    QVERIFY(builder()->dropDocument.IsNull());
    QVERIFY(!builder()->shapePreview.displayed);
    QCOMPARE(objectsOf(QStringLiteral("Box")).size(), 0);

    builder()->beginDrop(bare);
    builder()->placeAtPointer(planCamera(), gp_Lin(gp_Pnt(100, 200, 5000), -gp::DZ()), 0);
    builder()->completeDrop();
    const QVector<int> boxes = objectsOf(QStringLiteral("Box"));
    QCOMPARE(boxes.size(), 1);
    double x0, y0, z0, x1, y1, z1;
    shapeBounds(objectLabel(macroAnalizer()->rootLabel(), boxes[0])).Get(x0, y0, z0, x1, y1, z1);
    // In the plan view the model keeps its height and its centre follows the pointer.
    QVERIFY2(qAbs((x0 + x1) / 2 - 100) < 1e-6 && qAbs((y0 + y1) / 2 - 200) < 1e-6 && qAbs(z0) < 1e-6,
             qPrintable(QStringLiteral("%1 %2 %3").arg((x0 + x1) / 2).arg((y0 + y1) / 2).arg(z0)));
    QVERIFY(builder()->dropDocument.IsNull());
}

void TestBuilder::furnitureFollowsThePointerAlongTheActiveWall()
{
    // A room as the room command builds it (its front wall active) and a general view:
    // the cabinet's back runs along the active wall where the eye line meets it.
    const TDF_Label root = macroAnalizer()->rootLabel();
    macroAnalizer()->room(3000, 2500, 2000, 2130, true);
    macroAnalizer()->box({0, 0, 0, 600, 500, 800});
    macroAnalizer()->group(::objectName(objectLabel(root, macroAnalizer()->lastObjectTag())));
    const TDF_Label cabinet = objectLabel(root, macroAnalizer()->lastObjectTag());
    LineCommand().createContact(cabinet, 0, 0, 0, 600, 0, 0, 0);
    LineCommand().createContact(cabinet, 600, 0, 0, 0, 0, 0, 1);
    QVERIFY(builder()->beginPlacement(cabinet.Tag(), false));
    QCOMPARE(builder()->placementMode, 1);

    Handle(Graphic3d_Camera) camera = new Graphic3d_Camera();
    camera->SetProjectionType(Graphic3d_Camera::Projection_Perspective);
    const gp_Pnt eye(-2000, -3000, 3000);
    camera->SetEyeAndCenter(eye, gp_Pnt(1500, 1000, 0));
    camera->SetUp(gp::DZ());
    // The back's middle at the pointer; past the wall's end (the pointer over the floor beside
    // it) the cabinet stays at the end, inside the room.
    const QVector<QPair<double, double>> cases{{1000, 700}, {2000, 1700}, {-500, 0}, {2900, 2400}};
    for (const auto &[x, start] : cases) {
        const gp_Pnt onWall(x, 0, 1000);
        builder()->placeAtPointer(camera, gp_Lin(eye, gp_Dir(gp_Vec(eye, onWall))), 0);
        const gp_Pnt a = gp_Pnt(0, 0, 0).Transformed(builder()->placedShape.Location().Transformation());
        QVERIFY2(a.IsEqual(gp_Pnt(start, 0, 0), 1e-6),
                 qPrintable(QStringLiteral("%1: %2 %3 %4").arg(x).arg(a.X()).arg(a.Y()).arg(a.Z())));
    }
    builder()->finishPlacement(false);
    macroAnalizer()->Undo();
}

void TestBuilder::furnitureBesideFurniture()
{
    const TDF_Label root = macroAnalizer()->rootLabel();
    const auto cabinet = [&](double x) {
        macroAnalizer()->box({x, 0, 0, x + 600, 500, 800});
        macroAnalizer()->group(::objectName(objectLabel(root, macroAnalizer()->lastObjectTag())));
        const TDF_Label group = objectLabel(root, macroAnalizer()->lastObjectTag());
        LineCommand().createContact(group, x, 0, 0, x + 600, 0, 0, 0);
        LineCommand().createContact(group, x + 600, 0, 0, x, 0, 0, 1);
        return group;
    };
    const TDF_Label standing = cabinet(1000);
    const TDF_Label moved = cabinet(-3000);
    QVector<int> members;
    groupMemberTags(standing, members);
    QVERIFY(builder()->beginPlacement(moved.Tag(), false));
    // The pointer near the start of the standing cabinet's edge 0: the moved cabinet's
    // edge 1 meets it there, running the other way.
    builder()->placeAtPointer(planCamera(), gp_Lin(gp_Pnt(1050, 250, 5000), -gp::DZ()), members.first());
    QVERIFY(builder()->nearFirstContact);
    const gp_Trsf placed = builder()->placedShape.Location().Transformation();
    const gp_Pnt edge1First = gp_Pnt(-2400, 0, 0).Transformed(placed);
    const gp_Pnt edge1Last = gp_Pnt(-3000, 0, 0).Transformed(placed);
    QVERIFY2(edge1First.IsEqual(gp_Pnt(1000, 0, 0), 1e-6),
             qPrintable(QStringLiteral("%1 %2 %3").arg(edge1First.X()).arg(edge1First.Y()).arg(edge1First.Z())));
    QVERIFY(gp_Vec(edge1First, edge1Last).Normalized().IsEqual(gp_Vec(-1, 0, 0), 1e-9, 1e-9));
    builder()->finishPlacement(false);
    QCOMPARE(builder()->placementMode, 0);
}

void TestBuilder::furnitureAgainstTheWallUnderThePointer_data()
{
    QTest::addColumn<bool>("hanging");
    QTest::addColumn<int>("roomLevel"); // 0: no room
    QTest::addColumn<double>("height"); // where the cabinet's back stands
    QTest::newRow("floor cabinet") << false << 0 << 0.0;
    QTest::newRow("hanging, no room") << true << 0 << 2130.0;
    QTest::newRow("hanging at the room's level") << true << 1900 << 1900.0;
}

void TestBuilder::furnitureAgainstTheWallUnderThePointer()
{
    QFETCH(bool, hanging);
    QFETCH(int, roomLevel);
    QFETCH(double, height);
    const TDF_Label root = macroAnalizer()->rootLabel();
    if (roomLevel)
        setIntegerAt(addRoom(), {4, 20, 3}, roomLevel);
    // A wall 3000 long and 100 thick whose room side is the plane y = 0, its corners in the
    // order of the room's front wall.
    WallCommand().createWallPrism(gp_Pnt(3000, 0, 0), gp_Pnt(0, 0, 0), gp_Pnt(0, -100, 0), gp_Pnt(3000, -100, 0), 0,
                                  2500, 1, ObjectMaterial(), root);
    const int wall = macroAnalizer()->lastObjectTag();
    QCOMPARE(driverName(objectLabel(root, wall)), QStringLiteral("Wall"));
    // A cabinet 600 wide standing away from the wall, its back (contact edge 0) from
    // (5000, 5000) to (5600, 5000), edge 1 back again.
    macroAnalizer()->box({5000, 5000, 0, 5600, 5500, 800});
    macroAnalizer()->group(::objectName(objectLabel(root, macroAnalizer()->lastObjectTag())));
    const TDF_Label cabinet = objectLabel(root, macroAnalizer()->lastObjectTag());
    LineCommand().createContact(cabinet, 5000, 5000, 0, 5600, 5000, 0, 0);
    LineCommand().createContact(cabinet, 5600, 5000, 0, 5000, 5000, 0, 1);
    if (hanging)
        setTextAt(cabinet, {4, 1, 0}, QStringLiteral("T"));

    QVERIFY(builder()->beginPlacement(cabinet.Tag(), false));
    QCOMPARE(builder()->isHanging, hanging);
    // The pointer over the wall's room side at x = 1500, seen from inside the room.
    Handle(Graphic3d_Camera) camera = new Graphic3d_Camera();
    camera->SetEyeAndCenter(gp_Pnt(1500, 1500, 1500), gp_Pnt(1500, 0, 1000));
    builder()->placeAtPointer(camera, gp_Lin(gp_Pnt(1500, 1500, 1500), gp_Dir(0, -1500, -500)), wall);
    QVERIFY(builder()->shapePreview.displayed);
    const gp_Trsf placed = builder()->placedShape.Location().Transformation();
    const gp_Pnt a = gp_Pnt(5000, 5000, 0).Transformed(placed);
    const gp_Pnt b = gp_Pnt(5600, 5000, 0).Transformed(placed);
    const QString where = QStringLiteral("(%1 %2 %3) (%4 %5 %6)").arg(a.X()).arg(a.Y()).arg(a.Z()).arg(b.X()).arg(b.Y()).arg(b.Z());
    // The back lies on the wall's room side, along the wall, at the height of its kind,
    // with the pointer in its middle.
    QVERIFY2(qAbs(a.Y()) < 1e-6 && qAbs(b.Y()) < 1e-6, qPrintable(where));
    QVERIFY2(qAbs(a.Z() - height) < 1e-6 && qAbs(b.Z() - height) < 1e-6, qPrintable(where));
    QVERIFY2(qAbs((a.X() + b.X()) / 2 - 1500) < 1e-6 && qAbs(a.Distance(b) - 600) < 1e-6, qPrintable(where));
    // The cabinet stands in the room, not inside the wall.
    Bnd_Box box;
    BRepBndLib::Add(builder()->placedShape, box);
    QVERIFY2(box.CornerMin().Y() > -1e-6, qPrintable(where));

    builder()->finishPlacement(false);
    double x0, y0, z0, x1, y1, z1;
    QVector<int> members;
    groupMemberTags(cabinet, members);
    QCOMPARE(members.size(), 1);
    shapeBounds(objectLabel(root, members.first())).Get(x0, y0, z0, x1, y1, z1);
    QVERIFY2(qAbs(z0 - height) < 1e-3 && y0 > -1e-3, qPrintable(QStringLiteral("%1 %2").arg(y0).arg(z0)));
}

QTEST_MAIN(TestBuilder)
#include "tst_builder.moc"
