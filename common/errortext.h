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

// "недостаточно памяти": the words for a failed allocation.
QString outOfMemoryText();

} // namespace brv
