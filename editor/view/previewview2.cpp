/*
 * Turns mouse positions in the 3D view into a list of highlighted object tags, and runs selection,
 * deletion, transforms, dialogs and snapping on that list. pickGroup() and pickSingle() refill
 * m_highlighted with tags of labels under the document root, and later steps turn the tags back
 * into labels through rootChild(). Transforms leave as command lines or calls to macroAnalizer(),
 * which also brackets the deletions. Snapping takes two steps: snapPreview() puts a hint at the
 * candidate point of the hovered object, and snapClickPoint() later consumes that hint. Picking
 * redraws through helpers that stay quiet while ray tracing is on.
 */
#include "editor/view/previewview2.h"

#include "editor/view/mybrelvikview.h"
#include "editor/view/viewtoolkit.h"

#include "editor/core/documentcommon.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectgeometry.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>

#include <AIS_InteractiveObject.hxx>
#include <AIS_ListOfInteractive.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Graphic3d_ArrayOfPoints.hxx>
#include <Graphic3d_AspectMarker3d.hxx>
#include <Prs3d_Drawer.hxx>
#include <SelectMgr_EntityOwner.hxx>
#include <StdSelect_ViewerSelector3d.hxx>
#include <TDF_Tool.hxx>
#include <TPrsStd_AISPresentation.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <V3d_Viewer.hxx>

namespace {

// The snapping modes in menu order: text and icon. Modes 2 to 5 find no candidate yet,
// so their actions are listed but cannot be chosen.
const struct
{
    // Holds UTF-8 and must be read with QString::fromUtf8(). The icon path is plain ASCII, so
    // addAction() can read it as Latin-1.
    const char *text;
    const char *icon;
} SketchModes[PreviewView2::SketchModeCount] = {
    {"Без привязок", ":/Sketch/Resurs/sketch/coordsys.png"},
    {"К концу линии", ":/Sketch/Resurs/sketch/sketch.png"},
    {"К пересечению линий", ":/Sketch/Resurs/sketch/point_line_intersection.png"},
    {"К ребрам", ":/Sketch/Resurs/sketch/pointonedge.png"},
    {"К поверхности", ":/Sketch/Resurs/sketch/pointonface.png"},
    {"К центру", ":/Tools/Resurs/tools/centerofmass.png"},
};
// The constructor enables a mode when its index is below this number, so 0 and 1 can be chosen and
// 2 is the first that cannot. Working modes therefore have to stay at the front of the table.
const int WorkingSketchModes = 2;

// A document object's presentation attribute registers itself as the owner of its AIS object,
// which gives the way back from a picked object to its label. Previews and other objects without
// such an owner yield a null handle.
Handle(TPrsStd_AISPresentation) presentationOf(const Handle(AIS_InteractiveObject) &object)
{
    return object.IsNull() ? Handle(TPrsStd_AISPresentation)()
                           : Handle(TPrsStd_AISPresentation)::DownCast(object->GetOwner());
}

// The handle stays null when the label is null or carries no presentation, so callers need a
// single null test.
Handle(TPrsStd_AISPresentation) presentationOf(const TDF_Label &label)
{
    Handle(TPrsStd_AISPresentation) presentation;
    if (!label.IsNull())
        label.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation);
    return presentation;
}

// The selection mode an object was given: a document object's presentation mode, else
// the object's own.
int selectionModeOf(const Handle(AIS_InteractiveObject) &object)
{
    const Handle(TPrsStd_AISPresentation) presentation = presentationOf(object);
    if (!presentation.IsNull())
        return presentation->SelectionMode();
    return object->GlobalSelectionMode();
}

// The index is a pick rank and starts at 1, not 0. An entity without an owner, or whose owner
// belongs to something other than an AIS object, gives a null handle.
Handle(AIS_InteractiveObject) pickedObject(const Handle(StdSelect_ViewerSelector3d) &selector, int index)
{
    const Handle(SelectMgr_EntityOwner) owner = selector->Picked(index);
    if (owner.IsNull())
        return Handle(AIS_InteractiveObject)();
    return Handle(AIS_InteractiveObject)::DownCast(owner->Selectable());
}

// Guards the uses of rootLabel(), which needs an open document.
bool hasDocument()
{
    return !macroAnalizer()->activeDocument().IsNull();
}

} // namespace

// Builds both context menus once; later calls only show them. The menus are created without a
// parent and are deleted in the destructor, whereas the actions are children of this object.
PreviewView2::PreviewView2(const Handle(AIS_InteractiveContext) &context)
    : m_context(context)
    , m_pathPlane(gp::XOY())
{
    // The hint needs the viewer's structure manager. Without a context the handle stays null,
    // hasSnapHint() answers false and showSnapHint() returns at once.
    if (!m_context.IsNull())
        m_hintPresentation = new Prs3d_Presentation(m_context->CurrentViewer()->StructureManager());

    m_backgroundMenu = new QMenu;
    addAction(m_backgroundMenu, QStringLiteral("Комната..."), ":/Didid/Resurs/Didid/Room.png",
              SLOT(ConvertClickToCreateRoom()));
    m_backgroundMenu->addSeparator();
    m_sketchMenu = new QMenu(QStringLiteral("Привязки"));
    for (int mode = 0; mode < SketchModeCount; ++mode) {
        QAction *action = addAction(m_sketchMenu, QString::fromUtf8(SketchModes[mode].text), SketchModes[mode].icon,
                                    SLOT(changeSketchMode()));
        action->setCheckable(true);
        // changeSketchMode() reads the mode back from this data, so the value must be the index
        // into SketchModes and m_sketchModeActions.
        action->setData(mode);
        action->setEnabled(mode < WorkingSketchModes);
        m_sketchModeActions[mode] = action;
    }
    m_backgroundMenu->addMenu(m_sketchMenu);
    m_backgroundMenu->addSeparator();
    m_groupParametersAction = addAction(m_backgroundMenu, QStringLiteral("Редактировать группу"),
                                        ":/Didid/Resurs/Didid/greditmebobject.png", SLOT(ConvertClickToGrProtoEdit()));
    m_backgroundMenu->addSeparator();
    m_backgroundColourAction = addAction(m_backgroundMenu, QStringLiteral("Цвет фона"),
                                         ":/Brelvik/icons/Resurs/workspace-current.png", SLOT(ConvertClickToEditBkg()));
    // Has to follow the loop and the creation of m_sketchMenu, since it checks one of the stored
    // actions and sets the submenu's icon.
    markSketchMode();

    m_objectMenu = new QMenu;
    m_editAction = addAction(m_objectMenu, QStringLiteral("Редактировать"), ":/Didid/Resurs/Didid/editmebobject.png",
                             SLOT(ConvertClickToProtoEdit()));
    addAction(m_objectMenu, QStringLiteral("Передвинуть"), ":/Didid/Resurs/Didid/movemebobject.png",
              SLOT(ConvertClickToProtoMove()));
    addAction(m_objectMenu, QStringLiteral("Копировать"), ":/Didid/Resurs/Didid/copymebobject.png",
              SLOT(ConvertClickToProtoCopy()));
    QMenu *simple = m_objectMenu->addMenu(QStringLiteral("Просто"));
    addAction(simple, QStringLiteral("Повернуть на 90 гр"), nullptr, SLOT(Rotate90()));
    addAction(simple, QStringLiteral("Повернуть на -90 гр"), nullptr, SLOT(RotateM90()));
    addAction(m_objectMenu, QStringLiteral("Сдвиг"), ":/Tools/Resurs/tools/movevector.png",
              SLOT(ConvertClickToMoveObj()));
    addAction(m_objectMenu, QStringLiteral("Поворот"), ":/Tools/Resurs/tools/rotate.png",
              SLOT(ConvertClickToRotateObj()));
    addAction(m_objectMenu, QStringLiteral("Симметрия"), ":/Tools/Resurs/tools/mirrorPoint.png",
              SLOT(ConvertClickToMirrorObj()));
    addAction(m_objectMenu, QStringLiteral("Масштабирование"), ":/Tools/Resurs/tools/scale.png",
              SLOT(ConvertClickToScaleObj()));
    addAction(m_objectMenu, QStringLiteral("Удалить"), ":/Tools/Resurs/tools/erase.png",
              SLOT(DeleteHighlightedObject()));
    m_objectMenu->addSeparator();
    m_propertiesAction = addAction(m_objectMenu, QStringLiteral("Свойства"), ":/Brelvik/icons/Resurs/shapeprocess.png",
                                   SLOT(EditObject()));
    // Comes last because it switches all four dialog actions, and these must exist by then.
    updateDialogActions();
}

// Greys out the entries whose dialog is not registered. The registry is asked again before either
// menu is shown, so a dialog registered after construction becomes available without rebuilding
// the menus.
void PreviewView2::updateDialogActions()
{
    const bool editDialogs = builders::hasDialog(QStringLiteral("ObjectEditWDialog"));
    m_editAction->setEnabled(editDialogs);
    m_propertiesAction->setEnabled(editDialogs);
    m_groupParametersAction->setEnabled(builders::hasDialog(QStringLiteral("GroupEditProtoDialog")));
    m_backgroundColourAction->setEnabled(builders::hasDialog(QStringLiteral("Color_Dialog")));
}

// The hint and an active path edit are wound up first, while the context and the members they use
// are still alive.
PreviewView2::~PreviewView2()
{
    hideSnapHint();
    if (m_pathEditActive) {
        showEditedObject();
        clearPathEdit();
    }
    // Deleting an action also takes it out of its menu, so the submenu holds no dangling entries
    // when it is deleted below.
    for (QAction *&action : m_sketchModeActions) {
        delete action;
        action = nullptr;
    }
    delete m_backgroundMenu;
    delete m_objectMenu;
    // QMenu::addMenu(QMenu *) does not take ownership, so deleting the background menu leaves this
    // submenu alive and it needs its own delete. The submenu made from a title in the object menu
    // is owned by that menu.
    delete m_sketchMenu;
}

QAction *PreviewView2::addAction(QMenu *menu, const QString &text, const char *icon, const char *slot)
{
    auto *action = new QAction(text, this);
    if (icon)
        action->setIcon(QIcon(QString::fromLatin1(icon)));
    // The signal is named without its bool, so the checked state of an action is never passed on.
    // Otherwise it could arrive as the withCopy argument of ConvertClickToMoveObj(). A null icon
    // or slot is simply left out.
    if (slot)
        connect(action, SIGNAL(triggered()), this, slot);
    menu->addAction(action);
    return action;
}

// An index outside 0 to SketchModeCount - 1 gives a null pointer instead of reading past the
// array.
QAction *PreviewView2::sketchModeAction(int mode) const
{
    return mode >= 0 && mode < SketchModeCount ? m_sketchModeActions[mode] : nullptr;
}

// With create true a missing label is added under the root; with false it comes back null. Without
// a document the result is null in both cases, so even a creating call can return a null label.
TDF_Label PreviewView2::rootChild(int tag, bool create) const
{
    if (!hasDocument())
        return TDF_Label();
    const TDF_Label root = macroAnalizer()->rootLabel();
    return create ? root.FindChild(tag, Standard_True) : root.FindChild(tag, Standard_False);
}

void PreviewView2::redrawUnlessRayTracing(const Handle(V3d_View) &view)
{
    if (!m_rayTracing)
        viewtoolkit::redraw(view);
}

void PreviewView2::updateViewerUnlessRayTracing()
{
    if (!m_rayTracing && !m_context.IsNull())
        m_context->UpdateCurrentViewer();
}

// ---- highlighting --------------------------------------------------------------------------

bool PreviewView2::clearHighlights()
{
    // Only the list and the highlight drawing are reset; the selection survives. The loop visits
    // all displayed objects rather than the listed tags, so a highlight that has dropped off the
    // list is removed as well. Nothing is redrawn here, which leaves the redraw to the caller.
    m_highlighted.clear();
    if (m_context.IsNull())
        return true;
    AIS_ListOfInteractive displayed;
    m_context->DisplayedObjects(displayed);
    for (const Handle(AIS_InteractiveObject) &object : displayed) {
        if (!m_context->IsSelected(object))
            m_context->Unhilight(object, Standard_False);
    }
    return true;
}

// Highlights the object under the pointer together with the rest of its group. Only the foremost
// hit counts, and the view is redrawn only when the highlighted set changes.
void PreviewView2::pickGroup(int x, int y, const Handle(V3d_View) &view)
{
    if (!viewtoolkit::pick(m_context, x, y, view))
        return;
    const Handle(StdSelect_ViewerSelector3d) selector = m_context->MainSelector();
    const Handle(AIS_InteractiveObject) object =
        selector->NbPicked() > 0 ? pickedObject(selector, 1) : Handle(AIS_InteractiveObject)();
    Handle(TPrsStd_AISPresentation) presentation;
    if (!object.IsNull()) {
        presentation = presentationOf(object);
        if (presentation.IsNull())
            return; // a preview or the hint
        // The pointer is still over the same object or group. Returning here avoids rebuilding the
        // highlight and redrawing on every mouse move.
        if (m_highlighted.lastIndexOf(presentation->Label().Tag()) >= 0)
            return;
    }
    clearHighlights();
    if (object.IsNull()) {
        redrawUnlessRayTracing(view);
        return;
    }
    // The presentation cannot be null here: an empty pick has returned above, and so has an object
    // without a presentation.
    const TDF_Label label = presentation->Label();
    if (isTopLevelObject(label))
        m_highlighted.append(label.Tag());
    else
        collectGroupTree(label, m_highlighted, false);
    for (int tag : qAsConst(m_highlighted)) {
        const Handle(TPrsStd_AISPresentation) member = presentationOf(rootChild(tag, true));
        if (member.IsNull())
            continue;
        const Handle(AIS_InteractiveObject) shown = member->GetAIS();
        // Objects with selection mode 1 stay in the list but are not drawn highlighted. Selected
        // objects are skipped too, so that they keep their selection colour.
        if (!shown.IsNull() && m_context->IsDisplayed(shown) && member->SelectionMode() != 1
            && !m_context->IsSelected(shown))
            m_context->HilightWithColor(shown, m_context->HighlightStyle(), Standard_False);
    }
    redrawUnlessRayTracing(view);
}

// Highlights one object without the rest of its group, as needed where a step works on single
// members.
void PreviewView2::pickSingle(int x, int y, const Handle(V3d_View) &view)
{
    if (!viewtoolkit::pick(m_context, x, y, view))
        return;
    const Handle(StdSelect_ViewerSelector3d) selector = m_context->MainSelector();
    Handle(AIS_InteractiveObject) object;
    // Takes the nearest hit whose selection mode is 0. If the first hit has mode 1 and the second
    // mode 0, the second is used, so an object picked by its parts does not hide the one behind
    // it.
    for (int i = 1; i <= selector->NbPicked() && object.IsNull(); ++i) {
        const Handle(AIS_InteractiveObject) candidate = pickedObject(selector, i);
        if (!candidate.IsNull() && selectionModeOf(candidate) == 0)
            object = candidate;
    }
    if (object.IsNull()) {
        // Remembered before the list is emptied, so that moving over empty space redraws once and
        // not on every move.
        const bool changed = !m_highlighted.isEmpty();
        clearHighlights();
        if (changed)
            updateViewerUnlessRayTracing();
        return;
    }
    const Handle(TPrsStd_AISPresentation) presentation = presentationOf(object);
    // The hit is not a document object, and the present highlight is left as it is.
    if (presentation.IsNull())
        return;
    const int tag = presentation->Label().Tag();
    if (!m_highlighted.isEmpty()) {
        // A list of just this tag needs no work. If a group pick left 5 and 7 and the pointer is
        // on 5, the list is cleared and rebuilt with 5 alone.
        if (m_highlighted.lastIndexOf(tag) >= 0 && m_highlighted.size() == 1)
            return;
        clearHighlights();
    }
    if (!m_context->IsSelected(object))
        m_context->HilightWithColor(object, m_context->HighlightStyle(), Standard_False);
    m_highlighted.append(tag);
    updateViewerUnlessRayTracing();
}

// Answers which object lies under the pointer without touching the highlight or the selection. The
// first hit with selection mode 0 decides; if it is no document object the result is 0, even when
// a document object lies behind it. 0 also stands for no hit.
int PreviewView2::objectTagAt(int x, int y, const Handle(V3d_View) &view)
{
    if (!viewtoolkit::pick(m_context, x, y, view))
        return 0;
    const Handle(StdSelect_ViewerSelector3d) selector = m_context->MainSelector();
    for (int i = 1; i <= selector->NbPicked(); ++i) {
        const Handle(AIS_InteractiveObject) object = pickedObject(selector, i);
        if (object.IsNull() || selectionModeOf(object) != 0)
            continue;
        const Handle(TPrsStd_AISPresentation) presentation = presentationOf(object);
        return presentation.IsNull() ? 0 : presentation->Label().Tag();
    }
    return 0;
}

// Clearing first makes the toggle a plain selection: nothing is selected any more, so toggling can
// only add.
void PreviewView2::selectHighlighted()
{
    m_context->ClearSelected(Standard_False);
    toggleHighlighted();
}

// Flips each highlighted object on its own: with A selected and B not, the result is B selected
// and A not. An empty highlight counts as a click on nothing and clears the selection.
void PreviewView2::toggleHighlighted()
{
    if (m_highlighted.isEmpty()) {
        m_context->ClearSelected(!m_rayTracing);
        return;
    }
    for (int tag : qAsConst(m_highlighted)) {
        const Handle(TPrsStd_AISPresentation) presentation = presentationOf(rootChild(tag, true));
        if (!presentation.IsNull() && !presentation->GetAIS().IsNull() && presentation->SelectionMode() != 1)
            m_context->AddOrRemoveSelected(presentation->GetAIS(), Standard_False);
    }
    updateViewerUnlessRayTracing();
}

// Extends the selection to whole groups: if one member is selected, the other members of its group
// tree are added. Top-level objects need no completion.
void PreviewView2::completeGroupSelection()
{
    QVector<int> tags;
    for (m_context->InitSelected(); m_context->MoreSelected(); m_context->NextSelected()) {
        const Handle(TPrsStd_AISPresentation) presentation = presentationOf(m_context->SelectedInteractive());
        if (!presentation.IsNull() && !isTopLevelObject(presentation->Label()))
            collectGroupTree(presentation->Label(), tags, false);
    }
    bool added = false;
    // A separate pass, because AddOrRemoveSelected() changes the very selection the loop above
    // iterates over. The IsSelected() test matters as well, since the call would deselect a member
    // already selected.
    for (int tag : qAsConst(tags)) {
        const Handle(TPrsStd_AISPresentation) presentation = presentationOf(rootChild(tag, true));
        if (presentation.IsNull() || presentation->SelectionMode() == 1 || presentation->GetAIS().IsNull())
            continue;
        if (!m_context->IsSelected(presentation->GetAIS())) {
            m_context->AddOrRemoveSelected(presentation->GetAIS(), Standard_False);
            added = true;
        }
    }
    if (added)
        m_context->UpdateCurrentViewer();
}

// Makes the selection blink. Each call switches to the other of two colours, beginning with index
// 1 when m_colourToggle is false, and then selects the same objects again.
void PreviewView2::updateSelected()
{
    if (m_rayTracing)
        return;
    // The objects are copied out first because ClearSelected() below empties the list they come
    // from. Selecting them again after the style has changed makes them appear in the new colour.
    AIS_ListOfInteractive selected;
    for (m_context->InitSelected(); m_context->MoreSelected(); m_context->NextSelected())
        selected.Append(m_context->SelectedInteractive());
    if (selected.IsEmpty())
        return;
    m_context->ClearSelected(Standard_False);
    m_context->SelectionStyle()->SetColor(viewtoolkit::alternateSelectionColour(m_colourToggle ? 0 : 1));
    m_colourToggle = !m_colourToggle;
    for (const Handle(AIS_InteractiveObject) &object : selected)
        m_context->AddOrRemoveSelected(object, Standard_False);
    m_context->UpdateCurrentViewer();
}

// ---- deleting ------------------------------------------------------------------------------

void PreviewView2::deleteObjectLabel(const TDF_Label &label)
{
    // Null labels are accepted, so callers can pass on the result of a failed lookup.
    if (label.IsNull())
        return;
    if (isTopLevelObject(label))
        label.ForgetAllAttributes(Standard_True);
    else
        deleteObject(label);
}

void PreviewView2::DeleteHighlightedObject()
{
    if (!hasDocument())
        return;
    MacroAnalizer *facade = macroAnalizer();
    facade->openCommand();
    // The lookup does not create labels, so a tag whose label does not exist yields null and is
    // skipped. All deletions share one command.
    for (int tag : qAsConst(m_highlighted))
        deleteObjectLabel(rootChild(tag, false));
    facade->commitCommand();
    m_context->UpdateCurrentViewer();
}

void PreviewView2::deleteSelectedObjects()
{
    if (!hasDocument())
        return;
    // Labels are gathered before anything is deleted, so removing an object cannot disturb the
    // walk through the selection.
    QVector<TDF_Label> labels;
    for (m_context->InitSelected(); m_context->MoreSelected(); m_context->NextSelected()) {
        const Handle(TPrsStd_AISPresentation) presentation = presentationOf(m_context->SelectedInteractive());
        if (!presentation.IsNull())
            labels.append(presentation->Label());
    }
    MacroAnalizer *facade = macroAnalizer();
    facade->openCommand();
    for (const TDF_Label &label : qAsConst(labels))
        deleteObjectLabel(label);
    facade->commitCommand();
    m_context->UpdateCurrentViewer();
}

// ---- transforms of the object menu ---------------------------------------------------------

QStringList PreviewView2::highlightedNames() const
{
    QStringList names;
    for (int tag : m_highlighted) {
        const TDF_Label label = rootChild(tag, false);
        if (label.IsNull())
            continue;
        const QString name = ::objectName(isTopLevelObject(label) ? label : topLevelObjectLabel(label));
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

// Builds one line from the command word and the names, such as "move A G". Without a usable name
// it shows the message and runs nothing.
void PreviewView2::transformCommand(const char *word, const char *emptyMessage, bool clearSelection)
{
    const QStringList names = highlightedNames();
    if (names.isEmpty()) {
        QMessageBox::warning(nullptr, QStringLiteral("Ошибка"), QString::fromUtf8(emptyMessage), QMessageBox::Ok);
        return;
    }
    if (clearSelection)
        m_context->ClearSelected(Standard_True);
    // The names were taken beforehand because this empties the list they are derived from.
    clearHighlights();
    macroAnalizer()->executeLine(QString::fromLatin1(word) + QLatin1Char(' ') + names.join(QLatin1Char(' ')));
}

void PreviewView2::ConvertClickToMoveObj(bool withCopy)
{
    transformCommand(withCopy ? "movecopy" : "move", "Нет ни одного подходящего объекта для сдвига.", false);
}

void PreviewView2::ConvertClickToRotateObj()
{
    transformCommand("rotate", "Нет ни одного подходящего объекта для поворота.", false);
}

void PreviewView2::ConvertClickToMirrorObj()
{
    // Mirror and scale also drop the selection before the command starts, while move and rotate
    // keep it.
    transformCommand("mirror", "Нет ни одного подходящего объекта для симметрии.", true);
}

void PreviewView2::ConvertClickToScaleObj()
{
    transformCommand("scale", "Нет ни одного подходящего объекта для масштабирования.", true);
}

// Turns the highlighted objects about a vertical axis through the middle of their common bounding
// box, so several objects turn as one block and not each about its own centre.
void PreviewView2::rotateHighlighted(double angle)
{
    QStringList names;
    TopoDS_Compound compound;
    BRep_Builder builder;
    builder.MakeCompound(compound);
    for (int tag : qAsConst(m_highlighted)) {
        const TDF_Label label = rootChild(tag, false);
        if (label.IsNull())
            continue;
        const bool topLevel = isTopLevelObject(label);
        const QString name = ::objectName(topLevel ? label : topLevelObjectLabel(label));
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
        // For a member the whole group's shape is added, matching the name recorded above. A shape
        // added more than once does not alter the bounding box.
        const TopoDS_Shape shape = topLevel ? objectShape(label) : groupCompound(label);
        if (!shape.IsNull())
            builder.Add(compound, shape);
    }
    if (names.isEmpty()) {
        QMessageBox::warning(nullptr, QStringLiteral("Ошибка"),
                             QStringLiteral("Нет ни одного подходящего объекта для поворота."), QMessageBox::Ok);
        return;
    }
    clearHighlights();
    Bnd_Box box;
    BRepBndLib::Add(compound, box, Standard_True);
    double x = 0, y = 0, z = 0;
    // Bnd_Box::Get() throws on a void box, so without geometry the axis stays at the origin. A box
    // from (0, 0, 0) to (4, 2, 3) puts it through (2, 1, 1.5).
    if (!box.IsVoid()) {
        double xmin, ymin, zmin, xmax, ymax, zmax;
        box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
        x = (xmin + xmax) / 2;
        y = (ymin + ymax) / 2;
        z = (zmin + zmax) / 2;
    }
    // The second point lies one unit above the first, which makes the axis parallel to Z; the sign
    // of the angle gives the direction of the turn.
    macroAnalizer()->rotate(names.join(QLatin1Char(' ')), x, y, z, x, y, z + 1.0, angle, false);
    m_context->UpdateCurrentViewer();
}

void PreviewView2::Rotate90()
{
    rotateHighlighted(90.0);
}

void PreviewView2::RotateM90()
{
    rotateHighlighted(-90.0);
}

void PreviewView2::ConvertClickToProtoMove()
{
    DocumentCommon *window = macroAnalizer()->activeDocumentWindow();
    // The move is started by the active view, not by a command line. Without a window, or with an
    // active view of another class, nothing happens.
    if (auto *view = window ? qobject_cast<myBrelvikView *>(window->activeView()) : nullptr)
        view->startObjectMove(0);
}

void PreviewView2::ConvertClickToProtoCopy()
{
    DocumentCommon *window = macroAnalizer()->activeDocumentWindow();
    if (auto *view = window ? qobject_cast<myBrelvikView *>(window->activeView()) : nullptr)
        view->startObjectCopy();
}

void PreviewView2::ConvertClickToCreateRoom()
{
    macroAnalizer()->executeLine(QStringLiteral("room"));
}

// ---- menus ---------------------------------------------------------------------------------

void PreviewView2::showObjectMenu(const QPoint &pos)
{
    updateDialogActions();
    m_objectMenu->exec(pos);
}

void PreviewView2::showBackgroundMenu(const QPoint &pos, const Handle(V3d_View) &view)
{
    // The menu's slots take no arguments, so the view is stored for ConvertClickToEditBkg(), which
    // may run while exec() is still blocking.
    m_menuView = view;
    updateDialogActions();
    m_backgroundMenu->exec(pos);
}

// ---- editing -------------------------------------------------------------------------------

namespace {

// Writes up to six significant digits per coordinate, so 1234.5678 appears as 1234.57.
QString coordinateLine(const double &x, const double &y, const double &z)
{
    return QStringLiteral(" X: ") + QString::number(x, 'g', 6) + QStringLiteral(" Y: ") + QString::number(y, 'g', 6)
           + QStringLiteral(" Z: ") + QString::number(z, 'g', 6);
}

// Reads the flat list as x, y, z triples. The bound i + 2 keeps the last access in range: seven
// numbers give two lines and the leftover is ignored.
void logPoints(const char *heading, const QVector<double> &coordinates)
{
    MacroAnalizer *facade = macroAnalizer();
    facade->appendHistory(QString::fromUtf8(heading));
    for (int i = 0; i + 2 < coordinates.size(); i += 3)
        facade->appendHistory(coordinateLine(coordinates[i], coordinates[i + 1], coordinates[i + 2]));
}

} // namespace

// Works on the first highlighted object. Free-standing splines and Bezier curves open no dialog;
// their points are written to the history instead.
void PreviewView2::EditObject()
{
    if (m_highlighted.isEmpty())
        return;
    const TDF_Label label = rootChild(m_highlighted.first(), false);
    if (label.IsNull())
        return;
    const QString driver = driverName(label);
    if (isTopLevelObject(label) && driver == QLatin1String("Spline")) {
        logPoints("Контрольные точки сплайна:", vertexCoordinates(objectShape(label)));
        return;
    }
    if (isTopLevelObject(label) && driver == QLatin1String("Bezier")) {
        // TopoDS::Edge() accepts only an edge, which is why the driver is tested before the shape
        // is converted.
        logPoints("Контрольные точки кривой Безье:", bezierPoles(TopoDS::Edge(objectShape(label))));
        return;
    }
    DialogCall call;
    call.root = label;
    builders::runDialog(QStringLiteral("ObjectEditWDialog"), call);
}

// Chooses the editor by what the object belongs to: a prototype group gets its own dialog, a room
// group restarts the room command, and the rest goes to EditObject().
void PreviewView2::ConvertClickToProtoEdit()
{
    if (m_highlighted.isEmpty())
        return;
    const TDF_Label label = rootChild(m_highlighted.first(), false);
    if (label.IsNull() || isTopLevelObject(label)) {
        EditObject();
    } else {
        const TDF_Label group = topLevelObjectLabel(label);
        QString room;
        if (isPrototypeObject(group)) {
            DialogCall call;
            call.root = group;
            // A room is recognised by the text "myRoom" stored under the group's child tags 4 and
            // 20, not by its driver.
            builders::runDialog(QStringLiteral("EditProtoDialog"), call);
        } else if (textAt(group, {4, 20}, &room) && room == QLatin1String("myRoom")) {
            macroAnalizer()->executeLine(QStringLiteral("room"));
        } else {
            EditObject();
        }
    }
    // Reached by every branch above; only an empty highlight returns without cancelling the
    // pending command.
    macroAnalizer()->cancelCommand();
}

void PreviewView2::ConvertClickToGrProtoEdit()
{
    DialogCall call;
    builders::runDialog(QStringLiteral("GroupEditProtoDialog"), call);
}

void PreviewView2::ConvertClickToEditBkg()
{
    if (m_menuView.IsNull())
        return;
    // The colour as the user sees it: the views set their backgrounds as sRGB values.
    double red = 0, green = 0, blue = 0;
    m_menuView->BackgroundColor().Values(red, green, blue, Quantity_TOC_sRGB);
    DialogCall call;
    // The dialog works on a scale of 0 to 255 and the fraction is cut off: a component of 0.5
    // gives 127.5 and is passed as 127.
    call.values = {double(int(red * 255.0)), double(int(green * 255.0)), double(int(blue * 255.0))};
    // Any result other than 1 leaves the background alone. The size test protects the three reads
    // below, as the dialog hands its answer back in the same list.
    if (builders::runDialog(QStringLiteral("Color_Dialog"), call) != 1 || call.values.size() < 3)
        return;
    m_menuView->SetBackgroundColor(
        Quantity_Color(call.values[0] / 255.0, call.values[1] / 255.0, call.values[2] / 255.0, Quantity_TOC_sRGB));
    m_menuView->Redraw();
}

// Checks the action of the current mode and shows its icon on the submenu, so the mode is visible
// without opening it. A mode outside the table is ignored, which keeps the array access in range.
void PreviewView2::markSketchMode()
{
    const int mode = sketchMode();
    if (mode >= SketchModeCount)
        return;
    m_sketchModeActions[mode]->setChecked(true);
    m_sketchMenu->setIcon(m_sketchModeActions[mode]->icon());
}

void PreviewView2::unmarkSketchMode()
{
    const int mode = sketchMode();
    if (mode < SketchModeCount)
        m_sketchModeActions[mode]->setChecked(false);
}

// One slot serves all mode actions; sender() tells which one was chosen, so a direct call that is
// not made through a signal does nothing.
void PreviewView2::changeSketchMode()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const int mode = action->data().toInt();
    if (mode == sketchMode()) {
        // A checkable action unchecks itself when chosen again; the mode stays.
        action->setChecked(true);
        return;
    }
    // The order matters: unmarking and marking both read sketchMode(), so the old action has to be
    // unchecked before the mode changes and the new one checked after.
    unmarkSketchMode();
    setSketchMode(uchar(mode));
    markSketchMode();
}

// ---- snapping ------------------------------------------------------------------------------

bool PreviewView2::hasSnapHint() const
{
    // The drawn marker is itself the state: an emptied presentation means no hint, so there is no
    // separate flag to keep in step.
    return !m_hintPresentation.IsNull() && !m_hintPresentation->IsEmpty();
}

// The values are meaningful only while hasSnapHint() is true; hiding the hint does not reset them.
void PreviewView2::snapHintPoint(double &x, double &y, double &z) const
{
    x = m_hintPoint[0];
    y = m_hintPoint[1];
    z = m_hintPoint[2];
}

void PreviewView2::showSnapHint(const double &x, const double &y, const double &z, Aspect_TypeOfMarker type)
{
    if (m_hintPresentation.IsNull())
        return;
    if (hasSnapHint()) {
        // The same marker at the same point is already on screen. Leaving here spares a viewer
        // update for each mouse move that snaps to the same vertex.
        if (m_hintPoint[0] == x && m_hintPoint[1] == y && m_hintPoint[2] == z && m_hintMarkerType == type)
            return;
        // The old marker has to go before the new one is added, otherwise both points would be
        // shown.
        m_hintPresentation->Clear();
    }
    const Handle(Graphic3d_Group) group = m_hintPresentation->CurrentGroup();
    group->SetPrimitivesAspect(new Graphic3d_AspectMarker3d(type, Quantity_Color(0, 1, 0, Quantity_TOC_RGB), 3.0));
    m_hintPoint[0] = x;
    m_hintPoint[1] = y;
    m_hintPoint[2] = z;
    m_hintMarkerType = type;
    Handle(Graphic3d_ArrayOfPoints) marker = new Graphic3d_ArrayOfPoints(1);
    marker->AddVertex(gp_Pnt(x, y, z));
    group->AddPrimitiveArray(marker);
    m_hintPresentation->Display();
    m_context->UpdateCurrentViewer();
}

// Updates the viewer only if a hint was visible, so it can be called freely from paths that merely
// want no hint.
void PreviewView2::hideSnapHint()
{
    if (!hasSnapHint())
        return;
    m_hintPresentation->Clear();
    if (!m_context.IsNull())
        m_context->UpdateCurrentViewer();
}

// The coordinates go in as the pointer position and come out as the snapped point in mode 1.
// Without a usable highlighted object they stay unchanged, the hint is removed and the result is
// false.
bool PreviewView2::snapPreview(double &x, double &y, double &z)
{
    if (m_highlighted.isEmpty()) {
        hideSnapHint();
        return false;
    }
    const TDF_Label label = rootChild(m_highlighted.first(), false);
    const QString driver = label.IsNull() ? QString() : driverName(label);
    const TopoDS_Shape shape = label.IsNull() ? TopoDS_Shape() : objectShape(label);
    if (driver.isEmpty() || shape.IsNull()) {
        hideSnapHint();
        return false;
    }
    const int mode = sketchMode();
    if (mode >= 2 && mode <= 5)
        return true;
    if (mode != 1) {
        hideSnapHint();
        return false;
    }
    const gp_Pnt pointer(x, y, z);
    gp_Pnt candidate;
    if (driver == QLatin1String("Point")) {
        candidate = BRep_Tool::Pnt(TopoDS::Vertex(shape));
    } else if (driver == QLatin1String("Line") || driver == QLatin1String("Spline") || driver == QLatin1String("Arc")
               || driver == QLatin1String("Arc2")) {
        gp_Pnt first, last;
        edgeEndPoints(TopoDS::Edge(shape), first, last);
        // Picks the nearer end. For a line from (0, 0, 0) to (10, 0, 0) and a pointer at (7, 0, 0)
        // the distances are 7 and 3, so the last point wins; on a tie the first is kept.
        candidate = last.Distance(pointer) < first.Distance(pointer) ? last : first;
    } else {
        const QVector<double> vertices = vertexCoordinates(shape);
        if (vertices.size() < 3)
            return false;
        // A negative value marks that no vertex has been measured yet, so the first is always
        // taken. Later ones must be strictly nearer: distances 5, 3, 3 select the second vertex.
        double best = -1;
        for (int i = 0; i + 2 < vertices.size(); i += 3) {
            const gp_Pnt vertex(vertices[i], vertices[i + 1], vertices[i + 2]);
            const double distance = vertex.Distance(pointer);
            if (best < 0 || distance < best) {
                best = distance;
                candidate = vertex;
            }
        }
    }
    x = candidate.X();
    y = candidate.Y();
    z = candidate.Z();
    showSnapHint(x, y, z, Aspect_TOM_X);
    return true;
}

// Settles the point of a click. With an object highlighted it uses the hint left by snapPreview();
// without one it offers to turn snapping off. False means that no point was settled.
bool PreviewView2::snapClickPoint(double &x, double &y, double &z)
{
    if (!m_highlighted.isEmpty()) {
        if (!hasSnapHint()) {
            QMessageBox::information(nullptr, QStringLiteral("Текущая привязка"),
                                     QStringLiteral("Нет подходящих объектов для текущей привязки."), QMessageBox::Ok);
            return false;
        }
        // The point is read before the hint is hidden, and hiding it means the next click needs a
        // fresh preview.
        snapHintPoint(x, y, z);
        hideSnapHint();
        return true;
    }
    const QMessageBox::StandardButton answer = QMessageBox::question(
        nullptr, QStringLiteral("Отключить привязку?"),
        QStringLiteral("Не выбраны объекты для текущей привязки. Чтобы их выбрать необходимо навести на них курсор "
                       "мыши\n\nОтключить привязку?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    // Once snapping is off the click counts as it stands: x, y and z keep the values the caller
    // passed in.
    switchSnappingOff();
    return true;
}

// Mode 0 is the entry without snapping. The menu marks are moved along with it, so the menu shows
// the change.
void PreviewView2::switchSnappingOff()
{
    unmarkSketchMode();
    setSketchMode(0);
    markSketchMode();
}

// Drops the temporary state of the view, the hint and a path edit in progress, and leaves the
// snapping mode and the selection list of tags alone.
void PreviewView2::reset()
{
    hideSnapHint();
    cancelPathEdit();
}
