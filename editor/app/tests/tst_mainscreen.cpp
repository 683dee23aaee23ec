// The main window as the program starts it, on a real display: the menu bar and the tool
// panels where a user sees them, the two rendering actions switching the view to ray
// tracing and back, and the object move commands reaching the view.
#include "editor/app/mainwindow.h"
#include "tests/support/patience.h"
#include "editor/app/tests/plasteredroom.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/interactionmodes.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectmaterial.h"
#include "editor/core/objectqueries.h"
#include "editor/core/settingsstore.h"
#include "editor/dialogs/attributecolorwidget.h"
#include "editor/dialogs/colordialog.h"
#include "editor/dialogs/dialogsregistry.h"
#include "editor/dialogs/viewhooks.h"
#include "editor/interior/interiorregistry.h"
#include "editor/libraries/librariesregistry.h"
#include "editor/core/documentpreview.h"
#include "editor/modeling/modelingregistry.h"
#include "editor/view/mybrelvikview.h"
#include "editor/view/viewfactory.h"
#include "editor/view/viewtoolkit.h"
#include "renderer/renderparams.h"

#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWidgetAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QSpinBox>
#include <QMenuBar>
#include <QPointer>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <TDF_ChildIterator.hxx>

namespace {

// Share of pixels of two pictures of one size that differ by more than a small amount.
double differingShare(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (qAbs(p.red() - q.red()) + qAbs(p.green() - q.green()) + qAbs(p.blue() - q.blue()) > 24)
                ++differing;
        }
    return double(differing) / (a.width() * a.height());
}

// The colour of the document's last object of the kind.
QColor lastObjectColour(const TDF_Label &root, const QString &kind)
{
    TDF_Label found;
    for (TDF_ChildIterator it(root); it.More(); it.Next())
        if (driverName(it.Value()) == kind)
            found = it.Value();
    int red = -1, green = -1, blue = -1;
    if (found.IsNull() || !objectColour(found, &red, &green, &blue))
        return QColor();
    return QColor(red, green, blue);
}

} // namespace

class TestMainScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        installBrelvikViews();
        registerModelingBuilders();
        registerEditDialogs();
        registerLibraryEditors();
        installViewHooks();
        openSettingsConnection(ConnectionKinds::Settings);
        SettingsCreator().createEditorSettingsDatabase(m_env.path(QStringLiteral("Settings.db")));
        closeSettingsConnection(ConnectionKinds::Settings);
        m_window = new MainWindow();
        m_window->resize(1280, 960);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window, brvtest::kPatienceMs));
        m_window->newDocument(true);
        QTRY_VERIFY_WITH_TIMEOUT(view() && !view()->occtView().IsNull(), brvtest::kPatienceMs);
    }

    void cleanupTestCase()
    {
        for (QMdiSubWindow *sub : m_window->mdiArea()->subWindowList())
            if (auto *document = qobject_cast<DocumentCommon *>(sub))
                document->setModified(false);
        m_window->close();
        delete m_window;
        // Closing wrote the scene attribute material changed by sceneMaterialsMenu back.
        QCOMPARE(brvtest::SqliteFixture::rows(m_env.path(QStringLiteral("Settings.db")),
                                              "SELECT colorreg, colorgreen, colorblue FROM LibraryMaterials "
                                              "WHERE number = 10003"),
                 QList<QVariantList>({{200, 30, 40}}));
    }

    // Every top menu has its place on the menu bar, the panels stand between the menu bar
    // and the documents without covering each other.
    void menuBarAndPanels()
    {
        QMenuBar *bar = m_window->menuBar();
        QVERIFY(bar->isVisible());
        const QRect barRect = bar->rect();
        QStringList titles;
        int right = -1;
        for (QAction *top : bar->actions()) {
            const QRect place = bar->actionGeometry(top);
            QVERIFY2(place.isValid() && barRect.contains(place), qPrintable(top->text()));
            QVERIFY(place.left() >= right);
            right = place.right();
            titles << top->text();
        }
        QCOMPARE(titles.size(), 9);

        const int barBottom = bar->mapTo(m_window, QPoint(0, bar->height())).y();
        const QRect documents(m_window->mdiArea()->mapTo(m_window, QPoint()), m_window->mdiArea()->size());
        QVector<QRect> places;
        const auto placeOf = [this](int id) {
            QToolBar *panel = m_window->panel(id);
            return QRect(panel->mapTo(m_window, QPoint()), panel->size());
        };
        for (int id : {0, 1, 2, 3, 4, 5, 7, 8}) {
            QToolBar *panel = m_window->panel(id);
            QVERIFY2(panel->isVisible(), qPrintable(panel->objectName()));
            const QRect place = placeOf(id);
            QVERIFY2(place.width() > 20 && place.height() > 10, qPrintable(panel->objectName()));
            QVERIFY2(m_window->rect().contains(place), qPrintable(panel->objectName()));
            if (id == MainWindow::HistoryPanel || id == MainWindow::PanelMac) {
                // The history and the console: below the documents, across the window.
                QVERIFY2(place.top() > documents.bottom(), qPrintable(panel->objectName()));
                QVERIFY2(place.width() >= m_window->width() * 9 / 10, qPrintable(panel->objectName()));
            } else {
                // The command panels: between the menu bar and the documents, none folded.
                QVERIFY2(place.top() >= barBottom, qPrintable(panel->objectName()));
                QVERIFY2(place.bottom() < documents.top(), qPrintable(panel->objectName()));
                auto *folded = panel->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
                QVERIFY2(!folded || !folded->isVisible(), qPrintable(panel->objectName()));
            }
            for (const QRect &other : qAsConst(places))
                QVERIFY2(!other.intersects(place), qPrintable(panel->objectName()));
            places << place;
        }
        // The console line is in the bottom row, under the history.
        QVERIFY(placeOf(MainWindow::HistoryPanel).bottom() < placeOf(MainWindow::PanelMac).top());
        // The history shows its 60 pixels, the console line is wide enough to type in.
        QCOMPARE(m_window->historyText()->height(), 60);
        QVERIFY(m_window->consoleLine()->width() >= 200);
    }

    // Dragging the band above the history makes it taller, taking the room from the
    // documents; it never gets lower than its three lines or taller than half the window.
    void historyEnlarged()
    {
        QWidget *grip = m_window->panel(MainWindow::HistoryPanel)->findChild<QWidget *>(QStringLiteral("historyGrip"));
        QVERIFY(grip && grip->isVisible());
        QCOMPARE(grip->cursor().shape(), Qt::SizeVerCursor);
        const auto drag = [grip](int dy) {
            const QPoint start(grip->width() / 2, 2);
            QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, start);
            QMouseEvent move(QEvent::MouseMove, start + QPoint(0, dy), grip->mapToGlobal(start + QPoint(0, dy)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(grip, &move);
            QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, dy));
        };
        QTextEdit *history = m_window->historyText();
        const int documentsBefore = m_window->mdiArea()->height();
        drag(-100);
        QCOMPARE(history->height(), 160);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->mdiArea()->height() <= documentsBefore - 100, brvtest::kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->panel(MainWindow::HistoryPanel)->height() >= 160, brvtest::kPatienceMs);
        drag(-5000);
        QCOMPARE(history->height(), m_window->height() / 2);
        drag(5000);
        QCOMPARE(history->height(), 60);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->mdiArea()->height(), documentsBefore, brvtest::kPatienceMs);
    }

    // A saved document carries the picture of its active view, which the open dialog's
    // preview reads back; "Вписать изображение" frames the objects for the picture and
    // leaves the view as it was.
    void savedDocumentsCarryTheirPicture()
    {
        macroAnalizer()->executeLine(QStringLiteral("box -50 -50 0 50 50 100"));
        myBrelvikView *v = view();
        macroAnalizer()->fitall();
        // Far away: the box is a few pixels in the view.
        v->occtView()->SetScale(v->occtView()->Scale() / 20);
        const double scale = v->occtView()->Scale();
        const QString folder = m_env.path(QStringLiteral("saved"));
        QVERIFY(QDir().mkpath(folder));
        const auto saveAs = [this, &folder](const QString &name, bool tickFit) {
            QVERIFY(saveThroughDialog(folder, name, tickFit));
        };
        const auto previewOf = [](const QString &file) {
            QPixmap pixmap;
            return loadDocumentPreview(file, pixmap) ? pixmap.toImage() : QImage();
        };
        // The picture is cropped to the objects: zoomed out, the box is drawn from few
        // pixels; fitted, from the whole view.
        saveAs(QStringLiteral("as seen"), false);
        const QImage seen = previewOf(folder + QStringLiteral("/as seen.xml"));
        QVERIFY(!seen.isNull());
        QVERIFY2(qMin(seen.width(), seen.height()) >= 50 && qMax(seen.width(), seen.height()) <= 300,
                 qPrintable(QStringLiteral("%1x%2").arg(seen.width()).arg(seen.height())));
        // The catalogue's quick scan finds it in the file as saved: its first twelve lines
        // alone, which the framework cannot read as a document, give the same picture.
        {
            QFile saved(folder + QStringLiteral("/as seen.xml"));
            QFile head(folder + QStringLiteral("/head.xml"));
            QVERIFY(saved.open(QIODevice::ReadOnly) && head.open(QIODevice::WriteOnly));
            for (int line = 0; line < 12; ++line)
                head.write(saved.readLine());
        }
        QCOMPARE(previewOf(folder + QStringLiteral("/head.xml")), seen);
        saveAs(QStringLiteral("fitted.bin"), true);
        const QImage fitted = previewOf(folder + QStringLiteral("/fitted.bin"));
        QVERIFY(!fitted.isNull());
        // Thin lines: far fewer dark pixels than the enlarged few-pixel drawing.
        const auto darkShare = [](const QImage &picture) {
            int dark = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    dark += qGray(picture.pixel(x, y)) < 215 ? 1 : 0;
            return double(dark) / (picture.width() * picture.height());
        };
        QVERIFY2(darkShare(fitted) > 0.002 && darkShare(fitted) < darkShare(seen) / 2,
                 qPrintable(QStringLiteral("%1 %2").arg(darkShare(seen)).arg(darkShare(fitted))));
        QCOMPARE(v->occtView()->Scale(), scale);
        // Back to a plain save for the tests after this one.
        saveAs(QStringLiteral("again"), false);
        for (QMdiSubWindow *sub : m_window->mdiArea()->subWindowList())
            if (auto *document = qobject_cast<DocumentCommon *>(sub))
                document->setModified(false);
    }

    // "Улучшенная" and "Быстрая отрисовка сцены" draw the lit box ray traced; "Отобразить
    // линиями" returns to the rasterised picture.
    void rayTracedRendering()
    {
        macroAnalizer()->executeLine(QStringLiteral("box -50 -50 0 50 50 100"));
        macroAnalizer()->fitall();
        myBrelvikView *v = view();
        const QImage raster = v->grabImage(false);
        QVERIFY(!raster.isNull());

        m_window->action("improvedRender")->trigger();
        QCOMPARE(viewtoolkit::renderingMethod(v->occtView()), 1);
        QVERIFY(m_window->action("improvedRender")->isChecked());
        QVERIFY(!m_window->action("lines")->isChecked());
        QVERIFY(m_window->historyText()->toPlainText().contains(QStringLiteral("Запустили режим постобработки")));
        const QImage improved = v->grabImage(false);
        QVERIFY2(differingShare(raster, improved) > 0.01, "the ray-traced picture looks rasterised");

        m_window->action("fastRender")->trigger();
        QCOMPARE(viewtoolkit::renderingMethod(v->occtView()), 1);
        QVERIFY(m_window->action("fastRender")->isChecked());
        QVERIFY(!m_window->action("improvedRender")->isChecked());
        QVERIFY(differingShare(raster, v->grabImage(false)) > 0.01);

        m_window->action("lines")->trigger();
        QCOMPARE(viewtoolkit::renderingMethod(v->occtView()), 0);
        QVERIFY(!m_window->action("fastRender")->isChecked());
        QVERIFY(differingShare(raster, v->grabImage(false)) < 0.01);
    }

    // "Быстрая отрисовка сцены" over a room: its walls and floor are drawn by the ray tracer
    // as the rasterised picture draws them, and again after "Отобразить ребрами".
    void fastRenderingDrawsTheRoom()
    {
        registerInteriorBuilders();
        m_window->newDocument(true);
        QTRY_VERIFY_WITH_TIMEOUT(view() && !view()->occtView().IsNull(), brvtest::kPatienceMs);
        myBrelvikView *v = view();
        buildPlasteredRoom(3000, 2500, 2000);
        macroAnalizer()->viewaxo();
        macroAnalizer()->fitall();
        // The share of the picture that is not the background: the room's outside fills most
        // of it, its lines alone a tenth.
        const auto drawn = [](const QImage &picture) {
            const QColor background = picture.pixelColor(0, 0);
            int shown = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    const QColor p = picture.pixelColor(x, y);
                    if (qAbs(p.red() - background.red()) + qAbs(p.green() - background.green())
                            + qAbs(p.blue() - background.blue()) > 24)
                        ++shown;
                }
            return double(shown) / (picture.width() * picture.height());
        };
        QVERIFY(drawn(v->grabImage(false)) < 0.3);
        m_window->action("fastRender")->trigger();
        const double fast = drawn(v->grabImage(false));
        QVERIFY2(fast > 0.5, qPrintable(QString::number(fast)));
        m_window->action("edges")->trigger();
        m_window->action("fastRender")->trigger();
        QVERIFY(drawn(v->grabImage(false)) > 0.5);
        m_window->action("lines")->trigger();
        // Saved and opened again, the fast mode asked at once draws it as well.
        const QString saved = m_env.path(QStringLiteral("комната.bin"));
        macroAnalizer()->saveDocument(saved);
        macroAnalizer()->executeLine(QStringLiteral("closedoc"));
        macroAnalizer()->executeLine(QStringLiteral("loaddoc ") + MacroAnalizer::fileArgument(saved));
        QTRY_VERIFY_WITH_TIMEOUT(view() && !view()->occtView().IsNull(), brvtest::kPatienceMs);
        m_window->action("fastRender")->trigger();
        QVERIFY(drawn(view()->grabImage(false)) > 0.5);
        m_window->action("lines")->trigger();
    }

    // "Сохранить изображение": a name in capitals is a drawing of its format, written
    // without the picture size dialog; a TIFF picture is written after it and reads back.
    void exportedFilesOfEveryKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("starts");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("SVG in capitals") << "plan.SVG" << QByteArray("<?xml") << 1;
        QTest::newRow("PDF in capitals") << "plan.PDF" << QByteArray("%PDF-") << 1;
        QTest::newRow("TIFF picture") << "plan.tiff" << QByteArray("II*\0", 4) << 2;
    }
    void exportedFilesOfEveryKind()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, starts);
        QFETCH(int, dialogs);
        macroAnalizer()->executeLine(QStringLiteral("box 0 0 0 100 60 40"));
        const QString path = m_env.path(name);
        brvtest::DialogAnswerer answers;
        answers.file(path).accept().always(QMessageBox::Ok);
        m_window->action(12)->trigger();
        QCOMPARE(answers.count(), dialogs);
        QFile written(path);
        QVERIFY2(written.open(QIODevice::ReadOnly), qPrintable(answers.texts().join('#')));
        QVERIFY(written.read(8).startsWith(starts));
        written.close();
        if (dialogs == 2) {
            QImageReader reader(path);
            QCOMPARE(reader.format(), QByteArray("tiff"));
            QVERIFY(!reader.read().isNull());
        }
        QString made;
        for (TDF_ChildIterator it(macroAnalizer()->rootLabel()); it.More(); it.Next())
            if (isObjectLabel(it.Value()))
                made = ::objectName(it.Value());
        macroAnalizer()->executeLine(QStringLiteral("erase ") + made);
    }

    // The command words of the furniture menu reach the view.
    void objectMoveCommands()
    {
        for (const char *word : {"moveobject", "copyobject", "about", "программа"})
            QVERIFY2(MacroAnalizer::commandAvailable(QString::fromUtf8(word)), word);
        QVERIFY(m_window->action(131)->isEnabled() && m_window->action(132)->isEnabled());
        m_window->action(131)->trigger();
        QVERIFY(!m_window->historyText()->toPlainText().contains(QStringLiteral("Нет такой команды")));
        QVERIFY(view()->pickState() != 0); // waits for the object to move
        QVERIFY(m_window->promptLabel()->text() != QStringLiteral("Команда: "));
        m_window->cancelCommand();
    }

    // The panel's drop-down entries open the rendering and perspective windows on the
    // active view; a change there reaches the view at once.
    void renderingAndPerspectiveWindows()
    {
        const auto entry = [this](const QString &text) -> QAction * {
            for (QAction *a : m_window->findChildren<QAction *>())
                if (a->text() == text)
                    return a;
            return nullptr;
        };
        QAction *rendering = entry(QStringLiteral("Параметры отрисовки"));
        QVERIFY(rendering);
        rendering->trigger();
        QWidget *window = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("FRenderParams") && w->isVisible())
                window = w;
        QVERIFY(window);
        const brvgl::RenderParams *params = viewtoolkit::renderParams(view()->occtView());
        QVERIFY(params);
        const bool shadows = params->shadows;
        window->findChild<QCheckBox *>(QStringLiteral("IsShadowEnabled"))->click();
        QCOMPARE(params->shadows, !shadows);
        window->findChild<QSpinBox *>(QStringLiteral("RaytracingDepth"))->setValue(7);
        QCOMPARE(params->traceDepth, 7);
        window->close();

        // The field of view opens truncated; a wider one raises the scale by its angle.
        const Handle(V3d_View) occt = view()->occtView();
        occt->Camera()->SetFOVy(45.9);
        QAction *perspective = entry(QStringLiteral("Параметры вида"));
        QVERIFY(perspective);
        perspective->trigger();
        window = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("FPerspectParams") && w->isVisible())
                window = w;
        QVERIFY(window);
        auto *fov = window->findChild<QSpinBox *>(QStringLiteral("FOV"));
        QCOMPARE(fov->value(), 45);
        const double scale = occt->Scale();
        fov->setValue(46);
        QCOMPARE(occt->Camera()->FOVy(), 46.0);
        QVERIFY(qAbs(occt->Scale() - (scale + 3.141592653589793 / 180.0)) < 1e-6 * qMax(1.0, scale));
        // The window's perspective box switches the views through the panel's action.
        const bool wasPerspective = perspectiveViews();
        window->findChild<QCheckBox *>(QStringLiteral("IsPerspEnabled"))->click();
        QCOMPARE(perspectiveViews(), !wasPerspective);
        window->close();
        m_window->changeViewsPersp();
        QCOMPARE(perspectiveViews(), wasPerspective);
    }

    // The library materials editor replaces the records of the cache when it closes; the
    // tiles then hold the new records, none keeps one that was freed.
    void sceneMaterialsFollowTheLibrary()
    {
        const QList<QWidget *> tiles = sceneMaterialWidgets();
        QCOMPARE(tiles.size(), 8);
        QList<const ObjectMaterial *> before;
        for (QWidget *tile : tiles)
            before << static_cast<AttributeColorWidget *>(tile)->material();
        QVERIFY(openAndCloseLibraryMaterials());
        for (int i = 0; i < 8; ++i) {
            auto *tile = static_cast<AttributeColorWidget *>(tiles[i]);
            QVERIFY(tile->material() && tile->material() != before[i]);
            QCOMPARE(tile->material(), libraryMaterial(10001 + i));
            QCOMPARE(tile->material()->name, QStringLiteral("Атрибут %1").arg(i + 1));
        }
    }

    // The drop-down of "Залить материалом" holds the eight scene attribute tiles, which
    // took their materials when the window was built. A tile's "..." changes its material;
    // a click on its picture closes the menu and fills the object clicked next with it, as
    // one undo step, and the saved and reopened document keeps the material.
    void sceneMaterialsMenu()
    {
        QToolButton *button = nullptr;
        for (QToolButton *b : m_window->panel(MainWindow::FilterPanel)->findChildren<QToolButton *>())
            button = b->defaultAction() == m_window->action(119) ? b : button;
        QVERIFY(button && button->menu());
        QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
        auto *holder = qobject_cast<QWidgetAction *>(button->menu()->actions().value(0));
        QVERIFY(holder);
        auto *box = qobject_cast<QGroupBox *>(holder->defaultWidget());
        QVERIFY(box);
        QCOMPARE(box->title(), QStringLiteral("Материалы сцены"));
        auto *grid = qobject_cast<QGridLayout *>(box->layout());
        QVERIFY(grid);
        const QList<QWidget *> tiles = sceneMaterialWidgets();
        QCOMPARE(tiles.size(), 8);
        for (int i = 0; i < 8; ++i) {
            auto *tile = qobject_cast<AttributeColorWidget *>(tiles[i]);
            QVERIFY(tile);
            QCOMPARE(grid->itemAtPosition(i / 4, i % 4)->widget(), tile);
            QCOMPARE(tile->findChild<QLabel *>(QStringLiteral("name"))->text(),
                     QStringLiteral("Атрибут %1").arg(i + 1));
            // A fresh settings file has no attribute materials: each tile made its own.
            QVERIFY(tile->material());
            QCOMPARE(libraryMaterial(10001 + i), tile->material());
            QCOMPARE(tile->material()->name, QStringLiteral("Атрибут %1").arg(i + 1));
            QVERIFY(tile->pixmap() && !tile->pixmap()->isNull());
        }
        auto *third = static_cast<AttributeColorWidget *>(tiles[2]);
        const QImage grey = third->pixmap()->toImage();

        // A document of its own, so the click meets this box alone.
        m_window->newDocument(true);
        QTRY_VERIFY_WITH_TIMEOUT(view() && !view()->occtView().IsNull(), brvtest::kPatienceMs);
        // Held by itself: the area names no active window while the main window waits to
        // be activated again after a dialog.
        const QPointer<DocumentCommon> filledDocument = m_window->activeDocument();
        QVERIFY(filledDocument);
        macroAnalizer()->executeLine(QStringLiteral("box -50 -50 0 50 50 100"));
        macroAnalizer()->fitall();
        const QColor before = lastObjectColour(macroAnalizer()->rootLabel(), QStringLiteral("Box"));
        QVERIFY(before.isValid());
        const QColor chosen(200, 30, 40);
        QVERIFY(before != chosen);

        // "..." while the menu is open: the material dialog on the attribute's material.
        bool dialogSeen = false;
        QTimer::singleShot(0, this, [&]() {
            QVERIFY(button->menu()->isVisible());
            QTimer::singleShot(0, this, [&]() {
                auto *dialog = qobject_cast<Color_Dialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                dialogSeen = true;
                dialog->findChild<QSpinBox *>(QStringLiteral("spin_red"))->setValue(chosen.red());
                dialog->findChild<QSpinBox *>(QStringLiteral("spin_green"))->setValue(chosen.green());
                dialog->findChild<QSpinBox *>(QStringLiteral("spin_blue"))->setValue(chosen.blue());
                dialog->accept();
            });
            third->findChild<QToolButton *>(QStringLiteral("setmat"))->click();
            button->menu()->hide();
        });
        button->showMenu();
        QVERIFY(dialogSeen);
        QCOMPARE(QColor(third->material()->look.red, third->material()->look.green, third->material()->look.blue), chosen);
        QVERIFY(third->pixmap()->toImage() != grey);

        // A click on the picture closes the menu and starts the fill.
        bool closedByTile = false;
        QTimer::singleShot(0, this, [&]() {
            QVERIFY(button->menu()->isVisible());
            QTest::mouseClick(third->findChild<QLabel *>(QStringLiteral("image")), Qt::LeftButton);
            closedByTile = !button->menu()->isVisible();
            button->menu()->hide();
        });
        button->showMenu();
        QVERIFY(closedByTile);
        QCOMPARE(m_window->promptLabel()->text(), QStringLiteral("Выберите объекты для заливки материалом: "));
        myBrelvikView *v = view();
        QCOMPARE(v->pickState(), int(Pick::MaterialFill));
        QCOMPARE(QColor(currentObjectMaterial()->look.red, currentObjectMaterial()->look.green, currentObjectMaterial()->look.blue),
                 chosen);

        int x = 0, y = 0;
        v->occtView()->Convert(0, 0, 50, x, y);
        const QPoint over(x, y);
        QMouseEvent hover(QEvent::MouseMove, over, v->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(v, &hover);
        QTest::mouseClick(v, Qt::LeftButton, {}, over);
        const TDF_Label root = macroAnalizer()->rootLabel();
        QCOMPARE(lastObjectColour(root, QStringLiteral("Box")), chosen);
        m_window->cancelCommand();
        // One undo step takes the fill back, and redo brings it again.
        m_window->action(15)->trigger();
        QCOMPARE(lastObjectColour(root, QStringLiteral("Box")), before);
        m_window->action(16)->trigger();
        QCOMPARE(lastObjectColour(root, QStringLiteral("Box")), chosen);

        const QString folder = m_env.path(QStringLiteral("filled"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(saveThroughDialog(folder, QStringLiteral("filled"), false));
        QVERIFY(filledDocument && filledDocument->close());
        m_window->openDocument(folder + QStringLiteral("/filled.xml"), true);
        QVERIFY(macroAnalizer()->rootLabel() != root);
        QCOMPARE(lastObjectColour(macroAnalizer()->rootLabel(), QStringLiteral("Box")), chosen);
    }

    // An attribute material changed through its tile (sceneMaterialsMenu) is shown by the
    // library materials editor and is still the tile's after the editor closed.
    void sceneMaterialChangeOutlivesTheLibrary()
    {
        const QColor chosen(200, 30, 40);
        auto *third = static_cast<AttributeColorWidget *>(sceneMaterialWidgets().value(2));
        QVERIFY(third && third->material());
        QCOMPARE(QColor(third->material()->look.red, third->material()->look.green, third->material()->look.blue), chosen);
        QVERIFY(openAndCloseLibraryMaterials());
        QVERIFY(third->material());
        QCOMPARE(third->material(), libraryMaterial(10003));
        QCOMPARE(QColor(third->material()->look.red, third->material()->look.green, third->material()->look.blue), chosen);
    }

private:
    // The library materials editor opened by its command and closed by its button; true
    // when it was the modal window.
    bool openAndCloseLibraryMaterials()
    {
        bool shown = false;
        QTimer::singleShot(0, this, [&shown]() {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog || !dialog->inherits("FLibraryMaterials"))
                return;
            shown = true;
            dialog->findChild<QPushButton *>(QStringLiteral("Close"))->click();
        });
        macroAnalizer()->executeLine(QStringLiteral("protoMaterials"));
        return shown;
    }

    // "Сохранить как..." through its dialog into the folder; true when the dialog offered
    // "Вписать изображение".
    bool saveThroughDialog(const QString &folder, const QString &name, bool tickFit)
    {
        bool fitOffered = false;
        QTimer::singleShot(0, this, [&]() {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCheckBox *fit = nullptr;
            for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
                fit = box->text() == QStringLiteral("Вписать изображение") ? box : fit;
            fitOffered = fit && fit->isVisible();
            if (fit && tickFit != fit->isChecked())
                fit->click();
            dialog->setDirectory(folder);
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(name);
            static_cast<QDialog *>(dialog)->accept();
        });
        m_window->action("saveAs")->trigger();
        return fitOffered;
    }

    myBrelvikView *view() const
    {
        return qobject_cast<myBrelvikView *>(macroAnalizer()->activeView());
    }

    brvtest::TestEnv m_env;
    MainWindow *m_window = nullptr;
};

QTEST_MAIN(TestMainScreen)
#include "tst_mainscreen.moc"
