/*
 * Writes small OCAF documents for tests, looks for a named thread in a process, and runs the
 * editor's core objects without its main window. The fixture's calls go in order: start() creates
 * the globals and gives the facade the recording frame, openWindow() and closeWindow() work
 * through that facade, and stop() comes last.
 */
#include "editorfixture.h"

#include "testenv.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/documentcommon.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/ocafdocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QEvent>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TDataXtd_Presentation.hxx>
#include <TNaming_NamedShape.hxx>
#include <TPrsStd_AISPresentation.hxx>

namespace brvtest {

bool writeOneObjectDocument(const QString &path, int format, const QString &driver)
{
    Handle(TDocStd_Document) document;
    newOcafDocument(document, format);
    prepareObjectRoot(document->Main());
    newObjectLabel(document->Main(), driver);
    const bool written = storageDriverFor(document, path);
    closeOcafDocument(document);
    return written;
}

bool writeSlowlyShownDocument(const QString &path, int bodies, int folds)
{
    Handle(TDocStd_Document) document;
    newOcafDocument(document, 1);
    prepareObjectRoot(document->Main());
    const int degree = 2;
    TColgp_Array1OfPnt poles(1, folds + 1);
    // A B-spline needs its knot multiplicities to add up to poles + degree + 1. With folds = 6
    // there are 7 poles and 6 knots, 0 to 5, counted 3, 1, 1, 1, 1, 3, which makes 10 = 7 + 2 + 1.
    // The end counts of degree + 1 make the curve start and end on its outer poles. folds must be
    // at least 2, or there are no two distinct knots.
    const int distinct = folds - degree + 2;
    TColStd_Array1OfReal knots(1, distinct);
    TColStd_Array1OfInteger counts(1, distinct);
    for (int k = 1; k <= distinct; ++k) {
        knots(k) = k - 1;
        counts(k) = k == 1 || k == distinct ? degree + 1 : 1;
    }
    for (int body = 0; body < bodies; ++body) {
        // Height alternates between folds and 0 from pole to pole, and the bodies lie 10 apart in
        // y. The curve copies the arrays, so poles can be refilled for the next body.
        for (int i = 1; i <= folds + 1; ++i)
            poles(i) = gp_Pnt(i, body * 10, (i % 2) * folds);
        const TDF_Label object = newObjectLabel(document->Main(), QStringLiteral("Spline"));
        setObjectName(object, QStringLiteral("Кривая%1").arg(body + 1));
        setObjectShape(object, BRepBuilderAPI_MakeEdge(new Geom_BSplineCurve(poles, knots, counts, degree)).Shape());
        // Shown, as a document the editor saved keeps it (no viewer shows it here).
        TPrsStd_AISPresentation::Set(object, TNaming_NamedShape::GetID());
        Handle(TDataXtd_Presentation) shown;
        if (object.FindAttribute(TDataXtd_Presentation::GetID(), shown))
            shown->SetDisplayed(Standard_True);
    }
    const bool written = storageDriverFor(document, path);
    closeOcafDocument(document);
    return written;
}

bool runsThreadNamed(qint64 pid, const QByteArray &name)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + QLatin1Char('/') + task + QStringLiteral("/comm"));
        // The kernel ends the name with a newline, hence trimmed(), and keeps only 15 bytes of it,
        // so a longer name does not match. A thread that ended after the listing fails to open and
        // is passed over.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            return true;
    }
    return false;
}

void EditorFixture::start()
{
    env = new TestEnv;
    setAppFolder(env->appDir());
    createApplicationGlobals();
    facade = macroAnalizer();
    facade->setFrame(&frame);
}

void EditorFixture::stop()
{
    // The frame is a member of this fixture, so the facade must let go of it before the fixture is
    // destroyed.
    facade->setFrame(nullptr);
    delete env;
    env = nullptr;
}

void EditorFixture::openWindow()
{
    window = facade->newDocumentWindow(true);
}

void EditorFixture::closeWindow()
{
    if (window) {
        window->setModified(false);
        window->close();
        // Carries out pending deleteLater() calls now instead of waiting for an event loop to do
        // it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    window = nullptr;
}

} // namespace brvtest
