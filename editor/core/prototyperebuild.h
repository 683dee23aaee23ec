#pragma once
// Objects from the model catalogue brought into the active document. A catalogue file that
// holds one prototype object built along a contour is not copied: its prototype's macro
// is run again on a contour joined from the last drawn curves of the active document.

#include <QString>

#include <TDF_Label.hxx>

// Inserts the objects of the catalogue file (".xml" or ".bin") into the active document
// at (1500, 1000, 0), or rebuilds its contour prototype; one undo step.
void insertLibraryObject(const QString &file);

// Joins the last curves of the active document into a contour and runs the prototype
// macro of object (which may belong to another document) with the prototype's defaults
// and the values of the group parameters found in the active document. True when the
// macro ran successfully.
bool rebuildPrototype(const TDF_Label &object);
