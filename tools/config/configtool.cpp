#include "tools/config/configtool.h"
#include "common/sqlitecheck.h"

#include "common/appfolder.h"
#include "common/filewrite.h"

#include <QDate>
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
};

// Runs the updates in one transaction on the connection of the kind, opened on an existing
// file. A missing file is not created: the write fails with its message instead. True when
// the updates changed at least one row.
bool writeDatabase(int kind, const QString &file, const QString &failureText, const QList<Update> &updates)
{
    if (!QFileInfo(file).isFile() || !brv::regularFileProblem(file).isEmpty()) {
        warn(failureText);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(connectionName(kind), false);
    db.setDatabaseName(file);
    if (!db.open()) {
        warn(QStringLiteral("Ошибка при подключении к базе данных %1.").arg(file));
        return false;
    }
    bool ok = db.transaction();
    int changed = 0;
    for (const Update &update : updates) {
        if (!ok)
            break;
        QSqlQuery query(db);
        ok = query.prepare(update.sql);
        if (ok) {
            query.addBindValue(update.value);
            query.addBindValue(update.key);
            ok = query.exec();
        }
        if (ok)
            changed += qMax(0, query.numRowsAffected());
    }
    if (ok)
        ok = db.commit();
    if (!ok) {
        db.rollback();
        changed = 0;
        warn(failureText);
    }
    db.close();
    return ok && changed > 0;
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

bool writeSettingsDbPaths(const QString &root, const QString &programFolder)
{
    return writeDatabase(SettingsConnection, programFolder + QStringLiteral("/Settings.db"),
                         QStringLiteral("Не смогли записать настройки в Settings.db."),
                         {{QStringLiteral("UPDATE Settings SET value = ? WHERE id = ?"),
                           root + QStringLiteral("/Текстуры/"), 1}});
}

bool writeCuttingDbPaths(const QString &root, const QString &programFolder)
{
    return writeDatabase(CuttingConnection, programFolder + QStringLiteral("/Cutting.db"),
                         QStringLiteral("Не смогли записать настройки в Cutting.db."),
                         {{QStringLiteral("UPDATE Settings SET Value = ? WHERE Nmb = ?"),
                           root + QStringLiteral("/Текстуры/"), 3}});
}

bool writeBasePaths(const QString &root, int year)
{
    const QString sql = QStringLiteral("UPDATE CurrentPath SET Path = ? WHERE Name = ?");
    return writeDatabase(BaseConnection, root + QLatin1Char('/') + yearFile(year),
                         QStringLiteral("Не смогли записать настройки в База%1.db.").arg(year),
                         {{sql, root + QStringLiteral("/Модели/"), QStringLiteral("ModelsPath")},
                          {sql, root + QStringLiteral("/Проекты%1/").arg(year), QStringLiteral("CustPrjPath")},
                          {sql, root + QStringLiteral("/Прототипы/"), QStringLiteral("ProtoPath")}});
}

QList<int> baseYears(const QString &root)
{
    static const QRegularExpression yearly(QStringLiteral("^База(\\d{4})\\.db$"));
    QList<int> years{QDate::currentDate().year()};
    const QStringList files = QDir(root).entryList({QStringLiteral("База*.db")}, QDir::Files);
    for (const QString &file : files) {
        const QRegularExpressionMatch match = yearly.match(file);
        const int year = match.hasMatch() ? match.captured(1).toInt() : 0;
        if (year > 0 && !years.contains(year))
            years.append(year);
    }
    std::sort(years.begin(), years.end());
    return years;
}

int run(const QStringList &arguments)
{
    const QString programFolder = QDir(brv::applicationDir()).absolutePath();
    const QString root = installationRoot(programFolder);
    const bool silent = arguments.value(0) == QLatin1String("silent");
    failures() = FailureReport{silent, 0};
    Report report;

    if (writeConfigFile(root, programFolder))
        report.written << QStringLiteral("Brelvik.cfg");

    addConnectionOfKind(SettingsConnection);
    if (writeSettingsDbPaths(root, programFolder))
        report.written << QStringLiteral("Settings.db");
    removeSettingsConnection();

    addConnectionOfKind(CuttingConnection);
    if (writeCuttingDbPaths(root, programFolder))
        report.written << QStringLiteral("Cutting.db");
    removeConnectionOfKind(CuttingConnection);

    for (const int year : baseYears(root)) {
        addConnectionOfKind(BaseConnection);
        if (writeBasePaths(root, year))
            report.written << yearFile(year);
        removeConnectionOfKind(BaseConnection);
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
