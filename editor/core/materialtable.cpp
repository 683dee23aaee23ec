#include "editor/core/materialtable.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/settingsstore.h"

#include <QFileInfo>
#include <QMap>
#include <QPainter>

#include <AIS_InteractiveObject.hxx>

namespace {

struct BuiltIn
{
    const char *name;
    Graphic3d_NameOfMaterial preset;
};

const BuiltIn builtInMaterials[MaterialTable::BuiltInCount] = {
    {"Пластик обычный(*)", Graphic3d_NOM_PLASTIC},
    {"Пластик темный(*)", Graphic3d_NOM_PLASTER},
    {"Пластик яркий(*)", Graphic3d_NOM_SHINY_PLASTIC},
    {"Атлас(*)", Graphic3d_NOM_SATIN},
    {"Отблеск металла(*)", Graphic3d_NOM_METALIZED},
    {"Засветить(*)", Graphic3d_NOM_NEON_GNC},
    {"Неон", Graphic3d_NOM_NEON_PHC},
    {"Хром", Graphic3d_NOM_CHROME},
    {"Алюминий", Graphic3d_NOM_ALUMINIUM},
    {"Олово", Graphic3d_NOM_PEWTER},
    {"Серебро", Graphic3d_NOM_SILVER},
    {"Медь желтая", Graphic3d_NOM_BRASS},
    {"Медь красная", Graphic3d_NOM_COPPER},
    {"Бронза", Graphic3d_NOM_BRONZE},
    {"Золото", Graphic3d_NOM_GOLD},
    {"Сталь", Graphic3d_NOM_STEEL},
    {"Камень", Graphic3d_NOM_STONE},
    {"Обсидиан", Graphic3d_NOM_OBSIDIAN},
    {"Нефрит", Graphic3d_NOM_JADE},
};

QString settingsFile()
{
    return appFolder() + QStringLiteral("/Settings.db");
}

} // namespace

MaterialTable::MaterialTable()
{
    for (int number = 0; number < BuiltInCount; ++number) {
        materialNames.append(QString::fromUtf8(builtInMaterials[number].name));
        materialAspects.insert(number, Graphic3d_MaterialAspect(builtInMaterials[number].preset));
    }
    openSettingsConnection(ConnectionKinds::Settings);
    loadUserMaterials();
    closeSettingsConnection(ConnectionKinds::Settings);

    const struct
    {
        qreal at;
        int r, g, b, a;
    } stops[] = {{0, 0, 128, 128, 1}, {0.1, 0, 0, 0, 8}, {0.2, 0, 0, 0, 17}, {0.3, 0, 0, 0, 24},
                 {0.4, 0, 5, 5, 33}, {0.5, 0, 0, 0, 40}, {0.6, 0, 0, 0, 48}, {0.7, 0, 0, 0, 56},
                 {0.8, 3, 0, 3, 65}, {0.9, 0, 0, 2, 72}, {0.99, 1, 1, 1, 79}};
    for (const auto &stop : stops)
        previewGradient.setColorAt(stop.at, QColor(stop.r, stop.g, stop.b, stop.a));
}

void MaterialTable::loadUserMaterials()
{
    QHash<int, Graphic3d_MaterialAspect> aspects;
    QMap<int, QString> names;
    // Settings not made yet hold no material of the user's: the start makes them, or says why
    // it could not.
    if (!QFileInfo::exists(settingsFile()))
        return;
    SettingsStore().loadBaseMaterials(settingsFile(), aspects, names);
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        // A user material may not take the number of a built-in one: its row would
        // silently repaint every object of that built-in material.
        if (it.key() >= 0 && it.key() < BuiltInCount)
            continue;
        materialAspects.insert(it.key(), aspects.value(it.key()));
        baseMaterialNumbers.insert(materialNames.size(), it.key());
        materialNames.append(it.value());
    }
}

Graphic3d_MaterialAspect MaterialTable::objectAspect(const int &number, const uchar &red, const uchar &green,
                                                     const uchar &blue) const
{
    Graphic3d_MaterialAspect aspect = materialAspects.value(number, Graphic3d_MaterialAspect());
    if (aspect.MaterialType() != Graphic3d_MATERIAL_PHYSIC) {
        // The viewer shades a material of its own colours with those colours as they
        // are, lit by the full ambient light and the head light. The object colour goes
        // in the way the viewer itself colours a material: the diffuse colour is the
        // object colour and the ambient a quarter of it (a full ambient share adds up to
        // white on every lit face). Highlights keep the material's white at its own
        // strength, and only a material that glows by itself emits the object colour.
        const Quantity_Color colour(red / 255.0, green / 255.0, blue / 255.0, Quantity_TOC_RGB);
        const Quantity_Color emission = aspect.EmissiveColor();
        const bool glows = emission.Red() > 0.0 || emission.Green() > 0.0 || emission.Blue() > 0.0;
        aspect.SetMaterialType(Graphic3d_MATERIAL_PHYSIC);
        aspect.SetColor(colour);
        aspect.SetEmissiveColor(glows ? colour : Quantity_Color(Quantity_NOC_BLACK));
    }
    return aspect;
}

void MaterialTable::applyMaterial(const int &number, const uchar &red, const uchar &green, const uchar &blue,
                                  Handle(TPrsStd_AISPresentation) &presentation, bool update)
{
    if (presentation.IsNull())
        return;
    const Graphic3d_MaterialAspect aspect = objectAspect(number, red, green, blue);
    // The presentation attribute keeps only named materials; the whole aspect goes to
    // the shown object, and the label keeps the material number to restore it.
    if (presentation->GetAIS().IsNull())
        presentation->Update();
    const Handle(AIS_InteractiveObject) object = presentation->GetAIS();
    if (!object.IsNull())
        object->SetMaterial(aspect);
    presentation->SetTransparency(aspect.Transparency());
    // Both change in place the aspects the shown object draws with: an object shown from its
    // current shape just now is not computed and made pickable once more (a document opened
    // paid it for every body).
    if (update)
        presentation->Update();
}

int MaterialTable::materialIndex(const int &number) const
{
    if (number < BuiltInCount)
        return number;
    for (auto it = baseMaterialNumbers.cbegin(); it != baseMaterialNumbers.cend(); ++it) {
        if (it.value() == number)
            return it.key();
    }
    return FallbackMaterial;
}

int MaterialTable::materialNumber(const int &position) const
{
    if (position < BuiltInCount)
        return position;
    return baseMaterialNumbers.value(position, FallbackMaterial);
}

QList<IdName> MaterialTable::materialEntries() const
{
    QList<IdName> entries;
    for (int position = 0; position < materialNames.size(); ++position)
        entries.append(IdName(materialNumber(position), materialNames[position]));
    return entries;
}

void MaterialTable::reloadBaseMaterials()
{
    while (materialNames.size() > BuiltInCount)
        materialNames.removeLast();
    for (auto it = materialAspects.begin(); it != materialAspects.end();) {
        if (it.key() >= BuiltInCount)
            it = materialAspects.erase(it);
        else
            ++it;
    }
    baseMaterialNumbers.clear();
    loadUserMaterials();
}

QPixmap MaterialTable::paintPreview(const QColor &colour, const int &size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(QColor(0, 0, 0, 0));
    const qreal c = size * 0.5;
    previewGradient.setCenter(c, c);
    previewGradient.setCenterRadius(c);
    previewGradient.setFocalPoint(c, c);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(0, 0, size, size);
    painter.setBrush(previewGradient);
    painter.drawEllipse(0, 0, size, size);
    return pixmap;
}
