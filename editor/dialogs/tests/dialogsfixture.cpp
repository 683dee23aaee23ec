/*
 * Gives the dialog tests a working program state, documents to edit and simulated user input.
 * initGlobals must run before the document helpers, which reach the active document through
 * macroAnalizer. A test then opens a document, adds boxes in committed transactions and closes the
 * document again.
 */
#include "dialogsfixture.h"

#include "tests/support/testenv.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/ocafdocument.h"
#include "editor/modeling/modelcommon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <BRepPrimAPI_MakeBox.hxx>

namespace dialogstest {

void initGlobals(const brvtest::TestEnv &env)
{
    setAppFolder(env.appDir());
    QDir(env.appDir()).mkpath(QStringLiteral("textures"));
    setTexturesFolder(env.path(QStringLiteral("textures/")));
    setLastFolder(env.appDir());
    setDisplayMode(0);
    createApplicationGlobals();
}

Handle(TDocStd_Document) newActiveDocument()
{
    Handle(TDocStd_Document) document;
    newOcafDocument(document, XmlFormatType);
    document->SetUndoLimit(10);
    prepareObjectRoot(document->Main());
    macroAnalizer()->setActiveDocument(document);
    return document;
}

void closeActiveDocument(Handle(TDocStd_Document) &document)
{
    // The program-wide object lets go of the document before it is closed, so it never refers to a
    // closed one.
    macroAnalizer()->setActiveDocument(Handle(TDocStd_Document)());
    closeOcafDocument(document);
}

TDF_Label addBox(const Handle(TDocStd_Document) &document, const QString &driver, const QString &name)
{
    // Everything up to CommitCommand forms one transaction, so the box can be undone as a single
    // step.
    document->NewCommand();
    const TDF_Label object = newObjectLabel(document->Main(), driver);
    if (!name.isEmpty())
        ::setObjectName(object, name);
    setObjectShape(object, BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape());
    modeling::setShapePresentation(object);
    document->CommitCommand();
    return object;
}

QByteArray savedText(const Handle(TDocStd_Document) &document, const QString &path)
{
    QString error;
    if (!saveOcafDocument(document, path, &error))
        qWarning() << "save failed:" << error;
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void onNextModal(const char *className, const std::function<void(QWidget *)> &handler)
{
    // A modal dialog blocks its caller in its own event loop, where timers still fire. Polling
    // every 10 ms therefore reaches the dialog from inside.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, handler, className] {
        QWidget *w = QApplication::activePopupWidget();
        if (!w)
            w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || !w->inherits(className))
            return;
        // Stopped before the handler runs, because the handler may spin an event loop in which
        // another tick would call it again.
        timer->stop();
        timer->deleteLater();
        handler(w);
    });
    timer->start();
}

void typeText(QWidget *widget, const QString &text)
{
    // The character travels as the event's text with an unknown key code, so Cyrillic letters work
    // although they have no mapping in QTest.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void retype(QLineEdit *field, const QString &text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    typeText(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

bool commitChanged(const Handle(TDocStd_Document) &document)
{
    return document->CommitCommand();
}

} // namespace dialogstest
