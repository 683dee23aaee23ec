/*
 * Converts the stored numbers of a material into the viewer's aspect: each light part is reduced
 * to one colour by a shared helper, and the same limiting to 0..1 serves colours, transparency and
 * shininess.
 */
#include "editor/core/materialaspect.h"

#include <algorithm>

namespace {

double unit(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

// The coefficient is limited before it is multiplied, so 1.5 with red 0.4 gives 0.4, not 0.6. A
// part that is off ignores its coefficient and colour.
Quantity_Color part(float coefficient, float red, float green, float blue, bool on)
{
    if (!on)
        return Quantity_Color(0.0, 0.0, 0.0, Quantity_TOC_RGB);
    const double k = unit(coefficient);
    return Quantity_Color(unit(k * red), unit(k * green), unit(k * blue), Quantity_TOC_RGB);
}

} // namespace

Graphic3d_MaterialAspect makeMaterialAspect(
    float diffuse, float diffuseRed, float diffuseGreen, float diffuseBlue, bool diffuseOn,
    float ambient, float ambientRed, float ambientGreen, float ambientBlue, bool ambientOn,
    float specular, float specularRed, float specularGreen, float specularBlue, bool specularOn,
    float emissive, float emissiveRed, float emissiveGreen, float emissiveBlue, bool emissiveOn,
    float transparency, float shininess, float /*envReflection*/, Graphic3d_TypeOfMaterial type)
{
    Graphic3d_MaterialAspect aspect;
    aspect.SetMaterialType(type);
    aspect.SetDiffuseColor(part(diffuse, diffuseRed, diffuseGreen, diffuseBlue, diffuseOn));
    aspect.SetAmbientColor(part(ambient, ambientRed, ambientGreen, ambientBlue, ambientOn));
    aspect.SetSpecularColor(part(specular, specularRed, specularGreen, specularBlue, specularOn));
    aspect.SetEmissiveColor(part(emissive, emissiveRed, emissiveGreen, emissiveBlue, emissiveOn));
    // The limiting works in double, hence the cast back to float here and for the shininess.
    aspect.SetTransparency(float(unit(transparency)));
    aspect.SetShininess(float(unit(shininess)));
    return aspect;
}
