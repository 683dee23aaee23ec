/*
 * Shows one material attribute as a small tile with a caption, a preview picture and a button that
 * opens the material dialog. A full tile makes its record the current material when the picture is
 * clicked and starts painting; a compact one opens the dialog instead. Both forms work on an
 * ObjectMaterial record held by pointer, and a compact tile borrows the record and picture of the
 * matching panel tile when there is one. Clicks do nothing until a record is set, which for a full
 * tile happens in loadAttribute.
 */
#include "editor/dialogs/attributecolorwidget.h"

#include "tablekit/smallwidgets.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/interactionmodes.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectmaterial.h"
#include "editor/dialogs/colordialog.h"
#include "editor/dialogs/fullresult.h"
#include "editor/dialogs/materialcontrols.h"

#include <QLabel>
#include <QToolButton>

namespace {

// Keeps attribute keys apart from the plain numbers: attribute 3 is looked up under 10003, while
// the caption still shows 3.
constexpr int AttributeBase = 10000;
constexpr int PictureSide = 80;

} // namespace

AttributeColorWidget::AttributeColorWidget(const int &attribute, bool compact)
    : QWidget(nullptr), m_number(attribute + AttributeBase), m_compact(compact)
{
    setObjectName(QStringLiteral("Attribute"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Form"));
    resize(94, 100);
    setMinimumSize(80, 100);
    setMaximumSize(94, 100);

    m_name = new QLabel(QStringLiteral("Атрибут ") + QString::number(attribute), this);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setGeometry(0, 0, 80, 20);
    QFont italic = m_name->font();
    italic.setItalic(true);
    m_name->setFont(italic);
    m_name->setAlignment(Qt::AlignCenter);

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("image"));
    m_image->setGeometry(0, 20, PictureSide, PictureSide);
    m_image->setFixedSize(PictureSide, PictureSide);
    m_image->setCursor(Qt::PointingHandCursor);
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setToolTip(QStringLiteral("Нажмите на изображении для заливки"));

    // Created after the picture, so it is stacked above it and covers its lower right 20 by 20
    // corner.
    m_setmat = new QToolButton(this);
    m_setmat->setObjectName(QStringLiteral("setmat"));
    m_setmat->setGeometry(60, 80, 20, 20);
    m_setmat->setText(QStringLiteral("..."));
    m_setmat->setToolTip(QStringLiteral("Нажмите для настройки материала"));

    // The label owns its filter, so both go together.
    auto *filter = new MouseKeyClicked(m_image);
    m_image->installEventFilter(filter);
    connect(filter, QOverload<QObject *>::of(&MouseKeyClicked::KeyPressed), this, &AttributeColorWidget::clickedOnLab);
    connect(m_setmat, &QToolButton::clicked, this, &AttributeColorWidget::on_setmat_clicked);

    if (m_compact) {
        m_image->setToolTip(m_setmat->toolTip());
        m_setmat->hide();
        if (AttributeColorWidget *tile = panelTile()) {
            if (tile->pixmap())
                setPixmap(*tile->pixmap());
            // The pointer is shared, not copied: an edit made here changes the panel tile's record
            // too, and only its picture has to be brought up to date later.
            m_record = tile->material();
        }
        // Without a panel (or before it loaded) the tile finds the record itself.
        if (!m_record)
            loadAttribute();
    }
}

// The child label still exists here, since QWidget deletes its children after this body has run.
AttributeColorWidget::~AttributeColorWidget()
{
    // An edit made from a prototype dialog shows in the panel.
    if (m_compact && pixmap())
        if (AttributeColorWidget *tile = panelTile())
            tile->setPixmap(*pixmap());
}

// Finds the tile by position: attribute 1 has number 10001 and so index 0. The result is null for
// a number outside the list, for a widget of another type and for the tile itself, so a panel tile
// never copies from itself.
AttributeColorWidget *AttributeColorWidget::panelTile() const
{
    const QList<QWidget *> tiles = sceneMaterialWidgets();
    const int index = m_number - AttributeBase - 1;
    if (index < 0 || index >= tiles.size())
        return nullptr;
    auto *tile = qobject_cast<AttributeColorWidget *>(tiles.at(index));
    return tile != this ? tile : nullptr;
}

void AttributeColorWidget::loadAttribute()
{
    m_record = libraryMaterial(m_number);
    if (!m_record) {
        // An attribute without a record gets a plain grey one at scale 1, registered under the
        // same number.
        m_record = new ObjectMaterial;
        m_record->name = QStringLiteral("Атрибут ") + QString::number(m_number - AttributeBase);
        m_record->look.scaleX = m_record->look.scaleY = m_record->look.repeatX = m_record->look.repeatY = 1.0;
        m_record->category = 70;
        m_record->look.material = 0;
        m_record->look.red = m_record->look.green = m_record->look.blue = 190;
        setLibraryMaterial(m_record, m_number);
    }
    updateImage();
}

void AttributeColorWidget::updateImage()
{
    if (!m_record)
        return;
    const QPixmap texture =
        texturePreview(m_record->look.textureFile, QSize(PictureSide, PictureSide), m_record->look.rotation, false);
    setPixmap(materialPreview(texture, m_record->look.modulate, m_record->look.material,
                              QColor(m_record->look.red, m_record->look.green, m_record->look.blue), PictureSide));
}

const QPixmap *AttributeColorWidget::pixmap() const
{
    return m_image->pixmap();
}

void AttributeColorWidget::setPixmap(const QPixmap &pixmap)
{
    m_image->setPixmap(pixmap);
}

void AttributeColorWidget::clickedOnLab(QObject *)
{
    if (m_compact) {
        on_setmat_clicked();
        return;
    }
    if (!m_record)
        return;
    // The record is made current before the signal and the mode change, so whatever reacts to them
    // directly finds it already chosen.
    setCurrentObjectMaterial(m_record);
    emit startPaint();
    if (MacroAnalizer *analizer = macroAnalizer())
        analizer->setInteractionMode(Mode::MaterialObjects);
}

void AttributeColorWidget::on_setmat_clicked()
{
    if (!m_record)
        return;
    auto *dialog = new Color_Dialog(false);
    // The cast is unchecked, so a dialog built with false must hold a Full_Result as its pane.
    auto *pane = static_cast<Full_Result *>(dialog->resultPane);
    pane->setObjectMaterial(m_record);
    // Accepting redraws the preview from the edited record; otherwise the saved state, if there is
    // one, goes back into the same record, so pointers to it stay valid.
    if (dialog->exec() == QDialog::Accepted)
        updateImage();
    else if (pane->savedMaterial)
        copyObjectMaterial(m_record, pane->savedMaterial);
    // Comes last because the pane's saved material is still read after exec returns.
    delete dialog;
}
