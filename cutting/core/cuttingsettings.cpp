/*
 * Keeps the settings, the material library and the current file names in one process-wide state,
 * and moves the first two between that state and a database reached through a named Qt connection.
 * Stored settings pass from loadSettings to applySettings, which fills gaps with defaults and
 * refuses choices out of range. loadMaterials reads through the connection named by
 * setWorkDatabaseName, so that name has to be set first. Refused values become messages that wait
 * in a queue until takeRefusals collects them. The functions that build SQL only return text;
 * runBatch executes it.
 */
#include "cutting/core/cuttingsettings.h"

#include "database/data/rowsave.h"

#include "common/picturefile.h"
#include "common/storednumber.h"
#include "cutting/core/cuttingrecords.h"
#include "cutting/core/texturepictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QtMath>
#include <cmath>
#include <limits>

namespace cutting {

namespace {

struct State
{
    QHash<int, QVariant> settings;
    QVector<MaterialInfo> materials;
    // Serves both as the file path shown in messages and as the name of the Qt connection.
    QString workDatabase;
    QString specFile;
    QString lastSpec;
    BatchRunner runner;
    // Written when plainBatch fails and not cleared by a later success, so it tells something only
    // right after a false result.
    QString lastBatchError;
    // Messages noted since the program started; it is not emptied when they are collected, which
    // keeps a repeat from being shown again.
    QSet<QString> said;
    QStringList unsaid;
    std::function<void()> refusalListener;
};

State &state()
{
    // Built on the first call, so it is ready for other static objects too, whatever their
    // initialisation order.
    static State s;
    return s;
}

// Stands in for positions outside the library, and lends its colour and kerf to library rows whose
// own are unusable.
MaterialInfo defaultMaterial()
{
    MaterialInfo info;
    info.colour = QColor(222, 200, 160);   // light birch: dark labels read well on it
    info.name = QStringLiteral("По-умолчанию");
    info.cutWidth = 3;
    return info;
}

QVariant defaultSetting(int key)
{
    switch (key) {
    case CalculationLevelKey:
        return 1;
    case FirstCutKey:
        return 0;
    case TextureFolderKey:
        return QStringLiteral("C:/Didid/Текстуры/");
    default:
        return QStringLiteral("~/Didid/Текстуры/");
    }
}

QSqlDatabase workConnection()
{
    // With false the lookup does not open a closed connection; queries on it then simply fail.
    return QSqlDatabase::database(state().workDatabase, false);
}

// A whole number from minimum to maximum, as the settings tab and the table cells keep
// them; false for anything else a file may hold (text, fractions, out of range).
bool wholeNumberIn(const QVariant &value, int minimum, int maximum, int *number)
{
    // `*number` is written on success only, so after a false result the caller has to choose the
    // value itself.
    qint64 n = 0;
    if (brv::storedWhole(value, minimum, maximum, &n, brv::Fractions::Refused) != brv::StoredNumber::Read)
        return false;
    *number = int(n);
    return true;
}

QString refusedValue(const QString &what, const QVariant &value, int minimum, int maximum, const QVariant &used)
{
    QString shown = value.toString();
    if (shown.size() > 40)
        shown = shown.left(40) + QStringLiteral("…");
    return QStringLiteral("В рабочей базе данных %1 недопустимое значение: %2 «%3» (допустимо от %4 до %5). "
                          "Взято значение по умолчанию: %6.")
        .arg(state().workDatabase, what, shown)
        .arg(minimum)
        .arg(maximum)
        .arg(used.toString());
}

} // namespace

QStringList specTableStatements()
{
    // A table that already exists is left as it is, so a changed column list here reaches new
    // files only.
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS Lists(Nmb INTEGER PRIMARY KEY,Material INTEGER,X INTEGER,Y INTEGER,Cnt INTEGER, Left INTEGER, Rigth INTEGER, Top INTEGER, Bottom INTEGER,Description TEXT);"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS Parts(Nmb INTEGER PRIMARY KEY,Material INTEGER,X INTEGER,Y INTEGER,Cnt INTEGER, Rotate INTEGER,Description TEXT);"),
    };
}

QStringList workTableStatements()
{
    return specTableStatements() + QStringList{
        QStringLiteral("CREATE TABLE IF NOT EXISTS Rests(Nmb INTEGER PRIMARY KEY,Material INTEGER,X INTEGER,Y INTEGER,Cnt INTEGER, Left INTEGER, Rigth INTEGER, Top INTEGER, Bottom INTEGER,Description TEXT);"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS Settings(Nmb INTEGER PRIMARY KEY,Value TEXT);"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS Materials(Nmb INTEGER PRIMARY KEY,Name TEXT,Cutwidth INTEGER,Color TEXT,Texture TEXT,Cache BLOB);"),
    };
}

void setBatchRunner(BatchRunner runner)
{
    state().runner = std::move(runner);
}

bool runBatch(const QStringList &statements, const QString &connection)
{
    // An installed runner replaces plainBatch entirely, and lastBatchError() changes only if that
    // runner calls plainBatch. Setting an empty runner brings the direct route back.
    if (state().runner)
        return state().runner(statements, connection);
    return plainBatch(statements, connection);
}

bool plainBatch(const QStringList &statements, const QString &connection)
{
    // An empty batch succeeds before the connection is looked at, even if that is closed.
    if (statements.isEmpty())
        return true;
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isOpen()) {
        state().lastBatchError = QStringLiteral("%1\n%2").arg(connection, db.lastError().text());
        return false;
    }
    // The close runs its batch inside the save that guards it (database/data/rowsave.h).
    const bool own = !brv::saveHolds(connection);
    if (own)
        db.transaction();
    for (const QString &statement : statements) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            state().lastBatchError = statement + QLatin1Char('\n') + query.lastError().text();
            // Statements that ran before the failing one are undone here only if the batch opened
            // the transaction itself; inside an outer save, undoing them is left to that save.
            if (own)
                db.rollback();
            return false;
        }
    }
    if (own && !db.commit()) {
        // The error is read before the rollback, which may replace it on the connection.
        state().lastBatchError = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

QString lastBatchError()
{
    return state().lastBatchError;
}

QString sqlLiteral(const QString &text)
{
    // Inside an SQL literal a quote is written twice: l'eau becomes 'l''eau'.
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

void loadSettings(const QString &connection)
{
    runBatch(workTableStatements(), connection);
    // Stays empty when the query fails; applySettings still runs then, so each setting gets its
    // default.
    QHash<int, QVariant> loaded;
    QSqlQuery query(QSqlDatabase::database(connection, false));
    if (query.exec(QStringLiteral("SELECT * FROM Settings;"))) {
        // Keys past the five are ignored; one past 32 bits must not pass for a small one.
        while (query.next()) {
            const int key = brv::storedIntOr(query.value(0), CalculationLevelKey, MacTextureFolderKey, 0);
            if (key != 0)
                loaded.insert(key, query.value(1));
        }
    }
    applySettings(loaded);
}

void applySettings(const QHash<int, QVariant> &loaded)
{
    // The keys are walked as consecutive numbers, so a new setting must lie between these two ends
    // to be loaded, and likewise to be saved by settingsStatements.
    for (int key = CalculationLevelKey; key <= MacTextureFolderKey; ++key) {
        QVariant value = loaded.contains(key) ? loaded.value(key) : defaultSetting(key);
        // The level and the first cut are chosen among three buttons; any other stored
        // value is refused as the buttons would refuse it (a level of a million would run a
        // million passes).
        int choice = 0;
        if ((key == CalculationLevelKey || key == FirstCutKey) && loaded.contains(key)) {
            if (wholeNumberIn(value, 0, 2, &choice)) {
                value = choice; // "2.0" or 2.0 as stored is the choice 2
            } else {
                // A stored level of 7 becomes 1 and a stored first cut of 7 becomes 0. Only the
                // state changes here; the row in the database keeps its old value.
                const QVariant used = defaultSetting(key);
                noteRefusal(refusedValue(key == CalculationLevelKey ? QStringLiteral("уровень расчета")
                                                                    : QStringLiteral("первый пропил"),
                                         value, 0, 2, used));
                value = used;
            }
        }
        state().settings.insert(key, value);
    }
}

void noteRefusal(const QString &message)
{
    State &s = state();
    if (s.said.contains(message))
        return;
    // The message is queued before the listener is called, so the listener can collect it with
    // takeRefusals at once.
    s.said.insert(message);
    s.unsaid.append(message);
    if (s.refusalListener)
        s.refusalListener();
}

QStringList takeRefusals()
{
    QStringList taken;
    // The swap empties the queue in one step, while `said` still remembers the messages.
    taken.swap(state().unsaid);
    return taken;
}

void setRefusalListener(std::function<void()> listener)
{
    state().refusalListener = std::move(listener);
}

QStringList settingsStatements()
{
    // The delete and the inserts replace the whole table and belong in one batch: if they ran
    // singly, a failure after the delete would lose settings.
    QStringList list{QStringLiteral("DELETE FROM Settings;")};
    for (int key = CalculationLevelKey; key <= MacTextureFolderKey; ++key) {
        const QVariant value = state().settings.value(key);
        // The key is filled in first, so a percent sign in the value text is not taken for a place
        // marker.
        list << QStringLiteral("INSERT INTO Settings (Nmb, Value) VALUES (%1, %2);")
                    .arg(key)
                    .arg(sqlLiteral(value.isValid() ? value.toString() : QString()));
    }
    return list;
}

QStringList settingStatements(int key)
{
    // Replaces the row of one key and leaves the others alone, unlike settingsStatements. A key
    // without a value is written as empty text.
    const QVariant value = state().settings.value(key);
    return {QStringLiteral("DELETE FROM Settings WHERE Nmb = %1;").arg(key),
            QStringLiteral("INSERT INTO Settings (Nmb, Value) VALUES (%1, %2);")
                .arg(key)
                .arg(sqlLiteral(value.isValid() ? value.toString() : QString()))};
}

QHash<int, QString> storedSettingTexts(const QString &connection)
{
    QHash<int, QString> stored;
    QSqlQuery query(QSqlDatabase::database(connection, false));
    // Should a file hold a key twice, the later row wins, because insert overwrites. The texts are
    // returned as stored, with no defaults and no range check, so they may differ from
    // settingsHash().
    if (query.exec(QStringLiteral("SELECT Nmb, Value FROM Settings ORDER BY rowid;"))) {
        while (query.next()) {
            const int key = brv::storedIntOr(query.value(0), CalculationLevelKey, MacTextureFolderKey, 0);
            if (key != 0)
                stored.insert(key, query.value(1).toString());
        }
    }
    return stored;
}

QString settingTitle(int key)
{
    switch (key) {
    case CalculationLevelKey: return QStringLiteral("уровень расчета");
    case FirstCutKey: return QStringLiteral("первый пропил");
    case TextureFolderKey: return QStringLiteral("папка текстур (Windows)");
    case LinuxTextureFolderKey: return QStringLiteral("папка текстур (Linux)");
    default: return QStringLiteral("папка текстур (Mac)");
    }
}

QHash<int, QVariant> settingsHash()
{
    return state().settings;
}

void setSetting(const int &key, const QVariant &value)
{
    // Takes the value unchecked, without the range test of applySettings, and writes nothing to
    // the database.
    state().settings.insert(key, value);
}

int calculationLevel()
{
    // Before any settings are applied the missing value reads as 0, not as the default level 1.
    return state().settings.value(CalculationLevelKey).toInt();
}

int firstCutSetting()
{
    return state().settings.value(FirstCutKey).toInt();
}

QString textureFolder()
{
    return state().settings.value(TextureFolderKey).toString();
}

QString texturePath(const QString &file)
{
    // No texture stays an empty path; otherwise the result would be the folder itself.
    if (file.isEmpty())
        return QString();
    // Full paths as the file dialogs give them: "/..." here, "C:/..." (or "C:\...") and
    // "\\server\..." from files written on Windows. Anything else lies in the texture folder.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[/\\\\]"));
    if (file.startsWith(QLatin1Char('/')) || file.startsWith(QLatin1String("\\\\"))
        || drive.match(file).hasMatch())
        return file;
    // Joined without a separator, so the folder setting has to end in one, as the defaults do.
    return textureFolder() + file;
}

QStandardItemModel *materialsModel()
{
    static QStandardItemModel *model = new QStandardItemModel;
    return model;
}

void setMaterialTable(const QVector<MaterialInfo> &table)
{
    state().materials = table;
}

MaterialInfo materialInfo(const int &material)
{
    // An index outside the library is valid input and yields the default material with its kerf of
    // 3.
    if (material < 0 || material >= state().materials.size())
        return defaultMaterial();
    return state().materials.at(material);
}

QString materialName(const int &material)
{
    return materialInfo(material).name;
}

int materialCutWidth(const int &material)
{
    return materialInfo(material).cutWidth;
}

int lastMaterialIndex()
{
    // Gives -1 while the library is empty.
    return state().materials.size() - 1;
}

int materialKey(int material)
{
    // Folds every position outside the library into one key: with four materials 3 stays 3, while
    // 4 and -7 both become -1.
    return material >= 0 && material < state().materials.size() ? material : -1;
}

void loadMaterials()
{
    QSqlQuery query(workConnection());
    // Both early returns come before anything is cleared, so a failed query leaves the previous
    // library and list in place.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM Materials;")) || !query.next())
        return;
    const int count = brv::storedIntOr(query.value(0), 0, std::numeric_limits<int>::max(), 0);
    QVector<MaterialInfo> table(count);
    if (!query.exec(QStringLiteral("SELECT * FROM Materials;")))
        return;

    QStandardItemModel *model = materialsModel();
    model->clear();
    forgetTexturePictures();   // the library is read anew, and with it the pictures it names
    QString longest;
    int i = 0;
    while (i < count && query.next()) {
        // A material's index is its place in the reading order, not its Nmb. The columns are taken
        // by number from SELECT *, so they depend on the column order in workTableStatements.
        MaterialInfo &info = table[i++];
        info.colour.setNamedColor(query.value(3).toString());
        // A material made without choosing a colour looks like the default one: light, with
        // dark labels that read on it, as on paper.
        if (!info.colour.isValid())
            info.colour = defaultMaterial().colour;
        info.texture = texturePath(query.value(4).toString());
        info.name = query.value(1).toString();
        // The kerf cell keeps a whole number from 0 (an empty cell); a negative or absurd
        // one from the file would lay parts over each other or off the sheet.
        const QVariant kerf = query.value(2);
        if (kerf.isNull() || kerf.toString().trimmed().isEmpty()) {
            info.cutWidth = 0;
        } else if (!wholeNumberIn(kerf, 0, kMaxCellSize, &info.cutWidth)) {
            // An empty cell means a kerf of 0, but a refused one such as -2 or 2.5 gets the
            // default 3 and a message.
            info.cutWidth = defaultMaterial().cutWidth;
            noteRefusal(refusedValue(QStringLiteral("ширина пропила материала «%1»").arg(info.name), kerf, 0,
                                     kMaxCellSize, info.cutWidth));
        }
        if (info.name.size() > longest.size())
            longest = info.name;
        // The thumbnail kept in the file goes through the checked reader like any picture.
        QPixmap icon(16, 16);
        // The plain colour is painted first and remains the icon when the row has no thumbnail or
        // an unreadable one.
        icon.fill(info.colour);
        const QByteArray cache = query.value(5).toByteArray();
        if (!cache.isEmpty()) {
            QString problem;
            const QImage thumbnail = brv::readPictureData(cache, &problem);
            if (!thumbnail.isNull())
                icon = QPixmap::fromImage(thumbnail.copy(0, 0, 16, 16));
            else
                noteRefusal(QStringLiteral("Не удалось загрузить образец текстуры материала «%1» из рабочей базы "
                                           "данных:\n%2\n%3.")
                                .arg(info.name, QDir::toNativeSeparators(state().workDatabase), problem));
        }
        auto *item = new QStandardItem(QIcon(icon), info.name);
        item->setData(QSize(1, 20), Qt::SizeHintRole);
        model->appendRow(item);
    }
    // Set after the rows, because clear() leaves the model without a column 0 until the first row
    // is appended. The width is that of the name with the most characters, plus 50 pixels.
    model->setHeaderData(0, Qt::Horizontal,
                         QFontMetrics(QGuiApplication::font()).horizontalAdvance(longest) + 50,
                         Qt::UserRole);
    // The new table replaces the old one only now, so materialInfo answers from the old library
    // during the loop.
    setMaterialTable(table);
}

void rebuildTextureCache()
{
    QSqlDatabase db = workConnection();
    QSqlQuery select(db);
    if (!select.exec(QStringLiteral("SELECT Nmb,Texture FROM Materials;")))
        return;
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE Materials SET Cache = :aData WHERE Nmb = :Nmb;"));
    // One transaction holds all the updates, so they are committed together instead of row by row.
    db.transaction();
    while (select.next()) {
        // Stays empty when the picture cannot be read, which wipes the row's old thumbnail;
        // loadMaterials then falls back to the plain colour. The list model is not touched here
        // and shows new thumbnails after the next loadMaterials.
        QByteArray bytes;
        const QString path = texturePath(select.value(1).toString());
        const QImage image = texturePicture(path);
        if (!image.isNull()) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // Cuts out the top-left corner without scaling, the same 16 x 16 area that
            // loadMaterials takes back.
            image.copy(QRect(0, 0, 16, 16)).save(&buffer, "JPG", 100);
        }
        update.bindValue(QStringLiteral(":aData"), bytes);
        update.bindValue(QStringLiteral(":Nmb"), select.value(0)); // the key as stored, 64 bits
        update.exec();
    }
    db.commit();
}

QString workDatabaseName()
{
    return state().workDatabase;
}

void setWorkDatabaseName(const QString &path)
{
    // Only stores the name and opens nothing; later calls of workConnection() look up the
    // connection under it.
    state().workDatabase = path;
}

QString specFileName()
{
    return state().specFile;
}

void setSpecFileName(const QString &path)
{
    state().specFile = path;
}

QString lastSpecPath()
{
    return state().lastSpec;
}

void setLastSpecPath(const QString &path)
{
    state().lastSpec = path;
}

QTransform verticalTextTransform()
{
    static const QTransform transform = [] {
        // The cosine is 0 but for rounding, so the matrix takes (x, y) to (y, -x): the point (10,
        // 0) goes to (0, -10), and with y growing downwards text runs from bottom to top.
        const qreal c = qCos(qDegreesToRadians(-90.0));
        return QTransform(c, -1, 1, c, 0, 0);
    }();
    return transform;
}

float roundToStep(const float &value, const float &step)
{
    // A zero step means no rounding and also keeps the division below from dividing by zero.
    if (step == 0.0f)
        return value;
    // With a step of 5, 7.4 gives c = 5 and a remainder of 2.4, so the result is 5; 7.6 leaves 2.6
    // and gives 10. Exactly half, 7.5, stays at 5 because the comparison is strict.
    const float c = step * std::trunc(value / step);
    return value - c > step / 2.0f ? c + step : c;
}

} // namespace cutting
