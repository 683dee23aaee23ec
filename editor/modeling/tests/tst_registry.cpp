// The command facade reaches the builders by name through the builder registry.

#include <QtTest>

#include "modelingfixture.h"
#include "tests/support/testenv.h"

#include "editor/core/builderregistry.h"
#include "editor/core/commandregistry.h"
#include "editor/core/interactionmodes.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"
#include "editor/dialogs/curvedialogs.h"
#include "editor/modeling/modelingregistry.h"

using namespace modelingtest;

// The slots share one document and the process-wide builder registry. Objects left by one slot are
// still there in the next, so each slot uses object names of its own.
class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void buildersByName();
    void tagsOfIndexBuilders();
    void appendGivesTheInsertedTags();
    void everyWordReachesItsBuilder();

private:
    // Fills a call for the shared document. Builders write their outcome back into the same
    // BuilderCall: tag, tags and done are read from it after runBuilder.
    BuilderCall call(const QString &name, const QVector<double> &numbers = {},
                     const QString &text = QString());
    Handle(TDocStd_Document) m_document;
};

void TestRegistry::initTestCase()
{
    registerModelingBuilders();
    // The plane and smoothing dialogs some words need, registered as the editor does.
    registerCurveDialogs();
    m_document = newDocument();
}

void TestRegistry::cleanupTestCase()
{
    m_document->AbortCommand();
    closeOcafDocument(m_document);
    // The registry is not part of the document and outlives it, so it is emptied separately.
    builders::clearRegistry();
}

// Each registered word finds its own description, whose builder is registered and whose
// steps wait in modes that exist; a command with steps of its own has its parts.
void TestRegistry::everyWordReachesItsBuilder()
{
    const QVector<const CommandDescription *> all = commands::all();
    QVERIFY(!all.isEmpty());
    for (const CommandDescription *command : all) {
        const QByteArray id = command->id.toUtf8();
        QVERIFY2(builders::hasBuilder(command->builderId), id.constData());
        QVERIFY2(commands::available(*command), id.constData());
        // Pointers are compared, so an id used by two descriptions fails here: byId can return
        // only one of them. The words below are checked the same way.
        QCOMPARE(commands::byId(command->id), command);
        for (const QString &word : {command->russian, command->english})
            if (!word.isEmpty())
                QVERIFY2(commands::find(word) == command, qPrintable(word));
        // A Special command is excused from the checks of modes and steps that follow, not from
        // those of its builder and words.
        if (command->form == CommandForm::Special)
            continue;
        QVERIFY2(interactionMode(command->startMode), id.constData());
        // These two forms wait a second time, in nextMode, so that mode has to exist too; for the
        // other forms nextMode is not looked at.
        if (command->form == CommandForm::TwoNames || command->form == CommandForm::NameVector)
            QVERIFY2(interactionMode(command->nextMode), id.constData());
        for (const CommandStep &step : command->steps) {
            QVERIFY2(interactionMode(step.mode), id.constData());
            // A step may reach no further than the last value: with a count of 6, upTo is at most
            // 5.
            QVERIFY2(step.upTo < command->count, id.constData());
        }
    }
}

BuilderCall TestRegistry::call(const QString &name, const QVector<double> &numbers,
                               const QString &text)
{
    BuilderCall c;
    c.root = m_document->Main();
    c.name = name;
    c.numbers = numbers;
    c.text = text;
    // The tags are a snapshot of the objects present now. A call prepared earlier does not list
    // objects built after it.
    c.indexTags = objectTags(c.root);
    return c;
}

void TestRegistry::buildersByName()
{
    for (const char *id : {"PointCommand::createPoint", "LineCommand::createLine", "BoxCommand::createBox",
                           "PathCommand::createPath", "ObjectTransformer::rotateAxis",
                           "DocumentAppender::append", "EraseCommand::eraseObjects"})
        QVERIFY2(builders::hasBuilder(id), id);

    BuilderCall point = call("Точка", {1, 2, 3});
    QCOMPARE(builders::runBuilder("PointCommand::createPoint", point),
             QStringLiteral("Построили точку по координатам: X 1 Y 2 Z 3 Имя: Точка"));
    QVERIFY(point.tag > 0);

    // Only two corners are given, no colour or material, so the reply shows the default grey 190
    // and the material number read back is 0.
    BuilderCall box = call("Бокс", {0, 0, 0, 10, 10, 10});
    QVERIFY(builders::runBuilder("BoxCommand::createBox", box).endsWith("Имя: Бокс Цвет: 190 190 190"));
    int material = -1;
    QVERIFY(materialNumber(objectLabel(box.root, box.tag), &material));
    QCOMPARE(material, 0);

    BuilderCall cut = call(QString(), {}, "Бокс");
    BuilderCall second = call("Б2", {5, 5, 5, 15, 15, 15});
    builders::runBuilder("BoxCommand::createBox", second);
    // Filled again now that the second box exists, so that the index tags include Б2; the Boolean
    // finds its bodies through them.
    cut = call(QString(), {}, "Бокс");
    cut.text2 = "Б2";
    // Operation 2 subtracts the second body from the first, as the reply says. The second body
    // stays an object, so the erase below still removes two.
    cut.operation = 2;
    QCOMPARE(builders::runBuilder("BooleanCommand::apply", cut), QStringLiteral("Вычли из первого тела второе: Бокс, Б2"));
    QVERIFY(cut.done);

    BuilderCall erase = call(QString(), {}, "Бокс Б2");
    QCOMPARE(builders::runBuilder("EraseCommand::eraseObjects", erase), QStringLiteral("Удалили 2 объекта(ов)."));
}

void TestRegistry::tagsOfIndexBuilders()
{
    // D lies on A, so the contour through A B C D returns to its start. The face built from K
    // below needs a closed contour.
    for (const auto &p : {qMakePair(QString("A"), QVector<double>{0, 0, 0}),
                          qMakePair(QString("B"), QVector<double>{10, 0, 0}),
                          qMakePair(QString("C"), QVector<double>{10, 10, 0}),
                          qMakePair(QString("D"), QVector<double>{0, 0, 0})}) {
        BuilderCall point = call(p.first, p.second);
        builders::runBuilder("PointCommand::createPoint", point);
    }
    BuilderCall polygon = call("K", {}, "A B C D");
    QCOMPARE(builders::runBuilder("PathCommand::createPolygon", polygon), QStringLiteral("Построили контур. Имя: K"));
    QVERIFY(polygon.tag > 0);
    QCOMPARE(driverName(objectLabel(polygon.root, polygon.tag)), QStringLiteral("Path"));

    BuilderCall face = call("F", {}, "K");
    QVERIFY(builders::runBuilder("FaceCommand::createFace", face).startsWith("На объект K нанесено покрытие"));
    QCOMPARE(driverName(objectLabel(face.root, face.tag)), QStringLiteral("Face"));

    // No object has this name, so nothing is built and the tag keeps its starting value 0.
    BuilderCall refused = call("G", {}, "Nobody");
    builders::runBuilder("SplineCommand::createSplinePoints", refused);
    QCOMPARE(refused.tag, 0);
}

void TestRegistry::appendGivesTheInsertedTags()
{
    brvtest::TestEnv env;
    const QString path = env.path("source.xml");
    {
        Handle(TDocStd_Document) source = newDocument();
        // Filled by hand because call() is bound to the shared document, while this box belongs to
        // the source.
        BuilderCall c;
        c.root = source->Main();
        c.name = "Полка";
        c.numbers = {0, 0, 0, 1, 1, 1};
        builders::runBuilder("BoxCommand::createBox", c);
        // The box is committed, saved and the source closed before appending, so the appender gets
        // it from the file alone.
        source->CommitCommand();
        QVERIFY(saveOcafDocument(source, path));
        closeOcafDocument(source);
    }
    // For the appender the numbers are the target position and the text is the file's path; the
    // inserted objects come back in tags, not in tag.
    BuilderCall append = call(QString(), {5, 0, 0}, path);
    QCOMPARE(builders::runBuilder("DocumentAppender::append", append),
             QStringLiteral("Добавили 1 объекта(ов) из файла ") + path);
    QCOMPARE(append.tags.size(), 1);
    // The copy carries the source name while its free name is chosen.
    QCOMPARE(::objectName(objectLabel(append.root, append.tags.first())), QStringLiteral("Полка1"));
}

QTEST_MAIN(TestRegistry)
#include "tst_registry.moc"
