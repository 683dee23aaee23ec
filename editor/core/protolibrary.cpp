/*
 * Reads a prototype library over the registered Proto connection in three passes: the prototypes,
 * then their parameters, then the value lists those parameters refer to. The first pass collects
 * ids and the second collects list keys, so a later pass asks just for what an earlier one found.
 * Results go to protoInfos() and, through setProtoParameters and setValueList, into the registry,
 * which takes over the allocated arrays and models.
 */
#include "editor/core/protolibrary.h"

#include "common/filewrite.h"
#include "common/prompts.h"
#include "common/sqlitecheck.h"
#include "common/storednumber.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/protoregistry.h"
#include "editor/core/settingsstore.h"

#include <QApplication>
#include <QFontMetrics>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// A parameter's default as its type holds it, read through the stored-number gate: an empty
// or refused one is 0 (no, for a yes/no), a whole one drops its fraction.
QVariant typedDefault(int type, brv::StoredRow &row, int column, const QVariant &stored)
{
    switch (type) {
    case 1: return row.real(column, -brv::kMostReal, brv::kMostReal);
    case 3:
        // A yes/no default is true for a non-zero number or for the word true in any letter case,
        // so 1 and TRUE both give true, while 0 and an empty cell give false.
        return row.real(column, -brv::kMostReal, brv::kMostReal) != 0.0
               || stored.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    default: return row.whole(column, brv::kLeastInt, brv::kMostInt, 0, brv::Fractions::Truncated);
    }
}

// count(*) of a query with one bound id; -1 when it fails.
int countRows(QSqlQuery &query, const QString &sql, const QVariant &id)
{
    if (!query.prepare(sql))
        return -1;
    // An invalid QVariant means that the statement has no placeholder, as when
    // loadPrototypeLibrary counts the whole of Proto.
    if (id.isValid())
        query.addBindValue(id);
    if (!query.exec() || !query.next())
        return -1;
    return brv::StoredRow(query, "count(*)").whole(0, 0, brv::kMostInt);
}

} // namespace

bool loadPrototypeLibrary(const QString &libraryFile)
{
    // Proto alone is demanded here. Without ProtoParam countRows gives -1, and the prototypes are
    // listed with no parameters.
    const QString problem = brv::sqliteFileProblem(libraryFile, [](QSqlDatabase &check) {
        return brv::missingTableProblem(check, {{QStringLiteral("Proto"), {}}});
    });
    QSqlDatabase db = QSqlDatabase::database(connectionName(ConnectionKinds::Proto), false);
    // The comma operator sets the file name and tries to open it once the check has found no
    // problem; if the open then fails, problem is still empty.
    if (!problem.isEmpty() || (db.setDatabaseName(libraryFile), !db.open())) {
        brv::tell(brv::PromptKind::Warning, QStringLiteral("Ошибка"),
                  brv::withReasonSentence(QStringLiteral("Ошибка при подключении к базе данных %1.").arg(libraryFile), problem)
                      + QStringLiteral("\nНе смогли загрузить библиотеку прототипов."));
        return false;
    }
    QSqlQuery query(db);
    if (countRows(query, QStringLiteral("SELECT count(*) FROM Proto"), QVariant()) <= 0) {
        db.close();
        return true;
    }
    QVector<int> ids;
    if (query.exec(QStringLiteral("SELECT ProtoID,ProtoName,ProtoPic,ProtoOMacro FROM Proto ORDER BY ProtoSort"))) {
        while (query.next()) {
            brv::StoredRow row(query, "Proto");
            const int id = row.whole(0, brv::kLeastInt, brv::kMostInt);
            if (row.refused())
                continue; // a prototype under no number of its own
            ProtoInfo &info = protoInfos()[id];
            info.protoName = query.value(1).toString();
            info.protoPic = query.value(2).toString();
            info.protoOMacro = query.value(3).toString();
            info.libraryFile = libraryFile;
            ids << id;
        }
    }
    query.clear();

    QVector<int> listKeys;
    for (int id : ids) {
        const int count = countRows(query, QStringLiteral("SELECT count(*) FROM ProtoParam WHERE ProtoID = ?"), id);
        if (count <= 0)
            continue;
        query.prepare(QStringLiteral("SELECT ParID,ParName,ParPromt,ParType,DefValue,MinValue,MaxValue "
                                     "FROM ProtoParam WHERE ProtoID = ? ORDER BY ParSort"));
        query.addBindValue(id);
        if (!query.exec())
            continue;
        // The count sizes the array and also bounds the loop, so the second query cannot write
        // past the end. From setProtoParameters on the registry owns the array.
        auto *array = new ProtoParameter[count];
        for (int i = 0; i < count && query.next(); ++i) {
            ProtoParameter &p = array[i];
            brv::StoredRow row(query, "ProtoParam");
            p.ParID = row.whole(0, brv::kLeastInt, brv::kMostInt);
            p.ParName = query.value(1).toString();
            p.ParPromt = query.value(2).toString();
            p.ParType = row.whole(3, brv::kLeastInt, brv::kMostInt);
            p.value = typedDefault(p.ParType, row, 4, query.value(4));
            p.MinValue = query.value(5).isNull() ? QString() : query.value(5).toString();
            p.MaxValue = query.value(6).isNull() ? QString() : query.value(6).toString();
            // Collects the key that valueListKey will later give: a type 4 parameter with ParID 17
            // asks for list 17, one of type 9 asks for list 9, and types 1 to 3 have no list.
            if (p.ParType == 4)
                listKeys << p.ParID;
            else if (p.ParType < 1 || p.ParType > 4)
                listKeys << p.ParType;
        }
        setProtoParameters(array, count, id);
    }

    const QFontMetrics metrics(QApplication::font());
    for (int key : listKeys) {
        // This also catches a key repeated within listKeys, as when two parameters share group
        // type 9.
        if (hasValueList(key))
            continue;
        query.prepare(QStringLiteral("SELECT TValue,Value FROM ProtoValue WHERE ParID = ? ORDER BY SubstSort"));
        query.addBindValue(key);
        if (!query.exec())
            continue;
        QStringList texts;
        QVector<int> values;
        QString longest;
        while (query.next()) {
            const QString text = query.value(0).toString();
            if (text.size() > longest.size())
                longest = text;
            texts << text;
            values << brv::StoredRow(query, "ProtoValue").whole(1, brv::kLeastInt, brv::kMostInt);
        }
        // The texts and values run in step, so row i of the model stands for values[i]. The width
        // is that of the text with the most characters, plus a margin of 25.
        setValueList(new QStringListModel(texts), values, metrics.horizontalAdvance(longest) + 25, key);
    }
    // Releases the prepared statement before the database under it is closed.
    query.clear();
    db.close();
    return true;
}
