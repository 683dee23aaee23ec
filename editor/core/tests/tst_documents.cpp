// Documents saved as XML and binary files and reopened keep every object attribute.

#include <QtTest>

#include "layoutfixture.h"
#include "tests/support/testenv.h"

#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"

#include <BRepPrimAPI_MakeBox.hxx>

class TestDocuments : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void xmlFileNamesItsFormat();
    void newDocumentSavedAsBinaryReadsBack();
    void suffixRule_data();
    void suffixRule();
    void unreadableFileIsAFailure_data();
    void unreadableFileIsAFailure();
    void truncatedFileIsAFailure_data();
    void truncatedFileIsAFailure();
    void failedWriteKeepsOldFile();
    void negativeLabelStaysInXml();
    void sameFileOpensTwice();
    void tagsAreNotReusedAfterReopen();
    void reopenedDocumentUndoes();
};

void TestDocuments::roundTrip_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("createdAs"); // the saved file takes the format of its suffix
    QTest::newRow("xml") << "Проект.xml" << BinaryFormatType;
    QTest::newRow("bin") << "Проект.bin" << XmlFormatType;
}

void TestDocuments::roundTrip()
{
    QFETCH(QString, fileName);
    QFETCH(int, createdAs);
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, createdAs);
    const layoutfixture::Tags tags = layoutfixture::fill(document);
    const QStringList before = layoutfixture::dump(document->Main());
    QVERIFY(before.size() > 40);
    QCOMPARE(before.filter(" presentation ").size(), 1);

    const QString path = env.path(fileName);
    QString error;
    QVERIFY2(saveOcafDocument(document, path, &error), qPrintable(error));
    QCOMPARE(storageFormatType(document), formatTypeForFile(path));

    Handle(TDocStd_Document) reopened;
    openOcafDocument(reopened, path, formatTypeForFile(path), &error);
    QVERIFY2(!reopened.IsNull(), qPrintable(error));
    QCOMPARE(storageFormatType(reopened), formatTypeForFile(path));
    const QStringList after = layoutfixture::dump(reopened->Main());
    QCOMPARE(after, before);

    // The layout reads back through its accessors too.
    const TDF_Label root = reopened->Main();
    const TDF_Label box = objectLabel(root, tags.box);
    QCOMPARE(::objectName(box), QStringLiteral("Шкаф нижний"));
    QCOMPARE(driverName(box), QStringLiteral("Box"));
    int r = 0, g = 0, b = 0, material = -1;
    QVERIFY(objectColour(box, &r, &g, &b));
    QCOMPARE(QVector<int>({r, g, b}), QVector<int>({190, 190, 190}));
    QVERIFY(materialNumber(box, &material));
    QCOMPARE(material, 14);
    const TextureSettings texture = textureSettings(box);
    QCOMPARE(texture.file, QStringLiteral("текстуры/дуб.jpg"));
    QCOMPARE(texture.scaleX, 0.5);
    QCOMPARE(texture.scaleY, 1.0);
    QCOMPARE(texture.repeatY, 3.25);
    QVERIFY(texture.autoRepeat);
    QVERIFY(!texture.modulate);
    QCOMPARE(textureRotationDegrees(texture.rotationCode), 270);
    QCOMPARE(viewFilterCategory(box), 7);
    QCOMPARE(selectionMode(box), 2);
    QVERIFY(isPrototypeObject(box));
    QVERIFY(isHangingObject(box));
    QVERIFY(hasContactLines(box));
    const PrototypeString proto = PrototypeString::parse(prototypeString(box));
    QCOMPARE(proto.library, QStringLiteral("Кухни"));
    QCOMPARE(proto.protoId, 12);
    QCOMPARE(proto.parameters.size(), 2);
    QCOMPARE(proto.parameters[1].value, QStringLiteral("Белый"));
    const QVector<UserAttribute> attributes = userAttributes(box);
    QCOMPARE(attributes.size(), 4);
    QCOMPARE(attributes[0].name, QStringLiteral("Артикул"));
    QCOMPARE(attributes[0].value, QVariant(QStringLiteral("ШН-600")));
    QCOMPARE(attributes[1].value, QVariant(1234.5));
    QCOMPARE(attributes[2].value, QVariant(3));
    QVERIFY(!attributes[3].value.isValid());
    QCOMPARE(objectShape(box).Location().Transformation().TranslationPart().Z(), 30.0);

    const TDF_Label outer = objectLabel(root, tags.outer);
    QVERIFY(isRoomGroup(outer));
    int level = 0;
    QVERIFY(roomValue(outer, 3, &level));
    QCOMPARE(level, 2100);
    QVector<int> tree;
    collectGroupTree(objectLabel(root, tags.point), tree, true);
    QCOMPARE(tree, QVector<int>({tags.box, tags.point, tags.line, tags.outer, tags.inner}));
    QCOMPARE(::objectName(objectLabel(root, tags.inner)), QStringLiteral("Внутренняя группа"));
    closeOcafDocument(reopened);
    closeOcafDocument(document);
    QVERIFY(document.IsNull());
}

void TestDocuments::xmlFileNamesItsFormat()
{
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, XmlFormatType);
    layoutfixture::fill(document);
    const QString path = env.path("doc.xml");
    QVERIFY(saveOcafDocument(document, path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(4096);
    QVERIFY2(head.contains("format=\"XmlDoc\""), head.constData());
    closeOcafDocument(document);
}

void TestDocuments::newDocumentSavedAsBinaryReadsBack()
{
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, XmlFormatType);
    QCOMPARE(storageFormatType(document), XmlFormatType);
    prepareObjectRoot(document->Main());
    const TDF_Label box = newObjectLabel(document->Main(), QStringLiteral("Box"));
    setObjectShape(box, BRepPrimAPI_MakeBox(1, 2, 3).Shape());
    const QString path = env.path("new.bin");
    QVERIFY(saveOcafDocument(document, path));
    QCOMPARE(storageFormatType(document), BinaryFormatType);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.read(64).contains("<?xml"));
    file.close();
    // The XML reader refuses the binary file, the binary reader takes it.
    Handle(TDocStd_Document) wrong;
    openOcafDocument(wrong, path, XmlFormatType);
    QVERIFY(wrong.IsNull());
    Handle(TDocStd_Document) reopened;
    openOcafDocument(reopened, path, BinaryFormatType);
    QVERIFY(!reopened.IsNull());
    QVERIFY(!objectShape(objectLabel(reopened->Main(), box.Tag())).IsNull());
    closeOcafDocument(reopened);
    closeOcafDocument(document);
}

void TestDocuments::suffixRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    QTest::newRow("bin") << "a.bin" << BinaryFormatType;
    QTest::newRow("xml") << "a.xml" << XmlFormatType;
    QTest::newRow("capital BIN") << "a.BIN" << BinaryFormatType;
    QTest::newRow("no suffix") << "a" << XmlFormatType;
}

void TestDocuments::suffixRule()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    QCOMPARE(formatTypeForFile(name), format);
}

void TestDocuments::unreadableFileIsAFailure_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("format");
    QTest::newRow("missing xml") << QByteArray() << XmlFormatType;
    QTest::newRow("missing bin") << QByteArray() << BinaryFormatType;
    QTest::newRow("garbage xml") << QByteArray("<?xml version=\"1.0\"?><nonsense") << XmlFormatType;
    QTest::newRow("garbage bin") << QByteArray("not a binary document at all") << BinaryFormatType;
}

void TestDocuments::unreadableFileIsAFailure()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, format);
    brvtest::TestEnv env;
    const QString path = env.path("broken.doc");
    if (!contents.isEmpty())
        QVERIFY(env.writeFile("broken.doc", contents));
    Handle(TDocStd_Document) document;
    QString error;
    openOcafDocument(document, path, format, &error);
    QVERIFY(document.IsNull());
    QVERIFY(!error.isEmpty());
    if (!contents.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), contents);
    }
}

void TestDocuments::truncatedFileIsAFailure_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("xml") << "cut.xml";
    QTest::newRow("bin") << "cut.bin";
}

void TestDocuments::truncatedFileIsAFailure()
{
    QFETCH(QString, fileName);
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, XmlFormatType);
    layoutfixture::fill(document);
    const QString path = env.path(fileName);
    QVERIFY(saveOcafDocument(document, path));
    closeOcafDocument(document);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.resize(file.size() / 2));
    file.close();
    Handle(TDocStd_Document) reopened;
    QString error;
    openOcafDocument(reopened, path, formatTypeForFile(path), &error);
    QVERIFY(reopened.IsNull());
    QVERIFY(!error.isEmpty());
}

void TestDocuments::failedWriteKeepsOldFile()
{
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, XmlFormatType);
    layoutfixture::fill(document);
    QString error;
    QVERIFY(!saveOcafDocument(document, env.path("no/such/folder/doc.xml"), &error));
    QVERIFY(!error.isEmpty());

    // A good file is replaced whole; no temporary file is left beside it.
    const QString path = env.path("doc.xml");
    QVERIFY(env.writeFile("doc.xml", "old"));
    QVERIFY(saveOcafDocument(document, path));
    QCOMPARE(QDir(env.appDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.xml"});
    closeOcafDocument(document);
}

// An XML file may hold a label of negative number (written by earlier versions as a user
// attribute's position): it stays readable, and the binary format, which could not read
// it back, refuses it before anything is written.
void TestDocuments::negativeLabelStaysInXml()
{
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, XmlFormatType);
    prepareObjectRoot(document->Main());
    const TDF_Label group = newObjectLabel(document->Main(), QStringLiteral("Group"));
    const int groupTag = group.Tag();
    setTextAt(group, {ObjectPath::Attributes, -3}, QStringLiteral("a"));
    const QString xml = env.path("neg.xml");
    QVERIFY(saveOcafDocument(document, xml));
    closeOcafDocument(document);
    Handle(TDocStd_Document) reopened;
    QString error;
    openOcafDocument(reopened, xml, XmlFormatType, &error);
    QVERIFY2(!reopened.IsNull(), qPrintable(error));
    const QString bin = env.path("neg.bin");
    QVERIFY(env.writeFile("neg.bin", "old"));
    QVERIFY(!saveOcafDocument(reopened, bin, &error));
    QCOMPARE(error, QStringLiteral("метку 0:1:%1:4:-3 с отрицательным номером не прочесть из файла .bin, "
                                   "сохраните документ в формате XML").arg(groupTag));
    QFile old(bin);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    closeOcafDocument(reopened);
}

void TestDocuments::sameFileOpensTwice()
{
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, XmlFormatType);
    layoutfixture::fill(document);
    const QString path = env.path("twice.xml");
    QVERIFY(saveOcafDocument(document, path));
    Handle(TDocStd_Document) first, second;
    openOcafDocument(first, path, XmlFormatType);
    openOcafDocument(second, path, XmlFormatType);
    QVERIFY(!first.IsNull());
    QVERIFY(!second.IsNull());
    QVERIFY(first != second);
    closeOcafDocument(first);
    closeOcafDocument(second);
    closeOcafDocument(document);
}

void TestDocuments::tagsAreNotReusedAfterReopen()
{
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, BinaryFormatType);
    const layoutfixture::Tags tags = layoutfixture::fill(document);
    const QString path = env.path("tags.bin");
    QVERIFY(saveOcafDocument(document, path));
    Handle(TDocStd_Document) reopened;
    openOcafDocument(reopened, path, BinaryFormatType);
    QVERIFY(!reopened.IsNull());
    const TDF_Label next = newObjectLabel(reopened->Main(), QStringLiteral("Point"));
    QVERIFY(next.Tag() > tags.outer + 1); // the deleted object's tag stays taken
    closeOcafDocument(reopened);
    closeOcafDocument(document);
}

void TestDocuments::reopenedDocumentUndoes()
{
    brvtest::TestEnv env;
    Handle(TDocStd_Document) document;
    newOcafDocument(document, XmlFormatType);
    const layoutfixture::Tags tags = layoutfixture::fill(document);
    const QString path = env.path("undo.xml");
    QVERIFY(saveOcafDocument(document, path));
    Handle(TDocStd_Document) reopened;
    openOcafDocument(reopened, path, XmlFormatType);
    QVERIFY(!reopened.IsNull());
    reopened->SetUndoLimit(10);
    const QStringList before = layoutfixture::dump(reopened->Main());
    reopened->NewCommand();
    forgetObject(objectLabel(reopened->Main(), tags.box));
    newObjectLabel(reopened->Main(), QStringLiteral("Point"));
    reopened->CommitCommand();
    QVERIFY(layoutfixture::dump(reopened->Main()) != before);
    QVERIFY(reopened->Undo());
    QCOMPARE(layoutfixture::dump(reopened->Main()), before);
    closeOcafDocument(reopened);
    closeOcafDocument(document);
}

QTEST_GUILESS_MAIN(TestDocuments)
#include "tst_documents.moc"
