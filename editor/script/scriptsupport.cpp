#include "editor/script/scriptsupport.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/commandregistry.h"
#include "editor/core/kernelfailure.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectmaterial.h"

#include <QDateTime>
#include <QHash>
#include <QScriptValueIterator>
#include <QSet>

#include <QRegExp>

#include <algorithm>
#include <utility>
#include <vector>
#include <cmath>

namespace {

struct ScriptIndex
{
    QStringList names;
    QVector<int> tags;
    // How many entries bear each name, made from names when first asked after a change of
    // the whole list; and for a base of free names, the first number after base that may be
    // free (base1 .. below it were taken when last asked).
    QHash<QString, int> counts;
    QHash<QString, int> hints;
    bool counted = false;

    void forgetCounts()
    {
        counted = false;
        counts.clear();
        hints.clear();
    }
    const QHash<QString, int> &namesCounted()
    {
        if (!counted) {
            counts.clear();
            counts.reserve(names.size());
            for (const QString &name : qAsConst(names))
                ++counts[name];
            counted = true;
        }
        return counts;
    }
};

ScriptIndex &index()
{
    static ScriptIndex s;
    return s;
}

const char *const NoDocumentText = "Нет ни одного активного документа\nКоманда %1. Для начала создайте документ.";

} // namespace

const QStringList &scriptObjectNames() { return index().names; }
const QVector<int> &scriptObjectTags() { return index().tags; }

void setScriptObjectIndex(const QStringList &names, const QVector<int> &tags)
{
    replaceScriptObjectNames(names);
    index().tags = tags;
}

void appendScriptObject(const QString &name, int tag)
{
    ScriptIndex &s = index();
    s.names.append(name);
    s.tags.append(tag);
    if (s.counted)
        ++s.counts[name]; // a name taken frees none
}

void replaceScriptObjectNames(const QStringList &names)
{
    ScriptIndex &s = index();
    if (names.isSharedWith(s.names))
        return;
    if (s.counted) {
        // A new run's index is mostly the one before it (the objects of the document, those
        // the last run made after them): only what follows the part they share is counted
        // anew.
        int same = 0;
        const int shorter = std::min(names.size(), s.names.size());
        while (same < shorter && names.at(same) == s.names.at(same))
            ++same;
        if (same >= shorter / 2) {
            for (int i = same; i < s.names.size(); ++i) {
                auto count = s.counts.find(s.names.at(i));
                if (count != s.counts.end() && --count.value() == 0) {
                    s.counts.erase(count);
                    s.hints.clear(); // the name is free now
                }
            }
            for (int i = same; i < names.size(); ++i)
                ++s.counts[names.at(i)];
            s.names = names;
            return;
        }
    }
    s.names = names;
    s.forgetCounts();
}

void removeScriptObjectName(const QString &name)
{
    ScriptIndex &s = index();
    const int at = s.names.lastIndexOf(name);
    if (at < 0)
        return;
    s.names.removeAt(at);
    if (s.counted) {
        auto count = s.counts.find(name);
        if (count != s.counts.end() && --count.value() == 0)
            s.counts.erase(count);
    }
    s.hints.clear(); // the name may be free now
}

QString freeScriptObjectName(const QString &text)
{
    ScriptIndex &s = index();
    const QString wanted = text.trimmed();
    QString base;
    if (wanted.isEmpty()) {
        base = QStringLiteral("undefined");
        if (s.names.isEmpty())
            return base;
    } else {
        if (s.names.isEmpty())
            return wanted;
        int end = wanted.size();
        while (end > 0 && wanted.at(end - 1).isDigit())
            --end;
        base = end == 0 ? QStringLiteral("undefined") : wanted.left(end);
    }
    // The first of base, base1, base2, ... that no entry bears: an entry equal to one of
    // them contains base.
    const QHash<QString, int> &counts = s.namesCounted();
    if (!counts.contains(base))
        return base;
    int number = std::max(1, s.hints.value(base, 1));
    while (counts.contains(base + QString::number(number)))
        ++number;
    s.hints.insert(base, number);
    return base + QString::number(number);
}

bool replaceScriptObjectTags(const QVector<int> &tags)
{
    if (tags.constData() == index().tags.constData() || tags == index().tags)
        return false;
    index().tags = tags;
    return true;
}

uchar scriptByte(const QScriptValue &value)
{
    return uchar(value.toUInt16() & 0xff);
}

namespace {

// A library material is named by its number alone (and a rotation code after it).
bool namesLibraryMaterial(QScriptContext *context, int first)
{
    return !context->argument(first).isUndefined() && context->argument(first + 2).isUndefined();
}

} // namespace

bool readMaterialArguments(QScriptContext *context, int first, Appearance *appearance, QString *refusal)
{
    auto byteOr = [context, first](int k, uchar fallback) { return script::byteOr(context, first + k, fallback); };
    auto numberOr = [context, first](int k, double fallback) { return script::numberOr(context, first + k, fallback); };
    auto integerOr = [context, first](int k, int fallback) { return script::integerOr(context, first + k, fallback); };
    auto rotation = [&](int k) { return int(std::min<uchar>(byteOr(k, 0), 3)); };
    if (namesLibraryMaterial(context, first)) {
        const int number = integerOr(0, 0);
        const ObjectMaterial *material = libraryMaterial(number);
        if (!material) {
            *refusal = QStringLiteral("Библиотечного материала с номером %1 не существует.\n"
                                      "Необходимо доработать библиотеку материалов.")
                           .arg(QString::number(number, 'g', 6));
            return false;
        }
        *appearance = material->look;
        appearance->rotation = rotation(1);
        return true;
    }
    Appearance &a = *appearance;
    a = Appearance();
    a.red = byteOr(0, 190);
    a.green = byteOr(1, 190);
    a.blue = byteOr(2, 190);
    a.material = integerOr(3, 0);
    a.textureFile = script::textureName(context, first + 4);
    a.scaleX = numberOr(5, 1.0);
    a.scaleY = numberOr(6, 1.0);
    a.repeatX = numberOr(7, 1.0);
    a.repeatY = numberOr(8, 1.0);
    a.autoRepeat = integerOr(9, 0) == 1;
    a.modulate = integerOr(10, 0) == 1;
    a.rotation = rotation(11);
    return true;
}

Appearance readAppearanceArguments(QScriptContext *context, int first)
{
    Appearance a;
    QString refusal;
    if (!readMaterialArguments(context, first, &a, &refusal))
        throw RefusedCall(refusal);
    if (!namesLibraryMaterial(context, first)) {
        a.edgeRed = script::byteOr(context, first + 12, 0);
        a.edgeGreen = script::byteOr(context, first + 13, 0);
        a.edgeBlue = script::byteOr(context, first + 14, 0);
    }
    return a;
}

QScriptValue variantToScriptValue(const QVariant &value, QScriptEngine *engine)
{
    switch (int(value.type())) {
    case QVariant::Bool:
        return QScriptValue(value.toBool());
    case QVariant::Int:
    case QVariant::Double:
        return QScriptValue(value.toDouble());
    case QVariant::List:
        return variantListToScriptArray(value.toList(), engine);
    case QVariant::String:
        return QScriptValue(value.toString());
    case QVariant::Date:
    case QVariant::DateTime:
        return engine->newDate(value.toDateTime());
    case QVariant::RegExp:
        return engine->newRegExp(value.toRegExp());
    default:
        return QScriptValue(value.toString());
    }
}

QScriptValue variantListToScriptArray(const QList<QVariant> &values, QScriptEngine *engine)
{
    QScriptValue array = engine->newArray(uint(values.size()));
    for (int i = 0; i < values.size(); ++i)
        array.setProperty(quint32(i), variantToScriptValue(values.at(i), engine));
    return array;
}

namespace script {

bool numbers(QScriptContext *context, int from, int to)
{
    for (int i = from; i <= to; ++i)
        if (!context->argument(i).isNumber())
            return false;
    return true;
}

bool texts(QScriptContext *context, int from, int to)
{
    for (int i = from; i <= to; ++i)
        if (!context->argument(i).isString())
            return false;
    return true;
}

QString notFiniteText(const QString &where)
{
    return QStringLiteral("По таким параметрам не строим: параметр %1 - не конечное число.").arg(where);
}

namespace {

double checked(double value, const QString &where)
{
    if (!std::isfinite(value))
        throw RefusedCall(notFiniteText(where));
    return value;
}

// The argument's position as the refusal names it, with the value as the macro wrote it.
QString argumentPlace(QScriptContext *context, int index)
{
    return QStringLiteral("%1 (%2)").arg(index + 1).arg(context->argument(index).toString());
}

} // namespace

double number(QScriptContext *context, int index)
{
    const QScriptValue argument = context->argument(index);
    if (argument.isUndefined())
        return argument.toNumber();
    return checked(argument.toNumber(), argumentPlace(context, index));
}

double numberOr(QScriptContext *context, int index, double fallback)
{
    return given(context, index) ? number(context, index) : fallback;
}

int integerOr(QScriptContext *context, int index, int fallback)
{
    if (!given(context, index))
        return fallback;
    number(context, index);
    return context->argument(index).toInt32();
}

uchar byteOr(QScriptContext *context, int index, uchar fallback)
{
    if (!given(context, index))
        return fallback;
    number(context, index);
    return scriptByte(context->argument(index));
}

QVector<double> readNumbers(QScriptContext *context, int from, int to)
{
    QVector<double> values;
    values.reserve(to - from + 1);
    for (int i = from; i <= to; ++i)
        values.append(number(context, i));
    return values;
}

quint32 arrayLength(QScriptContext *context, int index, quint32 most)
{
    const quint32 length = context->argument(index).property(QStringLiteral("length")).toUInt32();
    if (length > most)
        throw RefusedCall(QStringLiteral("По таким параметрам не строим: в параметре %1 %2 элементов, "
                                         "допускается не больше %3.")
                              .arg(index + 1)
                              .arg(length)
                              .arg(most));
    return length;
}

QVector<double> arrayNumbers(QScriptContext *context, int index)
{
    const QScriptValue array = context->argument(index);
    const quint32 length = arrayLength(context, index);
    QVector<double> numbers;
    numbers.reserve(int(length));
    for (quint32 k = 0; k < length; ++k) {
        // Elements read as they always were (a hole or a text that is no number as 0), and
        // what they read as is checked: 'nan', '1e999' and Number objects included.
        const QScriptValue element = array.property(k);
        // A Number object reads as its value, as the engine converts it.
        // An array or a function in its place reads as 0, as it always did, without being
        // walked.
        const bool wrapped = element.isObject() && !element.isArray() && !element.isFunction();
        const double value = wrapped ? element.toNumber() : element.isObject() ? 0.0 : element.toVariant().toDouble();
        if (!std::isfinite(value))
            throw RefusedCall(notFiniteText(QStringLiteral("%1[%2] (%3)").arg(index + 1).arg(k).arg(element.toString())));
        numbers.append(value);
    }
    return numbers;
}

namespace {

// `left` counts the values still to be converted: an object met again through many
// references is converted each time, so the bound is on all of them together.
QVariant passed(const QScriptValue &value, int index, int depth, quint32 &left)
{
    if (left == 0)
        throw RefusedCall(QStringLiteral("В параметре %1 больше %2 значений.").arg(index + 1).arg(kMostArrayElements));
    --left;
    if (!value.isObject() || value.isFunction() || value.isDate() || value.isRegExp() || value.isQObject()
        || value.isVariant() || value.isError())
        return value.toVariant();
    if (depth > kMostNestedLevels)
        throw RefusedCall(QStringLiteral("Значение параметра %1 вложено глубже %2 уровней.").arg(index + 1).arg(kMostNestedLevels));
    if (value.isArray()) {
        const quint32 length = value.property(QStringLiteral("length")).toUInt32();
        if (length > kMostArrayElements)
            throw RefusedCall(QStringLiteral("В параметре %1 %2 элементов, допускается не больше %3.")
                                  .arg(index + 1)
                                  .arg(length)
                                  .arg(kMostArrayElements));
        QVariantList list;
        list.reserve(int(length));
        for (quint32 k = 0; k < length; ++k)
            list.append(passed(value.property(k), index, depth + 1, left));
        return list;
    }
    QVariantMap map;
    QScriptValueIterator it(value);
    quint32 count = 0;
    while (it.hasNext()) {
        it.next();
        if (++count > kMostArrayElements)
            throw RefusedCall(QStringLiteral("В параметре %1 больше %2 свойств.").arg(index + 1).arg(kMostArrayElements));
        map.insert(it.name(), passed(it.value(), index, depth + 1, left));
    }
    return map;
}

} // namespace

QVariant passedValue(QScriptContext *context, int index)
{
    // The value itself and the bound's count of values inside it: an array of as many
    // elements as an array may have passes.
    quint32 left = kMostArrayElements + 1;
    return passed(context->argument(index), index, 0, left);
}

QString textureName(QScriptContext *context, int index)
{
    const QScriptValue argument = context->argument(index);
    if (argument.isUndefined() || argument.isNull() || (argument.isNumber() && argument.toNumber() == 0.0))
        return QString();
    return argument.toString();
}

QString fileName(QScriptContext *context, int index)
{
    const QScriptValue argument = context->argument(index);
    if (!argument.isString())
        throw RefusedCall(QStringLiteral("Имя файла должно быть текстом в кавычках: параметр %1 - %2.")
                              .arg(index + 1)
                              .arg(argument.isUndefined() ? QStringLiteral("не задан")
                                   : argument.isNull()    ? QStringLiteral("пусто")
                                                          : QStringLiteral("не текст")));
    return argument.toString();
}

QScriptValue fail(QScriptContext *context, const QString &message)
{
    context->throwError(message);
    return QScriptValue(false);
}

bool requireDocument(QScriptContext *context, const char *function)
{
    if (macroAnalizer()->hasActiveDocument())
        return true;
    context->throwError(QString::fromUtf8(NoDocumentText).arg(QLatin1String(function)));
    return false;
}

TDF_Label root() { return macroAnalizer()->rootLabel(); }

void history(const QString &line) { macroAnalizer()->appendHistory(line); }

QScriptValue recordAlways(const QString &name, int tag, const QString &log)
{
    appendScriptObject(name, tag);
    history(log);
    return QScriptValue(false);
}

QScriptValue recordByTag(QScriptContext *context, const QString &name, int tag, const QString &log)
{
    if (tag == 0)
        return fail(context, log);
    return recordAlways(name, tag, log);
}

QScriptValue recordByHandOver(QScriptContext *context, const QVector<int> &copy, const QString &log)
{
    if (!replaceScriptObjectTags(copy))
        return fail(context, log);
    history(log);
    return QScriptValue(false);
}

QString runCommand(const char *command, BuilderCall &call)
{
    call.root = root();
    return commands::run(QLatin1String(command), call);
}

QString runOnIndex(const char *command, BuilderCall &call)
{
    // The names are handed to the command and taken back rather than shared with it: a
    // command that makes objects appends to them, and a list shared was copied whole (and
    // the old one freed) for every such call, each name of the document touched twice.
    ScriptIndex &s = index();
    static_assert(sizeof(QString) == sizeof(const void *), "a name is held by one pointer");
    const auto held = [](const QStringList &names, int i) {
        return *reinterpret_cast<const void *const *>(&names.at(i));
    };
    // What the counts of names were made from, as the strings held (no name is read).
    std::vector<const void *> before;
    if (s.counted) {
        before.reserve(std::size_t(s.names.size()));
        for (int i = 0; i < s.names.size(); ++i)
            before.push_back(held(s.names, i));
    }
    call.indexNames = std::exchange(s.names, QStringList());
    call.indexTags = scriptObjectTags();
    const QString log = runCommand(command, call);
    if (s.counted) {
        bool appended = call.indexNames.size() >= int(before.size());
        for (std::size_t i = 0; appended && i < before.size(); ++i)
            appended = held(call.indexNames, int(i)) == before[i];
        if (appended) {
            for (int i = int(before.size()); i < call.indexNames.size(); ++i)
                ++s.counts[call.indexNames.at(i)]; // a name taken frees none
        } else {
            s.forgetCounts(); // counted anew when next asked
        }
    }
    s.names = std::move(call.indexNames);
    return log;
}

} // namespace script
