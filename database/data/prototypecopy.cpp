/*
 * Copies a prototype as a set of rows under new keys, and deletes one together with the files it
 * alone uses. The copy reads the source first, gathers its inserts in one SqlBatch, copies files
 * when the library changes, and hands the batch to saveRows, which settles the new keys and writes
 * everything in one transaction. Deletion goes the other way round: it notes the files while the
 * Proto row still names them, deletes the rows, and then removes the files. Both work on the guide
 * connection and on folders under protoPath().
 */
#include "database/data/prototypecopy.h"
#include "common/storednumber.h"
#include "common/filewrite.h"

#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "database/data/queryhelpers.h"
#include "database/data/rowsave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlRecord>

namespace brv {

using namespace detail;

namespace {

// The columns of a parameter row as the copy reads and writes them, by name.
const char *const kParColumns = "ParID,ProtoID,ParSort,ParName,ParPromt,ParType,DefValue,MinValue,MaxValue";
// Positions in kParColumns, counted from 0: ParID is 0 and ParType is 5. The copy also relies on
// there being nine columns with ParID and ProtoID first, so a change to that list has to be
// carried into these numbers, the loop bounds and the nine placeholders of the insert.
enum ParColumn { ParKey, ParType = 5 };

// A free name for the picture in the target folder: p.png, then p1.png, p2.png, ...
QString freePictureName(const QString &folder, const QString &name)
{
    QString candidate = name;
    // The base ends at the first dot and the suffix starts after the last, so a taken a.b.png is
    // tried next as a1.png.
    const QString base = name.section(QLatin1Char('.'), 0, 0);
    const QString suffix = name.section(QLatin1Char('.'), -1);
    // The folder is joined to the name as it is and must end with a slash.
    for (int n = 1; QFileInfo::exists(folder + candidate); ++n)
        candidate = base + QString::number(n) + QLatin1Char('.') + suffix;
    return candidate;
}

// A free name for a macro: m, then m1, m12, m123, ... (each try extends the previous one).
QString freeMacroName(const QString &folder, const QString &name)
{
    QString candidate = name;
    for (int n = 1; QFileInfo::exists(folder + candidate + QStringLiteral(".smac")); ++n)
        candidate += QString::number(n);
    // Returned without ".smac", because the macro columns of Proto hold the bare name and the
    // suffix is added wherever a file path is built.
    return candidate;
}

// A NULL arrives in the copy as an empty text (a null QString would bind as NULL).
QVariant textOrEmpty(const QVariant &value)
{
    // Other values are bound as text too: a number 5 goes in as '5', and the type of the column
    // decides how it is stored.
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value.toString());
}

} // namespace

// Files are copied before the batch is saved, so a folder or file that cannot be written returns
// false with the database unchanged.
bool copyPrototype(const int &protoId, const QString &targetLib)
{
    const QString conn = guideConnection();

    // The source's library and files; a prototype that does not exist cannot be copied.
    QString sourceLib, picture, calcMacro, objectMacro;
    {
        // The block ends the query, and with it the read on the database, before the save opens
        // its write transaction.
        QSqlQuery q = query(conn);
        if (!run(q, QStringLiteral("SELECT ProtoLibName,ProtoPic,ProtoDMacro,ProtoOMacro FROM Proto WHERE ProtoID = ?;"), {protoId})
            || !q.next())
            return false;
        sourceLib = q.value(0).toString();
        picture = q.value(1).toString();
        calcMacro = q.value(2).toString();
        objectMacro = q.value(3).toString();
    }

    bool found = false;
    // MAX without GROUP BY yields a row even for an empty table, so `found` is false here when the
    // statement itself fails. With 41 as the largest ProtoID the copy starts out with 42.
    const QVariant maxKey = firstValue(conn, QStringLiteral("SELECT MAX(ProtoID)+1 FROM Proto;"), {}, &found);
    if (!found)
        return false;
    // The keys of the copy are taken here and settled in the save's transaction: a prototype,
    // parameter or value another window stores meanwhile under one of them moves the copy's
    // row to the next free key, with every row that names it.
    const auto newKey = [](const char *table, const char *field, qint64 key) {
        // The table named in a NewKey is the one that owns the key, not the one being inserted
        // into. Child rows bind the Proto key as their ProtoID, and since saveRows looks moves up
        // by table and key, a prototype moved from 42 to 43 takes its parameters and details
        // along. Binding the plain number in one of the statements would leave that row behind
        // under 42.
        NewKey taken;
        taken.table = QLatin1String(table);
        taken.keyField = QLatin1String(field);
        taken.key = key;
        return newKeyValue(taken);
    };
    const QVariant newId = newKey("Proto", "ProtoID", maxKey.toLongLong());

    SqlBatch batch;
    // ProtoSort is worked out when the statement runs inside the save: a target library whose
    // largest number is 7 gives 8, and one without prototypes gives MAX = NULL, which IfNull turns
    // into '' and the case into '1'. The file names are copied as they stand and replaced by a
    // later UPDATE if the library changes.
    batch.append(SqlStatement(
        QStringLiteral("INSERT INTO Proto (ProtoID,ProtoLibName,ProtoSort,ProtoName,ProtoPic,ProtoDMacro,ProtoOMacro) SELECT "
                       "? AS ProtoID, ? AS ProtoLibName, (case when IfNull((SELECT MAX(ProtoSort)+1 FROM Proto WHERE ProtoLibName = ?),'') = '' "
                       "then '1' else (SELECT MAX(ProtoSort)+1 FROM Proto WHERE ProtoLibName = ?) end) AS "
                       "ProtoSort,ProtoName,ProtoPic,ProtoDMacro,ProtoOMacro FROM Proto WHERE ProtoID = ?;"),
        {newId, targetLib, targetLib, targetLib, protoId}));

    // Parameters with their allowed values under new keys.
    qint64 nextParId = brv::storedLongOr(firstValue(conn, QStringLiteral("SELECT MAX(ParID)+1 FROM ProtoPar;")),
                                          brv::kLeastLong, brv::kMostLong, 0);
    // Source rows by the ParID proposed for their copy. The row itself keeps the old ParID and
    // ProtoID, which the matching of allowed values below needs; QMap then walks the copies in the
    // order they were read.
    QMap<qint64, QVariantList> parameters;
    {
        QSqlQuery q = query(conn);
        if (run(q, QStringLiteral("SELECT %1 FROM ProtoPar WHERE ProtoPar.ProtoID = ?").arg(QLatin1String(kParColumns)),
                {protoId})) {
            while (q.next()) {
                QVariantList row;
                for (int c = 0; c < 9; ++c)
                    row << q.value(c);
                parameters.insert(nextParId++, row);
            }
        }
    }
    qint64 nextValueId = brv::storedLongOr(
        firstValue(conn, QStringLiteral("SELECT MAX(ProtoParSubstID)+1 FROM ProtoParSubst;")), brv::kLeastLong, brv::kMostLong, 0);
    // Allowed values by their proposed new key. In each row, index 1 is the ParID of the source
    // parameter and 2 to 4 are SubstSort, TValue and Value.
    QMap<qint64, QVariantList> values;
    {
        QSqlQuery q = query(conn);
        if (run(q, QStringLiteral("SELECT ProtoParSubstID,ProtoPar.ParID,SubstSort,TValue,Value FROM ProtoParSubst INNER JOIN "
                                  "ProtoPar ON ProtoPar.ParID = ProtoParSubst.ParID WHERE ProtoPar.ProtoID = ? AND "
                                  "ProtoPar.ParType = '4';"),
                {protoId})) {
            while (q.next()) {
                QVariantList row;
                for (int c = 0; c < 5; ++c)
                    row << q.value(c);
                values.insert(nextValueId++, row);
            }
        }
    }
    // Joins the two maps through the old ParID. If source parameters 12 and 13 are given 101 and
    // 102, a value row that holds 13 at index 1 is written with ParID 102.
    for (auto p = parameters.constBegin(); p != parameters.constEnd(); ++p) {
        const QVariantList &src = p.value();
        const QVariant parameter = newKey("ProtoPar", "ParID", p.key());
        QVariantList bound{parameter, newId};
        // Starts at 2 because indexes 0 and 1 hold the source's ParID and ProtoID, already
        // replaced by the two new keys in `bound`.
        for (int c = 2; c < 9; ++c)
            bound << textOrEmpty(src.at(c));
        batch.append(SqlStatement(
            QStringLiteral("INSERT INTO ProtoPar (%1) VALUES(?,?,?,?,?,?,?,?,?)").arg(QLatin1String(kParColumns)), bound));
        // Values were read for parameters of type 4 alone, so the others have nothing to look for.
        if (src.at(ParType).toInt() != 4)
            continue;
        for (auto v = values.constBegin(); v != values.constEnd(); ++v) {
            // Both sides are source keys; comparing with p.key() would match the wrong rows, as
            // that is the new ParID.
            if (v.value().at(1) != src.at(ParKey))
                continue;
            batch.append(SqlStatement(QStringLiteral("INSERT INTO ProtoParSubst (ProtoParSubstID,ParID,SubstSort,TValue,Value) "
                                                     "VALUES(?,?,?,?,?)"),
                                      {newKey("ProtoParSubst", "ProtoParSubstID", v.key()), parameter, textOrEmpty(v.value().at(2)),
                                       textOrEmpty(v.value().at(3)), textOrEmpty(v.value().at(4))}));
        }
    }

    // The new key comes first because its placeholder stands in the SELECT list, ahead of the one
    // in WHERE. These tables are copied inside the database, so a NULL stays NULL here, unlike in
    // the parameter rows that pass through textOrEmpty.
    const QVariantList keys{newId, protoId};
    batch << SqlStatement(QStringLiteral("INSERT INTO ProtoExpress (ProtoID,ExpSort,Code,Formula,Comment) SELECT ? AS "
                                         "ProtoID,ExpSort,Code,Formula,Comment FROM ProtoExpress WHERE ProtoID = ?;"),
                          keys)
          << SqlStatement(QStringLiteral("INSERT INTO ProtoDet (ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,SpD,KrCode,LKr,LBk,"
                                         "DCnt,XZ,YZ,ZZ,SpZ,ZCnt,CB1,CB2,CB3,CB4,CB5,CB6,CB7,CB8,CB9,CB10) SELECT ? AS ProtoID,"
                                         "SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,SpD,KrCode,LKr,LBk,DCnt,XZ,YZ,ZZ,SpZ,ZCnt,CB1,"
                                         "CB2,CB3,CB4,CB5,CB6,CB7,CB8,CB9,CB10 FROM ProtoDet WHERE ProtoID = ?;"),
                          keys)
          << SqlStatement(QStringLiteral("INSERT INTO ProtoTDet (ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,DCnt,DCalcType) "
                                         "SELECT ? AS ProtoID,SortD,DCh,DetName,PMatID,RMatID,XD,YD,ZD,DCnt,DCalcType FROM "
                                         "ProtoTDet WHERE ProtoID = ?;"),
                          keys)
          << SqlStatement(QStringLiteral("INSERT INTO ProtoFurn (ProtoID,SortD,FCh,PMatID,RMatID,UnID,FCount) SELECT ? AS ProtoID,"
                                         "SortD,FCh,PMatID,RMatID,UnID,FCount FROM ProtoFurn WHERE ProtoID = ?;"),
                          keys)
          << SqlStatement(QStringLiteral("INSERT INTO ProtoCalc (ProtoID,Code,CalcName,Formula) SELECT ? AS ProtoID,Code,CalcName,"
                                         "Formula FROM ProtoCalc WHERE ProtoID = ?;"),
                          keys);

    // Within one library the copy keeps the file names, and both prototypes then share the same
    // files. That is why deletePrototype looks for other users of a file before removing it.
    if (sourceLib != targetLib) {
        const QString targetFolder = protoPath() + protoSubPath(targetLib);
        const QString sourceFolder = protoPath() + protoSubPath(sourceLib);
        // mkpath also succeeds when the folder is already there.
        if (!QDir().mkpath(targetFolder))
            return false;
        auto copyFile = [](const QString &from, const QString &to) { return copyFileAtomically(from, to); };
        // A picture that is named but not on disk does not stop the copy; its name is carried over
        // unchanged.
        if (!picture.isEmpty() && QFileInfo::exists(sourceFolder + picture)) {
            const QString name = freePictureName(targetFolder, picture);
            if (!copyFile(sourceFolder + picture, targetFolder + name))
                return false;
            picture = name;
        }
        // Pointers let the new name land in calcMacro or objectMacro, where the UPDATE below picks
        // it up. The macros are copied one after the other, so the second search sees the first
        // file: if both are named m and the folder is empty, they become m and m1.
        for (QString *macro : {&calcMacro, &objectMacro}) {
            if (macro->isEmpty() || !QFileInfo::exists(sourceFolder + *macro + QStringLiteral(".smac")))
                continue;
            const QString name = freeMacroName(targetFolder, *macro);
            if (!copyFile(sourceFolder + *macro + QStringLiteral(".smac"), targetFolder + name + QStringLiteral(".smac")))
                return false;
            *macro = name;
        }
        // Has to follow the Proto insert in the batch, since it changes the row that insert
        // creates. It binds the same newId, so it still finds the row if the key was moved.
        batch << SqlStatement(QStringLiteral("UPDATE Proto SET ProtoLibName = ?,ProtoPic = ?,ProtoDMacro = ?, ProtoOMacro = ? "
                                             "WHERE ProtoID = ?"),
                              {targetLib, textOrEmpty(picture), textOrEmpty(calcMacro), textOrEmpty(objectMacro), newId});
    }
    // The statements in `before` run in order in one transaction, and the first that fails rolls
    // all of them back.
    RowSave save;
    save.before = batch;
    return stored(saveRows(conn, save, nullptr, QStringLiteral("справочник прототипов")));
}

// Success and failure both come back as text; there is no separate flag for the caller to test.
QString deletePrototype(const int &protoId)
{
    const QString conn = guideConnection();
    QString report;

    // Files that no other prototype of the library names; removed only after the rows are gone.
    const QString folder = QFileInfo(protoPath() + protoLibraryFileName(protoId)).path() + QLatin1Char('/');
    // One kind of file a prototype can name: the Proto column with the name, the suffix that
    // completes it on disk, and the UTF-8 report line whose %1 takes the path.
    struct FileKind
    {
        const char *column;
        const char *suffix;
        const char *line;
    };
    // Same order as the columns of the SELECT below, because q.value(i) is paired with kinds[i].
    const FileKind kinds[3] = {{"ProtoPic", "", "Удалили эскиз объекта:\n%1\n"},
                               {"ProtoDMacro", ".smac", "Удалили макро расчетов:\n%1\n"},
                               {"ProtoOMacro", ".smac", "Удалили макро объекта:\n%1\n"}};
    QList<QPair<QString, QString>> toRemove; // file, report line
    {
        QSqlQuery q = query(conn);
        if (run(q, QStringLiteral("SELECT ProtoPic,ProtoDMacro,ProtoOMacro FROM Proto WHERE ProtoID = ?;"), {protoId}) && q.next()) {
            for (int i = 0; i < 3; ++i) {
                const QString name = q.value(i).toString();
                if (name.isEmpty())
                    continue;
                bool shared = false;
                // The value returned is ignored; `shared` alone tells whether another prototype of
                // the library has this name in the same column. The column name is put into the
                // text because a placeholder can stand for a value but not for a column.
                firstValue(conn,
                           QStringLiteral("SELECT ProtoID FROM Proto WHERE ProtoLibName = (SELECT ProtoLibName FROM Proto WHERE "
                                          "ProtoID = ?) AND ProtoID != ? AND %1 = ?;")
                               .arg(QLatin1String(kinds[i].column)),
                           {protoId, protoId, name}, &shared);
                if (!shared)
                    toRemove.append({folder + name + QLatin1String(kinds[i].suffix), QString::fromUtf8(kinds[i].line)});
            }
        }
    }

    const QVariantList key{protoId};
    // ProtoParSubst goes first: its condition finds the parameters through ProtoPar, and once
    // those rows were deleted the subquery would match nothing and the allowed values would stay
    // behind.
    const SqlBatch batch{
        {"DELETE FROM ProtoParSubst WHERE ParID  IN (SELECT ParID FROM ProtoPar WHERE ProtoID = ? AND ParType = '4');", key},
        {"DELETE FROM Proto WHERE ProtoID = ?;", key},
        {"DELETE FROM ProtoPar WHERE ProtoID = ?;", key},
        {"DELETE FROM ProtoExpress WHERE ProtoID = ?;", key},
        {"DELETE FROM ProtoDet WHERE ProtoID = ?;", key},
        {"DELETE FROM ProtoTDet WHERE ProtoID = ?;", key},
        {"DELETE FROM ProtoFurn WHERE ProtoID = ?;", key},
        {"DELETE FROM ProtoCalc WHERE ProtoID = ?;", key},
    };
    // Returning here leaves the files alone, as the rows that name them may still exist.
    if (!execSqlBatch(batch, conn))
        return report + QStringLiteral("Не удалось выполнить запросы на удаление прототипа\n");

    // The rows are already gone, so a file that cannot be removed adds a line to the report and
    // the loop goes on; one that no longer exists is passed over silently.
    for (const auto &file : qAsConst(toRemove)) {
        if (!QFileInfo::exists(file.first))
            continue;
        if (QFile::remove(file.first))
            report += file.second.arg(file.first);
        else
            report += QStringLiteral("Не удалось удалить файл:\n%1\n").arg(file.first);
    }
    return report + QStringLiteral("Выполнили запросы на удаление прототипа (ProtoID = '%1')\n").arg(protoId);
}

} // namespace brv
