#include "editor/core/inputbounds.h"
#include "editor/core/macroanalizer.h"

#include "common/prompts.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/commandregistry.h"
#include "editor/core/documentcommon.h"
#include "editor/core/documentview.h"
#include "editor/core/editorframe.h"
#include "editor/core/interactionmodes.h"
#include "editor/core/kernelfailure.h"
#include "editor/core/macroparameters.h"
#include "editor/core/objectgeometry.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/objecttexture.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/viewcursors.h"
#include "common/history.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QPointer>
#include <QTextBoundaryFinder>

#include <Standard_Failure.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_Data.hxx>
#include <gp_Dir.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>
#include <limits>

namespace {

template <class Visit>
void forEachObject(const TDF_Label &root, Visit visit)
{
    if (root.IsNull())
        return;
    for (TDF_ChildIterator it(root, Standard_False); it.More(); it.Next()) {
        if (isObjectLabel(it.Value()))
            visit(it.Value());
    }
}

QString seconds(qint64 milliseconds)
{
    return QString::number(milliseconds / 1000.0, 'g', 6);
}

void showInformation(const QString &title, const QString &text, const QString &icon)
{
    brv::Message message;
    message.title = title;
    message.text = text;
    message.windowIcon = icon;
    brv::ask(message);
}

} // namespace

MacroAnalizer::MacroAnalizer(QObject *parent) : QObject(parent)
{
    setObjectLabelTable(&m_labels);
}

MacroAnalizer::~MacroAnalizer()
{
    if (objectLabelTable() == &m_labels)
        setObjectLabelTable(nullptr);
}

void MacroAnalizer::setFrame(EditorFrame *frame) { m_frame = frame; }
EditorFrame *MacroAnalizer::frame() const { return m_frame; }
QWidget *MacroAnalizer::frameWidget() const { return m_frame ? m_frame->frameWidget() : nullptr; }

void MacroAnalizer::setActiveDocument(const Handle(TDocStd_Document) &document, DocumentCommon *window)
{
    if (document != m_document) {
        m_calls.fold();
        leaveRunDocument();
        m_names.follow(document); // holds no closed document
    }
    m_document = document;
    m_labels.follow(document.IsNull() ? TDF_Label() : document->Main());
    m_window = document.IsNull() ? nullptr : window;
}

void MacroAnalizer::warnNoDocument()
{
    brv::tell(brv::PromptKind::Warning, QStringLiteral("Ошибка при выполнении команды."),
              QStringLiteral("Нет ни одного активного документа. Для начала необходимо создать документ. "
                             "Меню Файл -> Новый проект или открыть существующий."),
              frameWidget());
}

bool MacroAnalizer::hasActiveDocument()
{
    if (!m_document.IsNull())
        return true;
    warnNoDocument();
    return false;
}

DocumentCommon *MacroAnalizer::activeDocumentWindow()
{
    if (m_document.IsNull())
        warnNoDocument();
    return m_window;
}

DocumentView *MacroAnalizer::activeView()
{
    return m_window ? m_window->activeView() : nullptr;
}

QMdiArea *MacroAnalizer::mdiArea() const
{
    return m_frame ? m_frame->mdiArea() : nullptr;
}

Handle(TDocStd_Document) MacroAnalizer::activeDocument() const
{
    return m_document;
}

TDF_Label MacroAnalizer::rootLabel() const
{
    return m_document.IsNull() ? TDF_Label() : m_document->Main();
}

void MacroAnalizer::openCommand()
{
    if (m_lineDepth == 0 && (m_commandDepth > 0 || !m_document.IsNull()))
        ++m_outerDepth;
    if (m_commandDepth > 0) {
        ++m_commandDepth;
        return;
    }
    if (!hasActiveDocument())
        return;
    m_transactionDocument = m_document;
    m_transactionDocument->NewCommand();
    m_commandDepth = 1;
}

void MacroAnalizer::commitCommand()
{
    if (m_lineDepth == 0 && m_outerDepth > 0)
        --m_outerDepth;
    if (m_commandDepth > 1) {
        --m_commandDepth;
        return;
    }
    if (m_commandDepth == 1) {
        m_commandDepth = 0;
        Handle(TDocStd_Document) document = m_transactionDocument;
        m_transactionDocument.Nullify();
        m_calls.fold();
        if (document->HasOpenCommand())
            document->CommitCommand();
        return;
    }
    // Nothing opened through the facade: commit what the active document may hold open.
    m_calls.fold();
    if (hasActiveDocument() && m_document->HasOpenCommand())
        m_document->CommitCommand();
}

void MacroAnalizer::abortCommand()
{
    Handle(TDocStd_Document) document = m_commandDepth > 0 ? m_transactionDocument : m_document;
    m_commandDepth = 0;
    m_outerDepth = 0;
    m_transactionDocument.Nullify();
    m_calls.abortAll();
    if (!document.IsNull() && document->HasOpenCommand())
        document->AbortCommand();
    m_names.invalidate();
}

int MacroAnalizer::commandDepth() const
{
    return m_commandDepth;
}

bool MacroAnalizer::guardKernelCall(const std::function<void()> &call, CallEffect effect, QString *failure)
{
    const Handle(TDocStd_Document) document = effect != CallEffect::None ? m_document : Handle(TDocStd_Document)();
    // A call nested in one that only adds objects (a script callback reached while its
    // arguments are read) may change the document as any call may.
    const DocumentChangesAllowed allowed(m_document.IsNull() ? TDF_Label() : m_document->Main());
    // Committing a transaction walks every object label of the document, so a call that
    // only adds objects takes no nested one of its own: the open transaction records
    // what it writes, and a failure takes back the objects it made (see NewObjectWrite).
    const int issued = document.IsNull() ? -1 : issuedObjectTag(document->Main());
    if (effect == CallEffect::AddsObjects && issued >= 0 && document->HasOpenCommand()
        && document->IsNestedTransactionMode())
        return guardAddingCall(call, document, issued, failure);
    // Inside an open transaction of the active document a nested one holds just this
    // call (kept open after it with those of the calls before it, see CallTransactions);
    // without one the call is a command of its own.
    const bool nested = !document.IsNull() && document->HasOpenCommand() && document->IsNestedTransactionMode();
    const bool own = !document.IsNull() && !document->HasOpenCommand() && m_commandDepth == 0;
    const int commandDepth = m_commandDepth;
    const int outerDepth = m_outerDepth;
    const Handle(TDocStd_Document) transactionDocument = m_transactionDocument;
    CallTransactions::Call level;
    if (nested)
        level = m_calls.open(document);
    else if (own)
        openCommand();
    QString text;
    try {
        call();
    } catch (...) {
        text = currentFailureText();
    }
    if (text.isEmpty()) {
        if (nested)
            m_calls.keep(level);
        else if (own && m_runDepth > 0 && m_commandDepth == 1 && m_transactionDocument == document)
            m_runDocument = document; // the calls after it nest in it, the run commits it
        else if (own)
            commitCommand();
        return true;
    }
    if (nested) {
        m_calls.abort(level);
        m_commandDepth = commandDepth;
        m_outerDepth = outerDepth;
        m_transactionDocument = transactionDocument;
        m_names.invalidate();
    } else if (own) {
        abortCommand();
    }
    if (failure)
        *failure = text;
    return false;
}

// The document refuses every change while the call runs but the writing of a new object,
// so the objects made after issued are all the call changed.
bool MacroAnalizer::guardAddingCall(const std::function<void()> &call, const Handle(TDocStd_Document) &document,
                                    int issued, QString *failure)
{
    const Handle(TDF_Data) data = document->GetData();
    data->AllowModification(Standard_False);
    QString text;
    try {
        call();
    } catch (...) {
        text = currentFailureText();
    }
    data->AllowModification(Standard_True);
    if (text.isEmpty())
        return true;
    takeBackObjectsAfter(document->Main(), issued);
    m_names.invalidate();
    if (failure)
        *failure = text;
    return false;
}

// A run that goes on without the active document (another one becomes active, or it
// closes) commits what it did to it now, while it is open, as one undo step; its calls on
// the next document open a transaction there.
void MacroAnalizer::leaveRunDocument()
{
    m_runDocument.Nullify();
    if (m_runDepth == 0 || m_lineDepth != 0 || m_commandDepth == 0 || m_commandDepth != m_outerDepth
        || m_transactionDocument != m_document)
        return;
    while (m_commandDepth > 0)
        commitCommand();
}

namespace {

// How much of a history line the panel is given: its characters up to their bound, and no
// further than its runs without a place to break (the places the panel's layout breaks a
// line at) cost, the square of each run's length counted.
int shownHistoryLength(const QString &text)
{
    const qint64 longest = inputbounds::kLongestHistoryRun;
    if (text.size() <= longest)
        return text.size();
    const int most = std::min(text.size(), inputbounds::kMostHistoryCharacters);
    const qint64 budget = longest * longest;
    qint64 spent = 0;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text.constData(), most);
    int start = 0;
    while (start < most) {
        int next = breaks.toNextBoundary();
        if (next <= start || next > most)
            next = most;
        const qint64 run = next - start;
        if (spent + run * run > budget)
            return start + int(std::sqrt(double(budget - spent)));
        spent += run * run;
        start = next;
    }
    return most;
}

} // namespace

void MacroAnalizer::appendHistory(const QString &text)
{
    // The history panel lays out every line it holds: a line of millions of characters (the
    // log of an object given so long a name) held the program for minutes. Such a line is
    // shown and logged cut where it would cost more than its bounds allow, saying so.
    int shown = shownHistoryLength(text);
    if (shown < text.size() && shown > 0 && text.at(shown - 1).isHighSurrogate())
        --shown;
    const QString line = shown == text.size()
                             ? text
                             : text.left(shown)
                                   + QStringLiteral("… (строка сокращена: в ней %1 символов, показаны первые %2)")
                                         .arg(text.size())
                                         .arg(shown);
    brv::logHistory(line);
    if (m_frame)
        m_frame->appendHistory(line);
}

void MacroAnalizer::history(const QString &command, const QString &result)
{
    appendHistory(QStringLiteral("Команда: ") + command + QStringLiteral("\nРезультат: ") + result);
}

void MacroAnalizer::setPrompt(const QString &text)
{
    if (m_frame)
        m_frame->setCommandPrompt(text);
}

void MacroAnalizer::showStatusMessage(const QString &text)
{
    if (m_frame)
        m_frame->showStatusMessage(text);
}

void MacroAnalizer::cancelCommand()
{
    if (m_document.IsNull()) {
        warnNoDocument();
        return;
    }
    showStatusMessage(QString());
    if (m_frame)
        m_frame->setCommandLine(QString());
    setPrompt(QStringLiteral("Команда: "));
    if (m_window)
        m_window->resetViews();
    // Commits what the command opened (a spline keeps its transaction open while the
    // points are picked), never a transaction of the run the command belongs to.
    if (m_commandDepth == 0) {
        commitCommand();
        return;
    }
    while (m_commandDepth > m_outerDepth)
        commitCommand();
}

void MacroAnalizer::redisplay()
{
    if (!hasActiveDocument() || !m_window)
        return;
    m_window->applyViewFilter();
    switch (displayMode()) {
    case 1:
        m_window->applyTextures();
        break;
    case 2:
        m_window->showWireframe();
        break;
    default:
        m_window->showHiddenLines();
        break;
    }
}

void MacroAnalizer::markModified()
{
    if (m_window)
        m_window->setModified(true);
}

void MacroAnalizer::notImplemented()
{
    brv::tell(brv::PromptKind::Information, QStringLiteral("Информация."),
              QStringLiteral("Данная функция будет реализована в следующей версии программы."), frameWidget());
}

void MacroAnalizer::clear()
{
    if (m_frame)
        m_frame->clearHistory();
}

// ---- objects of the active document ------------------------------------------------------

int MacroAnalizer::lastObjectTag() const
{
    // Objects take their tags from the tag source, so the newest is found from its last one
    // down, without a walk past every object.
    const TDF_Label root = rootLabel();
    const int issued = issuedObjectTag(root);
    if (issued < 0) {
        int tag = 0;
        forEachObject(root, [&tag](const TDF_Label &object) { tag = object.Tag(); });
        return tag;
    }
    for (int tag = issued; tag > 0; --tag)
        if (isObjectLabel(objectLabel(root, tag)))
            return tag;
    return 0;
}

QStringList MacroAnalizer::objectNames() const
{
    QStringList names;
    forEachObject(rootLabel(), [&names](const TDF_Label &object) {
        const QString name = ::objectName(object);
        if (!name.isEmpty())
            names.append(name);
    });
    return names;
}

QVector<int> MacroAnalizer::objectTags() const
{
    QVector<int> tags;
    forEachObject(rootLabel(), [&tags](const TDF_Label &object) { tags.append(object.Tag()); });
    return tags;
}

QVector<int> MacroAnalizer::prototypeObjectTags() const
{
    QVector<int> tags;
    forEachObject(rootLabel(), [&tags](const TDF_Label &object) {
        if (isTopLevelObject(object) && isPrototypeObject(object))
            tags.append(object.Tag());
    });
    return tags;
}

QString MacroAnalizer::findFreeName(const QString &base)
{
    m_names.refresh(m_document);
    return m_names.freeName(base);
}

TDF_Label MacroAnalizer::findObjectByName(const QString &name)
{
    m_names.refresh(m_document);
    return objectLabel(rootLabel(), m_names.newestTag(name));
}

// ---- interaction modes -----------------------------------------------------------------------

void MacroAnalizer::setInteractionMode(const int &mode)
{
    if (!hasActiveDocument())
        return;
    const InteractionMode *entry = interactionMode(mode);
    if (!entry)
        return;
    if (entry->prompt)
        setPrompt(QString::fromUtf8(entry->prompt));
    if (DocumentView *view = activeView()) {
        view->setPickState(entry->pickState);
        if (entry->cursor == Cursor::Arrow)
            view->unsetCursor();
        else
            view->setCursor(*cursorForMode(entry->cursor));
    }
}

static void choosePlane(MacroAnalizer *facade, const char *dialog, const QString &command, int mode)
{
    if (!facade->hasActiveDocument())
        return;
    DialogCall call;
    call.text = command;
    builders::runDialog(QLatin1String(dialog), call);
    if (call.text != command) {
        setPendingCommand(call.text);
        facade->setInteractionMode(mode);
    }
}

void MacroAnalizer::chooseCirclePlane(const QString &command)
{
    choosePlane(this, "CircleDialog", command, 3);
}

void MacroAnalizer::chooseRectanglePlane(const QString &command)
{
    choosePlane(this, "RectDialog", command, 11);
}

// ---- view and display ------------------------------------------------------------------------

void MacroAnalizer::viewCommand(void (DocumentCommon::*action)(), const char *command, const char *result)
{
    if (!hasActiveDocument())
        return;
    if (m_window)
        (m_window->*action)();
    history(QString::fromUtf8(command), QString::fromUtf8(result));
}

void MacroAnalizer::displayModeCommand(char mode, const char *command, const char *result)
{
    // The mode is stored first: the next document shown takes it even when none is open now.
    setDisplayMode(mode);
    if (!hasActiveDocument())
        return;
    if (m_window) {
        m_window->stopRayTracing();
        if (mode == 1)
            m_window->applyTextures();
        else if (mode == 2)
            m_window->showWireframe();
        else
            m_window->showHiddenLines();
    }
    history(QString::fromUtf8(command), QString::fromUtf8(result));
}

void MacroAnalizer::showTextured()
{
    displayModeCommand(1, "текстурой", "Включен режим отображения текстурой");
}

void MacroAnalizer::showWireframe()
{
    displayModeCommand(2, "показчб", "Включен режим отображения каркасными линиями.");
}

void MacroAnalizer::showHiddenLines()
{
    displayModeCommand(0, "показневид", "Включен режим отображения невидимых линий");
}

void MacroAnalizer::startRayTracing(const bool &fast)
{
    if (!hasActiveDocument() || !m_window)
        return;
    m_window->startRayTracing(fast);
    if (displayMode() == 1) {
        m_window->updateViewer();
    } else {
        setDisplayMode(1);
        m_window->applyTextures();
    }
}

void MacroAnalizer::fitall() { viewCommand(&DocumentCommon::fitAllViews, "показатьвсе", "Все объекты видны на всех видах"); }
void MacroAnalizer::fitallcur() { viewCommand(&DocumentCommon::fitActiveView, "показатьвсетек", "Все объекты видны на текущем виде"); }
void MacroAnalizer::viewaxo() { viewCommand(&DocumentCommon::viewAxo, "аксо", "Текущий вид - аксонометрия"); }
void MacroAnalizer::viewfront() { viewCommand(&DocumentCommon::viewFront, "спереди", "Текущий вид - Вид спереди"); }
void MacroAnalizer::viewtop() { viewCommand(&DocumentCommon::viewTop, "сверху", "Текущий вид - Вид сверху"); }
void MacroAnalizer::viewright() { viewCommand(&DocumentCommon::viewRight, "справа", "Текущий вид - Вид справа"); }
void MacroAnalizer::viewleft() { viewCommand(&DocumentCommon::viewLeft, "слева", "Текущий вид - Вид слева"); }
void MacroAnalizer::viewback() { viewCommand(&DocumentCommon::viewBack, "сзади", "Текущий вид - Вид сзади"); }
void MacroAnalizer::viewbottom() { viewCommand(&DocumentCommon::viewBottom, "снизу", "Текущий вид - Вид снизу"); }

void MacroAnalizer::wtile()
{
    if (!hasActiveDocument())
        return;
    if (QMdiArea *area = mdiArea())
        area->tileSubWindows();
    history(QStringLiteral("плотно"), QStringLiteral("Открытые окна расположены уплотненно"));
}

void MacroAnalizer::wcascade()
{
    if (!hasActiveDocument())
        return;
    if (QMdiArea *area = mdiArea())
        area->cascadeSubWindows();
    history(QStringLiteral("каскадом"), QStringLiteral("Открытые окна расположены каскадом"));
}

void MacroAnalizer::reservedCommand1() { activeDocumentWindow(); }
void MacroAnalizer::reservedCommand2() { activeDocumentWindow(); }
void MacroAnalizer::reservedCommand3() { activeDocumentWindow(); }

void MacroAnalizer::closeMainWindow()
{
    if (m_frame && m_frame->frameWidget())
        m_frame->frameWidget()->close();
}

void MacroAnalizer::about()
{
    DialogCall call;
    builders::runDialog(QStringLiteral("splash::about"), call);
    history(QStringLiteral("программа"), QStringLiteral("Вывод информации о системе в графическом режиме"));
}

void MacroAnalizer::version()
{
    if (m_frame) {
        m_frame->version();
        return;
    }
    appendHistory(versionHistoryText());
}

// ---- documents --------------------------------------------------------------------------------

void MacroAnalizer::adoptWindow(DocumentCommon *window)
{
    setActiveDocument(window->document(), window);
    QPointer<DocumentCommon> guard(window);
    connect(window, &QObject::destroyed, this, [this, window] {
        if (m_window == window)
            setActiveDocument(Handle(TDocStd_Document)(), nullptr);
    });
}

DocumentCommon *MacroAnalizer::newDocumentWindow(const bool &singleView)
{
    QMdiArea *area = mdiArea();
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
    history(QStringLiteral("новый"), QStringLiteral("Создан новый чертеж. Вид по умолчанию: Аксонометрия"));
    return window;
}

DocumentCommon *MacroAnalizer::openDocumentWindow(const QString &file, const bool &singleView)
{
    m_openFailure.clear();
    if (!QFile::exists(file)) {
        m_openFailure = QStringLiteral("документ не существует: ") + file;
        history(QStringLiteral("открыть"), m_openFailure);
        return nullptr;
    }
    QMdiArea *area = mdiArea();
    QList<DocumentCommon *> existing;
    if (area) {
        for (QMdiSubWindow *sub : area->subWindowList())
            if (auto *document = qobject_cast<DocumentCommon *>(sub))
                existing.append(document);
    } else if (m_window) {
        existing.append(m_window);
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
        reload.parent = frameWidget();
        if (brv::ask(reload) == brv::AnswerNo)
            return nullptr;
        for (const QPointer<DocumentCommon> &document : same)
            if (document)
                document->close();
    }
    // Showing the new window makes it the active one; a file that cannot be read hands the
    // facade back to the document that was active before.
    const QPointer<DocumentCommon> previousWindow(m_window);
    const bool hadWindow = m_window != nullptr;
    const Handle(TDocStd_Document) previousDocument = m_document;
    QApplication::setOverrideCursor(*cursorForMode(Cursor::Wait));
    auto *window = new DocumentCommon(area, file, singleView);
    if (area)
        area->addSubWindow(window);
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
            setActiveDocument(previousWindow->document(), previousWindow);
        } else {
            setActiveDocument(hadWindow ? Handle(TDocStd_Document)() : previousDocument, nullptr);
        }
        m_openFailure = QStringLiteral("не удалось открыть документ ") + file + QStringLiteral(": ") + reason;
        history(QStringLiteral("открыть"), m_openFailure);
        QApplication::restoreOverrideCursor();
        return nullptr;
    }
    adoptWindow(window);
    if (m_frame)
        m_frame->updateRecentFiles(file);
    // The viewer showed every object of the file as the window was made.
    restoreObjectLooks(window->document()->Main(), true);
    redisplay();
    window->fitAllViews();
    history(QStringLiteral("открыть"), QStringLiteral("открыт документ с указанием пути: ") + file);
    QApplication::restoreOverrideCursor();
    return window;
}

void MacroAnalizer::closeDocumentWindow(const bool &discard)
{
    if (!hasActiveDocument())
        return;
    leaveRunDocument();
    if (DocumentCommon *window = m_window) {
        if (discard)
            window->setModified(false);
        // The closed window is only deleted later: the commands that follow must not
        // reach its closed document.
        if (window->close() && m_window == window)
            setActiveDocument(Handle(TDocStd_Document)(), nullptr);
    }
    history(QStringLiteral("закрытьдок"), QStringLiteral("Текущий документ закрыт."));
}

void MacroAnalizer::newDocument(const bool &singleView)
{
    if (m_frame && m_frame->mdiArea())
        m_frame->newDocument(singleView);
    else
        newDocumentWindow(singleView);
}

bool MacroAnalizer::openDocument(const QString &file, const bool &singleView)
{
    m_openFailure.clear();
    if (m_frame && m_frame->mdiArea())
        m_frame->openDocument(file, singleView);
    else
        openDocumentWindow(file, singleView);
    return m_openFailure.isEmpty();
}

void MacroAnalizer::closeDocument(const bool &discard)
{
    leaveRunDocument();
    if (m_frame && m_frame->mdiArea())
        m_frame->closeDocument(discard);
    else
        closeDocumentWindow(discard);
}

QVector<int> MacroAnalizer::append(const QString &file, const double &x, const double &y, const double &z)
{
    BuilderCall call;
    call.text = file;
    call.numbers = {x, y, z};
    if (!hasActiveDocument())
        return {};
    build("append", QStringLiteral("добавить"), QString(), call, false);
    return call.tags;
}

void MacroAnalizer::saveDocument(const QString &file)
{
    if (!hasActiveDocument())
        return;
    QString error;
    const bool saved = m_window ? m_window->saveTo(file, &error) : saveOcafDocument(m_document, file, &error);
    if (saved)
        history(QStringLiteral("сохранить"), QStringLiteral("документ сохранен: ")
                                                 + (m_window ? m_window->fileName() : file));
    else
        history(QStringLiteral("сохранить"), QStringLiteral("не удалось сохранить документ ") + file
                                                 + QStringLiteral(": ")
                                                 + (error.isEmpty() ? QStringLiteral("сохранение отменено") : error));
}

bool MacroAnalizer::room(const double &sizeX, const double &sizeY, const double &sizeZ, const double &level,
                         const bool &noDialog, QString *refusal)
{
    if (!hasActiveDocument())
        return true;
    // The room dialog's range: larger rooms take minutes and gigabytes to build, and sizes
    // past the integer range cannot be held at all.
    const auto inRange = [](double value, double low) { return value >= low && value <= MaxRoomSize; };
    if (!inRange(sizeX, 0) || !inRange(sizeY, 0) || !inRange(sizeZ, 0) || !inRange(level, -MaxRoomSize)) {
        const QString text = QStringLiteral("Размеры комнаты задаются от 0 до %1 мм, уровень навески - не дальше %1 мм "
                                            "от пола: %2 %3 %4 %5. Комнату не построили.")
                                 .arg(MaxRoomSize)
                                 .arg(sizeX)
                                 .arg(sizeY)
                                 .arg(sizeZ)
                                 .arg(level);
        if (refusal)
            *refusal = text;
        history(QStringLiteral("комната"), text);
        return false;
    }
    BuilderCall call;
    call.root = rootLabel();
    call.numbers = {std::trunc(sizeX), std::trunc(sizeY), std::trunc(sizeZ), std::trunc(level)};
    call.noDialog = noDialog;
    openCommand();
    const QString log = builders::runBuilder(QLatin1String(RoomBuilder), call);
    commitCommand();
    if (log.isEmpty())
        return true;
    redisplay();
    markModified();
    if (m_window)
        m_window->fitAllViews();
    history(QStringLiteral("комната"), log);
    return true;
}

void MacroAnalizer::Undo()
{
    if (!hasActiveDocument())
        return;
    cancelCommand();
    m_calls.fold();
    m_document->Undo();
    m_document->CommitCommand();
    restoreObjectLooks(rootLabel());
    appendHistory(QStringLiteral("Команда: отменить"));
    redisplay();
}

void MacroAnalizer::Redo()
{
    if (!hasActiveDocument())
        return;
    cancelCommand();
    m_calls.fold();
    m_document->Redo();
    m_document->CommitCommand();
    restoreObjectLooks(rootLabel());
    appendHistory(QStringLiteral("Команда: вернуть"));
    redisplay();
}

// ---- macro runs ---------------------------------------------------------------------------------

// Runs the macro file through the registered script engine with the object index of the
// active document; false (and nothing run) without an engine.
bool MacroAnalizer::runScriptFile(const QString &file, bool quiet, qint64 *elapsed)
{
    DialogCall call;
    call.text = file;
    call.quiet = quiet;
    // Every named object, in the order of the main label's children, from the index of the
    // document's names (reading every object's name made each placed piece dearer than the
    // one before); without a document the index stays empty.
    if (!m_document.IsNull()) {
        m_names.refresh(m_document);
        QVector<int> tags;
        m_names.namedObjects(call.names, tags);
        call.values.reserve(tags.size());
        for (int tag : tags)
            call.values.append(tag);
    }
    QElapsedTimer timer;
    timer.start();
    ++m_runDepth;
    const bool ok = builders::runDialog(QStringLiteral("MacroEngine::runFile"), call) == 1;
    if (--m_runDepth == 0)
        m_calls.fold(); // the calls' levels do not outlive the run
    if (m_runDepth == 0 && !m_runDocument.IsNull()) {
        const Handle(TDocStd_Document) held = std::exchange(m_runDocument, Handle(TDocStd_Document)());
        if (m_commandDepth == 1 && m_transactionDocument == held)
            commitCommand();
    }
    *elapsed = timer.elapsed();
    return ok;
}

bool MacroAnalizer::runMacroFile(QString &file, const bool &redisplayAfter, const bool &quiet)
{
    if (file == QLatin1String("undefined")) {
        const QString chosen = brv::askFile(frameWidget(), QStringLiteral("Выполнить макрос..."), lastFolder(),
                                            QStringLiteral("Файлы макросов (*.smac)"));
        if (chosen.isEmpty())
            return false;
        file = chosen;
        setLastFolder(QFileInfo(file).path());
    }
    // The run's transaction belongs to no command line, even when "макро" started it: the
    // commands of the macro end inside it and leave it open.
    const int lineDepth = std::exchange(m_lineDepth, 0);
    // A macro may make its own document (a batch job, the macro named on the command line),
    // so a run without one is no error: nothing is opened, nobody is asked to confirm.
    const bool opened = !m_document.IsNull();
    if (opened)
        openCommand();
    qint64 elapsed = 0;
    const bool ok = runScriptFile(file, quiet, &elapsed);
    if (ok)
        appendHistory(QStringLiteral("Выполнили макрос %1. Время выполнения %2 сек.").arg(file, seconds(elapsed)));
    else {
        noteMacroRunFailed();
        appendHistory(QStringLiteral("Выполнение макроса %1 завершилось неудачей.").arg(file));
    }
    if (opened && m_commandDepth > 0) // committed already when the run left the document
        commitCommand();
    if (!m_document.IsNull()) {
        markModified();
        if (redisplayAfter)
            redisplay();
    }
    m_lineDepth = lineDepth;
    return ok;
}

void MacroAnalizer::replaceByMacro(const QString &file, const int &objectTag)
{
    const int lineDepth = std::exchange(m_lineDepth, 0);
    openCommand();
    const int lastBefore = lastObjectTag();
    // A piece rebuilt from its own prototype is the same piece: it keeps its name, which its
    // macro could not give it while the old piece still bore it.
    const TDF_Label old = objectLabel(rootLabel(), objectTag);
    const QString oldName = old.IsNull() ? QString() : ::objectName(old);
    const PrototypeString oldPrototype = PrototypeString::parse(old.IsNull() ? QString() : prototypeString(old));
    qint64 elapsed = 0;
    if (runScriptFile(file, false, &elapsed)) {
        const int made = lastObjectTag();
        // A run that made no object leaves the old one in place.
        if (made != lastBefore && replaceObject(objectTag, made)) {
            const TDF_Label rebuilt = objectLabel(rootLabel(), made);
            const PrototypeString prototype = PrototypeString::parse(prototypeString(rebuilt));
            if (!oldName.isEmpty() && oldPrototype.protoId != 0 && prototype.protoId == oldPrototype.protoId
                && prototype.library == oldPrototype.library)
                ::setObjectName(rebuilt, oldName);
            appendHistory(QStringLiteral("Выполнили макрос %1. Время выполнения %2 сек.").arg(file, seconds(elapsed)));
        } else {
            appendHistory(QStringLiteral("Выполнили макрос %1. Время выполнения %2 сек.").arg(file, seconds(elapsed))
                          + QStringLiteral("\nНовый объект не создан: прежний объект оставлен."));
        }
    } else {
        appendHistory(QStringLiteral("Выполнение макроса %1 завершилось неудачей.").arg(file));
    }
    commitCommand();
    markModified();
    m_lineDepth = lineDepth;
}

bool MacroAnalizer::replaceObject(const int &replaced, const int &replacing)
{
    const TDF_Label root = rootLabel();
    const TDF_Label oldObject = objectLabel(root, replaced);
    const TDF_Label newObject = objectLabel(root, replacing);
    if (replaced == replacing || oldObject.IsNull() || newObject.IsNull() || !isObjectLabel(oldObject)
        || !isObjectLabel(newObject))
        return false;
    QVector<int> tree;
    collectGroupTree(oldObject, tree, true);
    if (tree.contains(replacing) || topLevelObjectLabel(newObject) == topLevelObjectLabel(oldObject))
        return false;
    alignByContactLines(oldObject, newObject);
    deleteObject(oldObject);
    return true;
}

// ---- measuring ----------------------------------------------------------------------------------

void MacroAnalizer::measureDistance(const double &x1, const double &y1, const double &z1, const double &x2,
                                    const double &y2, const double &z2)
{
    const double d = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
    const QString text = QString::number(d, 'g', 6);
    history(QStringLiteral("расстояние"), QStringLiteral("Измеренное расстояние ") + text + QStringLiteral(" мм"));
    showInformation(QStringLiteral("Расстояние"),
                    QStringLiteral("Измеренное расстояние: <b>") + text + QStringLiteral("</b> мм"),
                    QStringLiteral(":/Tools/Resurs/tools/distance.png"));
}

double MacroAnalizer::measureAngle(const double &vx, const double &vy, const double &vz, const double &x1,
                                   const double &y1, const double &z1, const double &x2, const double &y2,
                                   const double &z2, const bool &quiet)
{
    const gp_Vec first(x1 - vx, y1 - vy, z1 - vz);
    const gp_Vec second(x2 - vx, y2 - vy, z2 - vz);
    const double smallest = std::numeric_limits<double>::min();
    if (first.Magnitude() <= smallest || second.Magnitude() <= smallest) {
        history(QStringLiteral("угол"), QStringLiteral("Не удалось измерить угол. Некорректные точки."));
        return 0.0;
    }
    const double degrees = gp_Dir(first).Angle(gp_Dir(second)) / 3.141592653589793 * 180.0;
    const QString text = QString::number(degrees, 'g', 6);
    history(QStringLiteral("угол"), QStringLiteral("Измеренный угол ") + text + QStringLiteral(" градуса(ов)"));
    if (!quiet)
        showInformation(QStringLiteral("Угол"),
                        QStringLiteral("Измеренный угол: <b>") + text + QStringLiteral("</b> градуса(ов)"),
                        QStringLiteral(":/Tools/Resurs/tools/angle.png"));
    return degrees;
}
