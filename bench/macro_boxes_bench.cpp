// Macro boxes: a macro that builds n boxes, run through the command facade on a document
// without a view, against the same count built by a plain loop over the box builder.
// Prints the time per box of both at 1,000 and 10,000 boxes, the ratio of the macro's
// time per box between the sizes (should stay below 1.5) and the macro's cost over the
// loop (should stay below 3).

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/ocafdocument.h"
#include "editor/modeling/modelingregistry.h"
#include "editor/modeling/primitivecommands.h"
#include "editor/script/macroengine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

Handle(TDocStd_Document) freshDocument()
{
    Handle(TDocStd_Document) document;
    newOcafDocument(document, XmlFormatType);
    document->SetUndoLimit(10);
    prepareObjectRoot(document->Main());
    macroAnalizer()->setActiveDocument(document);
    return document;
}

void dropDocument(Handle(TDocStd_Document) &document)
{
    macroAnalizer()->setActiveDocument(Handle(TDocStd_Document)());
    closeOcafDocument(document);
}

double macroSeconds(const QString &folder, int count)
{
    const QString file = folder + QStringLiteral("/boxes%1.smac").arg(count);
    QFile macro(file);
    macro.open(QIODevice::WriteOnly);
    macro.write(QStringLiteral("for (var i = 0; i < %1; ++i)\n"
                               "    box(i * 20, 0, 0, i * 20 + 10, 10, 10, 'b' + i);\n").arg(count).toUtf8());
    macro.close();
    Handle(TDocStd_Document) document = freshDocument();
    QString name = file;
    QElapsedTimer timer;
    timer.start();
    macroAnalizer()->runMacroFile(name, false, true);
    const double seconds = timer.nsecsElapsed() / 1e9;
    dropDocument(document);
    return seconds;
}

double loopSeconds(int count)
{
    Handle(TDocStd_Document) document = freshDocument();
    QElapsedTimer timer;
    timer.start();
    document->NewCommand();
    for (int i = 0; i < count; ++i) {
        int tag = 0;
        BoxCommand().createBox(tag, document->Main(), i * 20, 0, 0, i * 20 + 10, 10, 10,
                               QStringLiteral("b%1").arg(i), Appearance());
    }
    document->CommitCommand();
    const double seconds = timer.nsecsElapsed() / 1e9;
    dropDocument(document);
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    setAppFolder(folder.path());
    registerScriptEngine();
    createApplicationGlobals();
    registerModelingBuilders();

    double perBox[2] = {0, 0};
    const int sizes[2] = {1000, 10000};
    for (int k = 0; k < 2; ++k) {
        const int n = sizes[k];
        const double script = macroSeconds(folder.path(), n);
        const double loop = loopSeconds(n);
        perBox[k] = script / n;
        std::printf("%6d boxes: macro %.1f us/box, builder loop %.1f us/box, macro/loop %.2f\n", n,
                    script / n * 1e6, loop / n * 1e6, script / loop);
    }
    std::printf("macro time per box 10000/1000: %.2f\n", perBox[1] / perBox[0]);
    return 0;
}
