#pragma once
// Contours ("Path"): one wire joined from curve objects, which are used up, keeping on
// child 1 a record (kind and defining numbers) of every member, so that the contour can
// be edited member by member later.

#include <QString>
#include <QStringList>
#include <QVector>
#include <TDF_Label.hxx>

// The curve kinds a contour is made of: "Line", "Arc", "Arc2", "Spline", "Bezier",
// "Circle2", "Circle3", "Rectangle2".
bool isContourCurveKind(const char *driver);

// Joins the objects of memberTags (in reverse order with reverse) into a new contour and
// uses them all up; memberTags then holds only the contour's tag. False, with nothing
// changed, when no wire could be made.
bool buildPathObject(const TDF_Label &root, QVector<int> &memberTags, const QString &name,
                     const uchar &red, const uchar &green, const uchar &blue,
                     const bool &reverse);

// A contour from one curve object; the new contour's tag, or 0 when nothing was built.
int pathFromObject(const TDF_Label &root, const int &tag, const QString &name,
                   const uchar &red, const uchar &green, const uchar &blue);

class PathCommand
{
public:
    // The contour from the named curves (newest object first).
    QString createPath(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                       QString &objectNames, const QString &name, const uchar &red,
                       const uchar &green, const uchar &blue);
    // The contour from the trailing run of top-level curves of tags (oldest first);
    // tags is changed (see the log lines).
    QString createPathFromLast(const TDF_Label &root, QVector<int> &tags, const QString &name,
                               const uchar &red, const uchar &green, const uchar &blue);
    // The open polyline through the named "Point" objects in the order of the names.
    QString createPolygon(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                          QString &pointNames, const QString &name, const uchar &red,
                          const uchar &green, const uchar &blue);
    // The open polyline through the points of xyz (whole triples).
    QString createPolygonCoordinates(int &tag, const TDF_Label &root, const QVector<double> &xyz,
                                     const QString &name, const uchar &red, const uchar &green,
                                     const uchar &blue);
};
