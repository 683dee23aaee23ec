#include "editor/dialogs/materialwidget.h"

#include "tablekit/smallwidgets.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/materialtable.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectmaterial.h"
#include "editor/core/objecttexture.h"
#include "editor/dialogs/colordialog.h"
#include "editor/dialogs/fullresult.h"
#include "tablekit/lineedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <TPrsStd_AISPresentation.hxx>

#include <cmath>

namespace {

constexpr double ChangeTolerance = 1e-7;

bool differs(double a, double b)
{
    return std::fabs(a - b) > ChangeTolerance;
}

MaterialTable *table()
{
    return materialTable();
}

} // namespace

MaterialWidget::MaterialWidget(const TDF_Label &object) : QWidget(nullptr), m_object(object)
{
    setObjectName(QStringLiteral("MaterialWidget"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(240, 297);
    auto *vl2 = new QVBoxLayout(this);
    vl2->setObjectName(QStringLiteral("vl2"));
    vl2->setContentsMargins(2, 2, 2, 2);
    vl2->setSpacing(5);
    auto *hl = new QHBoxLayout;
    hl->setObjectName(QStringLiteral("hl"));
    hl->setSpacing(2);
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("labelMat"));
    m_preview->setFixedSize(80, 120);
    m_preview->setAlignment(Qt::AlignCenter);
    hl->addWidget(m_preview);
    m_controls.build(this, vl2, 2, 5, hl);

    // The stored appearance; absent slots read as the defaults of an appearance.
    m_loaded = readAppearance(m_object);
    m_current = m_loaded;
    showLook(m_loaded);

    const MaterialControls &c = m_controls;
    auto *filter = new MouseKeyClicked(m_preview);
    m_preview->installEventFilter(filter);
    connect(filter, QOverload<QObject *>::of(&MouseKeyClicked::KeyPressed), this, &MaterialWidget::setColor);
    connect(c.textureField, &QLineEdit::editingFinished, this, &MaterialWidget::manualTextureFName);
    for (QComboBox *combo : {c.rotate, c.matCombo})
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, &MaterialWidget::updateMatPreview);
    for (QCheckBox *box : {c.domodulate, c.autorepeat})
        connect(box, &QCheckBox::clicked, this, &MaterialWidget::updateMatPreview);
    for (QLineEdit *field : {c.scalex, c.scaley, c.repeatex, c.repeatey})
        connect(field, &QLineEdit::editingFinished, this, &MaterialWidget::coefficChanged);
    connect(c.autorepeat, &QCheckBox::clicked, this, &MaterialWidget::on_autorepeat_clicked);
    connect(c.changeText, &QToolButton::clicked, this, &MaterialWidget::on_changeText_clicked);
    updateMatPreview();
}

void MaterialWidget::showLook(const Appearance &look)
{
    const MaterialControls &c = m_controls;
    if (table())
        c.matCombo->setCurrentIndex(table()->materialIndex(look.material));
    c.domodulate->setChecked(look.modulate);
    c.textureField->setText(look.textureFile);
    c.rotate->setCurrentIndex(look.rotation);
    m_controls.showCoefficients(look.scaleX, look.scaleY, look.repeatX, look.repeatY);
    c.autorepeat->setChecked(look.autoRepeat);
    on_autorepeat_clicked(look.autoRepeat);
}

Appearance MaterialWidget::currentLook() const
{
    Appearance look = m_current;
    const MaterialControls &c = m_controls;
    look.material = table() ? table()->materialNumber(c.matCombo->currentIndex()) : 0;
    look.modulate = c.domodulate->isChecked();
    look.autoRepeat = c.autorepeat->isChecked();
    look.rotation = c.rotate->currentIndex();
    return look;
}

void MaterialWidget::on_autorepeat_clicked(bool checked)
{
    m_controls.enableRepeat(checked);
}

void MaterialWidget::coefficChanged()
{
    const MaterialControls &c = m_controls;
    QObject *field = sender();
    if (field == c.scalex)
        takeCoefficient(c.scalex, m_current.scaleX);
    else if (field == c.scaley)
        takeCoefficient(c.scaley, m_current.scaleY);
    else if (field == c.repeatex)
        takeCoefficient(c.repeatex, m_current.repeatX);
    else if (field == c.repeatey)
        takeCoefficient(c.repeatey, m_current.repeatY);
}

void MaterialWidget::manualTextureFName()
{
    takeTypedTextureName(m_controls.textureField, m_current.textureFile);
    updateMatPreview();
}

void MaterialWidget::on_changeText_clicked()
{
    if (chooseTextureFile(this, m_controls.textureField, m_current.textureFile))
        updateMatPreview();
}

void MaterialWidget::setColor()
{
    ObjectMaterial record;
    record.look = currentLook();
    auto *dialog = new Color_Dialog(false);
    static_cast<Full_Result *>(dialog->resultPane)->setObjectMaterial(&record);
    if (dialog->exec() == QDialog::Accepted) {
        m_current = record.look;
        showLook(m_current);
        updateMatPreview();
    }
    delete dialog;
}

void MaterialWidget::updateMatPreview()
{
    const Appearance look = currentLook();
    const QPixmap texture = texturePreview(look.textureFile, m_preview->size(), look.rotation, true);
    m_preview->setPixmap(materialPreview(texture, look.modulate, look.material,
                                         QColor(look.red, look.green, look.blue), m_preview->width()));
}

void MaterialWidget::apply()
{
    const Appearance now = currentLook();
    const Appearance &was = m_loaded;
    bool texture = false;
    bool presentation = false;
    if (now.red != was.red || now.green != was.green || now.blue != was.blue) {
        setIntegerArrayAt(m_object, {ObjectPath::Properties, ObjectPath::Colour}, {now.red, now.green, now.blue});
        texture = now.modulate;
        presentation = true;
    }
    if (now.material != was.material) {
        setIntegerAt(m_object, {ObjectPath::Properties, ObjectPath::Material}, now.material);
        presentation = true;
    }
    if (now.textureFile != was.textureFile) {
        setTextAt(m_object, {ObjectPath::Properties, ObjectPath::TextureFile}, now.textureFile);
        texture = true;
    }
    const struct { double now, was; int slot; } reals[] = {
        {now.scaleX, was.scaleX, ObjectPath::TextureScaleX},
        {now.scaleY, was.scaleY, ObjectPath::TextureScaleY},
        {now.repeatX, was.repeatX, ObjectPath::TextureRepeatX},
        {now.repeatY, was.repeatY, ObjectPath::TextureRepeatY}};
    for (const auto &r : reals)
        if (differs(r.now, r.was)) {
            setRealAt(m_object, {ObjectPath::Properties, r.slot}, r.now);
            texture = true;
        }
    const struct { int now, was; int slot; } integers[] = {
        {now.autoRepeat, was.autoRepeat, ObjectPath::TextureAutoRepeat},
        {now.modulate, was.modulate, ObjectPath::TextureModulate},
        {now.rotation, was.rotation, ObjectPath::TextureRotation}};
    for (const auto &i : integers)
        if (i.now != i.was) {
            setIntegerAt(m_object, {ObjectPath::Properties, i.slot}, i.now);
            texture = true;
        }
    if (presentation && table()) {
        Handle(TPrsStd_AISPresentation) shown;
        if (m_object.FindAttribute(TPrsStd_AISPresentation::GetID(), shown))
            table()->applyMaterial(now.material, uchar(now.red), uchar(now.green),
                                   uchar(now.blue), shown);
    }
    if (texture && displayMode() == 1)
        applyObjectTexture(m_object);
}
