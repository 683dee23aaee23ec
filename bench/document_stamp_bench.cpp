// What the stamp of a document's file costs beside reading the document: the digest taken
// when it is opened (the contents read once more), the look before a save when the file
// system tells (no read) and when the contents must tell (a file changed within the moment
// of its stamp, or touched). Documents of boxes, saved as XML, in three sizes; the ratios
// are measured in one run.

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include "common/filestamp.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/ocafdocument.h"
#include "editor/modeling/modelingregistry.h"

namespace {

// A document of `count` boxes saved under file.
bool makeDocument(MacroAnalizer *facade, int count, const QString &file)
{
    Handle(TDocStd_Document) document;
    newOcafDocument(document, XmlFormatType);
    prepareObjectRoot(document->Main());
    facade->setActiveDocument(document);
    facade->openCommand();
    for (int i = 0; i < count; ++i)
        facade->executeLine(QStringLiteral("box %1 0 0 %2 100 100").arg(i * 200).arg(i * 200 + 100));
    facade->commitCommand();
    const bool saved = saveOcafDocument(document, file);
    facade->setActiveDocument(Handle(TDocStd_Document)());
    closeOcafDocument(document);
    return saved;
}

template <class Work>
double millis(int repeats, Work work)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < repeats; ++i)
        work();
    return timer.nsecsElapsed() / 1e6 / repeats;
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
    out << "boxes  file KB   read ms  stamp ms  stamp/read  look ms  look by contents ms\n";
    for (int count : {100, 1000, 4000}) {
        const QString file = folder.filePath(QStringLiteral("p%1.xml").arg(count));
        if (!makeDocument(facade, count, file)) {
            out << "the document of " << count << " boxes was not saved\n";
            return 1;
        }
        const double read = millis(3, [&] {
            Handle(TDocStd_Document) document;
            openOcafDocument(document, file, XmlFormatType);
            closeOcafDocument(document);
        });
        const double stamp = millis(10, [&] { brv::stampFile(file); });
        // A stamp taken long after the file's time: the file system alone tells.
        brv::FileStamp old = brv::stampFile(file);
        old.takenNs = old.modifiedNs + 10 * 1000000000LL;
        const double look = millis(100, [&] { brv::fileChangeSince(file, old); });
        // One taken within the tick of the file's time: the contents are read again.
        brv::FileStamp racy = old;
        racy.takenNs = racy.modifiedNs;
        const double byContents = millis(10, [&] { brv::fileChangeSince(file, racy); });
        out << QString::number(count).rightJustified(5) << QString::number(QFileInfo(file).size() / 1024).rightJustified(9)
            << QString::number(read, 'f', 1).rightJustified(10) << QString::number(stamp, 'f', 2).rightJustified(10)
            << QString::number(stamp / read, 'f', 3).rightJustified(12) << QString::number(look, 'f', 3).rightJustified(9)
            << QString::number(byContents, 'f', 2).rightJustified(21) << "\n";
    }
    out << "The stamp reads the file once more, about one per cent of reading the document; the look\n"
           "before a save reads nothing unless the file system cannot tell.\n";
    return 0;
}
