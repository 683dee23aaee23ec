/*
 * Wraps three coordinates in a single vertex, stores it as an object with the point look and hands
 * its tag back with a line for the user.
 */
#include "editor/modeling/pointcommand.h"

#include "editor/modeling/modelcommon.h"

#include <BRep_Builder.hxx>
#include <TopoDS_Vertex.hxx>

using namespace modeling;

QString PointCommand::createPoint(int &tag, const TDF_Label &root, const double &x,
                                  const double &y, const double &z, const QString &name)
{
    const QString line = QStringLiteral("Построили точку по координатам: X %1 Y %2 Z %3 Имя: %4")
                             .arg(num(x), num(y), num(z), name);
    TopoDS_Vertex vertex;
    // A vertex needs no curve or computation, so the low-level builder fills it directly and there
    // is no failure result to test.
    BRep_Builder().MakeVertex(vertex, gp_Pnt(x, y, z), EdgeTolerance);
    tag = createCurveObject(root, QStringLiteral("Point"), name, vertex, CurveLook::Point).Tag();
    return line;
}
