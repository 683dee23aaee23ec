#pragma once
// Qt Script counts the length of a string built by "+" in 32 bits without a check: a
// string doubled past four thousand million characters wraps to a small length, and the
// first operation that reads its characters writes past its buffer. The bound stops a
// macro long before that: before each statement it looks at the strings the running macro
// can reach, wherever they are kept (the locals of every function on the scope chain, the
// macro's top-level variables and the globals it assigned, the object a running method or
// constructor works on, and the elements and properties
// of the arrays and objects these hold, however deeply nested), and a string longer than
// the bound is taken from where it is kept and ends the run with a script error.
//
// Variables are looked at before every statement. The arrays and objects are walked in
// slices of a fixed number of values per statement, so that a macro holding a large array
// is not slowed down by it; a walk that fits in one slice (that of any usual macro) sees
// everything before every statement, and a string once seen longer than a few hundred
// characters is looked at again before every statement wherever it is kept.

#include <QScriptEngineAgent>
#include <QScriptString>
#include <QScriptValue>
#include <QSet>
#include <QStringList>
#include <QVector>

class QScriptContext;

class StringBound : public QScriptEngineAgent
{
public:
    // Far beyond any text a macro works with, far below the wrap: a statement would have
    // to add up more than sixty such strings to get there.
    static constexpr double Longest = 64.0 * 1024 * 1024;

    explicit StringBound(QScriptEngine *engine);

    void positionChange(qint64 scriptId, int lineNumber, int columnNumber) override;
    void exceptionThrow(qint64 scriptId, const QScriptValue &exception, bool hasHandler) override;

    // The line of the statement that threw last: with an agent attached the engine forgets
    // it for thrown values that are no Error objects.
    int thrownLine() const { return m_thrownLine; }
    // The line of the statement run last.
    int line() const { return m_line; }

    // Forgets the walk and the places looked at, at the end of a run.
    void reset();

private:
    // Where a value is kept: the object that holds it and the property's name, and how
    // the error names the place ("a[0]", "o.text").
    struct Place
    {
        QScriptValue holder;
        QString name;
        QString path;
    };
    // An array or object whose values the walk has still to look at, from position on.
    struct Pending
    {
        QScriptValue object;
        QString path;
        quint32 position = 0;
    };

    // Looks at one value: a string too long is dropped, a long one watched, an object is
    // queued for the walk.
    void lookAt(const QScriptValue &holder, const QString &name, const QScriptValue &value, const QString &path);
    // Looks at the properties of a scope object or of the global object (all, or those named).
    void lookAtVariables(const QScriptValue &object, const QStringList *names, const QString &path = QString());
    // The variables of the running code: its scope chain and the globals a macro assigned.
    void lookAtScopes(QScriptContext *context, const QScriptValue &global);
    // Takes up to budget values of the walk; false when the walk ran out of objects.
    bool walk(int &budget);
    void queue(const QScriptValue &object, const QString &path);
    void endWalk();
    double lengthOf(const QScriptValue &value);

    QScriptString m_length;
    QStringList m_assignedGlobals;
    QSet<qint64> m_engineObjects; // the global object's own values at start: functions of the language and the editor
    QVector<Pending> m_walk;
    int m_walkNext = 0;
    QSet<qint64> m_queued;
    QVector<Place> m_watched;
    QStringList m_dropped;
    bool m_busy = false;
    int m_statements = 0;
    int m_line = 0;
    int m_thrownLine = 0;
};
