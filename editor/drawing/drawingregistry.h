#pragma once
// The commands of the drawing annotations, registered into the editor core's command
// descriptions (editor/core/commandregistry.h) by the program's main().

void registerDrawingBuilders();
