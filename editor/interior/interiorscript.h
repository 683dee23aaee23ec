#pragma once
// The global functions of the macro language that reach the room and the prototypes:
// room, AddProto and EditProto. They are added to the program's script engine by the
// engine factory of the program's start-up.

class QScriptEngine;

void addInteriorScriptFunctions(QScriptEngine &engine);

// Installs the engine factory of the script library with these functions added.
void registerInteriorScriptFunctions();
