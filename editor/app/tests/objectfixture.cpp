#include "objectfixture.h"

#include "editor/core/objectlayout.h"

#include <BRepPrimAPI_MakeBox.hxx>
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
    object.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation);
    return presentation;
}
