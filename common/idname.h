#pragma once
#include <QList>
#include <QMetaType>
#include <QString>

// One entry of the lists that fill combo boxes and the choice columns of the tables.
struct IdName
{
    int id = 0;
    QString name;

    IdName() = default;
    IdName(int i, const QString &n) : id(i), name(n) {}
    bool operator==(const IdName &o) const { return id == o.id && name == o.name; }
};
Q_DECLARE_METATYPE(IdName)

using IdNameList = QList<IdName>;
