// The clicks of the steps that wait for objects: each continues the pending command with
// the clicked object's name, collects names on the console line, or makes a small edit.

#include "editor/view/previewview2.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/documentcommon.h"
#include "editor/core/editorframe.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/objecttexture.h"
#include "editor/modeling/facecommand.h"
#include "editor/modeling/prismcommand.h"

#include <QMessageBox>

#include <TPrsStd_AISPresentation.hxx>

namespace {

// Runs the waiting command again with one more word. With a pending command of "w" and an argument
// of "Path1", the line executed is "w Path1".
void continueCommand(const QString &argument)
{
    macroAnalizer()->executeLine(pendingCommand() + QLatin1Char(' ') + argument);
}

// Replaces the whole console line, so an empty text wipes the names collected so far. Without a
// frame there is no line to write to and the call does nothing.
void setCommandLine(const QString &text)
{
    if (EditorFrame *frame = macroAnalizer()->frame())
        frame->setCommandLine(text);
}

TDF_Label outermost(const TDF_Label &object)
{
    return isTopLevelObject(object) ? object : topLevelObjectLabel(object);
}

} // namespace

// Resolves only the first highlighted tag. The result is null when nothing is highlighted or, with
// create false, when the document has no label for that tag, so callers passing false test it
// before use.
TDF_Label PreviewView2::firstObject(bool create) const
{
    return m_highlighted.isEmpty() ? TDF_Label() : rootChild(m_highlighted.first(), create);
}

// Keeps the names on the console line and the selected objects in step: a suitable object is added
// to both, and a click on anything else empties both. Suitable means exactly one highlighted
// object whose driver is in the list.
void PreviewView2::chooseCollected(const QStringList &drivers)
{
    const TDF_Label object = firstObject(false);
    if (m_highlighted.size() == 1 && !object.IsNull() && drivers.contains(driverName(object))) {
        Handle(TPrsStd_AISPresentation) presentation;
        // With no displayed object to select, neither the line nor the selection is touched, since
        // adding the name alone would put the two out of step.
        if (!object.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation) || presentation->GetAIS().IsNull())
            return;
        // An object already selected has its name on the line, so clicking the same edge twice
        // leaves one entry and the edge stays selected.
        if (!m_context->IsSelected(presentation->GetAIS())) {
            appendToCommandLine(::objectName(object));
            m_context->AddOrRemoveSelected(presentation->GetAIS(), Standard_True);
        }
        return;
    }
    setCommandLine(QString());
    m_context->ClearSelected(Standard_False);
}

void PreviewView2::chooseSewingFace()
{
    chooseCollected({QStringLiteral("Face")});
}

void PreviewView2::chooseContourPart()
{
    chooseCollected({QStringLiteral("Line"), QStringLiteral("Circle2"), QStringLiteral("Circle3"), QStringLiteral("Arc"),
                     QStringLiteral("Rectangle2"), QStringLiteral("Arc2"), QStringLiteral("Spline"),
                     QStringLiteral("Bezier")});
}

// Accepts only a Path that stands outside any group. Other clicks fall through without a message
// and leave the pending command waiting.
void PreviewView2::chooseCoverContour()
{
    const TDF_Label object = firstObject(false);
    if (!object.IsNull() && isTopLevelObject(object) && driverName(object) == QLatin1String("Path"))
        continueCommand(::objectName(object));
}

// The accepted drivers come from PrismCommand itself, so a profile kind added there is accepted
// here without a change.
void PreviewView2::choosePrismProfile()
{
    const TDF_Label object = firstObject(false);
    if (object.IsNull() || !isTopLevelObject(object))
        return;
    if (PrismCommand::profileKinds().contains(driverName(object)))
        continueCommand(::objectName(object));
}

// Unlike chooseCollected(), this takes a click on a group member as a click on the group: the
// outermost name goes on the line, while the highlighted objects are toggled in the selection.
void PreviewView2::chooseNamedObject()
{
    if (m_highlighted.isEmpty()) {
        setCommandLine(QString());
        m_context->ClearSelected(Standard_False);
        return;
    }
    const TDF_Label object = firstObject(false);
    if (object.IsNull() || driverName(object).isEmpty())
        return;
    appendToCommandLine(::objectName(outermost(object)));
    toggleHighlighted();
}

void PreviewView2::editGroupAt()
{
    const TDF_Label object = firstObject(false);
    if (object.IsNull() || isTopLevelObject(object))
        return;
    // The pending step ends before the dialog opens; the label was resolved beforehand, so it does
    // not depend on that step.
    macroAnalizer()->cancelCommand();
    // The edit dialog of a member is the dialog of its outermost group.
    DialogCall call;
    call.root = object;
    builders::runDialog(QStringLiteral("ObjectEditWDialog"), call);
}

// Top-level objects are ignored because they belong to no group. The change is committed first,
// and only then is the waiting step cancelled.
void PreviewView2::disbandGroupAt()
{
    const TDF_Label object = firstObject(false);
    if (object.IsNull() || isTopLevelObject(object))
        return;
    MacroAnalizer *facade = macroAnalizer();
    facade->openCommand();
    disbandGroup(topLevelObjectLabel(object));
    facade->commitCommand();
    facade->cancelCommand();
}

// The click names the target group, while the members to add come from the names already typed
// after the pending command.
void PreviewView2::addToGroupAt()
{
    const TDF_Label object = firstObject(false);
    if (object.IsNull() || isTopLevelObject(object))
        return;
    const TDF_Label group = topLevelObjectLabel(object);
    // The first word is the command itself. "w A B" splits into three words and leaves A and B as
    // the names to look for.
    QStringList names = pendingCommand().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!names.isEmpty())
        names.removeFirst();
    MacroAnalizer *facade = macroAnalizer();
    const QVector<int> tags = facade->objectTags();
    facade->openCommand();
    QVector<int> found;
    // Translates names to tags by scanning the document's objects. The scan stops once as many
    // tags are found as there are names, so with A and B it ends at the second match.
    for (int tag : tags) {
        if (found.size() >= names.size())
            break;
        if (names.contains(::objectName(rootChild(tag, true))))
            found.append(tag);
    }
    addGroupMembers(group, found);
    m_context->ClearSelected(Standard_False);
    facade->commitCommand();
    facade->cancelCommand();
}

// Needs exactly one highlighted object. pickGroup() highlights a whole group tree, so a highlight
// of several members does not say which one to extract.
void PreviewView2::extractFromGroupAt()
{
    if (m_highlighted.size() != 1)
        return;
    const TDF_Label object = firstObject(true);
    if (isTopLevelObject(object))
        return;
    MacroAnalizer *facade = macroAnalizer();
    facade->openCommand();
    removeFromGroup(object);
    facade->commitCommand();
    facade->cancelCommand();
}

void PreviewView2::splitIntoFacesAt()
{
    if (m_highlighted.size() != 1)
        return;
    const TDF_Label object = firstObject(true);
    MacroAnalizer *facade = macroAnalizer();
    QString log;
    facade->openCommand();
    // The command is committed and the view redisplayed whether or not the extraction succeeds.
    // Only success writes the log to the history and ends the waiting step, so after a failure
    // another object can be clicked.
    const bool ok = FaceCommand().extractFaces(object, log);
    facade->commitCommand();
    facade->redisplay();
    if (!ok)
        return;
    facade->appendHistory(log);
    facade->cancelCommand();
}

// Passes on the name of the clicked object itself, without climbing to its outermost group.
void PreviewView2::chooseBooleanOperand()
{
    const TDF_Label object = firstObject(false);
    if (!object.IsNull())
        continueCommand(::objectName(object));
}

void PreviewView2::chooseObjectByName()
{
    if (m_highlighted.size() == 1)
        continueCommand(::objectName(firstObject(true)));
}

// Continues the command with the group's tag rather than its name, so a group with tag 12 is
// passed as "12". The group must be a prototype and have contact lines; lacking the lines brings a
// message and the command keeps waiting.
void PreviewView2::choosePrototypeGroup()
{
    const TDF_Label object = firstObject(false);
    if (object.IsNull() || isTopLevelObject(object))
        return;
    const TDF_Label group = topLevelObjectLabel(object);
    if (!isPrototypeObject(group))
        return;
    if (hasContactLines(group)) {
        continueCommand(QString::number(group.Tag()));
        return;
    }
    QMessageBox::warning(nullptr, QStringLiteral("Ошибка"),
                         QStringLiteral("Объект не может передвинут, т.к. в нем нет линий контакта"), QMessageBox::Ok);
}

void PreviewView2::chooseFilletSegment()
{
    const TDF_Label object = firstObject(false);
    if (object.IsNull() || !isTopLevelObject(object) || driverName(object) != QLatin1String("Line"))
        return;
    const QString name = ::objectName(object);
    // Highlights are removed before the command runs, because the line executed next may change
    // what is displayed.
    clearHighlights();
    continueCommand(name);
}

// cancelCommand() is not called here, so applying the material does not itself end the waiting
// step.
void PreviewView2::fillWithMaterialAt()
{
    if (m_highlighted.size() != 1)
        return;
    const TDF_Label object = firstObject(true);
    MacroAnalizer *facade = macroAnalizer();
    facade->openCommand();
    applyObjectMaterial(object, *currentObjectMaterial());
    facade->commitCommand();
    m_context->UpdateCurrentViewer();
}

void PreviewView2::chooseEditableContour()
{
    const TDF_Label first = firstObject(false);
    if (first.IsNull())
        return;
    // The driver is tested on the outermost object, so a click on any member of a contour group
    // counts as a click on the group.
    const TDF_Label object = outermost(first);
    const QString driver = driverName(object);
    QString info;
    // A Path is accepted outright. A Group qualifies only when the text stored under its child
    // tags 4 and 3 reads "GeomInfo"; other groups are ignored.
    if (driver == QLatin1String("Path")
        || (driver == QLatin1String("Group") && textAt(object, {4, 3}, &info) && info == QLatin1String("GeomInfo")))
        continueCommand(::objectName(object));
}

void PreviewView2::activateWallAt()
{
    if (m_highlighted.isEmpty())
        return;
    // The tag is copied first because clearHighlights() empties the list it is read from.
    const int tag = m_highlighted.first();
    clearHighlights();
    BuilderCall call;
    call.root = macroAnalizer()->rootLabel();
    call.tag = tag;
    builders::runBuilder(QStringLiteral("RoomCommand::activateWall"), call);
    // The view filter and the viewer are refreshed only when the builder reports its work as done.
    if (!call.done)
        return;
    if (DocumentCommon *window = macroAnalizer()->activeDocumentWindow()) {
        window->applyViewFilter();
        window->updateViewer();
    }
}
