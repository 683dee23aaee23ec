/*
 * Builds cubes as document objects for the tests; the shape is stored on the label before the
 * presentation is displayed, since the presentation is drawn from that shape.
 */
#include "objectfixture.h"

#include "editor/core/objectlayout.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <TDF_ChildIterator.hxx>
#include <TNaming_NamedShape.hxx>

TDF_Label addShownBox(const Handle(TDocStd_Document) &document, const QString &kind, double size)
{
    const TDF_Label object = newObjectLabel(document->Main(), kind);
    setObjectShape(object, BRepPrimAPI_MakeBox(size, size, size).Shape());
    const Handle(TPrsStd_AISPresentation) presentation =
        TPrsStd_AISPresentation::Set(object, TNaming_NamedShape::GetID());
    presentation->Display(Standard_False);
    return object;
}

Handle(TPrsStd_AISPresentation) presentationOf(const TDF_Label &object)
{
    Handle(TPrsStd_AISPresentation) presentation;
    // The handle stays null when the label has no presentation.
    object.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation);
    return presentation;
}

int objectCount(const Handle(TDocStd_Document) &document)
{
    int objects = 0;
    // Without a second argument the iterator visits direct children only, so labels deeper down
    // are not counted.
    for (TDF_ChildIterator it(document->Main()); it.More(); it.Next())
        objects += isObjectLabel(it.Value()) ? 1 : 0;
    return objects;
}
