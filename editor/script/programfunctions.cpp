// Program functions: stopping a macro and ending a batch run of the editor.

#include "editor/script/scriptfunctions.h"

#include "editor/app/mainwindow.h"

// Aborting makes the evaluate() call under way return the invalid QScriptValue given here, so the
// macro's remaining statements do not run. The editor itself is left as it is: no window or
// document is touched.
SCRIPT_FUNCTION(exit)
{
    Q_UNUSED(context);
    engine->abortEvaluation(QScriptValue());
    return QScriptValue(false);
}

// Unlike exit, this does not abort the evaluation: statements after quit() in the macro still run.
// Its one effect is to disable the main window, and when there is no main window the call does
// nothing.
SCRIPT_FUNCTION(quit)
{
    Q_UNUSED(context);
    Q_UNUSED(engine);
    // Start-up leaves the event loop out while the main window is disabled, so a start-up
    // macro that calls quit ends the program (with a failure status when a run failed).
    if (MainWindow *window = mainWindow())
        window->setEnabled(false);
    return QScriptValue(false);
}

// Touches neither the document nor the engine; a macro that calls it just gets false back.
SCRIPT_FUNCTION(test)
{
    Q_UNUSED(context);
    Q_UNUSED(engine);
    return QScriptValue(false);
}

// ---- views, display modes and documents -------------------------------------------------

#include "editor/script/scriptsupport.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/documentcommon.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"
#include "editor/drawing/vectorexporter.h"
#include "editor/view/mybrelvikview.h"

using namespace script;

namespace {

// A view function that checks the document itself, then hands over to the facade.
QScriptValue checkedView(QScriptContext *context, const char *function, void (MacroAnalizer::*view)())
{
    // The member pointer is called only once the document test has passed. The function name is
    // handed along so that the error can say which command was refused.
    if (!requireDocument(context, function))
        return QScriptValue(false);
    (macroAnalizer()->*view)();
    // The facade's view operations return void, so false is the fixed result of a view function
    // and says nothing about success.
    return QScriptValue(false);
}

// A function that leaves the document test to the facade's operation.
QScriptValue forward(void (MacroAnalizer::*operation)())
{
    (macroAnalizer()->*operation)();
    // False comes back whatever the operation did, including when it found no document to work on.
    return QScriptValue(false);
}

// The active document window, or the no-document error.
DocumentCommon *documentWindow(QScriptContext *context, const char *function)
{
    // Callers must test the pointer and return by themselves: throwError() only marks the
    // exception in the script context, and the C++ code after it carries on. The null result is
    // what tells them that the error has already been raised.
    DocumentCommon *window = macroAnalizer()->activeDocumentWindow();
    if (!window)
        context->throwError(QStringLiteral("Нет ни одного активного документа\nКоманда %1. Для начала создайте документ.")
                                .arg(QLatin1String(function)));
    return window;
}

} // namespace

// The name is used twice: pasted into the handler's identifier and turned into a string for the
// error text. VIEW_FUNCTION(viewtop, viewtop) thus defines script_viewtop, which passes "viewtop"
// to checkedView.
#define VIEW_FUNCTION(name, operation)                                                                       \
    SCRIPT_FUNCTION(name)                                                                                    \
    {                                                                                                        \
        Q_UNUSED(engine);                                                                                    \
        return checkedView(context, #name, &MacroAnalizer::operation);                                       \
    }
// The first argument is the script name and the second the facade's method. They agree in this
// table, but need not: in the forwarding table below, lineon calls showHiddenLines and lineoff
// calls showWireframe.
VIEW_FUNCTION(viewaxo, viewaxo)
VIEW_FUNCTION(viewfront, viewfront)
VIEW_FUNCTION(viewtop, viewtop)
VIEW_FUNCTION(viewright, viewright)
VIEW_FUNCTION(viewleft, viewleft)
VIEW_FUNCTION(viewback, viewback)
VIEW_FUNCTION(viewbottom, viewbottom)
#undef VIEW_FUNCTION

#define FORWARD_FUNCTION(name, operation)                                                                    \
    SCRIPT_FUNCTION(name)                                                                                    \
    {                                                                                                        \
        Q_UNUSED(context);                                                                                   \
        Q_UNUSED(engine);                                                                                    \
        return forward(&MacroAnalizer::operation);                                                           \
    }
FORWARD_FUNCTION(fitall, fitall)
FORWARD_FUNCTION(fitallcur, fitallcur)
FORWARD_FUNCTION(lineon, showHiddenLines)
FORWARD_FUNCTION(lineoff, showWireframe)
FORWARD_FUNCTION(textured, showTextured)
#undef FORWARD_FUNCTION

SCRIPT_FUNCTION(update)
{
    Q_UNUSED(context);
    Q_UNUSED(engine);
    // With no active document the call is silently skipped, where the view functions above go
    // through requireDocument, so a macro can call update() at any time.
    if (macroAnalizer()->hasActiveDocument())
        macroAnalizer()->redisplay();
    return QScriptValue(false);
}

SCRIPT_FUNCTION(SetProj)
{
    Q_UNUSED(engine);
    // Both bounds are inclusive: 0 and 2 cover three arguments, which become v[0], v[1] and v[2]
    // below. The test comes before the window is looked up, so a call with missing numbers gets
    // the usage text even when no document is open.
    if (!numbers(context, 0, 2))
        return fail(context, QStringLiteral("Не хватает параметров для установки проекции вида.\nКоманда SetProj. "
                                            "Необходимо указать координаты видовой точки."));
    const QVector<double> v = readNumbers(context, 0, 2);
    // When there is no window, documentWindow has already raised the error, so the false branch
    // has nothing left to do.
    if (DocumentCommon *window = documentWindow(context, "SetProj"))
        window->setProjection(v[0], v[1], v[2]);
    return QScriptValue(false);
}

SCRIPT_FUNCTION(GetProj)
{
    DocumentCommon *window = documentWindow(context, "GetProj");
    if (!window)
        return QScriptValue(false);
    // projection() hands its result back through these three references.
    double dx = 0, dy = 0, dz = 0;
    window->projection(dx, dy, dz);
    // The macro receives a plain array ordered x, y, z, the same order in which SetProj takes its
    // arguments.
    QScriptValue array = engine->newArray(3);
    array.setProperty(0, dx);
    array.setProperty(1, dy);
    array.setProperty(2, dz);
    return array;
}

namespace {

// The vector format a macro's file name asks for by its last characters, in any case
// ("plan.PDF" is a drawing as "plan.pdf" is); -1 for a raster picture.
int scriptExportFormat(const QString &name)
{
    static const struct
    {
        const char *ending;
        int format;
    } endings[] = {{"svg", ExportSvg}, {"pdf", ExportPdf}, {"emf", ExportEmf}, {"eps", ExportEps},
                   {"ps", ExportPostScript}};
    // The first match wins, so the order of the table matters: "plan.eps" also ends with "ps", and
    // would be taken for PostScript if that entry stood before "eps".
    for (const auto &e : endings) {
        if (name.endsWith(QLatin1String(e.ending), Qt::CaseInsensitive))
            return e.format;
    }
    // ExpImage tells the two kinds apart by the sign, so the Export constants in the table must
    // stay zero or above.
    return -1;
}

} // namespace

SCRIPT_FUNCTION(ExpImage)
{
    Q_UNUSED(engine);
    // A missing argument reads as undefined, which is not a string, so this one test covers both
    // an absent and a wrongly typed file name.
    if (!context->argument(0).isString())
        return fail(context, QStringLiteral("Не хватает параметров для сохранения изображения.\nКоманда ExpImage. "
                                            "Необходимо указать имя файла."));
    DocumentCommon *window = documentWindow(context, "ExpImage");
    if (!window)
        return QScriptValue(false);
    const QString name = fileName(context, 0);
    const int format = scriptExportFormat(name);
    // The cast gives null when the active view is of another class or when there is none. The &&
    // below then skips both writers, and the text that error starts with becomes the message.
    auto *view = qobject_cast<myBrelvikView *>(window->activeView());
    // A failed export is the macro's to know, like a failed save of the document.
    QString error = QStringLiteral("Вид документа не может быть показан.");
    const bool written = view && (format >= 0 ? view->exportDrawing(name, format, &error)
                                              : view->saveImage(name, -1, &error));
    if (!written)
        return fail(context, error + QStringLiteral("\nКоманда ExpImage."));
    return QScriptValue(false);
}

SCRIPT_FUNCTION(IsPerspective)
{
    Q_UNUSED(context);
    Q_UNUSED(engine);
    return QScriptValue(perspectiveViews());
}

SCRIPT_FUNCTION(SetPerspective)
{
    Q_UNUSED(engine);
    // Called without an argument, this reads undefined as false and so switches perspective off.
    const bool perspective = context->argument(0).toBool();
    // The main window takes the change when it exists; the global setting is written directly only
    // when the program runs without one.
    if (MainWindow *window = mainWindow())
        window->setPerspectiveViews(perspective);
    else
        setPerspectiveViews(perspective);
    return QScriptValue(false);
}

SCRIPT_FUNCTION(newdoc)
{
    Q_UNUSED(context);
    Q_UNUSED(engine);
    macroAnalizer()->newDocument(true);
    return QScriptValue(false);
}

SCRIPT_FUNCTION(loaddoc)
{
    Q_UNUSED(engine);
    MacroAnalizer *facade = macroAnalizer();
    // openFailure() is read from the same facade right after the failed attempt, so its text
    // belongs to this file. The error is thrown into the macro, which may catch it.
    if (!facade->openDocument(fileName(context, 0), true))
        return fail(context, QStringLiteral("Не удалось открыть документ.\n%1\nКоманда loaddoc.").arg(facade->openFailure()));
    return QScriptValue(false);
}

SCRIPT_FUNCTION(savedoc)
{
    Q_UNUSED(engine);
    const QString file = fileName(context, 0);
    MacroAnalizer *facade = macroAnalizer();
    if (!requireDocument(context, "savedoc"))
        return QScriptValue(false);
    // A save that fails is the script's to know: it may catch the error and go on.
    QString error;
    // The window counts only when the facade has a root label; otherwise the pointer stays null
    // and the document is saved directly.
    DocumentCommon *window = facade->rootLabel().IsNull() ? nullptr : facade->activeDocumentWindow();
    // The active window may show a document other than the one the macro works on. Saving through
    // it is right only when both are the same; in the other cases the facade's document is written
    // without any window.
    const bool saved = window && window->document() == facade->activeDocument()
                           ? window->saveTo(file, &error)
                           : saveOcafDocument(facade->activeDocument(), file, &error);
    // A failure that leaves the error text empty is reported to the macro as a cancelled save.
    if (!saved)
        return fail(context, QStringLiteral("Не удалось сохранить документ %1\n%2\nКоманда savedoc.")
                                 .arg(file, error.isEmpty() ? QStringLiteral("Сохранение отменено.") : error));
    return QScriptValue(false);
}

SCRIPT_FUNCTION(closedoc)
{
    Q_UNUSED(context);
    Q_UNUSED(engine);
    macroAnalizer()->closeDocument(true);
    // Both parts of the object index are emptied, so that it does not go on listing objects of the
    // document just closed.
    setScriptObjectIndex({}, {});
    return QScriptValue(false);
}

SCRIPT_FUNCTION(append)
{
    Q_UNUSED(engine);
    // The document is tested before the arguments here, so a call that lacks both gets the
    // no-document error.
    if (!requireDocument(context, "append"))
        return QScriptValue(false);
    if (!context->argument(0).isString())
        return fail(context, QStringLiteral("Не хватает параметров для добавления объекта в документ\nКоманда append. "
                                            "Минимальное количество параметров - 1:\nпуть к документу."));
    BuilderCall call;
    // Arguments 1 to 3 are read without a numbers() test, because the path alone is enough for a
    // valid call.
    call.numbers = readNumbers(context, 1, 3);
    call.text = fileName(context, 0);
    const QString log = runOnIndex("append", call);
    // The tags are read after the run, and the log has two uses: it is the error text when the
    // index does not accept the tags, and the history entry when it does.
    if (!replaceScriptObjectTags(call.indexTags))
        return fail(context, log);
    history(log);
    MacroAnalizer *facade = macroAnalizer();
    // The macro gets back a name instead of false: the last object tag is looked up under the root
    // label and turned into the object's name.
    return QScriptValue(objectName(objectLabel(facade->rootLabel(), facade->lastObjectTag())));
}
