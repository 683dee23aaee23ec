#pragma once
// Placing a new piece of a parametric prototype and rebuilding a placed piece with new
// parameter values. Both replace the whole set of macro variables with the prototype's
// parameters, "CurrentProtoInfo" (the prototype string) and "ProtoPath" (the library's
// folder with "/"), and run the macro file ProtoPath + ProtoOMacro + ".smac" in one undo
// step of the active document.

#include <QHash>
#include <QString>
#include <QVariant>

#include <TDF_Label.hxx>

// The first item of a prototype string: the library file's name without its folder, up to
// its first dot.
QString prototypeLibraryBaseName(const QString &libraryFile);
// A parameter value as the prototype string writes it: whole numbers without a fraction,
// yes/no as 1 and 0.
QString prototypeValueText(const QVariant &value);
// The macro file of a prototype; empty when the prototype is unknown.
QString prototypeMacroFile(int protoId);

// Places a new piece with the prototype's defaults; true when the macro ran without error.
bool placePrototype(int protoId);

// Rebuilds the piece with the values given per ParID (others keep their defaults). Mode 1
// re-runs the macro by name ("CurrentGroupName"); any other mode replaces the piece by
// the macro's new one, in its place. Extra variables join the run's set (the group
// parameters by name); several pieces rebuilt one after another redisplay once at the end.
void rebuildPrototypeObject(const TDF_Label &object, int protoId, const QHash<int, QVariant> &values, int mode,
                            const QHash<QString, QVariant> &extra = {}, bool redisplay = true);
