/*
 * Gives the macro language's global functions one native signature, so that the script engine can
 * call them alike. A handler reads its arguments from the context, raises script errors through
 * it, and answers with a QScriptValue; the engine is there for building arrays or aborting the
 * run. Bodies are written with the same macro as these declarations, so the two cannot differ in
 * signature.
 */
#pragma once
// The native handlers of the macro language's global functions, one per script name.

#include <QScriptContext>
#include <QScriptEngine>
#include <QScriptValue>

// SCRIPT_FUNCTION(exit) becomes script_exit(QScriptContext *, QScriptEngine *), the form
// QScriptEngine::newFunction() accepts. The prefix keeps script names such as exit and rotate
// apart from library functions, and script_text apart from the text(context, index) helper. The
// macro also fixes the parameter names, so bodies refer to context and engine, and mark the one
// they do not need with Q_UNUSED.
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

// Annotations.
SCRIPT_FUNCTION(text);
SCRIPT_FUNCTION(dim);
SCRIPT_FUNCTION(rdim);
SCRIPT_FUNCTION(hatch);

// Solids.
SCRIPT_FUNCTION(box);
SCRIPT_FUNCTION(cylinder);
SCRIPT_FUNCTION(sphere);
SCRIPT_FUNCTION(torus);
SCRIPT_FUNCTION(cone);
SCRIPT_FUNCTION(prism);
SCRIPT_FUNCTION(changeprism);
// Takes numbers, like the point form of facefrpoints, and needs no existing object.
SCRIPT_FUNCTION(carving);

// Bodies reworked or joined.
SCRIPT_FUNCTION(pipe);
SCRIPT_FUNCTION(chamfer);
SCRIPT_FUNCTION(fillet);
SCRIPT_FUNCTION(hollowed);
SCRIPT_FUNCTION(sewing);
SCRIPT_FUNCTION(facefrpoints);
SCRIPT_FUNCTION(facefrsplines);
SCRIPT_FUNCTION(facefrbeziers);
SCRIPT_FUNCTION(block);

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
// Not a synonym of exit: the macro runs on after it.
SCRIPT_FUNCTION(quit);
SCRIPT_FUNCTION(test);

// Surfaces, Boolean operations, cutting bodies.
SCRIPT_FUNCTION(face);
SCRIPT_FUNCTION(holeonface);
SCRIPT_FUNCTION(fuse);
SCRIPT_FUNCTION(cut);
SCRIPT_FUNCTION(common);
SCRIPT_FUNCTION(section);
SCRIPT_FUNCTION(CuttingShape);

// Groups, erasing, transforms, materials, attributes.
SCRIPT_FUNCTION(SetMaterial);
SCRIPT_FUNCTION(group);
SCRIPT_FUNCTION(GroupNames);
SCRIPT_FUNCTION(erase);
SCRIPT_FUNCTION(move);
SCRIPT_FUNCTION(rotate);
SCRIPT_FUNCTION(mirror);
SCRIPT_FUNCTION(scale);
SCRIPT_FUNCTION(CreateAttrib);

// Queries.
SCRIPT_FUNCTION(distance);
SCRIPT_FUNCTION(angle);
SCRIPT_FUNCTION(intpoint);
SCRIPT_FUNCTION(length);
SCRIPT_FUNCTION(area);
SCRIPT_FUNCTION(volume);
SCRIPT_FUNCTION(getlinegeo);
SCRIPT_FUNCTION(getcontrolpnts);
SCRIPT_FUNCTION(getcirlecenter);
SCRIPT_FUNCTION(getgabarit);
SCRIPT_FUNCTION(driver);
SCRIPT_FUNCTION(DumpPath);

// Views, display modes and documents.
SCRIPT_FUNCTION(viewaxo);
SCRIPT_FUNCTION(viewfront);
SCRIPT_FUNCTION(viewtop);
SCRIPT_FUNCTION(viewright);
SCRIPT_FUNCTION(viewleft);
SCRIPT_FUNCTION(viewback);
SCRIPT_FUNCTION(viewbottom);
SCRIPT_FUNCTION(SetProj);
SCRIPT_FUNCTION(GetProj);
SCRIPT_FUNCTION(lineon);
SCRIPT_FUNCTION(lineoff);
SCRIPT_FUNCTION(textured);
SCRIPT_FUNCTION(newdoc);
SCRIPT_FUNCTION(loaddoc);
SCRIPT_FUNCTION(savedoc);
SCRIPT_FUNCTION(closedoc);
SCRIPT_FUNCTION(append);
SCRIPT_FUNCTION(ExpImage);
SCRIPT_FUNCTION(IsPerspective);
SCRIPT_FUNCTION(SetPerspective);
SCRIPT_FUNCTION(fitallcur);
SCRIPT_FUNCTION(fitall);
SCRIPT_FUNCTION(update);
