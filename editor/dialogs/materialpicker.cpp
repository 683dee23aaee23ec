#include "editor/dialogs/materialpicker.h"
#include "common/picturefile.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/materialtable.h"
#include "editor/core/objectmaterial.h"
#include "editor/core/settingsstore.h"
#include "editor/core/thumbnailcache.h"
#include "editor/core/viewcursors.h"
#include "editor/dialogs/materialcontrols.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QPixmap swatch(const QColor &colour, const QSize &size)
{
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setBrush(colour);
    painter.setPen(colour);
    painter.drawRect(pixmap.rect());
    return pixmap;
}

// The thumbnails of the library's own textures (those in the textures folder) at the icon
// size, made once and kept in the thumbnail cache, all of one list in one request; the
// cache database is not touched when no record has such a texture.
QMap<QString, QPixmap> libraryThumbnails(const QList<const ObjectMaterial *> &records, const QSize &size)
{
    QVector<ThumbnailRequest> requests;
    for (const ObjectMaterial *record : records) {
        if (record->look.textureFile.isEmpty() || isFullTexturePath(record->look.textureFile))
            continue;
        const QString path = fullTexturePath(record->look.textureFile);
        requests.append({path, thumbnailEditTime(path), size.width(), size.height()});
    }
    if (requests.isEmpty())
        return {};
    QApplication::setOverrideCursor(*cursorForMode(Cursor::Wait));
    openSettingsConnection(ConnectionKinds::CacheImage);
    const QMap<QString, QPixmap> thumbnails = cachedThumbnails(thumbnailCacheFile(), requests);
    closeSettingsConnection(ConnectionKinds::CacheImage);
    QApplication::restoreOverrideCursor();
    return thumbnails;
}

// The texture of a library material at the icon size: its thumbnail, or the picture read
// from its file when the cache has none; tinted with the material's colour when the
// material multiplies its texture by it; a null picture when it cannot be read.
QPixmap textureIcon(const ObjectMaterial &record, const QSize &size, const QMap<QString, QPixmap> &thumbnails)
{
    const QString path = fullTexturePath(record.look.textureFile);
    QPixmap pixmap = thumbnails.value(path);
    if (pixmap.isNull()) {
        const QImage image = brv::readPicture(path);
        if (image.isNull())
            return QPixmap();
        pixmap = QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    if (record.look.modulate) {
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.fillRect(QRect(QPoint(0, 0), size), QColor(record.look.red, record.look.green, record.look.blue, 255));
    }
    return pixmap;
}

} // namespace

itemsWithCursor::itemsWithCursor(QWidget *parent) : QListWidget(parent)
{
    setMouseTracking(true);
}

void itemsWithCursor::mouseMoveEvent(QMouseEvent *event)
{
    viewport()->setCursor(itemAt(event->pos()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

EditObjMaterialDialog::EditObjMaterialDialog() : QDialog(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Выберите материал для заливки"));
    setWindowIcon(QIcon(QStringLiteral(":/Brelvik/icons/Resurs/colors.png")));

    categoryCombo = new QComboBox(this);
    categoryCombo->setObjectName(QStringLiteral("categoryCombo"));
    categoryCombo->addItem(QStringLiteral("Общие материалы"));
    const QMap<int, QString> categories = libraryCategories();
    for (auto it = categories.cbegin(); it != categories.cend(); ++it)
        categoryCombo->addItem(it.value(), it.key());
    rotateCombo = new QComboBox(this);
    rotateCombo->setObjectName(QStringLiteral("rotateCombo"));
    rotateCombo->addItems({QStringLiteral("Без поворота"), QStringLiteral("90 гр"), QStringLiteral("180 гр"),
                           QStringLiteral("270 гр")});
    iconSizeCombo = new QComboBox(this);
    iconSizeCombo->setObjectName(QStringLiteral("iconSizeCombo"));
    iconSizeCombo->addItems({QStringLiteral("80x80"), QStringLiteral("120x120"), QStringLiteral("160x160")});
    materialList = new itemsWithCursor(this);
    materialList->setObjectName(QStringLiteral("materialList"));
    materialList->setUniformItemSizes(true);
    materialList->setViewMode(QListView::IconMode);
    materialList->setMinimumSize(664, 438);
    materialList->setSpacing(2);
    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Выберите категорию: "), this));
    top->addWidget(categoryCombo);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("Поворот текстуры: "), this));
    top->addWidget(rotateCombo);
    layout->addLayout(top);
    layout->addWidget(materialList);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Размер иконок: "), this));
    bottom->addWidget(iconSizeCombo);
    bottom->addStretch();
    bottom->addWidget(buttonBox);
    layout->addLayout(bottom);

    // Set before the connections exist, so that the list is filled once, below.
    iconSizeCombo->setCurrentIndex(materialIconSizeIndex());
    // A remembered category that the library no longer has falls back to the last one.
    setCurrentMaterialCategory(uchar(qMin(int(currentMaterialCategory()), categoryCombo->count() - 1)));
    categoryCombo->setCurrentIndex(currentMaterialCategory());
    setIconSizeList(iconSizeCombo->currentIndex());

    connect(buttonBox, &QDialogButtonBox::accepted, this, &EditObjMaterialDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(categoryCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &EditObjMaterialDialog::setMyMaterialList);
    connect(iconSizeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &EditObjMaterialDialog::setIconSizeList);
    connect(materialList, &QListWidget::doubleClicked, this, &EditObjMaterialDialog::accept);
}

EditObjMaterialDialog::~EditObjMaterialDialog()
{
    materialList->clear();
}

void EditObjMaterialDialog::setIconSizeList(int i)
{
    materialList->clear();
    static const int sides[] = {80, 120, 160};
    if (i >= 0 && i <= 2)
        materialList->setIconSize(QSize(sides[i], sides[i]));
    setMaterialIconSizeIndex(uchar(qMax(0, i)));
    setMyMaterialList(currentMaterialCategory());
}

void EditObjMaterialDialog::setMyMaterialList(int i)
{
    QApplication::setOverrideCursor(*cursorForMode(Cursor::Wait));
    const QSize size = materialList->iconSize();
    setCurrentMaterialCategory(uchar(qMax(0, i)));
    materialList->clear();
    if (i > 0 && i < categoryCombo->count())
        fillLibraryCategory(categoryCombo->itemData(i).toInt(), size);
    else if (i == 0)
        fillBaseMaterials(size);
    materialList->sortItems(Qt::AscendingOrder);
    QApplication::restoreOverrideCursor();
}

namespace {

void addItem(QListWidget *list, const QString &name, const QIcon &icon, const QSize &size, int kind, int number)
{
    auto *item = new QListWidgetItem(list);
    item->setData(Qt::DisplayRole, name);
    item->setData(Qt::ToolTipRole, name);
    item->setData(Qt::DecorationRole, icon);
    item->setData(Qt::SizeHintRole, QSize(size.width() + 20, size.height() + 20));
    item->setData(Qt::TextAlignmentRole, int(Qt::AlignHCenter));
    item->setData(Qt::UserRole, QSize(kind, number));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

} // namespace

void EditObjMaterialDialog::fillLibraryCategory(int category, const QSize &size)
{
    const QMap<int, ObjectMaterial *> all = libraryMaterials();
    QMap<int, const ObjectMaterial *> records;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        // Names beginning with "=" are headings of the library, not materials.
        if (it.value()->category == category && !it.value()->name.startsWith(QLatin1Char('=')))
            records.insert(it.key(), it.value());
    }
    const QMap<QString, QPixmap> thumbnails = libraryThumbnails(records.values(), size);
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        const ObjectMaterial &record = *it.value();
        QIcon icon;
        if (!record.look.textureFile.isEmpty()) {
            const QPixmap texture = textureIcon(record, size, thumbnails);
            if (!texture.isNull())
                icon = QIcon(texture);
        } else {
            icon = QIcon(swatch(QColor(record.look.red, record.look.green, record.look.blue), size));
        }
        addItem(materialList, record.name, icon, size, LibraryKind, it.key());
    }
}

void EditObjMaterialDialog::fillBaseMaterials(const QSize &size)
{
    MaterialTable *table = materialTable();
    if (!table)
        return;
    for (auto it = table->materialAspects.cbegin(); it != table->materialAspects.cend(); ++it) {
        const Graphic3d_MaterialAspect &aspect = it.value();
        if (aspect.MaterialType() != Graphic3d_MATERIAL_PHYSIC)
            continue;
        const int position = table->materialIndex(it.key());
        const QString name = table->materialNames.value(position);
        const Quantity_Color shade = aspect.ReflectionMode(Graphic3d_TOR_EMISSION) ? aspect.EmissiveColor()
                                                                                    : aspect.DiffuseColor();
        const QColor colour(int(shade.Red() * 255), int(shade.Green() * 255), int(shade.Blue() * 255));
        addItem(materialList, name, QIcon(table->paintPreview(colour, size.width())), size, BaseKind, it.key());
    }
}

void EditObjMaterialDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    materialList->sortItems(Qt::AscendingOrder);
}

void EditObjMaterialDialog::accept()
{
    QListWidgetItem *item = materialList->currentItem();
    if (materialList->selectedItems().isEmpty() || !item) {
        done(QDialog::Rejected);
        return;
    }
    const QSize choice = item->data(Qt::UserRole).toSize();
    const int number = choice.height();
    ObjectMaterial *m = currentObjectMaterial();
    m->name.clear();
    m->category = 0;
    if (choice.width() != BaseKind) {
        const ObjectMaterial *r = libraryMaterial(number);
        if (!r) {
            done(QDialog::Rejected);
            return;
        }
        m->look = r->look;
        m->look.rotation = uchar(rotateCombo->currentIndex());
    } else {
        // A base material carries no texture. Its scales and repeats stay 1 so that a
        // texture given to the filled objects later is not scaled down to nothing.
        Appearance base;
        base.red = base.green = base.blue = 0;
        base.material = number;
        m->look = base;
    }
    done(QDialog::Accepted);
}
