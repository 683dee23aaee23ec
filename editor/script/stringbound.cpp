#include "editor/script/stringbound.h"

#include <QScriptContext>
#include <QScriptEngine>
#include <QScriptValueIterator>

namespace {
// A scope object with more properties than this is an object given to "with" (an array
// of points, say), not the variables of a function: only its first properties are read.
const int kMostNames = 256;
// How often, in statements, the global object is searched for variables a macro assigned
// without declaring them; those found are looked at before every statement.
const int kGlobalsEvery = 16;
} // namespace

StringBound::StringBound(QScriptEngine *engine)
    : QScriptEngineAgent(engine), m_length(engine->toStringHandle(QStringLiteral("length")))
{
}

bool StringBound::tooLong(const QScriptValue &value)
{
    // The length of a string object is read without joining the parts of the string.
    return value.isString() && value.toObject().property(m_length).toNumber() > Longest;
}

void StringBound::dropLongStrings(QScriptValue object, const QStringList *names, QStringList *dropped)
{
    if (names) {
        for (const QString &name : *names) {
            if (tooLong(object.property(name))) {
                object.setProperty(name, QScriptValue(QScriptValue::UndefinedValue));
                dropped->append(name);
            }
        }
        return;
    }
    QScriptValueIterator it(object);
    for (int n = 0; n < kMostNames && it.hasNext(); ++n) {
        it.next();
        if (tooLong(it.value())) {
            it.setValue(QScriptValue(QScriptValue::UndefinedValue));
            dropped->append(it.name());
        }
    }
}

void StringBound::exceptionThrow(qint64, const QScriptValue &, bool)
{
    m_thrownLine = m_line;
}

void StringBound::positionChange(qint64, int lineNumber, int)
{
    m_line = lineNumber;
    QScriptContext *context = engine()->currentContext();
    if (!context)
        return;
    QScriptValue global = engine()->globalObject();
    QStringList dropped;
    for (const QScriptValue &scope : context->scopeChain()) {
        if (!scope.strictlyEquals(global))
            dropLongStrings(scope, nullptr, &dropped);
    }
    if (m_statements++ % kGlobalsEvery == 0) {
        // Functions hold no strings: the macro language's own functions are passed over.
        m_assignedGlobals.clear();
        QScriptValueIterator it(global);
        while (it.hasNext()) {
            it.next();
            if (!it.value().isFunction())
                m_assignedGlobals.append(it.name());
        }
    }
    dropLongStrings(global, &m_assignedGlobals, &dropped);
    // The strings are gone before the error is thrown, so a macro that catches it cannot
    // read them.
    if (!dropped.isEmpty())
        context->throwError(QStringLiteral("Слишком длинная строка в переменной %1: больше %2 символов.")
                                .arg(dropped.join(QStringLiteral(", ")))
                                .arg(qint64(Longest)));
}
