// Bad databases given to the database program's real main window at its start: the settings
// database named on its command line, and the guide and orders databases its settings point
// to. Each is refused with a Russian message before anything reads or writes it; the user
// may choose other folders or end the program, and no file changes.

#include "database/app/ffirms.h"
#include "database/app/firmpages.h"
#include "database/app/formregistry.h"
#include "database/app/mainwindow.h"
#include "database/app/programforms.h"
#include "database/app/tests/programdatabases.h"
#include "database/app/tests/startupfixture.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "tests/corpus/corpuschecks.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/permissions.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QSqlQuery>
#include <QtTest>

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;

namespace {

enum Target { Settings, Guide, Orders };

QByteArray made(const QStringList &statements)
{
    static int count = 0;
    const QString path = QDir::temp().filePath(QStringLiteral("corpus-base-%1-%2.db").arg(QCoreApplication::applicationPid()).arg(++count));
    QFile::remove(path);
    if (!SqliteFixture::create(path, statements))
        return QByteArray();
    const QByteArray bytes = corpus::readBytes(path);
    QFile::remove(path);
    return bytes;
}

QStringList padding()
{
    QStringList rows{QStringLiteral("CREATE TABLE Padding(Id INTEGER PRIMARY KEY, Text TEXT)")};
    for (int i = 0; i < 200; ++i)
        rows << QStringLiteral("INSERT INTO Padding(Text) VALUES('%1')").arg(QString(300, QChar(0x0444)));
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(Target)

class TestBaseInputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { brv::registerProgramForms(); }
    void init();
    void cleanup();
    void badDatabaseIsRefused_data();
    void badDatabaseIsRefused();
    void readOnlySettingsAreOnlyRead_data();
    void readOnlySettingsAreOnlyRead();
    void badLogoIsRefused_data();
    void badLogoIsRefused();

private:
    std::unique_ptr<brvtest::TestEnv> m_env;
    StartupFixture m_db;
};

void TestBaseInputs::init()
{
    m_env = std::make_unique<brvtest::TestEnv>();
    brv::setWindowStates({});
}

void TestBaseInputs::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString &c : brv::openedConnections())
        brv::detachAllDatabases(c, false);
    brv::removeAllConnections();
    m_env.reset();
}

void TestBaseInputs::badDatabaseIsRefused_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<QByteArray>("contents"); // "sound": the fixture's own file
    QTest::addColumn<QString>("reason");
    const QString damaged = QStringLiteral("файл поврежден или не является базой данных");
    const QByteArray random = corpus::randomBytes(8192, 11);
    const QByteArray other = made({"CREATE TABLE Orders(Id INTEGER PRIMARY KEY, Name TEXT)",
                                   "INSERT INTO Orders(Name) VALUES('заказ')"});
    const QByteArray largeGuide = made(QStringList{"CREATE TABLE UserModule (UserModuleID INTEGER PRIMARY KEY, MacroData BLOB)",
                                                   "CREATE TABLE Constants (ConstantsID INTEGER PRIMARY KEY, Name TEXT, Value TEXT)"}
                                       + padding());

    QTest::newRow("settings: random bytes") << Settings << random << damaged;
    QTest::newRow("settings: empty file") << Settings << QByteArray() << QStringLiteral("в базе нет таблицы «CurrentPath»");
    QTest::newRow("settings: truncated") << Settings << QByteArray("truncated") << damaged;
    QTest::newRow("settings: another schema") << Settings << other << QStringLiteral("в базе нет таблицы «CurrentPath»");
    QTest::newRow("settings: no window states")
        << Settings
        << made({"CREATE TABLE CurrentPath (Sort INTEGER PRIMARY KEY, Name TEXT, Description TEXT, Path TEXT)",
                 "CREATE TABLE CurrentStatus (Operator TEXT, Curs TEXT, SaloonID TEXT, Saloon TEXT)"})
        << QStringLiteral("в базе нет таблицы «CurrentWStates»");
    QTest::newRow("settings: paths without a path")
        << Settings << made({"CREATE TABLE CurrentPath (Sort INTEGER PRIMARY KEY, Name TEXT, Description TEXT)"})
        << QStringLiteral("в таблице «CurrentPath» нет столбца «Path»");
    QTest::newRow("settings: locked by another program") << Settings << QByteArray("locked")
                                                         << QStringLiteral("файл занят другой программой");
    QTest::newRow("guide: random bytes") << Guide << random << damaged;
    QTest::newRow("guide: truncated") << Guide << largeGuide.left(largeGuide.size() / 3) << damaged;
    QByteArray overwritten = largeGuide;
    overwritten.replace(largeGuide.size() / 2, 5000, corpus::randomBytes(5000, 5));
    QTest::newRow("guide: overwritten in the middle") << Guide << overwritten << damaged;
    QTest::newRow("guide: another schema") << Guide << other << QStringLiteral("в базе нет таблицы «UserModule»");
    QTest::newRow("guide: macros without data")
        << Guide
        << made({"CREATE TABLE UserModule (UserModuleID INTEGER PRIMARY KEY)",
                 "CREATE TABLE Constants (ConstantsID INTEGER PRIMARY KEY, Name TEXT, Value TEXT)"})
        << QStringLiteral("в таблице «UserModule» нет столбца «MacroData»");
    QTest::newRow("orders: random bytes") << Orders << random << damaged;
    QTest::newRow("orders: empty file") << Orders << QByteArray() << QStringLiteral("в базе нет таблицы «Operators»");
    QTest::newRow("orders: no customers")
        << Orders << made({"CREATE TABLE Operators (OperatorID INTEGER PRIMARY KEY, Nmb INTEGER, Operator TEXT)"})
        << QStringLiteral("в базе нет таблицы «Customers»");
}

void TestBaseInputs::badDatabaseIsRefused()
{
    QFETCH(Target, target);
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    QVERIFY(m_db.write(*m_env, true, true, target == Settings ? padding() : QStringList()));
    const QString file = target == Settings ? m_db.settings : target == Guide ? m_db.guide : m_db.orders;
    if (contents == "truncated") {
        const QByteArray sound = corpus::readBytes(file);
        QVERIFY(sound.size() > 40000);
        contents = sound.left(sound.size() / 3);
    }
    const bool locked = contents == "locked";
    if (!locked)
        QVERIFY(corpus::writeBytes(file, contents));
    const QMap<QString, QByteArray> before = corpus::folderHashes(m_env->appDir());
    std::unique_ptr<corpus::LockedByAnotherProgram> lock;
    if (locked) {
        lock = std::make_unique<corpus::LockedByAnotherProgram>(file, QStringLiteral("CurrentWStates"));
        QVERIFY(lock->held());
    }

    DialogAnswerer answers;
    if (target == Settings) {
        answers.button(QMessageBox::Ok);
    } else {
        // Other folders first: the paths dialog is left as it is, and the check comes again.
        answers.buttonText(QStringLiteral("Настроить")).reject().buttonText(QStringLiteral("Завершить работу"));
    }
    {
        MainWindow window(m_db.settings, false, false);
        QVERIFY(!window.isEnabled());
    }
    QCOMPARE(answers.count(), target == Settings ? 1 : 3);
    for (int i = 0; i < answers.count(); i += 2) {
        const DialogAnswerer::Seen &seen = answers.seen().at(i);
        QCOMPARE(seen.title, QStringLiteral("Ошибка"));
        QVERIFY2(seen.text.contains(file + QStringLiteral(" не открыт")), qPrintable(seen.text));
        QVERIFY2(seen.text.contains(QStringLiteral(": ") + reason + QLatin1Char('.')), qPrintable(seen.text));
        QVERIFY2(corpus::speaksRussian(seen.text, {file}), qPrintable(seen.text));
    }
    lock.reset();
    QVERIFY(!brv::attachedFiles().values().contains(file));
    QCOMPARE(corpus::folderHashes(m_env->appDir()), before);
}

void TestBaseInputs::readOnlySettingsAreOnlyRead_data()
{
    QTest::addColumn<bool>("folder"); // the folder read-only, else the file
    QTest::newRow("read-only file") << false;
    QTest::newRow("read-only folder") << true;
}

// A settings database that cannot be written is said at start; the program works on it
// and leaves it as it was, with no error at close.
void TestBaseInputs::readOnlySettingsAreOnlyRead()
{
    QFETCH(bool, folder);
    QVERIFY(m_db.write(*m_env));
    const QMap<QString, QByteArray> before = corpus::folderHashes(m_env->appDir());
    const QString locked = folder ? m_env->appDir() : m_db.settings;
    const QFile::Permissions mode = QFile::permissions(locked);
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | (folder ? QFile::ExeOwner : QFile::Permissions())));
    {
        brvtest::PermissionsHonoured honoured;
        DialogAnswerer answers;
        answers.always(QMessageBox::Ok);
        {
            MainWindow window(m_db.settings, false, false);
            QVERIFY(window.isEnabled());
            QCOMPARE(answers.count(), 1);
            QCOMPARE(answers.texts().value(0),
                     QStringLiteral("Файл с настройками %1 открыт только для чтения: изменения настроек и справочников "
                                    "не сохранятся.")
                         .arg(m_db.settings));
            QVERIFY(brv::attachedFiles().values().contains(m_db.orders));
            window.show();
            window.close();
            QVERIFY(!window.isEnabled());
        }
        QCOMPARE(answers.count(), 1);
    }
    QVERIFY(QFile::setPermissions(locked, mode));
    QCOMPARE(corpus::folderHashes(m_env->appDir()), before);
}

void TestBaseInputs::badLogoIsRefused_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("reason");
    corpus::addBadPictureRows();
}

// The firm's logo chosen in the firm form: a file that is no readable picture is refused,
// the form keeps the logo it had and nothing is stored.
void TestBaseInputs::badLogoIsRefused()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    m_env.reset();
    ProgramDatabases db;
    QVERIFY(db.isValid());
    const QString picture = QDir(db.env().tempDir()).filePath(QStringLiteral("logo.png"));
    QVERIFY(corpus::writeBytes(picture, contents));
    const QMap<QString, QByteArray> before = corpus::folderHashes(db.env().appDir());
    {
        FFirms dialog(0);
        dialog.show();
        DialogAnswerer answers;
        answers.file(picture).button(QMessageBox::Ok);
        QTest::mouseClick(dialog.firmInfo->logoButton, Qt::LeftButton);
        QCOMPARE(answers.count(), 2);
        QCOMPARE(answers.titles().value(1), QStringLiteral("Ошибка"));
        QCOMPARE(answers.texts().value(1),
                 QStringLiteral("Не удалось загрузить изображение из файла:\n%1\n%2.").arg(picture, reason));
        QVERIFY(dialog.firmInfo->logoName->text().isEmpty());
        QVERIFY(!dialog.firmInfo->isChanged());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(corpus::readBytes(picture) == contents);
    QCOMPARE(corpus::folderHashes(db.env().appDir()), before);
}

QTEST_MAIN(TestBaseInputs)
#include "tst_baseinputs.moc"
