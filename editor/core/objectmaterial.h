#pragma once
// One material as the user chose it: what the material dialogs edit, what the library
// materials hold and what is written onto an object's label.

#include <QString>

struct ObjectMaterial
{
    QString name;           // material name (library materials); not stored on objects
    QString textureFile;    // texture image; relative names resolve against texturesFolder
    double scaleX = 0.0;    // texture scale and repeat
    double scaleY = 0.0;
    double repeatX = 0.0;
    double repeatY = 0.0;
    int category = 0;       // category number in the material library
    int materialNumber = 0; // number in the material table
    uchar red = 0;          // object colour
    uchar green = 0;
    uchar blue = 0;
    uchar autoRepeat = 0;   // flag: the texture repeats automatically
    uchar modulate = 0;     // flag: the texture is multiplied by the object colour
    uchar rotationCode = 0; // 1 = 0 degrees, 0 = 90, 2 = 270, other values 180
};
