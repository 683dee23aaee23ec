// Document previews and the thumbnail cache of model files and texture images.
#include "editor/core/documentpreview.h"
#include "editor/core/objectlayout.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/settingsstore.h"
#include "editor/core/thumbnailcache.h"
#include "tests/support/dialoganswerer.h"
#include "tests/support/permissions.h"
#include "tests/support/sqlitefixture.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <TDataStd_ByteArray.hxx>
#include <TDataStd_Integer.hxx>

#include <memory>

namespace {

// A solid fill at quality 100 keeps the loss of JPEG small enough for isColour, which allows a
// difference below 20 per channel. The default size of 40 by 20 is the one xmlTextScan expects
// back.
QByteArray jpegOf(const QColor &colour, const QSize &size = QSize(40, 20))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 100);
    return bytes;
}

// An XML text with the byte array element on the given line (1-based) among filler lines.
QByteArray xmlWithArrayOnLine(int line, const QByteArray &hex, int totalLines)
{
    // Each line ends in a newline, the last one too. A line number outside 1 to totalLines gives a
    // text with filler only.
    QByteArray text;
    for (int i = 1; i <= totalLines; ++i) {
        if (i == line)
            text += "<TDataStd_ByteArray id=\"1\" lower=\"1\" upper=\"9\">" + hex + "</TDataStd_ByteArray>\n";
        else
            text += "<filler line=\"" + QByteArray::number(i) + "\"/>\n";
    }
    return text;
}

// Looks at the middle pixel alone, which is enough for the plain fills used here. A null pixmap,
// such as QMap::value gives for a missing key, reads as black and so matches none of red, green
// and blue.
bool isColour(const QPixmap &pixmap, const QColor &colour)
{
    const QColor c = pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 2);
    return qAbs(c.red() - colour.red()) < 20 && qAbs(c.green() - colour.green()) < 20
           && qAbs(c.blue() - colour.blue()) < 20;
}

} // namespace

// Two groups of tests share one temporary environment per data row. The preview tests write a file
// and ask loadDocumentPreview for its picture; the cache tests send requests through cached() and
// then read the table with rows(), over a connection of their own. Pictures are told apart by
// colour and size, so a result shows whether it came from the file or from an older row.
class TestThumbnails : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls this before each data row, so no row finds the files or the cache of the one
    // before. cleanup() has emptied the pointer by then; otherwise reset would build the new
    // environment while the old one still stood.
    void init() { m_env.reset(new brvtest::TestEnv); }
    void cleanup() { m_env.reset(); }

    void xmlTextScan_data();
    void xmlTextScan();
    void documentPreview_data();
    void documentPreview();
    void savedPreviewScanned_data();
    void savedPreviewScanned();

    void cacheRows();
    void fileNamedTwiceMadeOnce();
    void failedInsertRollsBack();
    void unusableCacheStillGivesThumbnails_data();
    void unusableCacheStillGivesThumbnails();
    void cacheInTheUsersOwnFolder();

private:
    // The QFile goes out of scope on return, which flushes and closes it before the caller has the
    // path read. An empty path means the file could not be opened.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(m_env->tempDir()).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(bytes);
        return path;
    }
    // Writing under a name already used replaces the file, which cacheRows relies on to change a
    // picture behind the cache's back. The PNG format is given explicitly, and being lossless it
    // keeps the colours exact.
    QString writeImage(const QString &name, const QColor &colour, const QSize &size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = QDir(m_env->tempDir()).filePath(name);
        return image.save(path, "PNG") ? path : QString();
    }
    // The connection is opened and closed around each call, so a second call starts from what the
    // database file holds. The result is keyed by file path, without the size.
    QMap<QString, QPixmap> cached(const QVector<ThumbnailRequest> &requests)
    {
        openSettingsConnection(ConnectionKinds::CacheImage);
        const QMap<QString, QPixmap> result = cachedThumbnails(cacheFile(), requests);
        closeSettingsConnection(ConnectionKinds::CacheImage);
        return result;
    }
    QString cacheFile() const { return QDir(m_env->tempDir()).filePath("imgcache.db"); }
    // Gives each row as "name|time|WxH" in the order of cachefileid, for example
    // "twice.png|t|50x50". The folder is left out because it differs from run to run. If the table
    // does not exist the query fails and the list is empty.
    QStringList rows()
    {
        QStringList list;
        {
            // The inner block destroys the query and the database handle before removeDatabase,
            // which would otherwise warn that the connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "look");
            db.setDatabaseName(cacheFile());
            db.open();
            QSqlQuery q(db);
            q.exec("SELECT filename, lastedit, sizex, sizey FROM FileCache ORDER BY cachefileid");
            while (q.next())
                list << QStringLiteral("%1|%2|%3x%4").arg(QFileInfo(q.value(0).toString()).fileName(), q.value(1).toString(),
                                                          q.value(2).toString(), q.value(3).toString());
        }
        QSqlDatabase::removeDatabase("look");
        return list;
    }
    QScopedPointer<brvtest::TestEnv> m_env;
};

void TestThumbnails::xmlTextScan_data()
{
    const QByteArray hex = jpegOf(Qt::red).toHex();
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("found");
    QTest::newRow("line 10") << "a.xml" << xmlWithArrayOnLine(10, hex, 20) << true;
    QTest::newRow("line 9, file ends there") << "b.xml" << xmlWithArrayOnLine(9, hex, 9) << true;
    // The extra "f" has no partner and must be dropped at the end. Pairing the digits from the end
    // instead, as QByteArray::fromHex does, would shift every byte and lose the picture.
    QTest::newRow("odd digit count: the complete pairs") << "c.xml" << xmlWithArrayOnLine(11, hex + "f", 12) << true;
    QTest::newRow("seven lines") << "d.xml" << xmlWithArrayOnLine(7, hex, 7) << false;
    QTest::newRow("line 12 is too late") << "e.xml" << xmlWithArrayOnLine(12, hex, 14) << false;
    QTest::newRow("not a JPEG") << "f.xml" << xmlWithArrayOnLine(10, "00112233", 12) << false;
    QTest::newRow("capital suffix") << "g.XML" << xmlWithArrayOnLine(10, hex, 12) << true;
}

void TestThumbnails::xmlTextScan()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(bool, found);
    // The files are no documents at all: a picture found proves the document was not read.
    const QString path = write(name, text);
    QPixmap pixmap;
    // The return value and the pixmap must agree: a refusal leaves the pixmap null.
    QCOMPARE(loadDocumentPreview(path, pixmap), found);
    QCOMPARE(!pixmap.isNull(), found);
    if (found) {
        QCOMPARE(pixmap.size(), QSize(40, 20));
        QVERIFY(isColour(pixmap, Qt::red));
    }
}

void TestThumbnails::documentPreview_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("withPicture");
    QTest::newRow("binary with picture") << "m.bin" << int(BinaryFormatType) << true;
    QTest::newRow("binary without") << "n.bin" << int(BinaryFormatType) << false;
    QTest::newRow("XML stored by the framework") << "o.xml" << int(XmlFormatType) << true;
    // The form is judged from the content, whatever the name says.
    QTest::newRow("binary named as a backup") << "план.bak" << int(BinaryFormatType) << true;
    QTest::newRow("XML without a suffix") << "Кухня" << int(XmlFormatType) << true;
    QTest::newRow("binary named .xml") << "p.xml" << int(BinaryFormatType) << true;
}

void TestThumbnails::documentPreview()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    QFETCH(bool, withPicture);
    const QString path = QDir(m_env->tempDir()).filePath(name);
    Handle(TDocStd_Document) document;
    newOcafDocument(document, format);
    // Set in every row, so the document without a picture still has something to store.
    TDataStd_Integer::Set(document->Main(), 7);
    if (withPicture) {
        const QByteArray bytes = jpegOf(Qt::blue);
        // The attribute counts from 1 and the QByteArray from 0, hence the i + 1 below. The cast
        // to Standard_Byte matters because char may be signed: the first JPEG byte would be -1
        // instead of 255.
        Handle(TDataStd_ByteArray) array = TDataStd_ByteArray::Set(document->Main(), 1, bytes.size());
        for (int i = 0; i < bytes.size(); ++i)
            array->SetValue(i + 1, Standard_Byte(bytes.at(i)));
    }
    // Written in the form of the row whatever the name says, as a copy renamed is.
    QVERIFY(storageDriverFor(document, path));
    // Closed before the preview is asked for, so the picture has to come from the file and not
    // from the open document.
    closeOcafDocument(document);

    QPixmap pixmap;
    QCOMPARE(loadDocumentPreview(path, pixmap), withPicture);
    if (withPicture)
        QVERIFY(isColour(pixmap, Qt::blue));
}

// What the quick scan makes of a document as the editor writes it (its preview stored, the
// document saved by the framework's XML storage), whole and altered. Where the rest of the
// file is cut away the framework cannot read it: a picture found there came from the scan.
void TestThumbnails::savedPreviewScanned_data()
{
    QTest::addColumn<QString>("alteration");
    QTest::addColumn<bool>("found");
    QTest::newRow("as written") << "" << true;
    QTest::newRow("only the first twelve lines") << "cut" << true;
    QTest::newRow("a line before: the document is read") << "shift" << true;
    QTest::newRow("list cut short") << "short" << false;
    QTest::newRow("number over 255") << "over" << false;
    QTest::newRow("sign in the list") << "sign" << false;
    // Here the rest of the document stays whole, so reading it is possible, but the three bytes 1
    // 2 3 make no picture by that way either.
    QTest::newRow("no picture in the bytes, document whole") << "junk" << false;
    QTest::newRow("no preview") << "none" << false;
}

void TestThumbnails::savedPreviewScanned()
{
    QFETCH(QString, alteration);
    QFETCH(bool, found);
    const QString path = QDir(m_env->tempDir()).filePath(QStringLiteral("сохранён.xml"));
    // A gradient inside a white frame, so that a wrong or missing byte is likely to show in the
    // pixel comparison at the end. The factors stay in range: 69 * 3 = 207 and 49 * 4 = 196.
    QImage picture(90, 60, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 10; y < 50; ++y)
        for (int x = 20; x < 70; ++x)
            picture.setPixelColor(x, y, QColor(x * 3, y * 4, 120));
    // What is expected is the picture decoded from the stored bytes, not the one drawn above,
    // since JPEG does not give back the exact pixels.
    QImage stored;
    {
        Handle(TDocStd_Document) document;
        newOcafDocument(document, XmlFormatType);
        prepareObjectRoot(document->Main());
        TDataStd_Integer::Set(document->Main().FindChild(1), 7);
        if (alteration != QLatin1String("none")) {
            QVERIFY(storeDocumentPreview(document, picture));
            Handle(TDataStd_ByteArray) array;
            QVERIFY(document->Main().FindAttribute(TDataStd_ByteArray::GetID(), array));
            QByteArray bytes;
            for (int i = array->Lower(); i <= array->Upper(); ++i)
                bytes.append(char(array->Value(i)));
            stored = QImage::fromData(bytes, "JPG");
            QVERIFY(!stored.isNull());
        }
        QString error;
        QVERIFY2(saveOcafDocument(document, path, &error), qPrintable(error));
        closeOcafDocument(document);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Splitting and later joining at the same character gives the file back byte for byte where no
    // line is altered.
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    // The alterations below depend on the element standing on the twelfth line, index 11. If the
    // layout of saved documents changes, the test stops here and shows the line it found.
    if (alteration != QLatin1String("none"))
        QVERIFY2(lines.size() > 12 && lines.at(11).contains("TDataStd_ByteArray"), lines.value(11).left(80).constData());
    // A reference into the list, so the edits change the line in place. The insert of the "shift"
    // case can invalidate it, so array must not be used after this chain.
    QByteArray &array = lines[11];
    // Start of the first number. A JPEG begins with byte 255, so three characters are replaced:
    // "255 216" becomes "256 216" for "over" and "-55 216" for "sign". For "short", the search
    // starts two characters before the closing tag to step over a blank there, and finds the blank
    // before the last number. A JPEG ends with byte 217, so the four characters removed are "
    // 217", one number fewer than the element declares.
    const int text = array.indexOf('>') + 1;
    if (alteration == QLatin1String("short"))
        array.remove(array.lastIndexOf(' ', array.lastIndexOf('<') - 2), 4);
    else if (alteration == QLatin1String("over"))
        array.replace(text, 3, "256");
    else if (alteration == QLatin1String("sign"))
        array.replace(text, 3, "-55");
    else if (alteration == QLatin1String("junk"))
        array = "   <TDataStd_ByteArray id=\"2\" first=\"0\" last=\"2\" delta=\"0\">1 2 3 </TDataStd_ByteArray>";
    else if (alteration == QLatin1String("shift"))
        lines.insert(3, QByteArray());
    // The rows "cut", "short", "over" and "sign" keep twelve lines only; the others stay whole, so
    // the framework can still read them.
    if (alteration != QLatin1String("") && alteration != QLatin1String("shift") && alteration != QLatin1String("junk")
        && alteration != QLatin1String("none"))
        lines = lines.mid(0, 12);
    // Truncate is needed because the new text may be shorter than the old one, whose tail would
    // otherwise remain.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join('\n'));
    file.close();

    QPixmap pixmap;
    QCOMPARE(loadDocumentPreview(path, pixmap), found);
    QCOMPARE(!pixmap.isNull(), found);
    // Both sides are brought to one format first, because a pixmap may hold its pixels in another
    // one than the decoded image.
    if (found)
        QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_RGB32), stored.convertToFormat(QImage::Format_RGB32));
}

// Follows one file through the cache: a row belongs to a file and a requested size, and its time
// decides whether the row still serves.
void TestThumbnails::cacheRows()
{
    // A path with an apostrophe and a blank, bound rather than spliced into the statements.
    const QString file = writeImage("d'Artagnan shelf.png", Qt::red, QSize(400, 200));
    const ThumbnailRequest first{file, "01.12.2026 10.00.00", 128, 128};

    QMap<QString, QPixmap> result = cached({first});
    QCOMPARE(result.keys(), QStringList{file});
    // The picture is fitted into the box with its proportions kept: 400x200 into 128x128 gives
    // 128x64. The row records the size asked for, 128x128, not the size made.
    QCOMPARE(result.value(file).size(), QSize(128, 64));
    QCOMPARE(rows(), QStringList{"d'Artagnan shelf.png|01.12.2026 10.00.00|128x128"});

    // Same time: served from the row, not from the file (which has changed meanwhile).
    writeImage("d'Artagnan shelf.png", Qt::green, QSize(400, 200));
    result = cached({first});
    QVERIFY(isColour(result.value(file), Qt::red));
    QCOMPARE(rows().size(), 1);

    // A new time: the row is made anew in place.
    result = cached({{file, "02.12.2026 11.00.00", 128, 128}});
    QVERIFY(isColour(result.value(file), Qt::green));
    QCOMPARE(rows(), QStringList{"d'Artagnan shelf.png|02.12.2026 11.00.00|128x128"});

    // Another size: a second row.
    result = cached({{file, "02.12.2026 11.00.00", 64, 32}});
    QCOMPARE(result.value(file).size(), QSize(64, 32));
    QCOMPARE(rows().size(), 2);

    // A picture named with the document suffix in capitals is an image, not a document.
    const QString capital = writeImage("tex.png", Qt::blue, QSize(10, 10));
    QVERIFY(QFile::rename(capital, QDir(m_env->tempDir()).filePath("tex.XML")));
    result = cached({{QDir(m_env->tempDir()).filePath("tex.XML"), "t", 10, 10}});
    QVERIFY(isColour(result.first(), Qt::blue));
    // Any wait cursor set while the thumbnails were made must be taken back by the time the calls
    // return.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestThumbnails::fileNamedTwiceMadeOnce()
{
    const QString file = writeImage("twice.png", Qt::red, QSize(100, 100));
    // The result has one entry per path, so two sizes of one file cannot both be returned. The
    // first request wins: 50x50 is made and stored, 20x20 is passed over.
    const QMap<QString, QPixmap> result = cached({{file, "t", 50, 50}, {file, "t", 20, 20}});
    QCOMPARE(result.size(), 1);
    QCOMPARE(result.value(file).size(), QSize(50, 50));
    QCOMPARE(rows(), QStringList{"twice.png|t|50x50"});
}

void TestThumbnails::failedInsertRollsBack()
{
    const QString known = writeImage("known.png", Qt::red, QSize(10, 10));
    const QString fresh = writeImage("fresh.png", Qt::red, QSize(10, 10));
    // Gives "known" a row, so that the later call updates it, while "fresh" needs an insert. The
    // trigger refuses inserts only, so the failure can come after a change that had succeeded.
    cached({{known, "old", 10, 10}});
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "trigger");
        db.setDatabaseName(cacheFile());
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec("CREATE TRIGGER NoNewRows BEFORE INSERT ON FileCache BEGIN SELECT RAISE(ABORT, 'full'); END"));
    }
    QSqlDatabase::removeDatabase("trigger");

    // Set up before the call, because the message appears while cached() is still running.
    brvtest::DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    const QMap<QString, QPixmap> result = cached({{known, "new", 10, 10}, {fresh, "new", 10, 10}});
    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.texts().value(0).startsWith(QStringLiteral("Не смогли создать кэш изображения.\n")),
             qPrintable(answers.texts().value(0)));
    QVERIFY(answers.texts().value(0).endsWith(QStringLiteral("Эскизы строятся по файлам, без кэша.")));
    QCOMPARE(answers.titles(), QStringList{"Ошибка"});
    // The update made before the failure is rolled back with it; the thumbnails are made all
    // the same.
    QCOMPARE(rows(), QStringList{"known.png|old|10x10"});
    // QMap sorts its keys, so "fresh" comes before "known" whatever the order of the requests.
    QCOMPARE(result.keys(), (QStringList{fresh, known}));
    QCOMPARE(result.value(fresh).size(), QSize(10, 10));
    QVERIFY(QApplication::overrideCursor() == nullptr);
    // Said once while the cache refuses.
    cached({{fresh, "newer", 10, 10}});
    // The count stays at 1 although this insert is refused too, so the memory of having spoken
    // outlasts a single cached() call and its connection.
    QCOMPARE(answers.count(), 1);
}

void TestThumbnails::unusableCacheStillGivesThumbnails_data()
{
    // "said" holds only the beginning of the message, and the test compares with startsWith.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("said");
    QTest::newRow("a folder in its place") << "folder" << "Ошибка при подключении к базе данных ";
    QTest::newRow("a read-only file") << "read-only" << "Не смогли создать таблицу кэша эскизов.\nбаза данных доступна только для чтения";
    QTest::newRow("another editor writing it") << "locked" << "Не смогли создать кэш изображения.\nфайл занят другой программой";
}

// A cache that cannot be made or written costs no thumbnail: each is made from its file, and
// the window says once what failed and why; nothing is left half written.
void TestThumbnails::unusableCacheStillGivesThumbnails()
{
    QFETCH(QString, how);
    QFETCH(QString, said);
    const QString red = writeImage("red.png", Qt::red, QSize(40, 20));
    const QString blue = writeImage("blue.png", Qt::blue, QSize(20, 20));
    // Declared out here so that it lasts through the call to cached() and the checks; only the
    // read-only row fills it.
    std::unique_ptr<brvtest::PermissionsHonoured> honoured;
    if (how == QLatin1String("folder")) {
        // A directory under the cache's name cannot be opened as a database, so the connection
        // itself fails.
        QVERIFY(QDir().mkpath(cacheFile()));
    } else if (how == QLatin1String("read-only")) {
        // A valid database without the FileCache table: it opens, and creating the table is the
        // step that fails.
        QVERIFY(brvtest::SqliteFixture::create(cacheFile(), {"CREATE TABLE Other(x)"}));
        QVERIFY(QFile::setPermissions(cacheFile(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        honoured.reset(new brvtest::PermissionsHonoured);
    } else {
        // Makes the table and a row first, so that in the locked case only the writing can fail.
        // The row's time "t" differs from the "u" asked for later, which makes it out of date.
        cached({{red, "t", 10, 10}});
    }
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other editor");
    QSqlQuery *writing = nullptr;
    if (how == QLatin1String("locked")) {
        other.setDatabaseName(cacheFile());
        QVERIFY(other.open());
        writing = new QSqlQuery(other);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without any change being made. Other
        // connections can still read but cannot write until the rollback.
        QVERIFY(writing->exec("BEGIN IMMEDIATE"));
    }
    brvtest::DialogAnswerer answers;
    answers.always(QMessageBox::Ok);
    const QMap<QString, QPixmap> result = cached({{red, "u", 20, 20}, {blue, "u", 20, 20}});
    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.texts().value(0).startsWith(said), qPrintable(answers.texts().value(0)));
    QCOMPARE(result.keys(), (QStringList{blue, red}));
    // 40x20 fitted into 20x20 gives 20x10, so the pixel at (10, 5) checked next lies in the
    // middle.
    QCOMPARE(result.value(red).size(), QSize(20, 10));
    QCOMPARE(result.value(red).toImage().pixelColor(10, 5).red() > 200, true);
    QCOMPARE(result.value(blue).size(), QSize(20, 20));
    if (writing) {
        // The lock is released before rows() looks. The old row must be unchanged, with neither
        // the new time nor a row for the blue picture.
        QVERIFY(writing->exec("ROLLBACK"));
        delete writing;
        QCOMPARE(rows(), QStringList{"red.png|t|10x10"});
    }
    // The query is deleted, the connection closed and the last handle dropped before
    // removeDatabase, which expects the connection to be out of use.
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("other editor");
    honoured.reset();
    // Undoes what the row did to the cache's place: the folder is removed, or the file made
    // writable again.
    if (how == QLatin1String("folder"))
        QVERIFY(QDir(cacheFile()).removeRecursively());
    else
        QVERIFY(QFile::setPermissions(cacheFile(), QFile::ReadOwner | QFile::WriteOwner));
}

void TestThumbnails::cacheInTheUsersOwnFolder()
{
    // The one test that asks for the real location instead of cacheFile(). The folder must exist
    // once the call returns, as nothing here creates it.
    const QString file = thumbnailCacheFile();
    QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("imgcache.db"));
    const QFileInfo folder(QFileInfo(file).path());
    QVERIFY(folder.isDir());
    QCOMPARE(folder.ownerId(), QFileInfo(QDir::homePath()).ownerId());
    // Nobody but the owner may write there.
    QVERIFY(!(folder.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther)));
    QVERIFY(QFileInfo(file).path() != QDir::tempPath());
}

// Supplies the main function with an application object, which QPixmap needs. The moc file is
// included below because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestThumbnails)
#include "tst_thumbnails.moc"
