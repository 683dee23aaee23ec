#pragma once
// The native handlers of the macro language's global functions, one per script name.

#include <QScriptContext>
#include <QScriptEngine>
#include <QScriptValue>

#define SCRIPT_FUNCTION(name) QScriptValue script_##name(QScriptContext *context, QScriptEngine *engine)

// Curves.
SCRIPT_FUNCTION(point);
SCRIPT_FUNCTION(line);
SCRIPT_FUNCTION(arc);
SCRIPT_FUNCTION(arc2);
SCRIPT_FUNCTION(rectangle);
SCRIPT_FUNCTION(circle);
SCRIPT_FUNCTION(circle2);
SCRIPT_FUNCTION(circle3);
SCRIPT_FUNCTION(spline);
SCRIPT_FUNCTION(bezier);
SCRIPT_FUNCTION(fillet2d);
SCRIPT_FUNCTION(polygon);
SCRIPT_FUNCTION(path);
SCRIPT_FUNCTION(ContactLine);

// Solids.
SCRIPT_FUNCTION(box);
SCRIPT_FUNCTION(cylinder);
SCRIPT_FUNCTION(sphere);
SCRIPT_FUNCTION(torus);
SCRIPT_FUNCTION(cone);
SCRIPT_FUNCTION(prism);
SCRIPT_FUNCTION(changeprism);

// Parameters, globals, messages, the object index and nested macros.
SCRIPT_FUNCTION(LoadConstants);
SCRIPT_FUNCTION(SetGlobal);
SCRIPT_FUNCTION(GetGlobal);
SCRIPT_FUNCTION(FindFreeName);
SCRIPT_FUNCTION(Last);
SCRIPT_FUNCTION(macro);
SCRIPT_FUNCTION(GetPar);
SCRIPT_FUNCTION(SetPar);
SCRIPT_FUNCTION(CleanPar);
SCRIPT_FUNCTION(infomsg);
SCRIPT_FUNCTION(warning);
SCRIPT_FUNCTION(critical);
SCRIPT_FUNCTION(yesnomsg);
SCRIPT_FUNCTION(getcombo);
SCRIPT_FUNCTION(history);

// Program.
SCRIPT_FUNCTION(exit);
SCRIPT_FUNCTION(quit);
SCRIPT_FUNCTION(test);
