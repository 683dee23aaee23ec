// Values a macro gives and documents it opens that the editor cannot take, given to the real
// editor program run from a copy of the application folder on a macro named on its command
// line: names a document could not read back, refused calls, file names that are no texts,
// values nested without end, documents whose numbers or locations the kernel cannot take.
// Each is refused with a Russian message, never by a crash or a changed file; a refused
// call leaves the document as it was, saved and read back.

#include <QtTest>

#include "tests/corpus/corpuschecks.h"
#include "tests/support/testenv.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDataStd_Real.hxx>
#include <TDocStd_FormatVersion.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Trsf.hxx>

#include <QtEndian>

#include <functional>
#include <limits>

using corpus::folderHashes;
using corpus::largestChildMegabytes;

namespace {

// A location table of two elementary locations, their product (3) and the given lines.
QByteArray withLocations(const QByteArray &document, const QByteArray &locations)
{
    const int count = 3 + locations.count('\n');
    QByteArray table = "Locations " + QByteArray::number(count)
                       + "\n1\n 1 0 0 0\n 0 1 0 1\n 0 0 1 0\n1\n 1 0 0 1\n 0 1 0 0\n 0 0 1 0\n2  1 1 2 1 0\n" + locations;
    QByteArray result = document;
    Q_ASSERT(result.contains("Locations 0\n"));
    return result.replace("Locations 0\n", table);
}

// A binary or XML document of one box named "made", changed by change before it is saved.
template <typename Change>
QByteArray madeDocument(const QString &path, Change change)
{
    Handle(TDocStd_Document) document;
    newOcafDocument(document, formatTypeForFile(path));
    prepareObjectRoot(document->Main());
    const TDF_Label object = newObjectLabel(document->Main(), QStringLiteral("Box"));
    setObjectName(object, QStringLiteral("made"));
    setObjectShape(object, BRepPrimAPI_MakeBox(1, 2, 3).Shape());
    change(object);
    saveOcafDocument(document, path);
    closeOcafDocument(document);
    return corpus::readBytes(path);
}

// A binary document of one object whose texture scale (a real of a value no other number of
// the file has) is recorded under the number change gives it from its own.
QByteArray withRealNumbered(const QString &path, const std::function<qint32(qint32 own, qint64 fileSize)> &change)
{
    const double marker = 123.25;
    QByteArray bytes = madeDocument(path, [marker](const TDF_Label &object) {
        TDataStd_Real::Set(objectChild(object, {ObjectPath::Properties, ObjectPath::TextureScaleX}, true), marker);
    });
    // A record: its kind's number, its own number, the size of its data, then the data.
    char raw[8];
    qToLittleEndian(marker, raw);
    const int at = bytes.indexOf(QByteArray(raw, 8));
    if (at < 12 || qFromLittleEndian<qint32>(bytes.constData() + at - 4) != 8)
        return QByteArray();
    const qint32 own = qFromLittleEndian<qint32>(bytes.constData() + at - 8);
    qToLittleEndian(change(own, bytes.size()), bytes.data() + at - 8);
    return bytes;
}

// A binary document of the earlier form (its shapes in a section of their own, as old files
// have them) whose location table ends with a product of two locations raised to the power.
QByteArray earlierFormWithPower(const QString &path, qint32 power)
{
    Handle(TDocStd_Document) document;
    newOcafDocument(document, BinaryFormatType);
    document->ChangeStorageFormatVersion(TDocStd_FormatVersion_VERSION_11);
    prepareObjectRoot(document->Main());
    const TDF_Label object = newObjectLabel(document->Main(), QStringLiteral("Box"));
    setObjectName(object, QStringLiteral("made"));
    gp_Trsf along, across;
    along.SetTranslation(gp_Vec(1, 0, 0));
    across.SetTranslation(gp_Vec(0, 1, 0));
    const TopLoc_Location first(along), second(across);
    BRep_Builder builder;
    TopoDS_Compound both;
    builder.MakeCompound(both);
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
    builder.Add(both, box.Located(first * second));
    builder.Add(both, box.Located(first.Powered(5)));
    setObjectShape(object, both);
    saveOcafDocument(document, path);
    closeOcafDocument(document);
    // Two elementary locations, their product (3), the first to the fifth (4): the fourth
    // becomes the third to the power.
    QByteArray bytes = corpus::readBytes(path);
    const int fourth = bytes.indexOf("Locations 4\n") + 12 + 2 * 97 + 21;
    Q_ASSERT(fourth > 300 && bytes.at(fourth) == 2 && qFromLittleEndian<qint32>(bytes.constData() + fourth + 5) == 5);
    qToLittleEndian<qint32>(3, bytes.data() + fourth + 1);
    qToLittleEndian<qint32>(power, bytes.data() + fourth + 5);
    return bytes;
}

// A binary document of the current form (its shapes kept with their attributes, locations
// among their records): a compound of a box under the product (3) of two elementary
// locations (1, 2) and the same box under a location of its own, either made of a chain of
// factors or the first to the fifth with that power put in its place, its factor made to be
// the product when product is set. named receives the number of the location raised.
QByteArray currentFormWithPower(const QString &path, int chain, qint32 power, bool product, int *named)
{
    Handle(TDocStd_Document) document;
    newOcafDocument(document, BinaryFormatType);
    prepareObjectRoot(document->Main());
    const TDF_Label object = newObjectLabel(document->Main(), QStringLiteral("Box"));
    setObjectName(object, QStringLiteral("made"));
    gp_Trsf along, across;
    along.SetTranslation(gp_Vec(1, 0, 0));
    across.SetTranslation(gp_Vec(0, 1, 0));
    const TopLoc_Location first(along), second(across);
    TopLoc_Location own = first.Powered(5);
    if (chain > 0) {
        own = TopLoc_Location();
        for (int i = 0; i < chain; ++i)
            own = own * (i % 2 ? second : first);
    }
    BRep_Builder builder;
    TopoDS_Compound both;
    builder.MakeCompound(both);
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
    builder.Add(both, box.Located(first * second));
    builder.Add(both, box.Located(own));
    setObjectShape(object, both);
    saveOcafDocument(document, path);
    closeOcafDocument(document);
    QByteArray bytes = corpus::readBytes(path);
    if (chain > 0)
        return bytes;
    // The compound, the solid under the product; later the box named again under a
    // location whose one factor is named by a reference of two bytes, to the fifth.
    const int productAt = bytes.indexOf(QByteArray::fromHex("c80703d00506")) + 4;
    const int fifth = bytes.indexOf(QByteArray::fromHex("050000000800c7"), productAt);
    Q_ASSERT(productAt > 4 && fifth > productAt && bytes.mid(fifth - 4, 2) == QByteArray::fromHex("0502"));
    const int referenceAt = fifth - 3;
    const int factorAt = referenceAt - qFromLittleEndian<quint16>(bytes.constData() + referenceAt + 1);
    *named = product ? 3 : factorAt == productAt + 1 ? 1 : 2;
    if (product)
        qToLittleEndian<quint16>(quint16(referenceAt - productAt), bytes.data() + referenceAt + 1);
    qToLittleEndian<qint32>(power, bytes.data() + fifth);
    return bytes;
}

} // namespace

class TestScriptInputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { delete m_env; }
    void refusedCallChangesNothing_data();
    void refusedCallChangesNothing();
    void namesReadBack();
    void fileNameMustBeText_data();
    void fileNameMustBeText();
    void texturesAreReadAsText_data();
    void texturesAreReadAsText();
    void deepValuesAreRefused_data();
    void deepValuesAreRefused();
    void badDocumentIsRefused_data();
    void badDocumentIsRefused();

private:
    // Runs the editor without a display on a macro kept outside the application folder, in
    // a working folder of its own; its standard error through log. -1: still running after
    // a minute, -2: ended by a signal.
    int runEditor(const QByteArray &program, QString *log);
    QString temp(const QString &name) const { return QDir(m_env->tempDir()).filePath(name); }
    brvtest::TestEnv *m_env = nullptr;
    QString m_work;
};

void TestScriptInputs::initTestCase()
{
    m_env = new brvtest::TestEnv;
    QVERIFY(m_env->installBuiltApp());
    m_work = temp(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(m_work));
    QString log;
    QCOMPARE(runEditor("newdoc();\nbox(0,0,0,10,20,30,'b');\nsavedoc('" + temp("good.xml").toUtf8() + "');\nquit();\n", &log), 0);
}

int TestScriptInputs::runEditor(const QByteArray &program, QString *log)
{
    static int count = 0;
    return corpus::runEditorMacro(m_env->path(QStringLiteral("Brelvik")), temp(QStringLiteral("macro%1.smac").arg(++count)),
                                  program, log, {QString(), m_work});
}

void TestScriptInputs::refusedCallChangesNothing_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QByteArray>("made"); // the name the call would have made
    QTest::addColumn<QString>("reason");
    QTest::newRow("box of a library material that does not exist")
        << QByteArray("box(0,0,0,2,2,2,'b',777,0);") << QByteArray("b")
        << QStringLiteral("Библиотечного материала с номером 777 не существует.");
    QTest::newRow("prism of a library material that does not exist")
        << QByteArray("rectangle(0,0,0,5,5,0,'r'); prism('r',0,0,5,'p',777);") << QByteArray("p")
        << QStringLiteral("Библиотечного материала с номером 777 не существует.");
    const char *controls[][2] = {{"\\u0001", "U+0001"}, {"\\u000B", "U+000B"}, {"\\u001F", "U+001F"}};
    for (const auto &control : controls) {
        QTest::addRow("box named with %s", control[1])
            << "box(0,0,0,2,2,2,'b" + QByteArray(control[0]) + "');" << "b" + QByteArray(control[0])
            << QStringLiteral("управляющий символ %1 (знак 2) в документе не хранится").arg(QLatin1String(control[1]));
    }
    QTest::newRow("box named with a lone surrogate") << QByteArray("box(0,0,0,2,2,2,'b\\uD800');") << QByteArray("b\\uD800")
                                                     << QStringLiteral("половина суррогатной пары U+D800 без второй половины");
    QTest::newRow("box named with U+FFFF") << QByteArray("box(0,0,0,2,2,2,'b\\uFFFF');") << QByteArray("b\\uFFFF")
                                           << QStringLiteral("U+FFFF (знак 2) не символ текста");
    QTest::newRow("group named with U+0001") << QByteArray("group('kept', 'g\\u0001');") << QByteArray("g\\u0001")
                                             << QStringLiteral("управляющий символ U+0001 (знак 2)");
    QTest::newRow("text with U+000B") << QByteArray("text('a\\u000Bb', 5, 0, 0, 0, 't');") << QByteArray("t")
                                      << QStringLiteral("управляющий символ U+000B (знак 2)");
    QTest::newRow("text named with U+FFFE") << QByteArray("text('ab', 5, 0, 0, 0, 't\\uFFFE');") << QByteArray("t\\uFFFE")
                                            << QStringLiteral("U+FFFE (знак 2) не символ текста");
    QTest::newRow("attribute named with U+0001")
        << QByteArray("group('kept', 'g'); CreateAttrib('g', 'n\\u0001', 5, 'v');") << QByteArray("n\\u0001")
        << QStringLiteral("управляющий символ U+0001 (знак 2)");
}

// A refused call changes nothing: the document saved after it and read back holds what it
// held before, and nothing of the call.
void TestScriptInputs::refusedCallChangesNothing()
{
    QFETCH(QByteArray, call);
    QFETCH(QByteArray, made);
    QFETCH(QString, reason);
    const QString saved = temp(QStringLiteral("kept.xml"));
    QFile::remove(saved);
    QString log;
    const int status = runEditor("newdoc();\nbox(0,0,0,10,10,10,'kept');\n"
                                 "try { " + call + " history('done'); } catch (e) { history('refused: ' + e.message); }\n"
                                 "savedoc('" + saved.toUtf8() + "');\nnewdoc();\nloaddoc('" + saved.toUtf8() + "');\n"
                                 "history('kept ' + Math.round(volume('kept')));\n"
                                 "history('made [' + driver('" + made + "') + ']');\nquit();\n",
                                 &log);
    QVERIFY2(status == 0, qPrintable(QString::number(status) + QLatin1Char(' ') + log.left(4000)));
    QVERIFY2(log.contains(QStringLiteral("refused: ")) && log.contains(reason), qPrintable(log.right(2000)));
    QVERIFY(!log.contains(QStringLiteral(": done")));
    QVERIFY2(log.contains(QStringLiteral("kept 1000")), qPrintable(log.right(2000)));
    QVERIFY2(log.contains(QStringLiteral("made []")), qPrintable(log.right(2000)));
}

// What a name may hold is written so that both formats read it back.
void TestScriptInputs::namesReadBack()
{
    const QByteArray names[] = {"a\\tb", "a\\nb", "a\\rb", "Шкаф \\uD83D\\uDE00", "a\\u007Fb\\u2028c"};
    QByteArray program = "newdoc();\n";
    for (const QByteArray &name : names)
        program += "box(0,0,0,2,2,2,'" + name + "');\n";
    for (const char *suffix : {"xml", "bin"}) {
        const QByteArray file = temp(QStringLiteral("names.") + QLatin1String(suffix)).toUtf8();
        program += "savedoc('" + file + "');\nnewdoc();\nloaddoc('" + file + "');\n";
        for (const QByteArray &name : names)
            program += "history('read back ' + Math.round(volume('" + name + "')));\n";
        program += "closedoc();\nloaddoc('" + file + "');\n";
    }
    program += "quit();\n";
    QString log;
    QCOMPARE(runEditor(program, &log), 0);
    QCOMPARE(log.count(QStringLiteral("read back 8")), 10);
}

void TestScriptInputs::fileNameMustBeText_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QString>("reason");
    const QString refusal = QStringLiteral("Имя файла должно быть текстом в кавычках: параметр 1 - ");
    QTest::newRow("savedoc()") << QByteArray("savedoc();") << refusal + QStringLiteral("не задан");
    QTest::newRow("savedoc(null)") << QByteArray("savedoc(null);") << refusal + QStringLiteral("пусто");
    QTest::newRow("savedoc(object)") << QByteArray("savedoc({});") << refusal + QStringLiteral("не текст");
    QTest::newRow("savedoc(number)") << QByteArray("savedoc(5);") << refusal + QStringLiteral("не текст");
    QTest::newRow("loaddoc(null)") << QByteArray("loaddoc(null);") << refusal + QStringLiteral("пусто");
    QTest::newRow("loaddoc(array)") << QByteArray("loaddoc(['a.xml']);") << refusal + QStringLiteral("не текст");
}

// A file name that is no text is refused, and no file named "undefined", "null" or
// "[object Object]" is written anywhere.
void TestScriptInputs::fileNameMustBeText()
{
    QFETCH(QByteArray, call);
    QFETCH(QString, reason);
    const QMap<QString, QByteArray> before = folderHashes(m_env->appDir());
    const QStringList work = QDir(m_work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QString log;
    const int status = runEditor("newdoc();\nbox(0,0,0,10,10,10,'kept');\n"
                                 "try { " + call + " history('done'); } catch (e) { history('refused: ' + e.message); }\n"
                                 "try { volume('t'); history('made'); } catch (e) { history('not made'); }\nquit();\n",
                                 &log);
    QVERIFY2(status == 0, qPrintable(QString::number(status) + QLatin1Char(' ') + log.left(4000)));
    QVERIFY2(log.contains(QStringLiteral("refused: ") + reason), qPrintable(log.left(4000)));
    QVERIFY(log.contains(QStringLiteral("not made")));
    QCOMPARE(QDir(m_work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), work);
    QCOMPARE(folderHashes(m_env->appDir()), before);
}

void TestScriptInputs::texturesAreReadAsText_data()
{
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<QByteArray>("call"); // @ stands for the texture argument; the object made is named by #
    // The explicit appearance form: colour, material number, then the texture file.
    const QByteArray look = "200,100,50,0,@";
    const QByteArray contour = "polygon([0,0,0, 40,0,0, 40,30,0, 0,30,0, 0,0,0], 'k');\n";
    QTest::newRow("box") << QByteArray() << "box(0,0,0,10,10,10,#," + look + ");";
    QTest::newRow("cylinder") << QByteArray() << "cylinder(0,0,0,0,0,10,5,#," + look + ");";
    QTest::newRow("sphere") << QByteArray() << "sphere(0,0,0,10,#," + look + ");";
    QTest::newRow("torus") << QByteArray() << "torus(0,0,0,0,0,1,20,4,#," + look + ");";
    QTest::newRow("cone") << QByteArray() << "cone(0,0,0,0,0,10,6,2,#," + look + ");";
    QTest::newRow("carving") << QByteArray() << "carving(0,0,0,0,0,10,9.9,10.5,#," + look + ");";
    QTest::newRow("prism") << contour << "prism('k',0,0,5,#," + look + ");";
    QTest::newRow("face") << contour << "face('k',#," + look + ");";
    QTest::newRow("fillet") << QByteArray("box(0,0,0,100,100,100,'b');\n") << "fillet('b',5,#," + look + ");";
    QTest::newRow("chamfer") << QByteArray("box(0,0,0,100,100,100,'b');\n") << "chamfer('b',2,#," + look + ");";
    QTest::newRow("hollowed") << QByteArray("box(0,0,0,100,100,50,'b');\n") << "hollowed('b',5,#," + look + ");";
    QTest::newRow("pipe") << QByteArray("line(0,0,0,0,0,100,'l'); path('l','p'); circle('xy',0,0,0,20,'o');\n")
                          << "pipe('p','o',#," + look + ");";
    QTest::newRow("sewing") << QByteArray("polygon([0,0,0,10,0,0,10,10,0,0,10,0,0,0,0],'k1'); face('k1','f1');\n"
                                          "polygon([10,0,0,20,0,0,20,10,0,10,10,0,10,0,0],'k2'); face('k2','f2');\n")
                            << "sewing('f1 f2',#," + look + ");";
    QTest::newRow("block") << QByteArray("box(0,0,0,1,1,1,'a'); box(5,0,0,6,1,1,'b');\n") << "block('a,b',#," + look + ");";
    QTest::newRow("facefrpoints") << QByteArray() << "facefrpoints([0,0,1, 10,0,2, 10,10,3, 0,10,4],#," + look + ");";
    QTest::newRow("facefrsplines") << QByteArray("spline([0,0,0,50,10,0,100,0,0],'s1'); spline([0,100,0,50,90,0,100,100,0],'s2');\n")
                                   << "facefrsplines('s1 s2',2,#," + look + ");";
    QTest::newRow("facefrbeziers") << QByteArray("bezier([0,0,0,50,10,0,100,0,0],'s1'); bezier([0,100,0,50,90,0,100,100,0],'s2');\n")
                                   << "facefrbeziers('s1 s2',1,#," + look + ");";
    QTest::newRow("SetMaterial") << QByteArray() << QByteArray("box(0,0,0,10,10,10,#); SetMaterial(#,200,100,50,0,@);");
}

// A texture argument is read as a text, as the engine turns any value into one: nothing,
// null, an empty text and 0 mean no texture, as in macros written for earlier builds (they
// failed the whole call); a number or an object gives its text. Every builder that takes
// appearance arguments, and SetMaterial, builds and keeps what it was given, saved and read
// back.
void TestScriptInputs::texturesAreReadAsText()
{
    QFETCH(QByteArray, setup);
    QFETCH(QByteArray, call);
    const QList<QPair<QByteArray, QString>> textures = {
        {"undefined", QString()},
        {"null", QString()},
        {"''", QString()},
        {"0", QString()},
        {"'дуб.png'", QStringLiteral("дуб.png")},
        {"'0'", QStringLiteral("0")},
        {"5", QStringLiteral("5")},
        {"new String('орех.png')", QStringLiteral("орех.png")},
        {"{toString: function() { return 'ясень.png'; }}", QStringLiteral("ясень.png")},
    };
    const QString document = temp(QStringLiteral("textures-%1.xml").arg(QLatin1String(QTest::currentDataTag())));
    QByteArray program = "newdoc();\n";
    for (int i = 0; i < textures.size(); ++i) {
        const QByteArray name = "'made" + QByteArray::number(i) + "'";
        program += setup + "try { " + QByteArray(call).replace('#', name).replace("@", textures[i].first)
                   + " history('made ' + " + name + "); } catch (e) { history('refused ' + " + name + " + ': ' + e.message); }\n";
    }
    program += "savedoc('" + document.toUtf8() + "');\nquit();\n";
    QString log;
    QVERIFY2(runEditor(program, &log) == 0, qPrintable(log.right(3000)));
    QVERIFY2(!log.contains(QStringLiteral("refused ")), qPrintable(log.right(3000)));
    Handle(TDocStd_Document) read;
    openOcafDocument(read, document, XmlFormatType);
    QVERIFY(!read.IsNull());
    QMap<QString, QString> stored;
    for (TDF_ChildIterator it(read->Main()); it.More(); it.Next()) {
        QString texture;
        if (textAt(it.Value(), {ObjectPath::Properties, ObjectPath::TextureFile}, &texture))
            stored.insert(::objectName(it.Value()), texture);
    }
    closeOcafDocument(read);
    for (int i = 0; i < textures.size(); ++i) {
        const QString name = QStringLiteral("made%1").arg(i);
        QVERIFY2(stored.contains(name), qPrintable(name + QLatin1Char(' ') + QString::fromUtf8(textures[i].first)));
        QCOMPARE(stored.value(name), textures[i].second);
    }
}

void TestScriptInputs::deepValuesAreRefused_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QString>("reason");
    const QByteArray deepArray = "var a = []; for (var i = 0; i < 100000; i++) a = [a];\n";
    const QByteArray deepObject = "var o = {}; for (var i = 0; i < 100000; i++) o = {x: o};\n";
    const QString nested = QStringLiteral("не переводит в строку массивы и объекты, вложенные глубже 1000 уровней");
    const QString handed = QStringLiteral("вложено глубже 1000 уровней");
    QTest::newRow("array as text") << deepArray + "history(String(a));" << QStringLiteral("«toString» ") + nested;
    QTest::newRow("array joined") << deepArray + "history(a.join('-'));" << QStringLiteral("«join» ") + nested;
    QTest::newRow("array in text") << deepArray + "history('' + a);" << QStringLiteral("«toString» ") + nested;
    QTest::newRow("array as JSON") << deepArray + "history(JSON.stringify(a));" << QStringLiteral("«JSON.stringify» ") + nested;
    QTest::newRow("object as JSON") << deepObject + "history(JSON.stringify(o));" << QStringLiteral("«JSON.stringify» ") + nested;
    QTest::newRow("object as JSON with a gap") << deepObject + "history(JSON.stringify(o, null, 2));"
                                               << QStringLiteral("«JSON.stringify» ") + nested;
    QTest::newRow("array as a name") << deepArray + "box(0,0,0,1,1,1,a);" << QStringLiteral("«toString» ") + nested;
    QTest::newRow("array as a parameter") << deepArray + "SetPar('p', a);" << QStringLiteral("Значение параметра 2 ") + handed;
    QTest::newRow("array to a nested macro") << deepArray + "macro('none.smac', 1, a);" << QStringLiteral("Значение параметра 3 ") + handed;
    QTest::newRow("object as an attribute") << deepObject + "group('kept', 'g'); CreateAttrib('g', 'n', 5, o);"
                                            << QStringLiteral("Значение параметра 4 ") + handed;
    // Shared twelve levels deep, 4^12 values when each reference is converted again.
    QTest::newRow("object shared by many references") << QByteArray("var o = 1; for (var i = 0; i < 12; i++) o = {a: o, b: o, c: o, d: o};\nSetPar('p', o);")
                                                      << QStringLiteral("В параметре 2 больше 1048576 значений");
    QTest::newRow("calls without end") << QByteArray("function f(n) { return f(n + 1) + 1; }\nf(0);")
                                       << QStringLiteral("Превышена допустимая глубина вложенных вызовов");
}

// A value nested a hundred thousand levels deep ends the run with a Russian refusal, in
// seconds and a bounded memory, never on the end of the stack.
void TestScriptInputs::deepValuesAreRefused()
{
    QFETCH(QByteArray, program);
    QFETCH(QString, reason);
    const QMap<QString, QByteArray> before = folderHashes(m_env->appDir());
    QString log;
    const int status = runEditor("newdoc();\nbox(0,0,0,10,10,10,'kept');\n" + program + "\nquit();\n", &log);
    QVERIFY2(status > 0, qPrintable(QString::number(status) + QLatin1Char(' ') + log.left(4000)));
    // A refused number is found among the first records read, at once.
    const bool numbered = QByteArray(QTest::currentDataTag()).startsWith("bin attribute number");
    QVERIFY2(largestChildMegabytes() < (numbered ? 200 : 1536), qPrintable(QString::number(largestChildMegabytes())));
    // Shapes of the current form are followed record by record before the kernel reads them.
    if (QByteArray(QTest::currentDataTag()).startsWith("bin of the current form")) {
        QVERIFY2(largestChildMegabytes() < 200, qPrintable(QString::number(largestChildMegabytes())));
    }
    QVERIFY2(log.contains(QStringLiteral("Описание ошибки:\n")) && log.contains(reason), qPrintable(log.left(4000)));
    QVERIFY(corpus::speaksRussian(log.mid(log.indexOf(QStringLiteral("Описание ошибки:"))).section(QLatin1Char('\n'), 1, 1)));
    QCOMPARE(folderHashes(m_env->appDir()), before);
}

void TestScriptInputs::badDocumentIsRefused_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("reason"); // empty: opens
    const QByteArray xml = corpus::readBytes(temp(QStringLiteral("good.xml")));
    QVERIFY(xml.contains("Locations 0\n"));
    const QString geometry = QStringLiteral("геометрия объектов повреждена: ");
    const QString power = geometry + QStringLiteral("положение %1 возведено в степень %2, допустимо не больше 1000 по модулю");
    QTest::newRow("xml location to the 30000th") << "xml" << withLocations(xml, "2  3 30000 0\n") << power.arg(3).arg(30000);
    QTest::newRow("xml location to the -5000th") << "xml" << withLocations(xml, "2  3 -5000 0\n") << power.arg(3).arg(-5000);
    QTest::newRow("xml location to the largest power")
        << "xml" << withLocations(xml, "2  1 2147483647 0\n") << power.arg(1).arg(2147483647);
    QTest::newRow("xml location to the smallest power")
        << "xml" << withLocations(xml, "2  3 -2147483648 0\n") << power.arg(3).arg(-2147483648LL);
    QTest::newRow("xml products of products")
        << "xml" << withLocations(xml, "2  3 1 3 1 0\n2  4 1 4 1 0\n2  5 1 5 1 0\n2  6 1 6 1 0\n2  7 1 7 1 0\n"
                                       "2  8 1 8 1 0\n2  9 1 9 1 0\n2  10 1 10 1 0\n2  11 1 11 1 0\n"
                                       "2  12 1 12 1 0\n2  13 1 13 1 0\n2  14 1 14 1 0\n")
        << QStringLiteral("положение объекта составлено из слишком длинной цепочки: больше 5000 множителей (сдвигов, поворотов и копий), допускается не больше 5000");
    QByteArray many;
    for (int i = 0; i < 100; ++i)
        many += "2  3 450 0\n";
    QTest::newRow("xml many powers of a product")
        << "xml" << withLocations(xml, many) << geometry + QStringLiteral("положения таблицы составлены из слишком многих степеней произведений");
    // The largest table that passes opens at once.
    QByteArray most;
    for (int i = 0; i < 39; ++i)
        most += "2  3 500 0\n";
    QTest::newRow("xml powers at the bound") << "xml" << withLocations(xml, most) << QString();
    QTest::newRow("xml texture scale nan")
        << "xml" << QByteArray(xml).replace("<TDataStd_Real id=\"10\">1<", "<TDataStd_Real id=\"10\">nan<")
        << QStringLiteral("нечисловое значение «nan»; данные: вещественное число (размер, параметр прототипа)");
    QTest::newRow("xml texture scale -inf")
        << "xml" << QByteArray(xml).replace("<TDataStd_Real id=\"10\">1<", "<TDataStd_Real id=\"10\">-inf<")
        << QStringLiteral("нечисловое значение «-inf»; данные: вещественное число (размер, параметр прототипа)");
    QTest::newRow("xml transparency nan") << "xml" << QByteArray(xml).replace("transparency=\"0\"", "transparency=\"nan\"")
                                          << QStringLiteral("нечисловое значение «nan»; данные: показ объекта (цвет, прозрачность, толщина линий)");
    QTest::newRow("xml name with U+0001") << "xml" << QByteArray(xml).replace(">b<", ">b\x01<")
                                          << QStringLiteral("в тексте файла символ, недопустимый в XML (строка ");
    QTest::newRow("xml name with a reference to U+001F") << "xml" << QByteArray(xml).replace(">b<", ">b&#x1f;<")
                                                         << QStringLiteral("в тексте файла символ, недопустимый в XML (строка ");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QString bin = temp(QStringLiteral("made.bin"));
    QTest::newRow("bin texture scale nan")
        << "bin"
        << madeDocument(bin, [nan](const TDF_Label &object) {
               TDataStd_Real::Set(objectChild(object, {ObjectPath::Properties, ObjectPath::TextureScaleX}, true), nan);
           })
        << QStringLiteral("нечисловое значение «nan»; данные: вещественное число (размер, параметр прототипа)");
    const QString earlier = temp(QStringLiteral("earlier.bin"));
    QTest::newRow("bin of the earlier form, location to the 30000th")
        << "bin" << earlierFormWithPower(earlier, 30000) << power.arg(3).arg(30000);
    QTest::newRow("bin of the earlier form, location to the smallest power")
        << "bin" << earlierFormWithPower(earlier, std::numeric_limits<qint32>::min()) << power.arg(3).arg(-2147483648LL);
    QTest::newRow("bin of the earlier form, location squared") << "bin" << earlierFormWithPower(earlier, 2) << QString();
    const QString current = temp(QStringLiteral("current.bin"));
    struct Raised
    {
        const char *name;
        qint32 power;
        bool product;
    };
    const Raised raised[] = {{"to the 30000th", 30000, false},
                             {"to the -30000th", -30000, false},
                             {"to the largest power", std::numeric_limits<qint32>::max(), false},
                             {"to the smallest power", std::numeric_limits<qint32>::min(), false},
                             {"a product to the 30000th", 30000, true},
                             {"a product to the -30000th", -30000, true},
                             {"to the 1000th", 1000, false}};
    for (const Raised &row : raised) {
        int named = 0;
        const QByteArray bytes = currentFormWithPower(current, 0, row.power, row.product, &named);
        QTest::addRow("bin of the current form, location %s", row.name)
            << "bin" << bytes << (row.power == 1000 ? QString() : power.arg(named).arg(row.power));
    }
    int unused = 0;
    QTest::newRow("bin of the current form, a product squared")
        << "bin" << currentFormWithPower(current, 0, 2, true, &unused)
        << geometry + QStringLiteral("множитель положения 3 не элементарное положение");
    QTest::newRow("bin of the current form, a chain of 1000 factors")
        << "bin" << currentFormWithPower(current, 1000, 0, false, &unused) << QString();
    QTest::newRow("bin of the current form, a chain of 1001 factors")
        << "bin" << currentFormWithPower(current, 1001, 0, false, &unused) << QString();
    QTest::newRow("bin of the current form, a chain of 5001 factors")
        << "bin" << currentFormWithPower(current, 5001, 0, false, &unused)
        << QStringLiteral("положение объекта составлено из слишком длинной цепочки: больше 5000 множителей (сдвигов, поворотов и копий), допускается не больше 5000");
    QTest::newRow("bin of the current form, a chain of 200000 factors")
        << "bin" << currentFormWithPower(current, 200000, 0, false, &unused)
        << QStringLiteral("положение объекта составлено из слишком длинной цепочки: больше 5000 множителей (сдвигов, поворотов и копий), допускается не больше 5000");
    // A record under a number that is not its own: refused before the kernel's driver
    // writes into what the number names.
    const QString numbered = temp(QStringLiteral("numbered.bin"));
    const QString wrongNumber = QStringLiteral("файл поврежден: неверный номер %1; данные: вещественное число (размер, параметр прототипа)");
    // The kernel reads -1 as 1, the first record's number; it stops at 0 itself.
    QTest::newRow("bin attribute number -1")
        << "bin" << withRealNumbered(numbered, [](qint32, qint64) { return -1; })
        << QStringLiteral("файл поврежден: номер 1 повторяется; данные: вещественное число (размер, параметр прототипа)");
    QTest::newRow("bin attribute number 0")
        << "bin" << withRealNumbered(numbered, [](qint32, qint64) { return 0; }) << QStringLiteral("неизвестный формат файла");
    QTest::newRow("bin attribute number beyond the file")
        << "bin" << withRealNumbered(numbered, [](qint32, qint64 size) { return qint32(size + 1); })
        << QStringLiteral("файл поврежден: неверный номер ");
    QTest::newRow("bin attribute number largest")
        << "bin" << withRealNumbered(numbered, [](qint32, qint64) { return std::numeric_limits<qint32>::max(); })
        << wrongNumber.arg(std::numeric_limits<qint32>::max());
    qint32 previous = 0;
    const QByteArray repeated = withRealNumbered(numbered, [&previous](qint32 own, qint64) { return previous = own - 1; });
    QTest::newRow("bin attribute number of the one before")
        << "bin" << repeated << QStringLiteral("файл поврежден: номер %1 повторяется; данные: вещественное число (размер, параметр прототипа)").arg(previous);
    QTest::newRow("bin attribute number no other has")
        << "bin" << withRealNumbered(numbered, [](qint32 own, qint64) { return own + 1000; }) << QString();
    for (const char *suffix : {"xml", "bin"}) {
        for (const int depth : {990, 5000}) {
            const QString path = temp(QStringLiteral("nested.") + QLatin1String(suffix));
            QTest::addRow("%s compounds %d deep", suffix, depth)
                << suffix << madeDocument(path, [depth](const TDF_Label &object) {
                       BRep_Builder builder;
                       TopoDS_Shape inner = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
                       for (int level = 0; level < depth; ++level) {
                           TopoDS_Compound outer;
                           builder.MakeCompound(outer);
                           builder.Add(outer, inner);
                           inner = outer;
                       }
                       setObjectShape(object, inner);
                   })
                << (depth < 1000 ? QString() : geometry + QStringLiteral("фигуры вложены глубже 1000 уровней"));
        }
    }
    // The edges on the circles of a cylinder end their range at 2π; four bytes of the first set to
    // 0xff make 131072, twenty thousand turns, whose mesh took all the memory there was.
    QByteArray cylinder = madeDocument(temp(QStringLiteral("cylinder.bin")), [](const TDF_Label &object) {
        setObjectShape(object, BRepPrimAPI_MakeCylinder(10, 20).Shape());
    });
    QByteArray turn(8, 0);
    qToLittleEndian<double>(2 * M_PI, turn.data());
    QVERIFY(cylinder.contains(turn));
    cylinder.replace(cylinder.indexOf(turn) + 3, 4, QByteArray(4, char(0xff)));
    QTest::newRow("bin edge range of twenty thousand turns")
        << "bin" << cylinder << geometry + QStringLiteral("диапазон ребра на окружности 0 .. 131072 длиннее одного оборота");
}

// A document the kernel cannot take whole is refused before it reads it, at once and in
// a bounded memory; the document the user works on stays, and the file is not changed.
void TestScriptInputs::badDocumentIsRefused()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    const QString bad = temp(QStringLiteral("bad.") + suffix);
    const QString after = temp(QStringLiteral("after.xml"));
    QFile::remove(after);
    QVERIFY(corpus::writeBytes(bad, contents));
    const QMap<QString, QByteArray> before = folderHashes(m_env->appDir());
    QString log;
    const int status = runEditor(QStringLiteral("newdoc();\nbox(0,0,0,4,5,6,'kept');\n"
                                                "try { loaddoc('%1'); history('loaded'); }\n"
                                                "catch (e) { history('refused: ' + e.message + ' / ' + driver('kept')); }\n"
                                                "box(0,0,0,1,2,3,'after');\nsavedoc('%2');\nquit();\n")
                                     .arg(bad, after)
                                     .toUtf8(),
                                 &log);
    QVERIFY2(status == 0, qPrintable(QString::number(status) + QLatin1Char(' ') + log.left(4000)));
    QVERIFY2(largestChildMegabytes() < 1536, qPrintable(QString::number(largestChildMegabytes())));
    if (reason.isEmpty()) {
        QVERIFY2(log.contains(QStringLiteral("loaded")), qPrintable(log.left(4000)));
    } else {
        const QString failure = QStringLiteral("не удалось открыть документ ") + bad + QStringLiteral(": ") + reason;
        QVERIFY2(log.contains(QStringLiteral("refused: Не удалось открыть документ.\n") + failure), qPrintable(log.left(4000)));
        QVERIFY2(log.contains(QStringLiteral("\nКоманда loaddoc. / Box")), qPrintable(log.left(4000)));
        QVERIFY(corpus::speaksRussian(failure, {bad}));
    }
    QVERIFY(corpus::readBytes(after).contains("after"));
    QCOMPARE(corpus::readBytes(bad), contents);
    QCOMPARE(folderHashes(m_env->appDir()), before);
}

QTEST_MAIN(TestScriptInputs)
#include "tst_scriptinputs.moc"
