#pragma once
// The program-wide table of the materials with which objects are shaded: 19 built-in
// materials numbered 0..18 (six generic ones marked "(*)", whose colour comes from the
// object, and 13 named ones with colours of their own), followed by the user's base
// materials of Settings.db in ascending number.
//
// A material number is what objects store; a position is the row in the list of names
// and in every material combo box. Built-in materials sit at positions equal to their
// numbers; user materials follow from position 19 on.

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QRadialGradient>
#include <QStringList>

#include <Graphic3d_MaterialAspect.hxx>
#include <TPrsStd_AISPresentation.hxx>

#include "common/idname.h"

class QColor;

class MaterialTable
{
public:
    // Number of built-in materials (numbers and positions 0..18).
    static constexpr int BuiltInCount = 19;
    // The material that unknown numbers and positions fall back to ("Алюминий").
    static constexpr int FallbackMaterial = 8;

    // The built-in materials, then the user's base materials of appFolder() +
    // "/Settings.db" (read on the connection "mySettingsConnect", registered here).
    MaterialTable();

    // Puts the material of the number on the presentation. A material that takes its
    // colour from the object is painted in (red, green, blue) with white highlights; a
    // material of its own colours ignores them. Unknown numbers use the default aspect.
    // Without update the presentation attribute is not updated afterwards: for an object
    // just shown from its current shape.
    void applyMaterial(const int &number, const uchar &red, const uchar &green, const uchar &blue,
                       Handle(TPrsStd_AISPresentation) &presentation, bool update = true);

    // The aspect that applyMaterial puts on an object of that material and colour.
    Graphic3d_MaterialAspect objectAspect(const int &number, const uchar &red, const uchar &green,
                                          const uchar &blue) const;

    // Position of a material number: numbers 18 and below (negative ones too) unchanged,
    // user materials their position, unknown numbers 8.
    int materialIndex(const int &number) const;
    // Material number at a position: positions 18 and below unchanged, unknown ones 8.
    int materialNumber(const int &position) const;
    // One entry per position: the material number and its display name.
    QList<IdName> materialEntries() const;

    // Rebuilds the user part after BaseMaterials changed. The caller holds the
    // connection "mySettingsConnect" registered.
    void reloadBaseMaterials();

    // A size x size picture of a shaded disc in the colour; the corners stay transparent.
    QPixmap paintPreview(const QColor &colour, const int &size);

    QStringList materialNames;                             // one name per position
    QHash<int, Graphic3d_MaterialAspect> materialAspects;  // number -> aspect
    QHash<int, int> baseMaterialNumbers;                   // position (19 and up) -> number
    QRadialGradient previewGradient;

private:
    void loadUserMaterials();
};
