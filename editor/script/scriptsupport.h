#pragma once
// What every global function of the macro language shares: the script object index (the
// objects a macro may name, newest last), the appearance arguments of solids and
// surfaces, the conversion of value lists into script arrays, and the small steps of a
// handler (argument tests, the document test, recording what was built).

#include <QList>
#include <QScriptContext>
#include <QScriptEngine>
#include <QScriptValue>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <TDF_Label.hxx>

#include "editor/core/builderregistry.h"

// ---- the script object index ---------------------------------------------------------

const QStringList &scriptObjectNames();
const QVector<int> &scriptObjectTags();
void setScriptObjectIndex(const QStringList &names, const QVector<int> &tags);
// Records one object as the newest entry.
void appendScriptObject(const QString &name, int tag);
// Puts names in place of scriptObjectNames (what a builder handed back).
void replaceScriptObjectNames(const QStringList &names);
// Takes the newest entry of the name out of scriptObjectNames.
void removeScriptObjectName(const QString &name);
// Puts tags in place of scriptObjectTags when they differ; true when it did.
bool replaceScriptObjectTags(const QVector<int> &tags);
// What FindFreeName answers for a wanted name: a name no entry of scriptObjectNames has
// (the entries are counted by name, so no answer reads them all).
QString freeScriptObjectName(const QString &wanted);

// ---- appearance of solids and surfaces -------------------------------------------------

// Reads the material arguments from position first on (twelve at most): a library material
// number (with an optional rotation code at first + 1) when the first is given and the third
// is not, otherwise the colour, material number, texture file, scales, repeats, automatic
// repeat and modulation (on when 1) and rotation code, each with its default. False for an
// unknown library material, with the text of its refusal.
bool readMaterialArguments(QScriptContext *context, int first, Appearance *appearance, QString *refusal);
// The appearance of a new solid or surface: readMaterialArguments and, after an explicit
// colour, the edge colour at first + 12 .. first + 14. An unknown library material ends the
// call with its refusal (a RefusedCall).
Appearance readAppearanceArguments(QScriptContext *context, int first);


// ---- values ------------------------------------------------------------------------------

QScriptValue variantListToScriptArray(const QList<QVariant> &values, QScriptEngine *engine);
// One value by the same rule (a list becomes an array).
QScriptValue variantToScriptValue(const QVariant &value, QScriptEngine *engine);
// ECMAScript 16-bit conversion, low 8 bits kept.
uchar scriptByte(const QScriptValue &value);

// ---- handler steps ------------------------------------------------------------------------

namespace script {

// The argument is given (not undefined).
inline bool given(QScriptContext *context, int index) { return !context->argument(index).isUndefined(); }
// Arguments from..to (inclusive) pass isNumber.
bool numbers(QScriptContext *context, int from, int to);
// Arguments from..to (inclusive) pass isString.
bool texts(QScriptContext *context, int from, int to);
// The numbers a handler takes. Each is converted as the script engine converts it, whatever
// its written form (a number, a text such as 'nan' or '1e999', a Number object), and checked
// after the conversion: one that is not finite ends the call with the refusal of such
// numbers (a RefusedCall, which takes back what the call changed). An argument that is not
// given keeps its default: toNumber gives NaN for it, as the builders expect.
double number(QScriptContext *context, int index);
double numberOr(QScriptContext *context, int index, double fallback);
// ECMAScript ToInt32 of a checked number; fallback when not given.
int integerOr(QScriptContext *context, int index, int fallback);
// A colour channel or code (scriptByte of a checked number); fallback when not given.
uchar byteOr(QScriptContext *context, int index, uchar fallback = 0);
// Arguments from..to by number().
QVector<double> readNumbers(QScriptContext *context, int from, int to);
// Arrays a macro hands over are read up to their bound and no further: an array made long
// by its length alone (a.length = 4294967295) would otherwise be walked for minutes with
// every signal ignored. No function takes more elements than this: 2^20 elements are read
// in a quarter of a second, and the dearest use of them, the list getcombo shows, takes
// about 3 s and 180 MB.
constexpr quint32 kMostArrayElements = 1u << 20;
// Arrays and objects inside one another that a function passes on as one value are read
// (and later freed and handed back) a level at a time on the stack, about 300 bytes a
// level: 30,000 levels overflow the main thread's 8 MB. As deep as the macro engine's own
// counts look into a value.
constexpr int kMostNestedLevels = 1000;
// The length of an array argument; one past most ends the call with a refusal that names it.
quint32 arrayLength(QScriptContext *context, int index, quint32 most = kMostArrayElements);
// The numbers of an array argument, each element by QVariant::toDouble (a hole or a text
// that is no number as 0), each checked as number() checks one.
QVector<double> arrayNumbers(QScriptContext *context, int index);
// A value a function passes on as it stands (a parameter of a macro, an attribute): arrays
// and objects read to the same bound, nested ones to a bounded depth.
QVariant passedValue(QScriptContext *context, int index);
// The refusal of a number that is not finite; where: "3 (nan)" or "1[4] (Infinity)".
QString notFiniteText(const QString &where);
// A text argument (a name, a label, the text of a message), converted as the script engine
// converts any value to a string: a number becomes its text, a missing argument the text
// "undefined", an object what its toString gives.
inline QString text(QScriptContext *context, int index) { return context->argument(index).toString(); }
// The texture file of appearance arguments, read as a text as text() reads one. Nothing,
// null, an empty text and the number 0 stand for no texture in macros and give an empty
// name; only the file names of the functions that open or write a file are refused when
// they are no text (fileName below).
QString textureName(QScriptContext *context, int index);
// The name of a file an argument gives: a text; anything else (nothing,
// null, a number, an object, which would name files "undefined", "null", "[object Object]")
// ends the call with a refusal (a RefusedCall).
QString fileName(QScriptContext *context, int index);

// Raises the error and gives the value a handler returns after it.
QScriptValue fail(QScriptContext *context, const QString &message);
// True when a document is open; otherwise the facade's warning box has been shown and the
// no-document error is raised with the function's name.
bool requireDocument(QScriptContext *context, const char *function);
// The active document's main label.
TDF_Label root();
void history(const QString &line);

// Recording of what a builder made (see each function): always, by tag, by hand-over.
QScriptValue recordAlways(const QString &name, int tag, const QString &log);
QScriptValue recordByTag(QScriptContext *context, const QString &name, int tag, const QString &log);
QScriptValue recordByHandOver(QScriptContext *context, const QVector<int> &copy, const QString &log);

// ---- builders through the commands' registrations ----------------------------------------

// Runs the builder the command (or builder id) registers, in the active document.
QString runCommand(const char *command, BuilderCall &call);
// The same on the script object index, which the builder changes: the call's tags are
// the index's new tags, to be recorded by hand-over.
QString runOnIndex(const char *command, BuilderCall &call);

} // namespace script
