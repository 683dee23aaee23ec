// Packing of the ray-tracing scene for the GLSL 1.20 build and the material records.
#include "renderer/glslbackend.h"
#include "renderer/raytracescene.h"
#include "renderer/rtcommon.h"

#include <Graphic3d_Aspects.hxx>
#include <QtTest>

using namespace brvgl;

// Checks how scene numbers are spread over texture bytes, how a graphic aspect becomes a
// ray-tracing material, and how shader sources are joined from their includes. The packing tests
// compare single bytes with values worked out by hand, and the signed float is also decoded again
// with the shaders' formula. Material tests fill a record and compare its rows, and the include
// test writes a small source tree to a temporary folder and reads it back.
class TestRtPacking : public QObject
{
    Q_OBJECT
private slots:
    void digits_data();
    void digits();
    void signedFloat_data();
    void signedFloat();
    void int4SpreadsOverThreeSlices();
    void textureSides();
    void materialRows_data();
    void materialRows();
    void materialWithoutAspectIsZero();
    void programSourceSplicesIncludes();
};

void TestRtPacking::digits_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("middle");
    QTest::addColumn<int>("low");
    // The value times 1e6 is cut into two decimal digits per byte: 123456 gives 12, 34 and 56.
    QTest::newRow("fraction") << 0.123456 << 12 << 34 << 56;
    // The high byte is not limited to 99: 1.234567 gives 123, 45 and 67, so integers beyond 999999
    // still fit.
    QTest::newRow("integer 1234567") << 1234567 / 1e6 << 123 << 45 << 67;
    QTest::newRow("zero") << 0.0 << 0 << 0 << 0;
    // 999999.6 leaves 99.6 for the low byte, which rounds to 100 without a carry. Decoding still
    // works: 990000 + 9900 + 100 = 1000000.
    QTest::newRow("rounding goes to the low byte") << 0.9999996 << 99 << 99 << 100;
}

void TestRtPacking::digits()
{
    QFETCH(double, value);
    // Filled with 7 so that the row for zero proves that all three bytes are written.
    unsigned char b[3] = {7, 7, 7};
    pack120::packDigits(value, b, 0, 1, 2);
    QTEST(int(b[0]), "high");
    QTEST(int(b[1]), "middle");
    QTEST(int(b[2]), "low");
}

void TestRtPacking::signedFloat_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("a");
    QTest::addColumn<bool>("representable");
    // 123.456 is 0.123456 * 10^3: the digits go to r, g and b, the exponent 3 to a.
    QTest::newRow("123.456") << 123.456f << 12 << 34 << 56 << 3 << true;
    // A negative number adds 10 to the exponent: 0.5 has exponent 0, so a is 10.
    QTest::newRow("-0.5") << -0.5f << 50 << 0 << 0 << 10 << true;
    // Zero also carries the 10 of the negative numbers; it decodes to minus zero, which compares
    // equal to zero.
    QTest::newRow("zero") << 0.f << 0 << 0 << 0 << 10 << true;
    // 0.2 * 10^7 needs exponent 7, but 6 is stored. Decoding would give 200000, hence the false.
    QTest::newRow("2e6") << 2e6f << 20 << 0 << 0 << 6 << false;
}

void TestRtPacking::signedFloat()
{
    QFETCH(float, value);
    unsigned char t[4] = {0, 0, 0, 0};
    QTEST(pack120::packSignedFloat(value, t, 0), "representable");
    QTEST(int(t[0]), "r");
    QTEST(int(t[1]), "g");
    QTEST(int(t[2]), "b");
    QTEST(int(t[3]), "a");
    // the shaders' decoding gives the value back where it is representable
    const int e = t[3] > 9 ? t[3] - 10 : t[3];
    // For 123.456 this is 123456 / 10^3; for -0.5 it is -(500000 / 10^6).
    const double decoded = (t[3] > 9 ? -1 : 1) * (10000.0 * t[0] + 100.0 * t[1] + t[2]) / std::pow(10.0, 6 - e);
    // Exponent 6 is left out because the value that is too large ends there as well. The tolerance
    // grows with the value, as six digits give a relative precision.
    if (e < 6)
        QVERIFY(std::abs(decoded - value) <= 1e-6 * std::max(1.0, std::abs(double(value))) + 1e-6);
}

void TestRtPacking::int4SpreadsOverThreeSlices()
{
    // texture of side 2: slices of 4 texels; element 3 sits in the last texel of each slice
    std::vector<unsigned char> buffer(2 * 2 * 3 * 4, 0);
    // The last two arguments are the element index and the number of texels in a slice.
    pack120::packInt4(BVH_Vec4i(1234567, 0, 42, 2559999), buffer.data(), 3, 4);
    const int slice = 4 * 4;
    // Byte c of element 3 in slice s: 16 bytes per slice and 12 to reach the last texel, so at(1,
    // 0) is byte 28.
    auto at = [&](int s, int c) { return int(buffer[s * slice + 3 * 4 + c]); };
    QCOMPARE(QVector<int>({at(0, 0), at(1, 0), at(2, 0)}), QVector<int>({123, 45, 67}));
    QCOMPARE(QVector<int>({at(0, 2), at(1, 2), at(2, 2)}), QVector<int>({0, 0, 42}));
    // 2559999 is the largest number that fits, since 2560000 would need 256 in the high byte.
    QCOMPARE(QVector<int>({at(0, 3), at(1, 3), at(2, 3)}), QVector<int>({255, 99, 99}));
    // Element 0 was not packed and must keep its zero.
    QCOMPARE(int(buffer[0]), 0);
}

void TestRtPacking::textureSides()
{
    // ten top-level nodes: 4 x 4 texels, node 5 at (1, 1)
    QCOMPARE(pack120::side(10), 4);
    // Column by remainder, row by division: with side 4, node 5 lies at 5 % 4 = 1 and 5 / 4 = 1.
    QCOMPARE(5 % pack120::side(10), 1);
    QCOMPARE(5 / pack120::side(10), 1);
    // two materials of six rows each
    QCOMPARE(pack120::side(12), 4);
    // An empty scene still gets a side of 1, so the texture never has size zero.
    QCOMPARE(pack120::side(0), 1);
}

void TestRtPacking::materialRows_data()
{
    QTest::addColumn<double>("transparency");
    QTest::addColumn<double>("refraction");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<float>("z");
    QTest::newRow("opaque") << 0.0 << 1.0 << 1.f << 0.f << 1.f;
    // x is the opacity to the power 0.75, about 0.595 here, y the transparency itself and z the
    // reciprocal of the refraction index, about 0.667.
    QTest::newRow("half transparent glass") << 0.5 << 1.5 << float(std::pow(0.5, 0.75)) << 0.5f << float(1 / 1.5);
}

void TestRtPacking::materialRows()
{
    QFETCH(double, transparency);
    QFETCH(double, refraction);
    Graphic3d_MaterialAspect material(Graphic3d_NOM_PLASTIC);
    material.SetTransparency(float(transparency));
    material.SetRefractionIndex(float(refraction));
    Handle(Graphic3d_Aspects) aspect = new Graphic3d_Aspects();
    aspect->SetFrontMaterial(material);
    aspect->SetInteriorColor(Quantity_Color(Quantity_NOC_RED));

    RaytraceMaterial m;
    RaytraceScene::makeMaterial(aspect.get(), true, m);
    QCOMPARE(m.ambient.w(), 1.f);
    QCOMPARE(m.diffuse.w(), 1.f);
    QCOMPARE(m.emission.w(), 1.f);
    QCOMPARE(m.reflection.w(), 0.f);
    // The fourth component of the specular row carries the shininess unscaled.
    QCOMPARE(m.specular.w(), material.Shininess());
    // plastic takes its colour from the aspect: no green in the diffuse row
    QVERIFY(m.diffuse.x() > 0.f);
    // The interior colour is pure red, so any green would have to come from the material's own
    // colour.
    QCOMPARE(m.diffuse.y(), 0.f);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(float, z);
    QVERIFY(std::abs(m.transparency.x() - x) < 1e-5f);
    QVERIFY(std::abs(m.transparency.y() - y) < 1e-5f);
    QVERIFY(std::abs(m.transparency.z() - z) < 1e-5f);
    QCOMPARE(m.transparency.w(), 1.f);
    // the reflection row is bounded by 0.75
    for (int k = 0; k < 3; ++k)
        QVERIFY(m.reflection[k] <= 0.75f + 1e-6f);
}

void TestRtPacking::materialWithoutAspectIsZero()
{
    RaytraceMaterial m;
    // Set to ones beforehand, so the test shows that a null aspect clears the record instead of
    // leaving old values.
    m.diffuse = BVH_Vec4f(1.f, 1.f, 1.f, 1.f);
    RaytraceScene::makeMaterial(nullptr, false, m);
    const BVH_Vec4f rows[6] = {m.ambient, m.diffuse, m.specular, m.emission, m.reflection, m.transparency};
    for (const BVH_Vec4f &r : rows)
        QCOMPARE(r, BVH_Vec4f(0.f, 0.f, 0.f, 0.f));
}

QTEST_MAIN(TestRtPacking)
void TestRtPacking::programSourceSplicesIncludes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Makes the parent folder as needed; the file is closed when the lambda ends, so its text is
    // on disk before anything reads it.
    auto write = [&](const QString &name, const QByteArray &text) {
        QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath());
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(QStringLiteral("140/Top.fs"), "#version 140\n#include \"Part.glsl\"\nvoid main() {}\n");
    // a nested include is looked up beside the program, as the first one
    write(QStringLiteral("140/Part.glsl"), "#define A 1\n#include \"../Core.glsl\"  \n#define B 2\n");
    // Has no newline at its end, yet the expected text continues on a new line after it.
    write(QStringLiteral("Core.glsl"), "float f() { return 1.0; }");
    write(QStringLiteral("140/Missing.fs"), "#version 140\n#include \"Nowhere.glsl\"\n");
    // Includes itself: the reader has to notice this and report failure instead of recursing
    // without end.
    write(QStringLiteral("140/Loop.fs"), "#include \"Loop.fs\"\n");
    bool ok = false;
    const QString text = brvgl::readProgramSource(dir.filePath(QStringLiteral("140/Top.fs")), &ok);
    QVERIFY(ok);
    // Each include line gives way to the text of its file, and the blanks after the nested include
    // leave no trace.
    QCOMPARE(text, QStringLiteral("#version 140\n#define A 1\nfloat f() { return 1.0; }\n#define B 2\nvoid main() {}\n"));
    brvgl::readProgramSource(dir.filePath(QStringLiteral("140/Missing.fs")), &ok);
    QVERIFY(!ok);
    brvgl::readProgramSource(dir.filePath(QStringLiteral("140/Loop.fs")), &ok);
    QVERIFY(!ok);
}

#include "tst_rtpacking.moc"
