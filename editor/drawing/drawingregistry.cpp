#include "editor/drawing/drawingregistry.h"

#include "editor/core/commandregistry.h"
#include "editor/drawing/dimensioncommand.h"

void registerDrawingBuilders()
{
    // The command line's dimension ("размер"): three picked points, the parser's own steps;
    // text height 50, the value outside, black.
    commands::addBuilder("dim", "DimensionCommand::createLinearFromCommand", [](BuilderCall &c) {
        const auto n = [&c](int i) { return c.numbers.value(i); };
        return DimensionCommand().createLinearFromCommand(c.root, n(0), n(1), n(2), n(3), n(4), n(5), n(6), n(7),
                                                          n(8), 50.0, 0, c.name, 0, 0, 0);
    })
        .named("Размер")
        .history("размер")
        .withoutIndex();
}
