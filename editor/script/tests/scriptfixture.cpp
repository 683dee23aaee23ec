/*
 * Keeps one active document per test and feeds macros to the editor as real files. start() comes
 * first, since every other method relies on the objects it sets up; newDocument() then swaps in an
 * empty document, which run() and the label lookups share until closeDocument() or stop().
 */
#include "scriptfixture.h"

#include "tests/support/testenv.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"
#include "editor/drawing/drawingregistry.h"
#include "editor/modeling/modelingregistry.h"
#include "editor/script/macroengine.h"

#include <TDF_ChildIterator.hxx>

void ScriptFixture::start()
{
    registerScriptEngine();
    EditorFixture::start();
    registerModelingBuilders();
    registerDrawingBuilders();
}

void ScriptFixture::stop()
{
    closeDocument();
    EditorFixture::stop();
}

void ScriptFixture::newDocument()
{
    closeDocument();
    newOcafDocument(document, XmlFormatType);
    // A framework document keeps no undo steps while its limit is zero, so undo works only once
    // this is set.
    document->SetUndoLimit(10);
    prepareObjectRoot(document->Main());
    facade->setActiveDocument(document);
    frame.history.clear();
}

void ScriptFixture::closeDocument()
{
    if (document.IsNull())
        return;
    // The facade lets go of the document before it is closed, so it does not stay active on a
    // closed one.
    facade->setActiveDocument(Handle(TDocStd_Document)());
    closeOcafDocument(document);
}

QString ScriptFixture::writeMacro(const QString &name, const QByteArray &bytes)
{
    env->writeFile(name, bytes);
    return env->path(name);
}

bool ScriptFixture::run(const QString &program, bool quiet, QString *path)
{
    static int count = 0;
    QString file = writeMacro(QStringLiteral("macro%1.smac").arg(++count), "\xEF\xBB\xBF" + program.toUtf8());
    if (path)
        *path = file;
    return facade->runMacroFile(file, false, quiet);
}

TDF_Label ScriptFixture::object(const QString &name)
{
    TDF_Label found;
    // There is no early exit: when several objects share the name, the last child label wins.
    for (TDF_ChildIterator it(document->Main()); it.More(); it.Next())
        if (isObjectLabel(it.Value()) && objectName(it.Value()) == name)
            found = it.Value();
    return found;
}

int ScriptFixture::objectCount()
{
    int count = 0;
    for (TDF_ChildIterator it(document->Main()); it.More(); it.Next())
        count += isObjectLabel(it.Value()) ? 1 : 0;
    return count;
}
