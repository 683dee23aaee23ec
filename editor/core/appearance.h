#pragma once
// How an object looks: the fifteen values a solid or surface carries on its label and on
// its presentation. Script functions read it from their arguments, the builders take it
// whole, the material dialogs edit it and the library materials hold one each; the label
// keeps it at 0/1 (colour), 0/2 (material number), 0/3 (edge colour) and 0/10 .. 0/17
// (texture), written and read by setAppearance and readAppearance (objectlayout.h). The
// defaults are those of the objects a text command makes and of the slots a label lacks.

#include <QString>

struct Appearance
{
    uchar red = 190, green = 190, blue = 190; // material colour (0/1)
    int material = 0;                         // number in the material table (0/2)
    QString textureFile;                      // 0/10; empty: no texture; relative names resolve against texturesFolder
    double scaleX = 1.0, scaleY = 1.0;        // texture scale (0/11, 0/12)
    double repeatX = 1.0, repeatY = 1.0;      // texture repeat (0/13, 0/14)
    bool autoRepeat = false;                  // 0/15: the texture repeats automatically
    bool modulate = false;                    // 0/16: the texture is multiplied by the colour
    int rotation = 0;                         // 0/17: 1 = 0 degrees, 0 = 90, 2 = 270, other values 180
    uchar edgeRed = 0, edgeGreen = 0, edgeBlue = 0; // presentation colour of the edges (0/3)

    // Every value 0 and no texture: a material record before anything is chosen.
    static Appearance cleared()
    {
        Appearance a;
        a.red = a.green = a.blue = 0;
        a.scaleX = a.scaleY = a.repeatX = a.repeatY = 0.0;
        return a;
    }
};
