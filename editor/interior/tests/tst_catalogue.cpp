// The model catalogue panel on a real models folder: its folder tree, the listing with
// thumbnails (which come after it), navigation with its history, the drag data and the
// insert by double click.
#include "editor/core/applicationglobals.h"
#include "tests/support/patience.h"
#include "editor/core/documentpreview.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/thumbnailcache.h"
#include "editor/interior/modelcatalogue.h"
#include "editor/modeling/modelcommon.h"
#include "editor/modeling/modelingregistry.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/editorfixture.h"
#include "tests/support/testenv.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QMessageBox>
#include <QMimeData>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>

class TestCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void folderTreeAndListing();
    void navigationHistory();
    void storedFolderOutsideTheCatalogue_data();
    void storedFolderOutsideTheCatalogue();
    void dragData();
    void doubleClickInsertsModel();
    void thumbnailsFollowTheListing();
    void shippedModelsShowTheirPictures();

private:
    QString models() const { return m_editor.env->path(QStringLiteral("models")); }
    static QStringList texts(const ListBox *list);
    static ListBox *list(AddObjects &panel) { return panel.findChild<ListBox *>(); }
    static QToolButton *button(AddObjects &panel, const QString &text);
    static void doubleClick(ListBox *list, const QString &text);

    brvtest::EditorFixture m_editor;
};

void TestCatalogue::initTestCase()
{
    m_editor.start();
    registerModelingBuilders();
    // One real model document, copied under several names.
    Handle(TDocStd_Document) model;
    newOcafDocument(model, XmlFormatType);
    prepareObjectRoot(model->Main());
    model->NewCommand();
    modeling::createSolidObject(model->Main(), QStringLiteral("Box"), QStringLiteral("Тумба"),
                                BRepPrimAPI_MakeBox(100, 200, 300).Shape(), Appearance());
    model->CommitCommand();
    const QString first = m_editor.env->path(QStringLiteral("model.xml"));
    QVERIFY(saveOcafDocument(model, first));
    QDir root(m_editor.env->path(QString()));
    for (const char *folder : {"models/Кухни/Верх", "models/Кухни/низ", "models/Шкафы", "models/.скрытая"})
        QVERIFY(root.mkpath(QString::fromUtf8(folder)));
    // A binary model with its suffix in capitals.
    QVERIFY(saveOcafDocument(model, m_editor.env->path(QStringLiteral("models/Шкафы/D.BIN"))));
    closeOcafDocument(model);
    for (const char *file : {"models/Шкафы/a.b.xml", "models/Шкафы/B.XML", "models/Шкафы/.h.xml", "models/Шкафы/c.bin"})
        QVERIFY(QFile::copy(first, m_editor.env->path(QString::fromUtf8(file))));
    m_editor.env->writeFile(QStringLiteral("models/Шкафы/c.txt"), "не модель");
    setModelsFolder(models());
}

void TestCatalogue::cleanupTestCase()
{
    m_editor.stop();
}

// The catalogue of a fresh installation: every model it ships has a thumbnail that shows the
// model, not a blank square. The models folder as a new installation has it (the shipped
// image's), copied alone: the rest of an installation plays no part in the thumbnails.
void TestCatalogue::shippedModelsShowTheirPictures()
{
    brvtest::DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QFile::remove(thumbnailCacheFile()); // a fresh installation has made none yet
    const QString shipped = QFileInfo(brvtest::TestEnv::builtAppDir()).absolutePath() + QStringLiteral("/shipped/Модели");
    const QString root = m_editor.env->path(QStringLiteral("shipped models"));
    QDirIterator files(shipped, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = root + source.mid(shipped.size());
        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        QVERIFY(QFile::copy(source, target));
    }
    setModelsFolder(root);
    int listed = 0;
    QStringList blank;
    const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QVERIFY(!folders.isEmpty());
    for (const QString &name : folders) {
        AddObjects panel(root + QLatin1Char('/') + name);
        panel.show();
        QTRY_COMPARE_WITH_TIMEOUT(panel.thumbnailsPending(), 0, brvtest::kPatienceMs);
        ListBox *models = list(panel);
        for (int i = 0; i < models->count(); ++i) {
            ++listed;
            // Something is drawn: a good share of the points differ from the background.
            const QImage picture = models->item(i)->icon().pixmap(128, 128).toImage();
            int drawn = 0;
            if (!picture.isNull()) {
                const QRgb background = picture.pixel(0, 0);
                for (int y = 0; y < picture.height(); ++y)
                    for (int x = 0; x < picture.width(); ++x)
                        drawn += qGray(picture.pixel(x, y)) + 24 < qGray(background) ? 1 : 0;
            }
            if (drawn < picture.width() * picture.height() / 50)
                blank << name + QLatin1Char('/') + models->item(i)->text();
        }
    }
    setModelsFolder(models());
    QVERIFY2(answers.texts().isEmpty(), qPrintable(answers.texts().join(QLatin1Char('\n'))));
    QVERIFY(listed >= 5);
    QVERIFY2(blank.isEmpty(), qPrintable(blank.join(QStringLiteral(", "))));
}

QStringList TestCatalogue::texts(const ListBox *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

QToolButton *TestCatalogue::button(AddObjects &panel, const QString &text)
{
    for (QToolButton *b : panel.findChildren<QToolButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

void TestCatalogue::doubleClick(ListBox *list, const QString &text)
{
    QListWidgetItem *item = list->findItems(text, Qt::MatchExactly).value(0);
    QVERIFY(item);
    list->setCurrentItem(item);
    list->doItemsLayout();
    const QPoint centre = list->visualItemRect(item).center();
    // A double click as the window system delivers it: press, release, double-click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

void TestCatalogue::folderTreeAndListing()
{
    AddObjects panel(models() + QStringLiteral("/Шкафы"));
    panel.show();
    QCOMPARE(panel.currentFolder(), models() + QStringLiteral("/Шкафы"));
    auto *tree = qobject_cast<QStandardItemModel *>(panel.findChild<QComboBox *>()->model());
    QStandardItem *root = tree->item(0);
    QCOMPARE(tree->rowCount(), 1);
    QCOMPARE(root->text(), QStringLiteral("Каталог моделей"));
    QCOMPARE(root->data(Qt::UserRole).toString(), models());
    QVERIFY(!root->isSelectable());
    // Folders by name without regard to case, hidden ones left out; only leaves are selectable.
    QCOMPARE(root->rowCount(), 2);
    QCOMPARE(root->child(0)->text(), QStringLiteral("Кухни"));
    QVERIFY(!root->child(0)->isSelectable());
    QCOMPARE(root->child(0)->child(0)->text(), QStringLiteral("Верх"));
    QCOMPARE(root->child(0)->child(1)->data(Qt::UserRole).toString(), models() + QStringLiteral("/Кухни/низ"));
    QVERIFY(root->child(1)->isSelectable());
    QCOMPARE(panel.findChild<QComboBox *>()->currentText(), QStringLiteral("Шкафы"));
    // Models up to their first dot, suffixes in any case; other files and hidden ones are
    // not listed.
    ListBox *models = list(panel);
    QCOMPARE(texts(models), QStringList({"B", "D", "a", "c"}));
    QCOMPARE(models->item(2)->data(Qt::UserRole).toString(), this->models() + QStringLiteral("/Шкафы/a.b.xml"));
    QCOMPARE(models->item(1)->sizeHint(), QSize(128, 178));
    // The root lists its folders only.
    AddObjects top(models->item(2)->data(Qt::UserRole).toString() + QStringLiteral("/none"));
    QCOMPARE(top.currentFolder(), this->models());
    QCOMPARE(texts(list(top)), QStringList({"Кухни", "Шкафы"}));
    QCOMPARE(list(top)->item(0)->sizeHint(), QSize(128, 82));
}

void TestCatalogue::navigationHistory()
{
    AddObjects panel(models());
    panel.show();
    QToolButton *back = button(panel, QStringLiteral("<"));
    QToolButton *forward = button(panel, QStringLiteral(">"));
    QVERIFY(!back->isEnabled() && !forward->isEnabled());
    doubleClick(list(panel), QStringLiteral("Кухни"));
    QCOMPARE(panel.currentFolder(), models() + QStringLiteral("/Кухни"));
    QCOMPARE(texts(list(panel)), QStringList({"Верх", "низ"}));
    doubleClick(list(panel), QStringLiteral("Верх"));
    QVERIFY(back->isEnabled() && !forward->isEnabled());
    back->click();
    back->click();
    QCOMPARE(panel.currentFolder(), models());
    QVERIFY(!back->isEnabled() && forward->isEnabled());
    forward->click();
    QCOMPARE(panel.currentFolder(), models() + QStringLiteral("/Кухни"));
    QCOMPARE(panel.findChild<QComboBox *>()->currentText(), QStringLiteral("Кухни"));
    // A folder picked in the combo clears the forward history.
    QTreeView *tree = panel.findChild<QTreeView *>();
    auto *model = qobject_cast<QStandardItemModel *>(tree->model());
    panel.clickNonSelectable(model->item(0)->child(1)->index());
    QCOMPARE(panel.currentFolder(), models() + QStringLiteral("/Шкафы"));
    QVERIFY(back->isEnabled() && !forward->isEnabled());
    // Picking the folder shown adds nothing.
    panel.clickNonSelectable(model->item(0)->child(1)->index());
    back->click();
    QCOMPARE(panel.currentFolder(), models() + QStringLiteral("/Кухни"));
    // Re-reading keeps the folder and forgets the history.
    panel.refresh();
    QCOMPARE(panel.currentFolder(), models() + QStringLiteral("/Кухни"));
    QVERIFY(!back->isEnabled() && !forward->isEnabled());
}

void TestCatalogue::storedFolderOutsideTheCatalogue_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("settings default") << "150";
    QTest::newRow("empty") << "";
    QTest::newRow("hidden folder") << "models/.скрытая";
}

void TestCatalogue::storedFolderOutsideTheCatalogue()
{
    QFETCH(QString, stored);
    AddObjects panel(stored.startsWith(QLatin1String("models")) ? m_editor.env->path(stored) : stored);
    QCOMPARE(panel.currentFolder(), models());
}

void TestCatalogue::dragData()
{
    AddObjects panel(models() + QStringLiteral("/Шкафы"));
    const QString path = list(panel)->item(2)->data(Qt::UserRole).toString();
    QScopedPointer<QMimeData> data(ListBox::dragData(path));
    QCOMPARE(data->data(QStringLiteral("brelvik/models")), path.toUtf8());
    QCOMPARE(data->text(), QStringLiteral("a"));
    QScopedPointer<QMimeData> folder(ListBox::dragData(models() + QStringLiteral("/Кухни")));
    QCOMPARE(folder->data(QStringLiteral("brelvik/models")), (models() + QStringLiteral("/Кухни")).toUtf8());
}

void TestCatalogue::doubleClickInsertsModel()
{
    Handle(TDocStd_Document) document;
    newOcafDocument(document, XmlFormatType);
    prepareObjectRoot(document->Main());
    document->SetUndoLimit(10);
    m_editor.facade->setActiveDocument(document);
    AddObjects panel(models() + QStringLiteral("/Шкафы"));
    panel.show();
    // Models in XML and binary documents, their suffixes in small letters or capitals.
    for (const QString &name : {QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("D")}) {
        const QString folder = panel.currentFolder();
        doubleClick(list(panel), name);
        QCOMPARE(panel.currentFolder(), folder);
    }
    const QVector<int> tags = m_editor.facade->objectTags();
    QCOMPARE(tags.size(), 4);
    for (int tag : tags) {
        Bnd_Box box;
        BRepBndLib::AddOptimal(objectShape(objectLabel(m_editor.facade->rootLabel(), tag)), box, false, false);
        QVERIFY(box.CornerMin().IsEqual(gp_Pnt(1500, 1000, 0), 1e-6));
    }
    m_editor.facade->Undo();
    QCOMPARE(m_editor.facade->objectTags().size(), 3);
    m_editor.facade->setActiveDocument(Handle(TDocStd_Document)());
    closeOcafDocument(document);
}

void TestCatalogue::thumbnailsFollowTheListing()
{
    // A folder of many models is listed at once, their thumbnails come after it from the
    // event loop, made the first time and read from the cache the next.
    const QString folder = models() + QStringLiteral("/Кухни/Верх");
    const int count = 30;
    // A model with its preview, as the editor saves one.
    Handle(TDocStd_Document) model;
    QVERIFY(!openOcafDocument(model, m_editor.env->path(QStringLiteral("model.xml")), XmlFormatType).IsNull());
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(storeDocumentPreview(model, picture));
    const QString withPreview = m_editor.env->path(QStringLiteral("preview.xml"));
    QVERIFY(saveOcafDocument(model, withPreview));
    closeOcafDocument(model);
    for (int i = 0; i < count; ++i)
        QVERIFY(QFile::copy(withPreview, folder + QStringLiteral("/м%1.xml").arg(i, 2, 10, QLatin1Char('0'))));
    const auto cachedRows = [&] {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("catalogueTest"));
        db.setDatabaseName(thumbnailCacheFile());
        int rows = -1;
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("SELECT COUNT(*) FROM FileCache WHERE filename LIKE ? AND Pixmap IS NOT NULL"));
            query.addBindValue(folder + QStringLiteral("/%"));
            if (query.exec() && query.next())
                rows = query.value(0).toInt();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("catalogueTest"));
        return rows;
    };
    for (const char *pass : {"made", "from the cache"}) {
        AddObjects panel(folder);
        panel.show();
        ListBox *models = list(panel);
        QCOMPARE(models->count(), count);
        QCOMPARE(models->item(count - 1)->text(), QStringLiteral("м29"));
        QVERIFY2(panel.thumbnailsPending() == count, pass);
        QTRY_COMPARE_WITH_TIMEOUT(panel.thumbnailsPending(), 0, brvtest::kPatienceMs);
        for (int i = 0; i < count; ++i)
            QCOMPARE(models->item(i)->icon().pixmap(128, 128).size(), QSize(128, 64));
        QCOMPARE(cachedRows(), count);
    }
    // Another folder chosen while thumbnails are still coming: the old ones stop, the new
    // folder's come.
    AddObjects panel(folder);
    panel.show();
    panel.clickNonSelectable(qobject_cast<QStandardItemModel *>(panel.findChild<QTreeView *>()->model())->item(0)->child(1)->index());
    QCOMPARE(panel.currentFolder(), models() + QStringLiteral("/Шкафы"));
    QCOMPARE(panel.thumbnailsPending(), 4);
    QTRY_COMPARE_WITH_TIMEOUT(panel.thumbnailsPending(), 0, brvtest::kPatienceMs);
    QCOMPARE(texts(list(panel)), QStringList({"B", "D", "a", "c"}));

    // A cache that refuses to store says so once, and the models are listed with thumbnails
    // made from their files.
    const QString other = models() + QStringLiteral("/Кухни/низ");
    for (int i = 0; i < count; ++i)
        QVERIFY(QFile::copy(withPreview, other + QStringLiteral("/н%1.xml").arg(i, 2, 10, QLatin1Char('0'))));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("catalogueTrigger"));
        db.setDatabaseName(thumbnailCacheFile());
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TRIGGER NoNewRows BEFORE INSERT ON FileCache BEGIN SELECT RAISE(ABORT, 'full'); END")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("catalogueTrigger"));
    {
        brvtest::DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        AddObjects refused(other);
        refused.show();
        QCOMPARE(list(refused)->count(), count);
        QTRY_COMPARE_WITH_TIMEOUT(refused.thumbnailsPending(), 0, brvtest::kPatienceMs);
        QCOMPARE(answers.count(), 1);
        QVERIFY2(answers.texts().value(0).startsWith(QStringLiteral("Не смогли создать кэш изображения.\n")),
                 qPrintable(answers.texts().value(0)));
        QCOMPARE(list(refused)->count(), count);
        for (int i = 0; i < count; ++i)
            QVERIFY2(!list(refused)->item(i)->icon().isNull(), qPrintable(list(refused)->item(i)->text()));
    }
    for (int i = 0; i < count; ++i) {
        QFile::remove(folder + QStringLiteral("/м%1.xml").arg(i, 2, 10, QLatin1Char('0')));
        QFile::remove(other + QStringLiteral("/н%1.xml").arg(i, 2, 10, QLatin1Char('0')));
    }
}

QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
