// Built objects are shown at once in a document that has a viewer, with their exact
// colours.

#include <QtTest>

#include "modelingfixture.h"
#include "tests/support/testenv.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/objectlayout.h"
#include "editor/core/ocafdocument.h"
#include "editor/modeling/linecommand.h"
#include "editor/modeling/objecttransformer.h"
#include "editor/modeling/pointcommand.h"
#include "editor/modeling/primitivecommands.h"

#include <AIS_InteractiveContext.hxx>
#include <Aspect_DisplayConnection.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <TPrsStd_AISPresentation.hxx>
#include <TPrsStd_AISViewer.hxx>
#include <V3d_Viewer.hxx>

using namespace modelingtest;

class TestDisplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void objectsAreShownWithTheirColours();

private:
    Handle(AIS_InteractiveObject) shown(int tag) const;

    brvtest::TestEnv *m_env = nullptr;
    Handle(TDocStd_Document) m_document;
    Handle(AIS_InteractiveContext) m_context;
};

void TestDisplay::initTestCase()
{
    m_env = new brvtest::TestEnv;
    setAppFolder(m_env->appDir());
    createApplicationGlobals();
    setDefaultTransparency(3);
    Handle(OpenGl_GraphicDriver) driver = new OpenGl_GraphicDriver(new Aspect_DisplayConnection());
    Handle(V3d_Viewer) viewer = new V3d_Viewer(driver);
    m_context = new AIS_InteractiveContext(viewer);
    m_document = newDocument();
    TPrsStd_AISViewer::New(m_document->Main(), m_context);
}

void TestDisplay::cleanupTestCase()
{
    m_document->AbortCommand();
    closeOcafDocument(m_document);
    setAppFolder(QString());
    delete m_env;
}

Handle(AIS_InteractiveObject) TestDisplay::shown(int tag) const
{
    Handle(TPrsStd_AISPresentation) presentation;
    if (!objectLabel(m_document->Main(), tag).FindAttribute(TPrsStd_AISPresentation::GetID(), presentation))
        return nullptr;
    return presentation->GetAIS();
}

void TestDisplay::objectsAreShownWithTheirColours()
{
    const TDF_Label root = m_document->Main();
    int point = 0, line = 0, box = 0;
    PointCommand().createPoint(point, root, 1, 2, 3, "P");
    LineCommand().createLine(line, root, 0, 0, 0, 10, 0, 0, "L", 255, 128, 0, 1, 0);
    BoxCommand().createBox(box, root, 0, 0, 0, 10, 10, 10, "B", 190, 190, 190, 0, QString(), 1, 1, 1,
                           1, 0, 0, 0, 12, 34, 56);
    for (int tag : {point, line, box}) {
        QVERIFY(!shown(tag).IsNull());
        QVERIFY(m_context->IsDisplayed(shown(tag)));
    }
    Quantity_Color colour;
    shown(line)->Color(colour);
    QVERIFY(colour.IsEqual(Quantity_Color(1.0, 128 / 255.0, 0.0, Quantity_TOC_RGB)));
    shown(box)->Color(colour);
    QVERIFY(colour.IsEqual(Quantity_Color(12 / 255.0, 34 / 255.0, 56 / 255.0, Quantity_TOC_RGB)));
    QVERIFY(qAbs(shown(box)->Transparency() - 0.3) < 1e-6);

    // A copy is shown with the colours it carries.
    QStringList names = {"B"};
    QVector<int> tags = {box};
    ObjectTransformer().moveVector(names, root, tags, "B", 20, 0, 0, true);
    QCOMPARE(tags.size(), 2);
    QVERIFY(m_context->IsDisplayed(shown(tags.last())));
    shown(tags.last())->Color(colour);
    QVERIFY(colour.IsEqual(Quantity_Color(12 / 255.0, 34 / 255.0, 56 / 255.0, Quantity_TOC_RGB)));
}

QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
