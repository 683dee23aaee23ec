#include "editor/drawing/drawingregistry.h"

#include "editor/core/commandregistry.h"
#include "editor/drawing/dimensioncommand.h"
#include "editor/drawing/hatchcommand.h"
#include "editor/drawing/textcommand.h"

namespace {

// The numbers of a call, missing ones read as 0.
struct Numbers
{
    explicit Numbers(const BuilderCall &call) : values(call.numbers) {}
    double operator[](int i) const { return values.value(i); }
    const QVector<double> &values;
};

} // namespace

void registerDrawingBuilders()
{
    using commands::addBuilder;
    // The command line's dimension ("размер"): three picked points, the parser's own steps;
    // text height 50, the value outside, black.
    addBuilder("dim", "DimensionCommand::createLinearFromCommand", [](BuilderCall &c) {
        const Numbers n(c);
        return DimensionCommand().createLinearFromCommand(c.root, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7],
                                                          n[8], 50.0, 0, c.name, 0, 0, 0);
    })
        .named("Размер")
        .history("размер")
        .withoutIndex();

    // The annotations of the script functions: every value given, lines in the call's colour,
    // the new object's tag back in the call.
    // Numbers: height, the point (x, y, z), three angles.
    addBuilder("textThroughCoordinates", "TextCommand::createText", [](BuilderCall &c) {
        const Numbers n(c);
        return TextCommand().createText(c.tag, c.root, c.text, n[0], n[1], n[2], n[3], c.name, n[4], n[5], n[6],
                                        c.red, c.green, c.blue, 0);
    });
    // Numbers: the two measured points, a point of the dimension line, text height, text side.
    addBuilder("dimThroughCoordinates", "DimensionCommand::createLinear", [](BuilderCall &c) {
        const Numbers n(c);
        return DimensionCommand().createLinear(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8],
                                               n[9], uchar(n[10]), c.name, c.red, c.green, c.blue);
    });
    // Numbers: the centre, the point on the circle, text height, angle, text side.
    addBuilder("rdimThroughCoordinates", "DimensionCommand::createRadial", [](BuilderCall &c) {
        const Numbers n(c);
        return DimensionCommand().createRadial(c.tag, c.root, n[0], n[1], n[2], n[3], n[4], n[5], n[6], c.name, n[7],
                                               uchar(n[8]), c.red, c.green, c.blue);
    });
    // Numbers: the two corners, angle, spacing, scale, kind.
    addBuilder("hatchThroughCoordinates", "HatchCommand::createHatch", [](BuilderCall &c) {
        const Numbers n(c);
        return HatchCommand().createHatch(c.root, c.tag, n[0], n[1], n[2], n[3], n[4], n[5], c.name, n[6], n[7], n[8],
                                          int(n[9]), c.red, c.green, c.blue);
    });
}
