#pragma once
// The one way to move, rotate, scale, mirror or copy existing objects. A group, or any
// member of a group, is transformed as the whole tree of its outermost group; a wall is
// transformed through its body without openings (4/0); a copy gets a free name derived
// from its source's name.

#include <QString>
#include <functional>
#include <QStringList>
#include <QVector>
#include <TDF_Label.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

// The centre of mass of a shape (not null) for unit density: a vertex's point; of a shape
// holding solids their volume's centre; otherwise the centre of its faces' area, else of
// its edges' length, else the mean of its vertices.
void centreOfMass(const TopoDS_Shape &shape, double &x, double &y, double &z);

class ObjectTransformer
{
public:
    bool transformObject(const TDF_Label &target, const TDF_Label &object, const gp_Trsf &trsf,
                         const bool &copy);
    // Translation by (x2 - x1, y2 - y1, z2 - z1); with copy the copies of this call are
    // appended to names and tags.
    bool moveObjectTwoPoints(QStringList &names, QVector<int> &tags, const TDF_Label &object,
                             const double &x1, const double &y1, const double &z1,
                             const double &x2, const double &y2, const double &z2,
                             const bool &copy, const TDF_Label &target);

    // Operations on the objects named in objectNames (found among tags, newest first).
    QString scaleObjects(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                         QString objectNames, const double &x, const double &y, const double &z,
                         const double &factor, const bool &copy);
    QString mirrorPlane(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                        QString objectNames, const double &x1, const double &y1,
                        const double &z1, const double &x2, const double &y2, const double &z2,
                        const bool &copy);
    QString mirrorPoint(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                        QString objectNames, const double &x, const double &y, const double &z,
                        const bool &copy);
    QString rotateAxis(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                       QString objectNames, const double &x1, const double &y1, const double &z1,
                       const double &x2, const double &y2, const double &z2,
                       const double &angleDegrees, const bool &copy);
    // Each object about the axis (dx, dy, dz) through its own centre.
    QString rotateObjects(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                          QString objectNames, const double &dx, const double &dy,
                          const double &dz, const double &angleDegrees, const bool &copy);
    QString moveTwoPoints(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                          QString objectNames, const double &x1, const double &y1,
                          const double &z1, const double &x2, const double &y2,
                          const double &z2, const bool &copy);
    QString moveVector(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                       QString objectNames, const double &dx, const double &dy, const double &dz,
                       const bool &copy);
    // scaleObjects over the children of root; copies enter no index.
    QString scaleDocumentObjects(const TDF_Label &root, QString objectNames, const double &x,
                                 const double &y, const double &z, const double &factor,
                                 const bool &copy);

    TDF_Label transformSingleObject(const TDF_Label &object, const gp_Trsf &trsf,
                                    const bool &copy, const TDF_Label &target);
    void transformGroupTree(const TDF_Label &object, const gp_Trsf &trsf, const bool &copy,
                            const TDF_Label &target);
    static void transformAttachedShapes(const TDF_Label &group, const gp_Trsf &trsf);
    TDF_Label copyObjectLabel(const TDF_Label &object, const TDF_Label &target);
    QString freeCopyName(const char *sourceName, const TDF_Label &target);
    bool rotateAboutCentre(const TDF_Label &object, const double &dx, const double &dy,
                           const double &dz, const double &angleDegrees, const bool &copy);

    QStringList createdNames;
    QVector<int> createdTags;
    // The objects the last operation by name found and transformed; with none it answers
    // with a refusal, not with a count of nought.
    int found = 0;

private:
    // Transforms the object (or its whole group tree) once per outermost tree.
    void transformOnce(const TDF_Label &object, const gp_Trsf &trsf, const bool &copy);
    // Walks the index by name, calling act for every matching entry; the count of
    // matching entries. With copy, the copies are appended to the index.
    int walk(QStringList &names, const TDF_Label &root, QVector<int> &tags,
             const QStringList &wanted, const bool &copy,
             const std::function<void(const TDF_Label &)> &act);
    static QString nothingFound(const QStringList &wanted);
    QString byName(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                   QString &objectNames, const gp_Trsf &trsf, const bool &copy,
                   const QString &done, const QString &noNames);

    QVector<int> m_doneTrees; // outermost trees already transformed by this operation
};
