// The material picker reached through the "editObjMaterial" command, and the scene
// attribute tiles: what they list, what they leave in the current material and in the
// library material cache, and the fill mode they start.

#include <QtTest>

#include "tests/support/editorfixture.h"
#include "tests/support/testenv.h"

#include "dialogsfixture.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/materialtable.h"
#include "editor/dialogs/attributecolorwidget.h"
#include "editor/dialogs/colordialog.h"
#include "editor/dialogs/dialogsregistry.h"
#include "editor/dialogs/fullresult.h"
#include "editor/dialogs/materialpicker.h"
#include "editor/core/thumbnailcache.h"

#include <QBuffer>
#include <QComboBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

using namespace dialogstest;

namespace {

// The prompt left in the frame once a fill has started. It is compared exactly, including the
// space at the end; an empty prompt means that no fill was started.
const QString FillPrompt = QStringLiteral("Выберите объекты для заливки материалом: ");

// Builds a record whose scales and repeats all differ, so a test can tell when one field is copied
// into another. The tests hand it to setLibraryMaterial and do not delete it themselves.
ObjectMaterial *libraryRecord(const QString &name, int category, const QString &texture, const QColor &colour)
{
    auto *record = new ObjectMaterial;
    record->name = name;
    record->category = category;
    record->look.textureFile = texture;
    record->look.scaleX = 2.5;
    record->look.scaleY = 3.5;
    record->look.repeatX = 4.0;
    record->look.repeatY = 5.0;
    record->look.material = 4;
    record->look.red = uchar(colour.red());
    record->look.green = uchar(colour.green());
    record->look.blue = uchar(colour.blue());
    record->look.autoRepeat = 1;
    return record;
}

// Keeps the order of the rows, so comparing the result also checks the sorting.
QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Matches the whole text and takes the first of equal names; gives nullptr when the list has none.
QListWidgetItem *itemNamed(QListWidget *list, const QString &name)
{
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Clicks the real button, so the dialog's own handling of OK decides whether it accepts or
// rejects.
void pressOk(QWidget *dialog)
{
    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
}

} // namespace

// Runs the picker as a command and the tiles directly, then reads the results from shared state:
// the current material, the library records and the prompt of the frame. init rebuilds that state
// for each test, so the tests don't depend on their order. A modal dialog is answered by a handler
// that must be set before the action that opens it, which pick does for the picker.
class TestMaterialPicker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void baseMaterialsOnlyPhysicalAndSorted();
    void libraryCategoryHidesHeadingsAndTintsNothingUnasked();
    void textureThumbnailsComeFromTheCache();
    void iconSizeRefillsRememberedCategory();
    void libraryMaterialWithRotation();
    void doubleClickAccepts();
    void okWithoutSelectionRejects();
    void emptyLibraryOpensOnBaseMaterials();

    void missingAttributeCreatesGreyRecord();
    void panelTileClickStartsFill();
    void materialDialogCancelRestores();
    void compactTileSharesPanelTile();

private:
    // Runs the command and lets handler answer the picker; returns the command's prompt.
    QString pick(const std::function<void(EditObjMaterialDialog *)> &handler);

    // Started once for all tests, while its window is opened and closed around each of them.
    brvtest::EditorFixture m_editor;
    // File names are appended to it directly, so it has to end with a slash.
    QString m_textures;
};

void TestMaterialPicker::initTestCase()
{
    // The environment paths used below come from the fixture, so it starts first.
    m_editor.start();
    // The thumbnail cache lives in the user's runtime folder: here the test's own.
    const QString runtime = m_editor.env->path(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    // By the XDG convention a runtime folder is open to its owner only.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    QDir(m_editor.env->appDir()).mkpath(QStringLiteral("textures"));
    m_textures = m_editor.env->path(QStringLiteral("textures/"));
    setTexturesFolder(m_textures);
    // Needed before the first command, which reaches the picker through the dialog registry.
    registerEditDialogs();
    // A 40 x 20 texture: its thumbnail keeps the aspect ratio.
    QImage texture(40, 20, QImage::Format_RGB32);
    texture.fill(QColor(200, 100, 50));
    QVERIFY(texture.save(m_textures + QStringLiteral("oak.png")));
}

void TestMaterialPicker::cleanupTestCase()
{
    m_editor.stop();
}

void TestMaterialPicker::init()
{
    m_editor.openWindow();
    // The library outlives a single test, so records left by the one before are dropped first.
    clearLibraryMaterials();
    // The only record with a texture. Its red differs from the colour of the picture, so a wrongly
    // tinted thumbnail would be noticed.
    setLibraryMaterial(libraryRecord(QStringLiteral("Дуб"), 5, QStringLiteral("oak.png"), QColor(255, 0, 0)), 1001);
    setLibraryMaterial(libraryRecord(QStringLiteral("Белый"), 5, QString(), QColor(250, 250, 250)), 1002);
    // A name between equal signs is a heading, which the picker does not offer. The records are
    // also added out of alphabetical order, so the list has to sort them itself.
    setLibraryMaterial(libraryRecord(QStringLiteral("=Дерево="), 5, QString(), QColor(1, 1, 1)), 1000);
    setLibraryMaterial(libraryRecord(QStringLiteral("Алый"), 5, QString(), QColor(200, 0, 0)), 1003);
    setLibraryMaterial(libraryRecord(QStringLiteral("Плитка"), 6, QString(), QColor(0, 0, 200)), 1004);
    // The picker puts the general materials at index 0, so these two categories appear at 1 and 2.
    setLibraryCategories({{5, QStringLiteral("Дерево")}, {6, QStringLiteral("Плитка")}});
    // This is the position in the picker's category list, not the category number: 1 opens on
    // category 5.
    setCurrentMaterialCategory(1);
    setMaterialIconSizeIndex(0);
    ObjectMaterial start;
    start.look.textureFile = QStringLiteral("old.png");
    // No library record uses 7.0 or "old.png", so finding them later proves that the current
    // material was left alone.
    start.look.scaleX = start.look.scaleY = start.look.repeatX = start.look.repeatY = 7.0;
    start.look.red = 9;
    setCurrentObjectMaterial(&start);
    // Any prompt found later was then set by the test itself.
    m_editor.frame.prompt.clear();
}

void TestMaterialPicker::cleanup()
{
    // The registered tiles belong to the finished test, which may have deleted them, so the list
    // is emptied before the next test can use it.
    setSceneMaterialWidgets({});
    m_editor.closeWindow();
}

QString TestMaterialPicker::pick(const std::function<void(EditObjMaterialDialog *)> &handler)
{
    bool shown = false;
    // Set before the command, because the picker is open while executeLine runs and has to be
    // answered from inside it. The class name given here is what makes the cast below valid.
    onNextModal("EditObjMaterialDialog", [&](QWidget *w) {
        shown = true;
        handler(static_cast<EditObjMaterialDialog *>(w));
    });
    m_editor.facade->executeLine(QStringLiteral("editObjMaterial"));
    // Told apart from a picker that was rejected, which leaves the prompt empty.
    if (!shown)
        return QStringLiteral("(no dialog)");
    return m_editor.frame.prompt;
}

void TestMaterialPicker::baseMaterialsOnlyPhysicalAndSorted()
{
    QStringList shown;
    QString chosen;
    const QString prompt = pick([&](EditObjMaterialDialog *dialog) {
        auto *category = dialog->findChild<QComboBox *>(QStringLiteral("categoryCombo"));
        QCOMPARE(category->itemText(0), QStringLiteral("Общие материалы"));
        QCOMPARE(category->itemText(1), QStringLiteral("Дерево"));
        category->setCurrentIndex(0);
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("materialList"));
        shown = itemTexts(list);
        chosen = shown.value(1);
        list->setCurrentItem(list->item(1));
        // A rotation is chosen although a base material has no texture to turn; the checks below
        // expect it to be dropped.
        dialog->findChild<QComboBox *>(QStringLiteral("rotateCombo"))->setCurrentIndex(3);
        pressOk(dialog);
    });
    QCOMPARE(prompt, FillPrompt);
    // Only materials with colours of their own; the ones that take the object's colour
    // are marked "(*)" in the table and are not offered.
    MaterialTable *table = materialTable();
    QStringList physical;
    // The test works out the expected names from the table itself, so it holds for whatever
    // materials the table contains.
    for (auto it = table->materialAspects.cbegin(); it != table->materialAspects.cend(); ++it)
        if (it.value().MaterialType() == Graphic3d_MATERIAL_PHYSIC)
            physical << table->materialNames.at(table->materialIndex(it.key()));
    QVERIFY(!physical.isEmpty());
    // Some materials must have been left out, otherwise the filter would not be tested.
    QVERIFY(physical.size() < table->materialNames.size());
    QStringList sorted = physical;
    sorted.sort();
    // Both lists are sorted the same way here, so only their contents are compared, not the order
    // shown. The chosen name was taken before this.
    std::sort(shown.begin(), shown.end());
    QCOMPARE(shown, sorted);

    const ObjectMaterial *m = currentObjectMaterial();
    QCOMPARE(table->materialNames.at(table->materialIndex(m->look.material)), chosen);
    QVERIFY(m->look.textureFile.isEmpty());
    // The record carries black and no texture; the look comes from the material number alone.
    QCOMPARE(QColor(m->look.red, m->look.green, m->look.blue), QColor(0, 0, 0));
    QCOMPARE(int(m->look.rotation), 0);
    QCOMPARE(int(m->category), 0);
    // Scales and repeats stay usable for a texture given later.
    QCOMPARE(m->look.scaleX, 1.0);
    QCOMPARE(m->look.scaleY, 1.0);
    QCOMPARE(m->look.repeatX, 1.0);
    QCOMPARE(m->look.repeatY, 1.0);
    QCOMPARE(int(currentMaterialCategory()), 0);
}

void TestMaterialPicker::libraryCategoryHidesHeadingsAndTintsNothingUnasked()
{
    pick([](EditObjMaterialDialog *dialog) {
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("materialList"));
        // Sorted by name, the heading "=Дерево=" hidden, the other category left out.
        QCOMPARE(itemTexts(list), (QStringList{"Алый", "Белый", "Дуб"}));
        QListWidgetItem *oak = itemNamed(list, QStringLiteral("Дуб"));
        // The item's data holds the library key as the height of a QSize, here the 1001 given in
        // init.
        QCOMPARE(oak->data(Qt::UserRole).toSize(), QSize(1, 1001));
        QCOMPARE(oak->toolTip(), QStringLiteral("Дуб"));
        // The cell is 20 pixels larger than the icon each way: 100 for 80 here, and 180 for 160 at
        // the largest size tested.
        QCOMPARE(oak->sizeHint(), QSize(100, 100));
        // The texture fills the icon's width, keeping its aspect ratio, untinted.
        const QImage icon = oak->icon().pixmap(80, 80).toImage();
        // The 40 x 20 texture is scaled up to 80 x 40, so the middle row is taken from the icon's
        // real height.
        QCOMPARE(icon.width(), 80);
        QCOMPARE(icon.pixelColor(40, icon.height() / 2), QColor(200, 100, 50));
        // A material without texture is a swatch of its colour.
        const QImage swatch = itemNamed(list, QStringLiteral("Алый"))->icon().pixmap(80, 80).toImage();
        QCOMPARE(swatch.pixelColor(40, 40), QColor(200, 0, 0));
        dialog->reject();
    });
}

void TestMaterialPicker::textureThumbnailsComeFromTheCache()
{
    const QString cache = thumbnailCacheFile();
    // Starting without a cache file forces the first list to make the thumbnail.
    QFile::remove(cache);
    // Reads the cache on a connection of its own name, apart from any the program has open. The
    // inner block ends the query and the database object before removeDatabase, which otherwise
    // warns that the connection is still in use.
    const auto cachedRows = [&cache] {
        QStringList rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cachecheck"));
            db.setDatabaseName(cache);
            db.open();
            QSqlQuery query(QStringLiteral("SELECT filename, sizex, sizey FROM FileCache"), db);
            while (query.next())
                rows << QStringLiteral("%1|%2x%3").arg(QFileInfo(query.value(0).toString()).fileName(),
                                                      query.value(1).toString(), query.value(2).toString());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("cachecheck"));
        return rows;
    };
    // If the item's picture is never taken, the image stays null with width 0, and the width check
    // fails.
    const auto oakIcon = [this] {
        QImage icon;
        pick([&icon](EditObjMaterialDialog *dialog) {
            auto *list = dialog->findChild<QListWidget *>(QStringLiteral("materialList"));
            icon = itemNamed(list, QStringLiteral("Дуб"))->icon().pixmap(80, 80).toImage();
            dialog->reject();
        });
        return icon;
    };
    // The first list makes the thumbnail of the one texture at the icon size and keeps it.
    QCOMPARE(oakIcon().width(), 80);
    // One row, as only one material has a texture. The size kept is the 80 x 80 box asked for, not
    // the 80 x 40 of the picture.
    QCOMPARE(cachedRows(), QStringList{QStringLiteral("oak.png|80x80")});
    // The next list shows what the cache holds for the unchanged file, without reading it.
    QImage kept(80, 40, QImage::Format_RGB32);
    // Blue cannot come from the orange texture, so a blue icon proves that the picture was taken
    // from the cache.
    kept.fill(QColor(0, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    kept.save(&buffer, "JPG", 100);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cachecheck"));
        db.setDatabaseName(cache);
        db.open();
        QSqlQuery query(db);
        // Needs no condition, since the check above found exactly one row.
        query.prepare(QStringLiteral("UPDATE FileCache SET Pixmap = ?"));
        query.addBindValue(bytes);
        QVERIFY(query.exec());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cachecheck"));
    const QImage icon = oakIcon();
    const QColor shown = icon.pixelColor(40, icon.height() / 2);
    // JPEG does not keep colours exactly, so the test allows a small distance from pure blue.
    QVERIFY2(shown.blue() > 240 && shown.red() < 15, qPrintable(shown.name()));
    // The second list used the existing row and added none.
    QCOMPARE(cachedRows().size(), 1);
}

void TestMaterialPicker::iconSizeRefillsRememberedCategory()
{
    pick([](EditObjMaterialDialog *dialog) {
        auto *category = dialog->findChild<QComboBox *>(QStringLiteral("categoryCombo"));
        category->setCurrentIndex(2);
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("materialList"));
        QCOMPARE(itemTexts(list), QStringList{"Плитка"});
        // The change of size fills the list again, and it must keep the category chosen above
        // instead of going back to the first one.
        dialog->findChild<QComboBox *>(QStringLiteral("iconSizeCombo"))->setCurrentIndex(2);
        QCOMPARE(list->iconSize(), QSize(160, 160));
        QCOMPARE(itemTexts(list), QStringList{"Плитка"});
        QCOMPARE(list->item(0)->sizeHint(), QSize(180, 180));
        dialog->reject();
    });
    // Changing the category and the icon size is remembered even though the picker was rejected,
    // but no fill starts and the current material stays.
    QCOMPARE(m_editor.frame.prompt, QString());
    QCOMPARE(currentObjectMaterial()->look.textureFile, QStringLiteral("old.png"));
    // The next picker opens where this one was left.
    pick([](EditObjMaterialDialog *dialog) {
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("categoryCombo"))->currentIndex(), 2);
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("iconSizeCombo"))->currentIndex(), 2);
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("rotateCombo"))->currentIndex(), 0);
        dialog->reject();
    });
}

void TestMaterialPicker::libraryMaterialWithRotation()
{
    const QString prompt = pick([](EditObjMaterialDialog *dialog) {
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("materialList"));
        list->setCurrentItem(itemNamed(list, QStringLiteral("Дуб")));
        auto *rotate = dialog->findChild<QComboBox *>(QStringLiteral("rotateCombo"));
        QCOMPARE(rotate->itemText(3), QStringLiteral("270 гр"));
        rotate->setCurrentIndex(3);
        pressOk(dialog);
    });
    QCOMPARE(prompt, FillPrompt);
    const ObjectMaterial *m = currentObjectMaterial();
    QCOMPARE(m->look.textureFile, QStringLiteral("oak.png"));
    // The rotation is stored as the number of quarter turns, the same as the list index: 3 for 270
    // degrees.
    QCOMPARE(int(m->look.rotation), 3);
    QCOMPARE(m->look.scaleX, 2.5);
    QCOMPARE(m->look.repeatY, 5.0);
    QCOMPARE(m->look.material, 4);
    QCOMPARE(QColor(m->look.red, m->look.green, m->look.blue), QColor(255, 0, 0));
    QCOMPARE(int(m->look.autoRepeat), 1);
    // Only the look is taken over from the record; its name "Дуб" and category 5 stay behind in
    // the library.
    QVERIFY(m->name.isEmpty());
    QCOMPARE(m->category, 0);
}

void TestMaterialPicker::doubleClickAccepts()
{
    const QString prompt = pick([](EditObjMaterialDialog *dialog) {
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("materialList"));
        QListWidgetItem *white = itemNamed(list, QStringLiteral("Белый"));
        // The clicks below go to a point in the viewport, so the item has to be scrolled into view
        // first.
        list->scrollToItem(white);
        const QPoint at = list->visualItemRect(white).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    });
    QCOMPARE(prompt, FillPrompt);
    // The 250 comes from the white record, so the double click chose the item under the pointer.
    QCOMPARE(currentObjectMaterial()->look.red, uchar(250));
}

void TestMaterialPicker::okWithoutSelectionRejects()
{
    // The picker opens with nothing selected, and OK then counts as a cancel: no prompt and no
    // change to the current material.
    const QString prompt = pick([](EditObjMaterialDialog *dialog) { pressOk(dialog); });
    QCOMPARE(prompt, QString());
    QCOMPARE(currentObjectMaterial()->look.textureFile, QStringLiteral("old.png"));
    QCOMPARE(currentObjectMaterial()->look.scaleX, 7.0);
}

void TestMaterialPicker::emptyLibraryOpensOnBaseMaterials()
{
    // init set the remembered category to 1, which no longer exists once the library is empty, so
    // the picker has to fall back to 0.
    clearLibraryMaterials();
    setLibraryCategories({});
    pick([](EditObjMaterialDialog *dialog) {
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("categoryCombo"))->currentIndex(), 0);
        QVERIFY(dialog->findChild<QListWidget *>(QStringLiteral("materialList"))->count() > 0);
        dialog->reject();
    });
}

void TestMaterialPicker::missingAttributeCreatesGreyRecord()
{
    AttributeColorWidget tile(3, false);
    // The tile lives on the stack, so closing it must not delete it.
    tile.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(tile.size(), QSize(94, 100));
    QCOMPARE(tile.findChild<QLabel *>(QStringLiteral("name"))->text(), QStringLiteral("Атрибут 3"));
    // Making the tile adds nothing to the library; the record appears only with loadAttribute. Its
    // key is 10000 plus the attribute number, here 10003.
    QVERIFY(!libraryMaterial(10003));
    tile.loadAttribute();
    ObjectMaterial *record = libraryMaterial(10003);
    QVERIFY(record);
    QCOMPARE(tile.material(), record);
    QCOMPARE(record->name, QStringLiteral("Атрибут 3"));
    QCOMPARE(record->category, 70);
    QCOMPARE(QColor(record->look.red, record->look.green, record->look.blue), QColor(190, 190, 190));
    QCOMPARE(record->look.scaleX, 1.0);
    QCOMPARE(record->look.repeatY, 1.0);
    QCOMPARE(record->look.material, 0);
    QVERIFY(record->look.textureFile.isEmpty());
    QVERIFY(tile.pixmap() && tile.pixmap()->width() == 80);
    // Loading again keeps the same record.
    tile.loadAttribute();
    QCOMPARE(libraryMaterial(10003), record);
}

void TestMaterialPicker::panelTileClickStartsFill()
{
    auto *oak = libraryRecord(QStringLiteral("Дуб"), 70, QStringLiteral("oak.png"), QColor(255, 0, 0));
    // The record is in place before loadAttribute, which then uses it instead of creating a grey
    // one.
    setLibraryMaterial(oak, 10002);
    AttributeColorWidget tile(2, false);
    tile.setAttribute(Qt::WA_DeleteOnClose, false);
    tile.loadAttribute();
    // An untinted texture is its own picture, fitted into 80 x 80.
    QCOMPARE(tile.pixmap()->size(), QSize(80, 40));
    QSignalSpy paint(&tile, &AttributeColorWidget::startPaint);
    // A dialog opened by the click would be turned away and noted.
    bool dialogOpened = false;
    // The timer keeps firing inside a modal dialog's event loop, so an unexpected dialog is closed
    // and noted instead of blocking the test.
    QTimer guard;
    connect(&guard, &QTimer::timeout, [&dialogOpened] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            dialogOpened = true;
            dialog->reject();
        }
    });
    guard.start(10);
    // The click is sent to the picture label inside the tile, the part that reacts to it.
    QTest::mouseClick(tile.findChild<QLabel *>(QStringLiteral("image")), Qt::LeftButton);
    QCOMPARE(paint.count(), 1);
    QCOMPARE(m_editor.frame.prompt, FillPrompt);
    QCOMPARE(currentObjectMaterial()->look.textureFile, QStringLiteral("oak.png"));
    QCOMPARE(currentObjectMaterial()->look.scaleY, 3.5);
    // In the panel a click on the picture starts the fill at once; only the separate button opens
    // the material dialog.
    QVERIFY(!dialogOpened);
}

void TestMaterialPicker::materialDialogCancelRestores()
{
    AttributeColorWidget tile(4, false);
    tile.setAttribute(Qt::WA_DeleteOnClose, false);
    tile.loadAttribute();
    const QImage before = tile.pixmap()->toImage();
    // Prepares the answer to one dialog only, so it is called again before each click. The colour
    // check inside runs both times: the second dialog opens on 190 again, which shows that the
    // cancelled change did not stay.
    const auto answer = [](bool accept) {
        onNextModal("Color_Dialog", [accept](QWidget *w) {
            auto *dialog = static_cast<Color_Dialog *>(w);
            QCOMPARE(dialog->color(), QColor(190, 190, 190));
            // The value is changed before the dialog is cancelled as well, so there is something
            // to restore.
            dialog->findChild<QSpinBox *>(QStringLiteral("spin_red"))->setValue(20);
            accept ? dialog->accept() : dialog->reject();
        });
    };
    answer(false);
    tile.findChild<QToolButton *>(QStringLiteral("setmat"))->click();
    QCOMPARE(tile.material()->look.red, uchar(190));
    QCOMPARE(tile.pixmap()->toImage(), before);
    answer(true);
    tile.findChild<QToolButton *>(QStringLiteral("setmat"))->click();
    // Read through the library this time: the tile edits the shared record and not a copy.
    QCOMPARE(libraryMaterial(10004)->look.red, uchar(20));
    QVERIFY(tile.pixmap()->toImage() != before);
}

void TestMaterialPicker::compactTileSharesPanelTile()
{
    auto *panel = new AttributeColorWidget(1, false);
    panel->loadAttribute();
    // The compact tile is checked right after it is made, without loadAttribute, so the panel tile
    // is loaded and registered before it.
    setSceneMaterialWidgets({panel});
    const QImage panelBefore = panel->pixmap()->toImage();
    auto *compact = new AttributeColorWidget(1, true);
    QCOMPARE(compact->material(), panel->material());
    QCOMPARE(compact->pixmap()->toImage(), panelBefore);
    QVERIFY(compact->findChild<QToolButton *>(QStringLiteral("setmat"))->isHidden());
    QCOMPARE(compact->findChild<QLabel *>(QStringLiteral("image"))->toolTip(),
             QStringLiteral("Нажмите для настройки материала"));
    // Its picture opens the material dialog; the edit shows in the panel once it closes.
    QSignalSpy paint(compact, &AttributeColorWidget::startPaint);
    onNextModal("Color_Dialog", [](QWidget *w) {
        auto *dialog = static_cast<Color_Dialog *>(w);
        dialog->findChild<QSpinBox *>(QStringLiteral("spin_blue"))->setValue(0);
        dialog->accept();
    });
    QTest::mouseClick(compact->findChild<QLabel *>(QStringLiteral("image")), Qt::LeftButton);
    // Unlike in the panel, a click on the compact picture starts no fill.
    QCOMPARE(paint.count(), 0);
    QCOMPARE(panel->material()->look.blue, uchar(0));
    // The shared record already has the new blue, but the panel still shows its old picture.
    QCOMPARE(panel->pixmap()->toImage(), panelBefore);
    // Deleting the compact tile is what makes the panel draw its picture again from the changed
    // record.
    delete compact;
    QVERIFY(panel->pixmap()->toImage() != panelBefore);
    delete panel;
}

QTEST_MAIN(TestMaterialPicker)
#include "tst_materialpicker.moc"
