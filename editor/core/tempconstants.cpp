/*
 * Loads one variable set from a database file in three stages: open the file on a named
 * connection, gather the rows in a local hash, then close the file and merge. The caller's hash is
 * touched only in the last stage, so a failure on the way cannot leave it half filled.
 */
#include "editor/core/tempconstants.h"
#include "common/fileopen.h"
#include "common/filewrite.h"

#include "common/prompts.h"

#include "editor/core/settingsstore.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

bool loadTempConstants(const QString &file, const int &varSetId, QHash<QString, QVariant> &values)
{
    // The false argument stops database() from opening the connection before the file name is set
    // below.
    QSqlDatabase db = QSqlDatabase::database(connectionName(ConnectionKinds::TempConstants), false);
    const QString problem = brv::readFileProblem(file, brv::kMaxDocumentFileBytes);
    // The comma operator runs setDatabaseName and open only when the check found no problem.
    if (!problem.isEmpty() || (db.setDatabaseName(file), !db.open())) {
        brv::tell(brv::PromptKind::Warning, QStringLiteral("Ошибка"),
                  brv::withReasonSentence(QStringLiteral("Ошибка при подключении к базе данных %1.").arg(file), problem));
        return false;
    }
    QHash<QString, QVariant> read;
    bool ok = false;
    {
        // The inner block destroys the query before db.close() runs, so no live statement holds
        // the connection.
        QSqlQuery query(db);
        ok = query.exec(QStringLiteral("SELECT TempConstants.VARNAME, TempConstants.VARVALUE FROM TempConstants "
                                       "WHERE VARSETID = %1;").arg(varSetId));
        if (ok) {
            const int nameColumn = query.record().indexOf(QStringLiteral("VARNAME"));
            const int valueColumn = query.record().indexOf(QStringLiteral("VARVALUE"));
            while (query.next()) {
                const QString text = query.value(valueColumn).toString();
                bool number = false;
                const double value = text.toDouble(&number);
                // "12.5" is stored as the double 12.5, while "12 mm" or an empty text fails to
                // parse and stays text.
                read.insert(query.value(nameColumn).toString(), number ? QVariant(value) : QVariant(text));
            }
        }
    }
    db.close();
    if (!ok) {
        brv::tell(brv::PromptKind::Warning, QStringLiteral("Ошибка"),
                  QStringLiteral("Ошибка при выполнении запроса в файле базы данных %1.").arg(file));
        return false;
    }
    for (auto it = read.constBegin(); it != read.constEnd(); ++it)
        values.insert(it.key(), it.value());
    return true;
}
