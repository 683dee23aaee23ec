#pragma once
// Makes the editor's settings table editors known to the command layer, once at start-up:
//  "FGroupParams" (the group parameters), "FLibraryMaterials" (the material library with its
//  categories) and "FBaseMaterials" (the base materials) run their dialog modally.
void registerLibraryEditors();
