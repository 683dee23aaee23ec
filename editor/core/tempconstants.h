#pragma once
// The temporary constants file that the database program writes for a batch job of the
// editor: table TempConstants (VARSETID, VARNAME, VARVALUE) with one set of named values
// per item.

#include <QHash>
#include <QString>
#include <QVariant>

// Adds the values of the set to values (a number text becomes a double, anything else
// stays text; a later row of the same name wins). Needs the connection
// myTempConstantsConnect registered. A file that cannot be opened or queried shows its
// error box, leaves values unchanged and gives false.
bool loadTempConstants(const QString &file, const int &varSetId, QHash<QString, QVariant> &values);
