// The application object reports kernel failures that escape an event handler in the
// "Критическая ошибка" box, drops the command under way and keeps running.
#include "editor/app/guardedapplication.h"
#include "tests/support/patience.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"

#include "tests/support/dialoganswerer.h"
#include "tests/support/testenv.h"

#include <QtTest>

#include <StdFail_NotDone.hxx>
#include <Standard_ConstructionError.hxx>
#include <Standard_DivideByZero.hxx>
#include <Standard_OutOfRange.hxx>
#include <TDF_ChildIterator.hxx>

#include <functional>
#include <stdexcept>

namespace {

// Runs the given work when it receives a user event.
class Thrower : public QObject
{
public:
    std::function<void()> work;
    // Incremented before the work runs, so an event whose work throws still counts; the later
    // check for 2 relies on this.
    int handled = 0;
    bool event(QEvent *event) override
    {
        // Events of other types keep QObject's own handling and never start the work.
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++handled;
        if (work)
            work();
        return true;
    }
};

// Compared exactly, including the leading space: after a failure without a message, "Сведения об
// ошибке: " already ends in a space, so two stand before this sentence.
const QString Closing = QStringLiteral(
    " Незавершённая команда отменена, документ возвращён к состоянию до её начала."
    " Работа программы продолжается.");

} // namespace

class TestGuard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        setAppFolder(m_env.appDir());
        createApplicationGlobals();
    }

    void reportsFailureKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("construction error")
            << 0 << QStringLiteral("<b>Ошибка № 2. Ошибка построения.</b> Сведения об ошибке: M") + Closing;
        // Standard_OutOfRange derives from Standard_RangeError, and that from
        // Standard_DomainError, so testing a base class before the derived one would give another
        // number.
        QTest::newRow("out of range is 13, not 14 or 16")
            << 1 << QStringLiteral("<b>Ошибка № 13. Вне диапазона.</b> Сведения об ошибке: индекс") + Closing;
        QTest::newRow("divide by zero is 5, not 20")
            << 2 << QStringLiteral("<b>Ошибка № 5. Деление на ноль.</b> Сведения об ошибке: ") + Closing;
        // For kinds 3 and 4 the box shows no details: neither "не построено" nor "std" is part of
        // the expected text.
        QTest::newRow("other kernel failure")
            << 3 << QStringLiteral("<b>Неизвестная ошибка.</b>") + Closing;
        QTest::newRow("standard library exception")
            << 4 << QStringLiteral("<b>Неизвестная ошибка.</b>") + Closing;
    }
    void reportsFailureKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        Thrower thrower;
        // The kind is captured by value, and the throw happens while the event is being delivered,
        // not in the test function itself.
        thrower.work = [kind]() {
            switch (kind) {
            case 0: throw Standard_ConstructionError("M");
            case 1: throw Standard_OutOfRange("индекс");
            case 2: throw Standard_DivideByZero();
            case 3: throw StdFail_NotDone("не построено");
            default: throw std::runtime_error("std");
            }
        };
        // The answer is prepared before the event is posted, because the box appears while the
        // wait below is running.
        brvtest::DialogAnswerer answerer;
        answerer.button(QMessageBox::Ok);
        // Posting only queues the event, which Qt then owns and deletes; the event loop run by the
        // next line delivers it.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QTRY_COMPARE_WITH_TIMEOUT(answerer.count(), 1, brvtest::kPatienceMs);
        QCOMPARE(answerer.titles(), QStringList{QStringLiteral("Критическая ошибка")});
        QCOMPARE(answerer.texts().first(), text);

        // The program carries on: the next event is handled normally.
        thrower.work = nullptr;
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QTRY_COMPARE_WITH_TIMEOUT(thrower.handled, 2, brvtest::kPatienceMs);
        QCOMPARE(answerer.count(), 1);
    }

    // The half-made changes of the failed command are dropped, so the document is as it was
    // and the next command starts a transaction of its own.
    void abortsOpenTransaction()
    {
        Handle(TDocStd_Document) document;
        newOcafDocument(document, 0);
        // With an undo limit of zero OCAF keeps no undo steps, so the Undo() at the end would have
        // nothing to take back.
        document->SetUndoLimit(10);
        prepareObjectRoot(document->Main());
        MacroAnalizer *facade = macroAnalizer();
        facade->setActiveDocument(document);
        facade->openCommand();
        newObjectLabel(document->Main(), QStringLiteral("Box"));
        facade->commitCommand();
        QCOMPARE(facade->objectTags().size(), 1);

        Thrower thrower;
        // The throw leaves the command open with a second object already added, so commitCommand()
        // is never reached.
        thrower.work = [facade, document]() {
            facade->openCommand();
            newObjectLabel(document->Main(), QStringLiteral("Box"));
            throw Standard_ConstructionError("M");
        };
        brvtest::DialogAnswerer answerer;
        answerer.button(QMessageBox::Ok);
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QTRY_COMPARE_WITH_TIMEOUT(answerer.count(), 1, brvtest::kPatienceMs);
        // The facade's own depth and the OCAF transaction are checked separately, since either
        // could stay open without the other.
        QCOMPARE(facade->commandDepth(), 0);
        QVERIFY(!document->HasOpenCommand());
        // The count goes from 1 to 2 inside the failed command and must be 1 again.
        QCOMPARE(facade->objectTags().size(), 1);
        // One undo removes the first object: its transaction was not mixed with the failed one.
        QVERIFY(document->Undo());
        QCOMPARE(facade->objectTags().size(), 0);
        // The facade lets go of the document before it is closed.
        facade->setActiveDocument(Handle(TDocStd_Document)());
        closeOcafDocument(document);
    }

private:
    brvtest::TestEnv m_env;
};

int main(int argc, char **argv)
{
    // QTEST_MAIN would create a stock application object, so main is written out to run the tests
    // under GuardedApplication, which must exist before events are posted.
    GuardedApplication application(argc, argv);
    TestGuard test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_guard.moc"
