// Settings.db: creation with its exact tables and default rows, the readers that fill
// the program-wide state and the writers that store the session in one transaction.

#include <QtTest>

#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/objectmaterial.h"
#include "editor/core/settingsstore.h"

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;

namespace {

// Creates Settings.db files in a temporary environment, runs the readers and writers on them, and
// checks the file, the program-wide state and the message boxes shown. Each access is bracketed by
// withSettings, which registers the connection the stores work on, while SqliteFixture changes and
// reads the file from outside, also in the role of a second editor. init gives every test a new
// environment and empties the global lists that the loaders fill. The map below holds the CREATE
// texts exactly as SQLite must return them, so spacing and letter case count.
const QMap<QString, QString> expectedTables = {
    {"BaseMaterials", "CREATE TABLE BaseMaterials(id INTEGER PRIMARY KEY,number INTEGER,colorambred INTEGER, "
                      "colorambgreen INTEGER, colorambblue INTEGER,colordifred INTEGER, colordifgreen INTEGER, "
                      "colordifblue INTEGER,colorspecred INTEGER, colorspecgreen INTEGER, colorspecblue INTEGER,"
                      "coloremissred INTEGER, coloremissgreen INTEGER, coloremissblue INTEGER,ambient REAL, "
                      "diffuse REAL, specular REAL, transparency REAL, emissive REAL,shiness REAL, "
                      "ReflectionMode TEXT, MaterialType INTEGER, envreflection REAL,materialName TEXT)"},
    {"LibraryMaterials", "CREATE TABLE LibraryMaterials(id INTEGER PRIMARY KEY,number INTEGER, category INTEGER, "
                         "name TEXT, colorreg INTEGER,colorgreen INTEGER, colorblue INTEGER, material INTEGER,"
                         "text TEXT, scalex REAL, scaley REAL, repeatex REAL, repeatey REAL,autorepeat INTEGER, "
                         "modulate INTEGER)"},
    {"LibraryCategory", "CREATE TABLE LibraryCategory(id INTEGER PRIMARY KEY,number INTEGER, name TEXT)"},
    {"PanelsData", "CREATE TABLE PanelsData(LayoutData BLOB,GeoData BLOB)"},
    {"LastFiles", "CREATE TABLE LastFiles(id INTEGER PRIMARY KEY,FilePath TEXT,DateTime TEXT)"},
    {"Settings", "CREATE TABLE Settings(id INTEGER,value TEXT)"},
    {"GroupParam", "CREATE TABLE GroupParam(id INTEGER PRIMARY KEY,ParName TEXT,ParPromt TEXT)"},
    {"Constants", "CREATE TABLE Constants(CName TEXT,CValue REAL)"},
    {"Groups", "CREATE TABLE Groups(GroupID INTEGER PRIMARY KEY,ProtoLibName TEXT,Name TEXT,Path Text)"},
    {"Room", "CREATE TABLE Room(RoomID INTEGER,Par REAL)"},
    {"Views", "CREATE TABLE Views(ViewID INTEGER PRIMARY KEY,Srt INTEGER,Name TEXT,CurrView INTEGER,XV REAL,"
              "YV REAL,ZV REAL, Persp INTEGER,CurrFilter INTEGER)"},
    {"ViewItems", "CREATE TABLE ViewItems(ViewID INTEGER, ViewItemCode INTEGER,TransparencyFlag INTEGER)"},
};

// One access of kind 2 around the operations, as every caller does it.
template <class Work>
void withSettings(Work work)
{
    // The stores work on the connection registered here; without it they report a connection
    // error, as kindsWithoutName shows.
    openSettingsConnection(ConnectionKinds::Settings);
    work();
    closeSettingsConnection(ConnectionKinds::Settings);
}

// Opens and closes its own access, so the tests call it outside withSettings.
void createSettings(const QString &file)
{
    withSettings([&] { SettingsCreator().createEditorSettingsDatabase(file); });
}

// The full text of the connection error, with the path exactly as it was passed to the store.
QString connectionError(const QString &file)
{
    return QStringLiteral("Ошибка при подключении к базе данных %1.").arg(file);
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void freshDatabase();
    void homeWithApostropheIsStoredUnchanged();
    void creationOnExistingTablesChangesNothing();
    void failedStepRollsBackEarlierSteps();
    void kindsWithoutName_data();
    void kindsWithoutName();
    void unopenablePathLeavesOutputs();
    void twoReadersOnOneRegistration();
    void sessionSettingsOfNewDatabase();
    void sessionRoundTrip();
    void othersWritesSurvive_data();
    void othersWritesSurvive();
    void recentFilesMerge();
    void sessionWithoutRowWritesTheOthers();
    void failedWriterKeepsStoredRows_data();
    void failedWriterKeepsStoredRows();
    void settingsRowsRoundTrip();
    void panelsRoundTrip();
    void emptyRoomStillLoadsViews_data();
    void emptyRoomStillLoadsViews();
    void failingConstantsLoadsNothing();
    void roomsAndViews();
    void libraryMaterialsAndGroupParameters();
    void newSettingsHoldStarterLibrary();
    void baseMaterials();

private:
    // Plain pointer to the environment that m_envHolder owns; it is renewed in init and must not
    // be deleted.
    brvtest::TestEnv *m_env = nullptr;
    QString m_file;
    QScopedPointer<brvtest::TestEnv> m_envHolder;
};

// There is no cleanup slot, so everything a test leaves behind is removed at the start of the next
// one.
void TestSettings::init()
{
    // The old environment is destroyed before the new one is built. A single reset with the new
    // object would construct it first, and the two would exist side by side for a moment.
    m_envHolder.reset();
    m_envHolder.reset(new brvtest::TestEnv);
    m_env = m_envHolder.data();
    m_file = m_env->path("Settings.db");
    // The loaders write to program-wide state, which outlives a test. Without these calls a check
    // such as "no room parameters" could see the values of an earlier test.
    setViewPresets(nullptr, 0);
    setRoomParameters(nullptr, 0);
    setConstants({});
    clearLibraryMaterials();
    clearLibraryCategories();
    groupParameterNames().clear();
}

void TestSettings::freshDatabase()
{
    DialogAnswerer answers;
    createSettings(m_file);
    QCOMPARE(answers.count(), 0);
    // QMap keeps its keys sorted, so the table names are compared in alphabetical order.
    QCOMPARE(SqliteFixture::tables(m_file), QStringList(expectedTables.keys()));
    for (auto it = expectedTables.cbegin(); it != expectedTables.cend(); ++it)
        QCOMPARE(SqliteFixture::createText(m_file, it.key()), it.value());

    // Ordering by rowid checks the order in which the default rows were inserted as well as their
    // values.
    const QList<QVariantList> settings = SqliteFixture::rows(m_file, "SELECT id, value FROM Settings ORDER BY rowid");
    const QString home = QDir::homePath();
    const QList<QVariantList> expected = {
        {1, m_env->appDir() + "/"}, {11, home}, {21, home}, {30, "0"}, {31, "150"}, {32, "1"}, {33, "1"}, {34, home}};
    QCOMPARE(settings.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(settings[i][0].toInt(), expected[i][0].toInt());
        QCOMPARE(settings[i][1].toString(), expected[i][1].toString());
    }
    const QList<QVariantList> files = SqliteFixture::rows(m_file, "SELECT id, FilePath, DateTime FROM LastFiles");
    // The recent list starts with nine placeholder rows, with "0" for both path and time, rather
    // than as an empty table.
    QCOMPARE(files.size(), 9);
    for (const QVariantList &row : files)
        QCOMPARE(QStringList({row[1].toString(), row[2].toString()}), QStringList({"0", "0"}));
    // The starter library is checked by newSettingsHoldStarterLibrary.
    for (const QString &table : expectedTables.keys()) {
        // Four tables are filled at creation; the other eight must be empty.
        if (table != "Settings" && table != "LastFiles" && table != "LibraryMaterials" && table != "LibraryCategory")
            QCOMPARE(SqliteFixture::value(m_file, QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(), 0);
    }
}

// The home folder is stored under three ids. An apostrophe in it would end a quoted SQL text early
// if the path were pasted into the statement unescaped.
void TestSettings::homeWithApostropheIsStoredUnchanged()
{
    const QString home = m_env->path("O'Brien's home");
    QVERIFY(QDir().mkpath(home));
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.toUtf8());
    createSettings(m_file);
    // Restored before the checks, because a failing check returns at once and would leave HOME
    // changed for the following tests.
    qputenv("HOME", oldHome);
    const QVariantList values = SqliteFixture::column(m_file, "SELECT value FROM Settings WHERE id IN (11, 21, 34)");
    QCOMPARE(values, QVariantList({home, home, home}));
}

// Creation on a file that already has the tables fails at its first step, with one message. The
// edited row shows that the existing values are neither reset nor added a second time.
void TestSettings::creationOnExistingTablesChangesNothing()
{
    createSettings(m_file);
    QVERIFY(SqliteFixture::create(m_file, {"UPDATE Settings SET value = 'changed' WHERE id = 31"}));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    createSettings(m_file);
    QCOMPARE(answers.texts(), QStringList{"Не смогли создать базовые таблицы."});
    QCOMPARE(answers.titles(), QStringList{"Ошибка"});
    QCOMPARE(SqliteFixture::value(m_file, "SELECT count(*) FROM Settings").toInt(), 8);
    QCOMPARE(SqliteFixture::value(m_file, "SELECT value FROM Settings WHERE id = 31").toString(), QStringLiteral("changed"));
}

void TestSettings::failedStepRollsBackEarlierSteps()
{
    // A foreign table takes one of the names that creation needs. The base tables come before it,
    // so the failure arrives when part of the work is done.
    QVERIFY(SqliteFixture::create(m_file, {"CREATE TABLE GroupParam(x)"}));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    createSettings(m_file);
    // This is the message of the settings step, not of the base tables as in the previous test, so
    // the first step had succeeded. Only the foreign table is left afterwards, which shows that
    // its work was undone.
    QCOMPARE(answers.texts(), QStringList{"Не смогли создать таблицу настроек."});
    QCOMPARE(SqliteFixture::tables(m_file), QStringList{"GroupParam"});
}

void TestSettings::kindsWithoutName_data()
{
    QTest::addColumn<int>("kind");
    for (int kind : {0, 1, 5, 6, 11})
        QTest::newRow(qPrintable(QString::number(kind))) << kind;
}

// For these kinds there is no connection name, so opening registers nothing. A read that follows
// must end in the connection error and leave the caller's list as it was.
void TestSettings::kindsWithoutName()
{
    QFETCH(int, kind);
    createSettings(m_file);
    QVERIFY(connectionName(ConnectionKind(kind)).isEmpty());
    const QStringList before = QSqlDatabase::connectionNames();
    openSettingsConnection(ConnectionKind(kind));
    // The list of Qt connections is the same before and after, so no connection was registered
    // under an empty name either.
    QCOMPARE(QSqlDatabase::connectionNames(), before);
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QStringList paths{"keep"}, times;
    SettingsStore().loadLastFiles(m_file, paths, times);
    closeSettingsConnection(ConnectionKind(kind));
    QCOMPARE(answers.texts(), QStringList{connectionError(m_file)});
    QCOMPARE(paths, QStringList{"keep"});
}

void TestSettings::unopenablePathLeavesOutputs()
{
    // SQLite creates a missing file but not missing folders, so this path can't be opened.
    const QString path = m_env->path("no/such/folder/Settings.db");
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    // Both outputs get values that differ from the defaults of a new database, "0" and "150", so
    // any write to them would show.
    bool severalViews = true;
    QString panelFolder = "keep";
    withSettings([&] { SettingsStore().loadSessionSettings(path, severalViews, panelFolder); });
    QCOMPARE(answers.texts(), QStringList{connectionError(path)});
    QVERIFY(severalViews);
    QCOMPARE(panelFolder, QStringLiteral("keep"));
}

// One registered connection serves two files in turn. The reader has to switch to the file it is
// given; if the connection stayed on the first one, the second result would be "150" again.
void TestSettings::twoReadersOnOneRegistration()
{
    const QString other = m_env->path("Other.db");
    createSettings(m_file);
    createSettings(other);
    QVERIFY(SqliteFixture::create(other, {"UPDATE Settings SET value = 'other' WHERE id = 31"}));
    bool severalViews = false;
    QString first, second;
    withSettings([&] {
        SettingsStore store;
        store.loadSessionSettings(m_file, severalViews, first);
        store.loadSessionSettings(other, severalViews, second);
    });
    QCOMPARE(first, QStringLiteral("150"));
    QCOMPARE(second, QStringLiteral("other"));
}

void TestSettings::sessionSettingsOfNewDatabase()
{
    createSettings(m_file);
    // Set to the opposite of the stored defaults, so that the checks below prove the values were
    // read and not just left over.
    setToolTipsEnabled(false);
    setPerspectiveViews(false);
    bool severalViews = true;
    QString panelFolder;
    withSettings([&] { SettingsStore().loadSessionSettings(m_file, severalViews, panelFolder); });
    // Row 30 holds "0", which means one view, and row 31 is handed on as text without being
    // checked as a folder.
    QVERIFY(!severalViews);
    QCOMPARE(panelFolder, QStringLiteral("150"));
    QVERIFY(toolTipsEnabled());
    QVERIFY(perspectiveViews());
    QCOMPARE(lastFolder(), QDir::homePath());
    QCOMPARE(texturesFolder(), m_env->appDir() + "/");
}

namespace {

// Builds one change for the writer: the row's id, the values this editor last saw in the database,
// the new value, and the wording used if the user has to be asked. The seen values are a list
// because one id can have several rows.
OwnSetting settingRow(int id, const QStringList &stored, const QString &value)
{
    OwnSetting setting;
    setting.key = id;
    setting.stored = stored;
    setting.value = QStringList{value};
    setting.what = QStringLiteral("настройка %1").arg(id);
    return setting;
}

} // namespace

void TestSettings::sessionRoundTrip()
{
    createSettings(m_file); // it holds the row of scene attribute material 10001
    withSettings([&] { SettingsStore().loadLibraryMaterials(m_file); });
    // Loading also records what was read, so directly afterwards no attribute material counts as
    // changed. The edits below are measured against that state.
    QVERIFY(changedAttributeMaterials().isEmpty());
    ObjectMaterial *material = libraryMaterial(10001);
    QVERIFY(material);
    material->look.red = 10;
    material->look.green = 20;
    material->look.blue = 30;
    material->look.material = 14;
    // The apostrophe and the Cyrillic letters have to reach the TEXT column unchanged.
    material->look.textureFile = "дуб's.jpg";
    material->look.scaleX = 1.0 / 3.0;
    material->look.scaleY = 2;
    material->look.repeatX = 1234567.0;
    material->look.repeatY = 0.5;
    material->look.autoRepeat = 1;
    material->look.modulate = 0;

    RecentFilesChange recent;
    // The times run from 09.01 for file 0 down to 01.01 for file 8, so the list is already newest
    // first and should come back in the same order. Nine entries fill it completely and leave no
    // placeholder.
    for (int i = 0; i < 9; ++i)
        recent.opened << RecentFile{QStringLiteral("/проекты/файл %1.xml").arg(i),
                                    QStringLiteral("0%1.01.2026 в 10:00:00").arg(9 - i)};
    QMap<int, QStringList> read;
    // The stored values are read before the change, as the writer compares them with the database
    // to find out whether somebody else wrote in between.
    withSettings([&] { read = SettingsWriter::storedSettings(m_file, {30, 31, 34}); });
    QVector<OwnSetting> changed = {settingRow(30, read.value(30), "1"), settingRow(31, read.value(31), "Кухни"),
                                   settingRow(34, read.value(34), "/last's")};
    changed += changedAttributeMaterials();
    // Three settings and the one edited material; the seven untouched attribute materials are not
    // in the list.
    QCOMPARE(changed.size(), 4);
    DialogAnswerer answers;
    bool written = false;
    withSettings([&] { written = SettingsWriter().writeOwnChanges(m_file, changed, recent); });
    QVERIFY(written);
    QCOMPARE(answers.count(), 0);
    // Written is what this editor knows of the rows now: nothing is left to write.
    QVERIFY(changedAttributeMaterials().isEmpty());
    // The writer updates the caller's list, so the value just written becomes the known one. A
    // second save would otherwise take this editor's own write for a foreign one.
    QCOMPARE(changed.at(1).stored, QStringList{"Кухни"});

    QStringList readPaths, readTimes;
    bool severalViews = false;
    QString panelFolder;
    withSettings([&] {
        SettingsStore store;
        store.loadLastFiles(m_file, readPaths, readTimes);
        store.loadSessionSettings(m_file, severalViews, panelFolder);
    });
    QCOMPARE(readPaths.size(), 9);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(readPaths.at(i), recent.opened.at(i).path);
    QVERIFY(severalViews);
    QCOMPARE(panelFolder, QStringLiteral("Кухни"));
    QCOMPARE(lastFolder(), QStringLiteral("/last's"));
    const QList<QVariantList> row = SqliteFixture::rows(m_file,
        "SELECT colorreg, colorgreen, colorblue, material, text, scalex, scaley, repeatex, repeatey, autorepeat, modulate "
        "FROM LibraryMaterials WHERE number = 10001");
    QCOMPARE(row.size(), 1);
    // Reals are written with six significant digits (the REAL columns keep them as numbers).
    QStringList texts;
    for (const QVariant &value : row[0])
        texts << value.toString();
    // Six digits turn 1/3 into 0.333333 and 1234567 into 1234570, while shorter values stay exact.
    QCOMPARE(texts, QStringList({"10", "20", "30", "14", "дуб's.jpg", "0.333333", "2", "1234570", "0.5", "1", "0"}));
}

// Another editor of the installation wrote rows while this one ran: what it wrote and this
// one did not change stays; what both changed is asked about once, and a run nobody answers
// keeps theirs.
void TestSettings::othersWritesSurvive_data()
{
    // The second column is the value expected in row 33: "0" is what the other editor wrote, "1"
    // is what this one wants to write.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("perspective");
    QTest::newRow("keep theirs") << int(QMessageBox::No) << "0";
    QTest::newRow("write mine") << int(QMessageBox::Yes) << "1";
    QTest::newRow("box closed") << int(QMessageBox::NoButton) << "0";
}

void TestSettings::othersWritesSurvive()
{
    QFETCH(int, answer);
    QFETCH(QString, perspective);
    createSettings(m_file);
    withSettings([&] { SettingsStore().loadLibraryMaterials(m_file); });
    QMap<int, QStringList> read;
    // Read before the other editor writes, so for row 33 this editor knows "1" while the file will
    // hold "0".
    withSettings([&] { read = SettingsWriter::storedSettings(m_file, {31, 32, 33}); });
    // The other editor: a folder of its own, tool tips off, perspective off, and a recent file.
    QVERIFY(SqliteFixture::create(m_file, {"UPDATE Settings SET value = '/их' WHERE id = 31",
                                           "UPDATE Settings SET value = '0' WHERE id IN (32, 33)",
                                           "UPDATE LastFiles SET FilePath = '/их.xml', DateTime = '01.02.2026 в 09:00:00' "
                                           "WHERE id = 1"}));
    // This one changed the perspective too, and opened a project later.
    QVector<OwnSetting> changed = {settingRow(33, read.value(33), "1")};
    RecentFilesChange recent;
    recent.opened << RecentFile{QStringLiteral("/мой.xml"), QStringLiteral("01.02.2026 в 10:00:00")};
    DialogAnswerer answers;
    // Closing the box without a choice has to lead to the same result as No.
    if (answer == int(QMessageBox::NoButton))
        answers.reject();
    else
        answers.button(QMessageBox::StandardButton(answer));
    bool written = false;
    withSettings([&] { written = SettingsWriter().writeOwnChanges(m_file, changed, recent); });
    // Keeping the other editor's value counts as a success too; false is left for writes that
    // failed.
    QVERIFY(written);
    // Exactly one box appears, and its text names the setting with the wording given in
    // settingRow.
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Настройки изменены")});
    QVERIFY(answers.texts().first().contains(QStringLiteral("настройка 33")));
    QCOMPARE(SqliteFixture::column(m_file, "SELECT value FROM Settings WHERE id IN (31, 32, 33) ORDER BY id"),
             QVariantList({"/их", "0", perspective}));
    // The two lists are merged by time without asking: 10:00 comes before 09:00, and the remaining
    // seven places keep their placeholders.
    QCOMPARE(SqliteFixture::column(m_file, "SELECT FilePath FROM LastFiles ORDER BY id"),
             QVariantList({"/мой.xml", "/их.xml", "0", "0", "0", "0", "0", "0", "0"}));
    // Whatever the answer, the known value is now the one in the database, so the same conflict
    // isn't asked about again at the next save.
    QCOMPARE(changed.first().stored, QStringList{perspective});
}

// The recent list of a session merged with the one stored: one entry per file whatever
// path named it, newest first, nine at most; a clear drops what was there before it.
void TestSettings::recentFilesMerge()
{
    QVERIFY(QDir().mkpath(m_env->path("проекты")));
    // The link gives the same file two paths. The file is really created below, so that both paths
    // can be resolved to it.
    QVERIFY(QFile::link(m_env->path("проекты"), m_env->path("ссылка")));
    QVERIFY(m_env->writeFile("проекты/p2.xml", "x"));
    RecentFilesChange session;
    session.opened << RecentFile{m_env->path("ссылка/p2.xml"), "01.03.2026 в 10:00:00"}
                   << RecentFile{"/a.xml", "01.03.2026 в 09:00:00"};
    // The stored entry for p2 is an hour later than the session's, the "0" row is a placeholder,
    // and the last entry has a time that can't be parsed.
    const QVector<RecentFile> stored = {{m_env->path("проекты/p2.xml"), "01.03.2026 в 11:00:00"},
                                        {"/b.xml", "28.02.2026 в 12:00:00"},
                                        {"0", "0"},
                                        {"/c.xml", "не время"}};
    QVector<RecentFile> merged = mergeRecentFiles(session, stored, 9);
    QStringList paths;
    for (const RecentFile &entry : merged)
        paths << entry.path;
    // p2 appears once, under the path of the later entry. The placeholder is dropped, and the
    // entry without a readable time is kept but sorted to the end.
    QCOMPARE(paths, (QStringList{m_env->path("проекты/p2.xml"), "/a.xml", "/b.xml", "/c.xml"}));
    QCOMPARE(mergeRecentFiles(session, stored, 2).size(), 2);

    // Clearing at 08:00 removes b from the day before and c, whose time is unknown. p2 stays with
    // its 11:00 and a.xml with its 09:00.
    session.clearedAt = recentTime("01.03.2026 в 08:00:00");
    merged = mergeRecentFiles(session, stored, 9);
    paths.clear();
    for (const RecentFile &entry : merged)
        paths << entry.path;
    QCOMPARE(paths, (QStringList{m_env->path("проекты/p2.xml"), "/a.xml"}));
}

// A setting whose row has gone from the database is passed over: it isn't inserted again, raises
// no question and doesn't stop the other changes from being written.
void TestSettings::sessionWithoutRowWritesTheOthers()
{
    createSettings(m_file);
    QVERIFY(SqliteFixture::create(m_file, {"DELETE FROM Settings WHERE id = 33"}));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    // The empty list of seen values matches the deleted row, so this is no conflict.
    QVector<OwnSetting> changed = {settingRow(30, {"0"}, "1"), settingRow(33, {}, "0")};
    withSettings([&] { SettingsWriter().writeOwnChanges(m_file, changed); });
    QCOMPARE(answers.count(), 0);
    QCOMPARE(SqliteFixture::value(m_file, "SELECT value FROM Settings WHERE id = 30").toString(), QStringLiteral("1"));
    QCOMPARE(SqliteFixture::value(m_file, "SELECT count(*) FROM Settings WHERE id = 33").toInt(), 0);
}

void TestSettings::failedWriterKeepsStoredRows_data()
{
    QTest::addColumn<QString>("table");
    // The kind of statement that the trigger refuses for the table, chosen to hit the statement
    // that its writer uses there.
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("message");
    QTest::newRow("panels") << "PanelsData" << "INSERT" << "Не смогли записать информацию о панелях.";
    QTest::newRow("last files") << "LastFiles" << "INSERT" << "Не смогли записать информацию о последних используемых файлах.";
    QTest::newRow("settings") << "Settings" << "UPDATE" << "Не смогли записать настройки программы.";
}

// A trigger makes the write fail half-way, and the contents have to be the same as before. For
// tables that are emptied and filled again, this shows that the deletion is undone as well.
void TestSettings::failedWriterKeepsStoredRows()
{
    QFETCH(QString, table);
    QFETCH(QString, event);
    QFETCH(QString, message);
    createSettings(m_file);
    // The panel row is inserted before the trigger exists, since in the panels case the trigger
    // would refuse it. It gives that case something to lose.
    QVERIFY(SqliteFixture::create(m_file, {
        "INSERT INTO PanelsData (LayoutData, GeoData) VALUES (x'0102', x'0304')",
        QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(event, table)}));
    const QString dump = QStringLiteral("SELECT * FROM %1").arg(table);
    const QList<QVariantList> before = SqliteFixture::rows(m_file, dump);
    const QList<QVariantList> settingsBefore = SqliteFixture::rows(m_file, "SELECT * FROM Settings");
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    bool written = true;
    withSettings([&] {
        SettingsWriter writer;
        // The seen values match the new database, so no conflict question comes up and the only
        // box is the error.
        QVector<OwnSetting> changed = {settingRow(1, {m_env->appDir() + "/"}, "a"), settingRow(30, {"0"}, "1")};
        RecentFilesChange recent;
        recent.opened << RecentFile{"p", "01.01.2026 в 10:00:00"};
        if (table == "PanelsData")
            written = writer.saveDefaultPanels(m_file, "geometry", "layout");
        else if (table == "LastFiles")
            written = writer.writeOwnChanges(m_file, changed, recent);
        else
            written = writer.writeOwnChanges(m_file, changed);
    });
    QVERIFY(!written);
    QCOMPARE(answers.texts(), QStringList{message});
    QCOMPARE(SqliteFixture::rows(m_file, dump), before);
    // Checked in all three cases, so a failure in another table must not leave new settings
    // behind.
    QCOMPARE(SqliteFixture::rows(m_file, "SELECT * FROM Settings"), settingsBefore);
}

void TestSettings::settingsRowsRoundTrip()
{
    createSettings(m_file);
    // Nothing in the table prevents two rows with the same id; here id 30 has "0" from creation
    // and "duplicate" after it.
    QVERIFY(SqliteFixture::create(m_file, {"INSERT INTO Settings (id, value) VALUES (30, 'duplicate')"}));
    QMap<int, QString> settings;
    QMap<int, QStringList> stored;
    withSettings([&] {
        SettingsStore().loadSettingsMap(m_file, settings);
        stored = SettingsWriter::storedSettings(m_file, settings.keys());
    });
    // The map has one value per id, and the later row wins. storedSettings returns both values in
    // row order, which the comparison before writing needs.
    QCOMPARE(settings.value(30), QStringLiteral("duplicate"));
    QCOMPARE(stored.value(30), (QStringList{"0", "duplicate"}));

    // The rows of a few ids change; the other rows stay as they are.
    const QList<QVariantList> others = SqliteFixture::rows(m_file, "SELECT id, value FROM Settings WHERE id NOT IN (1, 30) ORDER BY id");
    QVector<OwnSetting> changed = {settingRow(1, stored.value(1), "changed"), settingRow(30, stored.value(30), "1")};
    withSettings([&] { SettingsWriter().writeOwnChanges(m_file, changed); });
    QCOMPARE(SqliteFixture::rows(m_file, "SELECT id, value FROM Settings WHERE id NOT IN (1, 30) ORDER BY id"), others);
    // One change writes every row of its id: both rows of 30 now hold "1", and no row was added or
    // removed.
    QCOMPARE(SqliteFixture::column(m_file, "SELECT value FROM Settings WHERE id IN (1, 30) ORDER BY id, rowid"),
             QVariantList({"changed", "1", "1"}));
}

void TestSettings::panelsRoundTrip()
{
    createSettings(m_file);
    // In a new database PanelsData has no row, and then the reader leaves both arrays untouched.
    QByteArray geometry = "keep", layout = "keep";
    withSettings([&] { SettingsStore().loadDefaultPanels(m_file, geometry, layout); });
    QCOMPARE(geometry, QByteArray("keep"));
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end. It is 3 bytes, a space and 12 bytes for six Cyrillic letters in UTF-8, together
    // 16.
    const QByteArray binary("\x00\x01\xff панели", 16);
    withSettings([&] {
        // Saved twice with different geometry: the second save has to replace the row, so "geo2"
        // is read back and the count stays 1.
        SettingsWriter().saveDefaultPanels(m_file, "geo", binary);
        SettingsWriter().saveDefaultPanels(m_file, "geo2", binary);
        SettingsStore().loadDefaultPanels(m_file, geometry, layout);
    });
    QCOMPARE(geometry, QByteArray("geo2"));
    QCOMPARE(layout, binary);
    QCOMPARE(SqliteFixture::value(m_file, "SELECT count(*) FROM PanelsData").toInt(), 1);
}

void TestSettings::emptyRoomStillLoadsViews_data()
{
    QTest::addColumn<QString>("roomTable");
    // An empty statement keeps the table as creation left it, without rows; the other case removes
    // the table altogether.
    QTest::newRow("empty") << QString();
    QTest::newRow("missing") << QStringLiteral("DROP TABLE Room");
}

// A fresh installation has no room parameters until they are first edited; its saved views
// must be read all the same, or no project can be saved.
void TestSettings::emptyRoomStillLoadsViews()
{
    QFETCH(QString, roomTable);
    createSettings(m_file);
    QStringList statements = {"INSERT INTO Constants VALUES ('Толщина', 16.5)",
                              "INSERT INTO Views VALUES (1, 1, 'Спереди', 0, 0, -1, 0, 1, 1)"};
    if (!roomTable.isEmpty())
        statements << roomTable;
    QVERIFY(SqliteFixture::create(m_file, statements));
    withSettings([&] { SettingsStore().loadConstantsRoomViews(m_file); });
    QCOMPARE(constants().value("Толщина").toDouble(), 16.5);
    QCOMPARE(roomParameterCount(), 0);
    QCOMPARE(viewPresetCount(), 1);
    // Checked before indexing, because init sets the preset pointer to null and a failed load
    // would leave it so.
    QVERIFY(viewPresets());
    QCOMPARE(viewPresets()[0].Name, QStringLiteral("Спереди"));
}

// A missing Constants table ends the whole load, unlike a missing Room table: the room and the
// view stored here aren't read, and no message is shown.
void TestSettings::failingConstantsLoadsNothing()
{
    createSettings(m_file);
    setConstants({{"old", 1}});
    QVERIFY(SqliteFixture::create(m_file, {
        "DROP TABLE Constants",
        "INSERT INTO Room VALUES (1, 2500)",
        "INSERT INTO Views VALUES (1, 1, 'Спереди', 0, 0, -1, 0, 1, 1)"}));
    DialogAnswerer answers;
    withSettings([&] { SettingsStore().loadConstantsRoomViews(m_file); });
    QCOMPARE(answers.count(), 0);
    // The constant from before the load is still there, so the old set isn't cleared until the new
    // one has been read.
    QCOMPARE(constants().keys(), QStringList{"old"});
    QCOMPARE(roomParameterCount(), 0);
    QCOMPARE(viewPresetCount(), 0);
}

// The view with Srt 2 is inserted first, so a list in insertion order would fail. Column order in
// the rows is ViewID, Srt, Name, CurrView, XV, YV, ZV, Persp, CurrFilter.
void TestSettings::roomsAndViews()
{
    createSettings(m_file);
    QVERIFY(SqliteFixture::create(m_file, {
        "INSERT INTO Room VALUES (1, 2500)", "INSERT INTO Room VALUES (2, 3000.5)",
        "INSERT INTO Views VALUES (7, 2, 'Сверху', 1, 0, 0, 1, 0, 1)",
        "INSERT INTO Views VALUES (3, 1, 'Спереди', 0, 0, -1, 0, 1, 0)",
        "INSERT INTO ViewItems VALUES (3, 20, 1)", "INSERT INTO ViewItems VALUES (3, 21, 0)",
        "INSERT INTO ViewItems VALUES (3, 4, 1)", "INSERT INTO ViewItems VALUES (7, 5, 1)"}));
    withSettings([&] { SettingsStore().loadConstantsRoomViews(m_file); });
    QCOMPARE(roomParameterCount(), 2);
    QCOMPARE(roomParameters()[1].RoomID, 2);
    QCOMPARE(roomParameters()[1].Par, 3000.5);
    QCOMPARE(viewPresetCount(), 2);
    // Srt 1 puts view 3 at index 0; the index follows the sorting and is not the ViewID.
    const ViewPreset &front = viewPresets()[0];
    QCOMPARE(front.Name, QStringLiteral("Спереди"));
    QCOMPARE(front.ViewID, 3);
    QCOMPARE(front.YV, -1.0);
    QVERIFY(front.Persp);
    QVERIFY(!front.CurrFilter);
    // Item 21 is left out because its flag is 0. The other codes keep the order of their rows, 20
    // before 4, and aren't sorted.
    QCOMPARE(front.hiddenItemCodes, QVector<int>({20, 4}));
    const ViewPreset &top = viewPresets()[1];
    QVERIFY(top.CurrView);
    QVERIFY(top.CurrFilter);
    // View 7 has an item row with its flag set, (7, 5, 1), and its list still stays empty; unlike
    // view 3 it has CurrFilter 1.
    QVERIFY(top.hiddenItemCodes.isEmpty());
}

void TestSettings::newSettingsHoldStarterLibrary()
{
    createSettings(m_file);
    withSettings([&] { SettingsStore().loadLibraryMaterials(m_file); });
    // Walls, floors and ceilings of a room each have materials to choose from.
    QMap<int, int> perCategory;
    for (const ObjectMaterial *m : libraryMaterials())
        ++perCategory[m->category];
    // The category number goes into the failure text, as the loop would otherwise not show which
    // category fell short.
    for (int category : {60, 80, 90, 100})
        QVERIFY2(perCategory.value(category) >= 2, qPrintable(QString::number(category)));
    QCOMPARE(libraryCategories().value(80), QStringLiteral("Стены"));
    QCOMPARE(libraryMaterial(900)->look.textureFile, QStringLiteral("textures/laminate.png"));
    QCOMPARE(libraryMaterial(900)->look.scaleX, 1.0);
    // The scene attribute materials have their rows, which closing the editor updates.
    for (int attribute = 1; attribute <= 8; ++attribute) {
        const ObjectMaterial *m = libraryMaterial(10000 + attribute);
        QVERIFY(m);
        QCOMPARE(m->name, QStringLiteral("Атрибут %1").arg(attribute));
        QCOMPARE(m->category, 70);
        QCOMPARE(QVector<int>({m->look.red, m->look.green, m->look.blue, m->look.material}), QVector<int>({190, 190, 190, 0}));
        QCOMPARE(QVector<double>({m->look.scaleX, m->look.scaleY, m->look.repeatX, m->look.repeatY}), QVector<double>(4, 1.0));
        QVERIFY(m->look.textureFile.isEmpty() && !m->look.autoRepeat && !m->look.modulate);
    }
    clearLibraryMaterials();
    clearLibraryCategories();
}

void TestSettings::libraryMaterialsAndGroupParameters()
{
    createSettings(m_file);
    // The starter rows are deleted first, so that the checks for exactly one material and two
    // categories hold.
    QVERIFY(SqliteFixture::create(m_file, {
        "DELETE FROM LibraryMaterials", "DELETE FROM LibraryCategory",
        "INSERT INTO LibraryMaterials (number, category, name, colorreg, colorgreen, colorblue, material, text, "
        "scalex, scaley, repeatex, repeatey, autorepeat, modulate) VALUES (5, 2, 'Дуб', 200, 150, 100, 3, 'oak.jpg', "
        "0.5, 0.25, 2, 3, 1, 0)",
        "INSERT INTO LibraryCategory (number, name) VALUES (2, 'Дерево')",
        "INSERT INTO LibraryCategory (number, name) VALUES (1, 'Камень')",
        "INSERT INTO GroupParam VALUES (2, 'Высота', 'Высота шкафа')",
        "INSERT INTO GroupParam VALUES (1, 'Ширина', 'Ширина')",
        "INSERT INTO GroupParam VALUES (3, 'Высота', 'Ещё раз')"}));
    withSettings([&] {
        SettingsStore store;
        store.loadLibraryMaterials(m_file);
        store.loadGroupParameters(m_file);
    });
    const ObjectMaterial *oak = libraryMaterial(5);
    QVERIFY(oak);
    QCOMPARE(oak->name, QStringLiteral("Дуб"));
    QCOMPARE(int(oak->look.red), 200);
    QCOMPARE(oak->look.material, 3);
    QCOMPARE(oak->look.textureFile, QStringLiteral("oak.jpg"));
    QCOMPARE(oak->look.scaleY, 0.25);
    QCOMPARE(int(oak->look.autoRepeat), 1);
    QCOMPARE(int(oak->look.modulate), 0);
    QCOMPARE(oak->category, 2);
    // A number that isn't in the library gives null instead of a default material, so callers have
    // to check the pointer.
    QVERIFY(!libraryMaterial(6));
    QCOMPARE(libraryMaterials().size(), 1);
    // Categories are keyed by their number column, so 1 comes before 2 although it was inserted
    // later.
    QCOMPARE(libraryCategories(), (QMap<int, QString>{{1, "Камень"}, {2, "Дерево"}}));
    // Three rows give two names: the parameter names form a set, and the repeated one is merged
    // without an error.
    QCOMPARE(groupParameterNames(), (QSet<QString>{"Высота", "Ширина"}));
    clearLibraryMaterials();
    QVERIFY(libraryMaterials().isEmpty());
}

void TestSettings::baseMaterials()
{
    createSettings(m_file);
    // The first row has values within range, the second has a transparency of 7.5 and a shininess
    // of 42. The four-character text switches the reflection kinds on and off: the first character
    // is ambient, the last is emission.
    QVERIFY(SqliteFixture::create(m_file, {
        "INSERT INTO BaseMaterials VALUES (1, 50, 255, 0, 0, 0, 255, 0, 255, 255, 255, 0, 0, 0, "
        "0.5, 1.0, 0.8, 0.25, 0, 0.6, '1110', 1, 0.1, 'Краска')",
        "INSERT INTO BaseMaterials VALUES (2, 100, 10, 10, 10, 20, 20, 20, 30, 30, 30, 0, 0, 0, "
        "0.5, 0.5, 0.5, 7.5, 0, 42, '0100', 0, 0, 'Лак')"}));
    QHash<int, Graphic3d_MaterialAspect> aspects;
    QMap<int, QString> names;
    withSettings([&] { SettingsStore().loadBaseMaterials(m_file, aspects, names); });
    // Both maps are keyed by the number column, 50 and 100, and not by the ids 1 and 2. The second
    // name comes back with a mark appended to the stored text.
    QCOMPARE(names, (QMap<int, QString>{{50, "Краска"}, {100, "Лак(*)"}}));
    const Graphic3d_MaterialAspect paint = aspects.value(50);
    // MaterialType 1 gives a physical material and 0, in the second row, an aspect one.
    QCOMPARE(paint.MaterialType(), Graphic3d_MATERIAL_PHYSIC);
    QVERIFY(qAbs(paint.DiffuseColor().Green() - 1.0) < 1e-6);
    // The stored colour is scaled by its factor: red 255 of 255 times ambient 0.5 gives 0.5, and
    // green above is 255 of 255 times diffuse 1.0.
    QVERIFY(qAbs(paint.AmbientColor().Red() - 0.5) < 1e-6);
    QVERIFY(qAbs(paint.Transparency() - 0.25f) < 1e-6);
    QCOMPARE(paint.EmissiveColor().Red(), 0.0); // emission off
    // Out-of-range values of a row are clamped instead of stopping the program.
    const Graphic3d_MaterialAspect varnish = aspects.value(100);
    QCOMPARE(varnish.MaterialType(), Graphic3d_MATERIAL_ASPECT);
    QCOMPARE(varnish.Transparency(), 1.0f);
    QCOMPARE(varnish.Shininess(), 1.0f);
    // The row has red 10 and a factor of 0.5, so a zero here comes from the switch and not from
    // the colour.
    QCOMPARE(varnish.AmbientColor().Red(), 0.0); // ambient reflection off
}

// Creates the application object without which the message boxes of these tests couldn't be shown.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
