#include "tools/config/configtool.h"
#include "common/sqlitecheck.h"

#include "common/appfolder.h"
#include "common/errortext.h"
#include "common/filewrite.h"
#include "common/configpaths.h"

#include <QDate>
#include <QFile>
#include <QSqlError>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>

namespace configtool {

namespace {

// How the failures of a run reach the user: in warning boxes, or, for a silent run that
// nobody watches (an installer, a build), as lines on standard error; either way counted,
// so that a silent run can end with a status that says so.
struct FailureReport
{
    bool silent = false;
    int count = 0;
};

FailureReport &failures()
{
    static FailureReport report;
    return report;
}

QString connectionName(int kind)
{
    switch (kind) {
    case SettingsConnection:
        return QStringLiteral("mySettingsConnect");
    case BaseConnection:
        return QStringLiteral("myStBaseConnect");
    case CuttingConnection:
        return QStringLiteral("myCuttingConnect");
    default:
        return QString();
    }
}

void warn(const QString &text)
{
    ++failures().count;
    if (failures().silent) {
        std::fputs(QStringLiteral("BrvConfig: %1\n").arg(text).toUtf8().constData(), stderr);
        std::fflush(stderr);
        return;
    }
    QMessageBox::warning(nullptr, QStringLiteral("Ошибка"), text, QMessageBox::Ok);
}

struct Update
{
    QString sql;
    QVariant value;
    QVariant key;
    // Run when the update found no row (with the same two values): the row the program
    // would read is added. Empty: a missing row fails the write.
    QString insert = QString();
};

// One database's write, its updates run in a transaction left open until the run has
// written everything: then every file commits, or, when any write failed, none does.
struct PendingWrite
{
    QString connection;
    QString file;
    QString shownName; // "Settings.db", "База2026.db"
    bool open = false;
};

// Runs the updates in one transaction on the connection, opened on an existing file, and
// leaves it open (pending->open) for the commit. A missing file is not created: the write
// fails with its message instead. Every update must reach its row (or add it): one that
// finds nothing to write fails the whole write, which then changes nothing and says so
// with the reason. True when everything was written.
bool beginWrite(PendingWrite *pending, const QString &failureText, const QList<Update> &updates)
{
    const QString &file = pending->file;
    if (!QFileInfo(file).isFile() || !brv::regularFileProblem(file).isEmpty()) {
        warn(failureText);
        return false;
    }
    // A file there that is no sound database (or has a hot journal not its own) is said with
    // the reason, before it is written.
    const QString problem = brv::sqliteFileProblem(file);
    if (!problem.isEmpty()) {
        warn(brv::withReasonSentence(failureText, problem));
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(pending->connection, false);
    db.setDatabaseName(file);
    if (!db.open()) {
        warn(QStringLiteral("Ошибка при подключении к базе данных %1.").arg(file));
        return false;
    }
    QString reason;
    bool ok = db.transaction();
    if (!ok)
        reason = brv::russianErrorText(db.lastError());
    for (const Update &update : updates) {
        if (!ok)
            break;
        const auto exec = [&](const QString &sql) {
            QSqlQuery query(db);
            if (!query.prepare(sql) || (query.addBindValue(update.value), query.addBindValue(update.key), !query.exec())) {
                reason = brv::russianErrorText(query.lastError());
                return -1;
            }
            return qMax(0, query.numRowsAffected());
        };
        int rows = exec(update.sql);
        if (rows == 0 && !update.insert.isEmpty())
            rows = exec(update.insert);
        ok = rows > 0;
    }
    if (!ok) {
        db.rollback();
        db.close();
        warn(brv::withReasonSentence(failureText, reason));
        return false;
    }
    pending->open = true;
    return true;
}

// Commits (or rolls back) a write begun; true when it was committed.
bool finishWrite(PendingWrite *pending, bool commit, const QString &failureText)
{
    if (!pending->open)
        return false;
    pending->open = false;
    QSqlDatabase db = QSqlDatabase::database(pending->connection, false);
    bool ok = commit && db.commit();
    QString reason;
    if (commit && !ok)
        reason = brv::russianErrorText(db.lastError());
    if (!ok)
        db.rollback();
    db.close();
    if (commit && !ok)
        warn(brv::withReasonSentence(failureText, reason));
    return ok;
}

bool writeDatabase(int kind, const QString &file, const QString &failureText, const QList<Update> &updates)
{
    PendingWrite pending{connectionName(kind), file, QFileInfo(file).fileName()};
    return beginWrite(&pending, failureText, updates) && finishWrite(&pending, true, failureText);
}

QString yearFile(int year)
{
    return QStringLiteral("База%1.db").arg(year);
}

} // namespace

void addConnectionOfKind(int kind)
{
    const QString name = connectionName(kind);
    if (!name.isEmpty())
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
}

void removeConnectionOfKind(int kind)
{
    const QString name = connectionName(kind);
    if (!name.isEmpty())
        QSqlDatabase::removeDatabase(name);
}

void removeSettingsConnection()
{
    removeConnectionOfKind(SettingsConnection);
}

QString installationRoot(const QString &programFolder)
{
    QDir dir(programFolder);
    if (!dir.cdUp())
        return programFolder;
    return dir.absolutePath();
}

QString unwritablePathText(const QString &root)
{
    // Every path the tool writes starts with the root: a root that the paths file cannot
    // hold would be read back cut, as another folder.
    const QString problem = brv::configPathProblem(root);
    if (problem.isEmpty())
        return QString();
    return QStringLiteral("Путь к папке установки нельзя записать в Brelvik.cfg: %1.\n%2\n\n"
                          "Настройки путей не записаны. Установите программу в папку, имя которой "
                          "не содержит таких символов.")
        .arg(problem, brv::shownConfigPath(root));
}

bool writeConfigFile(const QString &root, const QString &programFolder)
{
    const QString path = programFolder + QStringLiteral("/Brelvik.cfg");
    const QString text = root + QStringLiteral("/Модели/\n") + root
                         + QStringLiteral("/Прототипы/Шкафы-купе/kupe.db\n") + root
                         + QStringLiteral("/Прототипы/Общие элементы/share.db\n");
    // The old file stays whole unless the new one is on the disk.
    QString reason;
    if (brv::writeFileAtomically(path, text.toUtf8(), &reason))
        return true;
    warn(QStringLiteral("Не удалось получить доступ к файлу:\n%1.\n%2").arg(path, brv::reasonSentence(reason)));
    return false;
}

// The texture folder goes where the programs read it (the editor's setting 1, the cutting
// program's setting 3, by which both resolve texture names on every system) and onto the
// Linux tab of each settings page (11 and 4), which the running system shows and from
// which the cutting program's list dialogs start. A row the file lacks is added, as the
// program would read it.
namespace {

// What one database's write is: its file, its message and its updates.
struct WritePlan
{
    int kind;
    QString file;
    QString failureText;
    QList<Update> updates;
};

WritePlan settingsPlan(const QString &root, const QString &programFolder)
{
    const QString update = QStringLiteral("UPDATE Settings SET value = ? WHERE id = ?");
    const QString insert = QStringLiteral("INSERT INTO Settings (value, id) VALUES (?, ?)");
    const QString folder = root + QStringLiteral("/Текстуры/");
    return {SettingsConnection, programFolder + QStringLiteral("/Settings.db"),
            QStringLiteral("Не смогли записать настройки в Settings.db."),
            {{update, folder, 1, insert}, {update, folder, 11, insert}}};
}

WritePlan cuttingPlan(const QString &root, const QString &programFolder)
{
    const QString update = QStringLiteral("UPDATE Settings SET Value = ? WHERE Nmb = ?");
    const QString insert = QStringLiteral("INSERT INTO Settings (Value, Nmb) VALUES (?, ?)");
    const QString folder = root + QStringLiteral("/Текстуры/");
    return {CuttingConnection, programFolder + QStringLiteral("/Cutting.db"),
            QStringLiteral("Не смогли записать настройки в Cutting.db."),
            {{update, folder, 3, insert}, {update, folder, 4, insert}}};
}

WritePlan basePlan(const QString &root, int year)
{
    const QString sql = QStringLiteral("UPDATE CurrentPath SET Path = ? WHERE Name = ?");
    const QString insert = QStringLiteral("INSERT INTO CurrentPath (Path, Name) VALUES (?, ?)");
    return {BaseConnection, root + QLatin1Char('/') + yearFile(year),
            QStringLiteral("Не смогли записать настройки в База%1.db.").arg(year),
            {{sql, root + QStringLiteral("/Модели/"), QStringLiteral("ModelsPath"), insert},
             {sql, root + QStringLiteral("/Проекты%1/").arg(year), QStringLiteral("CustPrjPath"), insert},
             {sql, root + QStringLiteral("/Прототипы/"), QStringLiteral("ProtoPath"), insert}}};
}

bool writePlanned(const WritePlan &plan)
{
    return writeDatabase(plan.kind, plan.file, plan.failureText, plan.updates);
}

} // namespace

bool writeSettingsDbPaths(const QString &root, const QString &programFolder)
{
    return writePlanned(settingsPlan(root, programFolder));
}

bool writeCuttingDbPaths(const QString &root, const QString &programFolder)
{
    return writePlanned(cuttingPlan(root, programFolder));
}

bool writeBasePaths(const QString &root, int year)
{
    return writePlanned(basePlan(root, year));
}

QList<int> baseYears(const QString &root)
{
    static const QRegularExpression yearly(QStringLiteral("^База(\\d{4})\\.db$"));
    QList<int> years;
    const QStringList files = QDir(root).entryList({QStringLiteral("База*.db")}, QDir::Files);
    for (const QString &file : files) {
        const QRegularExpressionMatch match = yearly.match(file);
        const int year = match.hasMatch() ? match.captured(1).toInt() : 0;
        if (year > 0 && !years.contains(year))
            years.append(year);
    }
    // A new year's database is made by the database program when it first starts in that
    // year: until then there is nothing to write. Only an installation without any yearly
    // database lacks the current year's.
    if (years.isEmpty())
        years.append(QDate::currentDate().year());
    std::sort(years.begin(), years.end());
    return years;
}

QStringList missingParts(const QString &root, const QString &programFolder)
{
    const int year = baseYears(root).constLast();
    const QString projects = QStringLiteral("Проекты%1").arg(year);
    struct Part
    {
        QString path;
        QString shown;
        bool folder;
    };
    const QList<Part> parts = {
        {root + QLatin1Char('/') + yearFile(year), QStringLiteral("база данных «%1»").arg(yearFile(year)), false},
        {root + QStringLiteral("/Прототипы/prototypes.db"), QStringLiteral("база данных «Прототипы/prototypes.db»"), false},
        {root + QLatin1Char('/') + projects + QStringLiteral("/customers.db"),
         QStringLiteral("база данных «%1/customers.db»").arg(projects), false},
        {programFolder + QStringLiteral("/Settings.db"), QStringLiteral("база данных «Settings.db» в папке программ"), false},
        {programFolder + QStringLiteral("/Cutting.db"), QStringLiteral("база данных «Cutting.db» в папке программ"), false},
        {root + QStringLiteral("/Модели"), QStringLiteral("папка «Модели»"), true},
        {root + QStringLiteral("/Прототипы"), QStringLiteral("папка «Прототипы»"), true},
        {root + QLatin1Char('/') + projects, QStringLiteral("папка «%1»").arg(projects), true},
        {root + QStringLiteral("/Текстуры"), QStringLiteral("папка «Текстуры»"), true},
    };
    QStringList missing;
    for (const Part &part : parts) {
        const QFileInfo info(part.path);
        if (part.folder ? !info.isDir() : !info.isFile())
            missing << part.shown;
    }
    return missing;
}

QString incompleteInstallationText(const QString &root, const QStringList &missing)
{
    return QStringLiteral("Установка неполная: в папке установки %1 нет:\n%2\n\nПрограммы ищут базы данных и папки "
                          "рядом с папкой программ. Скопируйте установку целиком (папку, в которой лежит папка "
                          "программ, со всем её содержимым) и снова запустите BrvConfig.")
        .arg(QDir::toNativeSeparators(root), QStringLiteral("- ") + missing.join(QStringLiteral(";\n- ")) + QLatin1Char('.'));
}

int run(const QStringList &arguments)
{
    const QString programFolder = QDir(brv::applicationDir()).absolutePath();
    const QString root = installationRoot(programFolder);
    const bool silent = arguments.value(0) == QLatin1String("silent");
    failures() = FailureReport{silent, 0};
    Report report;

    const QString refused = unwritablePathText(root);
    if (!refused.isEmpty()) {
        warn(refused);
        return 1;
    }

    // An installation copied in part (the program folder alone, say) is said whole, in one
    // message, before the writes: a write of a missing database says only that it could not
    // write, not why nor what else is missing. What is there is still written.
    const QStringList missing = missingParts(root, programFolder);
    if (!missing.isEmpty()) {
        const QString text = incompleteInstallationText(root, missing);
        warn(silent ? QString(text).replace(QStringLiteral("\n\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '))
                    : text);
    }

    // The installation is moved whole or not at all: every database's updates are made in a
    // transaction kept open, the paths file is written, and only then does every database
    // commit; a write that fails rolls every other back (and the paths file, when a commit
    // fails after it was written), so that no program reads half the new places. A database
    // that is missing was said above and has nothing to move.
    QList<WritePlan> plans{settingsPlan(root, programFolder), cuttingPlan(root, programFolder)};
    for (const int year : baseYears(root))
        plans << basePlan(root, year);
    QList<PendingWrite> pending;
    bool failed = false;
    for (const WritePlan &plan : qAsConst(plans)) {
        PendingWrite write{connectionName(plan.kind) + QStringLiteral("-") + QString::number(pending.size()), plan.file,
                           QFileInfo(plan.file).fileName()};
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), write.connection);
        if (!QFileInfo::exists(plan.file) && !missing.isEmpty()) {
            warn(plan.failureText);
        } else if (!beginWrite(&write, plan.failureText, plan.updates)) {
            failed = true;
        }
        pending << write;
    }
    const QString configPath = programFolder + QStringLiteral("/Brelvik.cfg");
    QFile oldConfig(configPath);
    const bool hadConfig = QFileInfo(configPath).isFile() && oldConfig.open(QIODevice::ReadOnly);
    const QByteArray oldConfigText = hadConfig ? oldConfig.readAll() : QByteArray();
    oldConfig.close();
    if (!failed && writeConfigFile(root, programFolder))
        report.written << QStringLiteral("Brelvik.cfg");
    else
        failed = true;
    for (int i = 0; i < pending.size(); ++i) {
        if (!pending[i].open)
            continue;
        if (finishWrite(&pending[i], !failed, plans.at(i).failureText)) {
            report.written << pending.at(i).shownName;
        } else if (!failed) {
            // A commit that fails after others: the paths file goes back to what it was.
            failed = true;
            if (hadConfig)
                brv::writeFileAtomically(configPath, oldConfigText);
            else
                QFile::remove(configPath);
            report.written.removeAll(QStringLiteral("Brelvik.cfg"));
        }
    }
    for (const PendingWrite &write : qAsConst(pending))
        QSqlDatabase::removeDatabase(write.connection);
    if (failed) {
        warn(report.written.size() <= 0
                 ? QStringLiteral("Установка не перенесена: ни одна настройка путей не записана.")
                 : QStringLiteral("Установка перенесена не полностью: пути записаны только в %1.")
                       .arg(report.written.join(QStringLiteral(", "))));
        report.written.clear();
    }

    if (silent)
        return failures().count == 0 ? 0 : 1;
    const QString text = report.written.isEmpty()
                             ? QStringLiteral("Настройки путей проекта ВОРПЕЛЬ не записаны.")
                             : QStringLiteral("Завершена базовая настройка путей проекта ВОРПЕЛЬ.\n\nЗаписаны пути в:\n%1")
                                   .arg(report.written.join(QLatin1Char('\n')));
    QMessageBox::information(nullptr, QStringLiteral("Информация"), text, QMessageBox::Ok);
    return 0;
}

} // namespace configtool
