#include "common/scripterror.h"

#include <QRegularExpression>

namespace brv {

namespace {

// The value the engine shows in square brackets: its words for "no value" in ours.
QString valueText(const QString &value)
{
    if (value == QLatin1String("undefined"))
        return QStringLiteral("не определено");
    if (value == QLatin1String("null"))
        return QStringLiteral("пусто");
    return value;
}

struct KnownMessage
{
    const char *pattern;
    const char *text; // %1, %2, %3: the captured parts; a value in brackets is put into words
};

// The messages the script engine gives, with the parts that name what is at fault.
const KnownMessage knownMessages[] = {
    {"^Can't find variable: (.+)$", "Неизвестная переменная: %1"},
    {"^Left side of assignment is not a reference\\.$", "Слева от знака присваивания стоит не переменная"},
    {"^(?:Prefix|Postfix) (\\S+) operator applied to value that is not a reference\\.$",
     "Оператор %1 применён не к переменной"},
    {"^Result of expression '(.*)' \\[(.*)\\] is not an object\\.$", "Выражение «%1» (%2) не является объектом"},
    {"^Result of expression '(.*)' \\[(.*)\\] is not a function\\.$", "Выражение «%1» (%2) не является функцией"},
    {"^Result of expression '(.*)' \\[(.*)\\] is not a constructor\\.$", "Выражение «%1» (%2) не является конструктором"},
    {"^Result of expression '(.*)' \\[(.*)\\] is not a valid argument for '(.*)'\\.$",
     "Выражение «%1» (%2) не подходит для «%3»"},
    {"^Parse error$", "Синтаксическая ошибка: формула записана неверно"},
    {"^Maximum call stack size exceeded\\.$", "Превышена допустимая глубина вложенных вызовов"},
    {"^Array size is not a small enough positive integer\\.$", "Недопустимый размер массива"},
    {"^URI error$", "Неверный адрес URI"},
    {"^Out of memory\\.?$", "Недостаточно памяти: макрос занял всю память, которую ему может дать программа"},
};

struct ErrorKind
{
    const char *name;
    const char *text;
};

const ErrorKind errorKinds[] = {
    {"Error", "Ошибка"},
    {"ReferenceError", "Ошибка ссылки"},
    {"TypeError", "Ошибка типа"},
    {"SyntaxError", "Синтаксическая ошибка"},
    {"RangeError", "Ошибка диапазона"},
    {"URIError", "Ошибка адреса URI"},
    {"EvalError", "Ошибка eval"},
};

} // namespace

namespace {

// The known message in Russian; empty when the message is none of them.
QString knownMessageText(const QString &message)
{
    for (const KnownMessage &known : knownMessages) {
        const QRegularExpressionMatch match = QRegularExpression(QString::fromUtf8(known.pattern)).match(message);
        if (!match.hasMatch())
            continue;
        // One pass over the wording: a captured part may itself hold "%1".
        const QString wording = QString::fromUtf8(known.text);
        QString text;
        for (int i = 0; i < wording.size(); ++i) {
            const int part = i + 1 < wording.size() && wording.at(i) == QLatin1Char('%') ? wording.at(i + 1).digitValue() : -1;
            if (part < 1) {
                text += wording.at(i);
                continue;
            }
            text += part == 2 ? valueText(match.captured(part)) : match.captured(part);
            ++i;
        }
        return text;
    }
    return QString();
}

} // namespace

QString scriptMessageText(const QString &message)
{
    const QString known = knownMessageText(message);
    return known.isEmpty() ? message : known;
}

QString scriptErrorText(const QString &error)
{
    const int colon = error.indexOf(QLatin1String(": "));
    const QString name = colon > 0 ? error.left(colon) : error;
    const ErrorKind *kind = nullptr;
    for (const ErrorKind &k : errorKinds) {
        if (name == QLatin1String(k.name))
            kind = &k;
    }
    if (!kind)
        return error; // a thrown value that is no error object
    const QString message = colon > 0 ? error.mid(colon + 2) : QString();
    const QString known = knownMessageText(message);
    if (!known.isEmpty())
        return known;
    return message.isEmpty() ? QString::fromUtf8(kind->text) : QString::fromUtf8(kind->text) + QStringLiteral(": ") + message;
}

} // namespace brv
