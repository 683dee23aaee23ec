// The view widgets of a document window on a real display: synthetic Qt mouse, wheel, key
// and drag events on the real widgets, with the editor's OpenGL driver.

#include <QtTest>
#include "tests/support/patience.h"

#include "viewfixture.h"
#include "tests/support/editorfixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/commandregistry.h"
#include "editor/dialogs/dialogsregistry.h"
#include "editor/core/documentcommon.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/settingsrecords.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectgeometry.h"
#include "editor/core/objectlayout.h"
#include "editor/modeling/groupcommand.h"
#include "editor/core/objectqueries.h"
#include "editor/modeling/linecommand.h"
#include "editor/modeling/modelcommon.h"
#include "editor/core/interactionmodes.h"
#include "editor/core/viewcursors.h"
#include "editor/view/interactivebuilder.h"
#include "editor/view/mybrelvikview.h"
#include "editor/view/previewview2.h"
#include "editor/view/viewtoolkit.h"

#include "renderer/graphicdriver.h"

#include <AIS_Line.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <Geom_Point.hxx>
#include <AIS_Shape.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Graphic3d_Camera.hxx>
#include <Image_PixMap.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

#include <QMenu>
#include <QDialog>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <functional>
#include <QToolTip>

#include <TPrsStd_AISPresentation.hxx>
#include <QMimeData>

using brvtest::DialogAnswerer;

namespace {

// Indices for DocumentCommon::view(). A window has four views, which the loops in init and in the
// driver test run through by number. The view at index 3 has no name here because the tests don't
// address it on its own.
enum { Axo = 0, Top = 1, Front = 2 };

// Projects a world point with the camera as it is now, so take the pixel after fitAllViews or
// whatever else moves the camera; a pixel kept from before points elsewhere. The result is rounded
// to whole pixels and ignores what stands in front of the point, so tests that click it compare
// coordinates with a tolerance.
QPoint pixelOf(const myBrelvikView *view, const gp_Pnt &p)
{
    int x = 0, y = 0;
    view->occtView()->Convert(p.X(), p.Y(), p.Z(), x, y);
    return QPoint(x, y);
}

// The camera in a form that compares exactly.
QVector<double> cameraState(const Handle(V3d_View) &view)
{
    // Centre, eye and scale fix where the camera stands and how much it shows, but not a twist
    // about the line of sight. A test that cares for the twist compares Up() beside this, as the
    // save-and-quit test does.
    const Handle(Graphic3d_Camera) camera = view->Camera();
    return {camera->Center().X(), camera->Center().Y(), camera->Center().Z(), camera->Scale(),
            camera->Eye().X(),    camera->Eye().Y(),    camera->Eye().Z()};
}

// Stands in for the main window towards the document window. It notes each request to switch the
// navigation controls, in order, and turns saving down: saveDocumentWindowAs answers false and
// saveDocumentWindow does nothing.
class NavigationRecorder : public DocumentHost
{
public:
    void setNavigationEnabled(const bool &enabled) override { calls << enabled; }
    void saveDocumentWindow(DocumentCommon *) override {}
    bool saveDocumentWindowAs(DocumentCommon *) override { return false; }
    // Arguments of setNavigationEnabled, oldest first. init empties it after the window has come
    // up, and the ray tracing test empties it once more, so that a comparison with a whole list
    // sees the calls of one step only.
    QVector<bool> calls;
};

// True when the object has a presentation attribute, that attribute holds an interactive object,
// and this window's context displays it. The order matters: the handle is empty unless
// FindAttribute succeeded. An object hidden during a move or a contour edit fails the last
// condition while its label stays as it was. The label comes from the active document, so the
// window passed must show that document.
bool shown(DocumentCommon *window, int tag)
{
    Handle(TPrsStd_AISPresentation) presentation;
    const TDF_Label label = objectLabel(macroAnalizer()->rootLabel(), tag);
    return label.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation) && !presentation->GetAIS().IsNull()
           && window->context()->IsDisplayed(presentation->GetAIS());
}

// A pointer move delivered to the widget alone, with the buttons held.
void move(QWidget *widget, const QPoint &pos, Qt::MouseButtons buttons = Qt::NoButton,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // For a move event the button that changed is NoButton and the held ones go into the buttons
    // argument; without them a drag would look like hovering. The global position is derived from
    // the local one so that both name the same spot. sendEvent runs the handler before it returns,
    // so the caller can check the outcome on the next line.
    QMouseEvent event(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Where the view draws the builder's preview: the centre of its pixels in the picture the
// view renders (none: a null point). The view renders it off the screen, so other windows
// on the display do not hide it.
QPoint drawnPreview(myBrelvikView *view)
{
    Image_PixMap picture;
    const int w = view->width(), h = view->height();
    // A failed rendering gives the same null point as a preview that isn't drawn, so callers test
    // isNull() before they use the position.
    if (!view->occtView()->ToPixMap(picture, w, h))
        return QPoint();
    // The builder's own preview colour is what identifies the preview's pixels, so other things in
    // the scene that come close to it would be counted as well.
    const Quantity_Color colour = view->builder()->previewColour;
    // Sums are 64-bit because they grow with the picture's area times its width: a 2000 by 1500
    // picture that matched throughout would sum x to about 3.0e9, more than a 32-bit int holds.
    qint64 sx = 0, sy = 0, n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Each channel has its own margin, since shading shifts the drawn colour away from the
            // pure one: with a red of 0.5, values between 0.38 and 0.62 pass. Blue has a slightly
            // wider margin. A pixel counts only if its three channels match together.
            const Quantity_Color c = picture.PixelColor(x, y).GetRGB();
            if (qAbs(c.Red() - colour.Red()) < 0.12 && qAbs(c.Green() - colour.Green()) < 0.12
                && qAbs(c.Blue() - colour.Blue()) < 0.16) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    // Fewer than 20 matching pixels count as no preview, so a few stray pixels of a similar colour
    // aren't taken for one. The check also comes before the divisions, which keeps n = 0 out of
    // them.
    return n < 20 ? QPoint() : QPoint(int(sx / n), int(sy / n));
}

// Runs `act` on the next modal dialog as soon as it is shown.
void onNextModal(const std::function<void(QWidget *)> &act)
{
    // A modal dialog blocks the call that opens it, so this must be armed before that call; the
    // timer then fires inside the dialog's own event loop. If no modal dialog comes, the timer
    // keeps polling and acts on the first one that appears later, even in another test.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            // Stopped before act runs, because act may spin the event loop itself and the timer
            // would then act on the same dialog a second time. The lambda holds its own copies of
            // the pointer and of act, so both outlive the function that set it up.
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

// Compares the whole caption without its mnemonic mark, so "&OK" is found as "OK", and clicks the
// first match. text() returns a copy, so removing the mark leaves the button's caption alone. If
// nothing matches, QFAIL marks the test as failed but returns only from this helper, and the
// caller goes on.
void clickButton(QWidget *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text().remove(QLatin1Char('&')) == text) {
            button->click();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no button ") + text));
}

// Middle of the object's axis-parallel bounds and, on request, their extent in X. For a turned
// object that extent isn't its edge: a 100 cube turned by 30 degrees measures 100 * (0.866 + 0.5)
// = 136.6.
gp_Pnt boundsCentre(const TDF_Label &object, double *width = nullptr)
{
    Bnd_Box bounds;
    // The two false arguments keep triangulation and shape tolerance out of the bounds. With
    // tolerance added, the box would be slightly larger than the geometry, and comparisons to 1e-6
    // would fail.
    BRepBndLib::AddOptimal(objectShape(object), bounds, false, false);
    double x0, y0, z0, x1, y1, z1;
    // Bnd_Box::Get throws on a void box, so the object must have geometry; a deleted object can't
    // be asked for its centre.
    bounds.Get(x0, y0, z0, x1, y1, z1);
    if (width)
        *width = x1 - x0;
    return gp_Pnt((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
}

// The column "perspective" of a test run in the general view drawn both ways.
void addPerspectiveRows()
{
    // QtTest needs the column before the rows. A test that takes its rows from here reads them
    // with QFETCH(bool, perspective), and the name must match.
    QTest::addColumn<bool>("perspective");
    QTest::newRow("perspective") << true;
    QTest::newRow("orthographic") << false;
}

// The ball between two points: the shape of the test's own picked command; null for points
// too close together.
TopoDS_Shape ballBetween(const QVector<double> &numbers)
{
    // The list grows as points are picked, so a short one is a normal state and not a failure: it
    // yields a null shape, which the command turns into a message.
    if (numbers.size() < 6)
        return TopoDS_Shape();
    // The two points are the ends of a diameter. For (0, 0, 0) and (300, 200, 0) the centre is
    // (150, 100, 0) and the radius 360.56 / 2 = 180.28. Points less than 1 apart are turned away
    // first, as a sphere needs a radius above zero.
    const gp_Pnt a(numbers[0], numbers[1], numbers[2]), b(numbers[3], numbers[4], numbers[5]);
    if (a.Distance(b) < 1)
        return TopoDS_Shape();
    return BRepPrimAPI_MakeSphere(gp_Pnt((a.XYZ() + b.XYZ()) / 2), a.Distance(b) / 2).Shape();
}

// The same exact bounds as in boundsCentre, but for a shape that belongs to no object yet, such as
// the one a preview holds.
Bnd_Box boundsOf(const TopoDS_Shape &shape)
{
    Bnd_Box bounds;
    BRepBndLib::AddOptimal(shape, bounds, false, false);
    return bounds;
}

} // namespace

// One editor serves the whole run, while init and cleanup give each test, and each data row, a
// document window of its own. A test sends events to a view and then reads the effect in four
// places: the document's objects, the view's pick state, its controller and builder, and the
// recording frame. The usual order is to activate a view, add objects, fit the views, and only
// then turn world points into pixels.
class TestViewWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void editorDriverDrawsTheViews();
    void pickThreshold_data();
    void pickThreshold();
    void shiftClickTogglesTheSelection();
    void wheelPansTowardsThePointer_data();
    void wheelPansTowardsThePointer();
    void arrowKeysPan();
    void frontViewClickLiesOnTheViewPlane();
    void modeThreeWaitsForAPoint();
    void lineEndClicksChainLines();
    void snappingToLineEnds();
    void snappingToBoxCorners();
    void snappingClickOverNothing_data();
    void snappingClickOverNothing();
    void dragsOfDocuments_data();
    void dragsOfDocuments();
    void navigationStates();
    void windowZoomBelowThreshold();
    void dragWithoutHighlightRotates();
    void rayTracingSwitch_data();
    void rayTracingSwitch();
    void rayTracingWithTheDriversVersion();
    void perspectiveOfAxisViews();
    void deleteKeyDeletesTheSelection();
    void moveFromTheObjectMenu();
    void transformsOfTheObjectMenu_data();
    void transformsOfTheObjectMenu();
    void groupsArePickedWhole();
    void rightClickOpensTheMenuOfTheCase();
    void shiftDragSelectsWithARubberBand();
    void leavingClearsTheHighlights();
    void smallViewsWaitForTheirSize();
    void selectionColourAlternates();
    void propertiesOpenTheEditDialog();
    void namesCollectedByClicks();
    void contourPartsCollectedByClicks();
    void operandContinuesTheCommand();
    void objectsNamedLikeNumbersArePicked();
    void disbandingByClick();
    void hintsOfObjectSteps();
    void pointHintsShowCoordinates();
    void cylinderDiameterByClick();
    void pickedCommandOfItsOwnDescription();
    void previewsStartAtTheCommandsOwnPoint_data();
    void previewsStartAtTheCommandsOwnPoint();
    void prismOfAPlainRectangleIsRefusedByTheBuilder();
    void appendingAnEmptyDocumentEndsTheStep();
    void rightButtonTurnsTheMovedObjects();
    void generalViewMovesAndPrismsFollowThePointer_data();
    void generalViewMovesAndPrismsFollowThePointer();
    void generalViewRotationsFollowThePointer_data();
    void generalViewRotationsFollowThePointer();
    void generalViewMirrorPointIsAtTheObjectsHeight_data();
    void generalViewMirrorPointIsAtTheObjectsHeight();
    void objectMenuMoveKeepsTheCentreUnderThePointer_data();
    void objectMenuMoveKeepsTheCentreUnderThePointer();
    void saveAndQuitWithBothViewsSavesTheProject_data();
    void saveAndQuitWithBothViewsSavesTheProject();
    void presetViewsAreExactAfterARotation_data();
    void presetViewsAreExactAfterARotation();
    void placedFurnitureIsSeenUnderThePointer();
    void dragMovesTheHighlightedObject();
    void contourEditing_data();
    void contourEditing();
    void contourOfAMissingPrototypeChangesNothing();
    void pickedPointLiesOnTheWorkingPlane();
    void wallActivatedByClick();
    void mouseHintsFollowTheSetting();
    void propertiesOfASplineAreLogged();
    void backgroundColourOfTheMenuView_data();
    void backgroundColourOfTheMenuView();

private:
    // qobject_cast yields null when the window's view at that index isn't a myBrelvikView. The
    // tests use the result unchecked, except editorDriverDrawsTheViews, which verifies it for the
    // four views.
    myBrelvikView *view(int index) const { return qobject_cast<myBrelvikView *>(m_window->view(index)); }
    // Activates the view with a press in a corner and empties its highlight list.
    myBrelvikView *activeView(int index);
    // The general view activated, drawn in perspective or not as the setting then says.
    myBrelvikView *generalView(bool perspective);
    // Both add functions return the tag of the new object's label, by which the tests find it
    // again through objectLabel(root, tag).
    int addBox(double x, double y, double z, double size);
    int addLine(const gp_Pnt &a, const gp_Pnt &b);
    QVector<int> objectsOf(const QString &driver) const;
    gp_Pnt pointOf(int tag) const;

    // Supplies the application folder and the paths of the files the tests write and read back.
    brvtest::TestEnv m_env;
    // Takes what the editor says to its main window: prompt, status line, command line text and
    // history. The tests read the messages from these fields, and clear() separates one step's
    // messages from those before.
    RecordingFrame m_frame;
    NavigationRecorder m_host;
    // Set by init and null between tests. Windows that a test opens itself aren't covered by
    // cleanup and have to be closed by that test.
    DocumentCommon *m_window = nullptr;
};

void TestViewWidget::initTestCase()
{
    // Runs once for the whole run. Application folder, frame and document host are set here for
    // the program, not for a window, so the windows that init makes later all use the same ones.
    setAppFolder(m_env.appDir());
    setUpEditor(&m_frame);
    setDocumentHost(&m_host);
    // The dialogs of the library above, as the program registers them.
    registerEditDialogs();
}

void TestViewWidget::cleanupTestCase()
{
    // Host and frame are members of this test object, while the editor reaches them through
    // program-wide pointers. Both are taken out here so that those pointers don't outlive the
    // members.
    setDocumentHost(nullptr);
    macroAnalizer()->setFrame(nullptr);
}

void TestViewWidget::init()
{
    // Sketch mode and the perspective setting belong to the program, not to the window, and a test
    // that stops at a failed check never reaches its own reset. Setting both here makes each test
    // start from the same state.
    setSketchMode(0);
    setPerspectiveViews(false);
    m_window = macroAnalizer()->newDocumentWindow(false);
    // The real pointer stays off the window: only the test's own events reach the views.
    QCursor::setPos(1270, 1010);
    // At this size each of the four views is large enough to get its drawing view; one that is too
    // small goes without, as smallViewsWaitForTheirSize shows.
    m_window->setGeometry(0, 0, 1000, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window, brvtest::kPatienceMs));
    // A view widget creates its OCCT view some time after the window is exposed, so each one is
    // waited for. Without this, pixelOf and cameraState would go through a null handle.
    for (int i = 0; i < 4; ++i)
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->view(i)->occtView().IsNull(), brvtest::kPatienceMs);
    // Drops what opening the window reported, so a test that compares a whole history or call list
    // sees only its own entries.
    m_frame.clear();
    m_host.calls.clear();
}

void TestViewWidget::cleanup()
{
    // The pending command is program-wide text. A test that ends in the middle of a command would
    // otherwise hand its first words to the next test.
    setPendingCommand(QString());
    // Marked as unmodified first, so that closing finds no unsaved changes.
    m_window->setModified(false);
    m_window->close();
    // Deletions posted with deleteLater normally wait for the event loop. Delivering them here
    // destroys the closed window before the next init makes another, so that no two windows
    // overlap.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_window = nullptr;
}

// A press makes the view active, which matters because interaction modes go to the active view
// only. The press and release share one pixel, so they count as a click, and that click may
// highlight something under the corner; the list is therefore emptied afterwards.
myBrelvikView *TestViewWidget::activeView(int index)
{
    myBrelvikView *v = view(index);
    QTest::mousePress(v, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(2, 2));
    v->controller()->clearHighlights();
    return v;
}

myBrelvikView *TestViewWidget::generalView(bool perspective)
{
    // Setting the preference doesn't by itself change a camera that exists;
    // applyPerspectiveSetting carries it over to this view. The preference stays on after the
    // call, so tests switch it off at their end, and init does so again.
    setPerspectiveViews(perspective);
    myBrelvikView *v = activeView(Axo);
    v->applyPerspectiveSetting();
    return v;
}

// Adds a cube by its lowest corner and edge length. addBox(-50, -50, 0, 100) spans -50 to 50 in x
// and y and 0 to 100 in z, so in the top view its centre is at the pixel of (0, 0) whatever z is
// given.
int TestViewWidget::addBox(double x, double y, double z, double size)
{
    macroAnalizer()->box({x, y, z, x + size, y + size, z + size});
    return macroAnalizer()->lastObjectTag();
}

// The two ends are passed as six plain numbers. The first one becomes the start of the edge, which
// the snapping test relies on when both ends are equally near.
int TestViewWidget::addLine(const gp_Pnt &a, const gp_Pnt &b)
{
    macroAnalizer()->line(a.X(), a.Y(), a.Z(), b.X(), b.Y(), b.Z());
    return macroAnalizer()->lastObjectTag();
}

QVector<int> TestViewWidget::objectsOf(const QString &driver) const
{
    // Collects the tags in the order of objectTags(), and tests that index the result count on the
    // older object coming first. Members of groups are included: a line inside a group is still
    // found as "Line".
    QVector<int> tags;
    const TDF_Label root = macroAnalizer()->rootLabel();
    for (int tag : macroAnalizer()->objectTags()) {
        if (driverName(objectLabel(root, tag)) == driver)
            tags << tag;
    }
    return tags;
}

gp_Pnt TestViewWidget::pointOf(int tag) const
{
    // Works for point objects only: TopoDS::Vertex throws when the shape is of another kind, so
    // call it with tags that came from objectsOf("Point").
    return BRep_Tool::Pnt(TopoDS::Vertex(objectShape(objectLabel(macroAnalizer()->rootLabel(), tag))));
}

void TestViewWidget::editorDriverDrawsTheViews()
{
    for (int i = 0; i < 4; ++i) {
        QVERIFY(view(i));
        // of() returns null for a view that another driver draws, so this proves the editor's
        // driver is in use for each view.
        QVERIFY(brvgl::GraphicDriver::of(view(i)->occtView()) != nullptr);
    }
    // The inactive views are grey; the active one turns white when activated.
    const double grey = Quantity_Color(0.95, 0.95, 0.95, Quantity_TOC_sRGB).Red();
    QVERIFY(qAbs(view(1)->occtView()->BackgroundColor().Red() - grey) < 0.01);
    view(0)->activate();
    QVERIFY(qAbs(view(0)->occtView()->BackgroundColor().Red() - 1.0) < 0.01);
    double x, y, z;
    // The projection vector points from the scene to the eye, so the front view has (0, 1, 0): the
    // eye is on the +Y side and looks towards -Y.
    view(Front)->projection(x, y, z);
    QVERIFY(qAbs(y - 1) < 1e-9 && qAbs(x) < 1e-9 && qAbs(z) < 1e-9);
}

void TestViewWidget::pickThreshold_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("picked");
    // The limit is inclusive: a release 10 pixels from the press is still a click, one 11 pixels
    // away isn't.
    QTest::newRow("10 px") << 10 << true;
    QTest::newRow("11 px") << 11 << false;
}

void TestViewWidget::pickThreshold()
{
    QFETCH(int, offset);
    QFETCH(bool, picked);
    myBrelvikView *v = activeView(Top);
    const int box = addBox(-50, -50, 0, 100);
    m_window->fitAllViews();
    // Puts a rectangle preview on display, so that the release has something to keep or to remove.
    v->builder()->showWindowRectangle(gp_Pnt(0, 0, 0), gp_Pnt(0, 10, 0), gp_Pnt(10, 10, 0), gp_Pnt(10, 0, 0));
    const QPoint press = pixelOf(v, gp_Pnt(0, 0, 50));
    QTest::mousePress(v, Qt::LeftButton, {}, press);
    // After the fit the cube covers far more than 11 pixels to the right of its centre, so both
    // releases land on it. What decides between picking and not picking is thus the distance, not
    // a miss.
    QTest::mouseRelease(v, Qt::LeftButton, {}, press + QPoint(offset, 0));
    QCOMPARE(v->controller()->highlighted(), picked ? QVector<int>{box} : QVector<int>{});
    // A release beyond the threshold removes the rubber band instead.
    QCOMPARE(v->builder()->shapePreview.displayed, picked);
    // Neither outcome leaves the view in a navigation state: 0 is the state of rest.
    QCOMPARE(v->pickState(), 0);
}

void TestViewWidget::shiftClickTogglesTheSelection()
{
    myBrelvikView *v = activeView(Top);
    addBox(-50, -50, 0, 100);
    m_window->fitAllViews();
    const QPoint at = pixelOf(v, gp_Pnt(0, 0, 50));
    // The first click with Shift adds the object to the selection and the second takes it out
    // again, at the same pixel and without a pointer move between them.
    QTest::mouseClick(v, Qt::LeftButton, Qt::ShiftModifier, at);
    QCOMPARE(m_window->context()->NbSelected(), 1);
    QTest::mouseClick(v, Qt::LeftButton, Qt::ShiftModifier, at);
    QCOMPARE(m_window->context()->NbSelected(), 0);
    // A plain click on empty space clears highlights and selection.
    QTest::mouseClick(v, Qt::LeftButton, Qt::ShiftModifier, at);
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(5, v->height() - 5));
    QVERIFY(!v->controller()->hasHighlighted());
    QCOMPARE(m_window->context()->NbSelected(), 0);
}

void TestViewWidget::wheelPansTowardsThePointer_data()
{
    QTest::addColumn<int>("fromCentre");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("dx");
    QTest::addColumn<double>("factor");
    // The expected pan is a twentieth of the distance from the centre, cut to a whole number, with
    // its sign following the wheel: 100 px gives 5 and 99 px gives 4, not 5. At the centre the pan
    // is 0 and only the zoom factor of 1.05 or 0.95 is left.
    QTest::newRow("away, 100 px right") << 100 << 120 << -5 << 1.05;
    QTest::newRow("towards, 100 px right") << 100 << -120 << 5 << 0.95;
    QTest::newRow("away, centre") << 0 << 120 << 0 << 1.05;
    QTest::newRow("99 px right") << 99 << 120 << -4 << 1.05;
}

void TestViewWidget::wheelPansTowardsThePointer()
{
    QFETCH(int, fromCentre);
    QFETCH(int, delta);
    QFETCH(int, dx);
    QFETCH(double, factor);
    myBrelvikView *v = activeView(Axo);
    addBox(0, 0, 0, 100);
    m_window->fitAllViews();
    const Handle(V3d_View) occt = v->occtView();
    // A separate camera with copied values. Keeping the handle alone would refer to the live
    // camera, which the wheel is about to change.
    Handle(Graphic3d_Camera) before = new Graphic3d_Camera();
    before->Copy(occt->Camera());

    // The centre is taken with whole-number division, so the offset from it is exactly fromCentre
    // even in a view of odd width.
    const QPointF at(v->width() / 2 + fromCentre, v->height() / 2);
    QWheelEvent wheel(at, v->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(v, &wheel);
    // Read before the camera is put back; the lines below overwrite it.
    const QVector<double> afterWheel = cameraState(occt);

    // Puts the camera back and performs the expected pan and zoom directly. Starting from the same
    // values and doing the same arithmetic, both ways must end in the same numbers, so no
    // tolerance is needed.
    occt->Camera()->Copy(before);
    viewtoolkit::panX(occt, dx, 0, factor);
    QCOMPARE(afterWheel, cameraState(occt));
    // Scale is the extent of the scene the view covers, so zooming in makes it smaller: the old
    // scale divided by the new one gives the factor, 1.05 for a turn away from the user.
    QVERIFY(qAbs(before->Scale() / occt->Camera()->Scale() - factor) < 1e-9);
}

void TestViewWidget::arrowKeysPan()
{
    myBrelvikView *v = activeView(Axo);
    const Handle(V3d_View) occt = v->occtView();
    Handle(Graphic3d_Camera) before = new Graphic3d_Camera();
    before->Copy(occt->Camera());
    // The Left key stands for a pan of 50 pixels at factor 1.0, which means without zoom. It is
    // checked like the wheel, by replaying the pan from the saved camera.
    QTest::keyClick(v, Qt::Key_Left);
    const QVector<double> afterKey = cameraState(occt);
    occt->Camera()->Copy(before);
    viewtoolkit::panX(occt, 50, 0, 1.0);
    QCOMPARE(afterKey, cameraState(occt));
}

void TestViewWidget::frontViewClickLiesOnTheViewPlane()
{
    myBrelvikView *v = activeView(Front);
    QCOMPARE(m_window->activeView(), v);
    const Handle(Graphic3d_Camera) camera = v->occtView()->Camera();
    // Eye and centre are shifted by the same vector, which moves the camera to y = 250 without
    // turning it. If a click took its depth from the camera's centre, the new point would get Y =
    // 250 and not 0.
    const gp_Vec shift(camera->Center(), gp_Pnt(10, 250, 5));
    camera->SetEyeAndCenter(camera->Eye().Translated(shift), camera->Center().Translated(shift));
    QCOMPARE(camera->Center().Y(), 250.0);
    // The command without coordinates asks for a point, which puts the active view into state 8
    // and makes its next click the answer.
    macroAnalizer()->executeLine(QStringLiteral("точка"));
    QCOMPARE(v->pickState(), 8);
    // A third of the way into the view is away from its middle, so X comes out different from 0,
    // and the check on X shows that the pointer was read.
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(v->width() / 3, v->height() / 3));
    const QVector<int> points = objectsOf(QStringLiteral("Point"));
    QCOMPARE(points.size(), 1);
    QCOMPARE(pointOf(points[0]).Y(), 0.0);
    QVERIFY(pointOf(points[0]).X() != 0.0);
    // In the top view the height is 0 instead.
    myBrelvikView *top = activeView(Top);
    double x, y, z;
    top->viewPlanePoint(top->width() / 3, top->height() / 3, x, y, z);
    QCOMPARE(z, 0.0);
}

void TestViewWidget::modeThreeWaitsForAPoint()
{
    myBrelvikView *v = activeView(Axo);
    macroAnalizer()->setInteractionMode(Mode::CircleCentre);
    QCOMPARE(v->pickState(), 8);
    // Equal cache keys mean that both cursors share one pixmap, which is stricter than two
    // pictures that look alike.
    QCOMPARE(v->cursor().pixmap().cacheKey(), cursorForMode(0)->pixmap().cacheKey());
    QCOMPARE(m_frame.prompt, QStringLiteral("Центр окружности: "));
    // Hovering reads the coordinates out.
    move(v, QPoint(v->width() / 2, v->height() / 2));
    QVERIFY(m_frame.status.startsWith(QStringLiteral("X = ")));
    // Only the active view takes the mode; a mode outside 0..69 changes nothing.
    QCOMPARE(view(Top)->pickState(), 0);
    // 70 is the first number past the valid range. It is ignored altogether: the view keeps
    // waiting for its point and doesn't fall back to rest.
    macroAnalizer()->setInteractionMode(70);
    QCOMPARE(v->pickState(), 8);
    macroAnalizer()->cancelCommand();
    QCOMPARE(v->pickState(), 0);
}

void TestViewWidget::lineEndClicksChainLines()
{
    myBrelvikView *v = activeView(Top);
    // Only the start is given, and without its z, so the command waits for the line's end. The
    // check on the first line's start below shows that the start became the origin.
    macroAnalizer()->executeLine(QStringLiteral("линия 0 0"));
    QCOMPARE(v->pickState(), 9);
    // The two pixels are half a view width apart and neither is at the start, so both lines have a
    // real length.
    const QPoint first(v->width() / 4, v->height() / 4);
    const QPoint second(v->width() * 3 / 4, v->height() / 4);
    // The rubber band follows the pointer from the line start.
    move(v, first);
    QVERIFY(v->builder()->firstLine.displayed);
    // A click finishes the line and at once begins the next one at its end, so two clicks make two
    // lines. The step stays open after the second; only cancelling or another command ends it.
    QTest::mouseClick(v, Qt::LeftButton, {}, first);
    QTest::mouseClick(v, Qt::LeftButton, {}, second);
    const QVector<int> lines = objectsOf(QStringLiteral("Line"));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(v->pickState(), 9);
    const TDF_Label root = macroAnalizer()->rootLabel();
    gp_Pnt a, b, c, d;
    edgeEndPoints(TopoDS::Edge(objectShape(objectLabel(root, lines[0]))), a, b);
    edgeEndPoints(TopoDS::Edge(objectShape(objectLabel(root, lines[1]))), c, d);
    QVERIFY(a.IsEqual(gp::Origin(), 1e-9));
    // The chain has no gap: the second line starts at the very point where the first one ended,
    // not at a pixel converted anew.
    QVERIFY(b.IsEqual(c, 1e-9));
    QCOMPARE(b.Z(), 0.0);
    QVERIFY(d.Distance(b) > 1);
}

void TestViewWidget::snappingToLineEnds()
{
    myBrelvikView *v = activeView(Top);
    const int line = addLine(gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0));
    m_window->fitAllViews();
    setSketchMode(1);
    PreviewView2 *c = v->controller();
    // Snapping takes its candidates from the highlighted objects, so the line is highlighted
    // first. With an empty list snapPreview would have no ends to choose from.
    c->pickSingle(pixelOf(v, gp_Pnt(50, 0, 0)).x(), pixelOf(v, gp_Pnt(50, 0, 0)).y(), v->occtView());
    QCOMPARE(c->highlighted(), QVector<int>{line});

    // (50, 10) is 50.99 away from both ends. On a tie the first end is kept, so the result is (0,
    // 0, 0).
    double x = 50, y = 10, z = 0;
    QVERIFY(c->snapPreview(x, y, z));
    QCOMPARE(QVector<double>({x, y, z}), QVector<double>({0, 0, 0})); // equally near: the first end
    QVERIFY(c->hasSnapHint());
    // One unit to the right decides it: 51 to the start against 49 to the end gives (100, 0, 0).
    x = 51, y = 0, z = 0;
    QVERIFY(c->snapPreview(x, y, z));
    QCOMPARE(QVector<double>({x, y, z}), QVector<double>({100, 0, 0}));

    // A click in a point state takes the hint's point.
    macroAnalizer()->executeLine(QStringLiteral("точка"));
    // x = 80 is 20 from the far end and 80 from the start, so the hint sits at (100, 0, 0), well
    // away from the pixel that is clicked.
    const QPoint over = pixelOf(v, gp_Pnt(80, 0, 0));
    // The move sets up the hint that the following click uses. A click without it would find an
    // object but no hint, which is refused as in the test of box corners.
    move(v, over);
    QVERIFY(c->hasSnapHint());
    QVERIFY(v->cursor().shape() == Qt::ArrowCursor);
    QTest::mouseClick(v, Qt::LeftButton, {}, over);
    const QVector<int> points = objectsOf(QStringLiteral("Point"));
    QCOMPARE(points.size(), 1);
    // With a tolerance of 0 the point must be the line's exact end; a coordinate worked out from
    // the clicked pixel wouldn't pass.
    QVERIFY(pointOf(points[0]).IsEqual(gp_Pnt(100, 0, 0), 0));
    QVERIFY(!c->hasSnapHint());
}

void TestViewWidget::snappingToBoxCorners()
{
    myBrelvikView *v = activeView(Top);
    const int box = addBox(-50, -50, 0, 100);
    m_window->fitAllViews();
    setSketchMode(1);
    PreviewView2 *c = v->controller();
    const QPoint over = pixelOf(v, gp_Pnt(0, 0, 100));
    c->pickSingle(over.x(), over.y(), v->occtView());
    QCOMPARE(c->highlighted(), QVector<int>{box});
    // Distances are measured in space: from (45, 48, 0) the lower corner (50, 50, 0) is 5.4 away,
    // while the upper corner at z = 100 is 100 away, although the top view shows the two at the
    // same pixel.
    double x = 45, y = 48, z = 0;
    QVERIFY(c->snapPreview(x, y, z));
    QCOMPARE(QVector<double>({x, y, z}), QVector<double>({50, 50, 0}));

    // An object under the pointer without a shown hint: the click is refused with a box.
    c->hideSnapHint();
    // Set up before the call, since the message box blocks inside snapClickPoint until it is
    // answered.
    DialogAnswerer answerer;
    answerer.button(QMessageBox::Ok);
    QVERIFY(!c->snapClickPoint(x, y, z));
    QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Текущая привязка")});
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Нет подходящих объектов для текущей привязки.")});
    // Modes whose candidates are not computed keep the point and the (absent) hint.
    setSketchMode(3);
    x = 1, y = 2, z = 3;
    // In a mode without candidates snapPreview still returns true but leaves the coordinates
    // alone. True therefore doesn't mean that the point was snapped; hasSnapHint() tells that.
    QVERIFY(c->snapPreview(x, y, z));
    QCOMPARE(QVector<double>({x, y, z}), QVector<double>({1, 2, 3}));
    QVERIFY(!c->hasSnapHint());
    setSketchMode(0);
}

void TestViewWidget::snappingClickOverNothing_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestViewWidget::snappingClickOverNothing()
{
    QFETCH(bool, yes);
    myBrelvikView *v = activeView(Top);
    // Goes through the menu action and not through setSketchMode, so that the check mark is set
    // too. The test looks later at whether it moves back to action 0.
    v->controller()->sketchModeAction(1)->trigger();
    macroAnalizer()->executeLine(QStringLiteral("точка"));
    DialogAnswerer answerer;
    answerer.button(yes ? QMessageBox::Yes : QMessageBox::No);
    // The document is empty, so there is nothing under the pointer to snap to and the question
    // comes up at the click.
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(v->width() / 3, v->height() / 3));
    QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Отключить привязку?")});
    QCOMPARE(answerer.texts(),
             QStringList{QStringLiteral("Не выбраны объекты для текущей привязки. Чтобы их выбрать необходимо "
                                        "навести на них курсор мыши\n\nОтключить привязку?")});
    QCOMPARE(int(sketchMode()), yes ? 0 : 1);
    QCOMPARE(v->controller()->sketchModeAction(0)->isChecked(), yes);
    // Yes takes the point where clicked; No drops the click and the command keeps waiting.
    QCOMPARE(objectsOf(QStringLiteral("Point")).size(), yes ? 1 : 0);
    QCOMPARE(v->pickState(), yes ? 0 : 8);
}

void TestViewWidget::dragsOfDocuments_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("written"); // what the file holds: -1 no file, a document's form, -2 text
    QTest::addColumn<bool>("accepted");
    // A file that isn't on disk can be judged by its suffix only, and upper or lower case makes no
    // difference. With a file on disk the rows further down show that its content decides.
    QTest::newRow("xml") << "text/uri-list" << "a.xml" << -1 << true;
    QTest::newRow("bin") << "text/uri-list" << "b.bin" << -1 << true;
    QTest::newRow("upper case XML") << "text/uri-list" << "A.XML" << -1 << true;
    QTest::newRow("macro") << "text/uri-list" << "m.smac" << -1 << false;
    QTest::newRow("catalogue model") << "brelvik/models" << "model.xml" << -1 << true;
    QTest::newRow("catalogue picture") << "brelvik/models" << "model.png" << -1 << false;
    // A document goes by its content whatever its name, text by none.
    QTest::newRow("XML document without a suffix") << "text/uri-list" << "Кухня" << int(XmlFormatType) << true;
    QTest::newRow("binary document named as a backup") << "text/uri-list" << "план.bak" << int(BinaryFormatType) << true;
    QTest::newRow("catalogue model named .txt") << "brelvik/models" << "К4.txt" << int(XmlFormatType) << true;
    QTest::newRow("text") << "text/uri-list" << "заметки.txt" << -2 << false;
}

void TestViewWidget::dragsOfDocuments()
{
    QFETCH(QString, format);
    QFETCH(QString, file);
    QFETCH(int, written);
    QFETCH(bool, accepted);
    myBrelvikView *v = view(Axo);
    QMimeData data;
    const QString path = m_env.path(file);
    // The codes share one integer: -2 writes plain text, a value from 0 up is the storage format
    // of a real document, and -1 leaves the disk untouched.
    if (written == -2) {
        QVERIFY(m_env.writeFile(file, "не документ"));
    } else if (written >= 0) {
        QVERIFY(brvtest::writeOneObjectDocument(path, written));
    }
    // A drag from the file manager carries URLs. The catalogue's own format carries the path in
    // UTF-8, a zero byte and further data, so the receiver must cut at the zero byte to get a
    // usable path.
    if (format == QLatin1String("text/uri-list"))
        data.setUrls({QUrl::fromLocalFile(path)});
    else
        data.setData(format, path.toUtf8() + QByteArray(1, '\0') + "rest");
    QDragEnterEvent enter(QPoint(30, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The event is refused beforehand, so an accepted state afterwards can come only from the
    // handler.
    enter.ignore();
    QApplication::sendEvent(v, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
}

void TestViewWidget::navigationStates()
{
    myBrelvikView *v = activeView(Axo);
    // Gives the view a state worth returning to: 12, the first point of a circle. Starting from
    // rest, a lost state and a restored one would look the same.
    macroAnalizer()->setInteractionMode(Mode::CircleFirstPoint);
    QCOMPARE(v->pickState(), 12);
    v->startZoom();
    QCOMPARE(v->pickState(), 1);
    QCOMPARE(v->cursor().pixmap().cacheKey(), cursorForMode(4)->pixmap().cacheKey());
    // Window zoom is started while zoom is already on. If the current state were saved here, the
    // end of the gesture would return to zoom, and the circle's step would be lost.
    v->startWindowZoom(); // a navigation state is never saved
    QCOMPARE(v->savedPickState(), 12);
    v->startPan();
    QCOMPARE(v->pickState(), 3);
    // One full drag ends the navigation: the release brings back state 12 and the plain arrow
    // cursor.
    QTest::mousePress(v, Qt::LeftButton, {}, QPoint(100, 100));
    move(v, QPoint(130, 90), Qt::LeftButton);
    QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(130, 90));
    QCOMPARE(v->pickState(), 12);
    QVERIFY(v->cursor().shape() == Qt::ArrowCursor);
    // The middle button pans and returns to the state before.
    QTest::mousePress(v, Qt::MiddleButton, {}, QPoint(100, 100));
    QCOMPARE(v->pickState(), 3);
    QTest::mouseRelease(v, Qt::MiddleButton, {}, QPoint(100, 100));
    QCOMPARE(v->pickState(), 12);
}

void TestViewWidget::windowZoomBelowThreshold()
{
    myBrelvikView *v = activeView(Axo);
    addBox(0, 0, 0, 100);
    m_window->fitAllViews();
    const QVector<double> before = cameraState(v->occtView());
    v->startWindowZoom();
    QTest::mousePress(v, Qt::LeftButton, {}, QPoint(100, 100));
    // A rectangle of 5 by 5 pixels is too small to count as a window. The camera must come out
    // unchanged to the last digit, and the zoom state ends all the same.
    QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(105, 105));
    QCOMPARE(cameraState(v->occtView()), before);
    QCOMPARE(v->pickState(), 0);

    v->startWindowZoom();
    QTest::mousePress(v, Qt::LeftButton, {}, QPoint(100, 100));
    // The frame is drawn by the move and not by the press, and the release takes it down before
    // the zoomed view is looked at.
    move(v, QPoint(200, 180), Qt::LeftButton);
    QVERIFY(v->builder()->shapePreview.displayed);
    QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(200, 180));
    QVERIFY(!v->builder()->shapePreview.displayed);
    QVERIFY(cameraState(v->occtView()) != before);
}

void TestViewWidget::dragWithoutHighlightRotates()
{
    myBrelvikView *v = activeView(Axo);
    double x0, y0, z0;
    v->projection(x0, y0, z0);
    // The document is empty, so nothing is highlighted under the pointer and the drag belongs to
    // the view; over a highlighted object it would move that object.
    QTest::mousePress(v, Qt::LeftButton, {}, QPoint(100, 100));
    // 5 pixels are within the click threshold, so the state stays at rest. The next move, 60
    // pixels to the right of the press, starts the rotation, state 4.
    move(v, QPoint(105, 100), Qt::LeftButton);
    QCOMPARE(v->pickState(), 0);
    move(v, QPoint(160, 120), Qt::LeftButton);
    QCOMPARE(v->pickState(), 4);
    // A further move inside the rotation state, so that the check below doesn't depend on whether
    // the move that started the rotation already turned the view.
    move(v, QPoint(200, 140), Qt::LeftButton);
    QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(200, 140));
    QCOMPARE(v->pickState(), 0);
    double x1, y1, z1;
    v->projection(x1, y1, z1);
    QVERIFY(qAbs(x1 - x0) + qAbs(y1 - y0) + qAbs(z1 - z0) > 1e-3);
}

void TestViewWidget::rayTracingSwitch_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("fast");
    QTest::addColumn<bool>("started");
    // fast allows navigation while ray tracing runs, and started says whether the given version is
    // enough. The refused row asks for fast as well, so it is the version that stops it.
    QTest::newRow("1.5 refused") << 1 << 5 << true << false;
    QTest::newRow("2.0 improved") << 2 << 0 << false << true;
    QTest::newRow("3.3 fast") << 3 << 3 << true << true;
}

void TestViewWidget::rayTracingSwitch()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, fast);
    QFETCH(bool, started);
    myBrelvikView *v = activeView(Axo);
    m_frame.clear();
    m_host.calls.clear();
    DialogAnswerer answerer;
    answerer.button(QMessageBox::Ok);
    // The version is passed in, so a row can act as a driver that the test machine doesn't have.
    v->startRayTracingWithVersion(fast, major, minor);
    if (!started) {
        QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Видеокарта не поддерживается")});
        // 0 is OCCT's rasterization and 1 its ray tracing. After a refusal the method stays at 0
        // and the history stays empty; as nothing was started, the test returns without stopping
        // anything.
        QCOMPARE(viewtoolkit::renderingMethod(v->occtView()), 0);
        QVERIFY(m_frame.history.isEmpty());
        return;
    }
    QCOMPARE(answerer.count(), 0);
    QCOMPARE(m_frame.history,
             QStringList{QStringLiteral("Запустили режим постобработки. Текущая версия OpenGL: %1.%2")
                             .arg(major)
                             .arg(minor)});
    QCOMPARE(viewtoolkit::renderingMethod(v->occtView()), 1);
    QVERIFY(v->controller()->rayTracing());
    // The host is told exactly once, with the same value that navigationAllowed() reports
    // afterwards.
    QCOMPARE(m_host.calls, QVector<bool>{fast});
    QCOMPARE(v->navigationAllowed(), fast);
    const QVector<double> before = cameraState(v->occtView());
    QWheelEvent wheel(QPointF(10, 10), v->mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(v, &wheel);
    QTest::keyClick(v, Qt::Key_Right);
    // Wheel and arrow key must reach the camera in the fast kind and have no effect at all in the
    // improved one, hence equality exactly when fast is false.
    QCOMPARE(cameraState(v->occtView()) == before, !fast);
    v->stopRayTracing();
    QCOMPARE(viewtoolkit::renderingMethod(v->occtView()), 0);
    QVERIFY(!v->controller()->rayTracing());
    QVERIFY(v->navigationAllowed());
    // Stopping hands navigation back, whichever kind was running.
    QCOMPARE(m_host.calls.last(), true);
}

void TestViewWidget::rayTracingWithTheDriversVersion()
{
    myBrelvikView *v = activeView(Axo);
    int major = 0, minor = 0;
    // The same start as in the rows before, but with the version the driver itself reports. The
    // history line must end with those two numbers, for example ": 3.3".
    QVERIFY(viewtoolkit::openGlVersion(v->occtView(), major, minor));
    QVERIFY(major >= 2);
    m_frame.clear();
    v->startRayTracing(true);
    QCOMPARE(m_frame.history.size(), 1);
    QVERIFY(m_frame.history[0].endsWith(QStringLiteral(": %1.%2").arg(major).arg(minor)));
    v->stopRayTracing();
}

void TestViewWidget::perspectiveOfAxisViews()
{
    setPerspectiveViews(true);
    myBrelvikView *v = activeView(Axo);
    v->applyPerspectiveSetting();
    QVERIFY(viewtoolkit::isPerspective(v->occtView()));
    // A view along an axis is drawn orthographic even with the perspective setting on. The setting
    // isn't lost: the return to the general view applies it again.
    v->viewTop();
    QVERIFY(!viewtoolkit::isPerspective(v->occtView()));
    v->viewAxo();
    QVERIFY(viewtoolkit::isPerspective(v->occtView()));
    setPerspectiveViews(false);
}

void TestViewWidget::deleteKeyDeletesTheSelection()
{
    myBrelvikView *v = activeView(Top);
    const int box = addBox(-50, -50, 0, 100);
    // Not selected, and there to show that the key deletes the selection and nothing else.
    const int other = addBox(200, 200, 0, 10);
    m_window->fitAllViews();
    QTest::mouseClick(v, Qt::LeftButton, Qt::ShiftModifier, pixelOf(v, gp_Pnt(0, 0, 50)));
    QCOMPARE(m_window->context()->NbSelected(), 1);
    QTest::keyClick(v, Qt::Key_Delete);
    const TDF_Label root = macroAnalizer()->rootLabel();
    // A deleted object's label can still be looked up by its tag, but it no longer has a driver
    // name. An empty name is how these tests recognise a deleted object.
    QVERIFY(driverName(objectLabel(root, box)).isEmpty());
    QCOMPARE(driverName(objectLabel(root, other)), QStringLiteral("Box"));
    // One undo step brings it back.
    macroAnalizer()->Undo();
    QCOMPARE(driverName(objectLabel(root, box)), QStringLiteral("Box"));
    // Escape outside contour editing goes on to the parent's handling.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Accepted beforehand, so the false value at the end shows that the view let the key pass;
    // only an ignored key event travels on to the parent widget.
    escape.accept();
    QApplication::sendEvent(v, &escape);
    QVERIFY(!escape.isAccepted());
}

void TestViewWidget::moveFromTheObjectMenu()
{
    myBrelvikView *v = activeView(Top);
    addBox(-50, -50, 0, 100);
    m_window->fitAllViews();
    QTest::mouseClick(v, Qt::LeftButton, {}, pixelOf(v, gp_Pnt(0, 0, 50)));
    QVERIFY(v->controller()->hasHighlighted());
    const QString name = macroAnalizer()->objectNames().first();
    // The menu entry turns the highlighted object into the typed form of the command: the object's
    // name goes into the pending text, the highlight is given up, and the view waits in state 36
    // for the vector.
    v->controller()->ConvertClickToMoveObj();
    QVERIFY(!v->controller()->hasHighlighted());
    QVERIFY2(pendingCommand().endsWith(QLatin1Char(' ') + name), qPrintable(pendingCommand()));
    QCOMPARE(v->pickState(), 36);
}

void TestViewWidget::transformsOfTheObjectMenu_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("typed");  // what the user then gives the command
    QTest::addColumn<QString>("factor"); // typed into the factor question
    QTest::addColumn<QVector<double>>("bounds");
    // Turned by 45 degrees about its centre, the box with half sizes 100 and 50 reaches (100 + 50)
    // / sqrt(2) = 106.07 in x and in y.
    const double d = 150 / std::sqrt(2.0);
    // The other rows by hand: mirroring at (100, 0, 0) sends x to 200 - x and negates y and z, so
    // x runs from 100 to 300 and z from -100 to 0. Scaling by 2 about the origin doubles each
    // bound. A quarter turn swaps the x and y extents; both directions give the same bounds, so
    // the rows don't tell them apart.
    QTest::newRow("rotate by a typed angle") << "rotate" << "45" << QString() << QVector<double>{-d, -d, 0, d, d, 100};
    QTest::newRow("mirror at a typed point") << "mirror" << "100 0 0" << QString()
                                             << QVector<double>{100, -50, -100, 300, 50, 0};
    QTest::newRow("scale at a typed point") << "scale" << "0 0 0" << "2" << QVector<double>{-200, -100, 0, 200, 100, 200};
    QTest::newRow("turn by 90") << "+90" << QString() << QString() << QVector<double>{-50, -100, 0, 50, 100, 100};
    QTest::newRow("turn by -90") << "-90" << QString() << QString() << QVector<double>{-50, -100, 0, 50, 100, 100};
}

void TestViewWidget::transformsOfTheObjectMenu()
{
    QFETCH(QString, action);
    QFETCH(QString, typed);
    QFETCH(QString, factor);
    QFETCH(QVector<double>, bounds);
    myBrelvikView *v = activeView(Top);
    // Twice as long in x as in y, so that a quarter turn shows in the bounds; a cube would look
    // unchanged.
    macroAnalizer()->box({-100, -50, 0, 100, 50, 100});
    const int box = macroAnalizer()->lastObjectTag();
    m_window->fitAllViews();
    const QPoint over = pixelOf(v, gp_Pnt(0, 0, 100));
    move(v, over);
    QCOMPARE(v->controller()->highlighted(), QVector<int>{box});
    DialogAnswerer answers;
    // The answer is queued only for the scaling row, the one that asks for a factor in a dialog.
    // The wait further down for pending() to reach 0 makes sure that the question really came.
    if (!factor.isEmpty())
        answers.input(factor);
    PreviewView2 *c = v->controller();
    if (action == QLatin1String("rotate"))
        c->ConvertClickToRotateObj();
    else if (action == QLatin1String("mirror"))
        c->ConvertClickToMirrorObj();
    else if (action == QLatin1String("scale"))
        c->ConvertClickToScaleObj();
    else if (action == QLatin1String("+90"))
        c->Rotate90();
    else
        c->RotateM90();
    QVERIFY(!c->hasHighlighted());
    // The command asks for the rest as when it is typed; the answer continues it.
    if (!typed.isEmpty()) {
        QVERIFY2(!pendingCommand().isEmpty(), qPrintable(m_frame.history.join('#')));
        // Continues the command as the command line would: the words kept so far, a space, then
        // the answer. The quarter turns need no answer and skip this.
        macroAnalizer()->executeLine(pendingCommand() + QLatin1Char(' ') + typed);
    }
    QTRY_COMPARE_WITH_TIMEOUT(answers.pending(), 0, brvtest::kPatienceMs);
    Bnd_Box found;
    BRepBndLib::AddOptimal(objectShape(objectLabel(macroAnalizer()->rootLabel(), box)), found, false, false);
    double x0, y0, z0, x1, y1, z1;
    found.Get(x0, y0, z0, x1, y1, z1);
    const QVector<double> got{x0, y0, z0, x1, y1, z1};
    for (int i = 0; i < 6; ++i)
        QVERIFY2(std::fabs(got[i] - bounds[i]) < 1e-6,
                 qPrintable(QStringLiteral("%1,%2,%3,%4,%5,%6 # ").arg(x0).arg(y0).arg(z0).arg(x1).arg(y1).arg(z1)
                            + m_frame.history.join('#')));
    QCOMPARE(v->pickState(), 0);
    // The same tag and no other: the object was changed in place, without a copy or a leftover
    // helper object.
    QCOMPARE(macroAnalizer()->objectTags(), QVector<int>{box});
}

void TestViewWidget::groupsArePickedWhole()
{
    myBrelvikView *v = activeView(Top);
    const int a = addBox(-50, -50, 0, 100);
    const int b = addBox(100, -50, 0, 50);
    const int single = addBox(-50, 100, 0, 50);
    const TDF_Label root = macroAnalizer()->rootLabel();
    macroAnalizer()->group(::objectName(objectLabel(root, a)) + QLatin1Char(' ')
                           + ::objectName(objectLabel(root, b)));
    m_window->fitAllViews();
    PreviewView2 *c = v->controller();
    const QPoint overA = pixelOf(v, gp_Pnt(0, 0, 100));
    c->pickGroup(overA.x(), overA.y(), v->occtView());
    QVector<int> found = c->highlighted();
    // Sorted because the comparison is about which members are highlighted, not about the order in
    // which the pick lists them.
    std::sort(found.begin(), found.end());
    QCOMPARE(found, (QVector<int>{a, b})); // the members, not the group itself
    // At the same pixel pickSingle stays with the member that was hit, while pickGroup widens the
    // hit to the whole group. For an object outside a group, as below, pickGroup finds just that
    // object.
    c->pickSingle(overA.x(), overA.y(), v->occtView());
    QCOMPARE(c->highlighted(), QVector<int>{a});
    QCOMPARE(c->objectTagAt(overA.x(), overA.y(), v->occtView()), a);
    const QPoint overSingle = pixelOf(v, gp_Pnt(-25, 125, 50));
    c->pickGroup(overSingle.x(), overSingle.y(), v->occtView());
    QCOMPARE(c->highlighted(), QVector<int>{single});
    // A preview under the pointer is no document object: the list stays.
    v->builder()->showWindowRectangle(gp_Pnt(300, 300, 0), gp_Pnt(300, 400, 0), gp_Pnt(400, 400, 0),
                                      gp_Pnt(400, 300, 0));
    const QPoint empty = pixelOf(v, gp_Pnt(-200, -200, 0));
    c->pickGroup(empty.x(), empty.y(), v->occtView());
    QVERIFY(!c->hasHighlighted());
    // 0 means that no document object is there.
    QCOMPARE(c->objectTagAt(empty.x(), empty.y(), v->occtView()), 0);
}

void TestViewWidget::rightClickOpensTheMenuOfTheCase()
{
    myBrelvikView *v = activeView(Top);
    addBox(-50, -50, 0, 100);
    m_window->fitAllViews();
    QMenu *shown = nullptr;
    // A popup menu runs its own event loop and holds up the mouse press that opened it. The zero
    // timer is armed before the press, fires inside that loop, notes which menu is up and closes
    // it, and the press then returns.
    const auto closeNextMenu = [&shown]() {
        QTimer::singleShot(0, [&shown]() {
            shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (shown)
                shown->close();
        });
    };
    closeNextMenu();
    QTest::mousePress(v, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(shown, v->controller()->backgroundMenu());
    // The menu belongs to the controller, so the view it was opened on is remembered for actions
    // that act on that view, such as the background colour.
    QCOMPARE(v->controller()->menuView(), v->occtView());

    QTest::mouseClick(v, Qt::LeftButton, {}, pixelOf(v, gp_Pnt(0, 0, 50)));
    QVERIFY(v->controller()->hasHighlighted());
    // Reset, so that the second check can't pass on the menu noted the first time.
    shown = nullptr;
    closeNextMenu();
    QTest::mousePress(v, Qt::RightButton, {}, pixelOf(v, gp_Pnt(0, 0, 50)));
    QCOMPARE(shown, v->controller()->objectMenu());
    // The highlight outlives the object menu.
    QVERIFY(v->controller()->hasHighlighted());
}

void TestViewWidget::shiftDragSelectsWithARubberBand()
{
    myBrelvikView *v = activeView(Top);
    addBox(-50, -50, 0, 100);
    addBox(200, 200, 0, 10);
    m_window->fitAllViews();
    // The band from (-80, -80) to (80, 80) takes in the cube, which ends at 50, and leaves out the
    // small box at 200.
    const QPoint from = pixelOf(v, gp_Pnt(-80, -80, 0));
    const QPoint to = pixelOf(v, gp_Pnt(80, 80, 0));
    QTest::mousePress(v, Qt::LeftButton, Qt::ShiftModifier, from);
    move(v, to, Qt::LeftButton, Qt::ShiftModifier);
    // The selection follows the move, before the button is released. The band isn't a pick state
    // of its own, so the state stays at rest while it is drawn.
    QCOMPARE(m_window->context()->NbSelected(), 1);
    QVERIFY(v->builder()->shapePreview.displayed);
    QCOMPARE(v->pickState(), 0);
    QTest::mouseRelease(v, Qt::LeftButton, Qt::ShiftModifier, to);
    QVERIFY(!v->builder()->shapePreview.displayed);
    // Control with Shift is no rubber band: the drag turns the view.
    QTest::mousePress(v, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, from);
    move(v, to, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(v->pickState(), 4);
    QTest::mouseRelease(v, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, to);
    QCOMPARE(v->pickState(), 0);
}

void TestViewWidget::leavingClearsTheHighlights()
{
    myBrelvikView *v = activeView(Top);
    addBox(-50, -50, 0, 100);
    m_window->fitAllViews();
    move(v, pixelOf(v, gp_Pnt(0, 0, 50)));
    QVERIFY(v->controller()->hasHighlighted());
    // Sent by hand, since the real pointer is parked off the window and no leave event would come
    // from it.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(v, &leave);
    QVERIFY(!v->controller()->hasHighlighted());
}

void TestViewWidget::smallViewsWaitForTheirSize()
{
    DocumentCommon *single = macroAnalizer()->newDocumentWindow(true);
    single->setGeometry(0, 0, 800, 600);
    single->show();
    QVERIFY(QTest::qWaitForWindowExposed(single, brvtest::kPatienceMs));
    QTRY_VERIFY_WITH_TIMEOUT(!single->view(0)->occtView().IsNull(), brvtest::kPatienceMs);
    // A view with a side under 100 pixels has no OCCT view yet. The next calls check that such a
    // view can still be told to fit its content.
    QVERIFY(single->view(1)->width() < 100 || single->view(1)->height() < 100);
    QVERIFY(single->view(1)->occtView().IsNull());
    single->view(1)->fitAll(); // remembered until the view exists
    // Lays out the four views, which gives the small one its size; its OCCT view is then created,
    // and the fit asked for earlier falls due.
    single->setMultipleViews(false);
    QTRY_VERIFY_WITH_TIMEOUT(!single->view(1)->occtView().IsNull(), brvtest::kPatienceMs);
    single->setModified(false);
    single->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // cleanup closes m_window only, so the extra window is closed here, and the fixture's document
    // is made the active one again for what follows.
    macroAnalizer()->setActiveDocument(m_window->document(), m_window);
}

void TestViewWidget::selectionColourAlternates()
{
    myBrelvikView *v = activeView(Top);
    addBox(-50, -50, 0, 100);
    m_window->fitAllViews();
    QTest::mouseClick(v, Qt::LeftButton, Qt::ShiftModifier, pixelOf(v, gp_Pnt(0, 0, 50)));
    QCOMPARE(m_window->context()->NbSelected(), 1);
    // Each call changes the colour of the selection, so two calls in a row must differ. Comparing
    // the two results avoids relying on a particular colour or on which of them comes first. The
    // selection itself isn't touched.
    v->controller()->updateSelected();
    const Quantity_Color first = m_window->context()->SelectionStyle()->Color();
    v->controller()->updateSelected();
    const Quantity_Color second = m_window->context()->SelectionStyle()->Color();
    QVERIFY(!(first == second));
    QCOMPARE(m_window->context()->NbSelected(), 1);
}

void TestViewWidget::propertiesOpenTheEditDialog()
{
    myBrelvikView *v = activeView(Top);
    const int box = addBox(-50, -50, 0, 100);
    m_window->fitAllViews();
    QTest::mouseClick(v, Qt::LeftButton, {}, pixelOf(v, gp_Pnt(0, 0, 50)));
    QCOMPARE(v->controller()->highlighted(), QVector<int>{box});
    // Properties is taken as the last entry of the object menu; an entry added after it would be
    // triggered here instead.
    QAction *properties = v->controller()->objectMenu()->actions().last();
    QVERIFY(properties->isEnabled());
    // Qt offers no direct way to ask which window an action opened, so the dialog is found as the
    // visible top-level widget that wasn't there before.
    const QWidgetList before = QApplication::topLevelWidgets();
    properties->trigger();
    QWidget *dialog = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!before.contains(widget) && widget->isVisible())
            dialog = widget;
    }
    QVERIFY(dialog);
    // The dialog blocks the other windows, yet trigger() has already returned: it is shown without
    // a nested event loop, which is why no answering timer is needed here.
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The double click edits the same way and ends the command under way.
    macroAnalizer()->executeLine(QStringLiteral("точка"));
    const QWidgetList before2 = QApplication::topLevelWidgets();
    // The point command was started just before so that there is a step to end; the state of rest
    // afterwards shows that the double click ended it.
    QTest::mouseDClick(v, Qt::LeftButton, {}, pixelOf(v, gp_Pnt(0, 0, 50)));
    QCOMPARE(v->pickState(), 0);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!before2.contains(widget) && widget->isVisible())
            widget->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestViewWidget::propertiesOfASplineAreLogged()
{
    myBrelvikView *v = activeView(Top);
    for (const gp_Pnt &p : {gp_Pnt(0, 0, 0), gp_Pnt(50, 40, 0), gp_Pnt(100, 0, 0)})
        macroAnalizer()->point(p.X(), p.Y(), p.Z());
    // The three names joined by spaces are the operands. They are the only objects in the document
    // at this moment, so the whole name list can be passed.
    macroAnalizer()->spline(macroAnalizer()->objectNames().join(QLatin1Char(' ')));
    const QVector<int> splines = objectsOf(QStringLiteral("Spline"));
    QCOMPARE(splines.size(), 1);
    m_window->fitAllViews();
    v->controller()->clearHighlights();
    // The curve starts at its first point, so this pixel lies on it without working out where the
    // curve runs in between.
    const QPoint onCurve = pixelOf(v, gp_Pnt(0, 0, 0));
    v->controller()->pickSingle(onCurve.x(), onCurve.y(), v->occtView());
    QCOMPARE(v->controller()->highlighted(), QVector<int>{splines[0]});
    m_frame.clear();
    const QWidgetList before = QApplication::topLevelWidgets();
    v->controller()->EditObject();
    QCOMPARE(m_frame.history.first(), QStringLiteral("Контрольные точки сплайна:"));
    QVERIFY(m_frame.history.contains(QStringLiteral(" X: 0 Y: 0 Z: 0")));
    QVERIFY(m_frame.history.contains(QStringLiteral(" X: 100 Y: 0 Z: 0")));
    // Nothing new may be visible: the properties of a spline go to the history as a list of
    // control points, and no dialog opens.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(before.contains(widget) || !widget->isVisible());
}

void TestViewWidget::backgroundColourOfTheMenuView_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void TestViewWidget::backgroundColourOfTheMenuView()
{
    QFETCH(bool, accept);
    myBrelvikView *v = activeView(Top);
    QMenu *shown = nullptr;
    // The menu must have been opened on this view before its action is triggered, as the action
    // recolours the view the menu belongs to. The timer closes the menu so that the press returns.
    QTimer::singleShot(0, [&shown]() {
        shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (shown)
            shown->close();
    });
    QTest::mousePress(v, Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(shown);
    QAction *colour = v->controller()->backgroundMenu()->actions().last();
    QVERIFY(colour->isEnabled());
    const Quantity_Color before = v->occtView()->BackgroundColor();
    // Another view's colour, kept to show at the end that only the menu's view was changed.
    const Quantity_Color other = view(Axo)->occtView()->BackgroundColor();
    DialogAnswerer answerer;
    if (accept) {
        answerer.accept();
    } else {
        answerer.reject();
    }
    // The dialog comes up with the view's white; accepting it as it is keeps white, so the
    // accepted case first makes the view grey.
    if (accept)
        v->occtView()->SetBackgroundColor(Quantity_Color(0.5, 0.5, 0.5, Quantity_TOC_sRGB));
    colour->trigger();
    QCOMPARE(answerer.count(), 1);
    double r, g, b;
    v->occtView()->BackgroundColor().Values(r, g, b, Quantity_TOC_sRGB);
    if (accept)
        QVERIFY2(qAbs(r - 127 / 255.0) < 0.01, qPrintable(QString::number(r)));
    else
        QVERIFY(v->occtView()->BackgroundColor().IsEqual(before));
    QVERIFY(view(Axo)->occtView()->BackgroundColor().IsEqual(other));
}

void TestViewWidget::namesCollectedByClicks()
{
    myBrelvikView *v = activeView(Top);
    const int a = addBox(-50, -50, 0, 100);
    const int b = addBox(100, -50, 0, 50);
    const int c = addBox(100, 100, 0, 50);
    const TDF_Label root = macroAnalizer()->rootLabel();
    macroAnalizer()->group(::objectName(objectLabel(root, b)) + QLatin1Char(' ')
                           + ::objectName(objectLabel(root, c)));
    // The group's own name, reached by going up from one of its members.
    const QString groupName = ::objectName(topLevelObjectLabel(objectLabel(root, b)));
    m_window->fitAllViews();
    macroAnalizer()->setInteractionMode(Mode::ObjectNames);
    QCOMPARE(v->pickState(), 27);
    const QPoint overA = pixelOf(v, gp_Pnt(0, 0, 100));
    // The click takes what is highlighted, and highlighting happens on the move, so each click
    // here is preceded by a move to the same pixel.
    move(v, overA);
    QTest::mouseClick(v, Qt::LeftButton, {}, overA);
    QCOMPARE(m_frame.line, ::objectName(objectLabel(root, a)));
    QCOMPARE(m_window->context()->NbSelected(), 1);
    const QPoint overB = pixelOf(v, gp_Pnt(125, -25, 50));
    move(v, overB);
    QTest::mouseClick(v, Qt::LeftButton, {}, overB);
    // A click on a member puts the group's name on the command line, not the member's, because the
    // step collects top-level objects.
    QCOMPARE(m_frame.line, ::objectName(objectLabel(root, a)) + QLatin1Char(' ') + groupName);
    QCOMPARE(m_window->context()->NbSelected(), 3); // the group's leaves join the selection
    // A click beside the objects discards the names.
    const QPoint empty = pixelOf(v, gp_Pnt(-300, 300, 0));
    move(v, empty);
    QTest::mouseClick(v, Qt::LeftButton, {}, empty);
    // A miss drops the whole collection and not just the last name; the line and the selection are
    // emptied together.
    QVERIFY(m_frame.line.isEmpty());
    QCOMPARE(m_window->context()->NbSelected(), 0);
}

void TestViewWidget::contourPartsCollectedByClicks()
{
    myBrelvikView *v = activeView(Top);
    const int first = addLine(gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0));
    const int second = addLine(gp_Pnt(100, 0, 0), gp_Pnt(100, 100, 0));
    addBox(200, 200, 0, 50);
    m_window->fitAllViews();
    const TDF_Label root = macroAnalizer()->rootLabel();
    macroAnalizer()->setInteractionMode(Mode::PathObjects);
    QCOMPARE(v->pickState(), 23);
    // Moves before it clicks, as a user's pointer would, so that the highlight is up to date. The
    // pixel is worked out on each call from the fitted camera.
    const auto clickAt = [&](const gp_Pnt &p) {
        move(v, pixelOf(v, p));
        QTest::mouseClick(v, Qt::LeftButton, {}, pixelOf(v, p));
    };
    clickAt(gp_Pnt(50, 0, 0));
    clickAt(gp_Pnt(100, 50, 0));
    const QString both = ::objectName(objectLabel(root, first)) + QLatin1Char(' ') + ::objectName(objectLabel(root, second));
    QCOMPARE(m_frame.line, both);
    clickAt(gp_Pnt(50, 0, 0)); // already chosen: nothing changes
    QCOMPARE(m_frame.line, both);
    QCOMPARE(m_window->context()->NbSelected(), 2);
    // A wrong kind of object acts like a click beside the objects: both collected lines are
    // dropped.
    clickAt(gp_Pnt(225, 225, 50)); // a box is no contour part
    QVERIFY(m_frame.line.isEmpty());
    QCOMPARE(m_window->context()->NbSelected(), 0);
}

void TestViewWidget::operandContinuesTheCommand()
{
    myBrelvikView *v = activeView(Top);
    const int box = addBox(-50, -50, 0, 100);
    m_window->fitAllViews();
    macroAnalizer()->setInteractionMode(Mode::OneObject);
    // The mode fixes what may be clicked and the pending text fixes which command receives it. The
    // click appends the object's name to this word and continues the command.
    setPendingCommand(QStringLiteral("призма"));
    QCOMPARE(v->pickState(), 35);
    const QPoint over = pixelOf(v, gp_Pnt(0, 0, 100));
    move(v, over);
    QCOMPARE(v->controller()->highlighted(), QVector<int>{box});
    QTest::mouseClick(v, Qt::LeftButton, {}, over);
    QVERIFY2(pendingCommand().startsWith(QStringLiteral("призма ")
                                         + ::objectName(objectLabel(macroAnalizer()->rootLabel(), box))),
             qPrintable(pendingCommand()));
}

void TestViewWidget::objectsNamedLikeNumbersArePicked()
{
    // The picked names go to the command unquoted, and the command takes them as names.
    myBrelvikView *v = activeView(Top);
    const TDF_Label root = macroAnalizer()->rootLabel();
    ::setObjectName(objectLabel(root, addBox(-100, -50, 0, 100)), QStringLiteral("Inf"));
    ::setObjectName(objectLabel(root, addBox(-50, -50, 0, 100)), QStringLiteral("NaN"));
    // The cubes overlap: "Inf" runs from -100 to 0 in x and "NaN" from -50 to 50. The two picks,
    // at x = -75 and x = 25, each hit a part that belongs to one cube only.
    m_window->fitAllViews();
    DialogAnswerer answers; // whether to keep the second body
    answers.alwaysFirstOf({QMessageBox::Yes, QMessageBox::Ok});
    macroAnalizer()->executeLine(QStringLiteral("вычесть"));
    for (const gp_Pnt &p : {gp_Pnt(-75, 0, 100), gp_Pnt(25, 0, 100)}) {
        const QPoint over = pixelOf(v, p);
        move(v, over);
        QTest::mouseClick(v, Qt::LeftButton, {}, over);
    }
    QVERIFY2(!m_frame.history.join('#').contains(QStringLiteral("не конечное число")), qPrintable(m_frame.history.join('#')));
    Bnd_Box box;
    BRepBndLib::AddOptimal(objectShape(macroAnalizer()->findObjectByName(QStringLiteral("Inf"))), box, false, false);
    // Cutting the second cube from the first leaves x from -100 to -50, so the right end at -50
    // proves that both names were taken as objects and in the order of the clicks.
    QVERIFY2(!box.IsVoid() && std::fabs(box.CornerMax().X() + 50) < 1e-6, qPrintable(m_frame.history.join('#')));
}

void TestViewWidget::disbandingByClick()
{
    myBrelvikView *v = activeView(Top);
    const int a = addBox(-50, -50, 0, 100);
    const int b = addBox(100, -50, 0, 50);
    const TDF_Label root = macroAnalizer()->rootLabel();
    macroAnalizer()->group(::objectName(objectLabel(root, a)) + QLatin1Char(' ') + ::objectName(objectLabel(root, b)));
    const int group = macroAnalizer()->lastObjectTag();
    QVERIFY(!isTopLevelObject(objectLabel(root, a)));
    m_window->fitAllViews();
    macroAnalizer()->setInteractionMode(Mode::GroupToBreak);
    QCOMPARE(v->pickState(), 29);
    const QPoint over = pixelOf(v, gp_Pnt(0, 0, 100));
    move(v, over);
    // A click on any member dissolves the group: the members become top-level objects and the
    // group's label loses its driver name. One Undo brings back both sides together.
    QTest::mouseClick(v, Qt::LeftButton, {}, over);
    QVERIFY(isTopLevelObject(objectLabel(root, a)));
    QVERIFY(isTopLevelObject(objectLabel(root, b)));
    QVERIFY(driverName(objectLabel(root, group)).isEmpty());
    QCOMPARE(v->pickState(), 0);
    macroAnalizer()->Undo();
    QVERIFY(!isTopLevelObject(objectLabel(root, a)));
    QCOMPARE(driverName(objectLabel(root, group)), QStringLiteral("Group"));
}

void TestViewWidget::hintsOfObjectSteps()
{
    myBrelvikView *v = activeView(Top);
    const int a = addBox(-50, -50, 0, 100);
    const int b = addBox(100, -50, 0, 50);
    const int line = addLine(gp_Pnt(-100, 200, 0), gp_Pnt(100, 200, 0));
    const TDF_Label root = macroAnalizer()->rootLabel();
    macroAnalizer()->group(::objectName(objectLabel(root, a)) + QLatin1Char(' ') + ::objectName(objectLabel(root, b)));
    const QString groupName = ::objectName(topLevelObjectLabel(objectLabel(root, a)));
    m_window->fitAllViews();
    const QPoint overA = pixelOf(v, gp_Pnt(0, 0, 100));
    const QPoint overLine = pixelOf(v, gp_Pnt(0, 200, 0));
    const QPoint empty = pixelOf(v, gp_Pnt(-300, -300, 0));

    macroAnalizer()->setInteractionMode(Mode::PathObjects);
    // Old text is planted first, so that an empty status shows it was cleared on empty ground and
    // not just left unset.
    m_frame.status = QStringLiteral("прежний");
    move(v, empty);
    QVERIFY(m_frame.status.isEmpty());
    move(v, overA);
    QCOMPARE(m_frame.status, QStringLiteral("Контур по группе не строим. Сначала необходимо извлечь линию для построения."));
    move(v, overLine);
    QCOMPARE(m_frame.status, QStringLiteral("Имя объекта: %1 Его можно добавить в контур.")
                                 .arg(::objectName(objectLabel(root, line))));

    macroAnalizer()->setInteractionMode(Mode::FacesOfSolid);
    move(v, overA);
    // A cube has six faces, which is the count in the message. Unlike when a contour is collected,
    // membership in a group doesn't stand in the way here.
    QCOMPARE(m_frame.status, QStringLiteral("Имя объекта: %1. Его можно разложить на 6 поверхности(ей).")
                                 .arg(::objectName(objectLabel(root, a))));
    move(v, overLine);
    QCOMPARE(m_frame.status, QStringLiteral("Выделенный объект нельзя разбить на поверхности."));

    macroAnalizer()->setInteractionMode(Mode::ObjectNames);
    move(v, overA);
    // The pick highlights both members, and the message names the one that comes first in the
    // list. Reading the list avoids guessing which member that is.
    const int firstMember = v->controller()->highlighted().first(); // the whole group is highlighted
    QCOMPARE(m_frame.status, QStringLiteral("Имя объекта: %1 Объект входит в группу: %2")
                                 .arg(::objectName(objectLabel(root, firstMember)), groupName));

    macroAnalizer()->setInteractionMode(Mode::FirstSegment);
    move(v, overA);
    // The group is given as the reason before the kind of object matters; the line outside a group
    // is offered further down.
    QCOMPARE(m_frame.status, QStringLiteral("Объект невозможно скруглить, т.к. объект включен в группу."));

    macroAnalizer()->setInteractionMode(Mode::GroupToBreak);
    move(v, overLine);
    QCOMPARE(m_frame.status, QStringLiteral("Имя объекта: %1. Объект не входит ни в какие группы.")
                                 .arg(::objectName(objectLabel(root, line))));
    move(v, overA);
    QCOMPARE(m_frame.status, QStringLiteral("Группа: %1. Можно отредактировать").arg(groupName));

    macroAnalizer()->setInteractionMode(Mode::ActiveWall);
    move(v, overA);
    QCOMPARE(m_frame.status, QStringLiteral("Нет подходящих элементов для выбора."));

    // A line is offered for a fillet until it is put in a group, as a click takes it.
    macroAnalizer()->setInteractionMode(Mode::FirstSegment);
    move(v, overLine);
    QCOMPARE(m_frame.status, QStringLiteral("Имя объекта: %1 Можно выбрать для скругления.")
                                 .arg(::objectName(objectLabel(root, line))));
    const int other = addLine(gp_Pnt(-100, 250, 0), gp_Pnt(100, 250, 0));
    macroAnalizer()->group(::objectName(objectLabel(root, line)) + QLatin1Char(' ') +
                           ::objectName(objectLabel(root, other)));
    // The pointer goes away and comes back so that the line is hovered anew after it was grouped;
    // the hint then has to reflect the new state of the document.
    move(v, empty);
    move(v, overLine);
    QCOMPARE(m_frame.status, QStringLiteral("Объект невозможно скруглить, т.к. объект включен в группу."));
}

void TestViewWidget::pointHintsShowCoordinates()
{
    myBrelvikView *v = activeView(Top);
    macroAnalizer()->setInteractionMode(Mode::ControlPoints);
    QCOMPARE(v->pickState(), 54);
    const QPoint at(v->width() / 3, v->height() / 3);
    move(v, at);
    double x, y, z;
    // The expected text is built from the same conversion the view offers, with six significant
    // digits, as the numbers can't be known in advance for a given window size. Only Z is fixed,
    // as 0 on the top view's plane.
    v->viewPlanePoint(at.x(), at.y(), x, y, z);
    QCOMPARE(m_frame.status, QStringLiteral("X = %1   Y = %2   Z = 0 Щелкните для создания новой точки.")
                                 .arg(QString::number(x, 'g', 6), QString::number(y, 'g', 6)));
}

void TestViewWidget::cylinderDiameterByClick()
{
    myBrelvikView *v = activeView(Top);
    addBox(-100, -100, 0, 200);
    m_window->fitAllViews();
    // Both ends of the axis are given, (0, 0, 0) and (0, 0, 50), so only the diameter is open and
    // the view waits in state 18.
    macroAnalizer()->executeLine(QStringLiteral("цилиндр 0 0 0 0 0 50"));
    QCOMPARE(v->pickState(), 18);
    // (40, 30) is sqrt(1600 + 900) = 50 away from the axis, so the cylinder gets a radius of 50
    // and an extent of 100 in x.
    const QPoint at = pixelOf(v, gp_Pnt(40, 30, 0));
    move(v, at);
    QVERIFY(v->builder()->shapePreview.displayed);
    QVERIFY(m_frame.status.startsWith(QStringLiteral("Диаметр: ")));
    QTest::mouseClick(v, Qt::LeftButton, {}, at);
    const QVector<int> cylinders = objectsOf(QStringLiteral("Cylinder"));
    QCOMPARE(cylinders.size(), 1);
    Bnd_Box box;
    // Add may widen the bounds by the shape's tolerance, which is small beside the margin of 2
    // that the rounding to a pixel needs anyway.
    BRepBndLib::Add(objectShape(objectLabel(macroAnalizer()->rootLabel(), cylinders[0])), box);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    QVERIFY2(qAbs((x1 - x0) / 2 - 50) < 2, qPrintable(QString::number(x1 - x0))); // radius |(40, 30)| = 50
    QVERIFY(!v->builder()->shapePreview.displayed); // the command ended and took its preview
}

void TestViewWidget::pickedCommandOfItsOwnDescription()
{
    // A picked command no table of the view knows: registered as a builder library registers
    // its commands, two points picked, the second step's mode waiting in the previewed point
    // state, the preview its own shape function. Clicked in the perspective general view.
    commands::add("тестшар", "testball", "TestBall::create", [](BuilderCall &c) {
        // Builder and preview share ballBetween, so the shape seen while moving is the one the
        // click creates. A null ball ends the command with its message and without setting a tag.
        const TopoDS_Shape ball = ballBetween(c.numbers);
        if (ball.IsNull())
            return QStringLiteral("Шар по таким точкам не строим");
        c.tag = modeling::createSolidObject(c.root, QStringLiteral("TestBall"), c.name, ball, c.appearance).Tag();
        return QStringLiteral("Построили шар");
    }).points(6, Mode::FirstPoint, {{3, 3, Mode::BoxSecond, false}}).named("Шар").previewedBy([](const PreviewCall &p) {
        return ballBetween(p.numbers);
    });
    myBrelvikView *v = generalView(true);
    QCOMPARE(v->occtView()->Type(), V3d_PERSPECTIVE);
    addBox(600, 400, 0, 10); // the floor's far corner, for the view to take in
    addBox(-100, -100, 0, 10);
    m_window->fitAllViews();
    // Both points lie on the floor, z = 0, where a click in the general view is placed.
    const gp_Pnt a(0, 0, 0), b(300, 200, 0);
    // A pixel covers a few units at that distance; the click's point is the floor's under it.
    const double Pixel = 10;

    macroAnalizer()->executeLine(QStringLiteral("тестшар"));
    QCOMPARE(v->pickState(), int(Pick::Point));
    move(v, pixelOf(v, a));
    // The first step of this command has no preview; the shape is shown only from the second step
    // on, when there is a point to measure from.
    QVERIFY(!v->builder()->shapePreview.displayed);
    QTest::mouseClick(v, Qt::LeftButton, {}, pixelOf(v, a));
    QCOMPARE(v->pickState(), int(Pick::PreviewedPoint));
    QVERIFY(pendingCommand().startsWith(QStringLiteral("тестшар ")));

    move(v, pixelOf(v, b));
    QVERIFY(v->builder()->shapePreview.displayed);
    double x0, y0, z0, x1, y1, z1;
    // Reads the shape that the preview object really holds, not one computed again from the
    // pointer.
    boundsOf(Handle(AIS_Shape)::DownCast(v->builder()->shapePreview.object)->Shape()).Get(x0, y0, z0, x1, y1, z1);
    const double diameter = a.Distance(b);
    // The diameter is about 360.56. Each end may be off by one pixel's worth of units, hence twice
    // the margin for the extents, while the centre, the mean of both ends, is held to one.
    QVERIFY2(qAbs(x1 - x0 - diameter) < 2 * Pixel && qAbs(z1 - z0 - diameter) < 2 * Pixel,
             qPrintable(QStringLiteral("%1 %2").arg(x1 - x0).arg(z1 - z0)));
    QVERIFY(gp_Pnt((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2).Distance(gp_Pnt(150, 100, 0)) < Pixel);
    // A displayed flag alone doesn't prove that something is seen, so the picture is searched for
    // the preview's colour as well.
    QVERIFY(!drawnPreview(v).isNull());

    QTest::mouseClick(v, Qt::LeftButton, {}, pixelOf(v, b));
    const QVector<int> balls = objectsOf(QStringLiteral("TestBall"));
    QCOMPARE(balls.size(), 1);
    const TDF_Label ball = objectLabel(macroAnalizer()->rootLabel(), balls[0]);
    // The new object's name begins with the word given to named(), possibly followed by something
    // that makes it unique.
    QVERIFY(::objectName(ball).startsWith(QStringLiteral("Шар")));
    double width = 0;
    QVERIFY(boundsCentre(ball, &width).Distance(gp_Pnt(150, 100, 0)) < Pixel);
    QVERIFY(qAbs(width - diameter) < 2 * Pixel);
    QVERIFY(!v->builder()->shapePreview.displayed); // the command ended and took its preview
    QCOMPARE(v->pickState(), int(Pick::Rest));
}

void TestViewWidget::previewsStartAtTheCommandsOwnPoint_data()
{
    // The command's words, then the answers of its steps up to the previewed one; the point of
    // its own that lies on the preview ("on") or in its middle ("centre").
    QTest::addColumn<QString>("words");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("check");
    // Each entry describes one previewed step. The bar separates the answers of successive steps:
    // "100 100 0|100 100 200" stands for two points given one after the other.
    const struct
    {
        const char *name, *words, *answers;
        int state;
        const char *own, *check;
    } rows[] = {
        {"line", "линия", "100 100 0", Pick::LineEnd, "100 100 0", "on"},
        {"cylinder axis", "цилиндр", "100 100 0", Pick::AxisEnd, "100 100 0", "on"},
        {"cylinder diameter", "цилиндр", "100 100 0|100 100 200", Pick::CylinderDiameter, "100 100 0", "on"},
        {"cone axis", "конус", "100 100 0", Pick::AxisEnd, "100 100 0", "on"},
        {"cone second diameter", "конус", "100 100 0|100 100 200|80", Pick::ConeSecondDiameter, "100 100 0", "on"},
        {"torus axis", "тор", "100 100 0", Pick::AxisEnd, "100 100 0", "on"},
        {"torus tube", "тор", "100 100 0|100 100 10|400", Pick::TorusDiameter, "100 100 0", "centre"},
        {"angle side", "угол", "100 100 0", Pick::AxisEnd, "100 100 0", "on"},
        {"distance", "расстояние", "100 100 0", Pick::AxisEnd, "100 100 0", "on"},
        {"box", "бокс", "100 100 0", Pick::PreviewedPoint, "100 100 0", "on"},
        {"sphere", "сфера", "100 100 0", Pick::SphereDiameter, "100 100 0", "centre"},
        {"circle in a plane", "окружность xy", "100 100 0", Pick::CircleDiameter, "100 100 0", "centre"},
        {"circle about an axis", "окружность2", "100 100 0|100 100 10", Pick::AxisCircleDiameter, "100 100 0",
         "centre"},
        {"circle through three points", "окружность3", "100 100 0|200 150 0", Pick::CircleThirdPoint, "100 100 0",
         "on"},
        {"rectangle", "прямоугольник xy", "100 100 0", Pick::RectangleCorner, "100 100 0", "on"},
        {"arc", "дуга", "100 100 0|200 150 0", Pick::ArcThirdPoint, "100 100 0", "on"},
        {"arc about its centre", "дуга2", "100 100 0|200 100 0", Pick::ArcCentreEnd, "200 100 0", "on"},
    };
    // Each entry becomes two rows. Typed whole, the cylinder's diameter step is reached by
    // "цилиндр 100 100 0 100 100 200" at once; step by step, by the bare word and then two
    // separate answers. Both must lead to the same preview.
    for (const auto &row : rows) {
        const QStringList answers = QString::fromUtf8(row.answers).split(QLatin1Char('|'));
        QTest::addRow("%s, typed whole", row.name)
            << QString::fromUtf8(row.words) + QLatin1Char(' ') + answers.join(QLatin1Char(' ')) << QStringList()
            << row.state << row.own << row.check;
        QTest::addRow("%s, step by step", row.name)
            << QString::fromUtf8(row.words) << answers << row.state << row.own << row.check;
    }
}

void TestViewWidget::previewsStartAtTheCommandsOwnPoint()
{
    // After an earlier command whose point was clicked far away, each previewed step in the
    // perspective general view draws from the points given to the pending command, however
    // they were given; a sphere's click measures its diameter from its own centre.
    QFETCH(QString, words);
    QFETCH(QStringList, answers);
    QFETCH(int, state);
    QFETCH(QString, own);
    QFETCH(QString, check);
    myBrelvikView *v = generalView(true);
    addBox(600, 400, 0, 10);
    addBox(-400, -400, 0, 10);
    m_window->fitAllViews();
    // Leaves a clicked point at (-350, 350), far from the commands' own (100, 100). A preview that
    // still used the last clicked point would start there and miss the checks below.
    macroAnalizer()->executeLine(QStringLiteral("точка"));
    QTest::mouseClick(v, Qt::LeftButton, {}, pixelOf(v, gp_Pnt(-350, 350, 0)));
    QCOMPARE(v->pickState(), int(Pick::Rest));

    macroAnalizer()->executeLine(words);
    // An answer is joined to the words the editor has kept so far, as pendingCommand() grows with
    // each step.
    for (const QString &answer : qAsConst(answers))
        macroAnalizer()->executeLine(pendingCommand() + QLatin1Char(' ') + answer);
    QCOMPARE(v->pickState(), state);
    const QStringList xyz = own.split(QLatin1Char(' '));
    const gp_Pnt point(xyz[0].toDouble(), xyz[1].toDouble(), xyz[2].toDouble());
    const gp_Pnt pointer(300, 250, 0);
    move(v, pixelOf(v, pointer));

    // Most previews are shapes, but a plain line is drawn by a separate line object without one.
    // It is turned into an edge from its two ends, so that both kinds can be measured alike.
    const InteractiveBuilder *b = v->builder();
    TopoDS_Shape preview;
    if (b->shapePreview.displayed) {
        preview = Handle(AIS_Shape)::DownCast(b->shapePreview.object)->Shape();
    } else if (b->firstLine.displayed) {
        Handle(Geom_Point) start, end;
        Handle(AIS_Line)::DownCast(b->firstLine.object)->Points(start, end);
        preview = BRepBuilderAPI_MakeEdge(start->Pnt(), end->Pnt()).Edge();
    }
    QVERIFY2(!preview.IsNull(), qPrintable(m_frame.status));
    // The own point must lie on the preview to within 1e-3. Typed coordinates don't pass through a
    // pixel, so no pixel error has to be allowed for.
    if (check == QLatin1String("on")) {
        BRepExtrema_DistShapeShape distance(BRepBuilderAPI_MakeVertex(point).Vertex(), preview);
        QVERIFY(distance.IsDone());
        QVERIFY2(distance.Value() < 1e-3, qPrintable(QString::number(distance.Value())));
    } else {
        // For round shapes the own point is the centre, and the middle of the bounds gives it for
        // a full circle, sphere or ring.
        double x0, y0, z0, x1, y1, z1;
        boundsOf(preview).Get(x0, y0, z0, x1, y1, z1);
        const gp_Pnt middle((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
        QVERIFY2(middle.Distance(point) < 1e-3, qPrintable(QStringLiteral("%1 %2 %3").arg(middle.X()).arg(middle.Y()).arg(middle.Z())));
    }

    if (state == Pick::SphereDiameter) {
        QTest::mouseClick(v, Qt::LeftButton, {}, pixelOf(v, pointer));
        const QVector<int> spheres = objectsOf(QStringLiteral("Sphere"));
        QCOMPARE(spheres.size(), 1);
        double width = 0;
        const gp_Pnt centre = boundsCentre(objectLabel(macroAnalizer()->rootLabel(), spheres[0]), &width);
        QVERIFY(centre.Distance(point) < 1e-3);
        // From (100, 100) to (300, 250) it is sqrt(200^2 + 150^2) = 250, so the sphere is 500
        // wide. The centre was typed and is exact; only the clicked end carries a pixel's error,
        // which the diameter doubles.
        QVERIFY2(qAbs(width - 2 * point.Distance(pointer)) < 20, qPrintable(QString::number(width)));
    }
    setPerspectiveViews(false);
}

void TestViewWidget::prismOfAPlainRectangleIsRefusedByTheBuilder()
{
    // A rectangle is no contour: the prism step shows nothing over it, and the click reaches
    // the builder, which says why it builds nothing. Its contour makes a prism.
    myBrelvikView *v = generalView(true);
    addBox(600, 400, 0, 10);
    addBox(-400, -400, 0, 10);
    m_window->fitAllViews();
    const TDF_Label root = macroAnalizer()->rootLabel();
    macroAnalizer()->executeLine(QStringLiteral("прямоугольник xy 0 0 0 200 100 0"));
    const QString rectangle = ::objectName(objectLabel(root, macroAnalizer()->lastObjectTag()));
    QCOMPARE(rectangle, QStringLiteral("Прямоугольник"));
    // The newest tag before the refused prism; finding it unchanged afterwards shows that no
    // object was made.
    const int before = macroAnalizer()->lastObjectTag();

    macroAnalizer()->executeLine(QStringLiteral("призма ") + rectangle);
    QCOMPARE(v->pickState(), int(Pick::PrismVector));
    // A point 300 above the middle of the rectangle, so that a prism with a vector straight up
    // would end at the pointer.
    const QPoint top = pixelOf(v, gp_Pnt(100, 50, 300));
    move(v, top);
    // The vector is read out although no shape is shown: the step works, only the rectangle isn't
    // suited for a prism.
    QVERIFY(m_frame.status.startsWith(QStringLiteral("Вектор призмы: ")));
    QVERIFY(!v->builder()->shapePreview.displayed);
    QVERIFY(drawnPreview(v).isNull());
    // Emptied here so that the messages checked below come from the click alone.
    m_frame.history.clear();
    QTest::mouseClick(v, Qt::LeftButton, {}, top);
    const QString history = m_frame.history.join(QLatin1Char('\n'));
    QVERIFY2(history.contains(QStringLiteral("Из объекта Прямоугольник призму не создаем, т.к. он не является "
                                             "контуром или покрытием.")),
             qPrintable(history));
    // The click must be refused for the kind of object. A message that the vector couldn't be
    // determined would mean that the click never got as far as the builder.
    QVERIFY2(!history.contains(QStringLiteral("Не могу определить")), qPrintable(history));
    QCOMPARE(macroAnalizer()->lastObjectTag(), before);
    QCOMPARE(v->pickState(), int(Pick::Rest));

    // The same rectangle turned into a contour object, whose driver is "Path". The same pixel now
    // gives a preview, and the click gives a prism.
    macroAnalizer()->executeLine(QStringLiteral("контур ") + rectangle);
    const QString contour = ::objectName(objectLabel(root, macroAnalizer()->lastObjectTag()));
    QCOMPARE(driverName(objectLabel(root, macroAnalizer()->lastObjectTag())), QStringLiteral("Path"));
    macroAnalizer()->executeLine(QStringLiteral("призма ") + contour);
    move(v, top);
    QVERIFY(v->builder()->shapePreview.displayed);
    QTest::mouseClick(v, Qt::LeftButton, {}, top);
    QCOMPARE(driverName(objectLabel(root, macroAnalizer()->lastObjectTag())), QStringLiteral("Prism"));
    setPerspectiveViews(false);
}

void TestViewWidget::appendingAnEmptyDocumentEndsTheStep()
{
    myBrelvikView *v = activeView(Top);
    const QString empty = m_env.path(QStringLiteral("empty.xml"));
    {
        DocumentCommon *other = macroAnalizer()->newDocumentWindow(true);
        // The extra window is saved without an object in it, which gives a valid document file
        // with nothing to insert. It is then closed, and the fixture's document is made active
        // again before the step begins.
        QVERIFY(other->saveTo(empty));
        other->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        macroAnalizer()->setActiveDocument(m_window->document(), m_window);
    }
    // The file to insert is named in the pending command, so the text is in place before the mode
    // starts the step.
    setPendingCommand(QStringLiteral("append ") + empty);
    macroAnalizer()->setInteractionMode(Mode::InsertionPoint);
    QCOMPARE(v->pickState(), 37);
    DialogAnswerer answerer;
    answerer.button(QMessageBox::Ok);
    // The step is accepted at first, in state 37. The empty file is reported on the first pointer
    // move, when there is nothing to preview, and that also ends the step.
    move(v, QPoint(100, 100));
    QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Ошибка")});
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("В указанном файле нет объектов для вставки")});
    QCOMPARE(v->pickState(), 0);
}

void TestViewWidget::rightButtonTurnsTheMovedObjects()
{
    myBrelvikView *v = activeView(Top);
    const int box = addBox(0, 0, 0, 100);
    m_window->fitAllViews();
    macroAnalizer()->executeLine(QStringLiteral("сдвиг ") + ::objectName(objectLabel(macroAnalizer()->rootLabel(), box)));
    QCOMPARE(v->pickState(), 36);
    const QPoint at = pixelOf(v, gp_Pnt(300, 50, 0));
    move(v, at);
    QVERIFY(v->builder()->shapePreview.displayed);
    QMenu *shown = nullptr;
    // Watches for a menu that isn't meant to appear. Were one to open, the timer would close it so
    // that the press could return, and the check would report it.
    QTimer::singleShot(0, [&shown]() {
        shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (shown)
            shown->close();
    });
    QTest::mousePress(v, Qt::RightButton, {}, at);
    // Without a menu no event loop has run, so the timer is still waiting. It is let run here,
    // while the variable it refers to still exists; only then does the null pointer prove
    // anything.
    QCoreApplication::processEvents();
    QVERIFY(!shown); // no menu in the move step
    // One press adds 45 degrees to the preview, and the click that ends the move applies the turn
    // and the shift together.
    QCOMPARE(v->builder()->previewAngle, 45.0);
    QTest::mouseClick(v, Qt::LeftButton, {}, at);
    QCOMPARE(v->pickState(), 0);
    Bnd_Box bounds;
    BRepBndLib::AddOptimal(objectShape(objectLabel(macroAnalizer()->rootLabel(), box)), bounds, false, false);
    double x0, y0, z0, x1, y1, z1;
    bounds.Get(x0, y0, z0, x1, y1, z1);
    // A square of 100 turned by 45 degrees is 100 * sqrt(2) = 141.42 wide. The margin can be
    // tight, since the angle doesn't depend on a pixel; the position can be off by one.
    QVERIFY(qAbs(x1 - x0 - 141.421356) < 1e-3); // turned by 45 degrees
    QVERIFY2(qAbs((x0 + x1) / 2 - 300) < 5, qPrintable(QString::number((x0 + x1) / 2)));
}

void TestViewWidget::generalViewMovesAndPrismsFollowThePointer_data()
{
    addPerspectiveRows();
}

void TestViewWidget::generalViewMovesAndPrismsFollowThePointer()
{
    // In the axonometric view a box high above the floor moves at its own height with its
    // centre under the pointer, also after a turn; a prism rises to the pointer.
    QFETCH(bool, perspective);
    myBrelvikView *v = generalView(perspective);
    const TDF_Label root = macroAnalizer()->rootLabel();
    // Its centre is at (0, 0, 1050). In a slanted view the floor point under a pixel lies far from
    // the point at that height, so a move worked out on the floor would miss the target clearly.
    const int box = addBox(-50, -50, 1000, 100);
    addBox(600, 400, 0, 10); // the floor's far corner, for the view to take in
    m_window->fitAllViews();
    const auto centre = [&root](int tag) {
        Bnd_Box bounds;
        BRepBndLib::AddOptimal(objectShape(objectLabel(root, tag)), bounds, false, false);
        double x0, y0, z0, x1, y1, z1;
        bounds.Get(x0, y0, z0, x1, y1, z1);
        return gp_Pnt((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
    };
    const auto near = [](const gp_XYZ &a, const gp_XYZ &b, double tolerance) {
        return (a - b).Modulus() < tolerance;
    };
    // A few units: what a pixel of the pointer covers at that distance.
    const double Pixel = 10;
    const auto text = [](const gp_XYZ &p) { return QStringLiteral("%1 %2 %3").arg(p.X()).arg(p.Y()).arg(p.Z()); };

    macroAnalizer()->executeLine(QStringLiteral("сдвиг ") + ::objectName(objectLabel(root, box)));
    QCOMPARE(v->pickState(), 36);
    move(v, pixelOf(v, gp_Pnt(0, 0, 1050)));
    QVERIFY(m_frame.status.startsWith(QStringLiteral("Вектор сдвига: ")));
    // With the pointer on the object's own centre the vector is zero: it is measured from the
    // centre and not from a corner or from the first pointer position.
    QVERIFY2(near(v->builder()->previewVector, gp_XYZ(0, 0, 0), Pixel), qPrintable(m_frame.status));
    const gp_Pnt target(300, 200, 1050);
    const QPoint at = pixelOf(v, target);
    move(v, at);
    QVERIFY2(near(v->builder()->previewVector, gp_XYZ(300, 200, 0), Pixel), qPrintable(m_frame.status));
    const QPoint drawn = drawnPreview(v);
    // The preview is also looked for in the picture, within 12 pixels in x and y together, as a
    // right vector could still go with a shape drawn elsewhere.
    QVERIFY2(!drawn.isNull() && (drawn - at).manhattanLength() < 12,
             qPrintable(QStringLiteral("drawn at %1 %2, pointer %3 %4").arg(drawn.x()).arg(drawn.y()).arg(at.x()).arg(at.y())));
    QTest::mousePress(v, Qt::RightButton, {}, at); // a turn keeps the box under the pointer
    QVERIFY2(near(v->builder()->previewVector, gp_XYZ(300, 200, 0), Pixel), qPrintable(m_frame.status));
    QTest::mouseClick(v, Qt::LeftButton, {}, at);
    QCOMPARE(v->pickState(), 0);
    QVERIFY2(near(centre(box).XYZ(), target.XYZ(), Pixel), qPrintable(text(centre(box).XYZ())));

    macroAnalizer()->executeLine(QStringLiteral("диск2 50 50 0 50 50 10 100"));
    const QString disk = ::objectName(objectLabel(root, macroAnalizer()->lastObjectTag()));
    macroAnalizer()->executeLine(QStringLiteral("призма ") + disk);
    QCOMPARE(v->pickState(), 26);
    const QPoint top = pixelOf(v, gp_Pnt(50, 50, 300));
    move(v, top);
    QVERIFY(m_frame.status.startsWith(QStringLiteral("Вектор призмы: ")));
    QVERIFY2(near(v->builder()->previewVector, gp_XYZ(0, 0, 300), Pixel), qPrintable(m_frame.status));
    QTest::mouseClick(v, Qt::LeftButton, {}, top);
    const int prism = macroAnalizer()->lastObjectTag();
    QCOMPARE(driverName(objectLabel(root, prism)), QStringLiteral("Prism"));
    // A disk at (50, 50) on the floor raised by 300 has its middle at z = 150, so the centre
    // checks both the direction and the height of the prism.
    QVERIFY2(near(centre(prism).XYZ(), gp_XYZ(50, 50, 150), Pixel), qPrintable(text(centre(prism).XYZ())));
    setPerspectiveViews(false);
}

void TestViewWidget::generalViewRotationsFollowThePointer_data()
{
    QTest::addColumn<bool>("perspective");
    QTest::addColumn<QString>("axis");
    QTest::addColumn<double>("boxX");
    for (const bool perspective : {true, false}) {
        const char *kind = perspective ? "perspective" : "orthographic";
        // The axis is the caption of the button pressed in the rotation dialog. With boxX = 0 the
        // box's centre lies on the axis; with 400 it travels on a circle about it.
        QTest::addRow("%s, vertical through the centre", kind) << perspective << QStringLiteral("Плоскость XY") << 0.0;
        QTest::addRow("%s, about OZ through the centre", kind) << perspective << QStringLiteral("Вокруг OZ") << 0.0;
        QTest::addRow("%s, about OZ beside the box", kind) << perspective << QStringLiteral("Вокруг OZ") << 400.0;
    }
}

void TestViewWidget::generalViewRotationsFollowThePointer()
{
    // A box high above the floor, turned in the general view a user gets: the angle read out
    // is the one the pointer sweeps about the axis at the box's height, and the box turns by
    // it; a click before any angle was measured turns nothing and says so.
    QFETCH(bool, perspective);
    QFETCH(QString, axis);
    QFETCH(double, boxX);
    myBrelvikView *v = generalView(perspective);
    const TDF_Label root = macroAnalizer()->rootLabel();
    const TDF_Label box = objectLabel(root, addBox(boxX - 50, -50, 1000, 100));
    addBox(600, 400, 0, 10);
    addBox(-400, -400, 0, 10);
    m_window->fitAllViews();
    // The pivot: on the axis at the box's height; the arm starts along +X (to the box's centre
    // or, with the centre on the axis, half the box).
    const gp_Pnt pivot(axis == QStringLiteral("Вокруг OZ") ? 0 : boxX, 0, 1050);
    // The pixel of a point 400 units from the pivot at the given angle. That far out, an error of
    // 10 units is about 1.4 degrees, which stays within the 1.5 allowed below.
    const auto pointerAt = [&](double degrees) {
        const double r = degrees * M_PI / 180;
        return pixelOf(v, pivot.Translated(gp_Vec(400 * std::cos(r), 400 * std::sin(r), 0)));
    };
    const auto start = [&] {
        // Armed before the command is run, because the dialog blocks executeLine. The first click
        // chooses the axis and the second starts the turning.
        onNextModal([axis](QWidget *dialog) {
            clickButton(dialog, axis);
            clickButton(dialog, QStringLiteral("Вращать"));
        });
        macroAnalizer()->executeLine(QStringLiteral("поворот ") + ::objectName(box));
        QCOMPARE(v->pickState(), int(Pick::RotationAngle));
    };

    start();
    m_frame.clear();
    // A click takes the angle measured by the last move, and there hasn't been one. It is refused
    // with a message, the step goes on, and the box stays where it was.
    QTest::mouseClick(v, Qt::LeftButton, {}, pointerAt(30)); // no pointer move yet: no angle
    QVERIFY2(m_frame.history.join('\n').contains(QStringLiteral("Не могу определить угол поворота.")),
             qPrintable(m_frame.history.join('\n')));
    QVERIFY(!m_frame.history.join('\n').contains(QStringLiteral("Повернули")));
    QCOMPARE(v->pickState(), int(Pick::RotationAngle));
    QVERIFY(boundsCentre(box).Distance(gp_Pnt(boxX, 0, 1050)) < 1e-6);

    // Angles on both sides of zero and beyond a right angle: the measured angle is signed, so the
    // last one must read -135 and not 225.
    for (const double degrees : {30.0, 100.0, 170.0, -60.0, -135.0}) {
        move(v, pointerAt(degrees));
        QVERIFY2(m_frame.status.startsWith(QStringLiteral("Угол поворота: ")), qPrintable(m_frame.status));
        QVERIFY2(qAbs(v->builder()->previewAngle - degrees) < 1.5,
                 qPrintable(QStringLiteral("%1: %2").arg(degrees).arg(m_frame.status)));
    }
    // Goes back to 30 degrees, since the loop left the preview at -135 and the click applies the
    // angle of the last move.
    move(v, pointerAt(30));
    m_frame.clear();
    QTest::mouseClick(v, Qt::LeftButton, {}, pointerAt(30));
    QCOMPARE(v->pickState(), 0);
    QVERIFY2(m_frame.history.join('\n').contains(QStringLiteral("Повернули 1 объекта(ов).")),
             qPrintable(m_frame.history.join('\n')));
    double width = 0;
    const gp_Pnt centre = boundsCentre(box, &width);
    // For the box beside the axis the centre goes from (400, 0) to (346.4, 200). With the pivot in
    // the centre the arm is zero, and the expected place is the old one.
    const gp_Pnt expected = pivot.Translated(gp_Vec(pivot, gp_Pnt(boxX, 0, 1050)).Rotated(gp::OZ(), M_PI / 6));
    QVERIFY2(centre.Distance(expected) < 5, qPrintable(QStringLiteral("%1 %2 %3").arg(centre.X()).arg(centre.Y()).arg(centre.Z())));
    QVERIFY2(qAbs(width - 100 * (std::cos(M_PI / 6) + std::sin(M_PI / 6))) < 2, qPrintable(QString::number(width)));
    setPerspectiveViews(false);
}

void TestViewWidget::generalViewMirrorPointIsAtTheObjectsHeight_data()
{
    addPerspectiveRows();
}

void TestViewWidget::generalViewMirrorPointIsAtTheObjectsHeight()
{
    // The point of symmetry under the pointer lies at the raised box's height: over the box's
    // centre the box maps onto itself, elsewhere it lands twice as far at the same height.
    QFETCH(bool, perspective);
    myBrelvikView *v = generalView(perspective);
    const TDF_Label root = macroAnalizer()->rootLabel();
    const TDF_Label box = objectLabel(root, addBox(-50, -50, 1000, 100));
    addBox(600, 400, 0, 10);
    m_window->fitAllViews();
    macroAnalizer()->executeLine(QStringLiteral("симметрия ") + ::objectName(box));
    QCOMPARE(v->pickState(), int(Pick::MirrorPoint));
    m_frame.clear();
    // As with the rotation, the point comes from a move, so a click before the first one is
    // refused and the step keeps waiting.
    QTest::mouseClick(v, Qt::LeftButton, {}, pixelOf(v, gp_Pnt(0, 0, 1050))); // no point yet
    QVERIFY2(m_frame.history.join('\n').contains(QStringLiteral("Не могу определить точку симметрии.")),
             qPrintable(m_frame.history.join('\n')));
    QCOMPARE(v->pickState(), int(Pick::MirrorPoint));
    move(v, pixelOf(v, gp_Pnt(0, 0, 1050)));
    QVERIFY(m_frame.status.startsWith(QStringLiteral("Точка симметрии: ")));
    // Over the centre of the raised box the point is at z = 1050. A point taken from the floor
    // under this pixel would have z = 0 and lie far to the side.
    QVERIFY2(v->builder()->previewVector.IsEqual(gp_XYZ(0, 0, 1050), 10), qPrintable(m_frame.status));
    const gp_Pnt point(150, 100, 1050);
    move(v, pixelOf(v, point));
    QVERIFY2(v->builder()->previewVector.IsEqual(point.XYZ(), 10), qPrintable(m_frame.status));
    QTest::mouseClick(v, Qt::LeftButton, {}, pixelOf(v, point));
    QCOMPARE(v->pickState(), 0);
    const gp_Pnt centre = boundsCentre(box);
    // The mirrored centre is twice the point minus the old centre: (300, 200, 2100) - (0, 0, 1050)
    // = (300, 200, 1050). An error in the picked point is doubled in the same way, so the margin
    // is 20 here against 10 for the point.
    QVERIFY2(centre.Distance(gp_Pnt(300, 200, 1050)) < 20,
             qPrintable(QStringLiteral("%1 %2 %3").arg(centre.X()).arg(centre.Y()).arg(centre.Z())));
    setPerspectiveViews(false);
}

void TestViewWidget::objectMenuMoveKeepsTheCentreUnderThePointer_data()
{
    addPerspectiveRows();
}

void TestViewWidget::objectMenuMoveKeepsTheCentreUnderThePointer()
{
    // "Передвинуть" of a raised box in the general view: it moves at its own height with its
    // centre under the pointer, and stays there when clicked.
    QFETCH(bool, perspective);
    myBrelvikView *v = generalView(perspective);
    const TDF_Label root = macroAnalizer()->rootLabel();
    const TDF_Label box = objectLabel(root, addBox(-50, -50, 1000, 100));
    addBox(600, 400, 0, 10);
    addBox(-400, -400, 0, 10);
    m_window->fitAllViews();
    // The moves follow one another without a reset, so the second and third start from where the
    // box was last put; a vector kept from an earlier move would show.
    for (const gp_Pnt &target : {gp_Pnt(300, 200, 1050), gp_Pnt(-100, 200, 1050), gp_Pnt(300, -150, 1050)}) {
        QVERIFY(v->startObjectMove(box.Tag()));
        const QPoint at = pixelOf(v, target);
        move(v, at);
        if (target.X() == 300 && target.Y() == 200) {
            const QPoint drawn = drawnPreview(v);
            QVERIFY2(!drawn.isNull() && (drawn - at).manhattanLength() < 12,
                     qPrintable(QStringLiteral("drawn at %1 %2, pointer %3 %4").arg(drawn.x()).arg(drawn.y()).arg(at.x()).arg(at.y())));
        }
        QTest::mouseClick(v, Qt::LeftButton, {}, at);
        QCOMPARE(v->pickState(), 0);
        const gp_Pnt centre = boundsCentre(box);
        QVERIFY2(centre.Distance(target) < 10,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(centre.X()).arg(centre.Y()).arg(centre.Z())));
        // A second measure of the same thing, on the screen: however many units a pixel covers at
        // that distance, the new centre must be within two pixels of the click.
        QVERIFY2((pixelOf(v, centre) - at).manhattanLength() <= 2, "the centre is under the pointer");
    }
    setPerspectiveViews(false);
}

void TestViewWidget::saveAndQuitWithBothViewsSavesTheProject_data()
{
    addPerspectiveRows();
}

void TestViewWidget::saveAndQuitWithBothViewsSavesTheProject()
{
    // "Сохранить и выйти" on a project the order made as an empty file, both saved views
    // ticked, after the view was turned: the project is written, each view's picture is
    // taken from exactly that view, the order's data are written, and the user's own view
    // comes back.
    QFETCH(bool, perspective);
    myBrelvikView *v = generalView(perspective);
    addBox(0, 0, 0, 300);
    m_window->fitAllViews();
    v->startRotation();
    const QPoint from(v->width() / 2, v->height() / 2);
    QTest::mousePress(v, Qt::LeftButton, {}, from);
    move(v, from + QPoint(120, 50), Qt::LeftButton);
    QTest::mouseRelease(v, Qt::LeftButton, {}, from + QPoint(120, 50));
    // Taken after the rotation is finished and before the command changes the camera for its
    // pictures. The up direction is kept separately because cameraState doesn't contain it.
    const QVector<double> turned = cameraState(v->occtView());
    const gp_Dir turnedUp = v->occtView()->Camera()->Up();

    // Two views, looked at from (1, 1, 1) and from (0, 1, 0). Ownership passes on with the call
    // below, so the array isn't deleted here; the list is replaced by an empty one at the end of
    // the test.
    auto *presets = new ViewPreset[2]; // the program-wide list takes it over
    presets[0].Name = QStringLiteral("Общий вид");
    presets[0].ViewID = 1;
    presets[0].XV = presets[0].YV = presets[0].ZV = 1;
    presets[0].CurrFilter = true;
    presets[1].Name = QStringLiteral("Спереди");
    presets[1].ViewID = 2;
    presets[1].YV = 1;
    presets[1].CurrFilter = true;
    setViewPresets(presets, 2);
    // The project exists but is 0 bytes long. The size checked after the command therefore shows
    // that it was written, where mere existence would not.
    const QString project = m_env.path(QStringLiteral("Проект 7.xml"));
    QFile empty(project);
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    m_window->setFileName(project);
    QStringList pictureDirections;
    // Ticks the views and presses OK inside the dialog that the command opens. If the dialog is
    // still visible after that, it is accepted directly, so the command can't stay blocked in it.
    onNextModal([](QWidget *dialog) {
        for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
            box->click();
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text().remove(QLatin1Char('&')) == QStringLiteral("OK") || button->text() == QStringLiteral("&OK"))
                button->click();
        if (dialog->isVisible())
            qobject_cast<QDialog *>(dialog)->accept();
    });
    DialogAnswerer failures; // a failure would be said in a box
    failures.always(QMessageBox::Ok);
    macroAnalizer()->executeLine(QStringLiteral("saveandquit"));
    QVERIFY2(failures.texts().isEmpty(), qPrintable(failures.texts().join('\n')));
    QVERIFY2(QFileInfo(project).size() > 0, "the project is written");
    Handle(TDocStd_Document) saved;
    // Read back with the editor's own loader, as a file of some size could still be no document.
    openOcafDocument(saved, project, XmlFormatType);
    QVERIFY(!saved.IsNull());
    closeOcafDocument(saved);
    // A picture's name starts with the view's ViewID, followed by the project's base name.
    for (const char *picture : {"1_Проект 7.jpg", "2_Проект 7.jpg"}) {
        const QImage image(m_env.path(QString::fromUtf8(picture)));
        QVERIFY2(!image.isNull() && image.width() > 50, picture);
    }
    QVERIFY(QFileInfo::exists(m_env.path(QStringLiteral("Проект 7.db"))));
    // The user's turned view, up and all, is back.
    QCOMPARE(cameraState(v->occtView()), turned);
    QVERIFY(v->occtView()->Camera()->Up().IsEqual(turnedUp, 1e-9));
    setViewPresets(nullptr, 0);
    // Cleared before cleanup, and the preset list before it, so that nothing of the order reaches
    // the next row.
    m_window->setModified(false);
    setPerspectiveViews(false);
}

void TestViewWidget::presetViewsAreExactAfterARotation_data()
{
    QTest::addColumn<bool>("perspective");
    QTest::addColumn<int>("preset");
    QTest::addColumn<QVector<double>>("towardsEye");
    QTest::addColumn<QVector<double>>("up");
    const char *names[7] = {"axonometric", "front", "top", "right", "left", "back", "bottom"};
    // Directions from the scene to the eye, in the order of the names: the front view is seen from
    // +Y and the right one from -X.
    const QVector<QVector<double>> eyes = {{1, 1, 1}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    // The axonometric up is (-1, -1, 2) / sqrt(6): of length 1, at a right angle to (1, 1, 1)
    // because -1 - 1 + 2 = 0, and leaning towards +Z. That is Z pointing straight up on the
    // screen.
    const double k = 1 / std::sqrt(6.0);
    const QVector<QVector<double>> ups = {{-k, -k, 2 * k}, {0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}};
    for (const bool perspective : {true, false})
        for (int i = 0; i < 7; ++i)
            QTest::addRow("%s, %s", perspective ? "perspective" : "orthographic", names[i])
                << perspective << i << eyes[i] << ups[i];
}

void TestViewWidget::presetViewsAreExactAfterARotation()
{
    // "Вращение" dragged over the view, then a preset view: the preset looks exactly along its
    // direction with its own up, untwisted, at the scene it looked at before.
    QFETCH(bool, perspective);
    QFETCH(int, preset);
    QFETCH(QVector<double>, towardsEye);
    QFETCH(QVector<double>, up);
    myBrelvikView *v = generalView(perspective);
    addBox(-100, -100, 0, 200);
    addBox(600, 400, 0, 10);
    m_window->fitAllViews();
    // A point within the area of the two boxes, used at the end to see whether the preset still
    // has the scene in view.
    const gp_Pnt scene(300, 200, 100);
    v->startRotation();
    const QPoint from(v->width() / 2, v->height() / 2);
    QTest::mousePress(v, Qt::LeftButton, {}, from);
    move(v, from + QPoint(90, 40), Qt::LeftButton);
    move(v, from + QPoint(160, 70), Qt::LeftButton);
    QTest::mouseRelease(v, Qt::LeftButton, {}, from + QPoint(160, 70));
    // The drag did turn the view, twist and all.
    const gp_Dir turned = v->occtView()->Camera()->Direction();
    // Proves that the drag turned the camera away from the general direction by more than 0.05;
    // otherwise the axonometric row would pass without the preset doing anything.
    QVERIFY(!turned.IsEqual(gp_Dir(-1, -1, -1), 0.05));
    // In the same order as the names, eyes and ups of the data function, as one index serves the
    // four lists.
    void (DocumentCommon::*presets[7])() = {&DocumentCommon::viewAxo,  &DocumentCommon::viewFront,
                                            &DocumentCommon::viewTop,  &DocumentCommon::viewRight,
                                            &DocumentCommon::viewLeft, &DocumentCommon::viewBack,
                                            &DocumentCommon::viewBottom};
    (m_window->*presets[preset])();
    const Handle(Graphic3d_Camera) camera = v->occtView()->Camera();
    // The camera's direction runs from the eye into the scene, opposite to the direction in the
    // table, hence the reversal.
    const gp_Dir wanted = gp_Dir(towardsEye[0], towardsEye[1], towardsEye[2]).Reversed();
    const gp_Dir wantedUp(up[0], up[1], up[2]);
    const auto text = [](const gp_Dir &d) { return QStringLiteral("%1 %2 %3").arg(d.X()).arg(d.Y()).arg(d.Z()); };
    QVERIFY2(camera->Direction().IsEqual(wanted, 1e-9), qPrintable(text(camera->Direction())));
    QVERIFY2(camera->Up().IsEqual(wantedUp, 1e-9), qPrintable(text(camera->Up())));
    // Of the seven presets only the first, the general view, follows the perspective setting; the
    // six along an axis are orthographic in either row.
    QCOMPARE(viewtoolkit::isPerspective(v->occtView()), perspective && preset == 0);
    // The scene stays on the screen.
    const QPoint seen = pixelOf(v, scene);
    QVERIFY2(v->rect().contains(seen), qPrintable(QStringLiteral("%1 %2").arg(seen.x()).arg(seen.y())));
    setPerspectiveViews(false);
}

void TestViewWidget::placedFurnitureIsSeenUnderThePointer()
{
    // A cabinet being placed in a room, in the perspective general view a user gets: its
    // picture runs along the active wall with the pointer, not only its final place.
    setPerspectiveViews(true);
    myBrelvikView *v = activeView(Axo);
    v->applyPerspectiveSetting();
    const TDF_Label root = macroAnalizer()->rootLabel();
    macroAnalizer()->room(3000, 2500, 2000, 2130, true);
    // A cabinet 600 wide, its back (contact edge 0) from (0, 0) to (600, 0), edge 1 back again.
    macroAnalizer()->box({0, 0, 0, 600, 500, 800});
    // A group of one box. The contacts are attached to the group, so that it moves as one piece of
    // furniture.
    macroAnalizer()->group(::objectName(objectLabel(root, macroAnalizer()->lastObjectTag())));
    const TDF_Label cabinet = objectLabel(root, macroAnalizer()->lastObjectTag());
    // Each contact is an edge by its two ends and its number: edge 0 runs from (0, 0) to (600, 0),
    // and edge 1 the same way back.
    LineCommand().createContact(cabinet, 0, 0, 0, 600, 0, 0, 0);
    LineCommand().createContact(cabinet, 600, 0, 0, 0, 0, 0, 1);
    m_window->fitAllViews();
    QVERIFY(v->startObjectMove(cabinet.Tag()));
    // Mode 1 is the placement along a wall. In a free move the cabinet would follow the pointer
    // off the wall, and the expected places below wouldn't hold.
    QCOMPARE(v->builder()->placementMode, 1);
    // The pointer on the front wall at x: the cabinet's back runs from x - 300 to x + 300,
    // pushed back into the room (0 to 3000) at the wall's ends.
    const QVector<QPair<double, double>> runs = {{500, 500}, {2900, 2700}, {100, 300}, {-400, 300}, {1900, 1900}};
    for (const auto &run : runs) {
        const double x = run.first;
        move(v, pixelOf(v, gp_Pnt(x, 0, 1000)));
        // The middle of the cabinet standing at the wall: half its depth of 500 and half its
        // height of 800. The centre of the drawn pixels isn't exactly the projected middle in
        // perspective, so 40 pixels are allowed.
        const QPoint expected = pixelOf(v, gp_Pnt(run.second, 250, 400));
        const QPoint drawn = drawnPreview(v);
        QVERIFY2(!drawn.isNull() && (drawn - expected).manhattanLength() < 40,
                 qPrintable(QStringLiteral("%1: drawn at %2 %3, expected %4 %5")
                                .arg(x).arg(drawn.x()).arg(drawn.y()).arg(expected.x()).arg(expected.y())));
    }
    QTest::mouseClick(v, Qt::LeftButton, {}, pixelOf(v, gp_Pnt(1900, 0, 1000)));
    QCOMPARE(v->pickState(), 0);
    QVector<int> members;
    groupMemberTags(cabinet, members);
    Bnd_Box bounds;
    BRepBndLib::Add(objectShape(objectLabel(root, members.first())), bounds);
    // A click at x = 1900 puts the left side at 1900 - 300 = 1600, with the back on the wall at y
    // = 0. The position is read from the box in the group, since that is where the solid is.
    QVERIFY2(qAbs(bounds.CornerMin().X() - 1600) < 30 && qAbs(bounds.CornerMin().Y()) < 1,
             qPrintable(QStringLiteral("%1 %2").arg(bounds.CornerMin().X()).arg(bounds.CornerMin().Y())));
    setPerspectiveViews(false);
}

void TestViewWidget::dragMovesTheHighlightedObject()
{
    myBrelvikView *v = activeView(Front);
    const int box = addBox(0, 0, 0, 100);
    const int other = addBox(300, 0, 0, 50);
    m_window->fitAllViews();
    const TDF_Label root = macroAnalizer()->rootLabel();
    const QPoint over = pixelOf(v, gp_Pnt(50, 0, 50));
    move(v, over);
    QCOMPARE(v->controller()->highlighted(), QVector<int>{box});
    QTest::mousePress(v, Qt::LeftButton, {}, over);
    const QPoint to = pixelOf(v, gp_Pnt(150, 0, 250));
    // 20 pixels are beyond the click threshold. As the box was highlighted at the press, the drag
    // becomes a move of it, state 5, and not a rotation of the view.
    move(v, over + QPoint(20, 0), Qt::LeftButton); // the drag turns into a move
    QCOMPARE(v->pickState(), 5);
    // The object itself is hidden while its preview moves, and it is shown again once the move has
    // ended.
    QVERIFY(!shown(m_window, box));
    move(v, to, Qt::LeftButton);
    QVERIFY(v->builder()->shapePreview.displayed);
    QTest::mouseRelease(v, Qt::LeftButton, {}, to);
    QCOMPARE(v->pickState(), 0);
    Bnd_Box bounds;
    BRepBndLib::AddOptimal(objectShape(objectLabel(root, box)), bounds, false, false);
    double x0, y0, z0, x1, y1, z1;
    bounds.Get(x0, y0, z0, x1, y1, z1);
    // In the front view the object keeps its depth and follows the pointer in x and z.
    QVERIFY(qAbs(y0) < 1e-6 && qAbs(y1 - 100) < 1e-6);
    QVERIFY2(qAbs((x0 + x1) / 2 - 150) < 3 && qAbs((z0 + z1) / 2 - 250) < 3,
             qPrintable(QStringLiteral("%1 %2").arg((x0 + x1) / 2).arg((z0 + z1) / 2)));
    QVERIFY(shown(m_window, box));

    // A copy from the object menu leaves the source where it is.
    move(v, pixelOf(v, gp_Pnt(325, 0, 25)));
    QCOMPARE(v->controller()->highlighted(), QVector<int>{other});
    // Takes the highlighted object as the source, so the move before it is needed. Unlike in a
    // move, the source stays visible.
    QVERIFY(v->startObjectCopy());
    QCOMPARE(v->pickState(), 6);
    QVERIFY(shown(m_window, other));
    move(v, pixelOf(v, gp_Pnt(325, 0, 400)));
    QTest::mouseClick(v, Qt::LeftButton, {}, pixelOf(v, gp_Pnt(325, 0, 400)));
    // Two boxes were there and the copy makes three.
    QCOMPARE(objectsOf(QStringLiteral("Box")).size(), 3);

    // A move given up (Escape in the main window) shows the object where it was.
    move(v, pixelOf(v, gp_Pnt(325, 0, 25)));
    // Tag 0 stands for the highlighted object; a nonzero tag, as in the tests of the general view,
    // names the object directly.
    QVERIFY(v->startObjectMove(0));
    QVERIFY(!shown(m_window, other));
    macroAnalizer()->cancelCommand();
    QVERIFY(shown(m_window, other));
    QCOMPARE(v->pickState(), 0);
}

void TestViewWidget::contourEditing_data()
{
    QTest::addColumn<bool>("complete");
    QTest::newRow("completed") << true;
    QTest::newRow("cancelled") << false;
}

void TestViewWidget::contourEditing()
{
    QFETCH(bool, complete);
    myBrelvikView *v = activeView(Top);
    addBox(-300, -300, -10, 600); // gives the view its extent
    addLine(gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0));
    addLine(gp_Pnt(100, 0, 0), gp_Pnt(100, 100, 0));
    const QStringList names = macroAnalizer()->objectNames();
    // The names come in the order of creation: index 0 is the large box, and 1 and 2 are the two
    // lines that form the contour.
    macroAnalizer()->path(names[1] + QLatin1Char(' ') + names[2]);
    const QVector<int> paths = objectsOf(QStringLiteral("Path"));
    QCOMPARE(paths.size(), 1);
    const TDF_Label root = macroAnalizer()->rootLabel();
    const QString name = ::objectName(objectLabel(root, paths[0]));
    m_window->fitAllViews();

    // The mode reads the contour's name from the pending command, so the text is set first.
    setPendingCommand(QStringLiteral("editpath ") + name);
    macroAnalizer()->setInteractionMode(Mode::PathMarkers);
    QCOMPARE(v->pickState(), 51);
    PreviewView2 *c = v->controller();
    QVERIFY(c->pathEditActive());
    QCOMPARE(c->segmentKinds().size(), 2);
    // Two segments have four ends, but the corner at (100, 0, 0) belongs to both, which leaves
    // three places to drag.
    QCOMPARE(c->markerCount(), 3); // the shared corner has one marker
    QVERIFY(!shown(m_window, paths[0]));

    const QPoint corner = pixelOf(v, gp_Pnt(100, 0, 0));
    move(v, corner);
    QTest::mousePress(v, Qt::LeftButton, {}, corner);
    move(v, pixelOf(v, gp_Pnt(150, 50, 0)), Qt::LeftButton);
    QTest::mouseRelease(v, Qt::LeftButton, {}, pixelOf(v, gp_Pnt(150, 50, 0)));
    // Both segments that share the corner moved it.
    int moved = 0;
    // Each segment's values are a flat list of x, y, z triples, and the loop bound keeps it from
    // reading past an incomplete one. Ends near (150, 50) are counted; if the corner came apart,
    // one of the two segments would keep its end at (100, 0).
    for (const QVector<double> &values : c->segmentPoints()) {
        for (int i = 0; i + 2 < values.size(); i += 3)
            moved += qAbs(values[i] - 150) < 3 && qAbs(values[i + 1] - 50) < 3 ? 1 : 0;
    }
    QCOMPARE(moved, 2);

    if (complete)
        c->completePathEdit();
    else
        QTest::keyClick(v, Qt::Key_Escape);
    QVERIFY(!c->pathEditActive());
    QCOMPARE(v->pickState(), 0);
    QCOMPARE(c->markerCount(), 0);
    const QVector<int> after = objectsOf(QStringLiteral("Path"));
    // Either way there is one contour with the old name afterwards. It is looked up anew rather
    // than by its old tag, as completing the edit may have made it again.
    QCOMPARE(after.size(), 1);
    QCOMPARE(::objectName(objectLabel(root, after[0])), name);
    QCOMPARE(objectsOf(QStringLiteral("Line")).size(), 0); // the temporary segments are gone
    const QVector<double> vertices = vertexCoordinates(objectShape(objectLabel(root, after[0])));
    bool hasMovedCorner = false;
    for (int i = 0; i + 2 < vertices.size(); i += 3)
        hasMovedCorner |= qAbs(vertices[i] - 150) < 3 && qAbs(vertices[i + 1] - 50) < 3;
    QCOMPARE(hasMovedCorner, complete);
    QVERIFY(shown(m_window, after[0]));

    if (!complete)
        return;
    // The edit was one undo step: one Undo gives back the contour as it was, alone.
    macroAnalizer()->executeLine(QStringLiteral("undo"));
    const QVector<int> undone = objectsOf(QStringLiteral("Path"));
    QCOMPARE(undone.size(), 1);
    QCOMPARE(::objectName(objectLabel(root, undone[0])), name);
    QCOMPARE(objectsOf(QStringLiteral("Line")).size(), 0);
    const QVector<double> original = vertexCoordinates(objectShape(objectLabel(root, undone[0])));
    bool cornerMoved = false;
    for (int i = 0; i + 2 < original.size(); i += 3)
        cornerMoved |= qAbs(original[i] - 150) < 3 && qAbs(original[i + 1] - 50) < 3;
    QVERIFY(!cornerMoved);
}

void TestViewWidget::contourOfAMissingPrototypeChangesNothing()
{
    // A prototype's contour (a group with its segment records) whose prototype is not in
    // the library: completing the edit warns and leaves the document as it was.
    myBrelvikView *v = activeView(Top);
    addBox(-300, -300, -10, 600);
    const int member = addLine(gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0));
    const TDF_Label root = macroAnalizer()->rootLabel();
    // The label writes below need an open command, and committing it makes them one undo step,
    // which the baseline counted afterwards includes.
    macroAnalizer()->openCommand();
    int groupTag = 0;
    createGroupObject(groupTag, root, {member}, QStringLiteral("Шкаф"));
    const TDF_Label group = objectLabel(root, groupTag);
    setTextAt(group, {4, 2}, QStringLiteral("Proto"));
    setTextAt(group, {4, 2, 0}, QStringLiteral("Шкафы 77 1 600"));
    setTextAt(group, {4, 3}, QStringLiteral("GeomInfo"));
    // Segment records are joined with a plus sign, each a kind followed by its coordinates. These
    // two lines meet at (100, 0, 0) and give the two segments that the edit reports.
    setTextAt(group, {4, 3, 0}, QStringLiteral("Line 0 0 0 100 0 0+Line 100 0 0 100 100 0"));
    macroAnalizer()->commitCommand();
    m_window->fitAllViews();
    // Undo steps and objects are counted after the setup, so that the comparison at the end
    // measures only what the failed edit did.
    const int undos = macroAnalizer()->activeDocument()->GetAvailableUndos();
    const int objects = macroAnalizer()->objectTags().size();

    setPendingCommand(QStringLiteral("editpath Шкаф"));
    macroAnalizer()->setInteractionMode(Mode::PathMarkers);
    PreviewView2 *c = v->controller();
    QVERIFY(c->pathEditActive());
    QCOMPARE(c->segmentKinds().size(), 2);
    DialogAnswerer answerer;
    answerer.always(QMessageBox::Ok);
    c->completePathEdit();

    // The number 77 in the message is the second word of the prototype's record, so the warning
    // shows that the record was read and the prototype looked for.
    QCOMPARE(answerer.texts(), QStringList{"Параметрический объект с номером 77 в текущей библиотеке\nпрототипов отсутствует."});
    QVERIFY(!c->pathEditActive());
    QCOMPARE(macroAnalizer()->objectTags().size(), objects);
    QCOMPARE(objectsOf(QStringLiteral("Path")).size(), 0);
    QCOMPARE(objectsOf(QStringLiteral("Line")).size(), 1);
    // The failed attempt leaves no trace: no further undo step, no half-built contour or lines,
    // and no command left open that would take in later changes.
    QCOMPARE(macroAnalizer()->activeDocument()->GetAvailableUndos(), undos);
    QCOMPARE(macroAnalizer()->commandDepth(), 0);
}

void TestViewWidget::pickedPointLiesOnTheWorkingPlane()
{
    // In the axonometric view a click on the floor picks the floor point under the cursor;
    // in the top view the point lies on z = 0 as before.
    addBox(-300, -300, -10, 600);
    // Both activeView calls run before the loop's first pass, as the list is built first. The loop
    // body doesn't depend on which view is active.
    for (myBrelvikView *v : {activeView(Axo), activeView(Top)}) {
        m_window->fitAllViews();
        const QPoint pixel = pixelOf(v, gp_Pnt(100, 50, 0));
        // Set to 1 so that a z of 0 must have been written by the call.
        double x = 1, y = 1, z = 1;
        v->workingPlanePoint(pixel.x(), pixel.y(), x, y, z);
        QCOMPARE(z, 0.0);
        // Within the few units one pixel covers.
        QVERIFY2(qAbs(x - 100) < 6 && qAbs(y - 50) < 6, qPrintable(QStringLiteral("%1 %2").arg(x).arg(y)));
    }
}

void TestViewWidget::wallActivatedByClick()
{
    myBrelvikView *v = activeView(Top);
    macroAnalizer()->room(3000, 2500, 2000, 2130, true);
    const TDF_Label root = macroAnalizer()->rootLabel();
    int roomTag = 0;
    for (int tag : macroAnalizer()->objectTags()) {
        QString mark;
        // A room is a group marked by a text record, so it is found by that mark and not by its
        // tag, since room() creates several objects.
        if (textAt(objectLabel(root, tag), {4, 20}, &mark) && mark == QLatin1String("myRoom"))
            roomTag = tag;
    }
    QVERIFY(roomTag);
    const TDF_Label room = objectLabel(root, roomTag);
    int backWall = 0, activeBefore = -1;
    // The room's label keeps the tag of its back wall at {4, 20, 6} and its active wall at {4, 20,
    // 4}. If the second is absent, activeBefore keeps -1.
    QVERIFY(integerAt(room, {4, 20, 6}, &backWall));
    integerAt(room, {4, 20, 4}, &activeBefore);
    m_window->fitAllViews();
    Bnd_Box wallBox;
    BRepBndLib::AddOptimal(objectShape(objectLabel(root, backWall)), wallBox, false, false);
    double x0, y0, z0, x1, y1, z1;
    wallBox.Get(x0, y0, z0, x1, y1, z1);
    // Points at the middle of the wall's upper edge, which is what the top view shows of a wall.
    const QPoint over = pixelOf(v, gp_Pnt((x0 + x1) / 2, (y0 + y1) / 2, z1));

    macroAnalizer()->setInteractionMode(Mode::ActiveWall);
    QCOMPARE(v->pickState(), 40);
    move(v, over);
    QCOMPARE(v->controller()->highlighted(), QVector<int>{backWall});
    QCOMPARE(m_frame.status, QStringLiteral("Задняя стена, нажмите левую клавишу мыши для активации."));
    QTest::mouseClick(v, Qt::LeftButton, {}, over);
    QCOMPARE(v->pickState(), 0);
    int activeAfter = -1;
    integerAt(objectLabel(root, roomTag), {4, 20, 4}, &activeAfter);
    // Only a change of the active wall is required, as the stored number needn't be the wall's
    // tag.
    QVERIFY2(activeAfter != activeBefore, qPrintable(QStringLiteral("%1 %2").arg(activeBefore).arg(activeAfter)));
}

void TestViewWidget::mouseHintsFollowTheSetting()
{
    myBrelvikView *v = activeView(Top);
    addBox(-50, -50, 0, 100);
    m_window->fitAllViews();
    macroAnalizer()->setInteractionMode(Mode::ObjectNames);
    const QPoint over = pixelOf(v, gp_Pnt(0, 0, 100));
    setToolTipsEnabled(false);
    move(v, over);
    QVERIFY(!QToolTip::isVisible());
    setToolTipsEnabled(true);
    // One pixel further on, so that the view gets a real change of position with the setting now
    // on, still over the same box.
    move(v, over + QPoint(1, 0));
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), brvtest::kPatienceMs);
    // The tooltip's text depends on the pick state, here 27, the collecting of names. It is
    // compared with the view's own table and not with a fixed sentence.
    QCOMPARE(QToolTip::text(), myBrelvikView::stateToolTip(27, true));
    // Ending the command hides the hint.
    macroAnalizer()->cancelCommand();
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), brvtest::kPatienceMs);
    setToolTipsEnabled(false);
}

// Makes a QApplication, runs initTestCase, then each test between init and cleanup, and finally
// cleanupTestCase. The generated .moc file is included after it because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(TestViewWidget)
#include "tst_viewwidget.moc"
