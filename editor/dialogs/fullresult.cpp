/*
 * Edits one material record in place from two sources: a pick in the combo box, which copies a
 * whole record over it, and setColor, which changes only the colour. A pick or a change in the
 * extended panel ends in updateWithCurMat, which renews the cached texture picture and emits
 * colorChangedF. The preview label is painted only in setColor, so the receiver of that signal has
 * to hand the colour back there. Combo box rows map to records through m_itemMaterials, where
 * library records are borrowed and base-material records belong to the pane.
 */
#include "editor/dialogs/fullresult.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/materialtable.h"
#include "editor/dialogs/materialcontrols.h"
#include "editor/dialogs/materialwidgetattrext.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString CommonHeading = QStringLiteral("=== Общие материалы ===");
constexpr int OwnCategory = 70;
constexpr int LibraryCategory = 60;

// Materials that look the same on an object (name, colour, coefficients and rotation do
// not count).
bool sameMaterial(const ObjectMaterial *a, const ObjectMaterial *b)
{
    return a->look.autoRepeat == b->look.autoRepeat && a->look.modulate == b->look.modulate
        && a->look.material == b->look.material && a->look.textureFile == b->look.textureFile;
}

} // namespace

Full_Result::Full_Result(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FullResult"));
    setMinimumSize(195, 245);
    auto *vl = new QVBoxLayout(this);
    vl->setObjectName(QStringLiteral("verticalLayout"));
    auto *group = new QGroupBox(QStringLiteral("Просмотр"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto *hl3 = new QHBoxLayout(group);
    m_preview = new QLabel(group);
    m_preview->setObjectName(QStringLiteral("labresult"));
    // The same 140 pixels bound the texture picture in updateWithCurMat and give the disc size in
    // setColor; as the box is square, quarter turns need no swap of its sides.
    m_preview->setFixedSize(140, 140);
    m_preview->setAlignment(Qt::AlignCenter);
    hl3->addWidget(m_preview);
    vl->addWidget(group);
    auto *hl = new QHBoxLayout;
    hl->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("selectTexture"));
    m_combo->setMaximumWidth(130);
    hl->addWidget(m_combo);
    m_extAttrib = new QToolButton(this);
    m_extAttrib->setObjectName(QStringLiteral("extAttrib"));
    m_extAttrib->setCheckable(true);
    m_extAttrib->setText(QStringLiteral(">"));
    m_extAttrib->setToolTip(QStringLiteral("Подробнее"));
    hl->addWidget(m_extAttrib);
    vl->addLayout(hl);
    // activated fires only on a choice by the user, so setCurrentIndex in fillMaterialCombo leaves
    // the edited record alone.
    connect(m_combo, QOverload<int>::of(&QComboBox::activated), this,
            &Full_Result::on_selectTexture_activated);
    connect(m_extAttrib, &QToolButton::clicked, this, &Full_Result::on_extAttrib_clicked);
}

Full_Result::~Full_Result()
{
    // savedMaterial and the pane's own base-material records, each once.
    QSet<ObjectMaterial *> owned;
    // Rows before m_commonIndex may hold library records, which must not be deleted here. The
    // heading row at m_commonIndex points to savedMaterial, and the set keeps that from being
    // deleted twice.
    for (int i = m_commonIndex; i < m_combo->count(); ++i)
        owned.insert(m_itemMaterials.value(i));
    owned.insert(savedMaterial);
    for (ObjectMaterial *record : owned)
        delete record;
}

void Full_Result::setObjectMaterial(ObjectMaterial *material)
{
    m_material = material;
    // The copy has to exist before the combo box is filled, since rows and preselection use it. It
    // dies with the pane, so a caller that restores from it must do so first.
    savedMaterial = new ObjectMaterial(*material);
    fillMaterialCombo();
    updateWithCurMat();
}

void Full_Result::fillMaterialCombo()
{
    int current = -1;
    const auto add = [this](const QString &text, ObjectMaterial *record) {
        // The record is filed before the row is added, while count() is still the index the new
        // row will get.
        m_itemMaterials.insert(m_combo->count(), record);
        m_combo->addItem(text);
    };
    add(QStringLiteral("Текущий материал"), savedMaterial);
    const QMap<int, ObjectMaterial *> library = libraryMaterials();
    for (ObjectMaterial *record : library) {
        if (record->category != LibraryCategory)
            continue;
        // A name starting with "=" is a heading inside the library; picking it brings back the
        // material as it was given.
        if (record->name.startsWith(QLatin1Char('='))) {
            add(record->name, savedMaterial);
            continue;
        }
        // The first match wins, and count() is the row about to be added. A library match also
        // outranks the base materials below, because current is then no longer negative.
        if (current < 0 && sameMaterial(record, savedMaterial))
            current = m_combo->count();
        add(record->name, record);
    }
    m_commonIndex = m_combo->count();
    add(CommonHeading, savedMaterial);
    if (MaterialTable *table = materialTable()) {
        for (int k = 0; k < table->materialNames.size(); ++k) {
            auto *record = new ObjectMaterial;
            record->name = savedMaterial->name;
            record->look.scaleX = record->look.scaleY = record->look.repeatX = record->look.repeatY = 1.0;
            record->category = OwnCategory;
            record->look.material = table->materialNumber(k);
            const Graphic3d_MaterialAspect aspect =
                table->materialAspects.value(record->look.material, Graphic3d_MaterialAspect(Graphic3d_NOM_BRASS));
            // A material that emits light is listed with its emissive colour, any other with its
            // diffuse one. Components from 0 to 1 are cut to bytes, not rounded: 0.5 * 255 = 127.5
            // gives 127.
            const Quantity_Color colour = aspect.ReflectionMode(Graphic3d_TOR_EMISSION)
                ? aspect.EmissiveColor() : aspect.DiffuseColor();
            record->look.red = uchar(colour.Red() * 255);
            record->look.green = uchar(colour.Green() * 255);
            record->look.blue = uchar(colour.Blue() * 255);
            // A base material can stand for the object only when the object has no texture.
            if (current < 0 && savedMaterial->look.textureFile.isEmpty()
                && savedMaterial->look.material == record->look.material)
                current = m_combo->count();
            add(table->materialNames.at(k), record);
        }
    }
    m_combo->setCurrentIndex(current < 0 ? 0 : current);

    // The drop-down list is widened to the longest text.
    QString longest;
    for (int i = 0; i < m_combo->count(); ++i)
        if (m_combo->itemText(i).size() > longest.size())
            longest = m_combo->itemText(i);
    // The box itself is at most 130 pixels wide, so a long name can be read in full only in a
    // wider list.
    const int width = QFontMetrics(QApplication::font()).horizontalAdvance(longest) + 25;
    if (m_combo->width() < width)
        m_combo->view()->setFixedWidth(width);
}

void Full_Result::on_selectTexture_activated(int index)
{
    ObjectMaterial *record = m_itemMaterials.value(index);
    if (!record || !m_material)
        return;
    copyObjectMaterial(m_material, record);
    // The name belongs to the edited object's record, not to the picked one, so it is put back
    // after the copy.
    m_material->name = savedMaterial->name;
    m_material->category = OwnCategory;
    updateWithCurMat();
}

void Full_Result::updateWithCurMat()
{
    if (!m_material)
        return;
    m_texturePixmap = texturePreview(m_material->look.textureFile, m_preview->size(),
                                     m_material->look.rotation, false);
    emit colorChangedF(QColor(m_material->look.red, m_material->look.green, m_material->look.blue));
}

void Full_Result::setColor(const QColor &colour)
{
    if (!m_material)
        return; // no record yet: nothing to colour
    m_material->look.red = uchar(colour.red());
    m_material->look.green = uchar(colour.green());
    m_material->look.blue = uchar(colour.blue());
    m_preview->setPixmap(materialPreview(m_texturePixmap, m_material->look.modulate,
                                         m_material->look.material, colour, m_preview->width()));
}

void Full_Result::on_extAttrib_clicked(bool aState)
{
    if (aState) {
        m_extAttrib->setText(QStringLiteral("<"));
        auto *panel = new MaterialWidgetAttrExt(m_material);
        connect(panel, &MaterialWidgetAttrExt::updateMatPreview, this, &Full_Result::updateWithCurMat);
        // Qt calls slots in the order of connection: on_selectTexture_activated, connected in the
        // constructor, has already changed the record when the panel's setValues runs. The panel
        // works on the same record through the pointer it was given.
        connect(m_combo, QOverload<int>::of(&QComboBox::activated), panel, &MaterialWidgetAttrExt::setValues);
        emit addExtWidget(panel);
    } else {
        m_extAttrib->setText(QStringLiteral(">"));
        emit removeExtWidget();
    }
}
