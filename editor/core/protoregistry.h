#pragma once
// The parameters of the prototypes of the attached prototype libraries and the lists of
// allowed values of list parameters, held for the whole program. The library reader
// fills them at start-up; the prototype dialogs, the placement and the rebuild of
// prototypes read them. Lookups never insert.

#include <QString>
#include <QStringListModel>
#include <QVariant>
#include <QVector>

// One parameter of a prototype, in the library's ParSort order.
struct ProtoParameter
{
    QString ParName;
    QString ParPromt;  // the prompt shown to the user
    QVariant value;    // the default: double (type 1), int (2, 4, groups), bool (3)
    QString MinValue;  // limits as stored; empty: no limit
    QString MaxValue;
    int ParID = 0;
    int ParType = 0;   // 1 real, 2 integer, 3 yes/no, 4 list, other: group list (key ParType)
};

// The key of a parameter's value list: its ParID for type 4, its ParType otherwise.
int valueListKey(const ProtoParameter &parameter);

// The registry owns the arrays and models handed to it; replaced ones are kept.
void setProtoParameters(ProtoParameter *array, const int &count, const int &protoId);
ProtoParameter *protoParameters(const int &protoId); // null when none
int protoParameterCount(const int &protoId);         // 0 when none

void setValueList(QStringListModel *texts, const QVector<int> &values, const int &width, const int &key);
bool hasValueList(const int &key);
QStringListModel *valueListModel(const int &key);    // null when none
int valueListWidth(const int &key);                  // 0 when none
QVector<int> valueListValues(const int &key);        // empty when none
// The stored value at a position of the list; 0 for a position outside the list.
int valueListValue(const int &key, const int &index);
// Position of the first stored value equal to value; -1 when none.
int valueListIndex(const int &key, const int &value);

// Empties the registry (tests); the arrays and models are released.
void clearProtoRegistry();
