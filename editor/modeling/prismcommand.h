#pragma once
// Prisms: a contour ("Path") or a surface ("Face") extruded along a vector; the source is
// used up. An existing prism can be rebuilt along a new vector.

#include "editor/modeling/modelcommon.h"

class PrismCommand
{
public:
    // objectName: the source; name: the new prism; (dx, dy, dz): the vector's end.
    QString createPrism(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                        const QString &objectName, double dx, double dy, double dz,
                        const QString &name, const Appearance &appearance);
    // changed is set to true only when the prism was rebuilt.
    QString changePrism(const QVector<int> &tags, const TDF_Label &root, const QString &prismName,
                        double dx, double dy, double dz, bool &changed);
    // The profile extruded along the vector; null where the prism is refused (a vector
    // too short, or lying in the plane of a flat profile) or the kernel fails.
    static TopoDS_Shape shape(const TopoDS_Shape &profile, double dx, double dy, double dz);
    // The kinds (drivers) of the objects a prism is made of: a contour and a surface. The
    // builder, the view's hint and its click on the profile check the same list.
    static const QStringList &profileKinds();
    // The prism of the object as createPrism makes it; null where createPrism refuses it
    // (no object, one that is no contour or surface, one without a body, or the vector).
    static TopoDS_Shape shape(const TDF_Label &source, double dx, double dy, double dz);
};
