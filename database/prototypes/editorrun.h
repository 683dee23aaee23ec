#pragma once
#include <QString>
#include <QStringList>

namespace brv {

class ItemCalculator;

// Hand-over to the 3D editor: a constants database tmp.db and a macro tmp.smac in the
// system's temporary folder, and a start of the editor with the macro as its argument.
// The batches wait for the editor with the event loop running behind a modal note, so
// the windows keep painting; an editor that fails or crashes is reported when it ends.

// Draws the listed order items with their prototypes' drawing macros and waits for the
// editor's end.
void runEditorDrawingBatch(const QStringList &itemIds);
// Draws the test item 0 with the drawing macro of the calculator's prototype into the
// temporary folder and waits for the editor's end.
void runEditorTestBatch(ItemCalculator *calculator);
// Exports the prototype's library, points the editor at it and starts the editor on a
// macro that places the prototype and opens its parameters; does not wait.
void runEditorPrototypeTest(const int &protoId);

// A text as a single-quoted script string literal.
QString scriptStringLiteral(const QString &text);

} // namespace brv
