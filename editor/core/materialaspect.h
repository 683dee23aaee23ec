#pragma once
// Material aspects built from the values that the editor keeps for a material.

#include <Graphic3d_MaterialAspect.hxx>

// A material aspect from the 23 values of a stored material and its type. For each of the
// diffuse, ambient, specular and emissive parts: the coefficient, the colour (red, green,
// blue 0..1) and whether that reflection is on. The viewer toolkit of this platform keeps
// one colour per part, so a part that is on gets coefficient x colour and a part that is
// off gets black. Values outside 0..1 are clamped (the toolkit refuses them).
// The environment reflection has no place in this toolkit's aspect and is not kept.
Graphic3d_MaterialAspect makeMaterialAspect(
    float diffuse, float diffuseRed, float diffuseGreen, float diffuseBlue, bool diffuseOn,
    float ambient, float ambientRed, float ambientGreen, float ambientBlue, bool ambientOn,
    float specular, float specularRed, float specularGreen, float specularBlue, bool specularOn,
    float emissive, float emissiveRed, float emissiveGreen, float emissiveBlue, bool emissiveOn,
    float transparency, float shininess, float envReflection, Graphic3d_TypeOfMaterial type);
