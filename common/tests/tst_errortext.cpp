// What a library says of a failure reaches the user in Russian: errors of SQLite and of files
// as the programs meet them, and an exception that escapes an event handler of a program.
#include "common/errortext.h"
#include "common/scripterror.h"
#include "common/safeapplication.h"
#include "tests/support/dialoganswerer.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <new>
#include <stdexcept>

namespace {

// Runs the statements in order in a new in-memory database and returns the text of the first
// failure, or an empty string when all succeed. Nothing is left for the next call, so each row of
// the test has to create the tables it needs.
QString sqlError(const QStringList &statements)
{
    QString text;
    {
        // The inner block ends the lives of the query and the database object before
        // removeDatabase(), which warns of a connection still in use while either exists.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("errors"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.open();
        QSqlQuery query(db);
        for (const QString &statement : statements) {
            if (!query.exec(statement)) {
                text = query.lastError().text();
                break;
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("errors"));
    return text;
}

// An object whose every posted event throws, as a handler that runs out of memory does.
class Thrower : public QObject
{
public:
    // Chooses the exception at the moment an event is delivered, not when it is posted.
    bool memory = true;
    bool event(QEvent *e) override
    {
        // Other events take the usual path, so only the ones the test posts throw.
        if (e->type() != QEvent::User)
            return QObject::event(e);
        if (memory)
            throw std::bad_alloc();
        // An English text from inside a library, which the user should see only as an unforeseen
        // error.
        throw std::runtime_error("vector::_M_range_check");
    }
};

} // namespace

// Qt Test runs the private slots as tests and calls the slot with the _data ending first, to fill
// the rows its partner fetches. The tests need the application object made in main().
class TestErrorText : public QObject
{
    Q_OBJECT
private slots:
    void libraryWordsInRussian_data();
    void libraryWordsInRussian();
    void escapedExceptionIsSaid();
    void scriptMessagesInRussian_data();
    void scriptMessagesInRussian();
};

// Where a failure is easy to provoke, the English text comes from SQLite or the system itself, so
// the rows follow the wording of the installed library; the others are written out.
void TestErrorText::libraryWordsInRussian_data()
{
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("russian");
    const QStringList table{"CREATE TABLE Parts(Id INTEGER PRIMARY KEY, Name TEXT NOT NULL)"};
    QTest::newRow("no such table") << sqlError({"SELECT * FROM Sheets"}) << "в базе нет таблицы «Sheets»";
    QTest::newRow("no such column") << sqlError(table + QStringList{"SELECT Width FROM Parts"})
                                    << "в базе нет столбца «Width»";
    // The second INSERT repeats key 1, so the error comes from the third statement; the two before
    // it must succeed.
    QTest::newRow("a key twice") << sqlError(table + QStringList{"INSERT INTO Parts VALUES(1, 'a')", "INSERT INTO Parts VALUES(1, 'b')"})
                                 << "значение «Parts.Id» повторяется";
    QTest::newRow("an empty value") << sqlError(table + QStringList{"INSERT INTO Parts(Id) VALUES(1)"})
                                    << "значение «Parts.Name» не задано";
    QTest::newRow("full disk in SQLite") << "database or disk is full Unable to fetch row" << "на диске нет места";
    QTest::newRow("read-only database") << "attempt to write a readonly database Unable to fetch row"
                                        << "база данных доступна только для чтения";
    QTest::newRow("locked") << "database is locked Unable to begin transaction" << "файл занят другой программой";
    // This differs from the row above by the name of an attached database, and has to get a
    // meaning of its own with the name kept.
    QTest::newRow("detached while read") << "database ExpImp is locked Unable to fetch row"
                                         << "база данных «ExpImp» ещё читается незавершённым запросом";
    QTest::newRow("driver alone") << "Unable to commit transaction" << "не удалось сохранить изменения";
    // Every write to this device fails for lack of space. Unbuffered sends the byte to it at once;
    // with a buffer, write() would succeed and errorString() would not yet tell of the failure.
    QFile full(QStringLiteral("/dev/full"));
    if (full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        full.write("x");
    QTest::newRow("full disk of a file") << full.errorString() << "на диске нет места";
    // Opening for writing would create a missing file, so it is the folder that has to be absent.
    QFile absent(QStringLiteral("/nonexistent-folder/file.db"));
    absent.open(QIODevice::WriteOnly);
    QTest::newRow("no folder") << absent.errorString() << "файл или папка не найдены";
    QTest::newRow("allocation") << "std::bad_alloc" << "недостаточно памяти";
    // English that no rule knows must not reach the user, while the Russian text of the next row
    // must pass unchanged.
    QTest::newRow("unknown English") << "Something went sideways" << "непредвиденная ошибка";
    QTest::newRow("already Russian") << "нет доступа к файлу" << "нет доступа к файлу";
}

void TestErrorText::libraryWordsInRussian()
{
    QFETCH(QString, english);
    QFETCH(QString, russian);
    // An empty text means that sqlError() met no failure, so the row would test nothing.
    QVERIFY(!english.isEmpty());
    QCOMPARE(brv::russianErrorText(english), russian);
}

void TestErrorText::scriptMessagesInRussian_data()
{
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("russian");
    QTest::newRow("memory filled") << "Out of memory"
                                   << "Недостаточно памяти: макрос занял всю память, которую ему может дать программа";
    QTest::newRow("recursion") << "Maximum call stack size exceeded." << "Превышена допустимая глубина вложенных вызовов";
    QTest::newRow("step of no variable") << "Prefix -- operator applied to value that is not a reference."
                                         << "Оператор -- применён не к переменной";
    // A message already in Russian is the same in both columns, which the test takes as the sign
    // that it was not translated.
    QTest::newRow("raised by a function") << "Объект с именем b не найден." << "Объект с именем b не найден.";
}

// The message of an error alone, as the editor's run reports it, and the whole error.
void TestErrorText::scriptMessagesInRussian()
{
    QFETCH(QString, english);
    QFETCH(QString, russian);
    QCOMPARE(brv::scriptMessageText(english), russian);
    // A translated message is expected to stand alone, without the "Error: " before it; one that
    // was Russian already keeps the prefix, itself put into Russian.
    QCOMPARE(brv::scriptErrorText(QStringLiteral("Error: ") + english),
             english == russian ? QStringLiteral("Ошибка: ") + russian : russian);
}

// An exception out of an event handler is said in a Russian box; the program goes on.
void TestErrorText::escapedExceptionIsSaid()
{
    Thrower thrower;
    brvtest::DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    // The queue takes ownership of the event and deletes it after delivery, so it has to be made
    // with new.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    // The event is delivered here, before the flag changes; were both posted first, both would
    // throw the same exception. One that escaped this call would end the test.
    QCoreApplication::processEvents();
    thrower.memory = false;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    QCOMPARE(answers.texts(), (QStringList{"Операция прервана: недостаточно памяти.",
                                           "Операция прервана: непредвиденная ошибка."}));
    // Code run outside the event loop is covered as well: the exception stays inside runSafely(),
    // which returns 1 in place of the function's result.
    QCOMPARE(brv::runSafely([]() -> int { throw std::bad_alloc(); }, false), 1);
}

// Written out instead of using a QTEST macro, because the test of the escaped exception needs a
// SafeApplication, and it must exist before qExec() runs the slots.
int main(int argc, char **argv)
{
    brv::SafeApplication app(argc, argv);
    TestErrorText test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_errortext.moc"
