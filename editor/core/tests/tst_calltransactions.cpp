// The nested levels in which the calls of a run are taken back alone: what a failed call
// changed goes, what the calls before and after it changed stays, the run is one undo step,
// and the levels held stay few however many calls the run makes.

#include <QtTest>

#include "editor/core/calltransactions.h"
#include "editor/core/ocafdocument.h"

#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>
#include <TDF_AttributeDelta.hxx>
#include <TDF_Delta.hxx>
#include <TDF_TagSource.hxx>
#include <TDataStd_Integer.hxx>
#include <TNaming_Builder.hxx>
#include <TNaming_NamedShape.hxx>

#include <cmath>

class TestCallTransactions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void failedCallsAreTakenBackAlone_data();
    void failedCallsAreTakenBackAlone();
    void objectsMadeBetweenCallsKeepTheLevelsFew();
    void nestedCallsGoWithTheCallTheyAreIn();
    void foldedLevelsEndAsOneUndoStep();
    void oneOldStatePerChangedAttribute_data();
    void oneOldStatePerChangedAttribute();
    void whatAFailedCallErasedComesBack();

private:
    // One call: object tag gets value; a failing call writes and is then taken back.
    void call(int tag, int value, bool fails);
    int value(int tag) const;

    Handle(TDocStd_Document) m_document;
    CallTransactions m_calls;
};

void TestCallTransactions::init()
{
    newOcafDocument(m_document, XmlFormatType);
    m_document->SetUndoLimit(10);
    m_document->SetNestedTransactionMode(Standard_True);
}

void TestCallTransactions::call(int tag, int value, bool fails)
{
    const CallTransactions::Call level = m_calls.open(m_document);
    TDataStd_Integer::Set(m_document->Main().FindChild(tag, Standard_True), value);
    if (fails)
        m_calls.abort(level);
    else
        m_calls.keep(level);
}

int TestCallTransactions::value(int tag) const
{
    Handle(TDataStd_Integer) stored;
    const TDF_Label label = m_document->Main().FindChild(tag, Standard_False);
    return !label.IsNull() && label.FindAttribute(TDataStd_Integer::GetID(), stored) ? stored->Get() : -1;
}

void TestCallTransactions::failedCallsAreTakenBackAlone_data()
{
    QTest::addColumn<int>("calls");
    QTest::addColumn<int>("failing");
    QTest::newRow("first of 1") << 1 << 1;
    QTest::newRow("second of 2") << 2 << 2;
    QTest::newRow("7th of 8, held as 4+2") << 8 << 7;
    QTest::newRow("500th of 1000") << 1000 << 500;
    QTest::newRow("1024th of 1024") << 1024 << 1024;
}

void TestCallTransactions::failedCallsAreTakenBackAlone()
{
    QFETCH(int, calls);
    QFETCH(int, failing);
    m_document->OpenCommand();
    std::size_t deepest = 0;
    int first = -1;
    for (int i = 1; i <= calls; ++i) {
        call(i, i, i == failing);
        // Between the calls, what is written outside any of them (as a box is) writes over
        // what the first one wrote.
        if (i != failing) {
            first = i == 1 ? 1 : 1000 + i;
            TDataStd_Integer::Set(m_document->Main().FindChild(1, Standard_True), first);
        }
        deepest = std::max(deepest, m_calls.depth());
    }
    // Levels join as a binary counter carries: never more than one per bit of the count.
    QVERIFY2(deepest <= std::size_t(std::log2(calls)) + 2, qPrintable(QString::number(deepest)));
    m_calls.fold();
    QCOMPARE(m_calls.depth(), std::size_t(0));
    m_document->CommitCommand();
    // A run whose one call failed changed nothing and leaves no undo step.
    QCOMPARE(m_document->GetAvailableUndos(), calls > 1 ? 1 : 0);
    for (int i = 2; i <= calls; ++i)
        QCOMPARE(value(i), i == failing ? -1 : i);
    QCOMPARE(value(1), first);
    // The run is one undo step: undone, nothing of it stays.
    QCOMPARE(bool(m_document->Undo()), calls > 1);
    for (int i = 1; i <= calls; ++i)
        QCOMPARE(value(i), -1);
}

// A macro of cuts: each round makes a tool object outside any call (as a box is written),
// then a call changes the plate and another erases the tool. The objects weigh on the newest
// level, and the levels still join as a binary counter carries: a run of many rounds holds
// few levels, so it keeps few old states of the plate.
void TestCallTransactions::objectsMadeBetweenCallsKeepTheLevelsFew()
{
    const int rounds = 300;
    const int plate = 100000;
    m_document->OpenCommand();
    std::size_t deepest = 0;
    for (int i = 1; i <= rounds; ++i) {
        const TDF_Label tool = TDF_TagSource::NewChild(m_document->Main());
        TDataStd_Integer::Set(tool, i);
        call(plate, i, false);
        const CallTransactions::Call erase = m_calls.open(m_document);
        tool.ForgetAllAttributes(Standard_True);
        m_calls.keep(erase);
        deepest = std::max(deepest, m_calls.depth());
    }
    QVERIFY2(deepest <= std::size_t(2 * std::log2(2 * rounds)) + 2, qPrintable(QString::number(deepest)));
    m_calls.fold();
    m_document->CommitCommand();
    QCOMPARE(value(plate), rounds);
    for (int tag = 1; tag <= rounds; ++tag)
        QCOMPARE(value(tag), -1);
    QVERIFY(m_document->Undo());
    QCOMPARE(value(plate), -1);
    QVERIFY(m_document->Redo());
    QCOMPARE(value(plate), rounds);
}

void TestCallTransactions::nestedCallsGoWithTheCallTheyAreIn()
{
    m_document->OpenCommand();
    for (int i = 1; i <= 5; ++i)
        call(i, i, false);
    // A call (a placed prototype's macro) whose own calls all succeed, and then it fails.
    CallTransactions::Call outer = m_calls.open(m_document);
    for (int i = 10; i < 17; ++i)
        call(i, i, false);
    m_calls.abort(outer);
    // The same call again, succeeding: its calls join its level.
    outer = m_calls.open(m_document);
    for (int i = 20; i < 27; ++i)
        call(i, i, i == 23);
    m_calls.keep(outer);
    call(30, 30, false);
    m_calls.fold();
    m_document->CommitCommand();
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(value(i), i);
    for (int i = 10; i < 17; ++i)
        QCOMPARE(value(i), -1);
    for (int i = 20; i < 27; ++i)
        QCOMPARE(value(i), i == 23 ? -1 : i);
    QCOMPARE(value(30), 30);
    QCOMPARE(m_document->GetAvailableUndos(), 1);
}

void TestCallTransactions::foldedLevelsEndAsOneUndoStep()
{
    // Levels left open on a document are folded into its transaction when a call opens one
    // on another document, and aborting them all leaves the transaction below as it was.
    Handle(TDocStd_Document) other;
    newOcafDocument(other, XmlFormatType);
    other->SetUndoLimit(10);
    other->SetNestedTransactionMode(Standard_True);
    m_document->OpenCommand();
    other->OpenCommand();
    for (int i = 1; i <= 3; ++i)
        call(i, i, false);
    const CallTransactions::Call elsewhere = m_calls.open(other);
    TDataStd_Integer::Set(other->Main().FindChild(1, Standard_True), 7);
    m_calls.keep(elsewhere);
    QCOMPARE(m_calls.depth(), std::size_t(1));
    m_document->CommitCommand();
    QCOMPARE(m_document->GetAvailableUndos(), 1);
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(value(i), i);
    m_calls.abortAll();
    other->CommitCommand();
    Handle(TDataStd_Integer) stored;
    QVERIFY(!other->Main().FindChild(1, Standard_True).FindAttribute(TDataStd_Integer::GetID(), stored));
    QCOMPARE(other->GetAvailableUndos(), 0);
}

void TestCallTransactions::oneOldStatePerChangedAttribute_data()
{
    QTest::addColumn<int>("calls");
    QTest::addColumn<int>("failing");
    QTest::newRow("200 calls") << 200 << 0;
    QTest::newRow("200 calls, the 77th fails") << 200 << 77;
    QTest::newRow("the last of 50 fails") << 50 << 50;
}

// Every call of a run changes the body of one object that was there before it, as every cut
// changes its plate: the run's undo step keeps one old state of the body, not one for each
// call, and takes the whole run back; redone, the run's last state is back.
void TestCallTransactions::oneOldStatePerChangedAttribute()
{
    QFETCH(int, calls);
    QFETCH(int, failing);
    const TDF_Label plate = m_document->Main().FindChild(1, Standard_True);
    const auto setBody = [&plate](int length) {
        TNaming_Builder(plate).Generated(BRepPrimAPI_MakeBox(length, 10, 10).Shape());
    };
    const auto length = [&plate]() {
        Handle(TNaming_NamedShape) body;
        if (!plate.FindAttribute(TNaming_NamedShape::GetID(), body) || body->Get().IsNull())
            return -1;
        Bnd_Box box;
        BRepBndLib::Add(body->Get(), box);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        return int(std::lround(x1 - x0));
    };
    m_document->OpenCommand();
    setBody(1000);
    m_document->CommitCommand();
    m_document->OpenCommand();
    int last = 1000;
    for (int i = 1; i <= calls; ++i) {
        const CallTransactions::Call cut = m_calls.open(m_document);
        setBody(i);
        if (i == failing) {
            m_calls.abort(cut);
        } else {
            m_calls.keep(cut);
            last = i;
        }
        // A call nested in another, both kept.
        const CallTransactions::Call outer = m_calls.open(m_document);
        call(2, i, false);
        m_calls.keep(outer);
    }
    QCOMPARE(length(), last);
    m_calls.fold();
    m_document->CommitCommand();
    QCOMPARE(m_document->GetAvailableUndos(), 2);
    int changes = 0;
    for (TDF_ListIteratorOfAttributeDeltaList it(m_document->GetUndos().Last()->AttributeDeltas()); it.More(); it.Next())
        changes += it.Value()->Label() == plate && it.Value()->ID() == TNaming_NamedShape::GetID() ? 1 : 0;
    QCOMPARE(changes, 1);
    QVERIFY(m_document->Undo());
    QCOMPARE(length(), 1000);
    QCOMPARE(value(2), -1);
    QVERIFY(m_document->Redo());
    QCOMPARE(length(), last);
    QCOMPARE(value(2), calls);
}

// A failed call that erased objects made before the run and in it, or wrote over one of
// them after erasing it, gives them back whole (a nested transaction of the data that is
// aborted cannot take back an erasure).
void TestCallTransactions::whatAFailedCallErasedComesBack()
{
    m_document->OpenCommand();
    TDataStd_Integer::Set(m_document->Main().FindChild(1, Standard_True), 1);
    m_document->CommitCommand();
    m_document->OpenCommand();
    call(2, 2, false);
    const CallTransactions::Call erasing = m_calls.open(m_document);
    m_document->Main().FindChild(1).ForgetAllAttributes();
    m_document->Main().FindChild(2).ForgetAttribute(TDataStd_Integer::GetID());
    TDataStd_Integer::Set(m_document->Main().FindChild(2), 20);
    m_calls.abort(erasing);
    QCOMPARE(value(1), 1);
    QCOMPARE(value(2), 2);
    m_calls.fold();
    m_document->CommitCommand();
    QVERIFY(m_document->Undo());
    QCOMPARE(value(1), 1);
    QCOMPARE(value(2), -1);
}

QTEST_GUILESS_MAIN(TestCallTransactions)
#include "tst_calltransactions.moc"
