#pragma once
// Named values of a macro's own on a group object (user attributes).

#include <QString>
#include <QVariant>
#include <QVector>
#include <TDF_Label.hxx>

// Writes the name at 4/position of the group named objectName (found among tags, newest
// first) and the value at 4/position/index: a text as text, anything else as a real.
// message receives the text for the user; false when nothing was written.
bool createUserAttribute(const TDF_Label &root, const QString &objectName,
                         const QVector<int> &tags, QString &message,
                         const QString &attributeName, const int &position,
                         const QVariant &value, const int &index);
