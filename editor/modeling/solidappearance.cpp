// The appearance step of solids and surfaces: the fifteen appearance values on the label
// and on the presentation.

#include "editor/modeling/modelcommon.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/materialtable.h"
#include "editor/core/objectlayout.h"

namespace modeling {

void writeAppearance(const TDF_Label &object, const Appearance &a)
{
    setObjectColour(object, a.red, a.green, a.blue);
    setEdgeColour(object, a.edgeRed, a.edgeGreen, a.edgeBlue);
    setMaterialNumber(object, a.material);
    TextureSettings texture;
    texture.file = a.textureFile;
    texture.scaleX = a.scaleX;
    texture.scaleY = a.scaleY;
    texture.repeatX = a.repeatX;
    texture.repeatY = a.repeatY;
    texture.autoRepeat = a.autoRepeat != 0;
    texture.modulate = a.modulate != 0;
    texture.rotationCode = a.rotation;
    setTextureSettings(object, texture);
}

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
    writeAppearance(object, appearance);
    setObjectShape(object, shape);
    presentSolid(object, appearance);
    return object;
}

} // namespace modeling
