/*
 * Registers the modelling commands and builders. Each entry ties its words or key to a lambda that
 * unpacks a BuilderCall into the arguments of one builder and hands back its log text; entries
 * made with add also chain on the input steps and the menu action. New tags return in one of two
 * ways: the builder writes c.tag itself, or indexed reads the tag from the end of the call's
 * index. Transformations report through c.done instead. Entries exist only after
 * registerModelingBuilders has run.
 */
#include "editor/modeling/modelingregistry.h"

#include "editor/core/actionpictures.h"
#include "editor/core/builderregistry.h"
#include "editor/core/commandregistry.h"
#include "editor/core/interactionmodes.h"
#include "editor/modeling/arccommand.h"
#include "editor/modeling/blockcommand.h"
#include "editor/modeling/booleancommand.h"
#include "editor/modeling/circlecommand.h"
#include "editor/modeling/documentappender.h"
#include "editor/modeling/erasecommand.h"
#include "editor/modeling/facecommand.h"
#include "editor/modeling/fillet2dcommand.h"
#include "editor/modeling/groupcommand.h"
#include "editor/modeling/linecommand.h"
#include "editor/modeling/objecttransformer.h"
#include "editor/modeling/pathcommand.h"
#include "editor/modeling/pipecommand.h"
#include "editor/modeling/pointcommand.h"
#include "editor/modeling/primitivecommands.h"
#include "editor/modeling/prismcommand.h"
#include "editor/modeling/rectanglecommand.h"
#include "editor/modeling/solidedgecommands.h"
#include "editor/modeling/splinecommand.h"

#include <TDocStd_Document.hxx>

namespace {

// The numbers of a call, missing ones read as 0.
struct Numbers
{
    // Two sources: the numbers of a build call, and the bare list that a preview call carries.
    // Both then read by the same positions, which lets a preview lambda mirror its build lambda.
    explicit Numbers(const BuilderCall &call) : values(call.numbers) {}
    explicit Numbers(const QVector<double> &numbers) : values(numbers) {}
    // Only the upper end is tested, so i must not be negative. A short list does not fail: a line
    // given just 1, 2, 3 reads n[3] to n[5] as 0 and runs from (1,2,3) to the origin.
    double operator[](int i) const { return i < values.size() ? values[i] : 0.0; }
    QVector<double> values;
};

// An empty index yields 0, so the first object ever appended still shows up as a change in
// appendedTag.
int newestTag(const BuilderCall &call)
{
    return call.indexTags.isEmpty() ? 0 : call.indexTags.last();
}

// The tag of the object a builder appended to the index (new objects have the highest
// tags, so the last entry changes exactly when one was appended); 0 when none.
int appendedTag(const BuilderCall &call, int newestBefore)
{
    const int newest = newestTag(call);
    // If the last tag was 12 and is now 15, the result is 15; if it is still 12 the builder
    // refused and the result is 0. A builder wrapped this way must not take the last entry away
    // without appending a new one, because the entry before it would then pass for a new object.
    return newest != newestBefore ? newest : 0;
}

// A builder that reports its new object only through the index: the call's tag is read
// from the index afterwards.
BuilderFunction indexed(const BuilderFunction &build)
{
    // build is captured by value because the returned function is kept and called long after the
    // argument is gone.
    return [build](BuilderCall &c) {
        // The last tag has to be read before the build, which changes the same list.
        const int before = newestTag(c);
        const QString log = build(c);
        // Overwrites the call's tag in every case, so after a refusal it is 0 and not a leftover
        // of an earlier call.
        c.tag = appendedTag(c, before);
        return log;
    };
}

using commands::add;
using commands::addBuilder;

// The picture paths are joined from two adjacent string literals, so the BRV_ prefixes have to be
// macros that expand to literals; a variable would not compile there. The lambdas create their
// command object afresh for each call, so no state passes from one call to the next.
void registerCurves()
{
    // The three numbers announced in points are the n[0] to n[2] read in the lambda. These two
    // have to be changed together: a number read but not announced would quietly come out as 0.
    add("точка", "point", "PointCommand::createPoint", [](BuilderCall &c) {
        const Numbers n(c);
        return PointCommand().createPoint(c.tag, c.root, n[0], n[1], n[2], c.name);
    }).points(3, Mode::PointCoordinates).named("Точка")
        .action("Точка", "Создать точку", BRV_CREATE2D "2Dpoint.png", "Ворпель/Создать/Линии");
    // The second step starts at number 3, which is where the end point begins in n.
    add("линия", "line", "LineCommand::createLine", [](BuilderCall &c) {
        const Numbers n(c);
        // The two closing zeros are the selection mode and the category of createLine, so lines
        // made by this command carry 0 for both. The other curve builders of this function that
        // end in 0, 0 are called in the same way.
        return LineCommand().createLine(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5], c.name,
                                        c.red, c.green, c.blue, 0, 0);
    }).points(6, Mode::LineStart, {{3, 3, Mode::LineEnd, false}}).named("Линия")
        .action("Отрезок", "Создать отрезок", BRV_CREATE2D "2Dline.png", "Ворпель/Создать/Линии");
    // The steps take the start at 0, the end at 3 and the middle at 6. The middle point is thus
    // the last of the nine numbers, not the second of the three points, and the builder receives
    // them in that order.
    add("дуга", "arc", "ArcCommand::createArcThreePoints", [](BuilderCall &c) {
        const Numbers n(c);
        return ArcCommand().createArcThreePoints(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5],
                                                 n[6], n[7], n[8], c.name, c.red, c.green, c.blue, 0, 0);
    }).points(9, Mode::ArcStart, {{3, 3, Mode::ArcEnd, false}, {6, 6, Mode::ArcMiddle, false}}).named("Дуга")
        .action("Дуга по трем точкам", "Создать дугу по трем точкам",
                BRV_CREATE2D "2Darc.png", "Ворпель/Создать/Линии/Дуга");
    // Uses the same nine numbers as the arc through three points, but by its steps the centre
    // comes first, then the start and the end. Both commands name their result alike, so the name
    // does not tell which of them made an arc.
    add("дуга2", "arc2", "ArcCommand::createArcCentre", [](BuilderCall &c) {
        const Numbers n(c);
        return ArcCommand().createArcCentre(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5], n[6],
                                            n[7], n[8], c.name, c.red, c.green, c.blue, 0, 0);
    }).points(9, Mode::ArcCentre, {{3, 3, Mode::ArcCentreStart, false}, {6, 6, Mode::ArcCentreEnd, false}})
        .named("Дуга")
        .action("Дуга с заданием центра", "Создать дугу из окружности, с заданием центра",
                BRV_CREATE2D "2Darccenter.png", "Ворпель/Создать/Линии/Дуга");
    // The whole list is passed on instead of single values from Numbers. Its length is open, and
    // filling it up with zeros would add points at the origin, so the builder has to see the true
    // count.
    addBuilder("splineThroughCoordinates", "SplineCommand::createSplineCoordinates", [](BuilderCall &c) {
        return SplineCommand().createSplineCoordinates(c.tag, c.root, c.numbers, c.name, c.red, c.green, c.blue, 0, 0);
    });
    addBuilder("bezierThroughCoordinates", "BezierCommand::createBezierCoordinates", [](BuilderCall &c) {
        return BezierCommand().createBezierCoordinates(c.tag, c.root, c.numbers, c.name, c.red, c.green, c.blue, 0, 0);
    });
    // The circles and the rectangle: the parser asks their plane or steps itself.
    add("окружность", "circle", "CircleCommand::createCirclePlane", [](BuilderCall &c) {
        // Four numbers are read here, while the plane travels as text in c.text. No points steps
        // are declared, in contrast to the arcs.
        const Numbers n(c);
        return CircleCommand().createCirclePlane(c.tag, c.root, c.text, n[0], n[1], n[2], n[3],
                                                 c.name, c.red, c.green, c.blue, 0, 0);
    }).named("Окрпоплоск").withoutIndex().needs("CircleDialog")
        .action("Окружность с заданием плоскости", "Создать окружность по плоскости",
                BRV_CREATE2D "2Dcircle2pnts.png", "Ворпель/Создать/Линии/Окружность");
    // Seven numbers: two triples and one single value at n[6]. The index lists of the call are not
    // touched, which agrees with withoutIndex.
    add("окружность2", "circle2", "CircleCommand::createCircleAxis", [](BuilderCall &c) {
        const Numbers n(c);
        return CircleCommand().createCircleAxis(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5],
                                                n[6], c.name, c.red, c.green, c.blue, 0, 0);
    }).named("Окрповект").withoutIndex()
        .action("Окружность по вектору", "Создать окружность по двум точкам",
                BRV_CREATE2D "2Dcirclepointvector.png", "Ворпель/Создать/Линии/Окружность");
    // Nine numbers, three for each point, passed in the order in which they were given.
    add("окружность3", "circle3", "CircleCommand::createCircleThreePoints", [](BuilderCall &c) {
        const Numbers n(c);
        return CircleCommand().createCircleThreePoints(c.tag, c.root, n[0], n[1], n[2], n[3], n[4],
                                                       n[5], n[6], n[7], n[8], c.name, c.red,
                                                       c.green, c.blue, 0, 0);
    }).named("Окрпотремточк").withoutIndex()
        .action("Окружность по трем точкам", "Создать окружность по трем точкам",
                BRV_CREATE2D "2Dcircle3.png", "Ворпель/Создать/Линии/Окружность");
    // Two corner points as six numbers. The word given to history differs from the command's own
    // word, so a change to the command word does not carry over to it.
    add("прямоугольник", "rectangle", "RectangleCommand::createRectangle", [](BuilderCall &c) {
        const Numbers n(c);
        return RectangleCommand().createRectangle(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5],
                                                  c.name, c.red, c.green, c.blue, 0, 0);
    }).named("Прямоугольник").history("прямоугольник3").withoutIndex().needs("RectDialog")
        .action("Прямоугольник по двум точкам", "Создать прямоугольник по двум точкам",
                BRV_PRIMITIVES "rectangle2.png", "Ворпель/Создать/Линии/Прямоугольник");
    // The names of the two lines come in c.text and c.text2 and the radius in n[0]. The builder
    // takes the index tags as const and writes c.tag itself, so indexed is not needed; it would
    // even spoil the result, since an unchanged index makes it set the tag to 0.
    add("скруглить2", "fillet2d", "Fillet2dCommand::createFillet2d", [](BuilderCall &c) {
        const Numbers n(c);
        return Fillet2dCommand().createFillet2d(c.tag, c.indexTags, c.root, c.text, c.text2, n[0],
                                                c.name, c.red, c.green, c.blue);
    }).named("Дуга")
        .action("Скруглить", "Скруглить два отрезка радиусом",
                BRV_CREATE2D "fillet1d.png", "Ворпель/Создать/Преобразования");
    // This builder is handed the index lists but no tag argument, so the new tag has to be fetched
    // by indexed. The same holds for the other entries wrapped in it.
    add("сплайн", "spline", "SplineCommand::createSplinePoints", indexed([](BuilderCall &c) {
        return SplineCommand().createSplinePoints(c.indexNames, c.root, c.indexTags, c.text, c.name, c.red,
                             c.green, c.blue, 0, 0);
    })).named("Сплайн")
        .action("Сплайн", "Создать сплайн", BRV_CREATE2D "2Dspline.png", "Ворпель/Создать/Линии");
    add("безье", "bezier", "BezierCommand::createBezierPoints", indexed([](BuilderCall &c) {
        return BezierCommand().createBezierPoints(c.indexNames, c.root, c.indexTags, c.text, c.name, c.red,
                             c.green, c.blue, 0, 0);
    })).named("Кривая_Безье")
        .action("Кривая Безье", "Создать кривую Безье", BRV_CREATE2D "2Dbezier.png", "Ворпель/Создать/Линии");
}

void registerContours()
{
    // c.text holds the names of the parts. They are looked up through the index of the call, so an
    // object outside that index is not offered to the builder.
    add("контур", "path", "PathCommand::createPath", indexed([](BuilderCall &c) {
        return PathCommand().createPath(c.indexNames, c.root, c.indexTags, c.text, c.name, c.red, c.green, c.blue);
    })).objects(Mode::PathObjects).named("Контур")
        .action("Контур по линиям", "Создать контур по линиям, окружностям, кривым и т.д.",
                BRV_TOOLS "build_wire.png", "Ворпель/Создать/Контур");
    add("полигон", "polygon", "PathCommand::createPolygon", indexed([](BuilderCall &c) {
        return PathCommand().createPolygon(c.indexNames, c.root, c.indexTags, c.text, c.name, c.red, c.green, c.blue);
    })).objects(Mode::ControlPoints).named("Контур_по_точкам")
        .action("Контур по точкам(полигон)", "Создать контур по точкам(полигон)",
                BRV_TOOLS "build_polygon.png", "Ворпель/Создать/Контур");
    // The counterpart of the polygon by names: it needs no existing points, takes the coordinates
    // as one list of open length and writes the tag directly.
    addBuilder("polygonThroughCoordinates", "PathCommand::createPolygonCoordinates", [](BuilderCall &c) {
        return PathCommand().createPolygonCoordinates(c.tag, c.root, c.numbers, c.name, c.red, c.green, c.blue);
    });
    // No names are passed on. The builder has only the order of the index tags to go by, where the
    // newest objects stand at the end.
    add("контурпопосл", "pathlast", "PathCommand::createPathFromLast", [](BuilderCall &c) {
        return PathCommand().createPathFromLast(c.root, c.indexTags, c.name, c.red, c.green, c.blue);
    }).named("Контур")
        .action("Контур по последним", "Создать контур по последним созданным линиям, окружностям, кривым и т.д.",
                BRV_TOOLS "build_wire.png", "Ворпель/Создать/Контур");
    addBuilder("pathFromObject", "PathCommand::pathFromObject", [](BuilderCall &c) {
        // The source is given by number instead of by name. A double holds each int exactly, so
        // the cast loses nothing; a missing number becomes 0. The function returns the tag itself,
        // and as it has no log text the entry returns an empty one.
        c.tag = pathFromObject(c.root, int(Numbers(c)[0]), c.name, c.red, c.green, c.blue);
        return QString();
    });
    // Both texts carry names. The call's tag is neither passed in nor set afterwards, so a caller
    // learns of the outcome from the log text.
    addBuilder("faceHoles", "FaceCommand::makeHoles", [](BuilderCall &c) {
        return FaceCommand().makeHoles(c.indexNames, c.root, c.indexTags, c.text, c.text2);
    });
    // From here on surfaces and bodies take c.appearance as a whole where the curves and contours
    // take three colour bytes.
    add("покрытие", "face", "FaceCommand::createFace", indexed([](BuilderCall &c) {
        return FaceCommand().createFace(c.indexNames, c.root, c.indexTags, c.text, c.name, c.appearance);
    })).object(Mode::ContourToCover).named("Поверхность_по_контуру")
        .action("Поверхность по контуру", "Создать поверхность по имеющемуся контуру",
                BRV_TOOLS "build_face.png", "Ворпель/Создать/Поверхность");
}

void registerSolids()
{
    // Build and preview read the same six numbers at the same positions. If one of them is changed
    // the other has to follow, or the user would be shown a body other than the one that is built.
    // The preview function gets coordinates only, with no label, name or appearance.
    add("бокс", "box", "BoxCommand::createBox", [](BuilderCall &c) {
        const Numbers n(c);
        return BoxCommand().createBox(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5], c.name,
                                      c.appearance);
    }).points(6, Mode::BoxFirst, {{3, 3, Mode::BoxSecond, false}}).named("Бокс").previewedBy([](const PreviewCall &p) {
        const Numbers n(p.numbers);
        return BoxCommand::shape(n[0], n[1], n[2], n[3], n[4], n[5]);
    })
        .action("Параллелепипед", "Создать параллелепипед по двум точкам",
                BRV_PRIMITIVES "box2points.png", "Ворпель/Создать/Примитивы");
    // Two points fill n[0] to n[5] and the diameter follows at n[6]. The build passes single
    // numbers, whereas the preview packs them into points first.
    add("цилиндр", "cylinder", "CylinderCommand::createCylinder", [](BuilderCall &c) {
        const Numbers n(c);
        return CylinderCommand().createCylinder(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5], n[6],
                                                c.name, c.appearance);
    }).points(7, Mode::CylinderStart, {{3, 3, Mode::CylinderEnd, false}, {6, 6, Mode::CylinderDiameter, false}})
        .named("Цилиндр").previewedBy([](const PreviewCall &p) {
            const Numbers n(p.numbers);
            return CylinderCommand::shape(gp_Pnt(n[0], n[1], n[2]), gp_Pnt(n[3], n[4], n[5]), n[6]);
        })
        .action("Цилиндр", "Создать цилиндр по двум точкам и диаметру",
                BRV_PRIMITIVES "cylinderpointvector.png", "Ворпель/Создать/Примитивы");
    // As for the cylinder, but with a diameter for either end: n[6] belongs to the first point and
    // n[7] to the second.
    add("конус", "cone", "ConeCommand::createCone", [](BuilderCall &c) {
        const Numbers n(c);
        return ConeCommand().createCone(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7],
                                        c.name, c.appearance);
    }).points(8, Mode::AxisStart, {{3, 3, Mode::AxisEnd, false}, {6, 6, Mode::ConeFirstDiameter, false},
                                   {7, 7, Mode::ConeSecondDiameter, true}})
        .named("Конус").previewedBy([](const PreviewCall &p) {
            const Numbers n(p.numbers);
            return ConeCommand::shape(gp_Pnt(n[0], n[1], n[2]), gp_Pnt(n[3], n[4], n[5]), n[6], n[7]);
        })
        .action("Конус", "Создать конус по двум точкам и диаметрам вершин",
                BRV_PRIMITIVES "conepointvector.png", "Ворпель/Создать/Примитивы");
    // Here the fourth number is the diameter, passed on without being halved, in the preview as
    // well. Halving it in one of the two places would make them differ by a factor of 2.
    add("сфера", "sphere", "SphereCommand::createSphere", [](BuilderCall &c) {
        const Numbers n(c);
        return SphereCommand().createSphere(c.tag, c.root, n[0], n[1], n[2], n[3], c.name,
                                            c.appearance);
    }).points(4, Mode::CircleCentre, {{3, 3, Mode::SphereDiameter, false}}).named("Сфера")
        .previewedBy([](const PreviewCall &p) {
            const Numbers n(p.numbers);
            return SphereCommand::shape(gp_Pnt(n[0], n[1], n[2]), n[3]);
        })
        .action("Сфера", "Создать сферу по точке центра и диаметру",
                BRV_PRIMITIVES "spherepoint.png", "Ворпель/Создать/Примитивы");
    // Centre in n[0] to n[2], a point on the axis in n[3] to n[5], then two diameters: n[6] for
    // the circle round the axis and n[7] for the tube. Swapping the last two would give another
    // body without any error in the types.
    add("тор", "torus", "TorusCommand::createTorus", [](BuilderCall &c) {
        const Numbers n(c);
        return TorusCommand().createTorus(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7],
                                          c.name, c.appearance);
    }).points(8, Mode::CircleCentre, {{3, 3, Mode::AxisPoint, false}, {6, 6, Mode::AxisCircleDiameter, false},
                                      {7, 7, Mode::TorusTubeDiameter, true}})
        .named("Тор").previewedBy([](const PreviewCall &p) {
            const Numbers n(p.numbers);
            return TorusCommand::shape(gp_Pnt(n[0], n[1], n[2]), gp_Pnt(n[3], n[4], n[5]), n[6], n[7]);
        })
        .action("Тор", "Создать тор по вектору и диаметрам",
                BRV_PRIMITIVES "toruspointvector.png", "Ворпель/Создать/Примитивы");
    // The build finds its contour by the name in c.text, while the preview is handed the picked
    // object directly. The vector is n[0] to n[2] in both.
    add("призма", "prism", "PrismCommand::createPrism", indexed([](BuilderCall &c) {
        const Numbers n(c);
        return PrismCommand().createPrism(c.indexNames, c.root, c.indexTags, c.text, n[0], n[1], n[2],
                            c.name, c.appearance);
    })).objectAndVector(Mode::PrismObject, Mode::PrismVector).named("Призма").previewedBy([](const PreviewCall &p) {
        const Numbers n(p.numbers);
        return PrismCommand::shape(p.object, n[0], n[1], n[2]);
    })
        .action("Призма", "Создать призму по контуру",
                BRV_PRIMITIVES "prism.png", "Ворпель/Создать/Преобразования");
    // Works on an object that exists already, so there is no name, appearance or new tag to deal
    // with. c.done is handed to the builder itself instead of being worked out here.
    addBuilder("changePrism", "PrismCommand::changePrism", [](BuilderCall &c) {
        const Numbers n(c);
        return PrismCommand().changePrism(c.indexTags, c.root, c.text, n[0], n[1], n[2], c.done);
    });
    // createGroup writes c.tag only when a group was built, so after a refusal the tag keeps the
    // value it had before the call. The group is not added to the index, because the tags are
    // passed as const. c.text comes back with its commas turned into blanks.
    add("группа", "group", "GroupCommand::createGroup", [](BuilderCall &c) {
        return GroupCommand().createGroup(c.tag, c.root, c.indexTags, c.text, c.name);
    }).objects(Mode::GroupObjects).named("Группа").keepDisplay()
        .action("Создать группу", "Создать группу из объектов",
                BRV_TOOLS "group_new.png", "Ворпель/Структ операции");
    // Fuse, cut and common ask whether the second body goes.
    addBuilder("boolean", "BooleanCommand::apply", [](BuilderCall &c) {
        // The operation code is narrowed to one byte, so it has to lie within 0 to 255; 256 would
        // arrive as 0.
        return BooleanCommand().apply(c.indexTags, uchar(c.operation), c.root, c.text, c.text2, c.done);
    });
    // The index tags stand before the root here, while most builders in this function that take
    // both want the root first. Copying the argument list of a neighbour will not fit.
    add("секция", "section", "BooleanCommand::createSection", indexed([](BuilderCall &c) {
        return BooleanCommand().createSection(c.indexNames, c.indexTags, c.root, c.text, c.text2, c.name,
                              c.red, c.green, c.blue);
    })).twoObjects(Mode::FirstObject, Mode::SecondObject).named("Секция")
        .action("Секция", "Вычисление плоской секции формы",
                BRV_TOOLS "section.png", "Ворпель/Создать/Булевы операции");
    // Gets the root and the names only. It therefore neither looks at the index of the call nor
    // changes it.
    add("удалить", "erase", "EraseCommand::eraseObjects", [](BuilderCall &c) {
        return EraseCommand().eraseObjects(c.root, c.text);
    }).objects(Mode::EraseObjects).withoutIndex()
        .action("Удалить", "Удалить объект или группу", BRV_TOOLS "erase.png", "Ворпель/Редактировать");
}

// Bodies reworked or joined: the objects named are used up.
void registerReworks()
{
    // Used-up objects leave the index before or after the result joins it, and indexed copes with
    // both as it compares only the last entries. With tags 3, 8, using up 8 and appending 9 turns
    // the last tag from 8 into 9, and 9 is reported.
    add("труба", "pipe", "PipeCommand::createPipe", indexed([](BuilderCall &c) {
        return PipeCommand().createPipe(c.indexNames, c.root, c.indexTags, c.text, c.text2, c.name,
                           c.appearance);
    })).twoObjects(Mode::ContourToCover, Mode::ObjectNames, true).named("Труба")
        .action("Труба", "Создать трубу по контуру",
                BRV_PRIMITIVES "pipe.png", "Ворпель/Создать/Преобразования");
    // The value asked for in objectAndValue arrives as number 0. When it is missing the builder
    // receives a radius of 0, not a refusal from here; the same applies to the height and the wall
    // thickness in the next two commands.
    add("скруглить", "fillet", "FilletCommand::createFillet", indexed([](BuilderCall &c) {
        return FilletCommand().createFillet(c.indexNames, c.root, c.indexTags, c.text, Numbers(c)[0], c.name,
                             c.appearance);
    })).objectAndValue(Mode::OneObject, "Радиус скругления:", 10).named("Скругление").keepDisplay()
        .action("Скругление", "Скруглить тело",
                BRV_PRIMITIVES "fillet.png", "Ворпель/Создать/Преобразования");
    add("срез", "chamfer", "ChamferCommand::createChamfer", indexed([](BuilderCall &c) {
        return ChamferCommand().createChamfer(c.indexNames, c.root, c.indexTags, c.text, Numbers(c)[0],
                              c.name, c.appearance);
    })).objectAndValue(Mode::OneObject, "Высота среза:", 10).named("Срез").keepDisplay()
        .action("Срез", "Срезать тело", BRV_PRIMITIVES "chamfer.png", "Ворпель/Создать/Преобразования");
    add("впадина", "hollowed", "HollowedCommand::createHollowed", indexed([](BuilderCall &c) {
        return HollowedCommand().createHollowed(c.indexNames, c.root, c.indexTags, c.text, Numbers(c)[0],
                               c.name, c.appearance);
    })).objectAndValue(Mode::OneObject, "Толщина стенок:", 10).named("Впадина").keepDisplay()
        .action("Впадина", "Построить впалое тело",
                BRV_PRIMITIVES "hollowed.png", "Ворпель/Создать/Преобразования");
    // Takes the same kind of input as the group command but is built differently: the index lists
    // go in and the tag comes from indexed, where the group writes its tag itself.
    add("блок", "block", "BlockCommand::createBlock", indexed([](BuilderCall &c) {
        return BlockCommand().createBlock(c.indexNames, c.root, c.indexTags, c.text, c.name, c.appearance);
    })).objects(Mode::GroupObjects).named("Блок")
        .action("Создать блок", "Создать блок", BRV_TOOLS "build_compound.png", "Ворпель/Структ операции");
    // The names of all surfaces to be joined travel in the single text c.text, as for the block.
    add("сшить", "sewing", "SewingCommand::sewFaces", indexed([](BuilderCall &c) {
        return SewingCommand().sewFaces(c.indexNames, c.root, c.indexTags, c.text, c.name, c.appearance);
    })).objects(Mode::SurfacesToSew).named("Поверхность")
        .action("Объединить поверхности", "Сшить несколько поверхностей / построить твердое тело",
                BRV_TOOLS "build_sewing.png", "Ворпель/Создать/Поверхность");
    add("покрытиепоточ", "facefrpoints", "FaceCommand::createFacePoints", indexed([](BuilderCall &c) {
        return FaceCommand().createFacePoints(c.indexNames, c.root, c.indexTags, c.text, c.name, c.appearance);
    })).objects(Mode::ControlPoints).named("Поверхность_по_точкам")
        .action("Поверхность по точкам", "Создать сглаженную поверхность по имеющимся точкам (аппроксимация)",
                BRV_TOOLS "FaceFromPoints.png", "Ворпель/Создать/Поверхность");
    // Coordinates come as one list of open length, so the list is passed whole and the tag is
    // written by the builder.
    addBuilder("faceThroughCoordinates", "FaceCommand::createFaceCoordinates", [](BuilderCall &c) {
        return FaceCommand().createFaceCoordinates(c.tag, c.root, c.numbers, c.name, c.appearance);
    });
    // Takes eight numbers and no index, which is why it can write c.tag directly although its
    // neighbours are wrapped in indexed.
    addBuilder("carving", "CarvingCommand::createCarving", [](BuilderCall &c) {
        const Numbers n(c);
        return CarvingCommand().createCarving(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], c.name,
                                              c.appearance);
    });
    // c.style is passed through unchanged, next to the names. This entry and the next both declare
    // it through styledObjects and needs, so a change to how the style is chosen concerns the two
    // of them.
    add("покрытиепоспл", "facefrsplines", "FaceCommand::createFaceSplines", indexed([](BuilderCall &c) {
        return FaceCommand().createFaceSplines(c.indexNames, c.root, c.indexTags, c.text, c.style, c.name,
                           c.appearance);
    })).styledObjects(Mode::SurfaceSplines).named("Поверхность_по_сплайнам").needs("TypeOfSplinedFace")
        .action("Поверхность по сплайнам", "Создать поверхность по 2,3 или 4 сплайнам",
                BRV_TOOLS "FaceFromSplines.png", "Ворпель/Создать/Поверхность");
    add("покрытиебезье", "facefrbeziers", "FaceCommand::createFaceBeziers", indexed([](BuilderCall &c) {
        return FaceCommand().createFaceBeziers(c.indexNames, c.root, c.indexTags, c.text, c.style, c.name,
                           c.appearance);
    })).styledObjects(Mode::SurfaceBeziers).named("Поверхность_Безье").needs("TypeOfSplinedFace")
        .action("Поверхность Безье", "Создать поверхность Безье по 2,3 или 4 кривым Безье",
                BRV_TOOLS "FaceFromBeziers.png", "Ворпель/Создать/Поверхность");
}

// A transformation of the objects named in the call's text, found in its index; done tells
// that a name matched (names that match nothing are a refusal, not a transform of nought
// objects).
using Transformation = std::function<QString(ObjectTransformer &, BuilderCall &, const Numbers &)>;
// Wraps a transformation in the way indexed wraps a builder, but reports whether names matched
// instead of a tag. c.tag is left alone. The operation is captured by value, since the returned
// function outlives the argument.
BuilderFunction transformation(const Transformation &operation)
{
    return [operation](BuilderCall &c) {
        // A fresh transformer for each call, so that found cannot carry over a count from the call
        // before.
        ObjectTransformer transformer;
        const QString log = operation(transformer, c, Numbers(c));
        // Has to be read after the operation has run. Three matched names give true and none gives
        // false, whatever the log says.
        c.done = transformer.found > 0;
        return log;
    };
}

// The transformations: the parser hands the picked names on to continuation words.
void registerTransforms()
{
    // The vector is n[0] to n[2]. c.copy goes to the transformer as the last argument here and in
    // the other transformations. A missing number reads as 0, so a short call moves by nothing
    // along that axis.
    addBuilder("moveVector", "ObjectTransformer::moveVector",
               transformation([](ObjectTransformer &t, BuilderCall &c, const Numbers &n) {
                   return t.moveVector(c.indexNames, c.root, c.indexTags, c.text, n[0], n[1], n[2], c.copy);
               }));
    // Takes two points, six numbers in all, where moveVector takes the difference directly.
    addBuilder("moveTwoPoints", "ObjectTransformer::moveTwoPoints",
               transformation([](ObjectTransformer &t, BuilderCall &c, const Numbers &n) {
                   return t.moveTwoPoints(c.indexNames, c.root, c.indexTags, c.text, n[0], n[1], n[2], n[3], n[4],
                                          n[5], c.copy);
               }));
    // Four numbers, passed in order. The rotation by an axis below needs seven, because its axis
    // is given by six of them and n[6] comes on top.
    addBuilder("rotateObjects", "ObjectTransformer::rotateObjects",
               transformation([](ObjectTransformer &t, BuilderCall &c, const Numbers &n) {
                   return t.rotateObjects(c.indexNames, c.root, c.indexTags, c.text, n[0], n[1], n[2], n[3], c.copy);
               }));
    addBuilder("rotateAxis", "ObjectTransformer::rotateAxis",
               transformation([](ObjectTransformer &t, BuilderCall &c, const Numbers &n) {
                   return t.rotateAxis(c.indexNames, c.root, c.indexTags, c.text, n[0], n[1], n[2], n[3], n[4], n[5],
                                       n[6], c.copy);
               }));
    addBuilder("mirrorPoint", "ObjectTransformer::mirrorPoint",
               transformation([](ObjectTransformer &t, BuilderCall &c, const Numbers &n) {
                   return t.mirrorPoint(c.indexNames, c.root, c.indexTags, c.text, n[0], n[1], n[2], c.copy);
               }));
    // Six numbers, against the three of mirrorPoint. Both have the same type as far as
    // registration goes, so nothing but the key tells a caller how many numbers to supply.
    addBuilder("mirrorPlane", "ObjectTransformer::mirrorPlane",
               transformation([](ObjectTransformer &t, BuilderCall &c, const Numbers &n) {
                   return t.mirrorPlane(c.indexNames, c.root, c.indexTags, c.text, n[0], n[1], n[2], n[3], n[4], n[5],
                                        c.copy);
               }));
    // The scale of the command line walks the document, that of the script functions their index.
    addBuilder("scale", "ObjectTransformer::scaleDocumentObjects",
               transformation([](ObjectTransformer &t, BuilderCall &c, const Numbers &n) {
                   // No index lists are passed, yet c.done still works, because it depends on
                   // found in the transformer and not on the index.
                   return t.scaleDocumentObjects(c.root, c.text, n[0], n[1], n[2], n[3], c.copy);
               }));
    addBuilder("scaleObjects", "ObjectTransformer::scaleObjects",
               transformation([](ObjectTransformer &t, BuilderCall &c, const Numbers &n) {
                   return t.scaleObjects(c.indexNames, c.root, c.indexTags, c.text, n[0], n[1], n[2], n[3], c.copy);
               }));
    // The inserted objects join the call's index (empty from the command line) and are
    // given back in its tags.
    addBuilder("append", "DocumentAppender::append", [](BuilderCall &c) {
        const Numbers n(c);
        // Remembered because a script may call with an index that is already filled.
        const int before = c.indexTags.size();
        // The document is found from the root label, so the call needs no document of its own. The
        // index lists are passed to be extended.
        const QString log = DocumentAppender().append(c.indexNames, c.indexTags, TDocStd_Document::Get(c.root), n[0],
                                                      n[1], n[2], c.text);
        // With 4 entries before and 3 inserted this gives positions 4 to 6. From an empty index it
        // gives all of them, and if nothing was inserted it gives an empty list. It relies on new
        // entries being added at the end and on none of the old ones being removed.
        c.tags = c.indexTags.mid(before);
        return log;
    });
}

} // namespace

// The groups do not read one another's entries. A new builder belongs in one of them; written as a
// separate function it would stay unknown until it is called from here.
void registerModelingBuilders()
{
    registerCurves();
    registerContours();
    registerSolids();
    registerReworks();
    registerTransforms();
}
