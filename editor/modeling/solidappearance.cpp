// The appearance step of solids and surfaces: the appearance on the label and on the
// presentation.

#include "editor/modeling/modelcommon.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/materialtable.h"
#include "editor/core/objectlayout.h"

namespace modeling {

void presentSolid(const TDF_Label &object, const Appearance &a)
{
    Handle(TPrsStd_AISPresentation) presentation = setShapePresentation(object);
    setPresentationColour(presentation, a.edgeRed, a.edgeGreen, a.edgeBlue);
    if (MaterialTable *table = materialTable())
        table->applyMaterial(a.material, a.red, a.green, a.blue, presentation);
    presentation->SetMode(displayMode());
    if (presentation->Transparency() == 0.0)
        presentation->SetTransparency(defaultTransparency() / 10.0);
    displayPresentation(presentation);
}

TDF_Label createSolidObject(const TDF_Label &root, const QString &driver, const QString &name,
                            const TopoDS_Shape &shape, const Appearance &appearance)
{
    // Writes the new object and the tag source alone, so a call that only adds objects
    // may write here (see NewObjectWrite).
    const NewObjectWrite write(root);
    const TDF_Label object = newObjectLabel(root, driver);
    setObjectName(object, name);
    setAppearance(object, appearance);
    setObjectShape(object, shape);
    presentSolid(object, appearance);
    return object;
}

} // namespace modeling
