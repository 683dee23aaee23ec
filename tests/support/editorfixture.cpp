#include "editorfixture.h"

#include "testenv.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/documentcommon.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/ocafdocument.h"

#include <QCoreApplication>
#include <QEvent>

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
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    window = nullptr;
}

} // namespace brvtest
