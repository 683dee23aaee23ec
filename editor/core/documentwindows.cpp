/*
 * Carries out making, opening, closing and saving document windows and keeps the facade's active
 * document in step with them. newDocument, openDocument and closeDocument hand over to the frame
 * when it has an MDI area and otherwise run the matching methods ending in Window, which do the
 * work. A window that is ready goes through adoptWindow. The result of an opening travels in
 * m_openFailure, since the frame's methods return nothing; a save tells its outcome only in the
 * history.
 */
#include "editor/core/documentwindows.h"

#include "common/filestamp.h"
#include "common/prompts.h"
#include "editor/core/activedocument.h"
#include "editor/core/commandhistory.h"
#include "editor/core/commandtransactions.h"
#include "editor/core/documentcommon.h"
#include "editor/core/editorframe.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objecttexture.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/viewcommands.h"
#include "editor/core/viewcursors.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

DocumentWindows::DocumentWindows(MacroAnalizer &facade, ActiveDocument &active, CommandTransactions &transactions,
                                 CommandHistory &history, ViewCommands &views)
    : m_facade(facade), m_active(active), m_transactions(transactions), m_history(history), m_views(views)
{
}

void DocumentWindows::adoptWindow(DocumentCommon *window)
{
    m_facade.setActiveDocument(window->document(), window);
    QPointer<DocumentCommon> guard(window);
    // The facade is the context object, so the connection ends with it, but the lambda reads
    // m_active through this, which has to live as long. When destroyed is emitted the
    // DocumentCommon part is already gone, so the pointer is only compared. The test keeps a late
    // deletion from clearing a newer active document.
    QObject::connect(window, &QObject::destroyed, &m_facade, [this, window] {
        if (m_active.window() == window)
            m_facade.setActiveDocument(Handle(TDocStd_Document)(), nullptr);
    });
}

DocumentCommon *DocumentWindows::newDocumentWindow(const bool &singleView)
{
    QMdiArea *area = m_active.mdiArea();
    // Taken before the window is added, or it would count itself. It is also true without an area,
    // so the tiling branch below can use area unchecked.
    const bool first = !area || area->subWindowList().isEmpty();
    auto *window = new DocumentCommon(area, QString(), singleView);
    if (area)
        area->addSubWindow(window);
    if (first) {
        window->showMaximized();
    } else {
        window->show();
        area->tileSubWindows();
    }
    adoptWindow(window);
    QCoreApplication::processEvents();
    m_history.history(QStringLiteral("новый"), QStringLiteral("Создан новый чертеж. Вид по умолчанию: Аксонометрия"));
    return window;
}

DocumentCommon *DocumentWindows::openDocumentWindow(const QString &file, const bool &singleView)
{
    m_openFailure.clear();
    // A missing file is refused before any window is closed or made, so the active document stays
    // as it was.
    if (!QFile::exists(file)) {
        m_openFailure = QStringLiteral("документ не существует: ") + file;
        m_history.history(QStringLiteral("открыть"), m_openFailure);
        return nullptr;
    }
    QMdiArea *area = m_active.mdiArea();
    QList<DocumentCommon *> existing;
    if (area) {
        for (QMdiSubWindow *sub : area->subWindowList())
            if (auto *document = qobject_cast<DocumentCommon *>(sub))
                existing.append(document);
    } else if (m_active.window()) {
        existing.append(m_active.window());
    }
    // A window closed already (its document is gone) waits only for its deletion, which
    // the question box below may carry out: it is neither asked about nor closed again.
    QList<QPointer<DocumentCommon>> same;
    // One file is one document whatever path names it (a link to its folder, say).
    for (DocumentCommon *document : existing)
        if (!document->document().IsNull() && brv::sameFile(document->fileName(), file))
            same.append(document);
    if (!same.isEmpty()) {
        brv::Message reload;
        reload.kind = brv::PromptKind::Question;
        reload.title = QStringLiteral("Открытие документа");
        reload.text = QStringLiteral("Документ уже открыт в другом видовом окне.\nПерезагрузить его в новом видовом окне?");
        reload.buttons = brv::AnswerNo | brv::AnswerYes;
        reload.parent = m_active.frameWidget();
        // No leaves the open windows alone and m_openFailure empty, so openDocument() still
        // returns true; another answer closes every window in same.
        if (brv::ask(reload) == brv::AnswerNo)
            return nullptr;
        for (const QPointer<DocumentCommon> &document : same)
            if (document)
                document->close();
    }
    // Showing the new window makes it the active one; a file that cannot be read hands the
    // facade back to the document that was active before.
    const QPointer<DocumentCommon> previousWindow(m_active.window());
    // previousWindow turns null when its window is deleted, which would look the same as never
    // having had one; this flag tells the two apart.
    const bool hadWindow = m_active.window() != nullptr;
    const Handle(TDocStd_Document) previousDocument = m_active.document();
    // Override cursors stack, so each return from here on needs its own restoreOverrideCursor().
    QApplication::setOverrideCursor(*cursorForMode(Cursor::Wait));
    auto *window = new DocumentCommon(area, file, singleView);
    if (area)
        area->addSubWindow(window);
    // existing was gathered before any window was closed and may hold deleted ones by now, so only
    // its emptiness is used.
    if (existing.isEmpty() || !area) {
        window->showMaximized();
    } else {
        window->show();
        area->tileSubWindows();
    }
    QCoreApplication::processEvents();
    if (!window->openError().isEmpty()) {
        // Nothing was read: no empty window that a later save would write over the file.
        const QString reason = window->openError();
        window->setModified(false);
        window->close();
        if (previousWindow && !previousWindow->document().IsNull()) {
            if (area)
                area->setActiveSubWindow(previousWindow);
            m_facade.setActiveDocument(previousWindow->document(), previousWindow);
        } else {
            // If there was a window and it has since closed, its document must not come back, so
            // the facade is emptied. A document that was active without a window (hadWindow false)
            // is made active again.
            m_facade.setActiveDocument(hadWindow ? Handle(TDocStd_Document)() : previousDocument, nullptr);
        }
        m_openFailure = QStringLiteral("не удалось открыть документ ") + file + QStringLiteral(": ") + reason;
        m_history.history(QStringLiteral("открыть"), m_openFailure);
        QApplication::restoreOverrideCursor();
        return nullptr;
    }
    adoptWindow(window);
    if (m_active.frame())
        m_active.frame()->updateRecentFiles(file);
    // The viewer showed every object of the file as the window was made.
    restoreObjectLooks(window->document()->Main(), true);
    m_views.redisplay();
    window->fitAllViews();
    m_history.history(QStringLiteral("открыть"), QStringLiteral("открыт документ с указанием пути: ") + file);
    QApplication::restoreOverrideCursor();
    return window;
}

void DocumentWindows::closeDocumentWindow(const bool &discard)
{
    if (!m_active.hasDocument())
        return;
    m_transactions.leaveRunDocument();
    if (DocumentCommon *window = m_active.window()) {
        // discard reaches close() only as a cleared modified mark, so it has to be set first.
        if (discard)
            window->setModified(false);
        // The closed window is only deleted later: the commands that follow must not
        // reach its closed document.
        if (window->close() && m_active.window() == window)
            m_facade.setActiveDocument(Handle(TDocStd_Document)(), nullptr);
    }
    m_history.history(QStringLiteral("закрытьдок"), QStringLiteral("Текущий документ закрыт."));
}

void DocumentWindows::newDocument(const bool &singleView)
{
    if (m_active.frame() && m_active.frame()->mdiArea())
        m_active.frame()->newDocument(singleView);
    else
        newDocumentWindow(singleView);
}

bool DocumentWindows::openDocument(const QString &file, const bool &singleView)
{
    // Cleared here as well, because a frame's own openDocument might return without reaching
    // openDocumentWindow, and an old failure would then be reported.
    m_openFailure.clear();
    if (m_active.frame() && m_active.frame()->mdiArea())
        m_active.frame()->openDocument(file, singleView);
    else
        openDocumentWindow(file, singleView);
    return m_openFailure.isEmpty();
}

void DocumentWindows::closeDocument(const bool &discard)
{
    // Without an MDI area closeDocumentWindow() calls this again when a document is active, so it
    // has to bear a second call, and here also one with no active document.
    m_transactions.leaveRunDocument();
    if (m_active.frame() && m_active.frame()->mdiArea())
        m_active.frame()->closeDocument(discard);
    else
        closeDocumentWindow(discard);
}

void DocumentWindows::saveDocument(const QString &file)
{
    if (!m_active.hasDocument())
        return;
    QString error;
    const bool saved = m_active.window() ? m_active.window()->saveTo(file, &error) : saveOcafDocument(m_active.document(), file, &error);
    // After a save the name is read back from the window when there is one. A failure with an
    // empty error is reported as a cancelled save.
    if (saved)
        m_history.history(QStringLiteral("сохранить"), QStringLiteral("документ сохранен: ")
                                                 + (m_active.window() ? m_active.window()->fileName() : file));
    else
        m_history.history(QStringLiteral("сохранить"), QStringLiteral("не удалось сохранить документ ") + file
                                                 + QStringLiteral(": ")
                                                 + (error.isEmpty() ? QStringLiteral("сохранение отменено") : error));
}
