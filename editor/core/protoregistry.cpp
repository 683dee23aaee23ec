/*
 * Keeps the program's prototype tables in one function-local static: two hashes keyed by ProtoID
 * and three keyed by value list key. The hashes of one key are filled together by one setter, so
 * an array goes with its count and a model with its values and width. Lookups hand out pointers
 * that stay valid until clearProtoRegistry.
 */
#include "editor/core/protoregistry.h"

#include <QHash>

namespace {

struct Registry
{
    QHash<int, ProtoParameter *> parameters;
    QHash<int, int> counts;
    QHash<int, QStringListModel *> texts;
    QHash<int, QVector<int>> values;
    QHash<int, int> widths;
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

int valueListKey(const ProtoParameter &parameter)
{
    return parameter.ParType == 4 ? parameter.ParID : parameter.ParType;
}

void setProtoParameters(ProtoParameter *array, const int &count, const int &protoId)
{
    registry().parameters.insert(protoId, array);
    registry().counts.insert(protoId, count);
}

ProtoParameter *protoParameters(const int &protoId)
{
    return registry().parameters.value(protoId, nullptr);
}

int protoParameterCount(const int &protoId)
{
    return registry().counts.value(protoId, 0);
}

void setValueList(QStringListModel *texts, const QVector<int> &values, const int &width, const int &key)
{
    registry().texts.insert(key, texts);
    registry().values.insert(key, values);
    registry().widths.insert(key, width);
}

bool hasValueList(const int &key)
{
    return registry().texts.value(key, nullptr) != nullptr;
}

QStringListModel *valueListModel(const int &key)
{
    return registry().texts.value(key, nullptr);
}

int valueListWidth(const int &key)
{
    return registry().widths.value(key, 0);
}

QVector<int> valueListValues(const int &key)
{
    return registry().values.value(key);
}

int valueListValue(const int &key, const int &index)
{
    const auto it = registry().values.constFind(key);
    if (it == registry().values.constEnd() || index < 0 || index >= it->size())
        return 0;
    return it->at(index);
}

int valueListIndex(const int &key, const int &value)
{
    const auto it = registry().values.constFind(key);
    // An unknown key and a value absent from the list both give -1. In a list of 5, 7, 7 the value
    // 7 gives position 1.
    return it == registry().values.constEnd() ? -1 : it->indexOf(value);
}

void clearProtoRegistry()
{
    // The arrays and models are freed first and the tables emptied after, so no entry is left
    // pointing at freed memory.
    Registry &r = registry();
    for (ProtoParameter *array : r.parameters)
        delete[] array;
    qDeleteAll(r.texts);
    r = Registry();
}
