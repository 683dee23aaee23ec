/*
 * Edits the material library one category at a time: the combo picks the category,
 * loadCategoryTable queries its rows into the model, and the inherited code edits and saves them.
 * Switching category saves the shown one first, and m_category must keep the old number until that
 * save is done, because storedFields writes it into new rows. With no category left there is no
 * model, so saving, closing and switching test m_model first. Closing through the button also
 * rebuilds the program's material cache from the saved table.
 */
#include "editor/libraries/librarymaterials.h"
#include "tablekit/windowfit.h"

#include "common/storednumber.h"
#include "database/data/textutils.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/materialtable.h"
#include "editor/core/objectmaterial.h"
#include "editor/core/settingsstore.h"
#include "editor/dialogs/attributecolorwidget.h"
#include "editor/dialogs/colordialog.h"
#include "editor/dialogs/fullresult.h"
#include "editor/libraries/librarycategory.h"
#include "tablekit/mymodel.h"
#include "tablekit/smallwidgets.h"
#include "tablekit/editortabledelegate.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {

// Positions of the fields in the SELECT of loadCategoryTable; the two must change together, since
// cells, delegate kinds and headers are addressed by these numbers. Image has no table field
// behind it, so storedFields leaves it out.
enum Column {
    Key = 0, Number = 1, Name = 2, Red = 3, Green = 4, Blue = 5, Material = 6, Image = 7, Texture = 8,
    ScaleX = 9, ScaleY = 10, RepeatX = 11, RepeatY = 12, AutoRepeat = 13, Modulate = 14
};

// Full means a colon in second place, as in D:/oak.png, or a leading slash. For a name shorter
// than two characters mid gives an empty string, so no length check is needed.
bool isFullPath(const QString &name)
{
    return name.mid(1, 1) == QLatin1String(":") || name.startsWith(QLatin1Char('/'));
}

// A cell's number as the table stores it (the cell editors write a point); a text that is no
// finite number is 0.
QString realText(const QString &text)
{
    double value = 0.0;
    if (brv::storedReal(text, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), &value)
        != brv::StoredNumber::Read)
        value = 0.0;
    // Six significant digits are kept: 0.1234567 becomes 0.123457.
    return QString::number(value, 'g', 6);
}

} // namespace

// The base constructor has set up the connection by the time this body runs. The combo must be
// filled and positioned before loadCategoryTable, which takes the category from its current item,
// and the attribute materials must be written before it too, or the table would show their old
// values.
FLibraryMaterials::FLibraryMaterials()
    : SettingsTableEditor(QStringLiteral("LibraryMaterials"),
                          QStringLiteral("Были внесены изменения в библиотечных материалах.\nСохранить их?"))
{
    setObjectName(QStringLiteral("FLibraryMatrials"));
    resize(800, 600);
    setWindowTitle(QStringLiteral("Библиотека материалов"));
    setWindowIcon(QIcon(QStringLiteral(":/Brelvik/icons/Resurs/colors.png")));
    auto *layout = new QVBoxLayout(this);
    auto *tableFunc = new QToolButton(this);
    layout->addWidget(tableFunc, 0, Qt::AlignLeft);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("LibTable"));
    applyTableLook(m_view);
    layout->addWidget(m_view);
    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("categoryLayout"));
    auto *label = new QLabel(QStringLiteral("Категория:"), this);
    label->setObjectName(QStringLiteral("catlab"));
    bottom->addWidget(label);
    bottom->addStretch();
    auto *closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("Close"));
    closeButton->setDefault(true);
    bottom->addWidget(closeButton);
    layout->addLayout(bottom);

    m_comboItems = new QStandardItemModel(this);
    auto *configure = new QStandardItem(QStringLiteral("Настроить категории..."));
    QFont italic = font();
    italic.setItalic(true);
    configure->setFont(italic);
    configure->setSizeHint(QSize(1, 30));
    configure->setForeground(QBrush(Qt::darkGray));
    m_comboItems->appendRow(configure);
    auto *separator = new QStandardItem;
    separator->setData(QStringLiteral("separator"), Qt::AccessibleDescriptionRole);
    // Inserted at row 0, the separator ends up above the configure entry. These two stay the last
    // rows of the combo, and the index arithmetic with count - 2 and count - 3 relies on it.
    m_comboItems->insertRow(0, separator);
    m_combo = new CComboBox(this);
    m_combo->setObjectName(QStringLiteral("categoryCombo"));
    m_combo->setModel(m_comboItems);
    fillCategoryCombo();
    const int p = currentMaterialCategory();
    const int count = m_combo->count();
    // The stored choice is a position counted from 1, with 0 for none. With three categories count
    // is 5: a stored 2 selects index 1, while a stored 4 is out of range and falls back to index
    // 2, the last category. Without categories count is 2 and the index becomes -1.
    m_combo->setCurrentIndex(p != 0 && p - 1 < count - 2 ? p - 1 : count - 3);
    bottom->insertWidget(1, m_combo);

    // The scene attribute materials changed since the start live only in the cache until the
    // editor closes; the table must show them, and the cache is read back from it on closing.
    // Only those this editor changed: a material another program wrote since is not undone.
    QVector<OwnSetting> changed = changedAttributeMaterials();
    SettingsWriter().writeOwnChanges(settingsDatabase(), changed);
    loadCategoryTable();
    buildRowActions(m_view, tableFunc);
    connect(closeButton, &QPushButton::clicked, this, [this] { ApplyChanges(true); });
    connect(m_view, &QTableView::clicked, this, &FLibraryMaterials::clickedAtListsAct);
    // The activated signal comes only from a choice by the user, so the setCurrentIndex calls
    // inside comboSelect do not start it again.
    connect(m_combo, QOverload<int>::of(&QComboBox::activated), this, [this](int index) { comboSelect(index); });
}

FLibraryMaterials::~FLibraryMaterials() = default;

void FLibraryMaterials::fillCategoryCombo()
{
    // Rows are removed from the top until just the separator and the configure entry remain.
    while (m_comboItems->rowCount() > 2)
        m_comboItems->removeRow(0);
    // The map is sorted by key, so the combo lists categories by ascending number. The number
    // itself travels in UserRole, because it can differ from the position.
    const QMap<int, QString> categories = libraryCategories();
    int row = 0;
    for (auto it = categories.cbegin(); it != categories.cend(); ++it, ++row) {
        auto *item = new QStandardItem(it.value());
        item->setData(it.key(), Qt::UserRole);
        m_comboItems->insertRow(row, item);
    }
}

void FLibraryMaterials::loadCategoryTable()
{
    const int index = m_combo->currentIndex();
    if (index < 0 || index >= m_combo->count() - 2) {
        // No category left (the last one was deleted in the categories editor): the rows of
        // the one shown so far belong to none, the table shows nothing and the row actions
        // find no model to work on.
        if (m_model && index < 0)
            dropTable();
        return;
    }
    // From here on new rows are saved under this category; m_shownIndex lets comboSelect put the
    // combo back after a failed save.
    m_category = m_combo->itemData(index, Qt::UserRole).toInt();
    m_shownIndex = index;
    if (m_model) {
        m_model->clear();
        // Edits are keyed by row and column, so any left from the previous category would land on
        // rows of the new one.
        m_model->editCache.clear();
        m_model->changed = false;
    } else {
        auto *model = new MyModel;
        auto *delegate = new EditorTableDelegate(model);
        delegate->columnKinds = {{Number, EditorTableDelegate::EditorInteger}, {Red, EditorTableDelegate::EditorColour},
                                 {Material, EditorTableDelegate::EditorChoice}, {Image, EditorTableDelegate::EditorTexture},
                                 {ScaleX, EditorTableDelegate::EditorReal}, {ScaleY, EditorTableDelegate::EditorReal},
                                 {RepeatX, EditorTableDelegate::EditorReal}, {RepeatY, EditorTableDelegate::EditorReal},
                                 {AutoRepeat, EditorTableDelegate::EditorCheck}, {Modulate, EditorTableDelegate::EditorCheck}};
        QList<IdName> materials;
        if (MaterialTable *table = materialTable())
            materials = table->materialEntries();
        model->columnWidths.insert(Material, delegate->setColumnItems(Material, materials));
        model->columnAlignment.insert(AutoRepeat, 2);
        model->columnAlignment.insert(Modulate, 2);
        m_view->setItemDelegate(delegate);
        setTable(model, delegate, m_view);
    }
    const QSqlDatabase db = settingsDatabase();
    m_model->setQuery(QStringLiteral("SELECT id,number,name,colorreg,colorgreen,colorblue,material,'' AS image, text, "
                                     "scalex, scaley, repeatex, repeatey, autorepeat, modulate FROM LibraryMaterials "
                                     "WHERE category = '%1' ORDER BY number;")
                          .arg(m_category),
                      db);
    // The next key is taken over the whole table and not just the shown category, because all
    // categories share the id column.
    m_model->loadNextId(QStringLiteral("SELECT MAX(id)+1 FROM LibraryMaterials;"), db);
    // True only for a newly created model; on a category switch the view already holds it.
    if (m_view->model() != m_model) {
        const char *titles[][2] = {{"1", "№"}, {"2", "Название"}, {"3", "Цвет"}, {"6", "Материал"},
                                   {"7", "Текстура"}, {"8", "Файл текстуры"}, {"9", "Масш:X"}, {"10", "Масш:Y"},
                                   {"11", "Повт:X"}, {"12", "Повт:Y"}, {"13", "Автопов"}, {"14", "Модуляция"}};
        for (const auto &title : titles)
            m_model->setHeaderData(QByteArray(title[0]).toInt(), Qt::Horizontal, QString::fromUtf8(title[1]),
                                   Qt::EditRole);
        m_view->setModel(m_model);
        // The key is internal, and the green and blue parts are presented together with the red
        // one as a single colour in column Red.
        for (int column : {Key, Green, Blue})
            m_view->hideColumn(column);
    }
    // This blank row takes typed and pasted records; the inherited code counts on it being the
    // last one.
    m_model->appendRow();
    brv::fitColumnsToContents(m_view);
}

// The view lets go of the model and the delegate before they are deleted. The recorded inserts and
// deletes are dropped as well, since they belong to the table content given up here. The null
// m_model then tells the other methods that nothing is shown.
void FLibraryMaterials::dropTable()
{
    m_view->setModel(nullptr);
    m_view->setItemDelegate(nullptr);
    delete m_model; // and the delegate, its child
    m_model = nullptr;
    m_delegate = nullptr;
    m_category = -1;
    dropPending();
}

// Handles a choice in three steps: the configure entry first runs the category editor and settles
// on a real category, then the shown category is saved, and only after a successful save is the
// new one loaded.
void FLibraryMaterials::comboSelect(const int &index)
{
    int chosen = index;
    if (index == m_combo->count() - 1) {
        auto *categories = new FLibraryCategory;
        categories->exec();
        categories->deleteLater();
        fillCategoryCombo();
        // The list may have shrunk: with two categories left count is 4, so an earlier index 3
        // becomes 1, the last category. With none left it becomes -1.
        const int count = m_combo->count();
        chosen = m_combo->previousIndex;
        if (chosen == -1 || chosen >= count - 2)
            chosen = count - 3;
        m_combo->setCurrentIndex(chosen);
    }
    // The edits of the category shown so far are saved without a question; a failed save
    // keeps them, and the category shown, for the user to mend.
    if (m_model && !ApplyChanges(false)) {
        m_combo->setCurrentIndex(m_shownIndex);
        return;
    }
    // Stored counted from 1, so index 0 becomes 1 and a combo without a selection, index -1,
    // becomes 0; the constructor reads it back the same way.
    setCurrentMaterialCategory(uchar(m_combo->currentIndex() + 1));
    loadCategoryTable();
}

QString FLibraryMaterials::rowName(int row) const
{
    return cellText(row, Name);
}

// Lists what saveChanges may write for a row. An integer field that holds no number becomes 0,
// reals pass through realText, and number is kept as text. Column -1 matches no edited cell, so a
// row that came from the query never has its category rewritten.
QList<SettingsTableEditor::StoredField> FLibraryMaterials::storedFields(int row) const
{
    const auto text = [this, row](int column, const char *field) {
        return StoredField{column, QLatin1String(field), cellText(row, column)};
    };
    const auto integer = [this, row](int column, const char *field) {
        return StoredField{column, QLatin1String(field), QString::number(cellText(row, column).toInt())};
    };
    const auto real = [this, row](int column, const char *field) {
        return StoredField{column, QLatin1String(field), realText(cellText(row, column))};
    };
    // The category is the one shown: it is written with a new row.
    return {text(Number, "number"), {-1, QStringLiteral("category"), QString::number(m_category)}, text(Name, "name"),
            integer(Red, "colorreg"), integer(Green, "colorgreen"), integer(Blue, "colorblue"),
            integer(Material, "material"), text(Texture, "text"), real(ScaleX, "scalex"), real(ScaleY, "scaley"),
            real(RepeatX, "repeatex"), real(RepeatY, "repeatey"), integer(AutoRepeat, "autorepeat"),
            integer(Modulate, "modulate")};
}

// The result tells only whether the save succeeded. If the rows are saved but the cache cannot be
// read back, the window stays open and the answer is still true.
bool FLibraryMaterials::ApplyChanges(const bool &closeDialog)
{
    if (!m_model) {
        if (closeDialog)
            close();
        return true;
    }
    if (!saveChanges())
        return false;
    if (!closeDialog)
        return true;
    if (rebuildLibraryCache())
        close();
    return true;
}

// Must run after the save, as it reads the records from the database and not from the model. A
// failed read returns before the cache in use is touched.
bool FLibraryMaterials::rebuildLibraryCache()
{
    bool read = false;
    const QMap<int, ObjectMaterial *> fresh = SettingsStore::readLibraryMaterials(settingsDatabase(), &read);
    if (!read)
        return false;
    // The new records are complete before the old ones go, and the old ones are freed only
    // after the attribute tiles point at the new ones.
    const QMap<int, ObjectMaterial *> old = takeLibraryMaterials();
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it)
        setLibraryMaterial(it.value(), it.key());
    for (QWidget *w : sceneMaterialWidgets())
        if (auto *tile = qobject_cast<AttributeColorWidget *>(w))
            tile->loadAttribute();
    qDeleteAll(old);
    return true;
}

// Differs from the inherited handler because this editor can be without a model and because saving
// here must also refresh the cache. If either the save or the cache rebuild fails, the close is
// refused. Edits that ApplyChanges has just saved are gone from the model, so they raise no
// question.
void FLibraryMaterials::closeEvent(QCloseEvent *event)
{
    if (!m_model) {
        event->accept();
        return;
    }
    commitOpenEditor();
    if (m_model->hasChanges(false)) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Сохранить изменения?"),
            QStringLiteral("Были внесены изменения в библиотечных материалах.\nСохранить их?"),
            QMessageBox::Save | QMessageBox::Discard);
        if (answer == QMessageBox::Save && !(saveChanges() && rebuildLibraryCache())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

// The Red cell stands for the whole colour, and a click on the Image cell starts the file choice
// whose result goes into the Texture cell.
void FLibraryMaterials::clickedAtListsAct(const QModelIndex &index)
{
    if (index.column() == Red)
        chooseColour(index.row());
    else if (index.column() == Image)
        chooseTexture(index.row());
}

// The cells of the row are packed into a temporary record, the dialog works on that record through
// a pointer, and on acceptance the record is written back cell by cell. A rejected dialog leaves
// the row as it was.
void FLibraryMaterials::chooseColour(int row)
{
    ObjectMaterial record;
    // A component is cut to one byte: 255 stays, 256 becomes 0.
    record.look.red = uchar(cellText(row, Red).toInt());
    record.look.green = uchar(cellText(row, Green).toInt());
    record.look.blue = uchar(cellText(row, Blue).toInt());
    record.look.material = cellText(row, Material).toInt();
    record.look.textureFile = cellText(row, Texture);
    record.look.scaleX = cellText(row, ScaleX).toDouble();
    record.look.scaleY = cellText(row, ScaleY).toDouble();
    record.look.repeatX = cellText(row, RepeatX).toDouble();
    record.look.repeatY = cellText(row, RepeatY).toDouble();
    record.look.autoRepeat = cellText(row, AutoRepeat).toInt() == 1;
    record.look.modulate = cellText(row, Modulate).toInt() == 1;
    auto *dialog = new Color_Dialog(false);
    // The pane is given the address of a local variable, so the dialog must not outlive this
    // method.
    static_cast<Full_Result *>(dialog->resultPane)->setObjectMaterial(&record);
    if (dialog->exec() == QDialog::Accepted) {
        const auto set = [this, row](int column, const QVariant &value) {
            m_model->setData(m_model->index(row, column), value, Qt::EditRole);
        };
        set(Red, int(record.look.red));
        set(Green, int(record.look.green));
        set(Blue, int(record.look.blue));
        set(Material, record.look.material);
        set(Texture, record.look.textureFile);
        set(ScaleX, record.look.scaleX);
        set(ScaleY, record.look.scaleY);
        set(RepeatX, record.look.repeatX);
        set(RepeatY, record.look.repeatY);
        set(AutoRepeat, record.look.autoRepeat ? 1 : 0);
        set(Modulate, record.look.modulate ? 1 : 0);
    }
    delete dialog;
}

void FLibraryMaterials::chooseTexture(int row)
{
    const QString current = cellText(row, Texture);
    // The choice starts in the folder of the current texture if that folder exists, otherwise in
    // the folder used last.
    QString start = lastFolder();
    if (!current.isEmpty()) {
        const QString full = isFullPath(current) ? current : texturesFolder() + current;
        if (QFileInfo(full).dir().exists())
            start = QFileInfo(full).absolutePath();
    }
    QFileDialog dialog(this, QStringLiteral("Выберите текстуру"), start, brv::imageFileFilter());
    const QModelIndex cell = m_model->index(row, Texture);
    if (dialog.exec() == QDialog::Accepted) {
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty())
            return;
        QString file = files.first();
        // A name without an extension, such as oak, is refused; oak.png passes.
        if (QFileInfo(file).completeSuffix().isEmpty()) {
            QMessageBox::warning(nullptr, QStringLiteral("Ошибка"), QStringLiteral("Неверный формат файла"),
                                 QMessageBox::Close);
            return;
        }
        if (!QFileInfo::exists(file)) {
            QMessageBox::warning(nullptr, QStringLiteral("Ошибка"),
                                 QStringLiteral("Указанный файл не существует\n%1.").arg(file), QMessageBox::Close);
            return;
        }
        setLastFolder(QFileInfo(file).absolutePath());
        // Files in the textures folder are stored relative to it.
        if (!texturesFolder().isEmpty() && file.startsWith(texturesFolder(), Qt::CaseSensitive))
            file = file.mid(texturesFolder().size());
        // With the textures folder D:/tex/ the file D:/tex/wood/oak.png is stored as wood/oak.png.
        // The folder must end with its slash, because a relative name is later appended to it
        // directly.
        m_model->setData(cell, file, Qt::EditRole);
        // The Image cell itself was not changed, so its repaint has to be requested.
        m_view->update(m_model->index(row, Image));
    } else if (!current.isEmpty()) {
        // Cancelling the file choice is also the way to remove a texture, so the question appears
        // only for a row that has one.
        if (QMessageBox::question(this, QStringLiteral("Не выбрана текстура"), QStringLiteral("Удалить текущую текстуру?"),
                                  QMessageBox::No | QMessageBox::Yes)
            == QMessageBox::Yes) {
            m_model->setData(cell, QString(), Qt::EditRole);
            m_view->update(m_model->index(row, Image));
        }
    }
}
