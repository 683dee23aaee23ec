#pragma once
// Stopping a macro while it runs. While the macro's own code runs, the script engine
// looks at the program's events every tenth of a second: Escape stops the run, and every
// other key, click, wheel turn or window close is held back, so that nothing else reaches
// the documents in the middle of a run. While a script function runs (a dialog it shows,
// a nested macro's file being read) the events go where they always go. A batch run also
// stops when the program is told to end (SIGTERM, SIGINT or SIGHUP, as a program that
// bounds the run's time sends it): the run fails and the program ends with a failure.
// When the main thread does not come back to its events within a moment of the signal (a
// long call of the geometry kernel), a watchdog thread ends the program in failure.
//
// A stopped run ends like a failed one: its error says why, the history says that it
// failed, and what it built stays in the one undo step of the run.

#include <QString>

class QScriptEngine;

namespace macrostop {

// Sets the engine up: the interval of its event processing and the event filter.
void install(QScriptEngine *engine);

// While a Run lives the engine evaluates a macro's file; runs nest (a macro run from a
// script function).
class Run
{
public:
    Run();
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;
    bool outermost() const { return m_outermost; }

private:
    bool m_outermost = false;
    bool m_previousInScript = false;
};

// While a NativeCall lives a script function runs: the events go their usual way.
class NativeCall
{
public:
    NativeCall();
    ~NativeCall();
    NativeCall(const NativeCall &) = delete;
    NativeCall &operator=(const NativeCall &) = delete;

private:
    bool m_previousInScript = false;
};

// Why the running macro is to stop ("Выполнение макроса прервано ..."), or an empty text.
QString stopReason();
// Stops the running macro for the reason (the first reason given holds).
void requestStop(const QString &reason);
// Forgets a stop the user asked for, once the outermost run has ended; a stop of the
// program itself stays.
void endOfRun();

// Makes SIGTERM, SIGINT and SIGHUP stop the running macro and every later one.
void stopOnTerminationSignals();

} // namespace macrostop
