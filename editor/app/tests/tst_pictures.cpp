// Every picture the editor's code names by resource path is in the program: the sources are
// read as they stand, paths spelled out or joined from a folder macro and a file name.
#include "editor/app/splash.h"
#include "editor/dialogs/dialogsregistry.h"

#include "tests/support/testenv.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using brvtest::TestEnv;

namespace {

struct NamedPicture
{
    QString path;
    QString source;
};

// The string a macro stands for, when it is made of string literals and other such macros.
QString macroText(const QString &name, const QHash<QString, QString> &macros, int depth = 0)
{
    if (depth > 8 || !macros.contains(name))
        return QString();
    static const QRegularExpression token(QStringLiteral(R"re("([^"]*)"|(\w+))re"));
    QString text;
    QRegularExpressionMatchIterator it = token.globalMatch(macros.value(name));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart(1) >= 0) {
            text += m.captured(1);
            continue;
        }
        const QString part = macroText(m.captured(2), macros, depth + 1);
        if (part.isEmpty())
            return QString();
        text += part;
    }
    return text;
}

// The resource paths of pictures in the program's sources (the tests' own left out).
QVector<NamedPicture> namedPictures(const QString &sourceDir)
{
    QHash<QString, QString> texts;
    QDirIterator files(sourceDir + QStringLiteral("/editor"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        if (file.contains(QStringLiteral("/tests/")))
            continue;
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            texts.insert(file.mid(sourceDir.size() + 1), QString::fromUtf8(f.readAll()));
    }
    // A file's own macros (short folder names such as I or T) before those of the headers.
    QHash<QString, QString> macros;
    QHash<QString, QHash<QString, QString>> ownMacros;
    static const QRegularExpression define(QStringLiteral(R"(^\s*#\s*define\s+(\w+)\s+(.+)$)"),
                                           QRegularExpression::MultilineOption);
    for (auto file = texts.constBegin(); file != texts.constEnd(); ++file) {
        QRegularExpressionMatchIterator it = define.globalMatch(file.value());
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (file.key().endsWith(QLatin1String(".h")))
                macros.insert(m.captured(1), m.captured(2).trimmed());
            ownMacros[file.key()].insert(m.captured(1), m.captured(2).trimmed());
        }
    }
    static const QString suffixes = QStringLiteral(R"(\.(?:png|jpg|jpeg|svg|gif|bmp|ico|xpm))");
    // A path anywhere in a literal (also inside HTML with escaped quotes) ...
    static const QRegularExpression spelled(QStringLiteral(R"(:/?[A-Za-z][\w/.\-]*)") + suffixes);
    // ... or a file name after a folder macro.
    static const QRegularExpression joined(QStringLiteral(R"re(\b([A-Z_][A-Z0-9_]*)\s+"([\w/.\-]+))re") + suffixes
                                           + QStringLiteral("\""));
    QVector<NamedPicture> out;
    QSet<QString> seen;
    const auto add = [&](const QString &path, const QString &source) {
        if (!seen.contains(path)) {
            seen.insert(path);
            out.append({path, source});
        }
    };
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
        QRegularExpressionMatchIterator s = spelled.globalMatch(it.value());
        while (s.hasNext())
            add(s.next().captured(0), it.key());
        QHash<QString, QString> scope = macros;
        const QHash<QString, QString> own = ownMacros.value(it.key());
        for (auto m = own.constBegin(); m != own.constEnd(); ++m)
            scope.insert(m.key(), m.value());
        QRegularExpressionMatchIterator j = joined.globalMatch(it.value());
        while (j.hasNext()) {
            const QRegularExpressionMatch m = j.next();
            const QString folder = macroText(m.captured(1), scope);
            if (folder.startsWith(QLatin1Char(':')))
                add(folder + m.captured(0).mid(m.capturedStart(2) - m.capturedStart(0)).chopped(1), it.key());
        }
    }
    return out;
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT
private slots:
    void everyNamedPictureLoads();
};

void TestPictures::everyNamedPictureLoads()
{
    initEditorResources();
    registerEditDialogs();
    const QString sourceDir = TestEnv::sourceDir();
    QVERIFY2(!sourceDir.isEmpty(), "BRV_SOURCE_DIR is not set");
    const QVector<NamedPicture> pictures = namedPictures(sourceDir);
    QSet<QString> paths;
    for (const NamedPicture &p : pictures)
        paths.insert(p.path);
    // The scan finds both spellings: paths written out, in HTML too, and folder macros.
    for (const char *known : {":/Brelvik/icons/Resurs/mouse-left-small.png", ":/Sketch/Resurs/sketch/pointonface.png",
                              ":/Dialogs/Resurs/Dialogs/XYZ_circle.png", ":/Brelvik/Views/Resurs/Views/sverhu.png",
                              ":/Tools/Resurs/tools/movevector.png"})
        QVERIFY2(paths.contains(QString::fromLatin1(known)), known);
    QVERIFY2(pictures.size() > 150, qPrintable(QString::number(pictures.size())));
    QStringList missing;
    for (const NamedPicture &p : pictures) {
        if (!p.path.startsWith(QLatin1String(":/")))
            missing << p.path + QStringLiteral(" (not a resource path) in ") + p.source;
        else if (QPixmap(p.path).isNull())
            missing << p.path + QStringLiteral(" in ") + p.source;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
