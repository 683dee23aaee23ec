/*
 * Connects text identifiers to the modelling commands and dialogs through the builders registry. A
 * registered builder is a small adapter: it unpacks a BuilderCall into the argument order of one
 * command method, runs it on a temporary command object and passes back the text result. Dialog
 * adapters do the same with a DialogCall and return the result of exec. Nothing is built during
 * registration; the adapters run later, when a call is made through the registry.
 */
#include "modelingbuilders.h"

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
#define STANDARD_LOOK 190, 190, 190, 0, QString(), 1.0, 1.0, 1.0, 1.0, 0, 0, 0, 0, 0, 0

// Turns the Latin-1 literal into a QString and registers the adapter under it. The identifier is
// plain text that the compiler does not check against the command called in the lambda, so a
// rename has to be made in both places.
void reg(const char *id, const BuilderFunction &builder)
{
    builders::registerBuilder(QString::fromLatin1(id), builder);
}

// Registers a dialog whose constructor takes a pointer to the call's text, so the dialog works
// directly on the caller's field. The dialog lives on the stack of the lambda and is gone once
// exec has returned; the text belongs to the DialogCall and outlives it.
template <class Dialog>
void planeDialog(const char *id)
{
    builders::registerDialog(QString::fromLatin1(id), [](DialogCall &call) {
        Dialog dialog(&call.text);
        return dialog.exec();
    });
}

} // namespace

void registerModelingBuilders()
{
    // The numbers are read by fixed position without a length check, so the call must carry at
    // least as many as the highest index used: three here, nine for an arc. This holds for the
    // adapters below that index v. The point takes no colour from the call.
    reg("PointCommand::createPoint", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return PointCommand().createPoint(c.tag, c.root, v[0], v[1], v[2], c.name);
    });
    // Two points as six numbers, start before end as the method expects them in sequence, then
    // name and colour from the call. The two closing zeros are constants here, so a call cannot
    // change them.
    reg("LineCommand::createLine", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return LineCommand().createLine(c.tag, c.root, v[0], v[1], v[2], v[3], v[4], v[5], c.name, c.red, c.green,
                                        c.blue, 0, 0);
    });
    reg("ArcCommand::createArcThreePoints", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return ArcCommand().createArcThreePoints(c.tag, c.root, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                                                 c.name, c.red, c.green, c.blue, 0, 0);
    });
    reg("ArcCommand::createArcCentre", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return ArcCommand().createArcCentre(c.tag, c.root, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                                            c.name, c.red, c.green, c.blue, 0, 0);
    });
    // The three circle forms differ in what they read: this one takes the text and four numbers,
    // the axis form seven numbers, and the three point form nine.
    reg("CircleCommand::createCirclePlane", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return CircleCommand().createCirclePlane(c.tag, c.root, c.text, v[0], v[1], v[2], v[3], c.name, c.red,
                                                 c.green, c.blue, 0, 0);
    });
    reg("CircleCommand::createCircleAxis", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return CircleCommand().createCircleAxis(c.tag, c.root, v[0], v[1], v[2], v[3], v[4], v[5], v[6], c.name,
                                                c.red, c.green, c.blue, 0, 0);
    });
    reg("CircleCommand::createCircleThreePoints", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return CircleCommand().createCircleThreePoints(c.tag, c.root, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                                                       v[8], c.name, c.red, c.green, c.blue, 0, 0);
    });
    reg("RectangleCommand::createRectangle", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return RectangleCommand().createRectangle(c.tag, c.root, v[0], v[1], v[2], v[3], v[4], v[5], c.name, c.red,
                                                  c.green, c.blue, 0, 0);
    });
    // Curves over existing objects take no numbers. They get the index of names, the index of tags
    // and the text instead, and the adapter passes no c.tag.
    reg("SplineCommand::createSplinePoints", [](BuilderCall &c) {
        return SplineCommand().createSplinePoints(c.indexNames, c.root, c.indexTags, c.text, c.name, c.red, c.green,
                                                  c.blue, 0, 0);
    });
    reg("BezierCommand::createBezierPoints", [](BuilderCall &c) {
        return BezierCommand().createBezierPoints(c.indexNames, c.root, c.indexTags, c.text, c.name, c.red, c.green,
                                                  c.blue, 0, 0);
    });
    reg("PathCommand::createPath", [](BuilderCall &c) {
        return PathCommand().createPath(c.indexNames, c.root, c.indexTags, c.text, c.name, c.red, c.green, c.blue);
    });
    reg("PathCommand::createPolygon", [](BuilderCall &c) {
        return PathCommand().createPolygon(c.indexNames, c.root, c.indexTags, c.text, c.name, c.red, c.green, c.blue);
    });
    // The three zeros stand where the other path builders pass red, green and blue, so a colour
    // set in the call has no effect here. The text and the name index are not passed either.
    reg("PathCommand::createPathFromLast", [](BuilderCall &c) {
        return PathCommand().createPathFromLast(c.root, c.indexTags, c.name, 0, 0, 0);
    });
    // This adapter calls a free function that returns a tag and not a text. The tag is therefore
    // stored in the call, and the empty QString fills the place of the result text. The first
    // number is cut to an int to select the object, so 12.0 gives 12.
    reg("PathCommand::pathFromObject", [](BuilderCall &c) {
        c.tag = pathFromObject(c.root, int(c.numbers.value(0)), c.name, 0, 0, 0);
        return QString();
    });
    // value(0) yields 0 when the call carries no number, where indexing with [0] would require
    // one.
    reg("Fillet2dCommand::createFillet2d", [](BuilderCall &c) {
        return Fillet2dCommand().createFillet2d(c.tag, c.indexTags, c.root, c.text, c.text2, c.numbers.value(0),
                                                c.name, c.red, c.green, c.blue);
    });
    // STANDARD_LOOK expands to the last fifteen arguments: three times 190, a 0, an empty string,
    // four times 1.0 and six zeros. Solids and faces therefore ignore the colour in the call. A
    // change to the appearance parameters of one such method breaks its use of the macro, so they
    // have to stay alike.
    reg("BoxCommand::createBox", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return BoxCommand().createBox(c.tag, c.root, v[0], v[1], v[2], v[3], v[4], v[5], c.name, STANDARD_LOOK);
    });
    reg("CylinderCommand::createCylinder", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return CylinderCommand().createCylinder(c.tag, c.root, v[0], v[1], v[2], v[3], v[4], v[5], v[6], c.name,
                                                STANDARD_LOOK);
    });
    reg("ConeCommand::createCone", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return ConeCommand().createCone(c.tag, c.root, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], c.name,
                                        STANDARD_LOOK);
    });
    reg("SphereCommand::createSphere", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return SphereCommand().createSphere(c.tag, c.root, v[0], v[1], v[2], v[3], c.name, STANDARD_LOOK);
    });
    // Eight numbers, as for the cone; the cylinder reads seven and the sphere four.
    reg("TorusCommand::createTorus", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return TorusCommand().createTorus(c.tag, c.root, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], c.name,
                                          STANDARD_LOOK);
    });
    reg("FaceCommand::createFace", [](BuilderCall &c) {
        return FaceCommand().createFace(c.indexNames, c.root, c.indexTags, c.text, c.name, STANDARD_LOOK);
    });
    // Combines both styles: the objects come from the indexes and the text, and the three numbers
    // follow as v[0] to v[2].
    reg("PrismCommand::createPrism", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return PrismCommand().createPrism(c.indexNames, c.root, c.indexTags, c.text, v[0], v[1], v[2], c.name,
                                          STANDARD_LOOK);
    });
    reg("GroupCommand::createGroup", [](BuilderCall &c) {
        return GroupCommand().createGroup(c.tag, c.root, c.indexTags, c.text, c.name);
    });
    // The operation code is narrowed to uchar, so only values from 0 to 255 arrive unchanged; 256
    // would become 0. Both texts and c.done are handed on, but no name or colour.
    reg("BooleanCommand::apply", [](BuilderCall &c) {
        return BooleanCommand().apply(c.indexTags, uchar(c.operation), c.root, c.text, c.text2, c.done);
    });
    reg("BooleanCommand::createSection", [](BuilderCall &c) {
        return BooleanCommand().createSection(c.indexNames, c.indexTags, c.root, c.text, c.text2, c.name, c.red,
                                              c.green, c.blue);
    });
    reg("EraseCommand::eraseObjects", [](BuilderCall &c) { return EraseCommand().eraseObjects(c.root, c.text); });
    // The transformer adapters end with c.copy and pass neither name nor colour. The count of
    // numbers depends on the form: three for a vector or a mirror point, six for two points or a
    // mirror plane, seven for an axis rotation, four for rotateObjects and for scaling.
    reg("ObjectTransformer::moveVector", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return ObjectTransformer().moveVector(c.indexNames, c.root, c.indexTags, c.text, v[0], v[1], v[2], c.copy);
    });
    reg("ObjectTransformer::moveTwoPoints", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return ObjectTransformer().moveTwoPoints(c.indexNames, c.root, c.indexTags, c.text, v[0], v[1], v[2], v[3],
                                                 v[4], v[5], c.copy);
    });
    reg("ObjectTransformer::rotateAxis", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return ObjectTransformer().rotateAxis(c.indexNames, c.root, c.indexTags, c.text, v[0], v[1], v[2], v[3], v[4],
                                              v[5], v[6], c.copy);
    });
    reg("ObjectTransformer::rotateObjects", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return ObjectTransformer().rotateObjects(c.indexNames, c.root, c.indexTags, c.text, v[0], v[1], v[2], v[3],
                                                 c.copy);
    });
    reg("ObjectTransformer::mirrorPoint", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return ObjectTransformer().mirrorPoint(c.indexNames, c.root, c.indexTags, c.text, v[0], v[1], v[2], c.copy);
    });
    reg("ObjectTransformer::mirrorPlane", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return ObjectTransformer().mirrorPlane(c.indexNames, c.root, c.indexTags, c.text, v[0], v[1], v[2], v[3],
                                               v[4], v[5], c.copy);
    });
    // Unlike the other transformations, this one gets only the root and the text, without the name
    // and tag indexes.
    reg("ObjectTransformer::scaleDocumentObjects", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return ObjectTransformer().scaleDocumentObjects(c.root, c.text, v[0], v[1], v[2], v[3], c.copy);
    });
    // The command needs a document, which is found from the root label; the label must therefore
    // belong to one. This adapter passes c.tags, not the c.indexTags used by the others, and the
    // text comes last.
    reg("DocumentAppender::append", [](BuilderCall &c) {
        const auto &v = c.numbers;
        return DocumentAppender().append(c.indexNames, c.tags, TDocStd_Document::Get(c.root), v[0], v[1], v[2],
                                         c.text);
    });
    planeDialog<CircleDialog>("CircleDialog");
    planeDialog<RectDialog>("RectDialog");
    // Registered by hand because this dialog takes a pointer to call.style, while planeDialog
    // always passes the address of call.text.
    builders::registerDialog(QStringLiteral("TypeOfSplinedFace"), [](DialogCall &call) {
        TypeOfSplinedFace dialog(&call.style);
        return dialog.exec();
    });
}
