#pragma once

namespace brv {

// Registers the reference forms of this library (the firm, the room, the views, the
// reports) into the table of forms, so that the main window shows their links.
void registerReferenceForms();

} // namespace brv
