#include "editor/core/documentcommon.h"
#include "editor/core/kernelfailure.h"
#include "editor/core/kernelstop.h"

#include "common/prompts.h"

#include "editor/core/documentview.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/objecttexture.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/shownmeshes.h"
#include "editor/core/texturedshape.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QSplitter>

#include <AIS_ListOfInteractive.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDF_TagSource.hxx>
#include <TNaming_Builder.hxx>
#include <TNaming_NamedShape.hxx>
#include <TPrsStd_AISPresentation.hxx>
#include <TPrsStd_AISViewer.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp.hxx>

#include <future>
#include <system_error>

namespace {
DocumentHost *&hostSlot()
{
    static DocumentHost *host = nullptr;
    return host;
}

Handle(TPrsStd_AISPresentation) presentationOf(const TDF_Label &label)
{
    Handle(TPrsStd_AISPresentation) presentation;
    label.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation);
    return presentation;
}

// The presentation attribute that shows an interactive object, if any.
Handle(TPrsStd_AISPresentation) ownerPresentation(const Handle(AIS_InteractiveObject) &object)
{
    return Handle(TPrsStd_AISPresentation)::DownCast(object->GetOwner());
}

QString titleFor(const QString &fileName)
{
    return QStringLiteral("Чертеж '%1'").arg(fileName);
}
} // namespace

DocumentHost *documentHost()
{
    return hostSlot();
}

void setDocumentHost(DocumentHost *host)
{
    hostSlot() = host;
}

DocumentCommon::DocumentCommon(QWidget *parent, const QString &fileName, const bool &singleView)
    : QMdiSubWindow(parent)
    , m_fileName(fileName)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_mainSplitter = new QSplitter(Qt::Vertical);
    m_topSplitter = new QSplitter(Qt::Horizontal, m_mainSplitter);
    m_bottomSplitter = new QSplitter(Qt::Horizontal, m_mainSplitter);
    setWidget(m_mainSplitter);

    setWindowTitle(titleFor(fileName.isEmpty() ? QStringLiteral("*") : fileName)
                   + QStringLiteral(" : Аксонометрия"));
    setWindowIcon(QIcon(QStringLiteral(":/Brelvik/Views/Resurs/Views/axo.png")));

    m_viewFilter = QBitArray(ViewFilterSize, true);
    m_viewFilter.clearBit(19);
    m_viewFilter.clearBit(20);

    installTexturedShapeDriver();
    m_viewer = new V3d_Viewer(viewerGraphicDriver());
    m_viewer->SetDefaultLights();
    m_viewer->SetLightOn();

    const auto takeCommands = [this] {
        m_document->SetUndoLimit(10);
        // A failed call inside a macro's transaction is taken back alone, in a nested one.
        m_document->SetNestedTransactionMode(Standard_True);
    };
    openOrCreateDocument(fileName);
    takeCommands();

    const QString stopped = showDocument();
    if (!stopped.isEmpty()) {
        // Nothing of the document is left shown or open: the window holds an empty one in
        // its place, as when its file cannot be read.
        Handle(AIS_InteractiveContext) shown;
        if (TPrsStd_AISViewer::Find(m_document->Main(), shown))
            shown->RemoveAll(Standard_False);
        closeOcafDocument(m_document);
        forgetFile(openingStoppedText(stopped));
        newOcafDocument(m_document, formatTypeForFile(fileName));
        prepareObjectRoot(m_document->Main());
        takeCommands();
        showDocument();
    }
    TPrsStd_AISViewer::Find(m_document->Main(), m_context);
    m_context->SetDisplayMode(AIS_WireFrame, Standard_False);

    DocumentViewFactory *factory = documentViewFactory();
    m_builder = factory->createBuilder(m_context);
    m_controller = factory->createController(m_context);
    const double axo = 0.57735;
    struct Placement { QSplitter *splitter; double x, y, z; };
    const Placement placements[4] = {{m_topSplitter, axo, axo, axo},
                                     {m_topSplitter, 0, 0, 1},
                                     {m_bottomSplitter, 0, 1, 0},
                                     {m_bottomSplitter, 1, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const Placement &p = placements[i];
        m_views[i] = factory->createView(p.splitter, m_context, p.x, p.y, p.z, i == 0, m_builder,
                                         m_controller);
    }
    m_activeView = m_views[0];
    for (DocumentView *view : m_views)
        connect(view, &DocumentView::activateThis, this, &DocumentCommon::onActivateView);

    setMinimumSize(450, 300);
    if (singleView) {
        m_mainSplitter->setSizes({1, 0});
        m_topSplitter->setSizes({1, 0});
    } else {
        m_mainSplitter->setSizes({1, 1});
        m_topSplitter->setSizes({1, 1});
        m_bottomSplitter->setSizes({1, 1});
    }
}

void DocumentCommon::openOrCreateDocument(const QString &fileName)
{
    if (!fileName.isEmpty()) {
        // The file is read by its own name, in the form its content holds: a window never
        // stands for another file than the one it was asked to open.
        const QFileInfo file(m_fileName);
        QString error;
        // What the file was when it was read, so that a later save learns whether somebody
        // else wrote it meanwhile; a file that changed while it was read keeps no digest,
        // and its next save asks. The digest is taken on a thread of its own while the
        // document is read (a sixth of a large binary document's reading).
        std::future<brv::FileStamp> stamping;
        try {
            stamping = std::async(std::launch::async, [name = m_fileName] { return brv::stampFile(name); });
        } catch (const std::system_error &) {
            stamping = std::async(std::launch::deferred, [stamp = brv::stampFile(m_fileName)] { return stamp; });
        }
        const DocumentFileForm form = documentFileForm(fileName, &error);
        if (form == DocumentFileForm::Xml || form == DocumentFileForm::Binary) {
            try {
                openDocumentFile(m_document, m_fileName, &error);
            } catch (const Standard_Failure &) {
                m_document.Nullify();
                error = QStringLiteral("файл поврежден или не читается");
            } catch (...) {
                m_document.Nullify();
            }
        } else if (form == DocumentFileForm::Empty) {
            error = QStringLiteral("файл пуст, а его имя не кончается на .xml или .bin");
        }
        m_modified = false;
        m_diskStamp = stamping.get();
        if (!brv::statFile(m_fileName).sameState(m_diskStamp))
            m_diskStamp.digest.clear();
        if (!m_document.IsNull())
            return;
        // A missing file, or an empty one named as a document (the database program hands
        // the editor an empty order project), names a new project: the window keeps the name
        // and the first save writes the file. Anything else that cannot be read must not be
        // overwritten by the empty document that stands in for it, so the window forgets the
        // name and the failure is reported.
        const bool newProject = !file.exists() || (form == DocumentFileForm::Empty && isDocumentFile(fileName));
        if (!newProject)
            forgetFile(error.isEmpty() ? QStringLiteral("Неверный формат документа.") : error);
        newOcafDocument(m_document, formatTypeForFile(fileName));
        prepareObjectRoot(m_document->Main());
        return;
    }
    newOcafDocument(m_document, 0);
    prepareObjectRoot(m_document->Main());
}

QString DocumentCommon::showDocument()
{
    // A document read from a file shows all its objects at once, when the viewer is made;
    // its bodies are meshed and shown on a thread of their own while the events are looked at.
    const Handle(AIS_InteractiveContext) context = new AIS_InteractiveContext(m_viewer);
    KnownDeflections deflections;
    const std::vector<TopoDS_Shape> shapes = m_fileName.isEmpty() ? std::vector<TopoDS_Shape>() : shownShapes(m_document->Main());
    if (!shapes.empty()) {
        const Handle(kernelstop::StopIndicator) indicator = new kernelstop::StopIndicator;
        const QString stopped = kernelstop::runLooking(ShowingBatch::ThreadName, 0, indicator, [&] {
            meshForPicking(shapes, context->DefaultDrawer(), &deflections, 0, &indicator->stop);
        });
        if (!stopped.isEmpty())
            return stopped;
    }
    const KnownDeflections::Use shownWith(deflections);
    // Before the viewer has a view (see ShowingBatch).
    ShowingBatch batch(context);
    TPrsStd_AISViewer::New(m_document->Main(), context);
    return batch.finish();
}

void DocumentCommon::forgetFile(const QString &reason)
{
    m_openError = reason;
    const QString file = m_fileName;
    m_fileName.clear();
    m_diskStamp = brv::FileStamp();
    setWindowTitle(titleFor(QStringLiteral("*")) + QStringLiteral(" : Аксонометрия"));
    brv::tell(brv::PromptKind::Warning, QStringLiteral("Ошибка"),
              QStringLiteral("Не смогли открыть документ:\n%1\n%2").arg(file, m_openError));
}

DocumentCommon::~DocumentCommon()
{
    // The views go first (they hold OCCT views of the viewer), then the helpers they share.
    delete m_mainSplitter;
    m_mainSplitter = nullptr;
    documentViewFactory()->releaseHelpers(m_builder, m_controller);
    if (!m_context.IsNull())
        m_context->RemoveAll(Standard_False);
    if (!m_viewer.IsNull())
        m_viewer->Remove();
}

void DocumentCommon::setFileName(const QString &fileName)
{
    m_fileName = fileName;
    setWindowTitle(titleFor(fileName));
}

bool DocumentCommon::hasSelection() const
{
    return m_context->NbSelected() > 0;
}

void DocumentCommon::applyViewFilter()
{
    for (TDF_ChildIterator it(m_document->Main()); it.More(); it.Next()) {
        const Handle(TPrsStd_AISPresentation) presentation = presentationOf(it.Value());
        if (presentation.IsNull())
            continue;
        int category = 0;
        if (!integerAt(it.Value(), {ObjectPath::Properties, ObjectPath::ViewFilter}, &category)
            || category < 1 || category > ViewFilterSize)
            continue;
        if (m_viewFilter.testBit(category - 1))
            presentation->Display(Standard_False);
        else
            presentation->Erase();
    }
}

void DocumentCommon::setViewFilter(const QBitArray &filter)
{
    m_viewFilter = filter;
    m_viewFilter.resize(ViewFilterSize);
    applyViewFilter();
    emit viewFilterChanged();
}

void DocumentCommon::displayLabelsInMode(int mode)
{
    for (TDF_ChildIterator it(m_document->Main()); it.More(); it.Next()) {
        const Handle(TPrsStd_AISPresentation) presentation = presentationOf(it.Value());
        if (presentation.IsNull())
            continue;
        presentation->SetMode(mode);
        if (driverName(it.Value()) == QLatin1String("Hatch"))
            presentation->Display(Standard_False);
    }
    m_context->UpdateCurrentViewer();
}

bool DocumentCommon::showWireframe()
{
    displayLabelsInMode(2);
    return true;
}

void DocumentCommon::showHiddenLines()
{
    displayLabelsInMode(0);
    // A point shown and removed at once makes the viewer recompute the hidden-line
    // presentations; its label stays empty and its number is used up.
    const TDF_Label label = TDF_TagSource::NewChild(m_document->Main());
    TNaming_Builder builder(label);
    builder.Generated(BRepBuilderAPI_MakeVertex(gp::Origin()).Shape());
    const Handle(TPrsStd_AISPresentation) presentation =
        TPrsStd_AISPresentation::Set(label, TNaming_NamedShape::GetID());
    presentation->Display(Standard_False);
    builder.Generated(BRepBuilderAPI_MakeVertex(gp::Origin()).Shape());
    presentation->Update();
    label.ForgetAllAttributes(Standard_True);
}

void DocumentCommon::applyTextures()
{
    for (TDF_ChildIterator it(m_document->Main()); it.More(); it.Next())
        applyObjectTexture(it.Value());
    m_context->UpdateCurrentViewer();
}

void DocumentCommon::setTransparency(const uchar &value)
{
    const double transparency = value / 10.0;
    AIS_ListOfInteractive objects;
    if (m_context->NbSelected() > 0) {
        for (m_context->InitSelected(); m_context->MoreSelected(); m_context->NextSelected())
            objects.Append(m_context->SelectedInteractive());
    } else {
        m_context->DisplayedObjects(objects);
    }
    for (const Handle(AIS_InteractiveObject) &object : objects) {
        const Handle(TPrsStd_AISPresentation) owner = ownerPresentation(object);
        if (owner.IsNull() || owner->Transparency() == 0.0)
            m_context->SetTransparency(object, transparency, Standard_False);
    }
    m_context->UpdateCurrentViewer();
}

void DocumentCommon::setLineWidth(const double &width)
{
    if (width == m_lineWidth || width <= 0.0)
        return;
    m_lineWidth = width;
    AIS_ListOfInteractive objects;
    m_context->DisplayedObjects(objects);
    for (const Handle(AIS_InteractiveObject) &object : objects) {
        const Handle(TPrsStd_AISPresentation) owner = ownerPresentation(object);
        if (!owner.IsNull())
            owner->SetWidth(width);
    }
}

void DocumentCommon::selectAll()
{
    AIS_ListOfInteractive objects;
    m_context->DisplayedObjects(objects);
    for (const Handle(AIS_InteractiveObject) &object : objects) {
        if (!m_context->IsSelected(object))
            m_context->AddOrRemoveSelected(object, Standard_False);
    }
    if (!objects.IsEmpty())
        m_context->UpdateCurrentViewer();
}

void DocumentCommon::unselectAll()
{
    m_context->ClearSelected(Standard_True);
}

void DocumentCommon::updateViewer()
{
    m_context->UpdateCurrentViewer();
}

void DocumentCommon::resetViews()
{
    for (DocumentView *view : m_views)
        view->resetState();
}

void DocumentCommon::fitAllViews()
{
    for (DocumentView *view : m_views)
        view->fitAll();
}

void DocumentCommon::fitActiveView()
{
    m_activeView->fitAll();
}

void DocumentCommon::viewAxo() { m_activeView->viewAxo(); }
void DocumentCommon::viewFront() { m_activeView->viewFront(); }
void DocumentCommon::viewTop() { m_activeView->viewTop(); }
void DocumentCommon::viewRight() { m_activeView->viewRight(); }
void DocumentCommon::viewLeft() { m_activeView->viewLeft(); }
void DocumentCommon::viewBack() { m_activeView->viewBack(); }
void DocumentCommon::viewBottom() { m_activeView->viewBottom(); }

void DocumentCommon::setProjection(const double &dx, const double &dy, const double &dz)
{
    m_activeView->setProjection(dx, dy, dz);
}

void DocumentCommon::projection(double &dx, double &dy, double &dz)
{
    m_activeView->projection(dx, dy, dz);
}

void DocumentCommon::startRayTracing(const bool &fast)
{
    m_activeView->startRayTracing(fast);
}

void DocumentCommon::stopRayTracing()
{
    m_activeView->stopRayTracing();
}

void DocumentCommon::applyPerspective()
{
    for (DocumentView *view : m_views)
        view->applyPerspectiveSetting();
    m_viewer->Update();
}

void DocumentCommon::setMultipleViews(const bool &single)
{
    if (!single) {
        m_mainSplitter->setSizes({1, 1});
        m_topSplitter->setSizes({1, 1});
        m_bottomSplitter->setSizes({1, 1});
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (!m_views[i]->isActiveView())
            continue;
        const bool top = i < 2;
        m_mainSplitter->setSizes(top ? QList<int>{1, 0} : QList<int>{0, 1});
        (top ? m_topSplitter : m_bottomSplitter)->setSizes(i % 2 == 0 ? QList<int>{1, 0} : QList<int>{0, 1});
        return;
    }
}

namespace {
enum class OverDisk { Write, SaveAs, Refused };

// Before the window's own file is written over: when somebody else wrote it (or removed it,
// or made it where there was none) since the window read or last wrote it, the user says
// what to do; the prompter of a run nobody watches gives no answer, which refuses.
OverDisk askOverChangedFile(QWidget *parent, const QString &target, const brv::FileStamp &stamp, QString *error)
{
    const brv::FileChange change = brv::fileChangeSince(target, stamp);
    if (change.kind == brv::FileChange::None)
        return OverDisk::Write;
    const QString what = brv::fileChangeText(change);
    brv::Message question;
    question.kind = brv::PromptKind::Warning;
    question.title = QStringLiteral("Сохранение документа");
    question.text = QStringLiteral("Файл документа %1 %2 после того, как его открыли или сохранили в этом окне.\n"
                                   "Если записать документ поверх файла, то, что записала туда другая программа "
                                   "или другое окно, пропадёт.")
                        .arg(target, what);
    question.informative = QStringLiteral("Перезаписать файл, сохранить документ под другим именем или отменить "
                                          "сохранение?");
    question.buttons = brv::AnswerYes | brv::AnswerNo | brv::AnswerCancel;
    question.buttonTexts = {{brv::AnswerYes, QStringLiteral("Перезаписать")},
                            {brv::AnswerNo, QStringLiteral("Сохранить как...")},
                            {brv::AnswerCancel, QStringLiteral("Отмена")}};
    question.defaultButton = brv::AnswerCancel;
    question.parent = parent;
    const int answer = brv::ask(question);
    if (answer == brv::AnswerYes)
        return OverDisk::Write;
    if (answer == brv::AnswerNo)
        return OverDisk::SaveAs;
    if (error) {
        // Nobody answered (a run without a user): the refusal is the run's to know.
        *error = answer == brv::AnswerCancel
                     ? QString()
                     : QStringLiteral("файл %1 после того, как его открыли; он не перезаписан, сохраните документ "
                                      "под другим именем")
                           .arg(what);
    }
    return OverDisk::Refused;
}
} // namespace

bool DocumentCommon::saveTo(const QString &target, QString *error)
{
    if (error)
        error->clear();
    // Saved under the name it was read from (or last saved under), a document keeps the form
    // it was read in, whatever that name's suffix says: a binary "Кухня" stays binary.
    const bool itsOwnFile = !m_fileName.isEmpty() && brv::sameFile(target, m_fileName);
    if (itsOwnFile) {
        switch (askOverChangedFile(this, target, m_diskStamp, error)) {
        case OverDisk::Write:
            break;
        case OverDisk::Refused:
            return false;
        case OverDisk::SaveAs: {
            DocumentHost *host = documentHost();
            if (host && host->saveDocumentWindowAs(this))
                return true;
            if (error && !host)
                *error = QStringLiteral("сохранить документ под другим именем здесь нельзя");
            return false;
        }
        }
    }
    brv::FileStamp placed;
    if (!(itsOwnFile ? storageDriverFor(m_document, target, error, &placed)
                     : saveOcafDocument(m_document, target, error, &placed)))
        return false;
    m_diskStamp = placed.known ? placed : brv::stampFile(target);
    setFileName(target);
    setModified(false);
    return true;
}

void DocumentCommon::onActivateView()
{
    DocumentView *sender = qobject_cast<DocumentView *>(QObject::sender());
    if (!sender)
        return;
    if (m_activeView && m_activeView != sender)
        m_activeView->deactivate();
    m_activeView = sender;
    if (DocumentHost *host = documentHost())
        host->setNavigationEnabled(m_activeView->navigationAllowed());
}

void DocumentCommon::closeEvent(QCloseEvent *event)
{
    if (m_modified) {
        brv::Message question;
        question.kind = brv::PromptKind::Question;
        question.title = QStringLiteral("Текущий документ");
        question.text = QStringLiteral("Сохранить изменения текущего документа?");
        question.buttons = brv::AnswerSave | brv::AnswerDiscard | brv::AnswerCancel;
        question.parent = this;
        const int answer = brv::ask(question);
        if (answer == brv::AnswerCancel) {
            event->ignore();
            return;
        }
        if (answer == brv::AnswerSave) {
            // This window is saved, whichever window is active at the moment.
            if (DocumentHost *host = documentHost())
                host->saveDocumentWindow(this);
            if (m_modified) {
                event->ignore();
                return;
            }
        }
    }
    closeOcafDocument(m_document);
    event->accept();
}
