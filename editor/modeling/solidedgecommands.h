#pragma once
// Builders that replace a named body by a reworked one: every edge rounded (fillet) or cut
// off (chamfer), or the body hollowed out under its top face. The source is found in the
// object index, the result becomes a new object with the solid appearance and the source
// is used up; a refusal changes nothing.

#include "editor/modeling/modelcommon.h"

class FilletCommand
{
public:
    QString createFillet(QStringList &names, const TDF_Label &root, QVector<int> &tags, const QString &objectName,
                         const double &radius, const QString &newName, const Appearance &appearance);
};

class ChamferCommand
{
public:
    QString createChamfer(QStringList &names, const TDF_Label &root, QVector<int> &tags, const QString &objectName,
                          const double &depth, const QString &newName, const Appearance &appearance);
};

class HollowedCommand
{
public:
    QString createHollowed(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                           const QString &objectName, const double &thickness, const QString &newName,
                           const Appearance &appearance);
};
