#pragma once
// What macros are given from outside: the parameter queue one macro hands to the macro it
// calls, the macro variables (parameters of the prototype being built, constants loaded
// for a batch job) and, behind them, the formula constants of the settings database.
// Missing values are asked for in input dialogs that insist on an answer; in a batch run
// nobody can answer, so there the readers report the value as unanswered instead.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// The parameter queue becomes a copy of values.
void setParameterQueue(const QList<QVariant> &values);
QList<QVariant> parameterQueue();
// The first value of the queue, removed from it. An empty queue asks for a value until a
// non-empty text is given (a number text becomes a double). In a batch run an empty
// queue gives an invalid value and sets *unanswered.
QVariant takeQueuedParameter(bool *unanswered = nullptr);
// The macro variable of that name, else the formula constant, else an invalid value.
QVariant macroValue(const QString &name);
// macroValue; when that is null the user is asked (the answer is not stored). In a batch
// run a null value is returned with *unanswered set.
QVariant askParameterValue(const QString &name, bool *unanswered = nullptr);

void setMacroVariable(const QString &name, const QVariant &value);
void removeMacroVariable(const QString &name);
void setMacroVariables(const QHash<QString, QVariant> &variables);
QHash<QString, QVariant> macroVariables();

// The text of an input dialog as a value: a double when it reads as a number in the C
// locale, the text otherwise.
QVariant parameterFromText(const QString &text);

// Batch runs: no one is there to answer dialogs. Set by the program's start-up when it
// runs without a display, never by what a macro says.
void setBatchMacroRun(const bool &batch);
bool batchMacroRun();
// True when nobody sees the program's windows (the offscreen or minimal platform).
bool withoutDisplay();
// A macro run that ended in failure is remembered for the program's exit status: a run
// ended by quit() after a failure never reports success.
void noteMacroRunFailed();
bool macroRunFailed();

// The prototype parameters are known to the prototype registry: it answers the ParID of
// a parameter of a prototype, 0 when the prototype has no parameter of that name.
void setProtoParameterLookup(const std::function<int(int protoId, const QString &parName)> &lookup);
// Writes the value of the parameter into the current prototype's information string (the
// macro variable "CurrentProtoInfo": "library protoId parId value ..."), replacing the
// value after the parameter's ParID or appending the pair, and sets the macro variable
// parName to value. False (nothing changed) when "CurrentProtoInfo" cannot be had in a
// batch run.
bool setCurrentProtoParameter(const QString &parName, const QVariant &value);
