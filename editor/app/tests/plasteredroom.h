#pragma once
// A room of the active document with its four walls, floor and ceiling built, plastered with
// a library material of its own (number 501), as the room dialog builds them.
#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectmaterial.h"
#include "editor/interior/wallcommand.h"

#include <QBitArray>
#include <QVector>

inline void buildPlasteredRoom(int sizeX, int height, int sizeY)
{
    macroAnalizer()->room(sizeX, height, sizeY, 2130, true);
    auto *plaster = new ObjectMaterial;
    plaster->name = QStringLiteral("Штукатурка");
    plaster->category = 80;
    plaster->look.material = 8;
    plaster->look.red = plaster->look.green = plaster->look.blue = 230;
    plaster->look.scaleX = plaster->look.scaleY = plaster->look.repeatX = plaster->look.repeatY = 1.0;
    setLibraryMaterial(plaster, 501);
    QBitArray flags(6);
    for (int bit = 2; bit < 6; ++bit)
        flags.setBit(bit);
    QVector<int> numbers(16, 0);
    numbers[2] = 501;
    numbers[15] = 100;
    WallCommand().createWalls(sizeX, height, sizeY, flags, numbers, macroAnalizer()->rootLabel());
}
