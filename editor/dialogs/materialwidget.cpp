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

int readInteger(const TDF_Label &object, int slot, int absent)
{
    int value = absent;
    integerAt(object, {ObjectPath::Properties, slot}, &value);
    return value;
}

double readReal(const TDF_Label &object, int slot)
{
    double value = 1.0;
    realAt(object, {ObjectPath::Properties, slot}, &value);
    return value;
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

    // The stored appearance; absent slots read as the defaults of Look.
    Look &l = m_loaded;
    QVector<int> colour;
    if (integerArrayAt(m_object, {ObjectPath::Properties, ObjectPath::Colour}, &colour) && colour.size() >= 3) {
        l.red = colour[0];
        l.green = colour[1];
        l.blue = colour[2];
    }
    l.materialNumber = readInteger(m_object, ObjectPath::Material, 0);
    textAt(m_object, {ObjectPath::Properties, ObjectPath::TextureFile}, &l.texture);
    l.scaleX = readReal(m_object, ObjectPath::TextureScaleX);
    l.scaleY = readReal(m_object, ObjectPath::TextureScaleY);
    l.repeatX = readReal(m_object, ObjectPath::TextureRepeatX);
    l.repeatY = readReal(m_object, ObjectPath::TextureRepeatY);
    l.autoRepeat = readInteger(m_object, ObjectPath::TextureAutoRepeat, 0) == 1;
    l.modulate = readInteger(m_object, ObjectPath::TextureModulate, 0) == 1;
    l.rotation = readInteger(m_object, ObjectPath::TextureRotation, 0);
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

void MaterialWidget::showLook(const Look &look)
{
    const MaterialControls &c = m_controls;
    if (table())
        c.matCombo->setCurrentIndex(table()->materialIndex(look.materialNumber));
    c.domodulate->setChecked(look.modulate);
    c.textureField->setText(look.texture);
    c.rotate->setCurrentIndex(look.rotation);
    m_controls.showCoefficients(look.scaleX, look.scaleY, look.repeatX, look.repeatY);
    c.autorepeat->setChecked(look.autoRepeat);
    on_autorepeat_clicked(look.autoRepeat);
}

MaterialWidget::Look MaterialWidget::currentLook() const
{
    Look look = m_current;
    const MaterialControls &c = m_controls;
    look.materialNumber = table() ? table()->materialNumber(c.matCombo->currentIndex()) : 0;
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
    takeTypedTextureName(m_controls.textureField, m_current.texture);
    updateMatPreview();
}

void MaterialWidget::on_changeText_clicked()
{
    if (chooseTextureFile(this, m_controls.textureField, m_current.texture))
        updateMatPreview();
}

void MaterialWidget::setColor()
{
    const Look look = currentLook();
    ObjectMaterial record;
    record.textureFile = look.texture;
    record.scaleX = look.scaleX;
    record.scaleY = look.scaleY;
    record.repeatX = look.repeatX;
    record.repeatY = look.repeatY;
    record.category = 0;
    record.materialNumber = look.materialNumber;
    record.red = uchar(look.red);
    record.green = uchar(look.green);
    record.blue = uchar(look.blue);
    record.autoRepeat = look.autoRepeat;
    record.modulate = look.modulate;
    record.rotationCode = uchar(look.rotation);

    auto *dialog = new Color_Dialog(false);
    static_cast<Full_Result *>(dialog->resultPane)->setObjectMaterial(&record);
    if (dialog->exec() == QDialog::Accepted) {
        Look chosen = look;
        chosen.red = record.red;
        chosen.green = record.green;
        chosen.blue = record.blue;
        chosen.materialNumber = record.materialNumber;
        chosen.modulate = record.modulate;
        chosen.texture = record.textureFile;
        chosen.rotation = record.rotationCode;
        chosen.scaleX = record.scaleX;
        chosen.scaleY = record.scaleY;
        chosen.repeatX = record.repeatX;
        chosen.repeatY = record.repeatY;
        chosen.autoRepeat = record.autoRepeat;
        m_current = chosen;
        showLook(chosen);
        updateMatPreview();
    }
    delete dialog;
}

void MaterialWidget::updateMatPreview()
{
    const Look look = currentLook();
    const QPixmap texture = texturePreview(look.texture, m_preview->size(), look.rotation, true);
    m_preview->setPixmap(materialPreview(texture, look.modulate, look.materialNumber,
                                         QColor(look.red, look.green, look.blue), m_preview->width()));
}

void MaterialWidget::apply()
{
    const Look now = currentLook();
    const Look &was = m_loaded;
    bool texture = false;
    bool presentation = false;
    if (now.red != was.red || now.green != was.green || now.blue != was.blue) {
        setIntegerArrayAt(m_object, {ObjectPath::Properties, ObjectPath::Colour}, {now.red, now.green, now.blue});
        texture = now.modulate;
        presentation = true;
    }
    if (now.materialNumber != was.materialNumber) {
        setIntegerAt(m_object, {ObjectPath::Properties, ObjectPath::Material}, now.materialNumber);
        presentation = true;
    }
    if (now.texture != was.texture) {
        setTextAt(m_object, {ObjectPath::Properties, ObjectPath::TextureFile}, now.texture);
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
            table()->applyMaterial(now.materialNumber, uchar(now.red), uchar(now.green),
                                   uchar(now.blue), shown);
    }
    if (texture && displayMode() == 1)
        applyObjectTexture(m_object);
}
