// Bad inputs given to the real editor program, run from a copy of the application folder
// on a macro named on its command line (the batch run of the database program): macros
// that cannot run to their end, and documents that cannot be read, opened as the open
// command opens them. Each gives a Russian message, never a crash, a hang or a changed
// file; after a document is refused the program goes on with the rest of the macro.

#include <QtTest>
#include "tests/support/patience.h"

#include "tests/corpus/corpuschecks.h"
#include "tests/support/testenv.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

#include <unistd.h>

using corpus::folderHashes;
using corpus::largestChildMegabytes;

namespace {

// The document with every match of a pattern replaced (captures as \\1), or with the first
// occurrence of a text replaced.
QByteArray replaced(const QByteArray &document, const char *pattern, const char *replacement)
{
    QString text = QString::fromUtf8(document);
    const QRegularExpression expression(QString::fromUtf8(pattern), QRegularExpression::DotMatchesEverythingOption);
    Q_ASSERT(text.contains(expression));
    return text.replace(expression, QString::fromUtf8(replacement)).toUtf8();
}

QByteArray replacedOnce(QByteArray document, const QByteArray &text, const QByteArray &replacement)
{
    const int at = document.indexOf(text);
    Q_ASSERT(at >= 0);
    return document.replace(at, text.size(), replacement);
}

// A binary document of the same header whose labels nest depth levels deep, the deepest
// holding a tag source (the first type the header lists). After the comments come the
// sections' table (entries of a padded name, two 64-bit positions and a flag, ended by an
// empty name) and the labels: a tag, the size of the label with all below it, its
// attributes (type, number, size, data) ended by -1, its children, -2 at its end.
QByteArray deeplyNestedBinary(const QByteArray &good, int depth)
{
    int position = qFromLittleEndian<qint32>(good.constData() + 7 + 4 * 4); // end of the comments
    for (int length; (length = qFromLittleEndian<qint32>(good.constData() + position)) != 0;)
        position += 4 + length + 8 + 8 + 4;
    position += 4;
    QByteArray bytes = good.left(position);
    const auto append32 = [&bytes](qint32 value) {
        char raw[4];
        qToLittleEndian(value, raw);
        bytes.append(raw, 4);
    };
    const int attribute = 16;
    for (int level = 0; level < depth; ++level) {
        append32(level == 0 ? 0 : 1);
        char size[8];
        qToLittleEndian<qint64>(qint64(depth - level) * 20 - 4 + attribute, size);
        bytes.append(size, 8);
        if (level == depth - 1) {
            for (const qint32 value : {1, 1, 4, 0})
                append32(value);
        }
        append32(-1);
    }
    for (int level = 0; level < depth; ++level)
        append32(-2);
    return bytes;
}

} // namespace

class TestEditorInputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { delete m_env; }
    void badMacroFailsCleanly_data();
    void badMacroFailsCleanly();
    void badDocumentIsRefused_data();
    void badDocumentIsRefused();
    void failedCallLeavesDocument_data();
    void failedCallLeavesDocument();
    void batchRunWithoutMacroFails_data();
    void batchRunWithoutMacroFails();
    void batchRunEndsWhenTold();
    void lockedSettingsAreSaidPromptly();
    void settingsThatCannotBeMadeAreSaidOnce();

private:
    // Runs the editor without a display on a macro kept outside the application folder;
    // its standard error through log. -1: still running after a minute, -2: crashed.
    int runEditor(const QByteArray &program, QString *log);
    // The same run on the command line given as it stands.
    int runEditorOn(const QString &argument, QString *log);
    QString goodDocument(const QString &suffix) const;
    QByteArray goodDocumentBytes(const QString &suffix) const;
    brvtest::TestEnv *m_env = nullptr;
};

void TestEditorInputs::initTestCase()
{
    m_env = new brvtest::TestEnv;
    QVERIFY(m_env->installBuiltApp());
    // The first run creates the settings; later runs must leave them as they are. It also
    // saves the sound documents that the bad ones are made from.
    QString log;
    QCOMPARE(runEditor(QStringLiteral("newdoc();\nbox(0,0,0,10,20,30,'b');\nsavedoc('%1');\nsavedoc('%2');\n"
                                      "newdoc();\nspline([0,0,0, 10,5,0, 20,0,0, 30,4,0], 's');\nsavedoc('%3');\nquit();\n")
                           .arg(goodDocument("xml"), goodDocument("bin"), goodDocument("spline.bin"))
                           .toUtf8(),
                       &log),
             0);
    QVERIFY2(QFileInfo(goodDocument("bin")).size() > 1000, qPrintable(log));
}

QString TestEditorInputs::goodDocument(const QString &suffix) const
{
    return QDir(m_env->tempDir()).filePath(QStringLiteral("good.") + suffix);
}

QByteArray TestEditorInputs::goodDocumentBytes(const QString &suffix) const
{
    QFile file(goodDocument(suffix));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int TestEditorInputs::runEditor(const QByteArray &program, QString *log)
{
    static int count = 0;
    return corpus::runEditorMacro(m_env->path(QStringLiteral("Brelvik")),
                                  QDir(m_env->tempDir()).filePath(QStringLiteral("bad%1.smac").arg(++count)), program, log);
}

int TestEditorInputs::runEditorOn(const QString &argument, QString *log)
{
    return corpus::runEditorOn(m_env->path(QStringLiteral("Brelvik")), argument, log);
}

void TestEditorInputs::badMacroFailsCleanly_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QString>("reason");
    const QString stopped = QStringLiteral("Макропрограмма остановлена.");
    QTest::newRow("syntax error") << QByteArray("newdoc();\nif (box(0,0,0,1,1,1,'a') {\nquit();\n") << stopped;
    QTest::newRow("unterminated string") << QByteArray("newdoc();\nhistory('no end);\nquit();\n") << stopped;
    QTest::newRow("deep recursion") << QByteArray("function down(n) { return down(n + 1) + 1; }\ndown(0);\nquit();\n")
                                    << stopped;
    QTest::newRow("mutual recursion")
        << QByteArray("function a(n) { return b(n) + 1; }\nfunction b(n) { return a(n) + 1; }\na(0);\nquit();\n") << stopped;
    // A name of four million characters: the box shows its beginning instead of laying
    // out all of it.
    QTest::newRow("huge string built") << QByteArray("var s = 'x';\nfor (var i = 0; i < 22; ++i) s = s + s;\n"
                                                     "newdoc();\ngetgabarit(s);\nquit();\n")
                                       << QStringLiteral("Объект с именем xxxx");
    // Doubled past the length that the script engine can count: a script error, never a crash.
    QTest::newRow("string doubled 40 times")
        << QByteArray("var s = 'x';\nfor (var i = 0; i < 40; i++) s = s + s;\ns.indexOf('y');\nquit();\n")
        << QStringLiteral("Слишком длинная строка в переменной s");
    QTest::newRow("global string doubled in a function")
        << QByteArray("g = 'x';\nfunction grow() { for (var i = 0; i < 40; i++) g = g + g + g; }\n"
                      "grow();\ng.indexOf('y');\nquit();\n")
        << QStringLiteral("Слишком длинная строка в переменной g");
    QTest::newRow("huge string literal")
        << "newdoc();\nbox(0,0,0,'" + QByteArray(2 * 1024 * 1024, 'y') + "',1,1);\nquit();\n"
        << QStringLiteral("Не хватает параметров для построения бокса");
    QTest::newRow("too few arguments") << QByteArray("newdoc();\nbox(1,2);\nquit();\n")
                                       << QStringLiteral("Минимальное количество параметров - 6");
    QTest::newRow("no arguments") << QByteArray("newdoc();\nbox(0,0,0,1,1,1,'a');\nmove();\nquit();\n") << stopped;
    QTest::newRow("wrong types") << QByteArray("newdoc();\nbox({}, [], null, undefined, 'a', function() {}, 'n');\nquit();\n")
                                 << QStringLiteral("Не хватает параметров для построения бокса");
    QTest::newRow("name of another type") << QByteArray("newdoc();\ngetgabarit(12345);\nquit();\n")
                                          << QStringLiteral("Необходимо указать имя объекта");
    QTest::newRow("calling a number") << QByteArray("newdoc();\nvar box = 5;\nbox(0,0,0,1,1,1,'a');\nquit();\n")
                                      << stopped;
    // A save that cannot write says why in Russian.
    QTest::newRow("save into a missing folder")
        << QByteArray("newdoc();\nbox(0,0,0,1,1,1,'a');\nsavedoc('/no/such/folder/doc.xml');\nquit();\n")
        << QStringLiteral("Не удалось сохранить документ /no/such/folder/doc.xml\nпапка не найдена");
    QTest::newRow("save over a folder")
        << QStringLiteral("newdoc();\nbox(0,0,0,1,1,1,'a');\nsavedoc('%1');\nquit();\n").arg(m_env->tempDir()).toUtf8()
        << QStringLiteral("Не удалось сохранить документ %1\nна месте файла стоит папка").arg(m_env->tempDir());
    // Wherever a string is kept, doubling it past the bound ends the run, never the program.
    QTest::newRow("string doubled in an array element")
        << QByteArray("var a = ['x'];\nfor (var i = 0; i < 40; i++) a[0] = a[0] + a[0];\na[0].indexOf('y');\nquit();\n")
        << QStringLiteral("Слишком длинная строка в переменной a[0]");
    QTest::newRow("string doubled in a nested property")
        << QByteArray("var o = {p: {t: 'x'}};\nfor (var i = 0; i < 40; i++) o.p.t = o.p.t + o.p.t;\n"
                      "o.p.t.indexOf('y');\nquit();\n")
        << QStringLiteral("Слишком длинная строка в переменной o.p.t");
    QTest::newRow("string doubled in the object a constructor builds")
        << QByteArray("function F() { this.s = 'x'; for (var i = 0; i < 40; i++) this.s = this.s + this.s; "
                      "this.s.indexOf('y'); }\nnew F();\nquit();\n")
        << QStringLiteral("Слишком длинная строка в переменной this.s");
    // However much the macro holds around the string, and however it reaches it.
    QTest::newRow("string doubled at the end of a huge array")
        << QByteArray("var a = new Array(2000000);\na[1999999] = 'x';\n"
                      "for (var i = 0; i < 40; i++) a[1999999] = a[1999999] + a[1999999];\na[1999999].indexOf('y');\nquit();\n")
        << QStringLiteral("Слишком длинная строка в переменной a[1999999]");
    QTest::newRow("string doubled in a big object")
        << QByteArray("var o = {};\nfor (var i = 0; i < 100000; i++) o['k' + i] = i;\nvar key = 'k99999';\no[key] = 'x';\n"
                      "for (var i = 0; i < 40; i++)\n    o[key] = o[key] +\n        o[key];\no[key].indexOf('y');\nquit();\n")
        << QStringLiteral("Слишком длинная строка в переменной o.k99999");
    QTest::newRow("string doubled deep in nesting")
        << QByteArray("var d = {s: 'x'};\nfor (var i = 0; i < 20000; i++) d = {c: d};\n"
                      "for (var i = 0; i < 40; i++) { var n = d; while (n.c) n = n.c; n.s = n.s + n.s; }\nquit();\n")
        << QStringLiteral("Слишком длинная строка в переменной n.s");
    QTest::newRow("string doubled at an index a function works out")
        << QByteArray("var a = [];\nfor (var i = 0; i < 5000; i++) a.push('q');\nfunction at() { return 4321; }\n"
                      "for (var i = 0; i < 40; i++) a[at()] = a[at()] + a[at()];\nquit();\n")
        << QStringLiteral("Слишком длинная строка в переменной a[4321]");
    QTest::newRow("string doubled in code given to eval")
        << QByteArray("eval(\"var s = 'x';\\nfor (var i = 0; i < 40; i++) s = s + s;\");\ns.indexOf('y');\nquit();\n")
        << QStringLiteral("Слишком длинная строка в переменной s");
    QTest::newRow("string doubled by a function the Function constructor made")
        << QByteArray("var f = new Function('s', 'for (var i = 0; i < 40; i++) s = s + s; return s.indexOf(\"y\");');\n"
                      "f('x');\nquit();\n")
        << QStringLiteral("Слишком длинная строка в переменной s");
    QTest::newRow("long strings joined")
        << QByteArray("var s = 'x';\nfor (var i = 0; i < 25; i++) s = s + s;\nvar a = [];\n"
                      "for (var i = 0; i < 200; i++) a.push(s);\nvar t = a.join('');\nt.indexOf('y');\nquit();\n")
        << QStringLiteral("Слишком длинная строка: join дал бы строку длиннее");
    QTest::newRow("tree of arrays written as JSON")
        << QByteArray("var d = ['x'];\nfor (var i = 0; i < 40; i++) d = [d, d];\nvar t = JSON.stringify(d);\nquit();\n")
        << QStringLiteral("Слишком длинная строка: JSON.stringify дал бы строку длиннее");
    QTest::newRow("many long strings added in one statement")
        << "var s = 'x';\nfor (var i = 0; i < 26; i++) s = s + s;\nvar t = s" + QByteArray("+s").repeated(70)
               + ";\nt.indexOf('y');\nquit();\n"
        << QStringLiteral("Слишком длинная строка: строки s вместе длиннее");
    // One call of the engine that makes a text far longer than what it was given: the
    // call is refused before it makes it.
    QTest::newRow("text put in place of each of its own characters")
        << QByteArray("var s = 'x';\nfor (var i = 0; i < 15; i++) s = s + s;\ns = s.replace(/x/g, s);\nquit();\n")
        << QStringLiteral("Слишком длинная строка: replace дал бы строку длиннее");
    QTest::newRow("the text around each match put in its place")
        << QByteArray("var s = 'x';\nfor (var i = 0; i < 16; i++) s = s + s;\ns = s.replace(/x/g, \"$'$`\");\nquit();\n")
        << QStringLiteral("Слишком длинная строка: replace дал бы строку длиннее");
    QTest::newRow("a function giving the whole text for each match")
        << QByteArray("var s = 'x';\nfor (var i = 0; i < 15; i++) s = s + s;\n"
                      "s = s.replace(/x/g, function () { return s; });\nquit();\n")
        << QStringLiteral("Строка: 3\nОписание ошибки:\nСлишком длинная строка: replace дал бы строку длиннее");
    QTest::newRow("many texts concatenated in one call")
        << QByteArray("var s = 'x';\nfor (var i = 0; i < 15; i++) s = s + s;\nvar a = [];\n"
                      "for (var i = 0; i < 150000; i++) a.push(s);\nvar t = s.concat.apply(s, a);\nquit();\n")
        << QStringLiteral("Слишком длинная строка: concat дал бы строку длиннее");
    QTest::newRow("objects whose toString gives a long text, joined")
        << QByteArray("var s = 'x';\nfor (var i = 0; i < 25; i++) s = s + s;\n"
                      "var o = {toString: function () { return s; }};\nvar a = [];\n"
                      "for (var i = 0; i < 200; i++) a.push(o);\nvar t = a.join('');\nquit();\n")
        << QStringLiteral("Строка: 6\nОписание ошибки:\nСлишком длинная строка: join дал бы строку длиннее");
    QTest::newRow("objects whose toJSON gives a long text, written as JSON")
        << QByteArray("var s = 'x';\nfor (var i = 0; i < 25; i++) s = s + s;\n"
                      "var o = {toJSON: function () { return s; }};\nvar a = [];\n"
                      "for (var i = 0; i < 200; i++) a.push(o);\nvar t = JSON.stringify(a);\nquit();\n")
        << QStringLiteral("Слишком длинная строка: JSON.stringify дал бы строку длиннее");
    QTest::newRow("long texts in the arguments of a function, joined")
        << QByteArray("var s = 'x';\nfor (var i = 0; i < 25; i++) s = s + s;\nvar a = [];\n"
                      "for (var i = 0; i < 200; i++) a.push(s);\n"
                      "function all() { return Array.prototype.join.call(arguments, ''); }\nvar t = all.apply(null, a);\nquit();\n")
        << QStringLiteral("Слишком длинная строка: join дал бы строку длиннее");
    QTest::newRow("long texts joined by toLocaleString")
        << QByteArray("var s = 'x';\nfor (var i = 0; i < 25; i++) s = s + s;\nvar a = [];\n"
                      "for (var i = 0; i < 200; i++) a.push(s);\nvar t = a.toLocaleString();\nquit();\n")
        << QStringLiteral("Слишком длинная строка: toLocaleString дал бы строку длиннее");
    QTest::newRow("string doubled in the arguments of a function")
        << QByteArray("function grow() {\n    for (var i = 0; i < 40; i++) arguments[0] = arguments[0] + arguments[0];\n"
                      "    return arguments[0].indexOf('y');\n}\ngrow('x');\nquit();\n")
        << QStringLiteral("Слишком длинная строка в переменной arguments[0]");
    QTest::newRow("string doubled in the arguments by code given to eval")
        << QByteArray("function grow() {\n    eval('for (var i = 0; i < 40; i++) arguments[0] = arguments[0] + arguments[0];');\n"
                      "    return arguments[0].indexOf('y');\n}\ngrow('x');\nquit();\n")
        << QStringLiteral("Слишком длинная строка в переменной arguments[0]");
    // Numbers that are not finite once converted, whatever their written form.
    QTest::newRow("nan as text in a contour")
        << QByteArray("newdoc();\npolygon([0,0,0,'nan',0,0,10,10,0,0,10,0],'p1');\nquit();\n")
        << QStringLiteral("параметр 1[3] (nan) - не конечное число");
    QTest::newRow("overflowing text in a contour")
        << QByteArray("newdoc();\npolygon([0,0,0,'1e999',0,0,10,10,0,0,10,0],'p1');\nquit();\n")
        << QStringLiteral("параметр 1[3] (1e999) - не конечное число");
    QTest::newRow("NaN number object")
        << QByteArray("newdoc();\npolygon([0,0,0,10,0,0,10,new Number(NaN),0,0,10,0],'p1');\nquit();\n")
        << QStringLiteral("параметр 1[7] (NaN) - не конечное число");
    // A refusal of the kernel reaches the user in Russian.
    QTest::newRow("rotation about a zero axis")
        << QByteArray("newdoc();\nbox(0,0,0,1,1,1,'a');\nrotate('a', 0,0,0, 0,0,0, 90);\nquit();\n")
        << QStringLiteral("вектором нулевой длины");
}

void TestEditorInputs::badMacroFailsCleanly()
{
    QFETCH(QByteArray, program);
    QFETCH(QString, reason);
    const QMap<QString, QByteArray> before = folderHashes(m_env->appDir());
    QString log;
    const int status = runEditor(program, &log);
    QVERIFY2(status > 0, qPrintable(QString::number(status) + QLatin1Char(' ') + log.left(4000)));
    // No string a macro makes may take the machine's memory either.
    QVERIFY2(largestChildMegabytes() < 1536, qPrintable(QString::number(largestChildMegabytes())));
    QVERIFY2(log.contains(reason), qPrintable(log.left(4000)));
    QVERIFY(log.contains(QStringLiteral("Выполнение макроса ")));
    QVERIFY2(!log.contains(QStringLiteral("zero norm")) && !log.contains(QStringLiteral("bad_alloc")), qPrintable(log));
    QCOMPARE(folderHashes(m_env->appDir()), before);
}

void TestEditorInputs::failedCallLeavesDocument_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QString>("reason");
    QTest::newRow("common of bodies apart") << QByteArray("common('a', 'far');")
                                            << QStringLiteral("У тел a и far нет общей части.");
    QTest::newRow("cut by an enclosing body") << QByteArray("cut('a', 'around');")
                                              << QStringLiteral("От тела a после вычитания тела around ничего не остается.");
    QTest::newRow("scale of an unknown name") << QByteArray("scale('nosuch', 0, 0, 0, 2);")
                                              << QStringLiteral("Не найдено ни одного объекта с именами: nosuch.");
    QTest::newRow("volume of an unknown name") << QByteArray("history('volume ' + volume('nosuch'));")
                                               << QStringLiteral("Объект с именем nosuch не найден.");
}

// A call that yields nothing is a failure said as one, and the document stays as it was,
// saved and read back.
void TestEditorInputs::failedCallLeavesDocument()
{
    QFETCH(QByteArray, call);
    QFETCH(QString, reason);
    const QString saved = QDir(m_env->tempDir()).filePath(QStringLiteral("kept.xml"));
    QFile::remove(saved);
    QString log;
    const int status = runEditor("newdoc();\nbox(0,0,0,10,10,10,'a');\nbox(100,0,0,110,10,10,'far');\n"
                                 "box(-5,-5,-5,20,20,20,'around');\n"
                                 "try { " + call + " history('done'); } catch (e) { history('refused: ' + e.message); }\n"
                                 "savedoc('" + saved.toUtf8() + "');\nnewdoc();\nloaddoc('" + saved.toUtf8() + "');\n"
                                 "history('kept ' + [volume('a'), volume('far'), volume('around')].map(Math.round).join(' '));\nquit();\n",
                                 &log);
    QVERIFY2(status == 0, qPrintable(QString::number(status) + QLatin1Char(' ') + log));
    QVERIFY2(log.contains(QStringLiteral("refused: ")) && log.contains(reason), qPrintable(log));
    QVERIFY(!log.contains(QStringLiteral("Получили тело")) && !log.contains(QStringLiteral("Вычли")));
    QVERIFY2(log.contains(QStringLiteral("kept 1000 1000 15625")), qPrintable(log));
}

void TestEditorInputs::batchRunWithoutMacroFails_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("reason");
    const QString folder = m_env->tempDir();
    QDir(folder).mkpath(QStringLiteral("folder.smac"));
    QFile text(QDir(folder).filePath(QStringLiteral("notes.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("newdoc();\n");
    text.close();
    QTest::newRow("missing macro") << QDir(folder).filePath(QStringLiteral("missing.smac"))
                                   << QStringLiteral("не существует");
    QTest::newRow("text file") << text.fileName() << QStringLiteral("Неизвестный ключ запуска программы");
    QTest::newRow("unreadable macro") << QDir(folder).filePath(QStringLiteral("folder.smac"))
                                      << QStringLiteral("Не удалось прочитать файл макроса");
}

// Without a display nobody could use the program left running: it ends at once, in failure.
void TestEditorInputs::batchRunWithoutMacroFails()
{
    QFETCH(QString, argument);
    QFETCH(QString, reason);
    const QMap<QString, QByteArray> before = folderHashes(m_env->appDir());
    QString log;
    QCOMPARE(runEditorOn(argument, &log), 1);
    QVERIFY2(log.contains(reason), qPrintable(log));
    QCOMPARE(folderHashes(m_env->appDir()), before);
}

// A batch run told to end (as a program that bounds its time tells it) stops the macro
// that never ends and fails.
void TestEditorInputs::batchRunEndsWhenTold()
{
    QFile macro(QDir(m_env->tempDir()).filePath(QStringLiteral("endless.smac")));
    QVERIFY(macro.open(QIODevice::WriteOnly));
    macro.write("newdoc();\nhistory('looping');\nwhile (true) {}\nquit();\n");
    macro.close();
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_LOGGING_RULES", "brelvik.history=true");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    editor.setProcessEnvironment(environment);
    editor.start(m_env->path(QStringLiteral("Brelvik")), {macro.fileName()});
    QByteArray log;
    QTRY_VERIFY_WITH_TIMEOUT((log += editor.readAllStandardError()).contains("looping"), brvtest::kPatienceMs);
    editor.terminate();
    QVERIFY(editor.waitForFinished(brvtest::kPatienceMs));
    log += editor.readAllStandardError();
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), 1);
    QVERIFY2(QString::fromUtf8(log).contains(QStringLiteral("Выполнение макроса прервано")), log.constData());
}

// Another program holding Settings.db locked: the editor says so and goes on with its
// defaults instead of stalling at every reader.
void TestEditorInputs::lockedSettingsAreSaidPromptly()
{
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(m_env->path(QStringLiteral("Settings.db")));
        QVERIFY(holder.open());
        QSqlQuery lock(holder);
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QString log;
        const int status = runEditor("newdoc();\nbox(0,0,0,1,1,1,'a');\nhistory('built ' + Math.round(volume('a')));\nquit();\n", &log);
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        QVERIFY2(status >= 0, qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("занят другой программой")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("built 1")), qPrintable(log));
        holder.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
}

// An application folder the editor may not write into, without its settings: the start
// says once why it works on its defaults (no message of every reader that finds no file),
// the macro runs, and the close writes nothing.
void TestEditorInputs::settingsThatCannotBeMadeAreSaidOnce()
{
    brvtest::TestEnv env;
    QVERIFY(env.installBuiltApp());
    const QString settings = env.path(QStringLiteral("Settings.db"));
    QVERIFY(!QFileInfo::exists(settings)); // the built programs alone
    QString editor = env.path(QStringLiteral("Brelvik"));
    if (::geteuid() == 0) {
        // Root writes wherever it likes: the editor runs without the capabilities that let it.
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            QSKIP("setpriv is not installed");
        editor = QDir(env.tempDir()).filePath(QStringLiteral("as a user"));
        QVERIFY(corpus::writeBytes(editor, "#!/bin/sh\nexec \"" + QFile::encodeName(setpriv)
                                               + "\" --inh-caps=-dac_override,-dac_read_search "
                                                 "--bounding-set=-dac_override,-dac_read_search \""
                                               + QFile::encodeName(env.path(QStringLiteral("Brelvik"))) + "\" \"$@\"\n"));
        QVERIFY(QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QFile::Permissions was = QFile::permissions(env.appDir());
    QVERIFY(QFile::setPermissions(env.appDir(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                                    | QFile::ReadOther | QFile::ExeOther));
    QString log;
    const int status = corpus::runEditorMacro(editor, QDir(env.tempDir()).filePath(QStringLiteral("unmade.smac")),
                                              "newdoc();\nbox(0,0,0,1,1,1,'a');\nhistory('built ' + Math.round(volume('a')));\n"
                                              "quit();\n",
                                              &log);
    QVERIFY(QFile::setPermissions(env.appDir(), was));
    QCOMPARE(status, 0);
    QVERIFY2(log.contains(QStringLiteral("built 1")), qPrintable(log));
    const QString said = QStringLiteral("Файл настроек %1 не создан. Не удалось создать файл в папке %2: нет доступа. "
                                        "Настройки не прочитаны: редактор работает с настройками по умолчанию")
                             .arg(settings, QFileInfo(settings).absolutePath());
    // Said as often as the start's own note that it makes the settings (a batch run's message
    // reaches standard error and the history alike).
    QVERIFY2(log.contains(said), qPrintable(log));
    QCOMPARE(log.count(said), log.count(QStringLiteral("Не найден файл с настройками. Создаю пустой шаблон.")));
    QVERIFY2(!log.contains(QStringLiteral("Ошибка при подключении к базе данных")), qPrintable(log));
    QVERIFY(!QFileInfo::exists(settings));
}

void TestEditorInputs::badDocumentIsRefused_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("reason"); // empty: the file is read as it stands
    const QByteArray xml = goodDocumentBytes("xml"), binary = goodDocumentBytes("bin");
    QVERIFY(!xml.isEmpty() && !binary.isEmpty());
    QByteArray garbage;
    QRandomGenerator random(59);
    for (int i = 0; i < 4096; ++i)
        garbage.append(char(random.bounded(256)));
    const QString unknown = QStringLiteral("неизвестный формат файла");
    const QString damaged = QStringLiteral("файл поврежден или записан не до конца");
    const QString geometry = QStringLiteral("геометрия объектов повреждена: ");

    // An empty file names a new project (the first save writes it): read, not refused.
    QTest::newRow("xml empty") << "xml" << QByteArray() << QString();
    QTest::newRow("binary empty") << "bin" << QByteArray() << QString();
    QTest::newRow("xml truncated") << "xml" << xml.left(xml.size() / 2) << unknown;
    QTest::newRow("xml binary garbage") << "xml" << garbage << unknown;
    // The object count of the header is a hint the reader does not trust.
    QTest::newRow("xml oversized count")
        << "xml" << QByteArray(xml).replace(QByteArray("objnb=\""), QByteArray("objnb=\"2000000000")) << QString();
    QTest::newRow("binary truncated") << "bin" << binary.left(binary.size() / 2) << damaged;
    QTest::newRow("binary without its data") << "bin" << binary.left(200) << damaged;
    QTest::newRow("binary garbage") << "bin" << garbage << unknown;
    // Sections said to lie far beyond the end of the file.
    QByteArray oversized = binary;
    qToLittleEndian<qint32>(0x7ffffff0, oversized.data() + 11);
    qToLittleEndian<qint32>(0x7ffffff8, oversized.data() + 15);
    QTest::newRow("binary oversized header") << "bin" << oversized << damaged;
    // A byte-order mark of the other order: every number would be read reversed.
    QByteArray reversed = binary;
    qToLittleEndian<qint32>(0x01020304, reversed.data() + 7);
    QTest::newRow("binary byte order reversed") << "bin" << reversed << damaged;
    // Sizes inside attributes and shapes that the file cannot hold: an array of two billion,
    // a spline of a hundred million poles (three numbers each).
    const int array = binary.indexOf(QByteArray::fromHex("0100000003000000be000000be000000be000000"));
    QVERIFY(array > 0);
    QByteArray hugeArray = binary;
    qToLittleEndian<qint32>(2000000000, hugeArray.data() + array + 4);
    QTest::newRow("binary array of two billion")
        << "bin" << hugeArray
        << QStringLiteral("объявлено 2000000000 элементов, больше, чем вмещает файл; данные: массив целых чисел (параметры комнаты, номера объектов группы)");
    // A curve of the spline kind, not rational, not periodic, of degree 3: 4 poles, 2 knots.
    QByteArray spline = goodDocumentBytes("spline.bin");
    const int poles = spline.indexOf(QByteArray::fromHex("07000003000400000002000000"));
    QVERIFY(poles > 0);
    qToLittleEndian<qint32>(100000000, spline.data() + poles + 5);
    QTest::newRow("binary spline of 100 million poles") << "bin" << spline << damaged;
    // A vertex of the box at (0, 0, 30), after its tolerance, made no number.
    const auto reals = [](std::initializer_list<double> values) {
        QByteArray bytes;
        for (const double value : values) {
            quint64 bits = 0;
            memcpy(&bits, &value, sizeof bits);
            char raw[8];
            qToLittleEndian(bits, raw);
            bytes.append(raw, 8);
        }
        return bytes;
    };
    for (const double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        QByteArray vertex = binary;
        const QByteArray sound = reals({1e-7, 0, 0, 30});
        const int at = vertex.indexOf(sound);
        QVERIFY(at > 0);
        vertex.replace(at, sound.size(), reals({1e-7, 0, 0, value}));
        const QString number = std::isnan(value) ? QStringLiteral("nan") : QStringLiteral("inf");
        QTest::newRow(qPrintable(QStringLiteral("binary vertex at ") + number))
            << "bin" << vertex << geometry + QStringLiteral("нечисловое значение «%1»").arg(number);
    }
    QTest::newRow("binary labels nested 100000 deep")
        << "bin" << deeplyNestedBinary(binary, 100000) << QStringLiteral("метки вложены глубже 256 уровней");

    // Labels nested deeper than any document nests them (the reader recurses per level).
    const int depth = 20000;
    QTest::newRow("xml labels nested 20000 deep")
        << "xml"
        << replacedOnce(xml, "<label tag=\"1\">",
                        QByteArray("<label tag=\"7\">").repeated(depth) + QByteArray("</label>").repeated(depth)
                            + "<label tag=\"1\">")
        << QStringLiteral("метки вложены глубже 256 уровней");
    QTest::newRow("xml label tag not a number")
        << "xml" << replacedOnce(xml, "<label tag=\"1\">", "<label tag=\"x1\">")
        << QStringLiteral("у метки нет номера или он не число: «x1»");
    QTest::newRow("xml two labels with one tag")
        << "xml" << replacedOnce(xml, "<label tag=\"1\">", "<label tag=\"1\"/><label tag=\"1\">")
        << QStringLiteral("две метки с номером 1 в одной ветви");
    QTest::newRow("xml two attributes with one id")
        << "xml" << replaced(xml, "\\sid=\"3\"", " id=\"2\"") << QStringLiteral("два атрибута с одним номером 2");
    QTest::newRow("xml attribute of an unknown kind")
        << "xml" << replacedOnce(xml, "</TDF_TagSource>", "</TDF_TagSource><TDataStd_Nothing id=\"9999\">1</TDataStd_Nothing>")
        << QStringLiteral("при чтении потеряны атрибуты объектов: прочитано");
    // A presentation's identifier it cannot be read by: the reader would take it for none.
    QTest::newRow("xml presentation identifier malformed")
        << "xml" << replaced(xml, "guid=\"c4ef4200-568f-11d1-8940-080009dc3333\"", "guid=\"c4ef4200-568f-11d1-8940-080009dc-1\"")
        << QStringLiteral("неверный идентификатор «c4ef4200-568f-11d1-8940-080009dc-1»; данные: показ объекта (цвет, прозрачность, толщина линий)");
    QTest::newRow("xml attribute value unreadable")
        << "xml" << replaced(xml, "<TDataStd_Integer id=\"(\\d+)\">0<", "<TDataStd_Integer id=\"\\1\">zz<")
        << QStringLiteral("при чтении потеряна часть данных объектов");
    // Sizes declared far beyond what the file holds: refused before anything is allocated.
    QTest::newRow("xml array of two billion")
        << "xml" << replaced(xml, "last=\"3\"", "last=\"2000000000\"")
        << QStringLiteral("объявлено 2000000000 элементов, больше, чем вмещает файл; данные: массив целых чисел (параметры комнаты, номера объектов группы)");
    QTest::newRow("xml two billion curves")
        << "xml" << replaced(xml, "\nCurves \\d+", "\nCurves 2000000000")
        << geometry + QStringLiteral("раздел «Curves» объявляет 2000000000 элементов, больше, чем вмещает файл");
    QTest::newRow("xml two billion shapes")
        << "xml" << replaced(xml, "\nTShapes \\d+", "\nTShapes 2000000000")
        << geometry + QStringLiteral("раздел «TShapes» объявляет 2000000000 элементов, больше, чем вмещает файл");
    QTest::newRow("xml huge triangulation")
        << "xml" << replaced(xml, "\nTriangulations 0", "\nTriangulations 1\n200000000 400000000 0 0 0.1")
        << geometry + QStringLiteral("триангуляция объявляет 200000000 узлов и 400000000 треугольников, больше, чем вмещает файл");
    QTest::newRow("xml huge spline")
        << "xml" << replaced(xml, "\nCurves (\\d+)\n1 ", "\nCurves \\1\n7 0 0 3 1000000000 1000000000 ")
        << geometry + QStringLiteral("сплайн объявляет 1000000000 полюсов, больше, чем вмещает файл");
    // Attributes that hold their sizes in their text: a mesh, an array of named data, a set
    // of numbers (whose element the framework writes under a prefix it never declares).
    const auto withAttributes = [&xml](int meshNodes, qint64 namedLength, qint64 setSize) {
        return replacedOnce(xml, "</TDF_TagSource>",
                            QStringLiteral("</TDF_TagSource>"
                                           "<label tag=\"5\"><TDataXtd_Triangulation id=\"90\" triangulation=\"exists\">"
                                           "%1 1 0 0\n0 0 0 1 0 0 0 1 0 1 2 3 </TDataXtd_Triangulation></label>"
                                           "<label tag=\"6\"><TDataStd_NamedData id=\"91\" lastI=\"1\" lastIA=\"1\">"
                                           "<string>a 5</string><string value=\"7 7 7\">c %2</string></TDataStd_NamedData></label>"
                                           "<label tag=\"8\"><TDataStd_IntPackedMap:TDataStd_IntPackedMap id=\"92\" "
                                           "mapsize=\"%3\" delta=\"0\">4 9 </TDataStd_IntPackedMap:TDataStd_IntPackedMap></label>")
                                .arg(meshNodes)
                                .arg(namedLength)
                                .arg(setSize)
                                .toUtf8());
    };
    QTest::newRow("xml sound mesh, named data and set of numbers") << "xml" << withAttributes(3, 3, 2) << QString();
    QTest::newRow("xml mesh of 300 million nodes")
        << "xml" << withAttributes(300000000, 3, 2)
        << QStringLiteral("объявлено 300000001 элементов, больше, чем вмещает файл; данные: сетка треугольников (поверхность модели)");
    QTest::newRow("xml named array of two billion")
        << "xml" << withAttributes(3, 2000000000, 2)
        << QStringLiteral("массив «c» объявляет 2000000000 элементов, больше, чем вмещает файл");
    QTest::newRow("xml set of two billion numbers")
        << "xml" << withAttributes(3, 3, 2000000000)
        << QStringLiteral("объявлено 2000000000 элементов, больше, чем вмещает файл; данные: набор целых чисел (номера объектов)");
    QTest::newRow("xml named data of two billion numbers")
        << "xml" << replacedOnce(withAttributes(3, 3, 2), "lastI=\"1\"", "lastI=\"2000000000\"")
        << QStringLiteral("при чтении потеряна часть данных объектов");
    // Geometry that is read but names what is not there, or is no number.
    QTest::newRow("xml reference to a missing shape")
        << "xml" << replaced(xml, "tshape=\"\\+\\d+\"", "tshape=\"+9999\"")
        << QStringLiteral("объект ссылается на фигуру 9999, которой нет в файле");
    QTest::newRow("xml empty shapes section")
        << "xml" << replaced(xml, "<shapes>.*</shapes>", "<shapes></shapes>")
        << QStringLiteral("объект ссылается на фигуру");
    QTest::newRow("xml without shapes section")
        << "xml" << replaced(xml, "<shapes>.*</shapes>", "") << QStringLiteral("объект ссылается на фигуру");
    QTest::newRow("xml shape at a missing location")
        << "xml" << replaced(xml, "tshape=\"(\\+\\d+)\"", "tshape=\"\\1\" location=\"1\"")
        << QStringLiteral("объект ссылается на положение 1, которого нет в файле");
    QTest::newRow("xml shape location not a number")
        << "xml" << replaced(xml, "tshape=\"(\\+\\d+)\"", "tshape=\"\\1\" location=\"x1\"")
        << QStringLiteral("неверное положение фигуры «x1»");
    QTest::newRow("xml part of a missing shape")
        << "xml" << replaced(xml, "\n[-+](\\d+) 0 ", "\n+77777 0 ")
        << geometry + QStringLiteral("ссылка на фигуру 77777, которой нет в таблице");
    QTest::newRow("xml edge on a missing curve")
        << "xml" << replaced(xml, "\n1  (\\d+) 0 ", "\n1  55555 0 ") << geometry + QStringLiteral("кривая 55555 вне допустимых пределов");
    QTest::newRow("xml NaN vertex")
        << "xml" << replaced(xml, "(Ve\n[^\n]+\n)[^\n]+\n", "\\1nan 0 0\n") << geometry + QStringLiteral("нечисловое значение «nan»");
    QTest::newRow("xml vertex at 1e999")
        << "xml" << replaced(xml, "(Ve\n[^\n]+\n)[^\n]+\n", "\\1 0 1e999 0\n")
        << geometry + QStringLiteral("нечисловое значение «1e999»");
}

void TestEditorInputs::badDocumentIsRefused()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    const QString bad = QDir(m_env->tempDir()).filePath(QStringLiteral("bad.") + suffix);
    const QString after = QDir(m_env->tempDir()).filePath(QStringLiteral("after.xml"));
    QFile::remove(after);
    {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(contents), qint64(contents.size()));
    }
    const QMap<QString, QByteArray> before = folderHashes(m_env->appDir());
    // The user works on a document when the refusal comes, which the macro catches; that
    // document stays the active one, whole, and is built on and saved.
    QString log;
    const int status = runEditor(QStringLiteral("newdoc();\nbox(0,0,0,4,5,6,'kept');\n"
                                                "try { loaddoc('%1'); history('loaded'); }\n"
                                                "catch (e) { history('refused: ' + e.message + ' / ' + driver('kept')); }\n"
                                                "box(0,0,0,1,2,3,'after');\n"
                                                "savedoc('%2');\nquit();\n")
                                     .arg(bad, after)
                                     .toUtf8(),
                                 &log);
    QVERIFY2(status == 0, qPrintable(QString::number(status) + QLatin1Char(' ') + log.left(4000)));
    // Refused at once, before anything the file declares is allocated.
    QVERIFY2(largestChildMegabytes() < 1024, qPrintable(QString::number(largestChildMegabytes())));
    QFile saved(after);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray savedText = saved.readAll();
    QVERIFY(savedText.contains("after"));
    if (reason.isEmpty()) {
        QVERIFY2(log.contains(QStringLiteral("открыт документ с указанием пути: ") + bad), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("loaded")));
    } else {
        const QString failure = QStringLiteral("не удалось открыть документ ") + bad + QStringLiteral(": ") + reason;
        QVERIFY2(log.contains(failure), qPrintable(log.left(4000)));
        QVERIFY(log.contains(QStringLiteral("Не смогли открыть документ:")));
        QVERIFY2(log.contains(QStringLiteral("refused: Не удалось открыть документ.\n") + failure), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("\nКоманда loaddoc. / Box")), qPrintable(log));
        QVERIFY(savedText.contains("kept"));
    }
    QFile file(bad);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == contents);
    QCOMPARE(folderHashes(m_env->appDir()), before);
}

QTEST_MAIN(TestEditorInputs)
#include "tst_editorinputs.moc"
