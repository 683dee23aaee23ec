#include "editor/script/stringbound.h"

#include <QScriptContext>
#include <QScriptEngine>
#include <QScriptValueIterator>

namespace {
// A scope object with more properties than this is an object given to "with" (an array
// of points, say), not the variables of a function: its first properties are read before
// every statement, the rest by the walk.
const int kMostNames = 256;
// How often, in statements, the global object is searched for variables a macro assigned
// without declaring them; those found are looked at before every statement.
const int kGlobalsEvery = 16;
// The values of arrays and objects looked at before one statement.
const int kWalkBudget = 4096;
// A string longer than this is looked at before every statement wherever it is kept, and
// so are at most kMostWatched of them.
const double kWatchedLength = 256;
const int kMostWatched = 64;

bool isIndex(const QString &name)
{
    bool number = false;
    name.toUInt(&number);
    return number;
}

QString placePath(const QString &path, const QString &name)
{
    if (path.isEmpty())
        return name;
    return isIndex(name) ? path + QLatin1Char('[') + name + QLatin1Char(']') : path + QLatin1Char('.') + name;
}

} // namespace

StringBound::StringBound(QScriptEngine *engine)
    : QScriptEngineAgent(engine), m_length(engine->toStringHandle(QStringLiteral("length")))
{
}

void StringBound::endWalk()
{
    m_walk.clear();
    m_walkNext = 0;
    m_queued.clear();
}

void StringBound::reset()
{
    endWalk();
    m_watched.clear();
}

double StringBound::lengthOf(const QScriptValue &value)
{
    // The length of a string object is read without joining the parts of the string.
    return value.toObject().property(m_length).toNumber();
}

void StringBound::lookAt(const QScriptValue &holder, const QString &name, const QScriptValue &value,
                         const QString &path)
{
    if (value.isString()) {
        const double length = lengthOf(value);
        if (length > Longest) {
            QScriptValue(holder).setProperty(name, QScriptValue(QScriptValue::UndefinedValue));
            m_dropped.append(placePath(path, name));
        } else if (length > kWatchedLength && m_watched.size() < kMostWatched) {
            for (const Place &place : qAsConst(m_watched))
                if (place.name == name && place.holder.strictlyEquals(holder))
                    return;
            m_watched.append({holder, name, path});
        }
    } else if (value.isObject()) {
        queue(value, placePath(path, name));
    }
}

void StringBound::queue(const QScriptValue &object, const QString &path)
{
    // Wrapped Qt objects and variants hold no strings of the macro.
    if (object.isQObject() || object.isVariant() || object.isQMetaObject())
        return;
    const qint64 id = object.objectId();
    if (m_queued.contains(id))
        return;
    m_queued.insert(id);
    m_walk.append({object, path, 0});
}

void StringBound::lookAtVariables(const QScriptValue &object, const QStringList *names, const QString &path)
{
    if (names) {
        for (const QString &name : *names)
            lookAt(object, name, object.property(name), path);
        return;
    }
    QScriptValueIterator it(object);
    int n = 0;
    for (; n < kMostNames && it.hasNext(); ++n) {
        it.next();
        if (!(it.flags() & (QScriptValue::PropertyGetter | QScriptValue::PropertySetter)))
            lookAt(object, it.name(), it.value(), path);
    }
    if (it.hasNext())
        queue(object, path);
}

void StringBound::lookAtScopes(QScriptContext *context, const QScriptValue &global)
{
    for (const QScriptValue &scope : context->scopeChain()) {
        if (!scope.strictlyEquals(global))
            lookAtVariables(scope, nullptr);
    }
    // The object a constructor is building or a method was called on is no variable; it
    // may be held by nothing else yet. Only the running function's: the callers' cannot
    // change while it runs but through its own variables.
    const QScriptValue self = context->thisObject();
    if (self.isObject() && !self.strictlyEquals(global) && !self.isQObject() && !self.isVariant())
        lookAtVariables(self, nullptr, QStringLiteral("this"));
    lookAtVariables(global, &m_assignedGlobals);
}

bool StringBound::walk(int &budget)
{
    while (m_walkNext < m_walk.size()) {
        Pending &pending = m_walk[m_walkNext];
        const QScriptValue object = pending.object;
        const QString path = pending.path;
        if (object.isArray()) {
            // Elements by index: an iterator would first make a name for every element.
            const quint32 length = object.property(m_length).toUInt32();
            quint32 k = pending.position;
            for (; k < length && budget > 0; ++k, --budget) {
                const QScriptValue element = object.property(k);
                if (element.isString() || element.isObject())
                    lookAt(object, QString::number(k), element, path);
            }
            if (k < length) {
                m_walk[m_walkNext].position = k;
                return true;
            }
        } else {
            QScriptValueIterator it(object);
            quint32 skipped = 0;
            for (; skipped < pending.position && it.hasNext(); ++skipped)
                it.next();
            quint32 k = pending.position;
            for (; it.hasNext() && budget > 0; ++k, --budget) {
                it.next();
                // A getter would run the macro's code here.
                if (it.flags() & (QScriptValue::PropertyGetter | QScriptValue::PropertySetter))
                    continue;
                lookAt(object, it.name(), it.value(), path);
            }
            if (it.hasNext()) {
                m_walk[m_walkNext].position = k;
                return true;
            }
        }
        ++m_walkNext;
    }
    endWalk();
    return false;
}

void StringBound::exceptionThrow(qint64, const QScriptValue &, bool)
{
    m_thrownLine = m_line;
}

void StringBound::positionChange(qint64, int lineNumber, int)
{
    m_line = lineNumber;
    // Reading a property may run the macro's code (an array element with a getter): its
    // statements are not looked at from inside a look.
    if (m_busy)
        return;
    QScriptContext *context = engine()->currentContext();
    if (!context)
        return;
    m_busy = true;
    m_dropped.clear();
    const QScriptValue global = engine()->globalObject();
    if (m_statements == 0) {
        // The functions of the language and of the editor, there before any macro ran.
        QScriptValueIterator it(global);
        while (it.hasNext()) {
            it.next();
            if (it.value().isFunction())
                m_engineObjects.insert(it.value().objectId());
        }
    }
    if (m_statements++ % kGlobalsEvery == 0) {
        m_assignedGlobals.clear();
        QScriptValueIterator it(global);
        while (it.hasNext()) {
            it.next();
            const QScriptValue value = it.value();
            if (!(value.isFunction() && m_engineObjects.contains(value.objectId())))
                m_assignedGlobals.append(it.name());
        }
    }
    // A walk begun before an earlier statement is taken on; when it ends, a new one starts
    // from the variables of this statement, once.
    const bool walking = !m_walk.isEmpty();
    lookAtScopes(context, global);
    for (int i = m_watched.size() - 1; i >= 0; --i) {
        const Place place = m_watched.at(i);
        const QScriptValue value = place.holder.property(place.name);
        if (!value.isString() || lengthOf(value) <= kWatchedLength)
            m_watched.removeAt(i);
        else
            lookAt(place.holder, place.name, value, place.path);
    }
    int budget = kWalkBudget;
    if (!walk(budget) && walking && budget > 0) {
        lookAtScopes(context, global);
        walk(budget);
    }
    m_busy = false;
    // The strings are gone before the error is thrown, so a macro that catches it cannot
    // read them.
    if (!m_dropped.isEmpty())
        context->throwError(QStringLiteral("Слишком длинная строка в переменной %1: больше %2 символов.")
                                .arg(m_dropped.join(QStringLiteral(", ")))
                                .arg(qint64(Longest)));
}
