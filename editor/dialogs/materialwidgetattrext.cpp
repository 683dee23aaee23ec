#include "editor/dialogs/materialwidgetattrext.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/materialtable.h"
#include "tablekit/lineedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

MaterialWidgetAttrExt::MaterialWidgetAttrExt(ObjectMaterial *record)
    : QWidget(nullptr), m_record(record)
{
    setObjectName(QStringLiteral("ExtMaterialWidget"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(250, 280);
    auto *vl2 = new QVBoxLayout(this);
    vl2->setObjectName(QStringLiteral("vl2"));
    m_controls.build(this, vl2, -1, -1, nullptr);
    setValues();

    const MaterialControls &c = m_controls;
    connect(c.textureField, &QLineEdit::editingFinished, this, &MaterialWidgetAttrExt::manualTextureFName);
    for (QLineEdit *field : {c.scalex, c.scaley, c.repeatex, c.repeatey})
        connect(field, &QLineEdit::editingFinished, this, &MaterialWidgetAttrExt::coefficChanged);
    connect(c.autorepeat, &QCheckBox::clicked, this, &MaterialWidgetAttrExt::on_autorepeat_clicked);
    connect(c.domodulate, &QCheckBox::clicked, this, &MaterialWidgetAttrExt::on_domodulate_clicked);
    connect(c.changeText, &QToolButton::clicked, this, &MaterialWidgetAttrExt::on_changeText_clicked);
    connect(c.matCombo, QOverload<int>::of(&QComboBox::activated), this,
            &MaterialWidgetAttrExt::on_matCombo_activated);
    connect(c.rotate, QOverload<int>::of(&QComboBox::activated), this,
            &MaterialWidgetAttrExt::on_rotate_activated);
}

void MaterialWidgetAttrExt::setValues()
{
    const MaterialControls &c = m_controls;
    if (MaterialTable *table = materialTable())
        c.matCombo->setCurrentIndex(table->materialIndex(m_record->look.material));
    c.domodulate->setChecked(m_record->look.modulate);
    c.textureField->setText(m_record->look.textureFile);
    c.rotate->setCurrentIndex(m_record->look.rotation);
    m_controls.showCoefficients(m_record->look.scaleX, m_record->look.scaleY, m_record->look.repeatX, m_record->look.repeatY);
    c.autorepeat->setChecked(m_record->look.autoRepeat);
    on_autorepeat_clicked(m_record->look.autoRepeat);
}

void MaterialWidgetAttrExt::on_domodulate_clicked(bool checked)
{
    m_record->look.modulate = checked;
    emit updateMatPreview();
}

void MaterialWidgetAttrExt::on_matCombo_activated(int index)
{
    if (MaterialTable *table = materialTable())
        m_record->look.material = table->materialNumber(index);
    emit updateMatPreview();
}

void MaterialWidgetAttrExt::on_rotate_activated(int index)
{
    m_record->look.rotation = uchar(index);
    emit updateMatPreview();
}

void MaterialWidgetAttrExt::on_autorepeat_clicked(bool checked)
{
    m_record->look.autoRepeat = checked;
    m_controls.enableRepeat(checked);
}

void MaterialWidgetAttrExt::coefficChanged()
{
    const MaterialControls &c = m_controls;
    QObject *field = sender();
    if (field == c.scalex)
        takeCoefficient(c.scalex, m_record->look.scaleX);
    else if (field == c.scaley)
        takeCoefficient(c.scaley, m_record->look.scaleY);
    else if (field == c.repeatex)
        takeCoefficient(c.repeatex, m_record->look.repeatX);
    else if (field == c.repeatey)
        takeCoefficient(c.repeatey, m_record->look.repeatY);
}

void MaterialWidgetAttrExt::manualTextureFName()
{
    takeTypedTextureName(m_controls.textureField, m_record->look.textureFile);
    emit updateMatPreview();
}

void MaterialWidgetAttrExt::on_changeText_clicked()
{
    if (chooseTextureFile(this, m_controls.textureField, m_record->look.textureFile))
        emit updateMatPreview();
}
