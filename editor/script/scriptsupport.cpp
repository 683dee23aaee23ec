#include "editor/script/scriptsupport.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectmaterial.h"

#include <QDateTime>

#include <algorithm>
#include <QRegExp>

namespace {

struct ScriptIndex
{
    QStringList names;
    QVector<int> tags;
};

ScriptIndex &index()
{
    static ScriptIndex s;
    return s;
}

const char *const NoDocumentText = "Нет ни одного активного документа\nКоманда %1. Для начала создайте документ.";

} // namespace

QStringList &scriptObjectNames() { return index().names; }
QVector<int> &scriptObjectTags() { return index().tags; }

void setScriptObjectIndex(const QStringList &names, const QVector<int> &tags)
{
    index().names = names;
    index().tags = tags;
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

QVector<double> scriptNumbers(const QScriptValue &value)
{
    QVector<double> numbers;
    const QList<QVariant> list = value.toVariant().toList();
    numbers.reserve(list.size());
    for (const QVariant &element : list)
        numbers.append(element.toDouble());
    return numbers;
}

ObjectAppearance readAppearanceArguments(QScriptContext *context, const uchar &first)
{
    ObjectAppearance record;
    auto a = [context, first](int k) { return context->argument(first + k); };
    auto givenAt = [context, first](int k) { return !context->argument(first + k).isUndefined(); };
    auto rotation = [](const QScriptValue &value) { return std::min<uchar>(scriptByte(value), 3); };
    if (givenAt(0) && !givenAt(2)) {
        const int number = a(0).toInt32();
        const ObjectMaterial *material = libraryMaterial(number);
        if (!material) {
            context->throwError(QStringLiteral("Библиотечного материала с номером %1 не существует.\n"
                                               "Необходимо доработать библиотеку материалов.")
                                    .arg(QString::number(number, 'g', 6)));
            return record;
        }
        record.red = material->red;
        record.green = material->green;
        record.blue = material->blue;
        record.materialNumber = material->materialNumber;
        record.textureFile = material->textureFile;
        record.scaleX = material->scaleX;
        record.scaleY = material->scaleY;
        record.repeatX = material->repeatX;
        record.repeatY = material->repeatY;
        record.autoRepeat = material->autoRepeat != 0;
        record.modulate = material->modulate != 0;
        record.textureRotation = rotation(a(1));
        return record;
    }
    auto byteOr = [&](int k, uchar fallback) { return givenAt(k) ? scriptByte(a(k)) : fallback; };
    auto numberOr = [&](int k, double fallback) { return givenAt(k) ? a(k).toNumber() : fallback; };
    record.red = byteOr(0, 190);
    record.green = byteOr(1, 190);
    record.blue = byteOr(2, 190);
    record.materialNumber = givenAt(3) ? a(3).toInt32() : 0;
    record.textureFile = givenAt(4) ? a(4).toString() : QString();
    record.scaleX = numberOr(5, 1.0);
    record.scaleY = numberOr(6, 1.0);
    record.repeatX = numberOr(7, 1.0);
    record.repeatY = numberOr(8, 1.0);
    record.autoRepeat = givenAt(9) && a(9).toInt32() == 1;
    record.modulate = givenAt(10) && a(10).toInt32() == 1;
    record.textureRotation = givenAt(11) ? rotation(a(11)) : 0;
    record.secondRed = byteOr(12, 0);
    record.secondGreen = byteOr(13, 0);
    record.secondBlue = byteOr(14, 0);
    return record;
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

QVector<double> readNumbers(QScriptContext *context, int from, int to)
{
    QVector<double> values;
    values.reserve(to - from + 1);
    for (int i = from; i <= to; ++i)
        values.append(context->argument(i).toNumber());
    return values;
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
    scriptObjectNames().append(name);
    scriptObjectTags().append(tag);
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

} // namespace script
