#pragma once
// Makes the property dialogs known to the libraries below this one (the view controller
// opens an object's edit dialog through the builder registry of the editor core).

// Registers, once at start-up:
//  "ObjectEditWDialog": DialogCall::root is the object label; opens its edit dialog as
//  openObjectEditDialog does and returns 1 when a dialog was opened, 0 otherwise.
//  "Color_Dialog": DialogCall::values holds red, green and blue (0..255) to start with and
//  receives the chosen ones; returns the dialog's result (1 when accepted).
//  "EditObjMaterialDialog": the material picker; 1 when it left its choice in the current
//  material.
//  "centreOfNamedObjects": the centre of the named objects' joint box appended to
//  DialogCall::values; "RotateDialog": DialogCall::values holds the centre and receives the
//  axis in front of it; the measuring dialogs (centre of mass, base properties, bounding
//  box, inertia) by their class names; the view dialogs (filter, saved views, rendering, perspective).
// Gives the main window the scene attribute tiles of its materials drop-down.
void registerEditDialogs();
