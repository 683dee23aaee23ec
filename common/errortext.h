#pragma once
#include <QString>

class QSqlError;

namespace brv {

// What a library says of a failure (SQLite and its Qt driver, the system's error texts that
// Qt hands up from a file, an allocation that failed) in the Russian words a user reads.
// Text that is already Russian comes back as it is; English that is not known becomes
// "непредвиденная ошибка", never the English itself.
QString russianErrorText(const QString &text);
QString russianErrorText(const QSqlError &error);

// The words for a system error number (errno) of a file; empty for a number without words.
QString systemErrorText(int code);

// The failure of a statement that lies with the disk or the file rather than the statement
// (no room on the disk or over the quota, a read-only database or disk, a disk error), as a
// sentence to lead the message with ("На диске нет
// места."); empty for any other failure. `errorText` is the library's text, in English or
// already in Russian.
QString storageFailureText(const QString &errorText);
// The message of a failed statement: `text` (the program's own words, "Не смогли выполнить
// SQL запрос:"), led by the storage failure when it is one.
QString sqlFailureText(const QString &text, const QString &errorText);
// Its details: "Описание ошибки:\n\n %1 \n\n" with the error in Russian, then the usual
// guess that writing is not allowed, unless the failure is known to be another one (a full
// disk, a disk error).
QString sqlFailureDetails(const QString &errorText);

// "недостаточно памяти": the words for a failed allocation.
QString outOfMemoryText();

} // namespace brv
