// The rotation axis, view filter, saved view, rendering and picture dialogs, driven
// through the commands that open them where a command does.

#include <QtTest>
#include "tests/support/patience.h"

#include "tests/support/dialoganswerer.h"
#include "tests/support/editorfixture.h"
#include "tests/support/testenv.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/documentcommon.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/settingsstore.h"
#include "editor/dialogs/dialogsregistry.h"
#include "editor/dialogs/imagedialogs.h"
#include "editor/dialogs/renderdialogs.h"
#include "editor/dialogs/rotatedialog.h"
#include "editor/dialogs/viewdialogs.h"
#include "editor/modeling/modelingregistry.h"
#include "dialogsfixture.h"
#include "renderer/renderparams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>

using brvtest::DialogAnswerer;
using dialogstest::onNextModal;
using dialogstest::retype;

namespace {

// Compares labels with the mnemonic ampersands stripped, so a button shown as "&Text" is found as
// "Text". Gives null when nothing matches, and callers click the result directly, so a changed
// caption crashes the test instead of failing a comparison.
QPushButton *buttonNamed(QWidget *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text().remove(QLatin1Char('&')) == text)
            return button;
    return nullptr;
}

// Texts come in the order findChildren walks the children, which for the rotation dialog is start
// X, Y, Z and then end X, Y, Z. The six-value comparisons rely on that order.
QStringList editTexts(QWidget *dialog)
{
    QStringList texts;
    for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
        texts << edit->text();
    return texts;
}

// Writes a picture filled with one colour, its format taken from the suffix of the name. An
// existing file of that name is overwritten, and a failed save yields an empty path.
QString writePicture(const QString &folder, const QString &name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = folder + QLatin1Char('/') + name;
    return image.save(path) ? path : QString();
}

} // namespace

// One editor serves the whole run, while init() and cleanup() give each test a new window. Presets
// and the pending command live outside that window, so tests that change them have to put them
// back.
class TestViewDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void rotateDialogAxes();
    void rotateDialogRefusesBadEntries();
    void rotateCommandTakesTheDialogsAxis();
    void viewFilterThroughTheCommand();
    void savedViewsThroughTheCommand();
    void projectSaveThroughTheCommand();
    void renderParametersResetInOneStep();
    void insertPictureSizes();
    void insertPictureRefusesUnreadableFile();
    void imageSizeDefaultsAndPresets();

private:
    // Any modal dialog the command opens blocks inside this call, so its handler has to be
    // installed with onNextModal or a DialogAnswerer beforehand.
    void run(const QString &line) { m_editor.facade->executeLine(line); }
    // Replaces the saved views in the settings database and reloads the presets from it. Empty
    // lists leave the program without saved views.
    void writeSavedViews(const QList<QVariantList> &views, const QList<QVariantList> &items);

    brvtest::EditorFixture m_editor;
};

void TestViewDialogs::initTestCase()
{
    m_editor.start();
    registerModelingBuilders();
    registerEditDialogs();
}

void TestViewDialogs::cleanupTestCase()
{
    m_editor.stop();
}

void TestViewDialogs::init()
{
    m_editor.openWindow();
    // Lets the checks on history.last() and isEmpty() speak only about commands run by the current
    // test.
    m_editor.frame.history.clear();
}

void TestViewDialogs::cleanup()
{
    m_editor.closeWindow();
    // The pending command is global and outlives the window, so a command left waiting for input
    // would otherwise reach the next test.
    setPendingCommand(QString());
}

void TestViewDialogs::rotateDialogAxes()
{
    // The vector is both input and output: three numbers of the centre go in, and on acceptance
    // nine come out.
    QVector<double> axis{10, 20, 30};
    // QPointer turns null when the dialog is destroyed, which lets the test observe that it
    // deletes itself.
    QPointer<RotateDialog> dialog = new RotateDialog(&axis);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Ось поворота"));
    // Opens on the axis through the centre along Y.
    QCOMPARE(editTexts(dialog), (QStringList{"10,00", "20,00", "30,00", "10,00", "21,00", "30,00"}));
    // The plane buttons keep the centre as the start and put the end one unit along the plane's
    // normal: for XY, Z goes from 30 to 31.
    buttonNamed(dialog, QStringLiteral("Плоскость XY"))->click();
    QCOMPARE(editTexts(dialog), (QStringList{"10,00", "20,00", "30,00", "10,00", "20,00", "31,00"}));
    // The coordinate axis buttons leave the centre and go through the origin, here from 0 0 0 to 1
    // 0 0.
    buttonNamed(dialog, QStringLiteral("Вокруг OX"))->click();
    QCOMPARE(editTexts(dialog), (QStringList{"0", "0", "0", "1", "0", "0"}));
    buttonNamed(dialog, QStringLiteral("Вращать"))->click();
    // The six axis coordinates are placed in front of the centre that was passed in, which moves
    // to the last three places.
    QCOMPARE(axis, (QVector<double>{0, 0, 0, 1, 0, 0, 10, 20, 30}));
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), brvtest::kPatienceMs); // deletes itself on close

    // The shown text is rounded; the axis handed back is exact.
    QVector<double> exact{1.2345, 0, 0};
    dialog = new RotateDialog(&exact);
    QCOMPARE(editTexts(dialog).first(), QStringLiteral("1,23"));
    // Accepting without editing has to return 1.2345 and not the 1.23 on display. The end point is
    // the start with 1 added to Y.
    buttonNamed(dialog, QStringLiteral("Вращать"))->click();
    QCOMPARE(exact.mid(0, 6), (QVector<double>{1.2345, 0, 0, 1.2345, 1, 0}));

    QVector<double> cancelled{1, 2, 3};
    dialog = new RotateDialog(&cancelled);
    buttonNamed(dialog, QStringLiteral("Отмена"))->click();
    // After Cancel the vector still has its three input values, with no axis added.
    QCOMPARE(cancelled, (QVector<double>{1, 2, 3}));
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), brvtest::kPatienceMs);
}

void TestViewDialogs::rotateDialogRefusesBadEntries()
{
    QVector<double> axis{10, 20, 30};
    // Allocated on the heap because the dialog deletes itself when closed.
    auto *dialog = new RotateDialog(&axis);
    dialog->show();
    // The later isVisible() check proves that a refusal keeps the dialog open only if the window
    // was really on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(dialog, brvtest::kPatienceMs));
    const QList<QLineEdit *> edits = dialog->findChildren<QLineEdit *>();
    DialogAnswerer answerer;
    // Three answers are queued although two messages are expected; the count() checks below decide
    // how many actually appeared.
    answerer.button(QMessageBox::Ok).button(QMessageBox::Ok).button(QMessageBox::Ok);
    // A decimal comma is read as written, as the command bar reads it.
    retype(edits[0], QStringLiteral("12,5"));
    // The DefValue property holds the last accepted number of the field at full precision, apart
    // from the formatted text.
    QCOMPARE(edits[0]->property("DefValue").toDouble(), 12.5);
    retype(edits[0], QStringLiteral("abc"));
    QTRY_COMPARE_WITH_TIMEOUT(answerer.count(), 1, brvtest::kPatienceMs);
    QCOMPARE(answerer.seen()[0].title, QStringLiteral("Ошибка"));
    QCOMPARE(answerer.seen()[0].text, QStringLiteral("Необходимо ввести число."));
    // A refused entry puts back the last accepted value in two-decimal form, so "abc" gives way to
    // 12,50 and DefValue stays 12.5.
    QCOMPARE(edits[0]->text(), QStringLiteral("12,50"));
    QCOMPARE(edits[0]->property("DefValue").toDouble(), 12.5);
    // A decimal point is accepted as well as a comma.
    retype(edits[0], QStringLiteral("1.5"));
    QCOMPARE(edits[0]->property("DefValue").toDouble(), 1.5);

    // Start and end at one point: refused, the dialog stays and the list is untouched.
    retype(edits[3], QStringLiteral("1.5"));
    // The end point opened at 10, 21, 30. With X set to 1.5 and Y to 20 it equals the start 1.5,
    // 20, 30, since Z already agreed, and the vector has zero length.
    retype(edits[4], QStringLiteral("20"));
    buttonNamed(dialog, QStringLiteral("Вращать"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.count(), 2, brvtest::kPatienceMs);
    QCOMPARE(answerer.seen()[1].text,
             QStringLiteral("Вектор для поворота не может быть нулевой длины.\nИсправьте значения координат."));
    QVERIFY(dialog->isVisible());
    // Still three numbers, so the refused axis was not written even partly.
    QCOMPARE(axis.size(), 3);
    dialog->close();
}

void TestViewDialogs::rotateCommandTakesTheDialogsAxis()
{
    run(QStringLiteral("бокс 0 0 0 10 20 30"));
    run(QStringLiteral("аксо"));
    // Installed before the command runs, because the command does not return until the dialog has
    // closed.
    onNextModal("RotateDialog", [](QWidget *dialog) {
        buttonNamed(dialog, QStringLiteral("Вокруг OZ"))->click();
        buttonNamed(dialog, QStringLiteral("Вращать"))->click();
    });
    run(QStringLiteral("поворот Бокс"));
    // The chosen axis is written into a follow-up command as start and end coordinates, 0 0 0 and
    // 0 0 1, which then waits for the angle.
    QCOMPARE(pendingCommand(), QStringLiteral("rotatewithvec Бокс 0 0 0 0 0 1"));
    QCOMPARE(m_editor.frame.prompt, QStringLiteral("Угол поворота: "));
    // The command is still waiting for an angle, so it is dropped before the next line is run.
    m_editor.facade->cancelCommand();

    // Without an axis the command has to stop and leave its reason in the history.
    onNextModal("RotateDialog", [](QWidget *dialog) { buttonNamed(dialog, QStringLiteral("Отмена"))->click(); });
    run(QStringLiteral("поворот Бокс"));
    QCOMPARE(m_editor.frame.history.last(),
             QStringLiteral("Команда: поворот\nРезультат: не известно в какой плоскости вращать объекты, прерываюсь."));
}

void TestViewDialogs::viewFilterThroughTheCommand()
{
    DocumentCommon *window = m_editor.window;
    // A new document hides dimensions and texts.
    const QBitArray initial = window->viewFilter();
    // Bits 19 and 20 are the positions of "Размеры" and "Надписи" in viewFilterCategoryNames().
    QVERIFY(!initial.testBit(19) && !initial.testBit(20));
    QStringList unchecked;
    // The unchecked captions are collected before the click on the first box, so they show the
    // state in which the dialog opened.
    onNextModal("ViewFilterDialog", [&unchecked](QWidget *dialog) {
        const QList<QCheckBox *> boxes = dialog->findChildren<QCheckBox *>();
        for (QCheckBox *box : boxes)
            if (!box->isChecked())
                unchecked << box->text();
        boxes.first()->click(); // "Стены"
        // A box was changed just before, so Cancel has to discard a real edit; the filter
        // comparison below would miss this without that click.
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    });
    run(QStringLiteral("vifilter"));
    QCOMPARE(unchecked, (QStringList{QStringLiteral("Размеры"), QStringLiteral("Надписи")}));
    QCOMPARE(window->viewFilter(), initial);
    // A cancelled filter dialog leaves no entry in the history.
    QVERIFY(m_editor.frame.history.isEmpty());

    onNextModal("ViewFilterDialog", [](QWidget *dialog) {
        dialog->findChildren<QCheckBox *>().first()->click();
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    run(QStringLiteral("vifilter"));
    QBitArray expected = initial;
    // The first box stands for bit 0, which was set at the start, so a single click followed by OK
    // clears exactly that bit.
    expected.clearBit(0);
    QCOMPARE(window->viewFilter(), expected);
    QCOMPARE(m_editor.frame.history.last(),
             QStringLiteral("Команда: фильтры\nРезультат: применили фильтры из диалогового окна."));
}

// Each inner list is one row, with its values in the column order of the INSERT statements below.
// A failed QVERIFY leaves only this function: the test is marked as failed, but its caller carries
// on.
void TestViewDialogs::writeSavedViews(const QList<QVariantList> &views, const QList<QVariantList> &items)
{
    const QString file = m_editor.env->path(QStringLiteral("Settings.db"));
    // The program's own start-up path: its settings connection, the creator, the loader.
    if (!QSqlDatabase::contains(connectionName(ConnectionKinds::Settings)))
        openSettingsConnection(ConnectionKinds::Settings);
    if (QFileInfo(file).size() == 0) // a fresh installation: no file, or an empty one
        SettingsCreator().createEditorSettingsDatabase(file);
    {
        // A connection of its own keeps these writes apart from the program's settings connection.
        // The enclosing block destroys the database and query objects before removeDatabase(),
        // which Qt requires for a connection no longer in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("viewsTest"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // The views are read after the room parameters that the database program copies in.
        QVERIFY(query.exec(QStringLiteral("DELETE FROM Room"))
                && query.exec(QStringLiteral("INSERT INTO Room (RoomID,Par) VALUES (1,2700)")));
        // Both tables are emptied first, so repeated calls within a test replace the views instead
        // of adding to them.
        QVERIFY(query.exec(QStringLiteral("DELETE FROM ViewItems")) && query.exec(QStringLiteral("DELETE FROM Views")));
        for (const QVariantList &v : views) {
            // Values are bound by position, so a view row needs exactly nine of them, from ViewID
            // to Srt.
            query.prepare(QStringLiteral("INSERT INTO Views (ViewID,Name,CurrView,XV,YV,ZV,Persp,CurrFilter,Srt) "
                                         "VALUES (?,?,?,?,?,?,?,?,?)"));
            for (const QVariant &value : v)
                query.addBindValue(value);
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
        for (const QVariantList &item : items) {
            // Three values to a row: the view, the index of the filter category and a flag, where
            // "1" hides the category and "0" leaves it shown.
            query.prepare(QStringLiteral("INSERT INTO ViewItems (ViewID,ViewItemCode,TransparencyFlag) VALUES (?,?,?)"));
            for (const QVariant &value : item)
                query.addBindValue(value);
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("viewsTest"));
    // Clears the presets in memory, so that what is found afterwards comes from the file just
    // written.
    setViewPresets(nullptr, 0);
    SettingsStore().loadConstantsRoomViews(file);
}

void TestViewDialogs::savedViewsThroughTheCommand()
{
    writeSavedViews({}, {});
    {
        // The block ends the answerer's life before the later part of the test opens a real dialog
        // with its own handler.
        DialogAnswerer answerer;
        answerer.button(QMessageBox::Ok);
        run(QStringLiteral("vibylist"));
        QCOMPARE(answerer.texts(),
                 QStringList{QStringLiteral("Нет настроек для видов. Возможно не был создан файл Views.db.\nПопробуйте "
                                            "зайти в базе в настройку видов и обновить текущее состояние.")});
    }

    // The second view keeps the direction and hides dimensions and texts.
    writeSavedViews({{1, QStringLiteral("Спереди"), 0, 0.0, -1.0, 0.0, 0, 1, 1},
                     {2, QStringLiteral("Без размеров"), 1, 0.0, 0.0, 1.0, 0, 0, 2}},
                    {{2, 19, QStringLiteral("1")}, {2, 20, QStringLiteral("1")}, {2, 3, QStringLiteral("0")}});
    QCOMPARE(viewPresetCount(), 2);
    // Starts with every category on, so each cleared bit must come from the view. Items 19 and 20
    // carry flag "1" and go off; item 3 carries "0" and stays on.
    m_editor.window->setViewFilter(QBitArray(DocumentCommon::ViewFilterSize, true));
    QStringList items;
    onNextModal("ViewByListDialog", [&items](QWidget *dialog) {
        auto *list = dialog->findChild<QComboBox *>();
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        // List positions count from 0 while captions count from 1, so index 1 is "2. Без
        // размеров".
        list->setCurrentIndex(1);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    run(QStringLiteral("vibylist"));
    QCOMPARE(items, (QStringList{QStringLiteral("1. Спереди"), QStringLiteral("2. Без размеров")}));
    QBitArray expected(DocumentCommon::ViewFilterSize, true);
    expected.clearBit(19);
    expected.clearBit(20);
    QCOMPARE(m_editor.window->viewFilter(), expected);
    // The presets are global, and later tests must not inherit these two views.
    setViewPresets(nullptr, 0);
}

void TestViewDialogs::projectSaveThroughTheCommand()
{
    writeSavedViews({}, {});
    {
        DialogAnswerer answerer;
        // With no saved views the project cannot be saved either: one error message appears in
        // place of the dialog.
        answerer.button(QMessageBox::Ok);
        run(QStringLiteral("saveproj"));
        QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Ошибка")});
    }
    writeSavedViews({{1, QStringLiteral("Спереди"), 0, 0.0, -1.0, 0.0, 0, 1, 1},
                     {2, QStringLiteral("Сверху"), 0, 0.0, 0.0, 1.0, 0, 1, 2}},
                    {});
    // Three cabinets, two alike; user attributes at 4/10 (the contact edges' place) and 4/11.
    const TDF_Label root = m_editor.window->document()->Main();
    for (const char *proto : {"Кухни 10 100 900", "Кухни 10 100 900", "Кухни 12 100 600"}) {
        const TDF_Label group = newObjectLabel(root, QStringLiteral("Group"));
        // The first number of the prototype text is what appears later as ProtoID: 10, 10 and 12.
        setTextAt(group, {ObjectPath::Attributes, ObjectPath::PrototypeData, 0}, QString::fromUtf8(proto));
        for (int position : {10, 11}) {
            setTextAt(group, {ObjectPath::Attributes, position}, QStringLiteral("Атрибут %1").arg(position));
            setRealAt(group, {ObjectPath::Attributes, position, 0}, 0.5);
        }
    }
    const QString project = m_editor.env->path(QStringLiteral("15.xml"));
    const QString result = m_editor.env->path(QStringLiteral("15.db"));
    // The save takes its target from the window's file name, and the result database appears
    // beside it under the same base name, 15.xml and 15.db.
    m_editor.window->setFileName(project);

    // Cancel writes nothing.
    onNextModal("SaveByListDialog", [](QWidget *dialog) {
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    });
    run(QStringLiteral("saveproj"));
    // Neither the project nor the result database may exist yet, which also makes their later
    // presence the work of the accepted save.
    QVERIFY(!QFile::exists(project) && !QFile::exists(result));

    QStringList boxes;
    int titleRoom = 0;
    onNextModal("SaveByListDialog", [&boxes, &titleRoom](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Сохранить проект"));
        // Two short view names make no narrow window: its frame shows the title whole.
        titleRoom = dialog->width() - QFontMetrics(dialog->font()).horizontalAdvance(dialog->windowTitle());
        for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
            boxes << box->text();
        // No box is ticked, so the project is saved with an empty list of chosen views.
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    run(QStringLiteral("saveproj"));
    QCOMPARE(boxes, (QStringList{QStringLiteral("Спереди"), QStringLiteral("Сверху")}));
    QVERIFY2(titleRoom >= 110, qPrintable(QString::number(titleRoom)));
    QVERIFY(!m_editor.window->isModified());
    Handle(TDocStd_Document) saved;
    // Reading the file back as an XML document shows that the save produced a usable project and
    // not merely a file.
    openOcafDocument(saved, project, XmlFormatType);
    QVERIFY(!saved.IsNull());
    closeOcafDocument(saved);

    // Returns the first column of every row. The connection is opened anew for each query and its
    // objects die in the inner block before removal. A failed open or query gives an empty list,
    // which then fails the comparison.
    const auto rows = [&result](const QString &sql) {
        QStringList found;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("resultTest"));
            db.setDatabaseName(result);
            db.open();
            QSqlQuery query(db);
            query.exec(sql);
            while (query.next())
                found << query.value(0).toString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("resultTest"));
        return found;
    };
    // Equal prototype texts share one ObjID but keep separate positions: the two "Кухни 10 100
    // 900" cabinets are object 0 at positions 1 and 2, and the third is object 1 at position 3.
    QCOMPARE(rows("SELECT ObjID || ':' || Position || ':' || ProtoID FROM ExpProto ORDER BY Position"),
             (QStringList{"0:1:10", "0:2:10", "1:3:12"}));
    // Only the attribute at 11 is exported; the one at 10 is left out. That makes one row per
    // cabinet, two of them under the shared object 0.
    QCOMPARE(rows("SELECT ObjID || ':' || ParamName || ':' || ParamValue FROM ExpProtoUserData"),
             (QStringList{QStringLiteral("0:Атрибут 11:0.5"), QStringLiteral("0:Атрибут 11:0.5"),
                          QStringLiteral("1:Атрибут 11:0.5")}));

    // Saving again, through the command that then closes the editor, replaces the rows.
    const TDF_Label fourth = newObjectLabel(root, QStringLiteral("Group"));
    // The fourth group has a prototype but no user attributes, so it must add a position and no
    // user data.
    setTextAt(fourth, {ObjectPath::Attributes, ObjectPath::PrototypeData, 0}, QStringLiteral("Прочее 7"));
    onNextModal("SaveByListDialog", [](QWidget *dialog) {
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    run(QStringLiteral("saveandquit"));
    // Appending would have left seven rows, three old and four new; four show that the earlier
    // result was replaced.
    QCOMPARE(rows("SELECT Position FROM ExpProtoData ORDER BY Position"), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(rows("SELECT COUNT(*) FROM ExpProtoUserData"), QStringList{"3"});
    setViewPresets(nullptr, 0);
}

void TestViewDialogs::renderParametersResetInOneStep()
{
    // A view of another driver: the window works on a record of its own.
    auto *window = new FRenderParams(Handle(V3d_View)(), false);
    auto *depth = window->findChild<QSpinBox *>(QStringLiteral("RaytracingDepth"));
    QCOMPARE(depth->minimum(), 1);
    QCOMPARE(depth->maximum(), 99);
    auto *box = window->findChild<QDialogButtonBox *>();
    // Reset has to bring all controls to their defaults at once, with nothing else pressed.
    box->button(QDialogButtonBox::Reset)->click();
    const auto checked = [window](const char *name) {
        return window->findChild<QCheckBox *>(QString::fromLatin1(name))->isChecked();
    };
    QVERIFY(checked("IsShadowEnabled") && checked("IsReflectionEnabled") && checked("IsTextureEnvRefl")
            && checked("IsImperfect"));
    QVERIFY(!checked("IsTextureEnv") && !checked("IsAmbientOcclusionEnabled"));
    QCOMPARE(depth->value(), 5);
    QCOMPARE(window->findChild<QComboBox *>(QStringLiteral("hwBox"))->currentIndex(), 0);

    // A second window shows what the first one wrote.
    auto *second = new FRenderParams(Handle(V3d_View)(), false);
    QVERIFY(second->findChild<QCheckBox *>(QStringLiteral("IsShadowEnabled"))->isChecked());
    // There is no confirming step: the value is shared as soon as it changes, so a third window
    // opened while this one still exists already shows 7.
    second->findChild<QSpinBox *>(QStringLiteral("RaytracingDepth"))->setValue(7);
    auto *third = new FRenderParams(Handle(V3d_View)(), false);
    QCOMPARE(third->findChild<QSpinBox *>(QStringLiteral("RaytracingDepth"))->value(), 7);
    // These windows were never shown or closed, so the test destroys them itself.
    delete window;
    delete second;
    delete third;
}

void TestViewDialogs::insertPictureSizes()
{
    const QString folder = m_editor.env->tempDir();
    // Picture size first, then the size the dialog should propose. The longer side is limited to
    // 2000 and the other follows: 4000x3000 is halved to 2000x1500, and 3000x5000 is scaled by 0.4
    // to 1200x2000.
    struct Case {
        int width, height, shownX, shownY;
    } cases[] = {{800, 600, 800, 600}, {4000, 3000, 2000, 1500}, {3000, 5000, 1200, 2000}};
    for (const Case &c : cases) {
        AppendImage dialog(writePicture(folder, QStringLiteral("p.png"), c.width, c.height));
        QCOMPARE(dialog.findChild<QSpinBox *>(QStringLiteral("aImageSizeX"))->value(), c.shownX);
        QCOMPARE(dialog.findChild<QSpinBox *>(QStringLiteral("aImageSizeY"))->value(), c.shownY);
    }

    AppendImage dialog(writePicture(folder, QStringLiteral("p.png"), 800, 600));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Добавить изображение"));
    auto *x = dialog.findChild<QSpinBox *>(QStringLiteral("aImageSizeX"));
    auto *y = dialog.findChild<QSpinBox *>(QStringLiteral("aImageSizeY"));
    x->setValue(400);
    // With the proportion kept, 400 * 600 / 800 gives 300.
    QCOMPARE(y->value(), 300);
    y->setValue(301);
    // The correction goes one way only: 301 * 800 / 600 changes X, and Y stays at the 301 that was
    // entered.
    QCOMPARE(x->value(), 401); // 401.33 truncated
    auto *keep = dialog.findChild<QCheckBox *>(QStringLiteral("aspectRatio"));
    keep->click();
    x->setValue(1000);
    QCOMPARE(y->value(), 301);
    keep->click(); // the proportion fixed at opening
    // Turning the option on again recomputes Y from X with the picture's ratio, 1000 * 600 / 800,
    // and not with the 1000 to 301 set while it was off.
    QCOMPARE(y->value(), 750);

    // The button pressed both picks the plane and closes the dialog, so no separate OK is
    // involved.
    onNextModal("AppendImage", [](QWidget *d) { d->findChild<QPushButton *>(QStringLiteral("Left"))->click(); });
    QCOMPARE(dialog.exec(), 1);
    QCOMPARE(dialog.plane, 3);
    QCOMPARE(dialog.sizeX, 1000);
    QCOMPARE(dialog.sizeY, 750);

    AppendImage cancelled(writePicture(folder, QStringLiteral("q.png"), 80, 60));
    onNextModal("AppendImage", [](QWidget *d) { d->findChild<QPushButton *>(QStringLiteral("Cancel"))->click(); });
    QCOMPARE(cancelled.exec(), 0);
    // Zero means that no plane was chosen.
    QCOMPARE(cancelled.plane, 0);
}

void TestViewDialogs::insertPictureRefusesUnreadableFile()
{
    const QString file = m_editor.env->tempDir() + QStringLiteral("/broken.png");
    QFile broken(file);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closed first so that the bytes are on disk when the dialog tries to read them.
    broken.close();
    AppendImage dialog(file);
    // The failure is already known after construction, but the message appears only in exec(),
    // which then returns 0.
    QVERIFY(!dialog.pictureLoaded());
    DialogAnswerer answerer;
    answerer.button(QMessageBox::Ok);
    QCOMPARE(dialog.exec(), 0);
    QCOMPARE(answerer.count(), 1);
    QVERIFY(answerer.texts().first().startsWith(QStringLiteral("Не удалось загрузить изображение")));
    QCOMPARE(dialog.plane, 0);
}

void TestViewDialogs::imageSizeDefaultsAndPresets()
{
    {
        // Accepted untouched, so the fields checked below are the defaults a caller receives.
        GetImageSizes dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Размер изображения"));
        onNextModal("GetImageSizes", [](QWidget *d) {
            d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(dialog.screenSize);
        QVERIFY(dialog.directCapture);
        QCOMPARE(dialog.imageWidth, 2000);
        QCOMPARE(dialog.imageHeight, 2000);
        QCOMPARE(dialog.quality, -1);
    }
    GetImageSizes dialog;
    // Shown without exec(), so the test keeps control and can send real mouse clicks to the
    // window.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, brvtest::kPatienceMs));
    auto *screen = dialog.findChild<QGroupBox *>(QStringLiteral("screenBox"));
    auto *manual = dialog.findChild<QGroupBox *>(QStringLiteral("manualBox"));
    // Clicking the checked group's own box leaves it checked; the other one swaps them.
    QTest::mouseClick(screen, Qt::LeftButton, {}, QPoint(12, 8));
    QVERIFY(screen->isChecked() && !manual->isChecked());
    QTest::mouseClick(manual, Qt::LeftButton, {}, QPoint(12, 8));
    QVERIFY(!screen->isChecked() && manual->isChecked());
    auto *sizes = dialog.findChild<QComboBox *>(QStringLiteral("aImageSizes"));
    QCOMPARE(sizes->currentIndex(), 3);
    // Choosing a preset fills both size fields; the first one gives 250 by 250.
    dialog.changeImageSize(0);
    QCOMPARE(dialog.findChild<QSpinBox *>(QStringLiteral("aImageSizeX"))->value(), 250);
    QCOMPARE(dialog.findChild<QSpinBox *>(QStringLiteral("aImageSizeY"))->value(), 250);
    // Width and height are independent here: after this change the width is still 250.
    dialog.findChild<QSpinBox *>(QStringLiteral("aImageSizeY"))->setValue(300);
    dialog.findChild<QRadioButton *>(QStringLiteral("x2"))->setChecked(true);
    // The public result fields are read only after OK, which fills them even though the dialog was
    // not run through exec().
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    QVERIFY(!dialog.screenSize);
    QVERIFY(!dialog.directCapture);
    QCOMPARE(dialog.imageWidth, 250);
    QCOMPARE(dialog.imageHeight, 300);
}

// Supplies a main() with the QApplication that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestViewDialogs)
#include "tst_viewdialogs.moc"
