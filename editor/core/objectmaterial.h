#pragma once
// One material as the user chose it: what the material dialogs edit, what the library
// materials hold and what is put onto an object's label (setMaterialAppearance).

#include "editor/core/appearance.h"

struct ObjectMaterial
{
    QString name;     // material name (library materials); not stored on objects
    int category = 0; // category number in the material library
    // What the material gives an object; its edge colour is no part of a material and
    // stays as it is here. A record before anything is chosen holds 0 everywhere.
    Appearance look = Appearance::cleared();
};
