#pragma once
// Builders that join several named objects into one: a block (the compound of their
// shapes) and a sewing of surfaces (a solid when nothing is left open). The joined
// objects are used up.

#include "editor/modeling/modelcommon.h"

class BlockCommand
{
public:
    QString createBlock(QStringList &names, const TDF_Label &root, QVector<int> &tags, QString objectNames,
                        const QString &name, const Appearance &appearance);
};

class SewingCommand
{
public:
    QString sewFaces(QStringList &names, const TDF_Label &root, QVector<int> &tags, QString faceNames,
                     const QString &name, const Appearance &appearance);
};
