/*
 * Turns the error texts of SQLite, the Qt driver and the system into short Russian phrases and
 * builds failure messages from them. russianErrorText is the core: it tries whole system texts,
 * then the SQL patterns in order, then system texts inside a longer one, and ends in a general
 * phrase. storageCause searches its Russian result for a few known causes, and the storage and SQL
 * failure functions choose their words by what it finds. The tables are constant, so no call
 * affects the next.
 */
#include "common/errortext.h"

#include <QList>
#include <QRegularExpression>
#include <QSqlError>

#include <cerrno>
#include <cstring>

namespace brv {

namespace {

struct Wording
{
    QRegularExpression english; // captures go into %1, %2 of the Russian
    QString russian;
};

// Patterns are not anchored and ignore case, so they match anywhere in a longer text. They are
// read as Latin-1 and the Russian as UTF-8, so Cyrillic belongs only in the second argument.
Wording wording(const char *pattern, const char *russian)
{
    return {QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption),
            QString::fromUtf8(russian)};
}

// SQLite's own messages first (the specific ones before the general ones of their code),
// then the Qt driver's, whose words only say which step failed.
const QList<Wording> &sqlWordings()
{
    // Built at the first call and kept. The first match wins, so a new entry must stand before any
    // broader one: "constraint failed" would also match the UNIQUE and NOT NULL messages, and
    // "database ([^\s]+) is locked" would take "database table is locked" for a database named
    // table.
    static const QList<Wording> list{
        wording("no such table: ([^\\s]+)", "в базе нет таблицы «%1»"),
        wording("table ([^\\s]+) has no column named ([^\\s]+)", "в таблице «%1» нет столбца «%2»"),
        wording("no such column: ([^\\s]+)", "в базе нет столбца «%1»"),
        wording("UNIQUE constraint failed: ([^\\s]+)", "значение «%1» повторяется"),
        wording("NOT NULL constraint failed: ([^\\s]+)", "значение «%1» не задано"),
        wording("CHECK constraint failed: ([^\\s]+)", "значение не прошло проверку «%1»"),
        wording("FOREIGN KEY constraint failed", "строка ссылается на отсутствующую запись"),
        wording("near \"([^\"]*)\": syntax error", "ошибка в тексте запроса около «%1»"),
        wording("no such database: ([^\\s]+)", "база данных «%1» не присоединена"),
        wording("database ([^\\s]+) is already in use", "база данных «%1» уже присоединена"),
        wording("too many attached databases", "присоединено слишком много баз данных"),
        wording("cannot (start|commit|rollback)[^\\n]*transaction", "ошибка порядка транзакций"),
        wording("database or disk is full", "на диске нет места"),
        wording("database disk image is malformed", "файл поврежден или не является базой данных"),
        wording("file is not a database", "файл поврежден или не является базой данных"),
        wording("file is encrypted or is not a database", "файл поврежден или не является базой данных"),
        wording("database table is locked", "таблица занята другой операцией"),
        // DETACH while a statement of the connection still reads.
        wording("database ([^\\s]+) is locked", "база данных «%1» ещё читается незавершённым запросом"),
        wording("database is locked", "файл занят другой программой"),
        wording("database schema has changed", "структура базы данных изменилась"),
        wording("attempt to write a readonly database", "база данных доступна только для чтения"),
        wording("unable to open database", "не удалось открыть файл базы данных"),
        wording("disk I/O error", "ошибка чтения или записи на диске"),
        wording("access permission denied", "нет доступа к файлу"),
        wording("out of memory", "недостаточно памяти"),
        wording("string or blob too big", "значение слишком велико"),
        wording("datatype mismatch", "значение не того типа"),
        wording("constraint failed", "нарушено ограничение базы данных"),
        wording("interrupted|query aborted|abort due to ROLLBACK", "операция прервана"),
        wording("column index out of range|bind or column index out of range", "неверный номер параметра запроса"),
        wording("large file support is disabled", "файл слишком велик"),
        wording("locking protocol", "ошибка блокировки файла"),
        wording("SQL logic error", "ошибка в запросе"),
        wording("Parameter count mismatch", "число значений не совпадает с запросом"),
        wording("Driver not loaded", "драйвер базы данных не загружен"),
        wording("Error opening database", "не удалось открыть базу данных"),
        wording("Error closing database", "не удалось закрыть базу данных"),
        wording("Unable to begin transaction", "не удалось начать транзакцию"),
        wording("Unable to commit transaction", "не удалось сохранить изменения"),
        wording("Unable to rollback transaction", "не удалось отменить изменения"),
        wording("Unable to (fetch row|execute statement|execute multiple statements)", "запрос не выполнен"),
        wording("Unable to bind parameters", "не удалось передать значения в запрос"),
        wording("No query", "запрос не задан"),
    };
    return list;
}

struct SystemWording
{
    // An errno value; several codes may share a wording, as EMFILE and ENFILE do.
    int code;
    const char *russian;
};

// The system's texts for the errors of files, in the words of the running system's locale as
// Qt hands them up (strerror), so that they are recognised whatever that locale is.
const SystemWording kSystemWordings[] = {
    {ENOSPC, "на диске нет места"},
    {EDQUOT, "превышена квота диска"},
    {EROFS, "файловая система доступна только для чтения"},
    {EACCES, "нет доступа"},
    {EPERM, "операция не разрешена"},
    {ENOENT, "файл или папка не найдены"},
    {EISDIR, "это папка, а не файл"},
    {ENOTDIR, "часть пути не является папкой"},
    {EEXIST, "файл уже существует"},
    {EFBIG, "файл слишком велик"},
    {EIO, "ошибка чтения или записи на диске"},
    {EMFILE, "открыто слишком много файлов"},
    {ENFILE, "открыто слишком много файлов"},
    {ENAMETOOLONG, "слишком длинное имя файла"},
    {EBUSY, "файл или устройство заняты"},
    {ETXTBSY, "файл занят"},
    {ELOOP, "слишком много символических ссылок"},
    {ENOMEM, "недостаточно памяти"},
    {EXDEV, "файл нельзя перенести на другой диск"},
    {EINVAL, "недопустимый аргумент"},
    {ENXIO, "устройство не найдено"},
    {ENODEV, "устройство не найдено"},
};

// Four Latin letters in a row make a word, so short forms such as SQL or I/O inside a Russian text
// do not count as English.
bool hasEnglish(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{4,}"));
    return text.contains(word);
}

} // namespace

// Goes by the number, so the locale plays no part. Empty for a code not listed, which the caller
// must handle.
QString systemErrorText(int code)
{
    for (const SystemWording &w : kSystemWordings) {
        if (w.code == code)
            return QString::fromUtf8(w.russian);
    }
    return QString();
}

namespace {

struct StorageCause
{
    const char *russian;  // as russianErrorText words it
    const char *sentence; // what the message leads with
    bool permission;      // the guess of a missing permission to write holds
};

// The first column is searched for in the translated text, so it must stay the same as the phrases
// in the tables above; if one is reworded there alone, its cause is no longer recognised.
const StorageCause kStorageCauses[] = {
    {"на диске нет места", "На диске нет места: изменения не записаны.", false},
    {"превышена квота диска", "Превышена квота диска: изменения не записаны.", false},
    {"база данных доступна только для чтения", "База данных доступна только для чтения: изменения не записаны.", true},
    {"файловая система доступна только для чтения", "Диск доступен только для чтения: изменения не записаны.", true},
    {"ошибка чтения или записи на диске", "Ошибка чтения или записи на диске: изменения не записаны.", false},
};

// Returns a pointer into the constant table, or null for other errors. For "database or disk is
// full" the translation is "на диске нет места", which finds the first entry. That phrase given
// directly finds it too, as text without English passes through unchanged.
const StorageCause *storageCause(const QString &errorText)
{
    const QString russian = russianErrorText(errorText);
    for (const StorageCause &cause : kStorageCauses) {
        if (russian.contains(QString::fromUtf8(cause.russian), Qt::CaseInsensitive))
            return &cause;
    }
    return nullptr;
}

} // namespace

QString storageFailureText(const QString &errorText)
{
    const StorageCause *cause = storageCause(errorText);
    return cause ? QString::fromUtf8(cause->sentence) : QString();
}

// Puts the cause and a blank line before the caller's text, or returns that text alone when the
// error is not one of storage.
QString sqlFailureText(const QString &text, const QString &errorText)
{
    const QString cause = storageFailureText(errorText);
    return cause.isEmpty() ? text : cause + QStringLiteral("\n\n") + text;
}

QString sqlFailureDetails(const QString &errorText)
{
    const StorageCause *cause = storageCause(errorText);
    QString details = QStringLiteral("Описание ошибки:\n\n %1 \n\n").arg(russianErrorText(errorText));
    // The hint about permission is kept for an unknown cause and for the read-only ones. With a
    // full disk, an exceeded quota or a read or write error it would mislead, so only the advice
    // to ask the administrator remains.
    if (!cause || cause->permission)
        details += QStringLiteral("Вероятнее всего у Вас нет разрешения на запись. Обратитесь к администратору системы для "
                                  "решения этой проблемы.");
    else
        details += QStringLiteral("Обратитесь к администратору системы для решения этой проблемы.");
    return details;
}

// The same phrase as the ENOMEM and "out of memory" entries, so keep the three alike.
QString outOfMemoryText()
{
    return QStringLiteral("недостаточно памяти");
}

// Expects the raw text: a result that quotes a Latin name, such as «Groups», counts as English on
// a second pass and would end as the general phrase.
QString russianErrorText(const QString &text)
{
    const QString trimmed = text.trimmed();
    // A system text in the words of a Russian locale (strerror under ru_RU) is said in the
    // program's words, as under any other locale.
    for (const SystemWording &w : kSystemWordings) {
        // Compares the whole text; one that merely contains a system message goes on to the passes
        // below.
        if (trimmed.compare(QString::fromLocal8Bit(std::strerror(w.code)), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(w.russian);
    }
    // Text without an English word is taken as ready to show; an empty text stays empty.
    if (!hasEnglish(trimmed))
        return trimmed;
    // The standard exceptions for a failed allocation give these names in what(), which the
    // patterns below do not cover.
    if (trimmed.contains(QLatin1String("bad_alloc")) || trimmed.contains(QLatin1String("bad_array_new_length")))
        return outOfMemoryText();
    for (const Wording &w : sqlWordings()) {
        const QRegularExpressionMatch match = w.english.match(trimmed);
        if (!match.hasMatch())
            continue;
        QString russian = w.russian;
        // arg() fills the lowest marker left, so the captures go into %1 and then %2: "table Room
        // has no column named Width" gives "в таблице «Room» нет столбца «Width»". The test for a
        // percent sign stops at entries that capture without a marker, such as the one for
        // transactions.
        for (int i = 1; i <= match.lastCapturedIndex() && russian.contains(QLatin1Char('%')); ++i)
            russian = russian.arg(match.captured(i));
        return russian;
    }
    // Comes after the SQL patterns, so that a specific database message wins over a system text
    // contained in it.
    for (const SystemWording &w : kSystemWordings) {
        const QString system = qt_error_string(w.code);
        // An empty string is contained in every text, so it must not be compared.
        if (!system.isEmpty() && trimmed.contains(system, Qt::CaseInsensitive))
            return QString::fromUtf8(w.russian);
    }
    // Unrecognised English is replaced, not passed on; a caller that needs the original has to
    // keep it.
    return QStringLiteral("непредвиденная ошибка");
}

// error.text() joins the database's words with the driver's, so both kinds of pattern may match;
// "no such table: Groups Unable to execute statement" is still given as the missing table, whose
// pattern stands first.
QString russianErrorText(const QSqlError &error)
{
    return russianErrorText(error.text());
}

} // namespace brv
