// Generated round trips of documents: documents made by the real script functions from
// sequences of what a user does, drawn from fixed seeds, saved in both forms under names
// of every kind, reopened through loaddoc and compared with what was made.

#include "documentcases.h"

#include <QElapsedTimer>
#include <QtTest>

using documentcases::Case;
using documentcases::Runner;

// Runs cases, each a list of script steps plus the file names to save under, through one shared
// runner that hands back an empty text on success and a description of the failure otherwise. One
// test draws its cases from consecutive seeds and gathers failures so that several can be reported
// together. The other builds its cases from a table of fixed steps and also insists that no step
// was refused. The runner has to be started before either test uses it, which Qt Test ensures by
// calling initTestCase first and running no test if it fails.
class TestRoundTrips : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void generatedDocumentsReadBack();
    void foundCasesReadBack_data();
    void foundCasesReadBack();

private:
    Runner m_runner;
};

void TestRoundTrips::initTestCase()
{
    QString problem;
    QVERIFY2(m_runner.start(&problem), qPrintable(problem));
}

void TestRoundTrips::generatedDocumentsReadBack()
{
    // Unset, zero, negative or non-numeric values all fall back to 200 cases.
    const int cases = qEnvironmentVariableIntValue("BRV_ROUNDTRIP_CASES") > 0
                          ? qEnvironmentVariableIntValue("BRV_ROUNDTRIP_CASES")
                          : 200;
    documentcases::Figures figures;
    QElapsedTimer timer;
    timer.start();
    QStringList failures;
    // A positive seed replaces the whole range, even beyond the case count: 31 makes the loop run
    // from 31 to 31. Otherwise the seeds go from 1 to the number of cases.
    const int only = qEnvironmentVariableIntValue("BRV_ROUNDTRIP_SEED");
    for (int seed = only > 0 ? only : 1; seed <= (only > 0 ? only : cases); ++seed) {
        // The second argument cycles through 6 to 20 with the seed: seed 14 gives 20, seed 15
        // gives 6 again, seed 31 gives 7.
        const Case c = documentcases::generate(quint32(seed), 6 + seed % 15);
        const QString failure = m_runner.run(c, &figures);
        if (!failure.isEmpty())
            failures << c.listing() + QLatin1Char('\n') + failure;
        // Three failures end the run early, so fewer cases than asked for may have been run.
        if (failures.size() >= 3)
            break;
    }
    // The figures and listings are printed ahead of the check, because a failing QVERIFY2 returns
    // from the function at once.
    qInfo("%d cases, %d steps (%d refused), %d objects, %d files (%lld bytes) in %.1f s: build %.1f, save %.1f, "
          "load %.1f, compare %.1f",
          figures.cases, figures.steps, figures.refusedSteps, figures.objects, figures.files, figures.bytes,
          timer.nsecsElapsed() / 1e9, figures.buildSeconds, figures.saveSeconds, figures.loadSeconds,
          figures.compareSeconds);
    for (auto it = figures.refusals.constBegin(); it != figures.refusals.constEnd(); ++it)
        qInfo("refused %d times: %s", it.value(), qPrintable(it.key()));
    for (const QString &failure : qAsConst(failures))
        qWarning("%s\n", qPrintable(failure));
    QVERIFY2(failures.isEmpty(), "generated documents did not read back: the cases are listed above");
}

// The cases the generator found that did not read back, cut down to the steps that matter.
void TestRoundTrips::foundCasesReadBack_data()
{
    // The column names and types must match the QFETCH calls in foundCasesReadBack.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("files");
    // Creates the 'Шкаф' that the CreateAttrib steps below refer to. The last semicolon is left
    // off because foundCasesReadBack appends one to each step.
    const QString group = QStringLiteral("box(0, 0, 0, 600, 16, 720, 'Бок'); group('Бок', 'Шкаф')");
    // The doubled backslash leaves the escape for the script to interpret, so the script text
    // holds \t, not a tab character.
    QTest::newRow("seed 5: a name that begins with a blank")
        << QStringList{QStringLiteral("text('Шкаф ШК-1', 50, 0, 0, 0, ' ведущий пробел 5')"),
                       QStringLiteral("hatch(0, 0, 0, 0, 300, 200, '\\tШтриховка «пол»')")}
        << QStringList{QStringLiteral("проект, вариант 'Б'5 1.xml"), QStringLiteral("проект, вариант 'Б'5 2.BIN"),
                       QStringLiteral("проект, вариант 'Б'5 3.xml.bak")};
    QTest::newRow("seed 31: an attribute that begins with tabs, its lines ended both ways")
        << QStringList{group, QStringLiteral("CreateAttrib('Шкаф', 'Примечание', 7, '\\t\\tс табуляции\\r\\nЁЖ ёж\\n"
                                             "Кухня \"Мария\"\\r\\n')"),
                       QStringLiteral("CreateAttrib('Шкаф', 'Артикул', 8, '   ')")}
        << QStringList{QStringLiteral("Кухня31 1.txt"), QStringLiteral("Кухня31 2.bin"), QStringLiteral("Кухня31 3.bin")};
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; the nearest one is
    // 9007199254740992.
    QTest::newRow("seed 9: a real of sixteen digits")
        << QStringList{group, QStringLiteral("CreateAttrib('Шкаф', 'Цвет \"кромки\"', 5, 9007199254740993)"),
                       QStringLiteral("CreateAttrib('Шкаф', 'Цена, руб.', 6, 10000000000)")}
        << QStringList{QStringLiteral("проект, вариант 'Б'9 1.txt"), QStringLiteral("проект, вариант 'Б'9 2.bin"),
                       QStringLiteral("проект, вариант 'Б'9 3.txt")};
    // 4294967296 is 2^32, the first value an unsigned 32-bit integer cannot hold.
    QTest::newRow("texts of ten digits past 32 bits")
        << QStringList{group, QStringLiteral("CreateAttrib('Шкаф', 'Телефон', 4, '8912345678')"),
                       QStringLiteral("text('x', 10, 0, 0, 0, '4294967296')")}
        << QStringList{QStringLiteral("Кухня"), QStringLiteral("Кухня.bin"), QStringLiteral("Кухня.xml.bak")};
    QTest::newRow("seed 60175 of the long run: ten digits and a Windows line end")
        << QStringList{group, QStringLiteral("CreateAttrib('Шкаф', 'Примечание', 9, '8912345678\\r\\n')")}
        << QStringList{QStringLiteral("Кухня \"Мария\" №260175 1.xml"), QStringLiteral("Кухня \"Мария\" №260175 2.bin")};
    // The smallest normal double is about 2.2e-308, so 1e-310 is subnormal and carries fewer
    // significant digits.
    QTest::newRow("a real closer to 0 than the smallest normal one")
        << QStringList{group, QStringLiteral("CreateAttrib('Шкаф', 'Допуск', 3, 1e-310)")}
        << QStringList{QStringLiteral("К4.txt"), QStringLiteral("К4.BIN"), QStringLiteral("К4")};
}

void TestRoundTrips::foundCasesReadBack()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, files);
    Case c;
    // Each row starts from a new document, so objects left by the row before it do not mix in.
    c.steps.append({documentcases::Step::Statement, QStringLiteral("newdoc();")});
    for (const QString &step : qAsConst(steps))
        c.steps.append({documentcases::Step::Statement, step + QLatin1Char(';')});
    c.files = files;
    documentcases::Figures figures;
    const QString failure = m_runner.run(c, &figures);
    QVERIFY2(failure.isEmpty(), qPrintable(c.listing() + QLatin1Char('\n') + failure));
    // A refused step would leave its text or attribute out of the document, and the round trip
    // could then pass without testing it. Generated cases may have refused steps, which are only
    // counted.
    QCOMPARE(figures.refusedSteps, 0);
}

QTEST_MAIN(TestRoundTrips)
#include "tst_roundtrips.moc"
