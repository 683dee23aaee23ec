/*
 * Runs the cutting program's window against a temporary test environment and checks what its two
 * diagram views show. Tests that start a cut insert rows into the Lists, Parts and sometimes
 * Materials tables through openWindow, press a button or action, then read the placed parts from
 * the sheets scene and the rest from the unplaced parts scene. Others build views or single items
 * directly from hand-made records, with no window. Drags, right clicks and modal dialogs are
 * simulated with Qt events and a timer. The material table is state shared between tests, so those
 * that fill it directly empty it again.
 */
#include "cuttingtesthelpers.h"

#include "cutting/ui/cuttingtabs.h"

#include "cutting/core/workdatabase.h"
#include "cutting/ui/diagramviews.h"
#include "tests/support/dialoganswerer.h"

#include <QDragEnterEvent>
#include <QGraphicsRectItem>
#include <QMimeData>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <tuple>
#include <QGraphicsSimpleTextItem>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

using namespace cuttingtest;
using brvtest::DialogAnswerer;

namespace {

// Sets just the row, material and size; everything else, margins included, stays as SheetRecord
// constructs it.
cutting::SheetRecord sheet(int row, int material, int x, int y)
{
    cutting::SheetRecord s;
    s.row = row;
    s.material = material;
    s.X = x;
    s.Y = y;
    return s;
}

cutting::PieceRecord piece(int number, int x, int y, bool rotatable = false)
{
    cutting::PieceRecord p;
    p.number = number;
    p.X = x;
    p.Y = y;
    p.rotatable = rotatable ? 1 : 0;
    return p;
}

// The bounding rectangle of a QGraphicsRectItem includes half the outline's width on each side.
// Taking 0.5 off each edge removes a one unit outline: a body of 800 x 600 at (2540, 0) is bounded
// by 801 x 601 at (2539.5, -0.5) and comes back as exactly (2540, 0, 800, 600).
QRect sceneRectOf(const PieceItem *item)
{
    return item->rectItem->sceneBoundingRect().adjusted(0.5, 0.5, -0.5, -0.5).toRect();
}

} // namespace

// Qt Test calls init before and cleanup after each test function, and again for each data row, so
// no test sees another's window or environment.
class TestCuttingRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void zoomIsShared_data();
    void zoomIsShared();
    void emptyPartTableSaysSo();
    void partsWithoutSheetsAreUnplaced();
    void runDrawsSheetsPartsAndOffcuts();
    void sheetsLaidOutInRows();
    void unplacedPartsFanOut();
    void offcutLabelsFitTheirArea();
    void bodiesTakeMaterialTextureOrColour();
    void defaultMaterialIsOneAndLegible();
    void materialWithoutColourLooksLikeTheDefault();
    void partsMovedByHand();
    void rightClickTurnsUnplacedParts();
    void aboutAndCuttingCentreDialogs();

private:
    // Declared before the window, so that even without cleanup the members' reverse destruction
    // order would drop the window first.
    std::unique_ptr<brvtest::TestEnv> m_env;
    std::unique_ptr<MainWindow> m_window;
};

void TestCuttingRun::init()
{
    m_env = std::make_unique<brvtest::TestEnv>();
    QVERIFY(m_env->isValid());
}

// The order matters: the window goes first so that it no longer uses the database, then the named
// connection is removed, and the environment the window was opened with goes last. Tests that open
// no window get here with a null m_window, which reset accepts.
void TestCuttingRun::cleanup()
{
    m_window.reset();
    cutting::WorkDatabase::removeConnection(cutting::workDatabaseName());
    m_env.reset();
}

// The expected scale is percent / 400, so 100 percent draws four scene units on one pixel (0.25)
// and 400 percent draws one to one. 15 gives 15 / 400 = 0.0375.
void TestCuttingRun::zoomIsShared_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<double>("scale");
    QTest::newRow("15") << 15 << 0.0375;
    QTest::newRow("100") << 100 << 0.25;
    QTest::newRow("400") << 400 << 1.0;
    QTest::newRow("200") << 200 << 0.5;
}

void TestCuttingRun::zoomIsShared()
{
    QFETCH(int, percent);
    QFETCH(double, scale);
    m_window = openWindow(*m_env);
    MainWindow &w = *m_window;
    // A new window starts at the scale of 100 percent.
    QCOMPARE(w.sheetsView->transform().m11(), 0.25);
    // A slider emits no valueChanged when set to the value it already has. Going through 250,
    // which is in none of the rows, makes the next call a real change for the row of 100 too.
    w.scaleSlider->setValue(250);
    w.scaleSlider->setValue(percent);
    QCOMPARE(w.scaleSpin->value(), percent);
    QVERIFY(qAbs(w.sheetsView->transform().m11() - scale) < 1e-6);
    QVERIFY(qAbs(w.piecesView->transform().m11() - scale) < 1e-6);
    QVERIFY(qAbs(w.sheetsView->transform().m22() - scale) < 1e-6);
    // Applying the same percentage again must leave the scale alone; a zoom that multiplied the
    // current transform would show up here.
    w.sheetsView->setZoomPercent(percent);
    QVERIFY(qAbs(w.sheetsView->transform().m11() - scale) < 1e-6);
    // The spin box drives the slider, and so the views.
    w.scaleSpin->setValue(100);
    // In the row of 100 the spin box already held 100, so there these checks confirm the state
    // without a change being sent.
    QCOMPARE(w.scaleSlider->value(), 100);
    QVERIFY(qAbs(w.piecesView->transform().m11() - 0.25) < 1e-6);
}

// The part row exists but its X is 0, so the run finds nothing to cut. It has to end with a
// message and leave the progress, the current tab and the cursor as they were.
void TestCuttingRun::emptyPartTableSaysSo()
{
    m_window = openWindow(*m_env, {"INSERT INTO Lists(Material,X,Y,Cnt) VALUES(0,2800,2070,1);",
                                   "INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(0,0,400,2,0);"});
    MainWindow &w = *m_window;
    // Has to exist before the click: the message box opens and is answered inside click(), and the
    // titles and texts are read as soon as that returns.
    DialogAnswerer answers;
    answers.button(QMessageBox::Ok);
    w.startCut->click();
    QCOMPARE(answers.titles(), QStringList({"Информация"}));
    QCOMPARE(answers.texts(), QStringList({"Не достаточно данных для выполнения раскроя."}));
    QCOMPARE(w.progressBar->value(), 0);
    QCOMPARE(w.tabWidget->currentIndex(), 0);
    // overrideCursor() is null when no override is active, so a busy cursor set by the run must
    // have been restored on this early way out as well.
    QVERIFY(!QGuiApplication::overrideCursor());
}

// With no sheet rows the run still completes, to 100 percent and the diagram tab. Counts 2 and 1
// expand to three separate parts; copies from one row share a number, so the last part carries
// number 2, that of the second row.
void TestCuttingRun::partsWithoutSheetsAreUnplaced()
{
    m_window = openWindow(*m_env, {"INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(0,600,400,2,1);",
                                   "INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(0,300,200,1,0);"});
    MainWindow &w = *m_window;
    w.findChild<QAction *>("m_startCut")->trigger();
    QCOMPARE(w.tabWidget->currentIndex(), 1);
    QCOMPARE(w.progressBar->value(), 100);
    QVERIFY(w.sheetsView->isEmpty());
    QCOMPARE(w.piecesView->piecesScene()->pieces.size(), 3);
    QCOMPARE(w.piecesView->piecesScene()->pieces.last()->record.number, 2);
    QVERIFY(!QGuiApplication::overrideCursor());
}

// The three 600 x 400 parts fit easily on one sheet. The 3000 long part exceeds the 2780 left
// between the side margins and may not be turned, so it must end up among the unplaced parts.
void TestCuttingRun::runDrawsSheetsPartsAndOffcuts()
{
    m_window = openWindow(*m_env, {"INSERT INTO Lists(Material,X,Y,Cnt,Left,Rigth,Top,Bottom) VALUES(0,2800,2070,2,10,10,10,10);",
                                   "INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(0,600,400,3,1);",
                                   "INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(0,3000,100,1,0);"});
    MainWindow &w = *m_window;
    QList<int> progress;
    // The lambda runs directly inside the click, so the list is complete when click() returns.
    connect(w.progressBar, &QProgressBar::valueChanged, [&progress](int v) { progress << v; });
    w.startCut->click();

    // Progress climbs without going back, at most 95 while nesting, then 96..99 and 100.
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last(), 100);
    for (int i = 1; i < progress.size(); ++i)
        QVERIFY2(progress[i] >= progress[i - 1], qPrintable(QString::number(progress[i])));
    // The first 96 marks the change from nesting to drawing. Requiring an index above 0 proves
    // that some nesting progress was reported before it.
    const int drawing = progress.indexOf(96);
    QVERIFY(drawing > 0);
    QCOMPARE(progress.mid(drawing, 5), QList<int>({96, 97, 98, 99, 100}));
    for (int i = 0; i < drawing; ++i)
        QVERIFY(progress[i] <= 95);

    // One sheet used (the second copy got nothing and is not drawn), its parts inside it.
    SheetsScene *scene = w.sheetsView->sheetsScene();
    QCOMPARE(scene->sheets.size(), 1);
    QCOMPARE(scene->pieces.size(), 3);
    // The 10 unit margins on all four sides shrink the 2800 x 2070 sheet to 2780 x 2050, and part
    // bodies must stay within that.
    const QRect usable = scene->sheets.first()->sheetRect.adjusted(10, 10, -10, -10);
    for (PieceItem *p : scene->pieces) {
        QVERIFY2(usable.contains(sceneRectOf(p)), qPrintable(QStringLiteral("%1,%2").arg(p->position.x()).arg(p->position.y())));
        QCOMPARE(p->record.placed, quint8(1));
    }
    QCOMPARE(w.piecesView->piecesScene()->pieces.size(), 1);
    QCOMPARE(w.piecesView->piecesScene()->pieces.first()->record.X, 3000);

    // The offcuts are shown at once; R switches them off and on again.
    SheetItem *sheetItem = scene->sheets.first();
    QVERIFY(!sheetItem->freeAreas.isEmpty());
    // freeAreaItems mixes the area rectangles with their text labels. The total is kept to compare
    // with the redrawn overlay, while the cast below counts just the rectangles, one for each free
    // area.
    const int overlay = sheetItem->freeAreaItems.size();
    int areaItems = 0;
    for (QGraphicsItem *item : sheetItem->freeAreaItems)
        areaItems += dynamic_cast<QGraphicsRectItem *>(item) ? 1 : 0;
    QCOMPARE(areaItems, sheetItem->freeAreas.size());
    w.showRects->click();
    QVERIFY(sheetItem->freeAreaItems.isEmpty());
    w.showRects->click();
    QCOMPARE(sheetItem->freeAreaItems.size(), overlay);

    // Running again from the diagram tab rebuilds both views from the tables.
    w.remakeCut->click();
    // The scenes are fetched again from the views, and the same counts as after the first run show
    // that the old drawing was replaced rather than added to.
    QCOMPARE(w.sheetsView->sheetsScene()->sheets.size(), 1);
    QCOMPARE(w.sheetsView->sheetsScene()->pieces.size(), 3);
    QCOMPARE(w.piecesView->piecesScene()->pieces.size(), 1);
    QCOMPARE(w.tabWidget->currentIndex(), 1);
}

void TestCuttingRun::sheetsLaidOutInRows()
{
    brv::setCurrentProgram(brv::Program::Cutting);
    // With an empty table material 0 has no entry, so entries left by another test cannot affect
    // the drawing.
    cutting::setMaterialTable({});
    SheetsView view;
    cutting::CuttingResult result;
    for (int i = 0; i < 3; ++i) {
        result.sheets << sheet(1, 0, 2500, 2000 + 10 * i);
        // The offcut height falls as the index rises: the areas are 75000, 50000 and 25000 for
        // sheets 0, 1 and 2. The expected drawing order is therefore the reverse of the input
        // order.
        result.freeRects.insert(i, {QRect(0, 1000, 2500, 10 * (3 - i))});
    }
    result.pieces << piece(1, 2500, 1000) << piece(2, 800, 600) << piece(3, 20, 20) << piece(4, 900, 500);
    // The key is the zero-based index into pieces and the value holds the sheet index with the
    // place on that sheet. Part number 4 is thus key 3, on sheet 2, and the same index marks it as
    // turned.
    result.placements.insert(0, {0, 0, 0});
    result.placements.insert(1, {1, 0, 0});
    result.placements.insert(2, {2, 1000, 0});
    result.placements.insert(3, {2, 0, 0});
    result.rotatedPieces.insert(3);
    view.showResults(result, nullptr);

    // Least offcut area first: sheet 2, then 1, then 0 in the next row below the tallest.
    SheetsScene *scene = view.sheetsScene();
    QCOMPARE(scene->sheets.size(), 3);
    // Neighbours are 40 units apart: the second sheet starts at 2500 + 40 = 2540. The next row
    // starts below the taller of the two, at 2020 + 40 = 2060.
    QCOMPARE(scene->sheets[0]->sheetRect, QRect(0, 0, 2500, 2020));
    QCOMPARE(scene->sheets[1]->sheetRect, QRect(2540, 0, 2500, 2010));
    QCOMPARE(scene->sheets[2]->sheetRect, QRect(0, 2060, 2500, 2000));
    // (5039, 2009) is the last point inside the second sheet, as QRect edges are inclusive, while
    // x = 2520 falls in the gap between 2500 and 2539.
    QCOMPARE(scene->sheetAt(QPoint(2540 + 2499, 2009)), scene->sheets[1]);
    QVERIFY(!scene->sheetAt(QPoint(2520, 10)));

    // Looked up by number, so the checks don't depend on the order in which the sheets were drawn.
    QHash<int, PieceItem *> byNumber;
    for (PieceItem *p : scene->pieces)
        byNumber.insert(p->record.number, p);
    QCOMPARE(sceneRectOf(byNumber[1]), QRect(0, 2060, 2500, 1000));
    QCOMPARE(sceneRectOf(byNumber[2]), QRect(2540, 0, 800, 600));
    // A turned part covers its Y across and its X down, from its place.
    QCOMPARE(byNumber[4]->position, QPoint(0, 0));
    QCOMPARE(sceneRectOf(byNumber[4]), QRect(0, 0, 500, 900));
    QVERIFY(byNumber[4]->hasWidthLabel && byNumber[4]->hasHeightLabel && byNumber[4]->hasNumberLabel);
    QCOMPARE(byNumber[4]->widthLabel->text(), QStringLiteral("500"));
    QVERIFY(byNumber[4]->widthLabel->sceneTransform().type() <= QTransform::TxTranslate);   // labels stay upright
    // A tiny part shows its body alone.
    QVERIFY(!byNumber[3]->hasWidthLabel && !byNumber[3]->hasHeightLabel && !byNumber[3]->hasNumberLabel);
    // The scene starts 40 units before the first sheet, the same distance as between sheets.
    QCOMPARE(view.scene()->sceneRect().topLeft(), QPointF(-40, -40));

    view.clear();
    QVERIFY(view.isEmpty());
    // Checks the scene itself too, so that no label or overlay is left behind after the sheets and
    // parts are gone.
    QVERIFY(view.scene()->items().isEmpty());
}

// Copies of one number share a column, each 20 units lower than the one before. A new number opens
// a column 40 units right of the previous one: 600 + 40 = 640.
void TestCuttingRun::unplacedPartsFanOut()
{
    PiecesView view;
    QList<cutting::PieceRecord> pieces;
    pieces << piece(5, 600, 400, true) << piece(5, 600, 400, true) << piece(5, 600, 400, true) << piece(7, 300, 900);
    view.showUnplaced(pieces);
    const QList<PieceItem *> items = view.piecesScene()->pieces;
    QCOMPARE(items.size(), 4);
    QList<QPoint> places;
    for (PieceItem *p : items) {
        places << p->position;
        QCOMPARE(p->record.placed, quint8(0));
    }
    QCOMPARE(places, QList<QPoint>({{0, 0}, {0, 20}, {0, 40}, {640, 0}}));
    QCOMPARE(sceneRectOf(items.last()), QRect(640, 0, 300, 900));
    QVERIFY(!view.isEmpty());
    view.clear();
    QVERIFY(view.isEmpty());
}

void TestCuttingRun::offcutLabelsFitTheirArea()
{
    SheetItem big(QPoint(100, 100), sheet(1, 0, 2800, 2070), {QRect(100, 100, 1000, 500)});
    // Switched off first, so the test doesn't depend on whether a new sheet item shows its
    // offcuts.
    big.setFreeAreasShown(false);
    QVERIFY(big.freeAreaItems.isEmpty());
    big.setFreeAreasShown(true);
    QCOMPARE(big.freeAreaItems.size(), 4);   // area, "R", width and height
    auto *area = dynamic_cast<QGraphicsRectItem *>(big.freeAreaItems.first());
    QVERIFY(area);
    // An alpha of 70 out of 255 lets the sheet's material show through the overlay.
    QCOMPARE(area->brush().color(), QColor(105, 163, 255, 70));
    big.setFreeAreasShown(false);
    QVERIFY(big.freeAreaItems.isEmpty());

    // A 30 x 30 area has no room for text, so the rectangle is drawn alone.
    SheetItem small(QPoint(0, 0), sheet(1, 0, 2800, 2070), {QRect(0, 0, 30, 30)});
    small.drawFreeAreas();
    QCOMPARE(small.freeAreaItems.size(), 1);
}

// Covers three cases in turn: a texture file that loads gives a textured body, one that doesn't
// exist falls back to the material's own colour, and an index outside the table gives the default
// colour.
void TestCuttingRun::bodiesTakeMaterialTextureOrColour()
{
    QImage image(40, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString texture = m_env->path("oak.png");
    QVERIFY(image.save(texture));
    cutting::MaterialInfo textured{QColor(1, 2, 3), texture, QStringLiteral("Дуб"), 4};
    cutting::MaterialInfo missing{QColor(10, 20, 30), m_env->path("none.png"), QStringLiteral("Орех"), 4};
    cutting::setMaterialTable({textured, missing});

    // Takes the first rectangle among the children, as a sheet may also hold rectangles drawn over
    // its body. The cast on the null pointer gives both returns the same type, which the lambda's
    // deduced return type requires.
    auto bodyOf = [](QGraphicsItemGroup *group) {
        for (QGraphicsItem *child : group->childItems())
            if (auto *rect = dynamic_cast<QGraphicsRectItem *>(child))
                return rect;
        return static_cast<QGraphicsRectItem *>(nullptr);
    };
    SheetItem sheetItem(QPoint(0, 0), sheet(1, 0, 2800, 2070), {});
    const QBrush brush = bodyOf(&sheetItem)->brush();
    QCOMPARE(brush.style(), Qt::TexturePattern);
    QCOMPARE(brush.texture().size(), QSize(10, 40));   // a quarter turn
    // The third argument is the material index: 1 is the entry whose texture is missing, and 7
    // below lies beyond the two entries.
    PieceItem partItem(QPoint(0, 0), 1, 1, 600, 400, 0, QFont());
    QCOMPARE(partItem.rectItem->brush().style(), Qt::SolidPattern);
    QCOMPARE(partItem.rectItem->brush().color(), QColor(10, 20, 30));
    PieceItem defaultItem(QPoint(0, 0), 1, 7, 600, 400, 0, QFont());
    QCOMPARE(defaultItem.rectItem->brush().color(), QColor(222, 200, 160));
    // Empties the shared table so that these two materials don't reach the tests that follow.
    cutting::setMaterialTable({});
}

void TestCuttingRun::defaultMaterialIsOneAndLegible()
{
    // No library: a sheet typed in the program (-1) and parts from the order program (0)
    // are both of the default material and are nested together.
    m_window = openWindow(*m_env, {"INSERT INTO Lists(Material,X,Y,Cnt,Left,Rigth,Top,Bottom) VALUES(-1,2800,2070,1,0,0,0,0);",
                                   "INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(0,600,400,2,1);",
                                   "INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(5,1000,500,1,0);"});
    MainWindow &w = *m_window;
    w.startCut->click();
    SheetsScene *scene = w.sheetsView->sheetsScene();
    // Material 5 has no library entry either, so its part joins the two of material 0 on the sheet
    // of material -1.
    QCOMPARE(scene->sheets.size(), 1);
    QCOMPARE(scene->pieces.size(), 3);
    QVERIFY(w.piecesView->piecesScene()->isEmpty());

    // The default look is light with dark labels; a dark material gets light labels.
    PieceItem *part = scene->pieces.first();
    // The default colour (222, 200, 160) has a lightness of (222 + 160) / 2 = 191, well above the
    // limit.
    QVERIFY(part->rectItem->brush().color().lightness() > 160);
    QVERIFY(part->numberLabel);
    QVERIFY(part->numberLabel->brush().color().lightness() < 60);
    // Colours are chosen when an item is built, so the table is replaced before the dark part is
    // made. (20, 20, 60) has a lightness of 40, which calls for light labels.
    cutting::setMaterialTable({{QColor(20, 20, 60), QString(), QStringLiteral("Венге"), 4}});
    PieceItem dark(QPoint(0, 0), 1, 0, 600, 400, 0, QFont());
    QVERIFY(dark.numberLabel->brush().color().lightness() > 200);
    cutting::setMaterialTable({});

    // The rest of a sheet is hatched over its material, so parts of the same colour stand out.
    bool hatched = false;
    for (QGraphicsItem *child : scene->sheets.first()->childItems())
        if (auto *rect = dynamic_cast<QGraphicsRectItem *>(child))
            hatched = hatched || rect->brush().style() == Qt::BDiagPattern;
    QVERIFY(hatched);
}

// A material made in the settings tab without choosing a colour is drawn like the default
// material: light sheet and parts, dark labels that read on them.
void TestCuttingRun::materialWithoutColourLooksLikeTheDefault()
{
    // Material 0 in both rows refers to the first library entry, which is typed into the settings
    // further down.
    m_window = openWindow(*m_env, {"INSERT INTO Lists(Material,X,Y,Cnt,Left,Rigth,Top,Bottom) VALUES(0,2800,2070,1,0,0,0,0);",
                                   "INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(0,600,400,2,1);"});
    MainWindow &w = *m_window;
    w.tabWidget->setCurrentIndex(3);
    w.settingsTab->setupList->setCurrentRow(1);
    enterValue(w.settingsTab->materialsTable, 0, 1, QStringLiteral("MDF"));
    w.tabWidget->setCurrentIndex(0);   // the library is stored and read again
    QCOMPARE(cutting::materialName(0), QStringLiteral("MDF"));
    w.startCut->click();
    SheetsScene *scene = w.sheetsView->sheetsScene();
    QCOMPARE(scene->pieces.size(), 2);
    const QColor body = scene->sheets.first()->body->brush().color();
    QVERIFY2(body.lightness() > 160, qPrintable(body.name()));
    for (PieceItem *part : qAsConst(scene->pieces)) {
        // Parts must match the sheet's body exactly, not just be light as well.
        QCOMPARE(part->rectItem->brush().color(), body);
        QVERIFY(part->numberLabel);
        QVERIFY(part->numberLabel->brush().color().lightness() < 60);
    }
    for (QGraphicsItem *item : scene->sheets.first()->freeAreaItems)
        if (auto *label = dynamic_cast<QGraphicsSimpleTextItem *>(item))
            QVERIFY(label->brush().color().lightness() < 60);
}

namespace {

// The caller owns the returned object. The format name has to be the one the views look for, or
// the drag would be refused at entry.
QMimeData *payload(const cutting::PieceRecord &record)
{
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("cutting/x-piece"), record.toBytes());
    return mime;
}

// A drag of the part over the view to the scene point, dropped there when `drop`; true when
// the view accepted the drop.
bool dragTo(QGraphicsView *view, const cutting::PieceRecord &record, const QPoint &scenePoint, bool drop,
            bool *previewed = nullptr)
{
    // The events hold a plain pointer to the data, so it has to live until the last of them has
    // been handled.
    std::unique_ptr<QMimeData> mime(payload(record));
    // Drag events go to the viewport in its own pixels. At the scale of 0.25 one pixel spans four
    // scene units, so the point that arrives may be off by a few units; callers aim well inside
    // their target.
    const QPoint at = view->mapFromScene(scenePoint);
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    // Leaves *previewed untouched, so a caller can tell a refusal at entry from a refused move by
    // its starting value.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    if (previewed)
        *previewed = move.isAccepted();
    // Without a drop the drag leaves the view and the result is false, even if the move was
    // accepted.
    if (!drop) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(view->viewport(), &leave);
        return false;
    }
    // Sent even after a refused move, so the view's drop handling has to turn down an unsuitable
    // part by itself.
    QDropEvent dropEvent(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &dropEvent);
    return dropEvent.isAccepted() && dropEvent.dropAction() == Qt::CopyAction;
}

// Overlapping rectangles would count twice, so the exact difference compared below also relies on
// the free rectangles being disjoint. The sum is 64 bit, as many large areas may add up.
qint64 freeArea(const SheetItem *sheet)
{
    qint64 area = 0;
    for (const QRect &r : sheet->freeAreas)
        area += cutting::rectArea(r);
    return area;
}

} // namespace

void TestCuttingRun::partsMovedByHand()
{
    // The two library entries make materials 0 and 1 distinct. Without them both would count as
    // the default material and the second part would be nested on the sheet too, instead of
    // staying unplaced.
    m_window = openWindow(*m_env, {"INSERT INTO Materials VALUES(1,'Бук',4,'#c08040','',NULL);",
                                   "INSERT INTO Materials VALUES(2,'Дуб',4,'#806020','',NULL);",
                                   "INSERT INTO Lists(Material,X,Y,Cnt,Left,Rigth,Top,Bottom) VALUES(0,2800,2070,1,0,0,0,0);",
                                   "INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(0,600,400,1,1);",
                                   "INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(1,500,300,1,0);"});
    MainWindow &w = *m_window;
    w.startCut->click();
    SheetsScene *sheets = w.sheetsView->sheetsScene();
    PiecesScene *unplaced = w.piecesView->piecesScene();
    QCOMPARE(sheets->pieces.size(), 1);
    QCOMPARE(unplaced->pieces.size(), 1);
    SheetItem *sheet = sheets->sheets.first();
    const qint64 freeBefore = freeArea(sheet);

    // An unplaced part of another material is refused by the sheet: no preview, no drop.
    bool previewed = true;
    // previewed starts as true, so finding it false afterwards proves that the drag entered the
    // view and that the move itself was refused.
    QVERIFY(!dragTo(w.sheetsView, unplaced->pieces.first()->record, sheet->sheetRect.center(), true, &previewed));
    QVERIFY(!previewed);
    QVERIFY(!w.sheetsView->previewShown);

    // A placed part dragged to the unplaced parts gets a column right of the others, and its
    // place with the kerf comes back to the sheet.
    PieceItem *placed = sheets->pieces.first();
    // Read before the part is taken off the sheet, as the released area is worked out from it.
    const QRect oldPlace = placed->placeRect();
    QVERIFY(dragTo(w.piecesView, placed->record, QPoint(0, 0), true));
    sheets->removePiece(placed);   // what the drag source does after a copy
    QCOMPARE(unplaced->pieces.size(), 2);
    PieceItem *back = unplaced->pieces.last();
    QCOMPARE(back->record.placed, quint8(0));
    // The part already there is 500 wide, so the new column starts at 540.
    QCOMPARE(back->position, QPoint(500 + 40, 0));
    // Each side grows by the 4 unit kerf: a 600 x 400 part gives back 604 x 404 = 244016.
    QCOMPARE(freeArea(sheet) - freeBefore, qint64(oldPlace.width() + 4) * (oldPlace.height() + 4));
    // A copy of the list, which stays as it is while the sheet's own free rectangles change.
    const QList<QRect> released = sheet->freeAreas;

    // Dropped anywhere inside a free rectangle, it lands at that rectangle's corner; taken
    // off again, the sheet's free rectangles are exactly what they were.
    QRect target;
    // Looks for room for the part with its kerf, 604 x 404; if several rectangles qualify, the
    // last one wins. With none, target stays invalid and the check below stops the test.
    for (const QRect &r : released)
        if (r.width() >= 604 && r.height() >= 404)
            target = r;
    QVERIFY(target.isValid());
    // An offset of (150, 120) lies inside even the smallest rectangle accepted above, yet away
    // from the corner where the part has to land.
    QVERIFY(dragTo(w.sheetsView, back->record, target.topLeft() + QPoint(150, 120), true));
    unplaced->removePiece(back);
    QCOMPARE(unplaced->pieces.size(), 1);
    QCOMPARE(unplaced->pieces.first()->pos().toPoint(), QPoint(0, 0));   // the emptied column closed
    PieceItem *moved = sheets->pieces.last();
    QCOMPARE(moved->position, target.topLeft());
    QCOMPARE(moved->record.placed, quint8(1));
    QVERIFY(!w.sheetsView->previewShown);
    sheets->removePiece(moved);
    // The order of the free rectangles doesn't matter here. Sorting by all four edges puts equal
    // sets in the same order, and the by-value parameter leaves the sheet's list alone.
    auto sorted = [](QList<QRect> list) {
        std::sort(list.begin(), list.end(), [](const QRect &a, const QRect &b) {
            return std::make_tuple(a.top(), a.left(), a.bottom(), a.right())
                   < std::make_tuple(b.top(), b.left(), b.bottom(), b.right());
        });
        return list;
    };
    QCOMPARE(sorted(sheet->freeAreas), sorted(released));
}

// The 600 x 400 part gets placed, while lengths of 3000 and 3500 exceed both sides of the sheet,
// turned or not. That leaves one part that may turn and one that may not.
void TestCuttingRun::rightClickTurnsUnplacedParts()
{
    m_window = openWindow(*m_env, {"INSERT INTO Lists(Material,X,Y,Cnt,Left,Rigth,Top,Bottom) VALUES(0,2800,2070,1,0,0,0,0);",
                                   "INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(0,600,400,1,1);",
                                   "INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(0,3000,1000,1,1);",
                                   "INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(0,3500,900,1,0);"});
    MainWindow &w = *m_window;
    w.startCut->click();
    PiecesScene *unplaced = w.piecesView->piecesScene();
    QCOMPARE(unplaced->pieces.size(), 2);
    auto rightClick = [&w](QGraphicsView *view, PieceItem *item) {
        // Brings the part into the visible area first; otherwise its centre could map to a point
        // outside the viewport and the click would miss it.
        view->centerOn(item);
        const QPoint at = view->mapFromScene(item->rectItem->sceneBoundingRect().center());
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
    };
    PieceItem *turnable = unplaced->pieces.first();
    QCOMPARE(turnable->record.X, 3000);
    const QRectF before = turnable->sceneBoundingRect();
    rightClick(w.piecesView, turnable);
    QCOMPARE(turnable->record.rotated, quint8(1));
    // Maps the bare rectangle, without the outline that sceneBoundingRect would add, so the sizes
    // compare exactly as 1000 x 3000.
    const QRectF body = turnable->rectItem->mapRectToScene(turnable->rectItem->rect());
    QCOMPARE(body.topLeft().toPoint(), turnable->position);   // the corner stays
    QCOMPARE(qRound(body.width()), 1000);
    QCOMPARE(qRound(body.height()), 3000);
    QCOMPARE(turnable->widthLabel->text(), QStringLiteral("1000"));
    rightClick(w.piecesView, turnable);
    QCOMPARE(turnable->record.rotated, quint8(0));
    // Turning back must restore the group's whole extent, labels included, with no drift.
    QCOMPARE(turnable->sceneBoundingRect(), before);

    // A part that may not turn, and a placed part, stay as they are.
    PieceItem *fixed = unplaced->pieces.last();
    rightClick(w.piecesView, fixed);
    QCOMPARE(fixed->record.rotated, quint8(0));
    PieceItem *placed = w.sheetsView->sheetsScene()->pieces.first();
    // Nesting may or may not have turned this part, so its state is recorded instead of assumed.
    // The part is rotatable, which means that being placed is what keeps it from turning.
    const quint8 placedTurn = placed->record.rotated;
    rightClick(w.sheetsView, placed);
    QCOMPARE(placed->record.rotated, placedTurn);
}

void TestCuttingRun::aboutAndCuttingCentreDialogs()
{
    m_window = openWindow(*m_env, {"INSERT INTO Lists(Material,X,Y,Cnt,Left,Rigth,Top,Bottom) VALUES(0,2800,2070,1,0,0,0,0);",
                                   "INSERT INTO Parts(Material,X,Y,Cnt,Rotate) VALUES(0,600,400,1,1);"});
    MainWindow &w = *m_window;
    {
        // The inner scope ends its life before the timer below takes over answering dialogs.
        DialogAnswerer answers;
        answers.button(QMessageBox::Ok);
        w.sendtocut->click();
        QCOMPARE(answers.titles(), QStringList({"Нет данных для отправки на ЧПУ"}));
        QVERIFY(answers.texts().first().startsWith("В сцене раскроя нет ни одного листа материала."));
    }
    w.startCut->click();
    // Becomes null once the dialog is destroyed. That serves both to skip a dialog already handled
    // and to check that closing deletes it.
    QPointer<QDialog> shown;
    QStringList seen;
    auto *timer = new QTimer(&w);
    // The dialogs are modal, so click() and trigger() don't return until they close. The timer
    // fires inside the dialog's own event loop and works its controls from there.
    connect(timer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog == shown)
            return;
        shown = dialog;
        seen << dialog->windowTitle();
        // A child named dataSelect tells the cutting centre dialog from the about dialog, which
        // just gets closed.
        if (auto *format = dialog->findChild<QComboBox *>("dataSelect")) {
            auto *port = dialog->findChild<QSpinBox *>("portSelect");
            seen << format->currentText() << QString::number(port->value());
            // The spin box holds its value within its range: it starts at 4096 and still reads
            // 4096 after 5000 is requested, hence the two equal entries expected in seen.
            port->setValue(5000);
            seen << QString::number(port->value());
            dialog->findChild<QPushButton *>("sendButton")->click();
            seen << dialog->findChild<QLabel *>("state")->text();
            dialog->findChild<QPushButton *>("closeButton")->click();
        } else {
            dialog->findChild<QPushButton *>("closeButton")->click();
        }
    });
    timer->start(10);
    w.sendtocut->click();
    QVERIFY(shown.isNull());   // deleted when closed
    QCOMPARE(seen.mid(0, 4), QStringList({"Передача в раскроечный центр", "RAW1", "4096", "4096"}));
    // value(4) gives an empty string if the state text was never recorded, so the check fails
    // instead of reading past the end.
    QVERIFY(seen.value(4).contains("не поддерживается"));
    w.findChild<QAction *>("m_about")->trigger();
    QVERIFY(shown.isNull());
    QCOMPARE(seen.last(), QStringLiteral("О программе раскроя"));
    // The timer's parent is the window, which outlives this function, and its lambda refers to the
    // local variables shown and seen. Deleting it here stops it from firing after they are gone.
    delete timer;
}

// The Q_OBJECT class is declared in this source file, so the moc output has to be included here
// for its meta-object code to be built.
QTEST_MAIN(TestCuttingRun)
#include "tst_cuttingrun.moc"
