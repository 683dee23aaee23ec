// The main window as a user meets it on a 1600 x 1000 screen with a models folder and a
// prototype library: the model catalogue beside the documents, a prototype added from the
// menu and put down with the mouse, rebuilt under its name, a dimension placed from the
// menu. The library is written in the editor's own library format and its macro uses the
// real script functions.
#include "editor/app/mainwindow.h"
#include "tests/support/patience.h"
#include "editor/app/tests/plasteredroom.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/documentcommon.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectgeometry.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/protolibrary.h"
#include "editor/core/settingsstore.h"
#include "editor/dialogs/dialogsregistry.h"
#include "editor/drawing/drawingregistry.h"
#include "editor/interior/addprotodialog.h"
#include "editor/interior/editprotodialog.h"
#include "editor/interior/interiorregistry.h"
#include "editor/interior/interiorscript.h"
#include "editor/interior/modelcatalogue.h"
#include "editor/interior/wallcommand.h"
#include "editor/core/objectmaterial.h"
#include "editor/modeling/modelingregistry.h"
#include "editor/script/scriptstartup.h"
#include "editor/view/interactivebuilder.h"
#include "editor/view/mybrelvikview.h"
#include "editor/view/viewfactory.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QDialogButtonBox>
#include <QImage>
#include <QBitArray>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <Image_PixMap.hxx>
#include <TDF_ChildIterator.hxx>
#include <TPrsStd_AISPresentation.hxx>

namespace {

// The cabinet as a prototype macro builds it: a box of the width W grouped under a free
// name, marked as a prototype rebuilt by replacement, with its prototype string.
const char *const CabinetMacro = "var W = GetPar('W', 600);\n"
                                 "box(0, 0, 0, W, 500, 700);\n"
                                 "group(Last(), FindFreeName('Шкаф'));\n"
                                 "CreateAttrib(Last(), 'Proto', 0, 0);\n"
                                 "CreateAttrib(Last(), 'ProtoInfo', 2, GetPar('CurrentProtoInfo', ''));\n";

void move(QWidget *widget, const QPoint &pos)
{
    QMouseEvent event(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

QPoint pixelOf(const myBrelvikView *view, const gp_Pnt &p)
{
    int x = 0, y = 0;
    view->occtView()->Convert(p.X(), p.Y(), p.Z(), x, y);
    return QPoint(x, y);
}

gp_Pnt centreOf(const TopoDS_Shape &shape)
{
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, false, false);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    return gp_Pnt((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
}

// The document's objects of the driver, by name.
QStringList namesOf(const QString &driver)
{
    QStringList names;
    for (TDF_ChildIterator it(macroAnalizer()->rootLabel()); it.More(); it.Next())
        if (isObjectLabel(it.Value()) && driverName(it.Value()) == driver)
            names << objectName(it.Value());
    return names;
}

} // namespace

class TestFurniture : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyListedNameIsPlaced();
    void catalogueStandsBesideTheDocuments();
    void addedPrototypeIsPutDownWithTheMouse();
    void rebuiltPieceKeepsItsName();
    void placedDimensionIsSeen();
    void macroAnnotationsAreSeen_data();
    void macroAnnotationsAreSeen();
    void shippedWardrobeStandsInTheRoom_data();
    void shippedWardrobeStandsInTheRoom();

private:
    myBrelvikView *view() const { return qobject_cast<myBrelvikView *>(macroAnalizer()->activeView()); }
    // The filter panel's switch of dimensions and texts.
    QAction *dimensionSwitch() const
    {
        for (QAction *action : m_window->panel(MainWindow::FilterPanel)->actions())
            if (action->text() == QStringLiteral("Показать размеры"))
                return action;
        return nullptr;
    }
    TDF_Label cabinet() const { return macroAnalizer()->findObjectByName(QStringLiteral("Шкаф")); }

    brvtest::TestEnv m_env;
    MainWindow *m_window = nullptr;
};

void TestFurniture::initTestCase()
{
    // The program's own start-up registrations.
    prepareEditorScripts(0, nullptr);
    installBrelvikViews();
    registerModelingBuilders();
    registerDrawingBuilders();
    registerInteriorBuilders();
    registerEditDialogs();
    frameHooks().loadPrototypeLibrary = [](const QString &file) { return loadPrototypeLibrary(file); };
    frameHooks().makeCataloguePanel = [](const QString &, const QString &folder) { return new AddObjects(folder); };
    registerInteriorScriptFunctions();

    openSettingsConnection(ConnectionKinds::Settings);
    SettingsCreator().createEditorSettingsDatabase(m_env.path(QStringLiteral("Settings.db")));
    closeSettingsConnection(ConnectionKinds::Settings);
    const QString library = m_env.path(QStringLiteral("lib/Мебель.db"));
    QVERIFY(QDir().mkpath(m_env.path(QStringLiteral("lib"))));
    QVERIFY(brvtest::SqliteFixture::create(
        library, {"CREATE TABLE Proto(ProtoID INTEGER,ProtoSort INTEGER,ProtoName TEXT,ProtoPic TEXT,ProtoOMacro TEXT)",
                  "CREATE TABLE ProtoParam(ParID INTEGER,ProtoID INTEGER,ParSort INTEGER,ParName TEXT,ParPromt TEXT,"
                  "ParType INTEGER,DefValue REAL,MinValue REAL,MaxValue REAL)",
                  "CREATE TABLE ProtoValue(ParID INTEGER,SubstSort INTEGER,Value INTEGER,TValue TEXT)",
                  "INSERT INTO Proto VALUES (1, 1, 'Шкаф', '', 'Shkaf')",
                  "INSERT INTO ProtoParam VALUES (11, 1, 1, 'W', 'Ширина', 1, 600, 300, 1200)"}));
    QVERIFY(m_env.writeFile(QStringLiteral("lib/Shkaf.smac"), QByteArray("\xEF\xBB\xBF") + CabinetMacro));
    QVERIFY(QDir().mkpath(m_env.path(QStringLiteral("models/Кухни"))));
    QVERIFY(m_env.writeFile(QStringLiteral("Brelvik.cfg"),
                            (m_env.path(QStringLiteral("models")) + QStringLiteral("/\n") + library + '\n').toUtf8()));

    m_window = new MainWindow();
    m_window->setGeometry(0, 0, 1600, 1000);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window, brvtest::kPatienceMs));
    m_window->newDocument(true);
    QTRY_VERIFY_WITH_TIMEOUT(view() && !view()->occtView().IsNull(), brvtest::kPatienceMs);
}

void TestFurniture::cleanupTestCase()
{
    for (QMdiSubWindow *sub : m_window->mdiArea()->subWindowList())
        if (auto *document = qobject_cast<DocumentCommon *>(sub))
            document->setModified(false);
    m_window->close();
    delete m_window;
}

// The catalogue is a tall column beside the documents: the command panels above them keep
// their two rows, and the documents have the height of the window but for the panels.
// With the program's own registrations, every name the menu and panel lists give is an
// action the window places: a name mistyped there would leave its entry out without a word.
void TestFurniture::everyListedNameIsPlaced()
{
    QCOMPARE(m_window->namesPlacedNothing(), QStringList());
}

void TestFurniture::catalogueStandsBesideTheDocuments()
{
    QToolBar *catalogue = m_window->panel(MainWindow::HelperPan);
    QVERIFY(catalogue && catalogue->isVisible());
    QVERIFY(m_window->cataloguePanel());
    QCOMPARE(m_window->toolBarArea(catalogue), Qt::RightToolBarArea);
    const QRect documents(m_window->mdiArea()->mapTo(m_window, QPoint()), m_window->mdiArea()->size());
    const QRect beside(catalogue->mapTo(m_window, QPoint()), catalogue->size());
    QVERIFY(beside.left() >= documents.right());
    QVERIFY2(documents.height() >= m_window->height() * 7 / 10,
             qPrintable(QStringLiteral("%1 of %2").arg(documents.height()).arg(m_window->height())));
    QVERIFY(documents.top() < 120);
    QVERIFY(beside.height() >= documents.height() * 9 / 10);
}

// "Добавить" of the prototypes: the piece is seen at once, the prompt says what the click
// does, a release whose press went elsewhere does not put it down, the click does.
void TestFurniture::addedPrototypeIsPutDownWithTheMouse()
{
    myBrelvikView *v = view();
    QCursor::setPos(v->mapToGlobal(v->rect().center()));
    bool answered = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&answered]() {
        auto *dialog = qobject_cast<AddProtoDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("prototypeList"));
        list->setCurrentRow(0);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        answered = true;
    });
    poll.start(20);
    m_window->action(121)->trigger();
    poll.stop();
    QVERIFY(answered);
    QVERIFY(!cabinet().IsNull());
    QCOMPARE(v->pickState(), 5);
    QCOMPARE(m_window->promptLabel()->text(),
             QStringLiteral("Щелкните левой кнопкой мыши там, где поставить объект (Esc - отмена): "));
    QVERIFY(v->builder()->shapePreview.displayed);

    const QPoint target = v->rect().center() + QPoint(-120, 60);
    move(v, target);
    QTest::mouseRelease(v, Qt::LeftButton, {}, target); // the press closed a menu
    QCOMPARE(v->pickState(), 5);
    QTest::mouseClick(v, Qt::LeftButton, {}, target);
    QCOMPARE(v->pickState(), 0);
    QCOMPARE(m_window->promptLabel()->text(), QStringLiteral("Команда: "));
    // It moved at its own height, its centre under the pointer.
    const gp_Pnt centre = centreOf(groupCompound(cabinet()));
    QVERIFY2(qAbs(centre.Z() - 350) < 1e-6, qPrintable(QString::number(centre.Z())));
    QVERIFY2((pixelOf(v, centre) - target).manhattanLength() <= 3,
             qPrintable(QStringLiteral("%1 %2").arg(pixelOf(v, centre).x()).arg(pixelOf(v, centre).y())));
}

// A double click opens the piece's parameters; "Далее" rebuilds it wider under its name.
void TestFurniture::rebuiltPieceKeepsItsName()
{
    myBrelvikView *v = view();
    QVERIFY(!cabinet().IsNull());
    const QPoint over = pixelOf(v, centreOf(groupCompound(cabinet())));
    move(v, over);
    QTest::mouseDClick(v, Qt::LeftButton, {}, over);
    EditProtoDialog *dialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<EditProtoDialog *>(w))
                if (found->isVisible())
                    return found;
        return static_cast<EditProtoDialog *>(nullptr);
    }()), brvtest::kPatienceMs);
    QLineEdit *width = nullptr;
    for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
        if (edit->property("ParID").toInt() == 11)
            width = edit;
    QVERIFY(width);
    width->setText(QStringLiteral("900"));
    emit width->editingFinished();
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("Далее"))
            QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(namesOf(QStringLiteral("Group")), QStringList{QStringLiteral("Шкаф")});
    Bnd_Box box;
    BRepBndLib::AddOptimal(groupCompound(cabinet()), box, false, false);
    QVERIFY(qAbs(box.CornerMax().X() - box.CornerMin().X() - 900) < 1e-6);
}

// "Размер" from the menu: the two points and the place of the line are picked in the
// view; the dimension is shown at once and "Показать размеры" is on.
void TestFurniture::placedDimensionIsSeen()
{
    myBrelvikView *v = view();
    QAction *showDimensions = dimensionSwitch();
    QVERIFY(showDimensions && !showDimensions->isChecked());
    m_window->action(93)->trigger();
    QCOMPARE(m_window->promptLabel()->text(), QStringLiteral("Первая точка: "));
    const auto clickAt = [v](const gp_Pnt &p) {
        move(v, pixelOf(v, p));
        QTest::mouseClick(v, Qt::LeftButton, {}, pixelOf(v, p));
    };
    clickAt(gp_Pnt(-400, -300, 0));
    QCOMPARE(m_window->promptLabel()->text(), QStringLiteral("Вторая точка: "));
    clickAt(gp_Pnt(600, -300, 0));
    QCOMPARE(m_window->promptLabel()->text(), QStringLiteral("Положение размерной линии: "));
    clickAt(gp_Pnt(100, -600, 0));
    const TDF_Label dimension = macroAnalizer()->findObjectByName(QStringLiteral("Размер"));
    QCOMPARE(driverName(dimension), QStringLiteral("Dimension"));
    Handle(TPrsStd_AISPresentation) presentation;
    QVERIFY(dimension.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation));
    QVERIFY(macroAnalizer()->activeDocumentWindow()->context()->IsDisplayed(presentation->GetAIS()));
    QVERIFY(showDimensions->isChecked());
    // From the measured points out to the line through the third point, and the value beyond.
    Bnd_Box box;
    BRepBndLib::AddOptimal(objectShape(dimension), box, false, false);
    QVERIFY2(qAbs(box.CornerMax().Y() + 300) < 1 && box.CornerMin().Y() < -600,
             qPrintable(QStringLiteral("%1 %2").arg(box.CornerMin().Y()).arg(box.CornerMax().Y())));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->historyText()->toPlainText().contains(QStringLiteral("Проставили размер Размер. Длина ")), brvtest::kPatienceMs);
}

// A text or dimension a macro puts in a new document is seen at once, over the cabinet it
// annotates: a new window hides the two categories, and the one placed shows them (the
// switch "Показать размеры" checked). Hidden again with the switch, the picture of the
// view loses the annotation's dark strokes where it lies.
void TestFurniture::macroAnnotationsAreSeen_data()
{
    QTest::addColumn<QString>("annotation");
    QTest::addColumn<QString>("name");
    QTest::newRow("text") << QStringLiteral("text('Прихожая Ёлка, стол: 2 шт.', 60, -300, -200, 900, 'Надпись');")
                          << QStringLiteral("Надпись");
    QTest::newRow("dimension") << QStringLiteral("dim(0,0,700, 600,0,700, 300,-150,700, 'Ширина');")
                               << QStringLiteral("Ширина");
    QTest::newRow("radial dimension") << QStringLiteral("rdim(300,200,700, 600,200,700, 'Радиус');")
                                      << QStringLiteral("Радиус");
}

void TestFurniture::macroAnnotationsAreSeen()
{
    QFETCH(QString, annotation);
    QFETCH(QString, name);
    QVERIFY(m_env.writeFile(QStringLiteral("annotation.smac"),
                            "\xEF\xBB\xBF" + QStringLiteral("newdoc();\nbox(0,0,0, 600,400,700, 'Шкаф');\n%1\n")
                                                 .arg(annotation)
                                                 .toUtf8()));
    QVERIFY(m_window->runMacroFile(m_env.path(QStringLiteral("annotation.smac")), true, false));
    QTRY_VERIFY_WITH_TIMEOUT(view() && !view()->occtView().IsNull(), brvtest::kPatienceMs);
    const TDF_Label object = macroAnalizer()->findObjectByName(name);
    QVERIFY(!object.IsNull());
    Handle(TPrsStd_AISPresentation) presentation;
    QVERIFY(object.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation));
    QVERIFY(macroAnalizer()->activeDocumentWindow()->context()->IsDisplayed(presentation->GetAIS()));
    QAction *showDimensions = dimensionSwitch();
    QVERIFY(showDimensions && showDimensions->isChecked());

    macroAnalizer()->executeLine(QStringLiteral("fitallcur"));
    myBrelvikView *v = view();
    const auto picture = [v]() {
        v->occtView()->Redraw();
        Image_PixMap pixmap;
        const int w = v->width(), h = v->height();
        if (!v->occtView()->ToPixMap(pixmap, w, h))
            return QImage();
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Quantity_Color c = pixmap.PixelColor(x, y).GetRGB();
                image.setPixel(x, y, qRgb(int(c.Red() * 255), int(c.Green() * 255), int(c.Blue() * 255)));
            }
        return image;
    };
    const QImage shown = picture();
    showDimensions->trigger();
    QVERIFY(!showDimensions->isChecked());
    QVERIFY(!macroAnalizer()->activeDocumentWindow()->context()->IsDisplayed(presentation->GetAIS()));
    const QImage hidden = picture();
    QVERIFY(!shown.isNull() && shown.size() == hidden.size());
    // Where the annotation lies on the screen, with room for a value turned to the reader.
    Bnd_Box box;
    BRepBndLib::AddOptimal(objectShape(object), box, false, false);
    QRect place;
    for (int corner = 0; corner < 8; ++corner) {
        const gp_Pnt p((corner & 1) ? box.CornerMax().X() : box.CornerMin().X(),
                       (corner & 2) ? box.CornerMax().Y() : box.CornerMin().Y(),
                       (corner & 4) ? box.CornerMax().Z() : box.CornerMin().Z());
        place |= QRect(pixelOf(v, p), QSize(1, 1));
    }
    place.adjust(-40, -40, 40, 40);
    int darkened = 0, inside = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qGray(shown.pixel(x, y)) < 100 && qGray(hidden.pixel(x, y)) > 200) {
                ++darkened;
                inside += place.contains(x, y) ? 1 : 0;
            }
    QVERIFY2(darkened > 100 && inside * 10 >= darkened * 9,
             qPrintable(QStringLiteral("%1 darkened, %2 where it lies").arg(darkened).arg(inside)));
    macroAnalizer()->activeDocumentWindow()->setModified(false);
}

// The wardrobe of the shipped library "Шкафы-купе", moved about a room with four walls in
// the general view: wherever the pointer goes, over a wall, a corner or the floor, the
// wardrobe stands inside the room, and where the pointer is on a wall's inside the
// wardrobe's back is centred under it. Escape takes its picture off the screen at once.
void TestFurniture::shippedWardrobeStandsInTheRoom_data()
{
    QTest::addColumn<bool>("perspective");
    QTest::newRow("perspective") << true;
    QTest::newRow("orthographic") << false;
}

void TestFurniture::shippedWardrobeStandsInTheRoom()
{
    QFETCH(bool, perspective);
    setPerspectiveViews(perspective);
    m_window->newDocument(true);
    QTRY_VERIFY_WITH_TIMEOUT(view() && !view()->occtView().IsNull(), brvtest::kPatienceMs);
    myBrelvikView *v = view();
    v->applyPerspectiveSetting();
    const double sizeX = 3000, sizeY = 2000;
    buildPlasteredRoom(int(sizeX), 2500, int(sizeY));
    QVERIFY(namesOf(QStringLiteral("Wall")).size() >= 4);
    const QString macro = brvtest::TestEnv::sourceDir()
                          + QStringLiteral("/resources/installation/Прототипы/Шкафы-купе/Шкаф-купе.smac");
    // The macro asks for the prototype's description the library would give it.
    brvtest::DialogAnswerer answers;
    answers.input(QStringLiteral("Шкаф-купе"));
    QVERIFY2(m_window->runMacroFile(macro, true, true), qPrintable(m_window->historyText()->toPlainText().right(600)));
    const TDF_Label wardrobe = macroAnalizer()->findObjectByName(QStringLiteral("Купе"));
    QVERIFY(!wardrobe.IsNull());
    m_window->activeDocument()->fitAllViews();
    QVERIFY(v->startObjectMove(wardrobe.Tag()));
    QCOMPARE(v->builder()->placementMode, 1);

    const auto placed = [&] {
        Bnd_Box box;
        BRepBndLib::Add(v->builder()->placedShape, box);
        return box;
    };
    const auto inside = [&](const Bnd_Box &box, QString *where) {
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        *where = QStringLiteral("%1..%2 x %3..%4 x %5..%6").arg(x0).arg(x1).arg(y0).arg(y1).arg(z0).arg(z1);
        return x0 > -2 && y0 > -2 && x1 < sizeX + 2 && y1 < sizeY + 2 && z0 > -2;
    };
    // Points on the insides of the four walls at mid height, near their ends too, and the
    // floor's middle.
    const QVector<gp_Pnt> pointers = {gp_Pnt(1500, 0, 1200),     gp_Pnt(150, 0, 1200),       gp_Pnt(2950, 0, 1200),
                                      gp_Pnt(sizeX, 1000, 1200), gp_Pnt(sizeX, 60, 1200),    gp_Pnt(0, 1000, 1200),
                                      gp_Pnt(0, sizeY - 50, 1200), gp_Pnt(1500, sizeY, 1200), gp_Pnt(100, sizeY, 1200),
                                      gp_Pnt(1500, 1000, 0)};
    for (const gp_Pnt &pointer : pointers) {
        const QPoint pixel = pixelOf(v, pointer);
        if (!v->rect().contains(pixel))
            continue;
        // From where it stood, so that a pointer that gives no place would be seen.
        v->builder()->placedShape.Location(TopLoc_Location());
        move(v, pixel + QPoint(5, 0));
        move(v, pixel);
        QVERIFY2(!v->builder()->placedShape.Location().IsIdentity(),
                 qPrintable(QStringLiteral("pointer at %1 %2 %3 placed nothing").arg(pointer.X()).arg(pointer.Y()).arg(pointer.Z())));
        QString where;
        QVERIFY2(inside(placed(), &where),
                 qPrintable(QStringLiteral("pointer at %1 %2 %3: %4").arg(pointer.X()).arg(pointer.Y()).arg(pointer.Z()).arg(where)));
    }
    // On the front wall's inside, away from its ends, the wardrobe's back is centred there.
    const QPoint front = pixelOf(v, gp_Pnt(1400, 0, 1200));
    move(v, front + QPoint(5, 0));
    move(v, front);
    double x0, y0, z0, x1, y1, z1;
    placed().Get(x0, y0, z0, x1, y1, z1);
    QVERIFY2(qAbs((x0 + x1) / 2 - 1400) < 40 && qAbs(y0) < 2,
             qPrintable(QStringLiteral("%1..%2 x %3..%4").arg(x0).arg(x1).arg(y0).arg(y1)));
    QTest::mouseClick(v, Qt::LeftButton, {}, front);
    QCOMPARE(v->pickState(), 0);
    Bnd_Box stands;
    BRepBndLib::Add(groupCompound(wardrobe), stands);
    QString where;
    QVERIFY2(inside(stands, &where), qPrintable(where));

    // Escape while it follows the pointer: no picture of it stays on the screen.
    QVERIFY(v->startObjectMove(wardrobe.Tag()));
    move(v, pixelOf(v, gp_Pnt(1500, sizeY, 1200)));
    QVERIFY(v->builder()->shapePreview.displayed);
    QTest::keyClick(v, Qt::Key_Escape);
    QCOMPARE(v->pickState(), 0);
    QVERIFY(!v->builder()->shapePreview.displayed);
    // The view draws through a display connection of its own, so the server may show its
    // last picture some time after the one the grab reads: the screen is read until it
    // holds the picture without the preview.
    const Quantity_Color colour = v->builder()->previewColour;
    const auto previewPixels = [&] {
        const QImage shown = v->screen()->grabWindow(v->winId()).toImage();
        int count = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (qAbs(c.redF() - colour.Red()) < 0.12 && qAbs(c.greenF() - colour.Green()) < 0.12
                    && qAbs(c.blueF() - colour.Blue()) < 0.16)
                    ++count;
            }
        return count;
    };
    int seen = -1;
    QTRY_VERIFY2_WITH_TIMEOUT((seen = previewPixels()) < 20, qPrintable(QString::number(seen)), brvtest::kPatienceMs);
    m_window->activeDocument()->setModified(false);
    setPerspectiveViews(false);
}

QTEST_MAIN(TestFurniture)
#include "tst_furniture.moc"
