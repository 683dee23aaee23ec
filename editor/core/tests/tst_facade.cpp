// The command facade's document services: the active document, undo transactions that
// nest into one undo step, the history and the enumeration of objects.

#include <QtTest>

#include "tests/support/dialoganswerer.h"
#include "tests/support/editorfixture.h"

#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"

using brvtest::DialogAnswerer;
using brvtest::RecordingFrame;

namespace {

const QString NoDocumentTitle = QStringLiteral("Ошибка при выполнении команды.");

} // namespace

// Each test gets a new facade and an OCAF document from init, which does not join the two: a test
// calls setActiveDocument before it opens a command or makes an object, because make() goes
// through the facade's root label. Results are read back from the document's undo state, the
// facade's queries or a recording frame.
class TestFacade : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noDocumentWarnsEveryTime();
    void nestedCommandsAreOneUndoStep();
    void commitGoesToTheDocumentItWasOpenedOn();
    void abortDropsTheChanges();
    void historyGoesToFrameAndLog();
    void enumeration();
    void findFreeName_data();
    void findFreeName();

private:
    TDF_Label make(const QString &driver, const QString &name);

    MacroAnalizer *m_facade = nullptr;
    Handle(TDocStd_Document) m_document;
};

void TestFacade::init()
{
    m_facade = new MacroAnalizer;
    newOcafDocument(m_document, XmlFormatType);
    // With an undo limit of 0 OCAF keeps no undo steps, so GetAvailableUndos could not reach the 1
    // that the transaction tests expect.
    m_document->SetUndoLimit(10);
    prepareObjectRoot(m_document->Main());
}

void TestFacade::cleanup()
{
    delete m_facade;
    closeOcafDocument(m_document);
}

TDF_Label TestFacade::make(const QString &driver, const QString &name)
{
    // An empty name is not written at all, which gives enumeration() an object with a driver but
    // no name.
    const TDF_Label object = newObjectLabel(m_facade->rootLabel(), driver);
    if (!name.isEmpty())
        ::setObjectName(object, name);
    return object;
}

void TestFacade::noDocumentWarnsEveryTime()
{
    DialogAnswerer answers;
    // Message boxes are modal: without a prepared answer the test would wait for a user.
    answers.always(QMessageBox::Ok);
    QVERIFY(!m_facade->hasActiveDocument());
    m_facade->openCommand();
    QCOMPARE(m_facade->commandDepth(), 0);
    QVERIFY(!m_facade->activeDocumentWindow());
    // The calls above add up to three warnings, so a repeated one is not suppressed. The two
    // queries at the end come after this count and are not covered by it.
    QCOMPARE(answers.titles(), QStringList({NoDocumentTitle, NoDocumentTitle, NoDocumentTitle}));
    QCOMPARE(answers.texts().first(),
             QStringLiteral("Нет ни одного активного документа. Для начала необходимо создать документ. Меню Файл -> Новый проект или открыть существующий."));
    QVERIFY(m_facade->rootLabel().IsNull());
    QVERIFY(m_facade->objectTags().isEmpty());
}

void TestFacade::nestedCommandsAreOneUndoStep()
{
    m_facade->setActiveDocument(m_document);
    QVERIFY(m_facade->hasActiveDocument());
    m_facade->openCommand();
    make("Point", "Внешняя");
    m_facade->openCommand(); // a command run inside a macro
    make("Point", "Внутренняя");
    m_facade->commitCommand();
    // The depth went 1, 2 and back to 1. The inner commit only counts down, so the transaction
    // stays open and the object made next still joins the same undo step.
    QCOMPARE(m_facade->commandDepth(), 1);
    QVERIFY(m_document->HasOpenCommand());
    make("Point", "После");
    m_facade->commitCommand();
    QCOMPARE(m_facade->commandDepth(), 0);
    QVERIFY(!m_document->HasOpenCommand());
    QCOMPARE(m_document->GetAvailableUndos(), 1);
    QCOMPARE(m_facade->objectNames(), QStringList({"Внешняя", "Внутренняя", "После"}));
    QVERIFY(m_document->Undo());
    QVERIFY(m_facade->objectNames().isEmpty());
    QVERIFY(m_document->Redo());
    QCOMPARE(m_facade->objectNames().size(), 3);
}

void TestFacade::commitGoesToTheDocumentItWasOpenedOn()
{
    Handle(TDocStd_Document) other;
    newOcafDocument(other, XmlFormatType);
    m_facade->setActiveDocument(m_document);
    m_facade->openCommand();
    make("Point", "P");
    // The switch falls between open and commit. The commit has to reach the document remembered at
    // the open, or m_document would keep its transaction.
    m_facade->setActiveDocument(other);
    m_facade->commitCommand();
    QVERIFY(!m_document->HasOpenCommand());
    QCOMPARE(m_document->GetAvailableUndos(), 1);
    closeOcafDocument(other);
}

void TestFacade::abortDropsTheChanges()
{
    m_facade->setActiveDocument(m_document);
    m_facade->openCommand();
    m_facade->openCommand();
    make("Point", "P");
    // One abort at depth 2 ends the whole nest and brings the depth to 0, unlike a commit, which
    // goes down one level.
    m_facade->abortCommand();
    QCOMPARE(m_facade->commandDepth(), 0);
    QVERIFY(!m_document->HasOpenCommand());
    QVERIFY(m_facade->objectTags().isEmpty());
    // The next command opens a transaction of its own again.
    m_facade->openCommand();
    QVERIFY(m_document->HasOpenCommand());
    m_facade->commitCommand();
}

void TestFacade::historyGoesToFrameAndLog()
{
    RecordingFrame frame;
    m_facade->setFrame(&frame);
    QStringList logged;
    // A message handler is a plain function pointer, so the lambda cannot capture the local list.
    // It reaches the list through this static pointer instead.
    static QStringList *sink = nullptr;
    sink = &logged;
    QLoggingCategory::setFilterRules("brelvik.history.info=true");
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
        if (QByteArray(context.category) == "brelvik.history")
            sink->append(text);
    });
    m_facade->appendHistory("Команда: точка\nРезультат: готово");
    // The handler is put back before the first comparison, because a failing QCOMPARE returns at
    // once and would leave it installed.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(frame.history, QStringList{"Команда: точка\nРезультат: готово"});
    QCOMPARE(logged, frame.history);
    m_facade->setPrompt("Команда: ");
    m_facade->showStatusMessage("Готов");
    QCOMPARE(frame.prompt, QStringLiteral("Команда: "));
    QCOMPARE(frame.status, QStringLiteral("Готов"));
    m_facade->clear();
    QVERIFY(frame.history.isEmpty());
    // The frame is a local object and the facade lives on until cleanup(), so it is detached here.
    m_facade->setFrame(nullptr);
}

void TestFacade::enumeration()
{
    m_facade->setActiveDocument(m_document);
    QCOMPARE(m_facade->lastObjectTag(), 0);
    const TDF_Label unnamed = make("Point", "");
    const TDF_Label proto = make("Group", "Шкаф");
    setPrototypeMarker(proto, "Прототип", 1);
    const TDF_Label member = make("Box", "Стенка");
    setPrototypeMarker(member, "Прототип", 0);
    addGroupMembers(proto, {member.Tag()});
    const TDF_Label gone = make("Box", "Удалён");
    forgetObject(gone);
    m_document->Main().FindChild(gone.Tag() + 5, Standard_True); // a label without a driver name
    // The unnamed object is missing from the names but present in the tags below. The forgotten
    // object and the label without a driver appear in neither.
    QCOMPARE(m_facade->objectNames(), QStringList({"Шкаф", "Стенка"}));
    QCOMPARE(m_facade->objectTags(), QVector<int>({unnamed.Tag(), proto.Tag(), member.Tag()}));
    // Both later labels have higher tags than member, yet neither counts as an object.
    QCOMPARE(m_facade->lastObjectTag(), member.Tag());
    QCOMPARE(m_facade->prototypeObjectTags(), QVector<int>{proto.Tag()});
}

void TestFacade::findFreeName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("free");
    QTest::newRow("no objects") << QStringList() << "Точка";
    QTest::newRow("next number") << QStringList({"Точка", "Точка1"}) << "Точка2";
    // The bare name is tried first, then 1, 2 and so on. Here the bare name is taken and 1 is
    // free, so the existing 2 does not matter.
    QTest::newRow("gap is reused") << QStringList({"Точка", "Точка2"}) << "Точка1";
    QTest::newRow("substring only") << QStringList({"МояТочка"}) << "Точка";
    QTest::newRow("case matters") << QStringList({"точка"}) << "Точка";
}

void TestFacade::findFreeName()
{
    QFETCH(QStringList, names);
    QFETCH(QString, free);
    m_facade->setActiveDocument(m_document);
    for (const QString &name : names)
        make("Point", name);
    QCOMPARE(m_facade->findFreeName("Точка"), free);
}

QTEST_MAIN(TestFacade)
#include "tst_facade.moc"
