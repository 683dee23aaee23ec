#pragma once
// Qt Script counts the length of a string built by "+" in 32 bits without a check: a
// string doubled past four thousand million characters wraps to a small length, and the
// first operation that reads its characters writes past its buffer. The bound stops a
// macro long before that: before each statement it looks at the strings that the running
// code's variables hold (the locals of every function on the scope chain, the macro's
// top-level variables and the globals it assigned), and a string longer than the bound is
// taken from its variable and ends the run with a script error.

#include <QScriptEngineAgent>
#include <QScriptString>
#include <QStringList>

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

private:
    // Drops every string of the object longer than the bound; the names of what it dropped
    // go to dropped. names: the properties to look at, or all of them when null.
    void dropLongStrings(QScriptValue object, const QStringList *names, QStringList *dropped);
    bool tooLong(const QScriptValue &value);

    QScriptString m_length;
    QStringList m_assignedGlobals;
    int m_statements = 0;
    int m_line = 0;
    int m_thrownLine = 0;
};
