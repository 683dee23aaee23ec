// Prototype libraries read into the registry, prototypes placed and rebuilt by their
// macros through the script functions, the parameter dialog, and the catalogue insert.
#include "interiortestsupport.h"
#include "tests/support/patience.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/macroparameters.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/protolibrary.h"
#include "editor/core/protoregistry.h"
#include "editor/core/prototyperebuild.h"
#include "editor/core/settingsstore.h"
#include "editor/dialogs/attributecolorwidget.h"
#include "editor/interior/addprotodialog.h"
#include "editor/interior/editprotodialog.h"
#include "editor/interior/groupeditprotodialog.h"
#include "editor/interior/interiorregistry.h"
#include "editor/interior/interiorscript.h"
#include "editor/interior/protoplacement.h"
#include "editor/modeling/groupcommand.h"
#include "editor/modeling/modelcommon.h"
#include "editor/modeling/modelingregistry.h"
#include "editor/script/macroengine.h"
#include "editor/script/scriptsupport.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/editorfixture.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>

using namespace interiortest;

namespace {

// Stands in for grouping and the prototype attributes a real prototype macro writes:
// makeProto(member, group name, prototype string, rebuild mode) groups the member, marks
// the group as a prototype and records it in the object index.
QScriptValue makeProto(QScriptContext *context, QScriptEngine *)
{
    const TDF_Label root = macroAnalizer()->rootLabel();
    const TDF_Label member = findObjectInTags(root, scriptObjectTags(), context->argument(0).toString());
    int tag = 0;
    createGroupObject(tag, root, {member.Tag()}, context->argument(1).toString());
    const TDF_Label group = objectLabel(root, tag);
    setPrototypeMarker(group, QStringLiteral("Proto"), context->argument(3).toNumber());
    setPrototypeString(group, QStringLiteral("ProtoInfo"), context->argument(2).toString());
    appendScriptObject(context->argument(1).toString(), tag);
    return QScriptValue(false);
}

const char *const CabinetMacro =
    "var S = GetPar('S', 600);\n"
    "if (S < 900) {\n"
    "  box(0, 0, 0, S, 500, 700);\n"
    "  makeProto(Last(), FindFreeName('Шкаф'), GetPar('CurrentProtoInfo', ''), GetPar('Mode', 0));\n"
    "}\n";

double minX(const TDF_Label &group)
{
    Bnd_Box box;
    BRepBndLib::AddOptimal(groupCompound(group), box, false, false);
    return box.CornerMin().X();
}

double sizeX(const TDF_Label &group)
{
    Bnd_Box box;
    BRepBndLib::AddOptimal(groupCompound(group), box, false, false);
    return box.CornerMax().X() - box.CornerMin().X();
}

} // namespace

class TestPrototypes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void libraryReader();
    void parameterTypes_data();
    void parameterTypes();
    void valueLists();
    void laterLibraryReplacesPrototype();
    void addProtoPlacesAndNamesThePiece();
    void addProtoRefusals_data();
    void addProtoRefusals();
    void failedMacroMovesNothing();
    void loadConstants();
    void setParWritesThePrototypeString();
    void roomFunction();
    void dialogRejectsBadEntries();
    void dialogRebuildsInOneUndoStep();
    void dialogWidgets();
    void shippedPrototypesShowTheirSizes_data();
    void shippedPrototypesShowTheirSizes();
    void dialogRefusals_data();
    void dialogRefusals();
    void rebuildThatBuildsNothingKeepsOldPiece();
    void rebuildByName();
    void editProtoFunction();
    void catalogueInsert();
    void addProtoDialog();
    void dialogOnErasedPiece();
    void integerEntryWithComma();
    void groupDialogWarnings_data();
    void groupDialogWarnings();
    void groupDialogRebuildsEveryPiece();
    void addProtoDialogWithoutLibrary();

private:
    TDF_Label root() { return m_editor.facade->rootLabel(); }
    bool run(const QString &program);
    void writeLibrary(const QString &file, const QStringList &extra = {});
    TDF_Label placed();
    EditProtoDialog *openDialog(const TDF_Label &object);
    QLineEdit *realEdit(EditProtoDialog *dialog, int parId);

    brvtest::EditorFixture m_editor;
    Handle(TDocStd_Document) m_document;
    int m_macros = 0;
};

void TestPrototypes::initTestCase()
{
    registerInteriorScriptFunctions();
    m_editor.start();
    registerModelingBuilders();
    registerInteriorBuilders();
    QScriptEngine &engine = macroEngine()->scriptEngine();
    engine.globalObject().setProperty(QStringLiteral("makeProto"), engine.newFunction(makeProto));
    m_editor.env->writeFile(QStringLiteral("lib/Shkaf.smac"), QByteArray("\xEF\xBB\xBF") + CabinetMacro);
    QImage picture(60, 90, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    QVERIFY(picture.save(m_editor.env->path(QStringLiteral("lib/shkaf.png"))));
    m_editor.env->writeFile(QStringLiteral("lib/Broken.smac"), "\xEF\xBB\xBFthrow new Error('сломан');\n");
}

void TestPrototypes::cleanupTestCase()
{
    m_editor.stop();
}

void TestPrototypes::init()
{
    clearProtoRegistry();
    protoInfos().clear();
    groupParameterNames().clear();
    writeLibrary(m_editor.env->path(QStringLiteral("lib/Kitchen.v2.db")));
    openSettingsConnection(ConnectionKinds::Proto);
    loadPrototypeLibrary(m_editor.env->path(QStringLiteral("lib/Kitchen.v2.db")));
    closeSettingsConnection(ConnectionKinds::Proto);
    newOcafDocument(m_document, XmlFormatType);
    prepareObjectRoot(m_document->Main());
    m_document->SetUndoLimit(10);
    m_editor.facade->setActiveDocument(m_document);
    m_editor.frame.history.clear();
}

void TestPrototypes::cleanup()
{
    QList<QPointer<QWidget>> dialogs;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<EditProtoDialog *>(w) || qobject_cast<GroupEditProtoDialog *>(w))
            dialogs << w;
    for (const QPointer<QWidget> &w : dialogs)
        delete w.data();
    m_editor.facade->setActiveDocument(Handle(TDocStd_Document)());
    closeOcafDocument(m_document);
}

void TestPrototypes::writeLibrary(const QString &file, const QStringList &extra)
{
    QFile::remove(file);
    QStringList sql = {
        "CREATE TABLE Proto (ProtoID INTEGER, ProtoName TEXT, ProtoPic TEXT, ProtoOMacro TEXT, ProtoSort INTEGER)",
        "CREATE TABLE ProtoParam (ProtoID INTEGER, ParID INTEGER, ParName TEXT, ParPromt TEXT, ParType INTEGER, "
        "DefValue REAL, MinValue REAL, MaxValue REAL, ParSort INTEGER)",
        "CREATE TABLE ProtoValue (ParID INTEGER, TValue TEXT, Value INTEGER, SubstSort INTEGER)",
        "INSERT INTO Proto VALUES (17, 'Шкаф', 'shkaf.png', 'Shkaf', 1), (18, 'Пустой', '', 'Shkaf', 2), "
        "(19, 'Типы', '', 'Shkaf', 3), (20, 'Сломанный', '', 'Broken', 4)",
        "INSERT INTO ProtoParam VALUES (17, 101, 'S', 'Ширина', 1, 600, 300, 1200, 1), "
        "(17, 102, 'Glass', 'Стекло', 3, 1, NULL, NULL, 2), (17, 103, 'N', 'Полки', 2, 7, NULL, NULL, 3), "
        "(17, 104, 'Door', 'Дверь', 4, 2, NULL, NULL, 4), (17, 105, 'Colour', 'Цвет', -2, 5, NULL, NULL, 5), "
        "(17, 106, 'Hidden', '', 1, 50, NULL, NULL, 6), (17, 107, 'Mode', 'Режим', 2, 0, 0, 5, 7), "
        "(19, 201, 'R', 'Вещ', 1, 12.5, NULL, NULL, 1), (19, 202, 'I', 'Цел', 2, 12.5, NULL, NULL, 2), "
        "(19, 203, 'B', 'Да', 3, 12.5, NULL, NULL, 3), (19, 204, 'C', 'Цвет', -2, 6, NULL, NULL, 4), "
        "(19, 205, 'E', 'Пусто', 4, 0, NULL, NULL, 5), (20, 301, 'S', 'Ширина', 1, 600, NULL, NULL, 1)",
        "INSERT INTO ProtoValue VALUES (104, 'A', 1, 1), (104, 'BBB', 2, 2), (104, 'CCC', 3, 3), (104, 'D', 2, 4), "
        "(-2, 'Белый', 5, 1), (-2, 'Чёрный', 6, 2)"};
    QVERIFY(brvtest::SqliteFixture::create(file, sql + extra));
}

bool TestPrototypes::run(const QString &program)
{
    QString file = m_editor.env->path(QStringLiteral("run%1.smac").arg(++m_macros));
    m_editor.env->writeFile(QStringLiteral("run%1.smac").arg(m_macros), "\xEF\xBB\xBF" + program.toUtf8());
    return m_editor.facade->runMacroFile(file, false, true);
}

TDF_Label TestPrototypes::placed()
{
    const QVector<int> tags = m_editor.facade->prototypeObjectTags();
    return tags.isEmpty() ? TDF_Label() : objectLabel(root(), tags.last());
}

void TestPrototypes::libraryReader()
{
    QVERIFY(protoInfos().contains(17));
    const ProtoInfo info = protoInfos().value(17);
    QCOMPARE(info.protoName, QStringLiteral("Шкаф"));
    QCOMPARE(info.protoOMacro, QStringLiteral("Shkaf"));
    QCOMPARE(info.libraryFile, m_editor.env->path(QStringLiteral("lib/Kitchen.v2.db")));
    QCOMPARE(protoParameterCount(17), 7);
    QCOMPARE(protoParameters(17)[0].ParName, QStringLiteral("S"));
    QCOMPARE(protoParameters(17)[0].MinValue.toDouble(), 300.0);
    QVERIFY(protoParameters(17)[1].MinValue.isEmpty());
    // A prototype without parameters has no table.
    QVERIFY(protoInfos().contains(18));
    QVERIFY(!protoParameters(18));
    QCOMPARE(protoParameterCount(18), 0);
    QVERIFY(!protoParameters(999));

    // An empty Proto table registers nothing.
    clearProtoRegistry();
    protoInfos().clear();
    const QString empty = m_editor.env->path(QStringLiteral("lib/Empty.db"));
    QVERIFY(brvtest::SqliteFixture::create(empty, {"CREATE TABLE Proto (ProtoID INTEGER, ProtoName TEXT, ProtoPic TEXT, "
                                                   "ProtoOMacro TEXT, ProtoSort INTEGER)"}));
    openSettingsConnection(ConnectionKinds::Proto);
    loadPrototypeLibrary(empty);
    closeSettingsConnection(ConnectionKinds::Proto);
    QVERIFY(protoInfos().isEmpty());
}

void TestPrototypes::parameterTypes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("real") << 0 << QVariant(12.5);
    QTest::newRow("integer") << 1 << QVariant(12);
    QTest::newRow("yes/no") << 2 << QVariant(true);
    QTest::newRow("group") << 3 << QVariant(6);
}

void TestPrototypes::parameterTypes()
{
    QFETCH(int, index);
    QFETCH(QVariant, value);
    const QVariant loaded = protoParameters(19)[index].value;
    QCOMPARE(loaded.type(), value.type());
    QCOMPARE(loaded, value);
}

void TestPrototypes::valueLists()
{
    QCOMPARE(valueListModel(104)->stringList(), QStringList({"A", "BBB", "CCC", "D"}));
    QCOMPARE(valueListWidth(104), QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("BBB")) + 25);
    QCOMPARE(valueListIndex(104, 2), 1);   // the first of two entries holding 2
    QCOMPARE(valueListValue(104, 2), 3);
    QCOMPARE(valueListIndex(104, 9), -1);
    // Two prototypes share the group list under its negative key.
    QVERIFY(hasValueList(-2));
    QCOMPARE(valueListValues(-2), QVector<int>({5, 6}));
    // A list parameter without rows has an empty list of width 25.
    QVERIFY(hasValueList(205));
    QCOMPARE(valueListModel(205)->rowCount(), 0);
    QCOMPARE(valueListWidth(205), 25);
    QCOMPARE(valueListIndex(555, 1), -1);
    QCOMPARE(valueListWidth(555), 0);
    QVERIFY(!valueListModel(555));
}

void TestPrototypes::laterLibraryReplacesPrototype()
{
    const QString second = m_editor.env->path(QStringLiteral("lib/Other.db"));
    QFile::remove(second);
    QVERIFY(brvtest::SqliteFixture::create(second, {
        "CREATE TABLE Proto (ProtoID INTEGER, ProtoName TEXT, ProtoPic TEXT, ProtoOMacro TEXT, ProtoSort INTEGER)",
        "CREATE TABLE ProtoParam (ProtoID INTEGER, ParID INTEGER, ParName TEXT, ParPromt TEXT, ParType INTEGER, "
        "DefValue REAL, MinValue REAL, MaxValue REAL, ParSort INTEGER)",
        "CREATE TABLE ProtoValue (ParID INTEGER, TValue TEXT, Value INTEGER, SubstSort INTEGER)",
        "INSERT INTO Proto VALUES (17, 'Новый шкаф', 'p.png', 'Other', 1)",
        "INSERT INTO ProtoParam VALUES (17, 501, 'W', 'Ширина', 1, 400, NULL, NULL, 1)",
        "INSERT INTO ProtoValue VALUES (-2, 'Красный', 9, 1)"}));
    openSettingsConnection(ConnectionKinds::Proto);
    loadPrototypeLibrary(second);
    closeSettingsConnection(ConnectionKinds::Proto);
    QCOMPARE(protoInfos().value(17).protoName, QStringLiteral("Новый шкаф"));
    QCOMPARE(protoInfos().value(17).libraryFile, second);
    QCOMPARE(protoParameterCount(17), 1);
    QCOMPARE(valueListValues(-2), QVector<int>({5, 6}));
}

void TestPrototypes::addProtoPlacesAndNamesThePiece()
{
    QVERIFY(run(QStringLiteral("AddProto(17, 1000, 0, 0);\nhistory('последний ' + Last());\n")));
    const TDF_Label piece = placed();
    QVERIFY(!piece.IsNull());
    QCOMPARE(driverName(piece), QStringLiteral("Group"));
    QCOMPARE(prototypeString(piece), QStringLiteral("Kitchen 17"));
    QVERIFY(m_editor.frame.history.contains(QStringLiteral("последний ") + ::objectName(piece)));
    QVERIFY(std::fabs(minX(piece) - 1000) < 1e-6);
    QVERIFY(std::fabs(sizeX(piece) - 600) < 1e-6);
    // A fractional number names the prototype it truncates to; 0, 0, 0 leaves the piece.
    QVERIFY(run(QStringLiteral("AddProto(17.9, 0, 0, 0);")));
    QCOMPARE(m_editor.facade->prototypeObjectTags().size(), 2);
    QVERIFY(std::fabs(minX(placed())) < 1e-6);
    // Only the prototype's own variables are left.
    QCOMPARE(macroVariables().value(QStringLiteral("ProtoPath")).toString(), m_editor.env->path(QStringLiteral("lib/")));
    QCOMPARE(macroVariables().value(QStringLiteral("S")).toDouble(), 600.0);
}

void TestPrototypes::addProtoRefusals_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("message");
    const QString usage = QStringLiteral("Не хватает параметров для добавления прототипа\nКоманда AddProto. "
                                         "Минимальное количество параметров - 4,\nсреди которых номер прототипа "
                                         "и координаты его установки.");
    QTest::newRow("unknown") << "AddProto(999, 0, 0, 0)" << "Не найден библиотечный элемент.\nНичего не создали.";
    QTest::newRow("no parameters") << "AddProto(18, 0, 0, 0)" << "Пустая библиотека прототипов.\nНичего не создали.";
    QTest::newRow("three arguments") << "AddProto(17, 0, 0)" << usage;
    QTest::newRow("number as text") << "AddProto('17', 0, 0, 0)" << usage;
}

void TestPrototypes::addProtoRefusals()
{
    QFETCH(QString, call);
    QFETCH(QString, message);
    QVERIFY(run(QStringLiteral("try { %1; } catch (e) { history('ошибка: ' + e.message); }").arg(call)));
    QVERIFY2(m_editor.frame.history.contains(QStringLiteral("ошибка: ") + message), qPrintable(m_editor.frame.history.join('|')));
    QVERIFY(m_editor.facade->objectTags().isEmpty());
}

void TestPrototypes::failedMacroMovesNothing()
{
    QVERIFY(run(QStringLiteral("box(0, 0, 0, 100, 100, 100);")));
    const int keep = m_editor.facade->lastObjectTag();
    ModalSteps steps;
    steps.press(QStringLiteral("OK"));
    QVERIFY(run(QStringLiteral("AddProto(20, 500, 0, 0);")));
    QCOMPARE(steps.pending(), 0);
    QCOMPARE(steps.titles.value(0), QStringLiteral("Ошибка выполнения"));
    QCOMPARE(m_editor.facade->lastObjectTag(), keep);
    Bnd_Box box;
    BRepBndLib::AddOptimal(objectShape(objectLabel(root(), keep)), box, false, false);
    QVERIFY(std::fabs(box.CornerMin().X()) < 1e-6);
    QVERIFY(m_editor.frame.history.join('\n').contains(QStringLiteral("завершилось неудачей")));
}

void TestPrototypes::loadConstants()
{
    const QString file = m_editor.env->path(QStringLiteral("tmp.db"));
    QVERIFY(brvtest::SqliteFixture::create(file, {
        "CREATE TABLE TempConstants (VARSETID INTEGER, VARNAME TEXT, VARVALUE TEXT)",
        "INSERT INTO TempConstants VALUES (3, 'S', '800'), (3, 'Name', 'Дуб'), (4, 'S', '100')"}));
    QVERIFY(run(QStringLiteral("LoadConstants('%1', 3); history('S=' + GetPar('S', 0));").arg(file)));
    QVERIFY(m_editor.frame.history.contains(QStringLiteral("S=800")));
    QVERIFY(run(QStringLiteral("try { LoadConstants('%1', 3); } catch (e) { history(e.message); }\n"
                               "history('S=' + GetPar('S', 0));").arg(m_editor.env->path(QStringLiteral("none.db")))));
    QVERIFY(m_editor.frame.history.contains(QStringLiteral("Указанный файл не существует\nКоманда LoadConstants.")));
    QCOMPARE(m_editor.frame.history.count(QStringLiteral("S=800")), 2);
    // Placing a prototype afterwards replaces the loaded constants.
    QVERIFY(run(QStringLiteral("AddProto(17, 0, 0, 0);")));
    QVERIFY(!macroVariables().contains(QStringLiteral("Name")));
}

void TestPrototypes::setParWritesThePrototypeString()
{
    setMacroVariables({{QStringLiteral("CurrentProtoInfo"), QStringLiteral("Kitchen 17 102 1")}});
    QVERIFY(run(QStringLiteral("SetPar('S', 700); SetPar('Glass', 0); SetPar('Other', 5);")));
    QCOMPARE(macroVariables().value(QStringLiteral("CurrentProtoInfo")).toString(), QStringLiteral("Kitchen 17 102 0 101 700"));
}

void TestPrototypes::roomFunction()
{
    QVERIFY(run(QStringLiteral("room(3000, 2700, 4000, 2130);")));
    QVERIFY(m_editor.frame.history.contains(
        QStringLiteral("Команда: комната\nРезультат: Создали комнату по размерам: 3000 2700 4000. Уров нав: 2130")));
    QCOMPARE(m_editor.facade->objectTags().size(), 14);
}

EditProtoDialog *TestPrototypes::openDialog(const TDF_Label &object)
{
    bool ok = false;
    auto *dialog = new EditProtoDialog(object, &ok);
    if (!ok) {
        delete dialog;
        return nullptr;
    }
    dialog->show();
    return dialog;
}

QLineEdit *TestPrototypes::realEdit(EditProtoDialog *dialog, int parId)
{
    for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
        if (edit->property("ParID").toInt() == parId)
            return edit;
    return nullptr;
}

void TestPrototypes::dialogRejectsBadEntries()
{
    QVERIFY(run(QStringLiteral("AddProto(17, 0, 0, 0);")));
    EditProtoDialog *dialog = openDialog(placed());
    QVERIFY(dialog);
    QLineEdit *width = realEdit(dialog, 101);
    QVERIFY(width);
    QCOMPARE(width->text(), QStringLiteral("600"));
    // The dialog's own words, the limit as the library stores it.
    const QString notNumber = QStringLiteral("Введено некорректное значение параметра [Ширина].\nДопускаются только числа.");
    const QString below = QStringLiteral("Введено некорректное значение параметра [Ширина].\n[Ширина] не может быть меньше "
                                         "[300].\nДля изменения нижнего предела используйте\nБазу прототипов.");
    const QString above = QStringLiteral("Введено некорректное значение параметра [Ширина].\n[Ширина] не может быть больше "
                                         "[1200].\nДля изменения верхнего предела используйте\nБазу прототипов.");
    const struct { const char *text; QString message; } entries[] = {
        {"1 000e0", notNumber}, {"0x10", notNumber}, {"inf", notNumber}, {"nan", notNumber}, {"шесть", notNumber}, {"", notNumber},
        {"2,5", below}, {"200", below}, {"1e-9", below}, {"-99999999999999999999", below},
        {"1 300", above}, {"99999999999999999999", above}};
    for (const auto &entry : entries) {
        ModalSteps steps;
        steps.press(QStringLiteral("Исправить"));
        width->setText(QString::fromUtf8(entry.text));
        emit width->editingFinished();
        QCOMPARE(steps.pending(), 0);
        QCOMPARE(steps.titles.value(0), QStringLiteral("Данные пользователя"));
        QCOMPARE(steps.texts.value(0), entry.message);
        QCOMPARE(width->text(), QStringLiteral("600"));
        QVERIFY(!dialog->currentValues().contains(101));
    }
    // The limits themselves are accepted, and a number as a person writes it.
    for (const auto &taken :
         QList<QPair<QString, double>>{{"300", 300}, {"1 200", 1200}, {"1e3", 1000}, {"650,5", 650.5}, {"700.25", 700.25}}) {
        width->setText(taken.first);
        emit width->editingFinished();
        QCOMPARE(dialog->currentValues().value(101).toDouble(), taken.second);
    }
    QCOMPARE(width->text(), QStringLiteral("700,25"));
}

void TestPrototypes::dialogRebuildsInOneUndoStep()
{
    QVERIFY(run(QStringLiteral("AddProto(17, 0, 0, 0);")));
    const TDF_Label old = placed();
    const int oldTag = old.Tag();
    EditProtoDialog *dialog = openDialog(old);
    QLineEdit *width = realEdit(dialog, 101);
    width->setText(QStringLiteral("800"));
    emit width->editingFinished();
    QPushButton *next = nullptr;
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("Далее"))
            next = b;
    QVERIFY(next);
    QPointer<EditProtoDialog> guard(dialog);
    QTest::mouseClick(next, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
    const TDF_Label rebuilt = placed();
    QVERIFY(rebuilt.Tag() != oldTag);
    QVERIFY(!isObjectLabel(objectLabel(root(), oldTag)));
    // The same piece rebuilt keeps its name, though its macro found the name taken.
    QCOMPARE(::objectName(rebuilt), QStringLiteral("Шкаф"));
    QCOMPARE(prototypeString(rebuilt), QStringLiteral("Kitchen 17 101 800"));
    QVERIFY(std::fabs(sizeX(rebuilt) - 800) < 1e-6);
    QCOMPARE(macroVariables().value(QStringLiteral("Hidden")).toDouble(), 50.0);
    m_editor.facade->Undo();
    QVERIFY(isObjectLabel(objectLabel(root(), oldTag)));
    QCOMPARE(m_editor.facade->prototypeObjectTags(), QVector<int>{oldTag});
    QVERIFY(std::fabs(sizeX(objectLabel(root(), oldTag)) - 600) < 1e-6);
}

void TestPrototypes::dialogWidgets()
{
    groupParameterNames().insert(QStringLiteral("Colour"));
    QVERIFY(run(QStringLiteral("AddProto(17, 0, 0, 0);")));
    setPrototypeString(placed(), QStringLiteral("ProtoInfo"), QStringLiteral("Kitchen 17 102 0 104 7 103 150"));
    EditProtoDialog *dialog = openDialog(placed());
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Шкаф"));
    auto *tabs = dialog->findChild<QTabWidget *>();
    QVERIFY(tabs);
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    QCOMPARE(titles, QStringList({"Габарит", "Конструктив", "Групповые"}));
    // The empty prompt gets no widget.
    QVERIFY(!realEdit(dialog, 106));
    // An integer without limits is not held in 0..99; one with limits keeps them.
    QSpinBox *shelves = nullptr, *mode = nullptr;
    for (QSpinBox *spin : dialog->findChildren<QSpinBox *>())
        (spin->property("ParID").toInt() == 103 ? shelves : mode) = spin;
    QCOMPARE(shelves->value(), 150);
    QVERIFY(shelves->maximum() > 100000 && shelves->minimum() < 0);
    QCOMPARE(mode->maximum(), 5);
    // Past the cap of a typed number, the refusal says that the parameter sets no limit.
    {
        brvtest::DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        shelves->setFocus();
        shelves->findChild<QLineEdit *>()->selectAll();
        QTest::keyClicks(shelves, QStringLiteral("1000000000"));
        QTest::keyClick(shelves, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
        QVERIFY2(answers.texts().first().contains(QStringLiteral("Верхний предел не задан, и число ограничено наибольшим "
                                                                 "вводимым: 999\u00A0999\u00A0999,99.")),
                 qPrintable(answers.texts().first()));
        QCOMPARE(shelves->value(), 150);
    }
    auto *glass = dialog->findChild<QCheckBox *>();
    QVERIFY(!glass->isChecked());
    glass->click();
    QCOMPARE(dialog->currentValues().value(102).toInt(), 1);
    QComboBox *door = nullptr, *colour = nullptr;
    for (QComboBox *combo : dialog->findChildren<QComboBox *>())
        (combo->property("ParID").toInt() == 104 ? door : colour) = combo;
    QCOMPARE(door->currentIndex(), -1);   // 7 is not in the list
    QCOMPARE(colour->currentText(), QStringLiteral("Белый"));
    QCOMPARE(colour->property("ValuesID").toInt(), -2);
    emit door->activated(2);
    QCOMPARE(dialog->currentValues().value(104).toInt(), 3);
    // The scene materials panel comes and goes; the picture stays right of the parameters.
    auto *picture = dialog->findChild<QLabel *>(QStringLiteral("protoPicture"));
    QVERIFY(picture);
    for (int i = 0; i < 2; ++i) {
        dialog->displayAttribs(true);
        QVERIFY(dialog->findChild<QGroupBox *>(QStringLiteral("sceneMaterials")));
        QVERIFY(dialog->widget()->height() >= 500);
        dialog->displayAttribs(false);
        QVERIFY(!dialog->findChild<QGroupBox *>(QStringLiteral("sceneMaterials")));
    }
    QVERIFY(dialog->widget()->height() >= 500);
    dialog->widget()->layout()->activate();
    QVERIFY(picture->geometry().left() > tabs->geometry().right());
    // "Отмена" leaves the document as it was.
    const QVector<int> before = m_editor.facade->objectTags();
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("Отмена"))
            b->click();
    QCOMPARE(m_editor.facade->objectTags(), before);
}

void TestPrototypes::shippedPrototypesShowTheirSizes_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<int>("protoId");
    QTest::addColumn<QStringList>("sizes");
    const QString shared = QStringLiteral("Общие элементы/share.db");
    QTest::newRow("floor cabinet") << shared << 1 << QStringList{"Ширина, мм", "Высота, мм", "Глубина, мм"};
    QTest::newRow("wall cabinet") << shared << 2 << QStringList{"Ширина, мм", "Высота, мм", "Глубина, мм"};
    QTest::newRow("shelf") << shared << 3 << QStringList{"Длина, мм", "Глубина, мм"};
    QTest::newRow("window") << shared << 5 << QStringList{"Ширина, мм", "Высота, мм"};
    QTest::newRow("wardrobe") << QStringLiteral("Шкафы-купе/kupe.db") << 10
                              << QStringList{"Ширина, мм", "Высота, мм", "Глубина, мм"};
}

// The prototypes a new installation ships name their overall sizes so that the parameter
// dialog puts every one of them on its "Габарит" tab, and their macros build with the names.
void TestPrototypes::shippedPrototypesShowTheirSizes()
{
    QFETCH(QString, library);
    QFETCH(int, protoId);
    QFETCH(QStringList, sizes);
    brvtest::TestEnv shipped;
    QVERIFY(shipped.installShipped());
    const QString file = shipped.rootDir() + QStringLiteral("/Прототипы/") + library;
    // The library materials the shipped macros give their panels, as the editor reads them.
    openSettingsConnection(ConnectionKinds::Settings);
    SettingsStore().loadLibraryMaterials(shipped.appDir() + QStringLiteral("/Settings.db"));
    closeSettingsConnection(ConnectionKinds::Settings);
    clearProtoRegistry();
    protoInfos().clear();
    openSettingsConnection(ConnectionKinds::Proto);
    loadPrototypeLibrary(file);
    closeSettingsConnection(ConnectionKinds::Proto);
    brvtest::DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QVERIFY(run(QStringLiteral("AddProto(%1, 0, 0, 0);").arg(protoId)));
    QVERIFY2(answers.texts().isEmpty(), qPrintable(answers.texts().join(QLatin1Char('\n'))));
    EditProtoDialog *dialog = openDialog(placed());
    QVERIFY(dialog);
    auto *tabs = dialog->findChild<QTabWidget *>();
    QVERIFY(tabs);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Габарит"));
    QStringList shown;
    for (QLabel *label : tabs->widget(0)->findChildren<QLabel *>())
        shown << label->text();
    for (const QString &size : sizes)
        QVERIFY2(shown.contains(size), qPrintable(shown.join(QStringLiteral(" | "))));
    QCOMPARE(shown.size(), sizes.size());
    delete dialog;
}

void TestPrototypes::dialogRefusals_data()
{
    QTest::addColumn<QString>("string");
    QTest::addColumn<bool>("member");
    QTest::addColumn<QString>("message");
    QTest::newRow("member") << QString() << true << "Выбранный объект не является прототипом.";
    QTest::newRow("short string") << "Kitchen" << false << "Неверные параметры объекта.";
    QTest::newRow("unknown prototype") << "Kitchen 77" << false
                                       << "Параметрический объект с номером 77 в текущей библиотеке\nпрототипов отсутствует.";
    QTest::newRow("no parameters") << "Kitchen 18" << false << "У объекта нет параметров для редактирования.";
}

void TestPrototypes::dialogRefusals()
{
    QFETCH(QString, string);
    QFETCH(bool, member);
    QFETCH(QString, message);
    QVERIFY(run(QStringLiteral("AddProto(17, 0, 0, 0);")));
    TDF_Label object = placed();
    if (member) {
        QVector<int> members;
        groupMemberTags(object, members);
        object = objectLabel(root(), members.first());
    } else {
        setPrototypeString(object, QStringLiteral("ProtoInfo"), string);
    }
    ModalSteps steps;
    steps.press(QStringLiteral("OK"));
    QVERIFY(!openDialog(object));
    QCOMPARE(steps.titles.value(0), QStringLiteral("Ошибка"));
    QCOMPARE(steps.texts.value(0), message);
}

void TestPrototypes::rebuildThatBuildsNothingKeepsOldPiece()
{
    QVERIFY(run(QStringLiteral("AddProto(17, 0, 0, 0);")));
    const int oldTag = placed().Tag();
    rebuildPrototypeObject(placed(), 17, {{101, 950.0}}, 0);
    QCOMPARE(m_editor.facade->prototypeObjectTags(), QVector<int>{oldTag});
    QVERIFY(std::fabs(sizeX(objectLabel(root(), oldTag)) - 600) < 1e-6);
}

void TestPrototypes::rebuildByName()
{
    QVERIFY(run(QStringLiteral("AddProto(17, 0, 0, 0);")));
    const TDF_Label piece = placed();
    rebuildPrototypeObject(piece, 17, {{101, 700.0}, {107, 1}}, 1);
    QCOMPARE(macroVariables().value(QStringLiteral("CurrentGroupName")).toString(), ::objectName(piece));
    QCOMPARE(macroVariables().value(QStringLiteral("CurrentProtoInfo")).toString(), QStringLiteral("Kitchen 17 101 700 107 1"));
    // By name nothing is deleted or moved by the editor: the macro built a second piece.
    QVERIFY(isObjectLabel(piece));
    QCOMPARE(m_editor.facade->prototypeObjectTags().size(), 2);
}

void TestPrototypes::editProtoFunction()
{
    QVERIFY(run(QStringLiteral("AddProto(17, 0, 0, 0); history('открыт ' + EditProto(Last()));")));
    QVERIFY(m_editor.frame.history.contains(QStringLiteral("открыт true")));
    EditProtoDialog *open = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<EditProtoDialog *>(w))
            open = d->isVisible() ? d : open;
    QVERIFY(open);
    QVERIFY(open->isModal() || open->windowModality() == Qt::ApplicationModal);
    delete open;
    // The view's double click reaches the same window through the dialog registry.
    DialogCall call;
    call.root = placed();
    QCOMPARE(builders::runDialog(QStringLiteral("EditProtoDialog"), call), 1);
    QVERIFY(call.flag);
    // A member of the piece is found, and the window refuses it; EditProto still answers true.
    QVector<int> members;
    groupMemberTags(placed(), members);
    const QString member = ::objectName(objectLabel(root(), members.first()));
    {
        ModalSteps steps;
        steps.press(QStringLiteral("OK"));
        QVERIFY(run(QStringLiteral("AddProto(17, 0, 0, 0); history('член ' + EditProto('%1'));").arg(member)));
        QCOMPARE(steps.texts.value(0), QStringLiteral("Выбранный объект не является прототипом."));
        QVERIFY(m_editor.frame.history.contains(QStringLiteral("член true")));
    }
    QVERIFY(run(QStringLiteral("try { EditProto('нет'); } catch (e) { history(e.message); }")));
    QVERIFY(m_editor.frame.history.contains(QStringLiteral("Ошибка при выполнении команды EditProto.\nОбъект с именем нет не найден.")));
}

void TestPrototypes::catalogueInsert()
{
    // A catalogue file with one contour prototype (rebuild mode 1).
    Handle(TDocStd_Document) catalogue;
    newOcafDocument(catalogue, XmlFormatType);
    prepareObjectRoot(catalogue->Main());
    catalogue->NewCommand();
    const TDF_Label slab = modeling::createSolidObject(catalogue->Main(), QStringLiteral("Box"), QStringLiteral("Плита"),
                                                       BRepPrimAPI_MakeBox(600, 600, 40).Shape(), Appearance());
    int tag = 0;
    createGroupObject(tag, catalogue->Main(), {slab.Tag()}, QStringLiteral("Столешница"));
    const TDF_Label proto = objectLabel(catalogue->Main(), tag);
    setPrototypeMarker(proto, QStringLiteral("Proto"), 1.0);
    setPrototypeString(proto, QStringLiteral("ProtoInfo"), QStringLiteral("Kitchen 17 101 450"));
    catalogue->CommitCommand();
    const QString file = m_editor.env->path(QStringLiteral("top.xml"));
    QVERIFY(saveOcafDocument(catalogue, file));
    closeOcafDocument(catalogue);

    // A group parameter takes the value of the first prototype object that has one.
    groupParameterNames().insert(QStringLiteral("Colour"));
    QVERIFY(run(QStringLiteral("AddProto(17, 0, 0, 0);")));
    setPrototypeString(placed(), QStringLiteral("ProtoInfo"), QStringLiteral("Kitchen 17 105 6"));
    QVERIFY(run(QStringLiteral("line(0,0,0, 1000,0,0); line(1000,0,0, 1000,600,0); line(1000,600,0, 0,600,0);")));
    const int before = m_editor.facade->objectTags().size();
    insertLibraryObject(file);
    QCOMPARE(macroVariables().value(QStringLiteral("CurrentProtoInfo")).toString(), QStringLiteral("Kitchen 17 105 6"));
    QCOMPARE(macroVariables().value(QStringLiteral("isProto")).toBool(), true);
    // The object's own pair (101 450) is not carried over: S has its default.
    QCOMPARE(macroVariables().value(QStringLiteral("S")).toDouble(), 600.0);
    QVERIFY(m_editor.facade->objectNames().filter(QStringLiteral("Столешница")).isEmpty());
    // The three lines became one contour, and the macro built its piece.
    QCOMPARE(m_editor.facade->objectTags().size(), before - 3 + 1 + 2);
    QCOMPARE(m_editor.facade->prototypeObjectTags().size(), 2);

    // Into a document without curves the object is copied instead.
    m_editor.facade->Undo();
    QVERIFY(run(QStringLiteral("point(0, 0, 0);")));
    Handle(TDocStd_Document) empty;
    newOcafDocument(empty, XmlFormatType);
    prepareObjectRoot(empty->Main());
    m_editor.facade->setActiveDocument(empty);
    insertLibraryObject(file);
    QVERIFY(!m_editor.facade->objectNames().filter(QStringLiteral("Столешница")).isEmpty());
    m_editor.facade->setActiveDocument(m_document);
    closeOcafDocument(empty);
}

namespace {

// The "addProto" command with the view's move step recorded: the dialog's steps run on
// the modal window; returns the tags the move was started with.
QVector<int> typeAddProto(MacroAnalizer *facade, const std::function<void(AddProtoDialog *)> &step)
{
    QVector<int> moved;
    builders::registerDialog(QStringLiteral("myBrelvikView::startObjectMove"), [&moved](DialogCall &call) {
        moved << int(call.values.value(0));
        return 1;
    });
    ModalSteps steps;
    steps.then([&](QWidget *w) {
        QPointer<QWidget> guard(w);
        if (auto *dialog = qobject_cast<AddProtoDialog *>(w))
            step(dialog);
        // A failed check inside the step leaves the window open: close it.
        if (guard && guard->isVisible())
            guard->close();
    });
    facade->executeLine(QStringLiteral("addProto"));
    return moved;
}

QPushButton *standardButton(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    return dialog->findChild<QDialogButtonBox *>()->button(which);
}

} // namespace

void TestPrototypes::addProtoDialog()
{
    // A second library brings a prototype that sorts before Шкаф, and one whose picture is missing.
    const QString second = m_editor.env->path(QStringLiteral("lib/Second.db"));
    writeLibrary(second, {"DELETE FROM Proto", "INSERT INTO Proto VALUES (21, 'Антресоль', 'gone.png', 'Shkaf', 1)"});
    openSettingsConnection(ConnectionKinds::Proto);
    loadPrototypeLibrary(second);
    closeSettingsConnection(ConnectionKinds::Proto);

    // What the list offers, and the picture of the current entry; OK without a current entry
    // places nothing and starts no move.
    QStringList names;
    QVector<int> moved = typeAddProto(m_editor.facade, [&](AddProtoDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Добавление прототипа"));
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("prototypeList"));
        auto *pictures = dialog->findChild<QListWidget *>(QStringLiteral("pictureList"));
        QVERIFY(list->selectedItems().isEmpty());
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        const auto show = [&](const QString &name) {
            list->setCurrentItem(list->findItems(name, Qt::MatchExactly).first(), QItemSelectionModel::NoUpdate);
        };
        show(QStringLiteral("Шкаф"));
        QCOMPARE(pictures->count(), 1);
        QCOMPARE(pictures->item(0)->icon().availableSizes(), QList<QSize>{QSize(60, 90)});
        show(QStringLiteral("Антресоль"));
        QCOMPARE(pictures->count(), 1);
        QVERIFY(pictures->item(0)->icon().isNull());
        show(QStringLiteral("Пустой"));
        QCOMPARE(pictures->count(), 0);
        list->setCurrentItem(nullptr);
        QCOMPARE(pictures->count(), 0);
        standardButton(dialog, QDialogButtonBox::Ok)->click();
    });
    QCOMPARE(names, QStringList({"Антресоль", "Пустой", "Сломанный", "Типы", "Шкаф"}));
    QVERIFY(moved.isEmpty());
    QVERIFY(m_editor.facade->objectTags().isEmpty());

    // Cancel places nothing either.
    moved = typeAddProto(m_editor.facade, [](AddProtoDialog *dialog) {
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("prototypeList"));
        list->setCurrentRow(0);
        standardButton(dialog, QDialogButtonBox::Cancel)->click();
    });
    QVERIFY(moved.isEmpty());
    QVERIFY(m_editor.facade->objectTags().isEmpty());

    // The current prototype, only marked as current and not selected (as the list marks its
    // first entry when it takes the focus), is placed in one undo step with its defaults, and
    // the move starts on it.
    moved = typeAddProto(m_editor.facade, [](AddProtoDialog *dialog) {
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("prototypeList"));
        list->setCurrentItem(list->findItems(QStringLiteral("Шкаф"), Qt::MatchExactly).first(),
                             QItemSelectionModel::NoUpdate);
        QVERIFY(list->selectedItems().isEmpty());
        standardButton(dialog, QDialogButtonBox::Ok)->click();
    });
    QCOMPARE(m_editor.facade->prototypeObjectTags().size(), 1);
    QCOMPARE(moved, QVector<int>{m_editor.facade->lastObjectTag()});
    QCOMPARE(prototypeString(placed()), QStringLiteral("Kitchen 17"));
    QVERIFY(std::fabs(sizeX(placed()) - 600) < 1e-6);
    m_editor.facade->Undo();
    QVERIFY(m_editor.facade->objectTags().isEmpty());
}

void TestPrototypes::addProtoDialogWithoutLibrary()
{
    clearProtoRegistry();
    protoInfos().clear();
    QVector<int> moved;
    builders::registerDialog(QStringLiteral("myBrelvikView::startObjectMove"), [&moved](DialogCall &call) {
        moved << int(call.values.value(0));
        return 1;
    });
    ModalSteps steps;
    steps.press(QStringLiteral("OK"));
    m_editor.facade->executeLine(QStringLiteral("addProto"));
    QCOMPARE(steps.pending(), 0);
    QCOMPARE(steps.titles.value(0), QStringLiteral("Ошибка"));
    QCOMPARE(steps.texts.value(0), QStringLiteral("Пустая библиотека прототипов."));
    QVERIFY(moved.isEmpty());
    QCOMPARE(m_editor.facade->lastObjectTag(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<AddProtoDialog *>(w));
}

void TestPrototypes::dialogOnErasedPiece()
{
    // The window stays open while the macro goes on and erases the piece.
    QVERIFY(run(QStringLiteral("AddProto(17, 0, 0, 0); var n = Last(); EditProto(n); erase(n);")));
    QVERIFY(m_editor.facade->objectTags().isEmpty());
    EditProtoDialog *open = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<EditProtoDialog *>(w))
            open = d->isVisible() ? d : open;
    QVERIFY(open);
    QLineEdit *width = realEdit(open, 101);
    width->setText(QStringLiteral("800"));
    emit width->editingFinished();
    for (QPushButton *b : open->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("Далее"))
            b->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_editor.facade->objectTags().isEmpty());
    QVERIFY2(m_editor.frame.history.last().contains(QStringLiteral("удалён: параметры прототипа не применены")),
             qPrintable(m_editor.frame.history.last()));
    QVERIFY(!m_editor.frame.history.join('\n').contains(QStringLiteral("Новый объект не создан")));
}

void TestPrototypes::integerEntryWithComma()
{
    QVERIFY(run(QStringLiteral("AddProto(17, 0, 0, 0);")));
    EditProtoDialog *dialog = openDialog(placed());
    QSpinBox *shelves = nullptr;
    for (QSpinBox *spin : dialog->findChildren<QSpinBox *>())
        if (spin->property("ParID").toInt() == 103)
            shelves = spin;
    QVERIFY(shelves);
    QCOMPARE(shelves->value(), 7);
    // A fraction, an exponent or digits apart are refused with a word (no key is dropped
    // while typing), and the field keeps its value.
    for (const char *typed : {"2,5", "2.5", "2 5", "1e1"}) {
        brvtest::DialogAnswerer answers;
        answers.button(QMessageBox::Ok);
        shelves->selectAll();
        QTest::keyClicks(shelves, QLatin1String(typed));
        QCOMPARE(shelves->text(), QLatin1String(typed));
        QTest::keyClick(shelves, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, brvtest::kPatienceMs);
        QVERIFY2(answers.texts().first().contains(QStringLiteral("»: «%1» не ").arg(QLatin1String(typed))),
                 qPrintable(answers.texts().first()));
        QVERIFY2(answers.texts().first().endsWith(QStringLiteral("Оставлено прежнее значение: 7.")), qPrintable(answers.texts().first()));
        QCOMPARE(shelves->value(), 7);
        QCOMPARE(shelves->text(), QStringLiteral("7"));
    }
    QCOMPARE(dialog->currentValues().value(103, 7).toInt(), 7);
    shelves->selectAll();
    QTest::keyClicks(shelves, QStringLiteral("25"));
    QTest::keyClick(shelves, Qt::Key_Return);
    QCOMPARE(dialog->currentValues().value(103).toInt(), 25);
}

void TestPrototypes::groupDialogWarnings_data()
{
    QTest::addColumn<QString>("groupNames");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("begins");
    QTest::newRow("none configured") << "" << "AddProto(17, 0, 0, 0);" << "Групповые параметры не настроены.";
    QTest::newRow("no piece") << "S" << "box(0, 0, 0, 10, 10, 10);" << "В текущей сцене не создано \nни одного";
    QTest::newRow("unknown prototype") << "S" << "AddProto(17, 0, 0, 0); SetProtoString(Last(), 'Kitchen 77');"
                                       << "В текущей сцене нет подходящих объектов";
    QTest::newRow("no group parameter") << "Z" << "AddProto(17, 0, 0, 0);" << "Для этих объектов не предусмотрено";
}

void TestPrototypes::groupDialogWarnings()
{
    QFETCH(QString, groupNames);
    QFETCH(QString, program);
    QFETCH(QString, begins);
    if (!groupNames.isEmpty())
        groupParameterNames().insert(groupNames);
    const bool setString = program.contains(QLatin1String("SetProtoString"));
    QVERIFY(run(program.section(QLatin1Char(';'), 0, 0) + QLatin1Char(';')));
    if (setString)
        setPrototypeString(placed(), QStringLiteral("ProtoInfo"), QStringLiteral("Kitchen 77"));
    ModalSteps steps;
    steps.press(QStringLiteral("OK"));
    DialogCall call;
    QCOMPARE(builders::runDialog(QStringLiteral("GroupEditProtoDialog"), call), 0);
    QVERIFY(!call.flag);
    QCOMPARE(steps.titles.value(0), QStringLiteral("Групповые параметры"));
    QVERIFY2(steps.texts.value(0).startsWith(begins), qPrintable(steps.texts.value(0)));
}

void TestPrototypes::groupDialogRebuildsEveryPiece()
{
    // A second prototype shares "S" under its own ParID; prototype 19 has no "S".
    const QString second = m_editor.env->path(QStringLiteral("lib/Second.db"));
    writeLibrary(second, {"DELETE FROM Proto", "DELETE FROM ProtoParam",
                          "INSERT INTO Proto VALUES (22, 'Тумба', '', 'Shkaf', 1)",
                          "INSERT INTO ProtoParam VALUES (22, 401, 'S', 'Ширина тумбы', 1, 400, 100, 850, 1)"});
    openSettingsConnection(ConnectionKinds::Proto);
    loadPrototypeLibrary(second);
    closeSettingsConnection(ConnectionKinds::Proto);
    groupParameterNames().insert(QStringLiteral("S"));
    QVERIFY(run(QStringLiteral("AddProto(17, 0, 0, 0); AddProto(22, 1000, 0, 0); AddProto(19, 2000, 0, 0);")));
    const QVector<int> before = m_editor.facade->prototypeObjectTags();
    QCOMPARE(before.size(), 3);
    setPrototypeString(objectLabel(root(), before[0]), QStringLiteral("ProtoInfo"), QStringLiteral("Kitchen 17 101 700 103 4"));

    const auto open = [&]() {
        DialogCall call;
        builders::runDialog(QStringLiteral("GroupEditProtoDialog"), call);
        GroupEditProtoDialog *dialog = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<GroupEditProtoDialog *>(w))
                dialog = d->isVisible() ? d : dialog;
        return dialog;
    };
    const auto press = [](QWidget *dialog, const QString &text) {
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            if (b->text() == text)
                b->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // One row for "S"; "Отмена" changes nothing.
    GroupEditProtoDialog *dialog = open();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Групповые параметры"));
    QCOMPARE(dialog->findChildren<QLineEdit *>().size(), 1);
    QCOMPARE(dialog->findChildren<AttributeColorWidget *>().size(), 8);
    QLineEdit *edit = dialog->findChild<QLineEdit *>();
    QCOMPARE(edit->property("ParName").toString(), QStringLiteral("S"));
    edit->setText(QStringLiteral("850"));
    emit edit->editingFinished();
    press(dialog, QStringLiteral("Отмена"));
    QCOMPARE(m_editor.facade->prototypeObjectTags(), before);

    // "Далее" rebuilds the two pieces that have "S" with the new value, each under its own
    // ParID and as its own undo step, and keeps their other values.
    dialog = open();
    edit = dialog->findChild<QLineEdit *>();
    for (const char *refused : {"2,5", "99"}) {
        ModalSteps steps;
        steps.press(QStringLiteral("Исправить"));
        edit->setText(QLatin1String(refused));
        emit edit->editingFinished();
        QCOMPARE(steps.pending(), 0);
        QCOMPARE(steps.titles.value(0), QStringLiteral("Данные пользователя"));
        // Either prototype may give the row its prompt and limits.
        const QString prompt = edit->property("ParPromt").toString();
        QCOMPARE(steps.texts.value(0), QStringLiteral("Введено некорректное значение параметра [%1].\n[%1] не может "
                                                      "быть меньше [%2].\nДля изменения нижнего предела используйте\n"
                                                      "Базу прототипов.")
                                           .arg(prompt, prompt == QStringLiteral("Ширина") ? "300" : "100"));
        QVERIFY(dialog->enteredValues().isEmpty());
    }
    edit->setText(QStringLiteral("850"));
    emit edit->editingFinished();
    press(dialog, QStringLiteral("Далее"));
    const QVector<int> after = m_editor.facade->prototypeObjectTags();
    QCOMPARE(after.size(), 3);
    QStringList strings;
    for (int tag : after)
        strings << prototypeString(objectLabel(root(), tag));
    strings.sort();
    QCOMPARE(strings, QStringList({"Kitchen 17 101 850 103 4", "Kitchen 19", "Second 22 401 850"}));
    for (int tag : after)
        if (prototypeString(objectLabel(root(), tag)) != QLatin1String("Kitchen 19"))
            QVERIFY(std::fabs(sizeX(objectLabel(root(), tag)) - 850) < 1e-6);
    // Every qualifying piece was rebuilt, one undo step each.
    for (int tag : before)
        QVERIFY(!after.contains(tag));
    m_editor.facade->Undo();
    QCOMPARE(m_editor.facade->prototypeObjectTags().size(), 3);
    QVERIFY(m_editor.facade->prototypeObjectTags() != after);
    QVERIFY(m_editor.facade->prototypeObjectTags() != before);
    m_editor.facade->Undo();
    m_editor.facade->Undo();
    QStringList restored;
    for (int tag : m_editor.facade->prototypeObjectTags())
        restored << prototypeString(objectLabel(root(), tag));
    restored.sort();
    QCOMPARE(restored, QStringList({"Kitchen 17 101 700 103 4", "Kitchen 19", "Second 22"}));
}

QTEST_MAIN(TestPrototypes)
#include "tst_prototypes.moc"
