#pragma once
// Qt Script counts the length of a string built by "+" in 32 bits without a check: a
// string doubled past four thousand million characters wraps to a small length, and the
// first operation that reads its characters writes past its buffer. The bound stops a
// macro long before that.
//
// A string grows only by being read and joined, so before each statement the bound looks
// at the strings that statement reads (editor/script/statementreads.h): its variables and
// the elements and properties it names ("a[i]", "o.p.t", "this.s"), however large the
// array or object they are kept in and however deep. A string longer than the bound is
// taken from where it is kept and ends the run with a script error; strings a statement
// would add up to more than the engine can count end it too, before it runs. Where a
// statement reads something it names only through running code (an index computed by a
// function of the macro), the bound looks at everything the macro holds instead. Code
// made at run time by eval and the Function constructor, which the engine runs without
// telling its statements, is evaluated as macro code, and the engine's own functions that
// join a whole array or tree of strings at once (join, toString, toLocaleString,
// JSON.stringify) refuse a result past the bound before making it. So do replace and
// concat, which make in one call a string far longer than those they were given; they
// are written in the language itself (editor/script/stringbuilders.h), which also joins an
// array holding objects, whose text only their own toString tells, and asks the values
// JSON.stringify would turn into others (toJSON, a replacer) before the engine writes.

#include <QHash>
#include <QScriptEngineAgent>
#include <QScriptString>
#include <QScriptValue>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <memory>

class QScriptContext;

namespace statementreads {
class ProgramReads;
struct Reads;
}

class StringBound : public QScriptEngineAgent
{
public:
    // Far beyond any text a macro works with, far below the wrap: a statement would have
    // to add up more than sixty such strings to get there, and one that adds up more
    // than Together is refused.
    static constexpr double Longest = 64.0 * 1024 * 1024;
    static constexpr double Together = 1024.0 * 1024 * 1024;

    explicit StringBound(QScriptEngine *engine);
    ~StringBound() override;

    void scriptLoad(qint64 id, const QString &program, const QString &fileName, int baseLineNumber) override;
    void scriptUnload(qint64 id) override;
    void positionChange(qint64 scriptId, int lineNumber, int columnNumber) override;
    void exceptionThrow(qint64 scriptId, const QScriptValue &exception, bool hasHandler) override;

    // The line of the statement that threw last: with an agent attached the engine forgets
    // it for thrown values that are no Error objects.
    int thrownLine() const { return m_thrownLine; }
    // The line of the statement run last.
    int line() const { return m_line; }
    // The program of the bounded functions written in the language.
    qint64 buildersProgram() const { return m_buildersProgram; }

    // Forgets what a run left, at its end.
    void reset();

private:
    struct Program;
    struct Found;
    class Statement;

    // Looks at one value of everything the macro holds: a string too long is dropped, an
    // object is queued.
    void lookAt(const QScriptValue &holder, const QString &name, const QScriptValue &value, const QString &path);
    void lookAtEverything(QScriptContext *context);
    void queue(const QScriptValue &object, const QString &path);
    double lengthOf(const QScriptValue &value);
    void drop(QScriptValue holder, const QString &name, const QString &path);
    void installBuilders();

    QScriptString m_length;
    QHash<qint64, std::shared_ptr<Program>> m_programs;
    QSet<qint64> m_engineObjects; // the global object's own values at start: the language's and the editor's
    QVector<QScriptValue> m_pure; // functions of the language an index may call: they run no macro code
    QScriptValue m_pop, m_shift;
    QScriptValue m_eval;
    QScriptValue m_builders; // the bounded functions written in the language
    qint64 m_buildersProgram = -1;
    bool m_loadingBuilders = false;
    struct Pending
    {
        QScriptValue object;
        QString path;
    };
    QVector<Pending> m_walk;
    QSet<qint64> m_queued;
    QStringList m_dropped;
    bool m_busy = false;
    bool m_started = false;
    int m_line = 0;
    int m_thrownLine = 0;
};
