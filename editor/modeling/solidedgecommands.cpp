#include "editor/modeling/solidedgecommands.h"

#include "editor/core/kernelstop.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>

#include <functional>

using namespace modeling;

namespace {

// The lines of one consuming builder; %1 is the object's name, %2 the parameter.
struct Lines
{
    const char *driver;
    const char *notFound;
    const char *noShape;
    const char *notDone;
    const char *kernelFailure;
    const char *success;
    const char *stopped; // %1: why
};

// Makes the new shape from (a copy of) the source's; a null shape when the algorithm is
// not done. Runs on the kernel's worker thread: it captures nothing by reference.
using Rework = std::function<TopoDS_Shape(const TopoDS_Shape &source, const Message_ProgressRange &range)>;

QString consumingBuild(const Lines &lines, QStringList &names, const TDF_Label &root, QVector<int> &tags,
                       const QString &objectName, double value, const QString &newName,
                       const Appearance &appearance, const Rework &rework)
{
    const TDF_Label source = findObjectInTags(root, tags, objectName);
    if (source.IsNull())
        return QString::fromUtf8(lines.notFound).arg(objectName);
    const TopoDS_Shape shape = objectShape(source);
    if (shape.IsNull())
        return QString::fromUtf8(lines.noShape).arg(objectName);
    TopoDS_Shape result;
    QString stopped;
    try {
        const TopoDS_Shape copy = kernelstop::copyForWork(shape);
        result = kernelstop::run([rework, copy](const Message_ProgressRange &range) { return rework(copy, range); },
                                 &stopped);
    } catch (const Standard_Failure &) {
        return QString::fromUtf8(lines.kernelFailure);
    }
    if (!stopped.isEmpty())
        return QString::fromUtf8(lines.stopped).arg(stopped);
    // The kernel reports some impossible roundings (a radius larger than the body) as
    // done; their result is no valid solid.
    if (result.IsNull() || !BRepCheck_Analyzer(result).IsValid()) {
        const QString notDone = QString::fromUtf8(lines.notDone);
        return notDone.contains(QLatin1String("%1")) ? notDone.arg(objectName) : notDone;
    }
    const TDF_Label object = createSolidObject(root, QString::fromUtf8(lines.driver), newName, result, appearance);
    consumeObject(names, tags, source, objectName);
    names << newName;
    tags << object.Tag();
    return QString::fromUtf8(lines.success).arg(objectName, num(value));
}

// The planar face whose plane origin lies highest (above -1), the first one met on ties;
// a null face when there is none.
TopoDS_Face topPlanarFace(const TopoDS_Shape &shape)
{
    double highest = -1.0;
    TopoDS_Face chosen;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Face face = TopoDS::Face(it.Current());
        const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face));
        if (plane.IsNull())
            continue;
        const double z = plane->Location().Z();
        if (z > highest) {
            highest = z;
            chosen = face;
        }
    }
    return chosen;
}

} // namespace

QString FilletCommand::createFillet(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                                    const QString &objectName, const double &radius, const QString &newName,
                                    const Appearance &appearance)
{
    static const Lines lines{"Fillet", "Не удалось скруглить %1. Объекта с таким именем не существует.",
                             "Объект %1 не может быть скруглен, т.к. в нем не содержится графической информации.",
                             "Не удалось скруглить %1. Неверные параметры.",
                             "Не смогли скруглить объект. Ошибка системы построения.",
                             "Скруглили объект %1 радиусом %2.", "Скругление остановлено: %1"};
    return consumingBuild(lines, names, root, tags, objectName, radius, newName, appearance,
                          [radius](const TopoDS_Shape &shape, const Message_ProgressRange &range) {
                              BRepFilletAPI_MakeFillet fillet(shape, ChFi3d_Rational);
                              for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next())
                                  fillet.Add(radius, TopoDS::Edge(it.Current()));
                              fillet.Build(range);
                              return fillet.IsDone() ? fillet.Shape() : TopoDS_Shape();
                          });
}

QString ChamferCommand::createChamfer(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                                      const QString &objectName, const double &depth, const QString &newName,
                                      const Appearance &appearance)
{
    static const Lines lines{"Chamfer", "Не удалось срезать %1. Объекта с таким именем не существует.",
                             "Объект %1 не может быть срезан, т.к. в нем не содержится графической информации.",
                             "Не удалось срезать %1. Неверные параметры.",
                             "Не смогли срезать объект. Ошибка системы построения.",
                             "Срезали объект %1. Глубина среза %2.", "Срез остановлен: %1"};
    return consumingBuild(lines, names, root, tags, objectName, depth, newName, appearance,
                          [depth](const TopoDS_Shape &shape, const Message_ProgressRange &range) {
                              BRepFilletAPI_MakeChamfer chamfer(shape);
                              TopTools_IndexedDataMapOfShapeListOfShape faces;
                              TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, faces);
                              for (int i = 1; i <= faces.Extent(); ++i) {
                                  const TopoDS_Edge edge = TopoDS::Edge(faces.FindKey(i));
                                  const TopTools_ListOfShape &list = faces.FindFromIndex(i);
                                  if (list.Extent() != 2)
                                      continue;
                                  const TopoDS_Face face = TopoDS::Face(list.First());
                                  if (!BRepTools::IsReallyClosed(edge, face) && !BRep_Tool::Degenerated(edge))
                                      chamfer.Add(depth, depth, edge, face);
                              }
                              chamfer.Build(range);
                              return chamfer.IsDone() ? chamfer.Shape() : TopoDS_Shape();
                          });
}

QString HollowedCommand::createHollowed(QStringList &names, const TDF_Label &root, QVector<int> &tags,
                                        const QString &objectName, const double &thickness, const QString &newName,
                                        const Appearance &appearance)
{
    // The algorithm gives no separate refusal: one that is not done raises when its shape is taken.
    static const Lines lines{"Hollowed", "Не удалось создать впалое тело. Объекта с таким именем не существует: %1",
                             "Для объекта %1 не может быть создано впалое тело, т.к. в нем не содержится графической информации.",
                             "Не смогли построить впалое тело. Ошибка системы построения.",
                             "Не смогли построить впалое тело. Ошибка системы построения.",
                             "Построили впалое тело по объекту %1 с толщиной стенок %2.",
                             "Построение впалого тела остановлено: %1"};
    return consumingBuild(lines, names, root, tags, objectName, thickness, newName, appearance,
                          [thickness](const TopoDS_Shape &shape, const Message_ProgressRange &range) {
                              const TopoDS_Face top = topPlanarFace(shape);
                              if (top.IsNull())
                                  return TopoDS_Shape();
                              TopTools_ListOfShape removed;
                              removed.Append(top);
                              BRepOffsetAPI_MakeThickSolid solid;
                              solid.MakeThickSolidByJoin(shape, removed, -thickness, 0.001, BRepOffset_Skin,
                                                         Standard_False, Standard_False, GeomAbs_Arc, Standard_False,
                                                         range);
                              return solid.Shape();
                          });
}
