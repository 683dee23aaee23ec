// Builds the files that a new installation ships with, through the programs' own creators:
// the database program's settings, guide and orders databases with a starter catalogue,
// price list and prototypes, the prototype libraries exported from the guide as the
// database program exports them, the editor's settings with the guide's rooms, views,
// groups and constants copied in, the cutting program's working database with its sheet
// stock, the pictures of the prototype list, and the models of the model catalogue, drawn
// by the editor itself.
//
//   brv_make_installation <image folder> <sources folder> <application folder>
//
// The image folder is laid out like an installation root: its own files (База<year>.db,
// Прототипы/, Проекты<year>/, Модели/, Текстуры/) and app/ for the files that lie beside
// the programs (Settings.db, Cutting.db). Then the image is staged around the application
// folder (into its parent, the installation root of the build, and into the folder itself),
// file by file where nothing lies yet, so that what a user changed is kept, and the
// configuration tool writes the paths of that installation.
//
// A message box that any step raises is written to standard error, closed, and fails the
// run: nobody watches a build.

#include "common/appfolder.h"
#include "common/filewrite.h"
#include "cutting/core/cuttingsettings.h"
#include "database/app/editorsettings.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/ordersaccess.h"
#include "database/data/schemas.h"
#include "database/data/settingsaccess.h"
#include "database/prototypes/protolibexport.h"
#include "editor/core/documentpreview.h"
#include "editor/core/ocafdocument.h"
#include "editor/core/settingsstore.h"
#include "editor/drawing/drawingpicture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QMessageBox>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include <cstdio>

namespace {

int failures = 0;

void say(const QString &text)
{
    std::fputs((QStringLiteral("brv_make_installation: ") + text + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

void fail(const QString &text)
{
    ++failures;
    say(text);
}

// Closes every modal box as soon as it shows, after telling what it said.
void watchBoxes(QTimer &timer)
{
    QObject::connect(&timer, &QTimer::timeout, [] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            fail(QStringLiteral("%1: %2 %3 %4").arg(box->windowTitle(), box->text(), box->informativeText(), box->detailedText()));
        else
            fail(QStringLiteral("окно «%1»").arg(modal->windowTitle()));
        modal->close();
    });
    timer.start(20);
}

// The statements of an SQL text: split at semicolons outside quoted texts, "--" comments
// dropped.
QStringList statementsOf(const QString &text)
{
    QStringList statements;
    QString current;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quoted && c == QLatin1Char('-') && text.mid(i, 2) == QLatin1String("--")) {
            const int end = text.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? text.size() : end;
            current += QLatin1Char('\n');
            continue;
        }
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("не прочитан %1").arg(path));
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// Runs statements on a file in one transaction, through a connection of their own.
bool runOnFile(const QString &file, const QStringList &statements)
{
    const QString name = QStringLiteral("brv_make_installation");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ok = db.open() && db.transaction();
        QSqlQuery query(db);
        for (const QString &sql : statements) {
            if (!ok)
                break;
            ok = query.exec(sql);
            if (!ok)
                fail(QStringLiteral("%1: %2\n%3").arg(file, query.lastError().text(), sql));
        }
        query.finish();
        ok = ok && db.commit();
        if (!ok)
            db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Rebuilds a database file from its rows alone: what earlier values left in its free space
// goes with it.
void vacuumFile(const QString &file)
{
    const QString name = QStringLiteral("brv_make_installation_vacuum");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        QSqlQuery query(db);
        if (!db.open() || !query.exec(QStringLiteral("VACUUM")))
            fail(QStringLiteral("%1: %2").arg(file, query.lastError().text()));
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

bool copyFile(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QString reason;
    if (brv::copyFileAtomically(from, to, &reason))
        return true;
    fail(QStringLiteral("не скопирован %1: %2").arg(from, reason));
    return false;
}

// Every file under `from` into the same place under `to`; with keepExisting, files that
// lie there already stay as they are.
void copyTree(const QString &from, const QString &to, bool keepExisting)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (keepExisting && QFileInfo::exists(target))
            continue;
        copyFile(source, target);
    }
}

// The database program's three databases, its libraries exported from the guide.
void makeBaseDatabases(const QString &root, const QString &sources, int year)
{
    const QString settings = root + QStringLiteral("/База%1.db").arg(year);
    const QString guide = root + QStringLiteral("/Прототипы/prototypes.db");
    const QString orders = root + QStringLiteral("/Проекты%1/customers.db").arg(year);
    QDir().mkpath(QFileInfo(guide).absolutePath());
    QDir().mkpath(QFileInfo(orders).absolutePath());
    if (!brv::createSettingsDatabase(settings, false) || !brv::createGuideDatabase(guide, true)
        || !brv::createOrdersDatabase(orders, true)) {
        fail(QStringLiteral("базы данных не созданы"));
        return;
    }
    runOnFile(settings, statementsOf(readText(sources + QStringLiteral("/settings.sql"))));
    runOnFile(guide, statementsOf(readText(sources + QStringLiteral("/guide.sql"))));
    runOnFile(orders, statementsOf(readText(sources + QStringLiteral("/orders.sql"))));

    // Attached as the database program attaches them at its start.
    brv::setSettingsDbPath(settings);
    brv::setSettingsConnection(settings);
    brv::setProtoPath(root + QStringLiteral("/Прототипы/"));
    brv::setGuideDbPath(guide);
    brv::setOrdersDbPath(orders);
    brv::setModelsPath(root + QStringLiteral("/Модели/"));
    brv::attachDatabase(settings, guide);
    brv::setGuideConnection(settings);
    brv::attachDatabase(settings, orders);
    brv::setOrdersConnection(settings);

    QSqlQuery libraries(QSqlDatabase::database(settings, false));
    QList<QPair<QString, QString>> names;
    if (libraries.exec(QStringLiteral("SELECT ProtoLibName, ProtoSubPath FROM ProtoLib ORDER BY ProtoLibSort")))
        while (libraries.next())
            names.append({libraries.value(0).toString(), libraries.value(1).toString()});
    libraries.finish();
    for (const auto &library : qAsConst(names)) {
        const QString file = brv::prototypeLibraryFile(library.second, library.first);
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!brv::exportPrototypeLibrary(library.first, file))
            fail(QStringLiteral("библиотека %1 не выгружена").arg(library.first));
    }
}

// The editor's settings as the editor creates them, with what the database program's
// guides copy into them.
void makeEditorSettings(const QString &app)
{
    const QString file = app + QStringLiteral("/Settings.db");
    brv::setApplicationDir(app);
    openSettingsConnection(ConnectionKinds::Settings);
    SettingsCreator().createEditorSettingsDatabase(file);
    closeSettingsConnection(ConnectionKinds::Settings);
    const brv::EditorSettingsFile editor;
    if (!editor.isAttached() || !brv::execSqlBatch(brv::editorSettingsCopies(), brv::settingsDbPath()))
        fail(QStringLiteral("настройки редактора не заполнены"));
}

// The pictures of the prototype list: a front view of each prototype at its default sizes,
// drawn as the outlines of its parts (x, z, width, height in mm, z upwards).
struct Outline
{
    const char *file;
    QVector<QRectF> parts;
    bool glass; // the inner parts are glazing
};

void drawPrototypePictures(const QString &root)
{
    const QVector<Outline> outlines = {
        {"Общие элементы/Шкаф напольный.png",
         {{0, 0, 600, 820}, {16, 100, 568, 718}, {2, 102, 596, 716}, {520, 620, 12, 128}, {16, 0, 568, 100}}, false},
        {"Общие элементы/Шкаф навесной.png", {{0, 0, 600, 720}, {2, 2, 596, 716}, {520, 72, 12, 128}}, false},
        {"Общие элементы/Полка навесная.png", {{0, 150, 800, 16}, {90, 0, 20, 150}, {690, 0, 20, 150}}, false},
        {"Общие элементы/Дверь межкомнатная.png",
         {{-100, 0, 1000, 2100}, {-30, 0, 860, 2030}, {2, 2, 796, 1996}, {80, 990, 120, 20}}, false},
        {"Общие элементы/Окно.png",
         {{-50, 830, 1300, 20}, {0, 850, 1200, 1400}, {60, 910, 510, 1280}, {630, 910, 510, 1280}}, true},
        {"Шкафы-купе/Шкаф-купе.png",
         {{0, 0, 1800, 2400}, {16, 96, 899, 2248}, {885, 96, 899, 2248}, {16, 0, 1768, 80}}, false},
    };
    for (const Outline &outline : outlines) {
        QRectF bounds;
        for (const QRectF &part : outline.parts)
            bounds = bounds.united(part);
        QImage picture(300, 300, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        const double scale = 260.0 / qMax(bounds.width(), bounds.height());
        painter.translate(150 - bounds.center().x() * scale, 150 + bounds.center().y() * scale);
        painter.scale(scale, -scale);
        for (int i = 0; i < outline.parts.size(); ++i) {
            const bool glass = outline.glass && i >= 2;
            painter.setPen(QPen(QColor(60, 60, 64), 1.5 / scale));
            painter.setBrush(glass ? QColor(200, 225, 240) : QColor(236, 230, 218));
            painter.drawRect(outline.parts.at(i));
        }
        painter.end();
        const QString file = root + QStringLiteral("/Прототипы/") + QString::fromUtf8(outline.file);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QString reason = QStringLiteral("изображение не построено");
        if (!picture.save(&buffer, "PNG") || !brv::writeFileAtomically(file, png, &reason))
            fail(QStringLiteral("не записан %1: %2").arg(file, reason));
    }
}

// The cutting program's working database with every setting row the program keeps (its
// defaults), so that the configuration tool finds the texture folders it writes.
void makeCuttingDatabase(const QString &app, const QString &sources)
{
    cutting::applySettings({});
    runOnFile(app + QStringLiteral("/Cutting.db"), cutting::workTableStatements() + cutting::settingsStatements()
                                                       + statementsOf(readText(sources + QStringLiteral("/cutting.sql"))));
}

// The image holds no path of the machine that made it: the folders of an installation are
// written by the configuration tool where it is installed, and the editor's folders of the
// user ("~" on the Linux and MacOS tabs, the last used folder) are the running user's own.
void clearMachinePaths(const QString &image, int year)
{
    runOnFile(image + QStringLiteral("/База%1.db").arg(year),
              {QStringLiteral("UPDATE CurrentPath SET Path = '' WHERE Name IN ('ModelsPath','CustPrjPath','ProtoPath')")});
    runOnFile(image + QStringLiteral("/app/Settings.db"),
              {QStringLiteral("UPDATE Settings SET value = '' WHERE id IN (1, 34)"),
               QStringLiteral("UPDATE Settings SET value = '~' WHERE id IN (11, 21)")});
    QDirIterator it(image, {QStringLiteral("*.db")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        vacuumFile(it.next());
}

// Every file of the image is searched for the folders of this build and of the user who
// runs it, as UTF-8 and as UTF-16 text: a path found fails the run, naming the file.
void checkNoMachinePaths(const QString &image, const QStringList &folders)
{
    QList<QByteArray> patterns;
    for (const QString &folder : folders) {
        if (folder.size() < 2)
            continue;
        patterns << folder.toUtf8();
        QByteArray little, big;
        for (const QChar c : folder) {
            little.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
            big.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        }
        patterns << little << big;
    }
    QDirIterator it(image, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) {
            fail(QStringLiteral("не прочитан %1").arg(file.fileName()));
            continue;
        }
        const QByteArray bytes = file.readAll();
        for (const QByteArray &pattern : qAsConst(patterns)) {
            if (bytes.contains(pattern)) {
                fail(QStringLiteral("%1 хранит путь машины сборки").arg(file.fileName()));
                break;
            }
        }
    }
}

// Runs a program of the application folder and waits for it; false when it failed.
bool runProgram(const QString &app, const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(app + QLatin1Char('/') + program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        fail(QStringLiteral("%1 завершился с ошибкой").arg(program));
        return false;
    }
    return true;
}

// The models of the catalogue, built and saved by the editor from a macro.
void makeModels(const QString &root, const QString &sources, const QString &app)
{
    const QString models = root + QStringLiteral("/Модели");
    QDir().mkpath(models + QStringLiteral("/Мебель"));
    QDir().mkpath(models + QStringLiteral("/Декор"));
    QString folder = models;
    folder.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    const QString macro = QDir::temp().filePath(QStringLiteral("brv-models-%1.smac").arg(QCoreApplication::applicationPid()));
    QString reason;
    if (!brv::writeFileAtomically(macro, QByteArray("\xEF\xBB\xBF") + QStringLiteral("var Models = '%1/';\n").arg(folder).toUtf8()
                                             + readText(sources + QStringLiteral("/models.smac")).toUtf8(),
                                  &reason)) {
        fail(QStringLiteral("не записан %1: %2").arg(macro, reason));
        return;
    }
    runProgram(app, QStringLiteral("Brelvik"), {macro});
    QFile::remove(macro);
}

// Every model carries its preview, the picture the catalogue shows for it: the line drawing
// of its bodies in the axonometric view (the batch run that drew them has no viewer to take
// a picture with).
void drawModelPreviews(const QString &root)
{
    QDirIterator it(root + QStringLiteral("/Модели"), {QStringLiteral("*.xml"), QStringLiteral("*.bin")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int drawn = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        QString reason;
        Handle(TDocStd_Document) model;
        if (openDocumentFile(model, file, &reason).IsNull()) {
            fail(QStringLiteral("не прочитана модель %1: %2").arg(file, reason));
            continue;
        }
        const QImage picture = documentLinePicture(model, 300);
        if (picture.isNull() || !storeDocumentPreview(model, picture))
            fail(QStringLiteral("не построено изображение модели %1").arg(file));
        else if (!saveOcafDocument(model, file, &reason))
            fail(QStringLiteral("не записана модель %1: %2").arg(file, reason));
        else
            ++drawn;
        closeOcafDocument(model);
    }
    if (drawn == 0)
        fail(QStringLiteral("в папке моделей нет ни одной модели"));
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4) {
        say(QStringLiteral("вызов: brv_make_installation <образ> <исходные файлы> <папка программ>"));
        return 2;
    }
    const QString image = QDir(arguments.at(1)).absolutePath();
    const QString sources = QDir(arguments.at(2)).absolutePath();
    const QString app = QDir(arguments.at(3)).absolutePath();
    const QString root = QFileInfo(app).absolutePath();
    const int year = QDate::currentDate().year();
    QTimer boxes;
    watchBoxes(boxes);

    QDir(image).removeRecursively();
    QDir().mkpath(image + QStringLiteral("/app"));
    makeBaseDatabases(image, sources, year);
    copyTree(sources + QStringLiteral("/Прототипы"), image + QStringLiteral("/Прототипы"), false);
    drawPrototypePictures(image);
    // The starter material library names its pictures under "textures/" of the textures
    // folder, which the configuration tool sets to the installation's "Текстуры".
    copyTree(app + QStringLiteral("/textures"), image + QStringLiteral("/Текстуры/textures"), false);
    makeEditorSettings(image + QStringLiteral("/app"));
    makeCuttingDatabase(image + QStringLiteral("/app"), sources);
    brv::detachAllDatabases(brv::settingsDbPath(), false);
    brv::removeAllConnections();
    // Before anything is staged: the build's own installation starts from the same files.
    clearMachinePaths(image, year);

    // The build's own installation: the application folder's files first, so that the
    // editor drawing the models starts on the shipped settings.
    copyTree(image + QStringLiteral("/app"), app, true);
    makeModels(image, sources, app);
    drawModelPreviews(image);
    QDirIterator top(image, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    while (top.hasNext()) {
        const QString entry = top.next();
        if (top.fileName() == QLatin1String("app"))
            continue;
        if (top.fileInfo().isDir())
            copyTree(entry, root + QLatin1Char('/') + top.fileName(), true);
        else if (!QFileInfo::exists(root + QLatin1Char('/') + top.fileName()))
            copyFile(entry, root + QLatin1Char('/') + top.fileName());
    }
    runProgram(app, QStringLiteral("BrvConfig"), {QStringLiteral("silent")});
    checkNoMachinePaths(image, {QFileInfo(image).absolutePath(), QDir::cleanPath(sources + QStringLiteral("/../..")),
                                sources, root, app, QDir::homePath(),
                                QDir::tempPath() + QStringLiteral("/brv-models-")});
    return failures == 0 ? 0 : 1;
}
