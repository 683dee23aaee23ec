// Builds points through the text-command language, as a macro or the console does, and
// prints the time per object for two document sizes. Free names and look-ups by name go
// through the document's name index, so the time per object must not grow with the size.

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/ocafdocument.h"
#include "editor/modeling/modelingregistry.h"

namespace {

struct Figures
{
    double console = 0; // us per point, one undo transaction per line
    double macro = 0;   // us per point, all lines in one transaction (a macro run)
    double lookUp = 0;  // us per free-name and by-name look-up in the full document
};

double build(MacroAnalizer *facade, int count, bool oneTransaction, Handle(TDocStd_Document) &document)
{
    newOcafDocument(document, XmlFormatType);
    document->SetUndoLimit(10);
    prepareObjectRoot(document->Main());
    facade->setActiveDocument(document);
    QElapsedTimer timer;
    timer.start();
    if (oneTransaction)
        facade->openCommand();
    for (int i = 0; i < count; ++i)
        facade->executeLine(QStringLiteral("точка %1 0 0").arg(i));
    if (oneTransaction)
        facade->commitCommand();
    const double micro = timer.nsecsElapsed() / 1000.0 / count;
    const QString free = facade->findFreeName(QStringLiteral("Точка"));
    if (free != QStringLiteral("Точка%1").arg(count))
        QTextStream(stderr) << "unexpected free name " << free << "\n";
    return micro;
}

void release(MacroAnalizer *facade, Handle(TDocStd_Document) &document)
{
    facade->setActiveDocument(Handle(TDocStd_Document)());
    closeOcafDocument(document);
}

Figures measure(MacroAnalizer *facade, int count)
{
    Figures figures;
    Handle(TDocStd_Document) document;
    figures.console = build(facade, count, false, document);
    release(facade, document);
    figures.macro = build(facade, count, true, document);
    const int lookUps = 2000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < lookUps; ++i) {
        facade->findFreeName(QStringLiteral("Точка"));
        facade->findObjectByName(QStringLiteral("Точка%1").arg(i % count));
    }
    figures.lookUp = timer.nsecsElapsed() / 1000.0 / lookUps;
    release(facade, document);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    setAppFolder(folder.path());
    createApplicationGlobals();
    registerModelingBuilders();
    MacroAnalizer *facade = macroAnalizer();

    QTextStream out(stdout);
    measure(facade, 200); // warm-up
    const Figures small = measure(facade, 1000);
    const Figures large = measure(facade, 10000);
    const auto row = [&out](const char *what, double a, double b) {
        out << what << ": 1000 points " << QString::number(a, 'f', 2) << " us, 10000 points "
            << QString::number(b, 'f', 2) << " us, ratio " << QString::number(b / a, 'f', 2) << "\n";
    };
    out << "points built through executeLine (time per object)\n";
    row("one macro transaction       ", small.macro, large.macro);
    row("one undo transaction a line ", small.console, large.console);
    row("name look-ups in the document", small.lookUp, large.lookUp);
    out << "The ratios of the macro run and of the look-ups must stay below 1.5. A transaction per line\n"
           "also pays the framework's commit, which walks every object label of the document.\n";
    return 0;
}
