#pragma once
// Surfaces ("Face" objects): a face spanned by a closed contour, holes cut into a face by
// contours, the dissolving of an object into its faces, and smooth faces through points.

#include "editor/modeling/modelcommon.h"

#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

class FaceCommand
{
public:
    // Covers the contour pathName with a face; the contour is used up and the new object
    // is appended to names and tags.
    QString createFace(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                       const QString &pathName, const QString &name, const Appearance &appearance);
    // Cuts one hole per listed contour into the face object faceName. Contours that fail
    // the hole check stay in the document.
    QString makeHoles(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                      const QString &faceName, QString &pathNames);
    // True when the contour's wire is closed and lies inside the face (not touching its
    // boundary); wire then holds it.
    bool holeWire(const TDF_Label &path, const TopoDS_Face &face, TopoDS_Wire &wire);
    // Replaces the object by a group, named as the object, of its faces ("Поверхность1",
    // "Поверхность2", ...). False, with nothing changed, for an object without a shape or
    // with fewer than two faces; history then stays untouched.
    bool extractFaces(const TDF_Label &object, QString &history);
    // A smooth face through the "Point" objects named (used up) or through the complete
    // triples of xyz (x1, y1, z1, x2, ...); tag receives the new object's tag.
    QString createFacePoints(QStringList &names, const TDF_Label &root, QVector<int> &tags, QString &pointNames,
                             const QString &name, const Appearance &appearance);
    QString createFaceCoordinates(int &tag, const TDF_Label &root, const QVector<double> &xyz, const QString &name,
                                  const Appearance &appearance);
    // A face filled between 2 to 4 "Spline" (or "Bezier") objects named, in style 1
    // (stretch), 2 (Coons) or 3 (curved); the curves are used up.
    QString createFaceSplines(QStringList &names, const TDF_Label &root, QVector<int> &tags, QString &curveNames,
                              const uchar &style, const QString &name, const Appearance &appearance);
    QString createFaceBeziers(QStringList &names, const TDF_Label &root, QVector<int> &tags, QString &curveNames,
                              const uchar &style, const QString &name, const Appearance &appearance);
};
