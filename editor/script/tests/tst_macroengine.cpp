// Macro files run by the real script engine through the command facade on real framework
// documents: decoding, error reports, history lines, the object index, parameters,
// globals, curve and solid functions and the temporary constants.

#include <QtTest>

#include "scriptfixture.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/documentcommon.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/macroparameters.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/settingsstore.h"
#include "editor/core/tempconstants.h"
#include "editor/script/macroengine.h"
#include "editor/script/scriptsupport.h"

#include <QPointer>
#include <QTextCodec>

using brvtest::DialogAnswerer;
using brvtest::SqliteFixture;

// The tests share one script engine and one fixture, so what a macro leaves in the engine can be
// seen by the next run. A fresh document, the batch flag and the macro variables are reset before
// each test; the parameter queue and the constants are not, so a test that depends on them sets
// them itself.
class TestMacroEngine : public QObject
{
    Q_OBJECT

private slots:
    // The fixture is started once and kept for the whole class; the documents change per test
    // while the engine behind macroEngine() stays the same object.
    void initTestCase() { f.start(); }
    void cleanupTestCase() { f.stop(); }
    // Qt Test calls this before each test function and again before each data row, so rows of one
    // table cannot see each other's objects through the document.
    void init()
    {
        f.newDocument();
        // A failed check returns from the test function at once and skips the lines after it.
        // Resetting here keeps a batch flag left set by such a test from turning the next test's
        // dialogs into errors.
        setBatchMacroRun(false);
        setMacroVariables({});
    }

    void registrationOrder();
    // Qt Test takes the rows for a test from the slot with the same name and the suffix _data, so
    // both have to be renamed together.
    void encodings_data();
    void encodings();
    void textAfterNulIsNotRun();
    void errorReportsLineAndHistory();
    void thrownValueThatIsNoErrorFails();
    void missingFileIsReported();
    void exitEndsAsSuccess();
    void declarationsStayLocalGlobalNumStays();
    void languageWorksUnderTheStringBound_data();
    void languageWorksUnderTheStringBound();
    void findFreeName_data();
    void findFreeName();
    void freeNamesFollowTheCommands();
    void lastNames();
    void nestedMacroReceivesParameters();
    void nestedFailureStopsTheCaller();
    void parametersByName();
    void emptyQueueAsksUntilAnswered();
    void batchRunFailsInsteadOfAsking_data();
    void batchRunFailsInsteadOfAsking();
    void messagesAndCombo();
    void colourArguments();
    void appearanceArguments_data();
    void appearanceArguments();
    void usageErrors_data();
    void usageErrors();
    void noDocument();
    void closeAndReopenInOneRun();
    void curvesByNamesHandOver();
    void everyCurveKind();
    void contactLine();
    void solidsAndPrism();
    void oneUndoRemovesTheRun();
    void tempConstantsReader();
    void loadConstants();
    void variantConversion();

private:
    QString global(const QString &expression)
    {
        return macroEngine()->scriptEngine().evaluate(expression).toString();
    }
    // Holds the facade, the current document, the frame with its history lines and the test
    // environment. The tests read results back through it and not through return values of the
    // macro.
    ScriptFixture f;
};

void TestMacroEngine::registrationOrder()
{
    // Each function is registered once, as a function of the global object; the functions
    // of parts of the editor not built are absent rather than faked (their help pages are
    // checked against the same list by the help viewer's test).
    const QStringList names = MacroEngine::functionNames();
    QVERIFY(!names.isEmpty());
    // A set drops repeated names, so equal sizes mean that no name is in the list twice.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    // This also fails when quit is not in the list, because indexOf then gives -1, which is less
    // than or equal to the index of point.
    QVERIFY(names.indexOf(QStringLiteral("point")) < names.indexOf(QStringLiteral("quit")));
    QScriptValue global = macroEngine()->scriptEngine().globalObject();
    for (const QString &name : names)
        QVERIFY2(global.property(name).isFunction(), qPrintable(name));
    // The length property is what a script sees as the declared number of arguments. It is 0 here
    // although point needs at least three numbers, so the argument check is made when the function
    // runs.
    QCOMPARE(global.property("point").property("length").toInt32(), 0);
    // The engine may give an absent property as an invalid value or as undefined, and both count
    // as absent.
    QVERIFY(!global.property("room").isValid() || global.property("room").isUndefined());
}

void TestMacroEngine::encodings_data()
{
    // The same program is stored in two byte forms. The Cyrillic object name makes the difference
    // visible: its letters take one byte each in Windows-1251 and two each in UTF-8, so decoding
    // with the wrong codec builds the point under another name.
    QTest::addColumn<QByteArray>("bytes");
    const QString program = QStringLiteral("point(1, 2, 3, \"Привет\");\n");
    QTest::newRow("windows-1251") << QTextCodec::codecForName("Windows-1251")->fromUnicode(program);
    // The three leading bytes are the UTF-8 byte order mark. They have to be taken off before the
    // text reaches the engine as well as select the codec.
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + program.toUtf8();
}

void TestMacroEngine::encodings()
{
    QFETCH(QByteArray, bytes);
    QString file = f.writeMacro("enc.smac", bytes);
    QVERIFY(f.facade->runMacroFile(file, false, false));
    // Finding the object under the Cyrillic name is the real check, since a wrongly decoded name
    // inside quotes would still be a valid program and the run would succeed.
    QVERIFY(!f.object(QStringLiteral("Привет")).IsNull());
    QCOMPARE(driverName(f.object(QStringLiteral("Привет"))), QStringLiteral("Point"));
}

void TestMacroEngine::textAfterNulIsNotRun()
{
    // The length is passed because the constructor would otherwise stop at the first zero byte and
    // the second call would never get into the file. 36 is 17 characters for each call, the zero
    // between them and the closing zero of the literal.
    QString file = f.writeMacro("nul.smac", QByteArray("point(0,0,0,\"a\");\0point(1,1,1,\"b\");", 36));
    QVERIFY(f.facade->runMacroFile(file, false, false));
    QVERIFY(!f.object("a").IsNull());
    QVERIFY(f.object("b").IsNull());
}

void TestMacroEngine::errorReportsLineAndHistory()
{
    // The answerer has to exist before the run, since an error box is modal and would wait for a
    // person. It also records titles and texts in the order the boxes appear.
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QString path;
    // The third line gives line two numbers where it needs six. The run has to stop there, so
    // point a exists afterwards and point b on the fourth line does not. The path of the written
    // macro comes back through the last argument for comparing with the messages.
    QVERIFY(!f.run("point(0,0,0,\"a\");\nvar x = 1;\nline(1, 2);\npoint(1,1,1,\"b\");\n", false, &path));
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Ошибка выполнения")});
    // value(0) gives an empty string when no box was shown, so a missing box fails the check below
    // instead of reading past the end of the list.
    const QString text = answers.texts().value(0);
    QVERIFY2(text.contains(QStringLiteral("Строка: 3")), qPrintable(text));
    QVERIFY(text.contains(path));
    QVERIFY(text.contains(QStringLiteral("Не хватает параметров для построения отрезка")));
    QCOMPARE(f.lastHistory(), QStringLiteral("Выполнение макроса %1 завершилось неудачей.").arg(path));
    // What was built before the error stays.
    QVERIFY(!f.object("a").IsNull());
    QVERIFY(f.object("b").IsNull());

    QVERIFY(f.run("point(0,0,0,\"c\");", false, &path));
    // The run time differs from run to run, so only the text before it and the unit after it are
    // compared.
    QVERIFY2(f.lastHistory().startsWith(QStringLiteral("Выполнили макрос %1. Время выполнения ").arg(path)),
             qPrintable(f.lastHistory()));
    QVERIFY(f.lastHistory().endsWith(QStringLiteral(" сек.")));

    // A syntax error on line 3 is reported the same way.
    QVERIFY(!f.run("var a = 1;\nvar b = 2;\nvar = ;\n"));
    // The answerer keeps its records over several runs, so the box of the second failure is at
    // index 1.
    QVERIFY(answers.texts().value(1).contains(QStringLiteral("Строка: 3")));
}

void TestMacroEngine::thrownValueThatIsNoErrorFails()
{
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QVERIFY(!f.run("point(0,0,0,\"a\");\nthrow \"x\";\n"));
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Ошибка выполнения")});
    QVERIFY(answers.texts().value(0).contains(QStringLiteral("Строка: 2")));
    QVERIFY(f.lastHistory().endsWith(QStringLiteral("завершилось неудачей.")));
    // Caught errors of script functions do not fail the run.
    QVERIFY(f.run("try { line(); } catch (e) { history(e.message); }"));
    QVERIFY(f.frame.history.contains(
        QStringLiteral("Не хватает параметров для построения отрезка\nКоманда line. Минимальное количество параметров - 6.")));
}

void TestMacroEngine::missingFileIsReported()
{
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QString missing = f.env->path("none.smac");
    // With the last argument true a failure is told only by the return value, which the count of 0
    // boxes confirms. The same call with false shows exactly one box.
    QVERIFY(!f.facade->runMacroFile(missing, false, true));
    QCOMPARE(answers.count(), 0);
    QVERIFY(!f.facade->runMacroFile(missing, false, false));
    QCOMPARE(answers.titles(), QStringList{QStringLiteral("Ошибка выполнения макроса")});
    QVERIFY(answers.texts().value(0).startsWith(QStringLiteral("Не удалось прочитать файл макроса ") + missing));
}

void TestMacroEngine::exitEndsAsSuccess()
{
    // The loop builds p0, p1 and p2 and calls exit() when i is 2. Neither the next pass nor the
    // statement after the loop may run, and the run still returns true and writes the success
    // line.
    QVERIFY(f.run("for (var i = 0; i < 10; ++i) { point(i,0,0,\"p\" + i); if (i == 2) exit(); }\npoint(9,9,9,\"z\");"));
    QVERIFY(!f.object("p2").IsNull());
    QVERIFY(f.object("p3").IsNull());
    QVERIFY(f.object("z").IsNull());
    QVERIFY(f.lastHistory().startsWith(QStringLiteral("Выполнили макрос")));
}

void TestMacroEngine::declarationsStayLocalGlobalNumStays()
{
    // Three kinds of storage are filled in one run: a var, the value kept by SetGlobal, and a name
    // assigned without var, which becomes a property of the global object.
    QVERIFY(f.run("var localOne = 5; SetGlobal(\"7\"); assigned = 3;"));
    // In the next run the var is gone, so typeof gives undefined. The stored value is read both
    // through GetGlobal() and as GlobalNum, and the undeclared name still holds 3, which makes the
    // line "undefined 7 7 3".
    QVERIFY(f.run("history(typeof localOne + ' ' + GetGlobal() + ' ' + GlobalNum + ' ' + assigned);"));
    QCOMPARE(f.lastHistory().isEmpty(), false);
    // The run's own closing line comes after what the macro writes, so the whole history is
    // searched and not its last entry.
    QVERIFY(f.frame.history.contains(QStringLiteral("undefined 7 7 3")));
}

// The string bound runs eval and Function as macro code, works out indices and wraps the
// engine's joins: what macros do with them stays as it was.
void TestMacroEngine::languageWorksUnderTheStringBound_data()
{
    // Each program writes one history entry and each expected line is that entry in full. In the
    // long text row s is 2^18 = 262144 letters a and one b: 128 copies of the match give 262272,
    // doubling it gives 262146, and putting s in place of b gives 262144 + 262145 = 524289.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("line");
    // Inside outer the evaluated text must see the local variable, 3 + 1 = 4, and a var declared
    // by eval at the top must be visible to the statement after it. An eval that ran in a scope of
    // its own would break both.
    QTest::newRow("eval") << "function outer() { var local = 3; return eval('local + 1'); }\n"
                             "eval('var declared = 7');\nhistory('eval ' + outer() + ' ' + declared);"
                          << "eval 4 7";
    // Bad code has to throw a real SyntaxError into the calling macro, where it can be caught, and
    // not end the run.
    QTest::newRow("eval of bad code") << "try { eval('1 +'); } catch (e) { history('syntax ' + (e instanceof SyntaxError)); }"
                                      << "syntax true";
    // The last comparison needs the Function that macros see and the constructor of ordinary
    // functions to be the same object. Replacing only the global name would make it false.
    QTest::newRow("Function") << "var add = new Function('a', 'b', 'return a + b;');\n"
                                 "history('function ' + add(2, 3) + ' ' + (add instanceof Function) + ' '"
                                 " + ((function () {}).constructor === Function));"
                              << "function 5 true true";
    // The callbacks read their values through the arguments object, so whatever calls them has to
    // pass the arguments in the usual places. The reduce adds 1 + 2 and then 3, giving 6.
    QTest::newRow("arguments of callbacks")
        << "history('callbacks ' + [3, 1, 2].sort(function (a, b) { return arguments[0] - b; }).join('') + ' '\n"
           "    + [1, 2, 3].reduce(function (a, b) { return a + arguments[1]; }) + ' '\n"
           "    + 'aXbX'.replace(/X/g, function () { return arguments[0].toLowerCase(); }));"
        << "callbacks 123 6 axbx";
    // Math.floor(3 / 2) is 1, so the first index chain reads pts[1][1] = 4. A computed key reads
    // o.k1, then come an index on a call's result and a method call on a literal: 4, v, b and 6.
    QTest::newRow("indices") << "var pts = [[1, 2], [3, 4]];\nvar o = {k1: 'v'};\nvar i = 1;\n"
                                "history('indices ' + pts[Math.floor(3 / 2)][i] + o['k' + i] + 'a,b'.split(',')[1] + [5, 6].pop());"
                             << "indices 4vb6";
    // The inner array is turned into text with its own comma whatever the outer separator is,
    // hence 1-2,3. Four empty elements have three separators between them, so new
    // Array(4).join('ab') repeats the text three times.
    QTest::newRow("joins") << "history('joined ' + [1, [2, 3]].join('-') + ' ' + String([1, 2]) + ' '\n"
                              "    + JSON.stringify({a: [1, 'x']}) + ' ' + new Array(4).join('ab'));"
                           << "joined 1-2,3 1,2 {\"a\":[1,\"x\"]} ababab";
    // The rows of signs in the replacement text have fixed meanings: in 'abc' the text after b is
    // c and the text before it is a, so b becomes ca and the result is acac. Two dollar signs
    // stand for one, so four give two. A string pattern replaces just the first match, and a
    // function also gets the position, as in <44@3>.
    QTest::newRow("replace")
        << "history('replaced ' + '2024-01-05'.replace(/(\\d+)-(\\d+)-(\\d+)/, '$3.$2.$1') + ' '\n"
           "    + 'a-b-c'.replace('-', '+') + ' ' + 'aXbX'.replace(/x/gi, '[$&]') + ' ' + 'abc'.replace(/b/, \"$'$`\") + ' '\n"
           "    + 'p$q'.replace('$', '$$$$') + ' ' + 'x1y22'.replace(/\\d+/g, function (d, at) { return '<' + d * 2 + '@' + at + '>'; }) + ' '\n"
           "    + 'abc'.replace(/(b)/, function (m, b) { return b.toUpperCase(); }) + ' ' + 'a.a'.replace('.', {toString: function () { return '!'; }}));"
        << "replaced 05.01.2024 a+b-c a[X]b[X] acac p$$q x<2@1>y<44@3> aBc a!a";
    // Past what a short text could make, the matches are counted first.
    QTest::newRow("long text with few matches")
        << "var s = 'a';\nfor (var i = 0; i < 18; i++) s = s + s;\ns = s + 'b';\n"
           "history('counted ' + s.replace(/b/g, new Array(129).join('$&')).length + ' '\n"
           "    + s.replace(/b/g, function (m) { return m + m; }).length + ' ' + s.replace('b', s).length);"
        << "counted 262272 262146 524289";
    // A null becomes the word null in concat, while in join it becomes empty text. A receiver that
    // is no string, such as 7, is converted first.
    QTest::newRow("concat") << "history('concatenated ' + 'a'.concat(1, null, [2, 3], {toString: function () { return 'o'; }}) + ' '\n"
                               "    + String.prototype.concat.call(7, 'b') + ' ' + 'c'.concat());"
                            << "concatenated a1null2,3o 7b c";
    // The count shows that each conversion calls toString once: one for o itself, one for the
    // nested array, then String, join, toLocaleString and the separator, 6 in all. The last join
    // runs after the count has been read. The array that contains itself gives empty text at that
    // place, so "1,,o".
    QTest::newRow("objects joined") << "var calls = 0;\nvar o = {toString: function () { ++calls; return 'o'; }};\n"
                                       "var c = [1];\nc.push(c, o);\n"
                                       "history('objects ' + [o, 1, [2, o], null].join('-') + ' ' + String([o]) + ' ' + c.join() + ' '\n"
                                       "    + [1, 'a', o].toLocaleString() + ' ' + [1, 2].join(o) + ' ' + calls + ' '\n"
                                       "    + (function () { return Array.prototype.join.call(arguments, '+'); })(1, o, 'z'));"
                                    << "objects o-1-2,o- o 1,,o 1,a,o 1o2 6 1+o+z";
    // Serialising cyclic calls toJSON once for a before self raises the TypeError, and the next
    // call adds two, which makes 3. An array element hands toJSON its index as a number, hence
    // tj0number. A list of names as the second argument both filters and orders the keys, also in
    // nested objects.
    QTest::newRow("values JSON asks for") << "var calls = 0;\nvar tj = {toJSON: function (key) { ++calls; return 'tj' + key + typeof key; }};\n"
                                             "var cyclic = {a: tj};\ncyclic.self = cyclic;\nvar refused = false;\n"
                                             "try { JSON.stringify(cyclic); } catch (e) { refused = e instanceof TypeError; }\n"
                                             "history('json ' + JSON.stringify({a: tj, b: [tj, new String('s'), new Number(4)]}) + ' '\n"
                                             "    + JSON.stringify({a: 1, b: [1, 2]}, function (k, v) { return typeof v === 'number' ? v * 10 : v; }) + ' '\n"
                                             "    + JSON.stringify({a: 1, b: 2, c: {a: 3, c: 4}}, ['c', 'a']) + ' ' + refused + calls);"
                                          << "json {\"a\":\"tjastring\",\"b\":[\"tj0number\",\"s\",4]} {\"a\":10,\"b\":[10,20]} "
                                             "{\"c\":{\"c\":4,\"a\":3},\"a\":1} true3";
    // The replaced functions must report the lengths 2 and 1 and stay hidden from for-in loops. An
    // enumerable replacement would turn up in macros that loop over the properties of a string.
    QTest::newRow("bounded functions look like the engine's")
        << "var names = [];\nfor (var name in String.prototype) names.push(name);\n"
           "history('looks ' + String.prototype.replace.length + String.prototype.concat.length + ' '\n"
           "    + String.prototype.propertyIsEnumerable('replace') + String.prototype.propertyIsEnumerable('concat') + ' ' + names.length);"
        << "looks 21 falsefalse 0";
}

void TestMacroEngine::languageWorksUnderTheStringBound()
{
    QFETCH(QString, program);
    QFETCH(QString, line);
    QVERIFY(f.run(program));
    // contains compares whole entries, so extra or missing characters fail the row. The full
    // history is printed then, because the wrong entry shows which part differs.
    QVERIFY2(f.frame.history.contains(line), qPrintable(f.frame.history.join(QLatin1Char('\n'))));
}

void TestMacroEngine::findFreeName_data()
{
    // The columns are the names already in the index, the name asked for and the name expected
    // back.
    QTest::addColumn<QStringList>("index");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("answer");
    // With nothing in the index the asked name comes back unchanged, digits included.
    QTest::newRow("empty index") << QStringList{} << "box7" << "box7";
    // The digits at the end are dropped first and then the smallest free number is looked for:
    // box7 becomes box, box is taken, so the answer is box1 and not box8.
    QTest::newRow("box") << QStringList{"box"} << "box7" << "box1";
    QTest::newRow("box box1") << QStringList{"box", "box1"} << "box7" << "box2";
    // Digits are dropped even when the asked name is free, as long as the index has some entry:
    // box7 gives box.
    QTest::newRow("other names") << QStringList{"cyl"} << "box7" << "box";
    QTest::newRow("empty text") << QStringList{"box"} << "" << "undefined";
    // A name made of digits has nothing left once they are dropped, so it is treated like an empty
    // one and becomes undefined.
    QTest::newRow("digits") << QStringList{"box"} << "123" << "undefined";
    // Blank text is caught even with an empty index, where other names are returned as they are.
    QTest::newRow("empty text, empty index") << QStringList{} << "  " << "undefined";
    // The fallback name goes through the same search and gets a number when it is taken.
    QTest::newRow("undefined taken") << QStringList{"undefined"} << "" << "undefined1";
}

void TestMacroEngine::findFreeName()
{
    QFETCH(QStringList, index);
    QFETCH(QString, asked);
    QFETCH(QString, answer);
    // Names and tags are parallel lists, so each name gets a tag. The numbers themselves play no
    // part in the result.
    QVector<int> tags;
    for (int i = 0; i < index.size(); ++i)
        tags.append(i + 100);
    setScriptObjectIndex(index, tags);
    QScriptEngine &engine = macroEngine()->scriptEngine();
    // The function is evaluated straight on the engine and not through a macro run, so the search
    // works on the index set by hand above.
    QCOMPARE(engine.evaluate(QStringLiteral("FindFreeName(\"%1\")").arg(asked)).toString(), answer);
}

// The free names follow what the commands of a run do to the objects: a copy takes a name,
// a prism takes its face's (the face is gone, its name free again).
void TestMacroEngine::freeNamesFollowTheCommands()
{
    // Traced in order: b is taken, so b1; the copy made by move takes b1, so b2; F is taken, so
    // F1; the prism uses up F, so F is free again; P is taken, so P1; its copy takes P1, so P2. An
    // index refreshed only at the end of a run would give other names.
    QVERIFY(f.run("var free = [];\n"
                  "box(0, 0, 0, 5, 5, 5, 'b'); free.push(FindFreeName('b'));\n"
                  "move('b', 10, 0, 0, 1); free.push(FindFreeName('b'));\n"
                  "rectangle(0, 0, 0, 50, 40, 0, 'r'); path('r', 'c'); face('c', 'F'); free.push(FindFreeName('F'));\n"
                  "prism('F', 0, 0, 20, 'P'); free.push(FindFreeName('F')); free.push(FindFreeName('P'));\n"
                  "move('P', 100, 0, 0, 1); free.push(FindFreeName('P'));\n"
                  "history('free ' + free.join(' '));"));
    QVERIFY2(f.frame.history.contains(QStringLiteral("free b1 b2 F1 F P1 P2")), qPrintable(f.frame.history.join(QLatin1Char('\n'))));
}

void TestMacroEngine::lastNames()
{
    // In an empty document both forms give empty text and not an error or undefined.
    QVERIFY(f.run("history('[' + Last() + '][' + Last(3) + ']');"));
    QVERIFY(f.frame.history.contains("[][]"));
    // Names come newest first with a space between them. Asking for 10 when there are two gives
    // both, and 0 or a negative count gives empty text, hence the two bars at the end of the
    // expected line.
    QVERIFY(f.run("point(0,0,0,\"older\"); point(1,0,0,\"newer\");"
                  "history(Last(2) + '|' + Last() + '|' + Last(10) + '|' + Last(0) + '|' + Last(-1));"));
    QVERIFY2(f.frame.history.contains("newer older|newer|newer older||"), qPrintable(f.frame.history.join("#")));
    // A point without a name is recorded as "undefined".
    QVERIFY(f.run("point(5,5,5); history(Last());"));
    // The run's closing line follows the macro's own entry, and the word compared is 9 letters
    // long.
    QCOMPARE(f.lastHistory().left(9), QStringLiteral("Выполнили"));
    QVERIFY(!f.object("undefined").IsNull());
}

void TestMacroEngine::nestedMacroReceivesParameters()
{
    // Each GetPar() takes the next value from the queue, so the order of the calls has to match
    // the order of the arguments after the path.
    const QString nested = f.writeMacro("nested.smac", "\xEF\xBB\xBF"
                                                       "var a = GetPar(); var b = GetPar(); var c = GetPar();\n"
                                                       "history(typeof a + ':' + a + '|' + b + '|' + (c instanceof Array) + c.length + c[1]);\n"
                                                       "point(0,0,0,'fromNested');");
    // The values keep their types on the way: 2.5 arrives as a number, and the array as a real
    // array with length 2 and second element 2, which prints as true22. Objects built by the inner
    // macro are in the caller's index when macro returns.
    QVERIFY(f.run(QStringLiteral("macro(\"%1\", 2.5, \"t\", [1,2]); history('caller sees ' + Last());").arg(nested)));
    QVERIFY2(f.frame.history.contains("number:2.5|t|true22"), qPrintable(f.frame.history.join("#")));
    QVERIFY(f.frame.history.contains("caller sees fromNested"));
    // undefined as argument 1 empties the queue.
    setParameterQueue({QVariant(1.0)});
    QVERIFY(f.run(QStringLiteral("macro(\"%1\", undefined, 5);").arg(f.writeMacro("count.smac", "history('queue')"))));
    QVERIFY(parameterQueue().isEmpty());
}

void TestMacroEngine::nestedFailureStopsTheCaller()
{
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    const QString bad = f.writeMacro("bad.smac", "point(1);");
    QVERIFY(!f.run(QStringLiteral("macro(\"%1\");\npoint(0,0,0,'after');").arg(bad)));
    // The same failure is reported twice: first by the inner run with the command at fault, then
    // by the caller, whose macro call throws because the inner run failed.
    QCOMPARE(answers.count(), 2);
    QVERIFY(answers.texts().value(0).contains(QStringLiteral("Команда point.")));
    QVERIFY(answers.texts().value(1).contains(QStringLiteral("Не удалось выполнить макрос из файла %1.").arg(bad)));
    QVERIFY(f.object("after").IsNull());
    // A number for the path raises the usage message.
    QVERIFY(!f.run("macro(5);"));
    QVERIFY(answers.texts().value(2).contains(QStringLiteral("Команда macro. Минимальное количество параметров - 1")));
}

void TestMacroEngine::parametersByName()
{
    // The name both is known as a constant and as a macro variable with different values, which
    // shows which one GetPar prefers.
    setConstants({{"both", QVariant(1.0)}, {"constOnly", QVariant("c")}});
    setMacroVariables({{"both", QVariant(2.0)}, {"nullVar", QVariant()}});
    // The variable wins over the constant, so both gives 2. A name known to neither returns the
    // second argument, and an array given as default comes back as an array with its length
    // intact.
    QVERIFY(f.run("history(GetPar('both') + ' ' + GetPar('constOnly') + ' ' + GetPar('absent', 'dflt') + ' ' +"
                  " GetPar('absent', [1,2]).length);"));
    QVERIFY2(f.frame.history.contains("2 c dflt 2"), qPrintable(f.frame.history.join("#")));
    // Cleaning removes the variable but not the constant of the same name, so GetPar falls back to
    // 1. Cleaning an unknown name is no error.
    QVERIFY(f.run("CleanPar('both'); CleanPar('nobody'); history('after ' + GetPar('both'));"));
    QVERIFY(f.frame.history.contains("after 1"));
    // A null macro variable asks even though nothing else is known.
    DialogAnswerer answers;
    // The typed text is turned into a number before the macro gets it: 41 + 1 gives 42, where a
    // string would give 411.
    answers.input("41");
    QVERIFY(f.run("history('asked ' + (GetPar('nullVar') + 1));"));
    QCOMPARE(answers.texts().value(0), QStringLiteral("Введите значение параметра nullVar:"));
    QVERIFY(f.frame.history.contains("asked 42"));
    // Types GetPar cannot hand over.
    setMacroVariables({{"big", QVariant(qlonglong(5))}});
    answers.always(QMessageBox::Ok);
    // An unsupported type raises an error that names the type. It is not silently converted, since
    // the macro could not tell that it got something else.
    QVERIFY(!f.run("GetPar('big');"));
    QVERIFY(answers.texts().last().contains(QStringLiteral("Неизвестный тип параметра qlonglong в стеке параметров")));
    QVERIFY(f.run("try { CleanPar(1); } catch (e) { history(e.message); }"));
    QVERIFY(f.frame.history.contains(QStringLiteral("Не хватает имени параметра для очистки\nКоманда СleanPar.")));
    // SetPar with one argument does nothing; with two it sets the variable.
    setMacroVariable("CurrentProtoInfo", "lib 3");
    QVERIFY(f.run("SetPar('only'); SetPar('w', 600);"));
    QVERIFY(!macroVariables().contains("only"));
    QCOMPARE(macroVariables().value("w").toDouble(), 600.0);
}

void TestMacroEngine::emptyQueueAsksUntilAnswered()
{
    // The queue is not reset between tests, so it is emptied here to make GetPar() ask.
    setParameterQueue({});
    DialogAnswerer answers;
    // Answers are used up in order. Cancelling and confirming an empty field both bring the
    // question back, so three dialogs appear before 12a is accepted, and it stays a string because
    // not all of it is a number.
    answers.reject().input("").input("12a");
    QVERIFY(f.run("var v = GetPar(); history(typeof v + ' ' + v);"));
    QCOMPARE(answers.count(), 3);
    QCOMPARE(answers.titles().value(0), QStringLiteral("Значение параметра"));
    QVERIFY(f.frame.history.contains("string 12a"));
    answers.input("12");
    QVERIFY(f.run("var v = GetPar(); history(typeof v + ' ' + v);"));
    QVERIFY(f.frame.history.contains("number 12"));
    // A number as a person writes it is a number; a text that only looks like one stays a text.
    answers.input("1,5");
    QVERIFY(f.run("var v = GetPar(); history(typeof v + ' ' + v);"));
    QVERIFY(f.frame.history.contains("number 1.5"));
    answers.input("1e3");
    QVERIFY(f.run("var v = GetPar(); history(typeof v + ' ' + v);"));
    QVERIFY(f.frame.history.contains("number 1000"));
    // A space inside the digits together with an exponent is not read as a number, so the text
    // reaches the macro unchanged.
    answers.input("1 000e3");
    QVERIFY(f.run("var v = GetPar(); history(typeof v + ' ' + v);"));
    QVERIFY(f.frame.history.contains("string 1 000e3"));
}

void TestMacroEngine::batchRunFailsInsteadOfAsking_data()
{
    // Each program would open a dialog in an ordinary run. In a batch run there is nobody to
    // answer, so the expected result is an error with this text.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("message");
    QTest::newRow("queue") << "GetPar();" << QStringLiteral("Очередь параметров пуста\nКоманда GetPar.");
    QTest::newRow("name") << "GetPar('nobody');" << QStringLiteral("Не задано значение параметра nobody\nКоманда GetPar.");
    QTest::newRow("combo") << "getcombo('?', ['a', 'b']);" << QStringLiteral("Нельзя выбрать значение из списка\nКоманда getcombo.");
}

void TestMacroEngine::batchRunFailsInsteadOfAsking()
{
    QFETCH(QString, program);
    QFETCH(QString, message);
    setParameterQueue({});
    setBatchMacroRun(true);
    // The error is caught inside the macro, so the run itself succeeds and no error box is needed.
    // The entry "not reached" would show that the call returned a value.
    QVERIFY(f.run("try { " + program + " history('not reached'); } catch (e) { history(e.message); }"));
    setBatchMacroRun(false);
    QVERIFY(!f.frame.history.contains("not reached"));
    // The last entry is the run's closing line, so the caught message is the one before it.
    QVERIFY2(f.frame.history.value(f.frame.history.size() - 2).startsWith(message), qPrintable(f.frame.history.join("#")));
}

void TestMacroEngine::messagesAndCombo()
{
    DialogAnswerer answers;
    // The answers are consumed in the order the macro opens its dialogs: three message boxes, two
    // questions, then the list twice.
    answers.button(QMessageBox::Ok).button(QMessageBox::Ok).button(QMessageBox::Ok)
        .button(QMessageBox::Yes).button(QMessageBox::No).reject().accept();
    // A question answered with Yes gives 1 and one answered with No gives false, two different
    // types that both work in a condition. The list returns the position of the entry and not its
    // text, which matters here because a appears at 0 and at 2.
    QVERIFY(f.run("infomsg(); warning('w'); critical('c');"
                  "history('yes ' + yesnomsg('q1') + ' no ' + yesnomsg('q2'));"
                  "history('combo ' + getcombo('Выбор', ['a', 'b', 'a']));"));
    QCOMPARE(answers.titles().mid(0, 5), (QStringList{QStringLiteral("Информация"), QStringLiteral("Внимание!"),
                                                      QStringLiteral("Критическая ошибка"), QStringLiteral("Вопрос"),
                                                      QStringLiteral("Вопрос")}));
    // The message box called without an argument shows the text undefined instead of raising a
    // usage error.
    QCOMPARE(answers.texts().value(0), QStringLiteral("undefined"));
    QVERIFY(f.frame.history.contains("yes 1 no false"));
    // Cancel showed the list again; OK took the first entry.
    QCOMPARE(answers.titles().value(5), QStringLiteral("Выберите значение"));
    // Three messages, two questions and two showings of the list make seven.
    QCOMPARE(answers.count(), 7);
    QVERIFY(f.frame.history.contains("combo 0"));
    QVERIFY(f.run("try { getcombo('x'); } catch (e) { history(e.message); }"));
    QVERIFY(f.frame.history.value(f.frame.history.size() - 2).startsWith(
        QStringLiteral("Не хватает параметров для отображения выпадающего списка")));
}

void TestMacroEngine::colourArguments()
{
    // Colour parts outside 0 to 255 wrap round instead of being cut off: 256 becomes 0, -1 becomes
    // 255 and 300 becomes 300 - 256 = 44. Without a colour a line is black and a box is grey with
    // 190 in each part.
    QVERIFY(f.run("line(0,0,0,10,0,0,'black'); line(0,0,0,0,10,0,'wrapped',256,-1,300);"
                  "box(0,0,0,10,10,10,'grey');"));
    // The start value -1 is no valid colour part, so the black line's zeros have to come from the
    // object itself.
    int r = -1, g = -1, b = -1;
    QVERIFY(objectColour(f.object("black"), &r, &g, &b));
    QCOMPARE(QVector<int>({r, g, b}), QVector<int>({0, 0, 0}));
    QVERIFY(objectColour(f.object("wrapped"), &r, &g, &b));
    QCOMPARE(QVector<int>({r, g, b}), QVector<int>({0, 255, 44}));
    QVERIFY(objectColour(f.object("grey"), &r, &g, &b));
    QCOMPARE(QVector<int>({r, g, b}), QVector<int>({190, 190, 190}));
}

void TestMacroEngine::appearanceArguments_data()
{
    // The arguments are what follows the name in a sphere call. The vector holds red, green, blue
    // and the material number, in that order.
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QVector<int>>("colourAndMaterial");
    QTest::addColumn<int>("rotation");
    // A single number after the name selects a library material, and the colour and material
    // number come from its record.
    QTest::newRow("library") << "25" << QVector<int>{10, 20, 30, 7} << 0;
    // With two numbers the second is the rotation, and 7 is stored as 3.
    QTest::newRow("library rotation") << "25, 7" << QVector<int>{10, 20, 30, 7} << 3;
    // Three numbers are read as a colour and not as a library number, and the material number
    // stays 0.
    QTest::newRow("explicit") << "200, 100, 50" << QVector<int>{200, 100, 50, 0} << 0;
    // The long form gives the colour, the material number and further texture values, with the
    // rotation last. The colour wraps here as well: 300 becomes 44.
    QTest::newRow("wrapped") << "300, 100, 50, 3, '', 1, 1, 1, 1, 0, 0, 2" << QVector<int>{44, 100, 50, 3} << 2;
}

void TestMacroEngine::appearanceArguments()
{
    QFETCH(QString, arguments);
    QFETCH(QVector<int>, colourAndMaterial);
    QFETCH(int, rotation);
    auto *material = new ObjectMaterial;
    material->look.red = 10;
    material->look.green = 20;
    material->look.blue = 30;
    material->look.material = 7;
    material->look.scaleX = material->look.scaleY = material->look.repeatX = material->look.repeatY = 1.0;
    // The record is stored under 25, the number that the library rows pass. The look set above
    // differs from the default colour in each part, so a default cannot be mistaken for it.
    setLibraryMaterial(material, 25);
    QVERIFY(f.run(QStringLiteral("sphere(0,0,0,10,'s',%1);").arg(arguments)));
    const TDF_Label s = f.object("s");
    // The material number starts at -1, which no row expects, so a number that was never read
    // cannot pass as material 0.
    int r, g, b, number = -1;
    QVERIFY(objectColour(s, &r, &g, &b));
    materialNumber(s, &number);
    QCOMPARE(QVector<int>({r, g, b, number}), colourAndMaterial);
    QCOMPARE(readAppearance(s).rotation, rotation);
}

void TestMacroEngine::usageErrors_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("message");
    // Text is not converted, even when it consists of digits: '1' does not count as a coordinate,
    // and the call is reported as having too few parameters.
    QTest::newRow("point text") << "point('1', 2, 3)"
                                << "Не хватает параметров для построения точки\nКоманда point. Минимальное количество параметров - 3.";
    QTest::newRow("line digits") << "line(0,0,0,'10',0,0)"
                                 << "Не хватает параметров для построения отрезка\nКоманда line. Минимальное количество параметров - 6.";
    QTest::newRow("spline number") << "spline(5)" << "Не хватает параметров для построения сплайна";
    QTest::newRow("fillet2d radius text") << "fillet2d('a', 'b', '5')" << "Не хватает параметров для скругления отрезков.";
    QTest::newRow("box five") << "box(0,0,0,1,1)" << "Не хватает параметров для построения бокса";
    // The name stands where the second radius is expected, so the call has one number too few
    // although it has eight arguments.
    QTest::newRow("cone name") << "cone(0,0,0,0,0,10,5,'n')" << "Не хватает параметров для построения конуса";
    // The arguments are complete here, so the range check answers: 3 lies outside the levels 0 to
    // 2.
    QTest::newRow("contact level") << "ContactLine('x',0,0,0,1,1,1,3)"
                                   << "Ошибка при выполнении команды ContactLine.\nКонтакт может быть на 0, 1 или 2-ом уровне.";
    QTest::newRow("line coincident") << "line(1,1,1,1,1,1,'l')" << "По таким координатам отрезок не строим:";
    // The arguments have the right form, but none of the named points exists in the new document,
    // so there is nothing to build from.
    QTest::newRow("spline no names") << "spline('p1 p2', 's')" << "Сплайн не построен. Объектов с такими именами не существует: ";
    QTest::newRow("unknown library material") << "box(0,0,0,1,1,1,'b',999)"
                                              << "Библиотечного материала с номером 999 не существует.";
    QTest::newRow("load constants usage") << "LoadConstants('x')" << "Не хватает параметров для загрузки констант";
    QTest::newRow("load constants missing") << "LoadConstants('/nonexistent/tmp.db', 1)"
                                            << "Указанный файл не существует\nКоманда LoadConstants.";
}

void TestMacroEngine::usageErrors()
{
    QFETCH(QString, call);
    QFETCH(QString, message);
    const int before = f.objectCount();
    // The prefix E: separates a caught error from the entry written when the call returns
    // normally, so a call that wrongly succeeds fails the check below.
    QVERIFY(f.run("try { " + call + "; history('no error'); } catch (e) { history('E:' + e.message); }"));
    const QString line = f.frame.history.value(f.frame.history.size() - 2);
    QVERIFY2(line.startsWith("E:" + message), qPrintable(line));
    // A refused call must leave the number of objects as it was. The row with material 999 is the
    // one exception and is checked by its message only.
    if (!call.contains("999"))
        QCOMPARE(f.objectCount(), before);
}

void TestMacroEngine::noDocument()
{
    // The document made before the test is closed again, so the macro finds no active one.
    f.closeDocument();
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QVERIFY(!f.run("point(1,2,3);"));
    // The function's own document test shows the facade's warning, then the error box
    // reports the no-document error.
    const int error = answers.titles().indexOf(QStringLiteral("Ошибка выполнения"));
    // The index must be above 0 and not just found: another box has to come before the error box,
    // and the next check reads its title.
    QVERIFY2(error > 0, qPrintable(answers.titles().join("#")));
    QCOMPARE(answers.titles().value(error - 1), QStringLiteral("Ошибка при выполнении команды."));
    QVERIFY(answers.texts().value(error).contains(
        QStringLiteral("Нет ни одного активного документа\nКоманда point. Для начала создайте документ.")));
    // Too few arguments: only the usage message, no warning box.
    DialogAnswerer quiet;
    quiet.always(QMessageBox::Ok);
    // The arguments are checked before the document, so with two numbers the function does not get
    // as far as asking for a document.
    QVERIFY(!f.run("point(1,2);", true));
    // Only the facade's warnings around the run; the function itself shows nothing.
    QVERIFY(quiet.count() <= 2);
    QVERIFY(!quiet.titles().contains(QStringLiteral("Ошибка выполнения")));
}

// Without a main window the document windows stand alone: a window closed by the macro is
// no longer the active document, so reopening its file asks nothing and the macro goes on
// in the reopened document.
void TestMacroEngine::closeAndReopenInOneRun()
{
    // The name stands three times in the program as %1, and a single arg call fills in all three
    // places.
    const QString file = f.env->path(QStringLiteral("reopen.xml"));
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    // Point p is saved in the file. Point q is added to the reopened document, which is closed
    // without saving, so after the last load only p may be there.
    QVERIFY(f.run(QStringLiteral("newdoc(); point(1,2,3,'p'); savedoc('%1'); closedoc(); loaddoc('%1');"
                                 "point(4,5,6,'q'); closedoc(); loaddoc('%1');")
                      .arg(file)));
    QCOMPARE(answers.titles(), QStringList());
    // A QPointer becomes null when its object is deleted, which lets the check at the end tell a
    // deleted window from a hidden one.
    QPointer<DocumentCommon> window = f.facade->activeDocumentWindow();
    QVERIFY(window);
    QCOMPARE(window->fileName(), file);
    QCOMPARE(f.facade->objectNames(), QStringList{QStringLiteral("p")});
    window->setModified(false);
    window->close();
    // No event loop runs between these statements, so a deletion put off by close would still be
    // waiting. Sending the deferred delete events by hand carries it out before the pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    QVERIFY(f.facade->activeDocument().IsNull());
}

void TestMacroEngine::curvesByNamesHandOver()
{
    // Names in a list may be separated by commas or spaces. The text 'x' among the polygon's
    // coordinates does not stop it from being built, and neither does the first argument 'qq' of
    // circle, although no object has that name.
    QVERIFY(f.run("point(0,0,0,'p1'); point(10,5,0,'p2'); point(20,0,0,'p3'); spline('p1,p2 p3', 'sp');"
                  "line(0,0,0,10,0,0,'l1'); line(10,0,0,10,10,0,'l2'); path('l1 l2', 'k');"
                  "polygon([0,0,0, 5,5,0, 'x',1,0], 'pg'); circle('qq', 0,0,0, 10, 'c');"
                  "history('last ' + Last(3));"));
    // Curves built from named objects use them up: the points of the spline and the lines of the
    // path leave the document.
    QVERIFY(f.object("p1").IsNull());
    QVERIFY(f.object("l1").IsNull());
    QCOMPARE(driverName(f.object("sp")), QStringLiteral("Spline"));
    QCOMPARE(driverName(f.object("k")), QStringLiteral("Path"));
    QCOMPARE(driverName(f.object("pg")), QStringLiteral("Path"));
    QCOMPARE(driverName(f.object("c")), QStringLiteral("Circle2"));
    // The newest name comes first, and the objects used up do not appear.
    QVERIFY(f.frame.history.contains("last c pg k"));
    QVERIFY(!scriptObjectNames().contains("p1"));
    // The index keeps names and tags in two lists matched by position, so removing an object has
    // to shorten both.
    QCOMPARE(scriptObjectNames().size(), scriptObjectTags().size());
}

void TestMacroEngine::everyCurveKind()
{
    // The third point of the first arc lies on the circle of radius 10 round the origin, as 10
    // times the cosine of 45 degrees is 7.0710678. The two lines meet at a right angle in (100, 0,
    // 0), which leaves room for the rounding of radius 10; its result is an ordinary arc.
    QVERIFY(f.run("arc(10,0,0, 0,10,0, 7.0710678,7.0710678,0, 'a'); arc2(0,0,0, 10,0,0, 0,10,0, 'a2');"
                  "circle3(10,0,0, 0,10,0, -10,0,0, 'c3'); circle2(0,0,0, 0,0,1, 20, 'c2');"
                  "spline([0,0,0, 5,5,0, 10,0,0], 's'); bezier([0,0,0, 5,5,0, 10,0,0], 'bz');"
                  "line(0,0,0,100,0,0,'f1'); line(100,0,0,100,100,0,'f2'); fillet2d('f1','f2',10,'fa');"
                  "sphere(0,0,0,10,'sp',255,0,0);"));
    // Each entry is an object's name and the kind expected for it, separated by a colon.
    const QStringList expected = {"a:Arc", "a2:Arc2", "c3:Circle3", "c2:Circle2", "s:Spline", "bz:Bezier", "fa:Arc",
                                  "sp:Sphere"};
    for (const QString &pair : expected) {
        const QStringList parts = pair.split(':');
        QCOMPARE(driverName(f.object(parts[0])), parts[1]);
    }
    int r, g, b;
    objectColour(f.object("sp"), &r, &g, &b);
    QCOMPARE(QVector<int>({r, g, b}), QVector<int>({255, 0, 0}));
}

void TestMacroEngine::contactLine()
{
    // The level 2.7 loses its fraction, so the edge is found at level 2. The second call has equal
    // end points: it builds nothing and says so in the history, yet still returns true, so a macro
    // cannot tell this case from the result.
    QVERIFY(f.run("box(0,0,0,10,10,10,'b'); var r = ContactLine('b', 0,0,0, 10,0,0, 2.7);"
                  "var s = ContactLine('b', 1,1,1, 1,1,1, 0); history('r ' + r + ' ' + s);"));
    QVERIFY(f.frame.history.contains("r true true"));
    QVERIFY(f.frame.history.contains(QStringLiteral("Неверные координаты контакта. Ничего не построили")));
    QVERIFY(!contactEdge(f.object("b"), 2).IsNull());
    // An unknown object is treated differently from bad coordinates: it throws and does not
    // return.
    QVERIFY(f.run("try { ContactLine('nobody', 0,0,0, 1,0,0, 0); } catch (e) { history(e.message); }"));
    QVERIFY(f.frame.history.contains(
        QStringLiteral("Ошибка при выполнении команды ContactLine.\nОбъект с именем nobody не найден.")));
}

void TestMacroEngine::solidsAndPrism()
{
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    // The box has no name and is stored as undefined. The rectangle becomes the path r, the prism
    // uses r up, and changing the prism afterwards keeps its name, so pr is still the last one.
    const bool ran = f.run("box(0,0,0,10,20,30); cylinder(0,0,0,0,0,10,5,'cy'); torus(0,0,0,0,0,1,20,4,'t'); cone(0,0,0,0,0,10,6,2,'co');"
                  "rectangle(0,0,0,10,10,0,'r0'); path('r0', 'r'); prism('r', 0,0,5, 'pr'); changeprism('pr', 0,0,8);"
                  "history('last ' + Last());");
    // Collecting the box texts in the failure message shows which of the many calls went wrong.
    QVERIFY2(ran && answers.count() == 0, qPrintable(answers.texts().join("#")));
    QCOMPARE(driverName(f.object("undefined")), QStringLiteral("Box"));
    QCOMPARE(driverName(f.object("pr")), QStringLiteral("Prism"));
    QVERIFY(f.object("r").IsNull());
    QVERIFY(f.frame.history.contains("last pr"));
    // Three refusals follow: r no longer exists after the first prism, nobody never existed, and a
    // radius of 0.0001 is too small for a cylinder. Each try block lets the next call run.
    QVERIFY(f.run("try { prism('r', 0,0,5,'again'); } catch (e) { history('E ' + e.message); }"
                  "try { changeprism('nobody', 0,0,1); } catch (e) { history('E2 ' + e.message); }"
                  "try { cylinder(0,0,0,0,0,10,0.0001,'thin'); } catch (e) { history('E3 ' + e.message); }"));
    QStringList errors = f.frame.history.filter(QRegularExpression("^E"));
    QCOMPARE(errors.size(), 3);
    QVERIFY(errors.value(2).startsWith(QStringLiteral("E3 По таким координатам цилиндр не строим:")));
}

void TestMacroEngine::oneUndoRemovesTheRun()
{
    // This point is made in a run of its own, so it must survive the undo of the run after it.
    QVERIFY(f.run("point(0,0,0,'keep');"));
    QVERIFY(f.run("box(0,0,0,1,1,1,'a'); box(2,2,2,3,3,3,'b'); line(0,0,0,5,5,5,'c');"));
    QCOMPARE(f.objectCount(), 4);
    QVERIFY(f.document->GetAvailableUndos() > 0);
    // Three commands ran in the second run, but one undo takes back all three and leaves the
    // point: 4 objects become 1.
    f.document->Undo();
    QCOMPARE(f.objectCount(), 1);
    QVERIFY(!f.object("keep").IsNull());
    // A failed run is still one step.
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    // The box is built before point() fails, so the count rises to 2, and a single undo removes it
    // again.
    QVERIFY(!f.run("box(0,0,0,1,1,1,'x'); point();"));
    QCOMPARE(f.objectCount(), 2);
    f.document->Undo();
    QCOMPARE(f.objectCount(), 1);
}

void TestMacroEngine::tempConstantsReader()
{
    const QString db = f.env->path("tmp.db");
    // The rows cover number forms, a decimal comma, empty text, a name given twice and a row of
    // another set.
    QVERIFY(SqliteFixture::create(db, {"CREATE TABLE TempConstants (VARSETID INTEGER, VARNAME TEXT, VARVALUE TEXT)",
                                       "INSERT INTO TempConstants VALUES (1, 'a', '12.50')",
                                       "INSERT INTO TempConstants VALUES (1, 'b', '1e3')",
                                       "INSERT INTO TempConstants VALUES (1, 'c', '12,5')",
                                       "INSERT INTO TempConstants VALUES (1, 'd', '')",
                                       "INSERT INTO TempConstants VALUES (1, 'e', 'first')",
                                       "INSERT INTO TempConstants VALUES (1, 'e', 'second')",
                                       "INSERT INTO TempConstants VALUES (2, 'other', '1')"}));
    QHash<QString, QVariant> values{{"kept", QVariant(1)}};
    // The reader works on a connection that the caller opens and closes, so the call has to stand
    // between these two lines.
    openSettingsConnection(ConnectionKinds::TempConstants);
    QVERIFY(loadTempConstants(db, 1, values));
    closeSettingsConnection(ConnectionKinds::TempConstants);
    // Values are stored as text and become numbers when they read as one with a decimal point or
    // an exponent. Unlike an answer typed into the parameter dialog, 12,5 with a comma stays text.
    QCOMPARE(values.value("a"), QVariant(12.5));
    QCOMPARE(values.value("b"), QVariant(1000.0));
    QCOMPARE(values.value("c"), QVariant(QString("12,5")));
    QCOMPARE(values.value("d"), QVariant(QString("")));
    // When a name appears twice in a set, the later row replaces the earlier one.
    QCOMPARE(values.value("e"), QVariant(QString("second")));
    // The reader adds to the table it is given and does not clear it, and rows of other sets are
    // left out.
    QVERIFY(values.contains("kept"));
    QVERIFY(!values.contains("other"));
}

void TestMacroEngine::loadConstants()
{
    const QString db = f.env->path("consts.db");
    QVERIFY(SqliteFixture::create(db, {"CREATE TABLE TempConstants (VARSETID INTEGER, VARNAME TEXT, VARVALUE TEXT)",
                                       "INSERT INTO TempConstants VALUES (3, 'width', '600')"}));
    // This variable stands for what an earlier load left behind and must be gone after the next
    // one.
    setMacroVariables({{"old", QVariant(1.0)}});
    // The default 0 tells a loaded value from a missing one. The command replaces the macro
    // variables as a whole, although the reader beneath it only adds.
    QVERIFY(f.run(QStringLiteral("LoadConstants('%1', 3); history('w ' + GetPar('width', 0));").arg(db)));
    QVERIFY(f.frame.history.contains("w 600"));
    QVERIFY(!macroVariables().contains("old"));
    // An existing set without rows empties the variables.
    QVERIFY(f.run(QStringLiteral("LoadConstants('%1', 4);").arg(db)));
    QVERIFY(macroVariables().isEmpty());
    // A file that is no constants database keeps the variables and raises an error.
    setMacroVariables({{"old", QVariant(1.0)}});
    // The file exists, so the test for a missing file does not catch it and the failure comes from
    // reading it as a database.
    const QString broken = f.writeMacro("broken.db", "this is no database at all, just text to fail on");
    DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    QVERIFY(!f.run(QStringLiteral("LoadConstants('%1', 1);").arg(broken)));
    // The variables may be replaced only after a successful read, or a failed load would leave the
    // macro with none.
    QVERIFY(macroVariables().contains("old"));
    QVERIFY(answers.texts().last().contains(QStringLiteral("Не удалось прочитать константы из файла %1").arg(broken)));
}

void TestMacroEngine::variantConversion()
{
    QScriptEngine &engine = macroEngine()->scriptEngine();
    // One value of each kind is converted: a nested list, a date with time, a 64-bit integer and a
    // truth value.
    const QScriptValue array = variantListToScriptArray(
        {QVariant(QVariantList{1, "x"}), QVariant(QDateTime(QDate(2020, 1, 2), QTime(3, 4))), QVariant(qlonglong(7)),
         QVariant(true)},
        &engine);
    QCOMPARE(array.property("length").toInt32(), 4);
    // Lists are converted at each depth, so the inner one is a real script array with its own
    // elements.
    QVERIFY(array.property(0).isArray());
    QCOMPARE(array.property(0).property(1).toString(), QStringLiteral("x"));
    QVERIFY(array.property(1).isDate());
    // The 64-bit integer becomes a string here, while GetPar refuses the same type with an error.
    QVERIFY(array.property(2).isString());
    QVERIFY(array.property(3).isBool());
}

// The macro supplies main with an application object for the dialogs and windows. The class with
// Q_OBJECT is declared in this source file, so its moc output has to be included below it.
QTEST_MAIN(TestMacroEngine)
#include "tst_macroengine.moc"
