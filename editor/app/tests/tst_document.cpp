// The document window on the offscreen platform: reading its file, title and layouts,
// view filter, transparency, line width and the hidden-line switch.
#include "editor/core/applicationglobals.h"
#include "editor/core/documentcommon.h"
#include "editor/core/documentview.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/texturedshape.h"

#include "objectfixture.h"
#include "tests/support/editorfixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include <QSplitter>
#include <QtTest>

#include <AIS_InteractiveContext.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <PrsMgr_PresentationManager.hxx>
#include <SelectMgr_ViewerSelector.hxx>
#include <StdPrs_ToolTriangulatedShape.hxx>
#include <TColStd_ListOfInteger.hxx>
#include <TDF_ChildIterator.hxx>
#include "editor/core/shapemotion.h"

using brvtest::DialogAnswerer;
using brvtest::TestEnv;

namespace {

// Relies on the window's widget being a splitter that itself holds splitters, one for a row of
// views; a child of another kind would enter the list as null.
QList<QSplitter *> splitters(DocumentCommon &window)
{
    auto *main = qobject_cast<QSplitter *>(window.widget());
    QList<QSplitter *> list{main};
    for (int i = 0; i < main->count(); ++i)
        list.append(qobject_cast<QSplitter *>(main->widget(i)));
    return list; // main, top, bottom
}

// Clearing the flag first lets the window close without a question about unsaved changes. The
// tests end the windows they made with new through this.
void closeQuietly(DocumentCommon *window)
{
    window->setModified(false);
    window->close();
}

} // namespace

// Makes document windows directly, without a main window around them, and fills them through the
// object fixture. Windows made with new end in closeQuietly(); those on the stack clear their
// modified flag as the last step, before they are destroyed.
class TestDocument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Runs once before the first test, so the tests that follow share this program folder and
        // these globals.
        setAppFolder(m_env.appDir());
        createApplicationGlobals();
    }

    void newWindow()
    {
        // The last argument asks for a new drawing, which has '*' for a name and counts as
        // modified from the start. With false and a readable file, as in the tests below, the
        // window starts unmodified.
        auto *window = new DocumentCommon(nullptr, QString(), true);
        QCOMPARE(window->windowTitle(), QStringLiteral("Чертеж '*' : Аксонометрия"));
        QVERIFY(window->isModified());
        QCOMPARE(window->viewFilter().size(), 21);
        // Bit n - 1 stands for category n, so the two bits that are off, 19 and 20, hide the
        // categories 20 and 21.
        QCOMPARE(window->viewFilter().count(true), 19);
        QVERIFY(!window->viewFilter().testBit(19) && !window->viewFilter().testBit(20));
        QCOMPARE(window->document()->GetUndoLimit(), 10);
        QVERIFY(window->view(0)->isActiveView());
        QCOMPARE(window->activeView(), window->view(0));
        double x, y, z;
        window->view(1)->projection(x, y, z);
        // View 1 looks straight down the z axis.
        QCOMPARE(QVector<double>({x, y, z}), QVector<double>({0, 0, 1}));
        window->view(0)->projection(x, y, z);
        // The rounded value of 1 / sqrt(3) is meant: QCOMPARE matches doubles to about twelve
        // digits, so a more exact direction would fail here.
        QCOMPARE(x, 0.57735);
        // New objects take the numbers 1, 2, 3...
        const TDF_Label first = newObjectLabel(window->document()->Main(), QStringLiteral("Box"));
        QCOMPARE(first.Tag(), 1);
        closeQuietly(window);
    }

    // A file opens by the name it was saved under, its form judged from its content: a
    // window never reads another file ("drawing.xml" for "drawing") under the name.
    void opensFileByItsOwnName()
    {
        TestEnv env;
        // No suffix, a foreign suffix and a misleading one. Each name is written in both forms in
        // turn, so a window that went by the name would get at least one of the two wrong.
        for (const char *name : {"drawing", "drawing.txt", "drawing.xml.bak"}) {
            for (const int format : {XmlFormatType, BinaryFormatType}) {
                // Written in the form asked for whatever the name says, as a copy of a
                // .bin file under another name is.
                QVERIFY(brvtest::writeOneObjectDocument(env.path(name), format));

                auto *window = new DocumentCommon(nullptr, env.path(name), false);
                QCOMPARE(window->fileName(), env.path(name));
                QCOMPARE(window->windowTitle(), QStringLiteral("Чертеж '%1' : Аксонометрия").arg(env.path(name)));
                QVERIFY(window->openError().isEmpty());
                QVERIFY(!window->isModified());
                QCOMPARE(objectCount(window->document()), 1);
                // The document keeps the form it was read in, whatever its name suggests.
                QCOMPARE(storageFormatType(window->document()), format);
                closeQuietly(window);
            }
        }
        // "plan" is missing and "plan.xml" is there: "plan" names a new project of its own.
        QVERIFY(QFile::copy(env.path("drawing"), env.path("plan.xml")));
        auto *window = new DocumentCommon(nullptr, env.path("plan"), false);
        QCOMPARE(window->fileName(), env.path("plan"));
        QCOMPARE(objectCount(window->document()), 0);
        closeQuietly(window);
    }

    // A file that cannot be read is reported and the window forgets its name, so that no
    // save writes the empty stand-in document over it. An empty file is a new project.
    void unreadableAndEmptyFiles()
    {
        TestEnv env;
        QVERIFY(env.writeFile("broken.xml", "this is no document"));
        QVERIFY(env.writeFile("empty.xml", ""));
        DialogAnswerer answerer;
        // A single answer is queued for the single message expected; the counts further down show
        // whether another one came.
        answerer.button(QMessageBox::Ok);
        auto *broken = new DocumentCommon(nullptr, env.path("broken.xml"), false);
        QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Ошибка")});
        QVERIFY(answerer.texts().first().startsWith(QStringLiteral("Не смогли открыть документ:\n") + env.path("broken.xml")));
        QVERIFY(!broken->openError().isEmpty());
        QVERIFY(broken->fileName().isEmpty());
        QVERIFY(!broken->isModified());
        QCOMPARE(objectCount(broken->document()), 0);
        // The document that takes the place of the unreadable one is ready for use: its numbering
        // starts at 1 as in a new drawing.
        QCOMPARE(newObjectLabel(broken->document()->Main(), QStringLiteral("Box")).Tag(), 1);
        closeQuietly(broken);
        // 19 is the length of "this is no document", so opening and closing have left the file as
        // it was.
        QCOMPARE(QFile(env.path("broken.xml")).size(), qint64(19));

        auto *empty = new DocumentCommon(nullptr, env.path("empty.xml"), false);
        // Still one message: the empty .xml file was opened without a word.
        QCOMPARE(answerer.count(), 1);
        QCOMPARE(empty->fileName(), env.path("empty.xml"));
        QVERIFY(empty->openError().isEmpty());
        closeQuietly(empty);

        // Named as no document, an empty file is none either: refused, its name forgotten.
        QVERIFY(env.writeFile("notes.txt", ""));
        // The first answer has been used up, so the message about the next file needs one of its
        // own.
        answerer.button(QMessageBox::Ok);
        auto *notes = new DocumentCommon(nullptr, env.path("notes.txt"), false);
        QCOMPARE(answerer.count(), 2);
        QCOMPARE(notes->openError(), QStringLiteral("файл пуст, а его имя не кончается на .xml или .bin"));
        QVERIFY(notes->fileName().isEmpty());
        closeQuietly(notes);
    }

    void layouts()
    {
        // The window is given a size and shown because the checks read the real widths and heights
        // of the splitter panes.
        DocumentCommon single(nullptr, QString(), true);
        single.resize(800, 600);
        single.show();
        QList<QSplitter *> s = splitters(single);
        // A size of 0 means a collapsed pane. With the lower row and the right half of the upper
        // row at 0, only view 0 is left.
        QCOMPARE(s.at(0)->sizes().at(1), 0);
        QCOMPARE(s.at(1)->sizes().at(1), 0);
        QVERIFY(single.view(0)->width() > 0 && single.view(0)->height() > 0);

        // The argument false shows all the views, true only the active one. The two halves of a
        // splitter may differ by one pixel when the length does not divide evenly.
        single.setMultipleViews(false);
        for (QSplitter *splitter : s)
            QVERIFY2(qAbs(splitter->sizes().at(0) - splitter->sizes().at(1)) <= 1,
                     qPrintable(QStringLiteral("%1 %2").arg(splitter->sizes().at(0)).arg(splitter->sizes().at(1))));

        // A press on view 3 activates it; the one-view layout then shows it alone.
        QTest::mousePress(single.view(3), Qt::LeftButton);
        QCOMPARE(single.activeView(), single.view(3));
        QVERIFY(!single.view(0)->isActiveView());
        single.setMultipleViews(true);
        // View 3 is the lower right one, so now the upper row and the left half of the lower row
        // are collapsed.
        QCOMPARE(s.at(0)->sizes().at(0), 0);
        QCOMPARE(s.at(2)->sizes().at(0), 0);
        QVERIFY(s.at(2)->sizes().at(1) > 0);
        single.setModified(false);
    }

    void viewFilter()
    {
        DocumentCommon window(nullptr, QString(), false);
        const Handle(TDocStd_Document) document = window.document();
        const TDF_Label wall = addShownBox(document);
        const TDF_Label dimension = addShownBox(document);
        const TDF_Label text = addShownBox(document);
        const TDF_Label plain = addShownBox(document);
        const TDF_Label outside = addShownBox(document);
        // Category n belongs to bit n - 1 of the 21 bits: 1 to bit 0, 20 and 21 to the bits 19 and
        // 20, which are off by default. 22 is beyond the last bit, and "plain" gets no category at
        // all.
        setViewFilterCategory(wall, 1);
        setViewFilterCategory(dimension, 20);
        setViewFilterCategory(text, 21);
        setViewFilterCategory(outside, 22);
        // These two are hidden beforehand, so the filter has to show the wall again by itself,
        // while the object outside the range must stay hidden.
        presentationOf(wall)->Erase();
        presentationOf(outside)->Erase();
        window.applyViewFilter();
        QVERIFY(presentationOf(wall)->IsDisplayed());
        QVERIFY(!presentationOf(dimension)->IsDisplayed());
        QVERIFY(!presentationOf(text)->IsDisplayed());
        // An object without a category is not touched by the filter.
        QVERIFY(presentationOf(plain)->IsDisplayed());
        QVERIFY(!presentationOf(outside)->IsDisplayed());

        // The reverse of the default for two of the objects: bit 0 off hides the wall, bit 19 on
        // brings the dimension back. setViewFilter() takes effect at once, without a call of
        // applyViewFilter().
        QBitArray filter(21, true);
        filter.clearBit(0);
        window.setViewFilter(filter);
        QVERIFY(!presentationOf(wall)->IsDisplayed());
        QVERIFY(presentationOf(dimension)->IsDisplayed());
        window.setModified(false);
    }

    void transparencyAndLineWidth()
    {
        DocumentCommon window(nullptr, QString(), false);
        const TDF_Label own = addShownBox(window.document());
        const TDF_Label plain = addShownBox(window.document());
        // Set on the object itself before the window's value, which must not replace it.
        presentationOf(own)->SetTransparency(0.3);
        window.setTransparency(5);
        QVERIFY(qAbs(presentationOf(own)->GetAIS()->Transparency() - 0.3) < 1e-6);
        // The argument counts in tenths: 5 gives 0.5, and 2 further down gives 0.2.
        QVERIFY(qAbs(presentationOf(plain)->GetAIS()->Transparency() - 0.5) < 1e-6);
        // With a selection only the selected object changes.
        window.context()->AddOrRemoveSelected(presentationOf(plain)->GetAIS(), Standard_False);
        QVERIFY(window.hasSelection());
        window.setTransparency(2);
        QVERIFY(qAbs(presentationOf(plain)->GetAIS()->Transparency() - 0.2) < 1e-6);

        // Zero, a negative width and 1 all mean the normal width: the window reports 1.0 and the
        // presentation keeps no width of its own.
        for (double width : {0.0, -1.0, 1.0}) {
            window.setLineWidth(width);
            QCOMPARE(window.lineWidth(), 1.0);
            QVERIFY(!presentationOf(plain)->HasOwnWidth());
        }
        // Unlike the transparency, the width also reaches the object that is not selected.
        window.setLineWidth(2.5);
        QCOMPARE(window.lineWidth(), 2.5);
        QCOMPARE(presentationOf(plain)->Width(), 2.5);
        QCOMPARE(presentationOf(own)->Width(), 2.5);
        window.setModified(false);
    }

    void displayModes()
    {
        DocumentCommon window(nullptr, QString(), false);
        const TDF_Label box = addShownBox(window.document());
        const TDF_Label hatch = addShownBox(window.document(), QStringLiteral("Hatch"));
        // Hidden first, so that the check below shows showWireframe() bringing the hatch back.
        presentationOf(hatch)->Erase();
        QVERIFY(window.showWireframe());
        // The window's wireframe view leaves the presentation in mode 2, while showHiddenLines()
        // further down puts it in mode 0.
        QCOMPARE(presentationOf(box)->Mode(), 2);
        QVERIFY(presentationOf(hatch)->IsDisplayed());
        QVERIFY(Handle(TexturedShape)::DownCast(presentationOf(box)->GetAIS()));

        const int before = newObjectLabel(window.document()->Main(), QStringLiteral("Box")).Tag();
        window.showHiddenLines();
        QCOMPARE(presentationOf(box)->Mode(), 0);
        const int after = newObjectLabel(window.document()->Main(), QStringLiteral("Box")).Tag();
        // One number is missing between the two labels, that of the transient point: if "before"
        // is 3, the point takes 4 and "after" is 5. Its number is not given out again once it is
        // gone.
        QCOMPARE(after, before + 2);
        AIS_ListOfInteractive shown;
        window.context()->DisplayedObjects(shown);
        // The box and the hatch. The two labels made for counting have neither a shape nor a
        // presentation.
        QCOMPARE(shown.Size(), 2); // the transient point is gone
        window.setModified(false);
    }

    // The bodies of a document opened are drawn and picked with the deflection the viewer
    // works out from each one's size, as a body shown anew is, and keep working it out when
    // they change; copies in other places, bodies of every size and both forms.
    // A body whose lines would take minutes is not left to take them when its document is
    // opened: one whose edge or whose face is folded a hundred thousand times, each fold as
    // high as the body is long, is not shown and is named. The other bodies are shown as
    // ever, and the document is all there.
    void costlyLinesAreBoundedWhenOpened()
    {
        TestEnv env;
        const QString file = env.path("folded.bin");
        // Every second pole is raised, so 200000 steps make the hundred thousand folds.
        const int folds = 200000;
        {
            DocumentCommon window(nullptr, QString(), false);
            TColgp_Array1OfPnt line(1, folds + 1);
            // Three poles wide, with only the middle row folded; the two outer rows stay flat at z
            // = 0.
            TColgp_Array2OfPnt sheet(1, folds + 1, 1, 3);
            for (int i = 1; i <= folds + 1; ++i) {
                // Folds as high as the body is long: each takes points of its own.
                line(i) = gp_Pnt(i, 0, (i % 2) * folds);
                for (int j = 1; j <= 3; ++j)
                    sheet(i, j) = gp_Pnt(i, j * 5, j == 2 ? (i % 2) * folds : 0);
            }
            // Fills the knots of a curve that starts and ends on its outer poles: the end knots
            // count degree + 1 times, the inner ones once. The counts have to add up to poles +
            // degree + 1, or the spline is refused. With 3 poles of degree 2 there are 2 knots, 0
            // and 1, counted 3 times each, and 3 + 3 = 3 + 2 + 1.
            const auto knots = [](int poles, int degree, TColStd_Array1OfReal &values, TColStd_Array1OfInteger &counts) {
                const int distinct = poles - degree + 1;
                values.Resize(1, distinct, false);
                counts.Resize(1, distinct, false);
                for (int k = 1; k <= distinct; ++k) {
                    values(k) = k - 1;
                    counts(k) = k == 1 || k == distinct ? degree + 1 : 1;
                }
            };
            // The arrays start with one element because the lambda gives them their real size;
            // their old content is not kept.
            TColStd_Array1OfReal lineKnots(1, 1), uKnots(1, 1), vKnots(1, 1);
            TColStd_Array1OfInteger lineCounts(1, 1), uCounts(1, 1), vCounts(1, 1);
            knots(folds + 1, 2, lineKnots, lineCounts);
            knots(folds + 1, 2, uKnots, uCounts);
            knots(3, 2, vKnots, vCounts);
            const TopoDS_Shape edge = BRepBuilderAPI_MakeEdge(new Geom_BSplineCurve(line, lineKnots, lineCounts, 2)).Shape();
            const TopoDS_Shape face =
                BRepBuilderAPI_MakeFace(new Geom_BSplineSurface(sheet, uKnots, vKnots, uCounts, vCounts, 2, 2), 1e-7).Shape();
            const TDF_Label box = addShownBox(window.document());
            ::setObjectName(box, QStringLiteral("Ящик"));
            // The object is shown as a small box and its shape exchanged afterwards without
            // updating the presentation, so the test does not ask for the costly lines while it
            // prepares the file.
            const TDF_Label folded = addShownBox(window.document());
            setObjectShape(folded, edge);
            ::setObjectName(folded, QStringLiteral("Сгиб"));
            const TDF_Label sheetBody = addShownBox(window.document());
            setObjectShape(sheetBody, face);
            ::setObjectName(sheetBody, QStringLiteral("Лист"));
            // The window goes out of scope after the save, so what is examined below comes from
            // the file alone.
            QVERIFY(saveOcafDocument(window.document(), file));
            window.setModified(false);
        }
        DialogAnswerer answerer;
        // OK is given to any number of messages, so that a surplus one shows up in the count below
        // and does not block the test.
        answerer.always(QMessageBox::Ok);
        DocumentCommon window(nullptr, file, false);
        QVERIFY2(window.openError().isEmpty(), qPrintable(window.openError()));
        QCOMPARE(objectCount(window.document()), 3);
        const QString said = answerer.texts().join(QLatin1Char('\n'));
        // One message names both refused bodies; there is not one for each.
        QCOMPARE(answerer.count(), 1);
        QVERIFY2(said.startsWith(QStringLiteral("Тела не показаны: их линии слишком сложны для показа"))
                     && said.contains(QStringLiteral("«Сгиб»")) && said.contains(QStringLiteral("«Лист»"))
                     && !said.contains(QStringLiteral("Ящик")),
                 qPrintable(said));
        const Handle(AIS_InteractiveContext) &context = window.context();
        int shown = 0;
        for (TDF_ChildIterator it(window.document()->Main()); it.More(); it.Next()) {
            if (!isObjectLabel(it.Value()))
                continue;
            // A refused body still has its interactive object. It is only kept off the screen, so
            // the handle must not be null.
            const Handle(AIS_Shape) body = Handle(AIS_Shape)::DownCast(presentationOf(it.Value())->GetAIS());
            const QString name = ::objectName(it.Value());
            QVERIFY(!body.IsNull());
            QCOMPARE(bool(context->IsDisplayed(body)), name == QStringLiteral("Ящик"));
            shown += context->IsDisplayed(body) ? 1 : 0;
            const Handle(TexturedShape) textured = Handle(TexturedShape)::DownCast(body);
            QCOMPARE(textured->isRefused(), name != QStringLiteral("Ящик"));
            if (!textured->isRefused())
                continue;
            // Shown again as the window restores the objects' looks: still nothing to draw or pick.
            presentationOf(it.Value())->Display(Standard_False);
            const Handle(PrsMgr_Presentation) lines = context->MainPrsMgr()->Presentation(body, AIS_WireFrame);
            // Either form will do: lines that were never made, or a presentation without any
            // groups in it.
            QVERIFY(lines.IsNull() || lines->Groups().IsEmpty());
            // Mode 0 picks the body as a whole. Without entities in it there is nothing for the
            // mouse to find.
            QVERIFY(!body->HasSelection(0) || body->Selection(0)->Entities().IsEmpty());
        }
        QCOMPARE(shown, 1);
        window.setModified(false);
    }

    void openedBodiesAreShownAsBodiesShownAnew_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("xml") << int(XmlFormatType);
        QTest::newRow("bin") << int(BinaryFormatType);
    }

    void openedBodiesAreShownAsBodiesShownAnew()
    {
        QFETCH(int, format);
        TestEnv env;
        const QString file = env.path(format == BinaryFormatType ? "bodies.bin" : "bodies.xml");
        {
            DocumentCommon window(nullptr, QString(), false);
            // Twelve rounds with a body and its copy give the 24 bodies counted at the end. The
            // three kinds take turns and grow with i: the boxes go from 1 to 181 in length, the
            // last sphere has a radius of 77.5.
            for (int i = 0; i < 12; ++i) {
                gp_Trsf placement;
                // 300 apart along x, which is more than the longest body, so neighbours do not
                // touch; the copies are moved by 500 along y.
                placement.SetTranslation(gp_Vec(i * 300, 0, 0));
                const TopoDS_Shape body = i % 3 == 0   ? BRepPrimAPI_MakeBox(1 + i * 20, 5, 2 + i).Shape()
                                          : i % 3 == 1 ? BRepPrimAPI_MakeCylinder(1 + i, 3 + i * 10).Shape()
                                                       : BRepPrimAPI_MakeSphere(0.5 + i * 7).Shape();
                const TopoDS_Shape placed = transformedShape(body, placement);
                setObjectShape(addShownBox(window.document()), placed);
                placement.SetTranslation(gp_Vec(0, 500, 0));
                // The second placement is applied to a body that has already been moved, so the
                // copies test shapes with a combined location.
                setObjectShape(addShownBox(window.document()), transformedShape(placed, placement)); // a copy
            }
            // Saved and closed before reading, so that no presentation of this window can serve
            // the next one.
            QVERIFY(saveOcafDocument(window.document(), file));
            window.setModified(false);
        }
        DocumentCommon window(nullptr, file, false);
        QVERIFY2(window.openError().isEmpty(), qPrintable(window.openError()));
        const Handle(AIS_InteractiveContext) &context = window.context();
        int bodies = 0;
        for (TDF_ChildIterator it(window.document()->Main()); it.More(); it.Next()) {
            if (!isObjectLabel(it.Value()))
                continue;
            ++bodies;
            const Handle(AIS_Shape) opened = Handle(AIS_Shape)::DownCast(presentationOf(it.Value())->GetAIS());
            QVERIFY(!opened.IsNull() && context->IsDisplayed(opened));
            // The measure for the opened body: the same shape in a new object, displayed in the
            // ordinary way with wireframe lines and picking mode 0. All the comparisons below are
            // between these two.
            const Handle(AIS_Shape) anew = new TexturedShape(opened->Shape());
            context->Display(anew, AIS_WireFrame, 0, Standard_False);
            for (const Handle(AIS_Shape) &shown : {opened, anew}) {
                // A deflection type stored on the object itself would cut it off from the viewer's
                // setting; it has to be inherited, and relative to the size of the body.
                QVERIFY(!shown->Attributes()->HasOwnTypeOfDeflection());
                QCOMPARE(shown->Attributes()->TypeOfDeflection(), Aspect_TOD_RELATIVE);
            }
            QCOMPARE(opened->Attributes()->HasOwnMaximalChordialDeviation(), anew->Attributes()->HasOwnMaximalChordialDeviation());
            QCOMPARE(opened->Attributes()->MaximalChordialDeviation(), anew->Attributes()->MaximalChordialDeviation());
            QVERIFY(opened->HasSelection(0) && anew->HasSelection(0));
            // The same number of pickable parts means that the edges were divided in the same way
            // for picking.
            QCOMPARE(opened->Selection(0)->Entities().Size(), anew->Selection(0)->Entities().Size());
            // Shown with the same lines, pickable in the same way, known to the picking.
            TColStd_ListOfInteger openedModes, anewModes;
            context->ActivatedModes(opened, openedModes);
            context->ActivatedModes(anew, anewModes);
            // Exactly one mode is active: a second one would make the opened body pickable in more
            // ways than the new one.
            QCOMPARE(openedModes.Size(), 1);
            QCOMPARE(openedModes.First(), anewModes.First());
            QVERIFY(context->MainSelector()->Contains(opened));
            const Handle(PrsMgr_Presentation) openedLines = context->MainPrsMgr()->Presentation(opened, AIS_WireFrame);
            const Handle(PrsMgr_Presentation) anewLines = context->MainPrsMgr()->Presentation(anew, AIS_WireFrame);
            QVERIFY(!openedLines.IsNull() && !anewLines.IsNull() && openedLines->IsDisplayed());
            QCOMPARE(openedLines->Groups().Size(), anewLines->Groups().Size());
            QVERIFY(openedLines->Groups().Size() > 0);
            // The same groups in the same extent show that the lines are drawn in the right place,
            // also for the moved bodies.
            const Bnd_Box openedBox = openedLines->MinMaxValues(), anewBox = anewLines->MinMaxValues();
            QVERIFY(!openedBox.IsVoid());
            QVERIFY2(openedBox.CornerMin().Distance(anewBox.CornerMin()) < 1e-9
                         && openedBox.CornerMax().Distance(anewBox.CornerMax()) < 1e-9,
                     qPrintable(QStringLiteral("body %1").arg(bodies)));
            // The measure is taken out again, or it would stay displayed on top of the opened body
            // while the others are compared.
            context->Remove(anew, Standard_False);
        }
        QCOMPARE(bodies, 24);
        // A body changed afterwards works its deflection out from its new size.
        const TDF_Label first = TDF_ChildIterator(window.document()->Main()).Value();
        const TopoDS_Shape larger = BRepPrimAPI_MakeBox(4000, 10, 10).Shape();
        setObjectShape(first, larger);
        // Storing the shape is followed by an update, which makes the presentation take it up and
        // work out its deflection again.
        presentationOf(first)->Update();
        // Linked to the viewer's default settings, this drawer gives the deflection that the
        // viewer itself would choose for a body 4000 long.
        Handle(Prs3d_Drawer) expected = new Prs3d_Drawer();
        expected->Link(context->DefaultDrawer());
        QCOMPARE(Handle(AIS_Shape)::DownCast(presentationOf(first)->GetAIS())->Attributes()->MaximalChordialDeviation(),
                 StdPrs_ToolTriangulatedShape::GetDeflection(larger, expected));
        window.setModified(false);
    }

private:
    // Holds the program folder set in initTestCase() and so has to last as long as the test
    // object; tests that write files make an environment of their own.
    TestEnv m_env;
};

QTEST_MAIN(TestDocument)
#include "tst_document.moc"
