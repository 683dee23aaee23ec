#pragma once
// What every corpus test checks after a bad input: which files changed, and whether the
// message the user saw speaks Russian without the English of a library underneath; and the
// one way the tests run the editor program on a macro.
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>
#include <QtEndian>

#include "tests/support/sqlitefixture.h"

#include <sys/resource.h>
#include <sys/stat.h>

namespace corpus {

inline QByteArray fileHash(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                                          : QByteArray();
}

// Every file of a folder with the hash of its contents, but for the files named in `skipped`
// (relative paths), which the program writes by right.
inline QMap<QString, QByteArray> folderHashes(const QString &dir, const QStringList &skipped = {})
{
    QMap<QString, QByteArray> hashes;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(dir.size() + 1);
        if (!skipped.contains(relative))
            hashes.insert(relative, fileHash(path));
    }
    return hashes;
}

// The names in a folder, hidden and system entries too, sorted: what a failed write must
// leave as it found it (no temporary file beside the one it replaces).
inline QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

inline QByteArray randomBytes(int size, quint32 seed)
{
    QByteArray bytes;
    QRandomGenerator random(seed);
    for (int i = 0; i < size; ++i)
        bytes.append(char(random.bounded(256)));
    return bytes;
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes of a database SQLite makes at path from the statements, the file removed before
// and after; empty when a statement failed.
inline QByteArray databaseBytes(const QString &path, const QStringList &statements)
{
    QFile::remove(path);
    if (!brvtest::SqliteFixture::create(path, statements))
        return QByteArray();
    const QByteArray bytes = readBytes(path);
    QFile::remove(path);
    return bytes;
}

// A message in Russian: Cyrillic text, and no English word of four letters or more once the
// paths it names (file names are the user's own) and the names quoted in «» (tables and
// columns as the file names them) are taken out.
inline bool speaksRussian(QString text, const QStringList &paths = {})
{
    for (const QString &path : paths)
        text.remove(path);
    static const QRegularExpression quoted(QStringLiteral("«[^»]*»"));
    text.remove(quoted);
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    static const QRegularExpression english(QStringLiteral("[A-Za-z]{4,}"));
    return text.contains(cyrillic) && !text.contains(english);
}

// Sound pictures to spoil: noise, so that they do not compress to nothing.
inline QByteArray pictureBytes(const char *format, int width = 200, int height = 150)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(5);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A PNG whose header declares other dimensions, its checksum made right, so that the
// reader believes it.
inline QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png = pictureBytes("PNG", 8, 8);
    // Signature (8), chunk length (4), "IHDR" (4), then width and height.
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    quint32 crc = 0xffffffffu;
    for (int i = 12; i < 12 + 4 + 13; ++i) {
        crc ^= uchar(png.at(i));
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    qToBigEndian(crc ^ 0xffffffffu, png.data() + 29);
    return png;
}

// A JPEG whose frame header declares other dimensions.
inline QByteArray jpegClaiming(quint16 width, quint16 height)
{
    QByteArray jpeg = pictureBytes("JPG", 8, 8);
    const int frame = jpeg.indexOf(QByteArray::fromHex("ffc0"));
    if (frame < 0)
        return QByteArray();
    // Marker (2), length (2), precision (1), then height and width.
    qToBigEndian(height, jpeg.data() + frame + 5);
    qToBigEndian(width, jpeg.data() + frame + 7);
    return jpeg;
}

// The most memory the test process held between start() and peakMegabytes(): the kernel's
// high-water mark of the resident set, set back to the present size at start().
class PeakMemory
{
public:
    static bool start()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        return reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
    }
    static qint64 peakMegabytes() { return statusMegabytes("VmHWM:"); }
    static qint64 nowMegabytes() { return statusMegabytes("VmRSS:"); }

private:
    static qint64 statusMegabytes(const QByteArray &key)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong() / 1024;
        return -1;
    }
};

// Another program in the middle of writing a database: while this lives it holds the file's
// exclusive lock, with a change to the table not yet committed; the change is taken back.
class LockedByAnotherProgram
{
public:
    LockedByAnotherProgram(const QString &file, const QString &table)
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        other.setDatabaseName(file);
        QSqlQuery lock(other);
        m_held = other.open() && lock.exec(QStringLiteral("BEGIN EXCLUSIVE"))
                 && lock.exec(QStringLiteral("DELETE FROM %1").arg(table));
    }
    ~LockedByAnotherProgram()
    {
        {
            QSqlDatabase other = QSqlDatabase::database(name());
            other.rollback();
            other.close();
        }
        QSqlDatabase::removeDatabase(name());
    }
    LockedByAnotherProgram(const LockedByAnotherProgram &) = delete;
    LockedByAnotherProgram &operator=(const LockedByAnotherProgram &) = delete;
    bool held() const { return m_held; }

private:
    static QString name() { return QStringLiteral("another program"); }
    bool m_held = false;
};

// A database as a program leaves it when it is killed while it writes it: every row of the
// table deleted in a transaction with so small a page cache that changed pages reach the
// file, and the file with its rollback journal taken as they lie before the commit (the
// writer here takes its transaction back afterwards). The file then holds a hot journal;
// rolled back, it is the database as it was. False when no page reached the file.
inline bool killedWhileWriting(const QString &file, const QString &table)
{
    const QString work = file + QStringLiteral(".writing");
    const QString journal = QStringLiteral("-journal");
    QFile::remove(work);
    QFile::remove(work + journal);
    if (!QFile::copy(file, work))
        return false;
    const QByteArray before = fileHash(file);
    const QString name = QStringLiteral("killed writer");
    bool taken = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(work);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) && q.exec(QStringLiteral("PRAGMA cache_size = 1"))
                && q.exec(QStringLiteral("BEGIN")) && q.exec(QStringLiteral("DELETE FROM %1").arg(table))) {
                QFile::remove(file);
                QFile::remove(file + journal);
                taken = QFile::copy(work, file) && QFile::copy(work + journal, file + journal);
            }
            q.exec(QStringLiteral("ROLLBACK"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    QFile::remove(work);
    QFile::remove(work + journal);
    return taken && fileHash(file) != before;
}

// A named pipe in place of a file: reading it waits for a writer that never comes.
inline bool makePipe(const QString &path)
{
    QFile::remove(path);
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// The folders and the databases of the other programs an installation holds beside its
// program folder, which the configuration tool does not write but expects (the models, the
// textures, the guide, the year's projects); the tests make the databases it writes.
inline bool addInstallationParts(const QString &root, int year)
{
    const QString projects = QStringLiteral("/Проекты%1").arg(year);
    for (const QString &folder : {QStringLiteral("/Модели"), QStringLiteral("/Текстуры"), QStringLiteral("/Прототипы"), projects})
        if (!QDir().mkpath(root + folder))
            return false;
    return writeBytes(root + QStringLiteral("/Прототипы/prototypes.db"), QByteArray())
           && writeBytes(root + projects + QStringLiteral("/customers.db"), QByteArray());
}

// The largest resident size any finished child process reached, in megabytes.
inline long largestChildMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024; // kilobytes on Linux
}

// The environment of a program run with no display at all, as an installer or a build runs
// it: a box would have nothing to be shown on.
inline QProcessEnvironment environmentWithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}

// How the editor program is run: without a display (the offscreen platform) unless one is
// named, and in the test's own working folder unless another is named.
struct EditorRun
{
    QString display;
    QString workingFolder;
};

// Runs the editor program at `editor` on the command line argument given as it stands, its
// history on standard error through log. -1: still running after a minute (then killed),
// -2: ended by a signal; else its exit code.
inline int runEditorOn(const QString &editor, const QString &argument, QString *log, const EditorRun &how = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("brelvik.history=true"));
    if (how.display.isEmpty()) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        environment.insert(QStringLiteral("DISPLAY"), how.display);
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    }
    process.setProcessEnvironment(environment);
    if (!how.workingFolder.isEmpty())
        process.setWorkingDirectory(how.workingFolder);
    process.start(editor, {argument});
    const bool finished = process.waitForFinished(60000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    *log = QString::fromUtf8(process.readAllStandardError());
    if (!finished)
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

// The same run on a macro file written first at macroPath (with the byte order mark the
// editor's macro files begin with) and named on the command line; -3: it could not be written.
inline int runEditorMacro(const QString &editor, const QString &macroPath, const QByteArray &program, QString *log,
                          const EditorRun &how = {})
{
    if (!writeBytes(macroPath, "\xEF\xBB\xBF" + program))
        return -3;
    return runEditorOn(editor, macroPath, log, how);
}

// A cutting job of one sheet and 10,000 parts of the default material, as statements on the
// cutting program's tables (a user's own job in the working database).
inline QStringList tenThousandPartsJob()
{
    QStringList statements{"INSERT INTO Lists (Material, X, Y, Cnt, Left, Rigth, Top, Bottom) "
                           "VALUES (0, 2800, 2070, 40, 10, 10, 10, 10)"};
    QStringList rows;
    for (int i = 0; i < 10000; ++i)
        rows << QStringLiteral("(0, %1, %2, 1, 0, 'деталь %3')").arg(100 + i % 500).arg(100 + i % 300).arg(i);
    statements << QStringLiteral("INSERT INTO Parts (Material, X, Y, Cnt, Rotate, Description) VALUES ")
                      + rows.join(QLatin1Char(','));
    return statements;
}

// The largest resident size of this process so far, in megabytes.
inline qint64 peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024; // kilobytes on Linux
}

// The bad pictures every picture chooser meets, as rows of a data-driven test with the
// columns "contents" (QByteArray) and "reason" (QString, the refusal's last line).
inline void addBadPictureRows()
{
    const QString broken = QStringLiteral("файл не является изображением или поврежден");
    const QByteArray png = pictureBytes("PNG");
    const QByteArray jpeg = pictureBytes("JPG");
    QTest::newRow("random bytes") << randomBytes(4096, 21) << broken;
    QTest::newRow("text named as a picture") << QByteArray("<html>not a picture</html>") << broken;
    QTest::newRow("truncated PNG") << png.left(png.size() / 2) << broken;
    QTest::newRow("PNG header alone") << png.left(33) << broken;
    QTest::newRow("JPEG header alone") << jpeg.left(200) << broken;
    QTest::newRow("PNG claiming 60000 x 60000") << pngClaiming(60000, 60000)
                                                << QStringLiteral("изображение слишком велико: 60000 × 60000 точек");
    QTest::newRow("PNG claiming 10000 x 9000") << pngClaiming(10000, 9000)
                                               << QStringLiteral("изображение слишком велико: 10000 × 9000 точек");
    QTest::newRow("JPEG claiming 65000 x 65000") << jpegClaiming(65000, 65000)
                                                 << QStringLiteral("изображение слишком велико: 65000 × 65000 точек");
}

} // namespace corpus
