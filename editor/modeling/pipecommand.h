#pragma once
// Swept bodies: a pipe (a profile swept along a contour, both used up) and a thread (a
// ridge winding around an axis between two coaxial cylinders).

#include "editor/modeling/modelcommon.h"

class PipeCommand
{
public:
    QString createPipe(QStringList &names, const TDF_Label &root, QVector<int> &tags, const QString &pathName,
                       const QString &profileName, const QString &name, const Appearance &appearance);
};

class CarvingCommand
{
public:
    // tag receives the new object's tag on success and keeps its value otherwise.
    QString createCarving(int &tag, const TDF_Label &root, double x1, double y1, double z1, double x2, double y2,
                          double z2, double r1, double r2, const QString &name, const Appearance &appearance);
};
