#include "editor/modeling/modelingregistry.h"

#include "editor/core/builderregistry.h"
#include "editor/modeling/arccommand.h"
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
#include "editor/modeling/pointcommand.h"
#include "editor/modeling/primitivecommands.h"
#include "editor/modeling/prismcommand.h"
#include "editor/modeling/rectanglecommand.h"
#include "editor/modeling/splinecommand.h"

#include <TDocStd_Document.hxx>

namespace {

// The standard appearance of solids and surfaces made by text commands.
#define STANDARD_APPEARANCE 190, 190, 190, 0, QString(), 1.0, 1.0, 1.0, 1.0, 0, 0, 0, 0, 0, 0

// The numbers of a call, missing ones read as 0.
struct Numbers
{
    explicit Numbers(const BuilderCall &call) : values(call.numbers) {}
    double operator[](int i) const { return i < values.size() ? values[i] : 0.0; }
    QVector<double> values;
};

int newestTag(const BuilderCall &call)
{
    return call.indexTags.isEmpty() ? 0 : call.indexTags.last();
}

// The tag of the object a builder appended to the index (new objects have the highest
// tags, so the last entry changes exactly when one was appended); 0 when none.
int appendedTag(const BuilderCall &call, int newestBefore)
{
    const int newest = newestTag(call);
    return newest != newestBefore ? newest : 0;
}

void registerCurves()
{
    using builders::registerBuilder;
    registerBuilder("PointCommand::createPoint", [](BuilderCall &c) {
        const Numbers n(c);
        return PointCommand().createPoint(c.tag, c.root, n[0], n[1], n[2], c.name);
    });
    registerBuilder("LineCommand::createLine", [](BuilderCall &c) {
        const Numbers n(c);
        return LineCommand().createLine(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5], c.name,
                                        c.red, c.green, c.blue, 0, 0);
    });
    registerBuilder("ArcCommand::createArcThreePoints", [](BuilderCall &c) {
        const Numbers n(c);
        return ArcCommand().createArcThreePoints(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5],
                                                 n[6], n[7], n[8], c.name, c.red, c.green, c.blue, 0, 0);
    });
    registerBuilder("ArcCommand::createArcCentre", [](BuilderCall &c) {
        const Numbers n(c);
        return ArcCommand().createArcCentre(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5], n[6],
                                            n[7], n[8], c.name, c.red, c.green, c.blue, 0, 0);
    });
    registerBuilder("CircleCommand::createCirclePlane", [](BuilderCall &c) {
        const Numbers n(c);
        return CircleCommand().createCirclePlane(c.tag, c.root, c.text, n[0], n[1], n[2], n[3],
                                                 c.name, c.red, c.green, c.blue, 0, 0);
    });
    registerBuilder("CircleCommand::createCircleAxis", [](BuilderCall &c) {
        const Numbers n(c);
        return CircleCommand().createCircleAxis(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5],
                                                n[6], c.name, c.red, c.green, c.blue, 0, 0);
    });
    registerBuilder("CircleCommand::createCircleThreePoints", [](BuilderCall &c) {
        const Numbers n(c);
        return CircleCommand().createCircleThreePoints(c.tag, c.root, n[0], n[1], n[2], n[3], n[4],
                                                       n[5], n[6], n[7], n[8], c.name, c.red,
                                                       c.green, c.blue, 0, 0);
    });
    registerBuilder("RectangleCommand::createRectangle", [](BuilderCall &c) {
        const Numbers n(c);
        return RectangleCommand().createRectangle(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5],
                                                  c.name, c.red, c.green, c.blue, 0, 0);
    });
    registerBuilder("Fillet2dCommand::createFillet2d", [](BuilderCall &c) {
        const Numbers n(c);
        return Fillet2dCommand().createFillet2d(c.tag, c.indexTags, c.root, c.text, c.text2, n[0],
                                                c.name, c.red, c.green, c.blue);
    });
    registerBuilder("SplineCommand::createSplinePoints", [](BuilderCall &c) {
        const int before = newestTag(c);
        const QString log = SplineCommand().createSplinePoints(c.indexNames, c.root, c.indexTags, c.text,
                                                               c.name, c.red, c.green, c.blue, 0, 0);
        c.tag = appendedTag(c, before);
        return log;
    });
    registerBuilder("BezierCommand::createBezierPoints", [](BuilderCall &c) {
        const int before = newestTag(c);
        const QString log = BezierCommand().createBezierPoints(c.indexNames, c.root, c.indexTags, c.text,
                                                               c.name, c.red, c.green, c.blue, 0, 0);
        c.tag = appendedTag(c, before);
        return log;
    });
}

void registerContours()
{
    using builders::registerBuilder;
    registerBuilder("PathCommand::createPath", [](BuilderCall &c) {
        const int before = newestTag(c);
        const QString log =
            PathCommand().createPath(c.indexNames, c.root, c.indexTags, c.text, c.name, c.red, c.green, c.blue);
        c.tag = appendedTag(c, before);
        return log;
    });
    registerBuilder("PathCommand::createPolygon", [](BuilderCall &c) {
        const int before = newestTag(c);
        const QString log = PathCommand().createPolygon(c.indexNames, c.root, c.indexTags, c.text, c.name,
                                                        c.red, c.green, c.blue);
        c.tag = appendedTag(c, before);
        return log;
    });
    registerBuilder("PathCommand::createPathFromLast", [](BuilderCall &c) {
        return PathCommand().createPathFromLast(c.root, c.indexTags, c.name, c.red, c.green, c.blue);
    });
    registerBuilder("PathCommand::pathFromObject", [](BuilderCall &c) {
        c.tag = pathFromObject(c.root, int(Numbers(c)[0]), c.name, c.red, c.green, c.blue);
        return QString();
    });
    registerBuilder("FaceCommand::createFace", [](BuilderCall &c) {
        const int before = newestTag(c);
        const QString log =
            FaceCommand().createFace(c.indexNames, c.root, c.indexTags, c.text, c.name, STANDARD_APPEARANCE);
        c.tag = appendedTag(c, before);
        return log;
    });
}

void registerSolids()
{
    using builders::registerBuilder;
    registerBuilder("BoxCommand::createBox", [](BuilderCall &c) {
        const Numbers n(c);
        return BoxCommand().createBox(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5], c.name,
                                      STANDARD_APPEARANCE);
    });
    registerBuilder("CylinderCommand::createCylinder", [](BuilderCall &c) {
        const Numbers n(c);
        return CylinderCommand().createCylinder(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5], n[6],
                                                c.name, STANDARD_APPEARANCE);
    });
    registerBuilder("ConeCommand::createCone", [](BuilderCall &c) {
        const Numbers n(c);
        return ConeCommand().createCone(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7],
                                        c.name, STANDARD_APPEARANCE);
    });
    registerBuilder("SphereCommand::createSphere", [](BuilderCall &c) {
        const Numbers n(c);
        return SphereCommand().createSphere(c.tag, c.root, n[0], n[1], n[2], n[3], c.name,
                                            STANDARD_APPEARANCE);
    });
    registerBuilder("TorusCommand::createTorus", [](BuilderCall &c) {
        const Numbers n(c);
        return TorusCommand().createTorus(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7],
                                          c.name, STANDARD_APPEARANCE);
    });
    registerBuilder("PrismCommand::createPrism", [](BuilderCall &c) {
        const Numbers n(c);
        const int before = newestTag(c);
        const QString log = PrismCommand().createPrism(c.indexNames, c.root, c.indexTags, c.text, n[0],
                                                       n[1], n[2], c.name, STANDARD_APPEARANCE);
        c.tag = appendedTag(c, before);
        return log;
    });
    registerBuilder("GroupCommand::createGroup", [](BuilderCall &c) {
        return GroupCommand().createGroup(c.tag, c.root, c.indexTags, c.text, c.name);
    });
    registerBuilder("BooleanCommand::apply", [](BuilderCall &c) {
        return BooleanCommand().apply(c.indexTags, uchar(c.operation), c.root, c.text, c.text2, c.done);
    });
    registerBuilder("BooleanCommand::createSection", [](BuilderCall &c) {
        const int before = newestTag(c);
        const QString log = BooleanCommand().createSection(c.indexNames, c.indexTags, c.root, c.text,
                                                           c.text2, c.name, c.red, c.green, c.blue);
        c.tag = appendedTag(c, before);
        return log;
    });
    registerBuilder("EraseCommand::eraseObjects", [](BuilderCall &c) {
        return EraseCommand().eraseObjects(c.root, c.text);
    });
}

void registerTransforms()
{
    using builders::registerBuilder;
    registerBuilder("ObjectTransformer::moveVector", [](BuilderCall &c) {
        const Numbers n(c);
        return ObjectTransformer().moveVector(c.indexNames, c.root, c.indexTags, c.text, n[0], n[1], n[2],
                                              c.copy);
    });
    registerBuilder("ObjectTransformer::moveTwoPoints", [](BuilderCall &c) {
        const Numbers n(c);
        return ObjectTransformer().moveTwoPoints(c.indexNames, c.root, c.indexTags, c.text, n[0], n[1],
                                                 n[2], n[3], n[4], n[5], c.copy);
    });
    registerBuilder("ObjectTransformer::rotateObjects", [](BuilderCall &c) {
        const Numbers n(c);
        return ObjectTransformer().rotateObjects(c.indexNames, c.root, c.indexTags, c.text, n[0], n[1],
                                                 n[2], n[3], c.copy);
    });
    registerBuilder("ObjectTransformer::rotateAxis", [](BuilderCall &c) {
        const Numbers n(c);
        return ObjectTransformer().rotateAxis(c.indexNames, c.root, c.indexTags, c.text, n[0], n[1], n[2],
                                              n[3], n[4], n[5], n[6], c.copy);
    });
    registerBuilder("ObjectTransformer::mirrorPoint", [](BuilderCall &c) {
        const Numbers n(c);
        return ObjectTransformer().mirrorPoint(c.indexNames, c.root, c.indexTags, c.text, n[0], n[1], n[2],
                                               c.copy);
    });
    registerBuilder("ObjectTransformer::mirrorPlane", [](BuilderCall &c) {
        const Numbers n(c);
        return ObjectTransformer().mirrorPlane(c.indexNames, c.root, c.indexTags, c.text, n[0], n[1], n[2],
                                               n[3], n[4], n[5], c.copy);
    });
    registerBuilder("ObjectTransformer::scaleDocumentObjects", [](BuilderCall &c) {
        const Numbers n(c);
        return ObjectTransformer().scaleDocumentObjects(c.root, c.text, n[0], n[1], n[2], n[3], c.copy);
    });
    registerBuilder("DocumentAppender::append", [](BuilderCall &c) {
        const Numbers n(c);
        QStringList names;
        QVector<int> tags;
        const QString log = DocumentAppender().append(names, tags, TDocStd_Document::Get(c.root), n[0],
                                                      n[1], n[2], c.text);
        c.tags = tags;
        return log;
    });
}

// Runs a self-deleting dialog modally; its result code.
int runModal(QDialog *dialog)
{
    return dialog->exec();
}

void registerDialogs()
{
    using builders::registerDialog;
    registerDialog("CircleDialog", [](DialogCall &c) { return runModal(new CircleDialog(&c.text)); });
    registerDialog("RectDialog", [](DialogCall &c) { return runModal(new RectDialog(&c.text)); });
    registerDialog("TypeOfSplinedFace", [](DialogCall &c) {
        c.style = 0;
        return runModal(new TypeOfSplinedFace(&c.style));
    });
}

} // namespace

void registerModelingBuilders()
{
    registerCurves();
    registerContours();
    registerSolids();
    registerTransforms();
    registerDialogs();
}
