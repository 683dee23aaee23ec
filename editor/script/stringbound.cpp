#include "editor/script/stringbound.h"
#include "editor/script/statementreads.h"
#include "editor/script/stringbuilders.h"

#include <QScriptContext>
#include <QScriptContextInfo>
#include <QScriptEngine>
#include <QScriptValueIterator>

#include <algorithm>
#include <cmath>

using statementreads::Expr;
using statementreads::Place;
using statementreads::Reads;
using statementreads::Step;

namespace {

// Past this many holes in the first elements of an array looked at one by one, its
// elements are taken by name instead: an array made with a large length holds few.
const quint32 kHolesBeforeNames = 1024;
// Longer names of properties than this are not worked out: no macro keeps anything there.
const int kLongestName = 4096;
// Numbers, true, false and "[object Object]" are no longer than this.
const double kShortText = 32;
// Arrays and objects nested deeper than this are not measured: the walk recurses a level
// at a time, and a macro can nest an array a hundred thousand levels in a loop.
const int kDeepest = 1000;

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

bool holdsMacroValues(const QScriptValue &value)
{
    // Wrapped Qt objects and variants hold no strings of the macro, and reading their
    // properties runs the editor's code.
    return value.isObject() && !value.isQObject() && !value.isVariant() && !value.isQMetaObject();
}

bool runsCode(const QScriptValue &object, const QString &name)
{
    return object.propertyFlags(name) & (QScriptValue::PropertyGetter | QScriptValue::PropertySetter);
}

QString tooLongText(const QString &where)
{
    return QStringLiteral("Слишком длинная строка в переменной %1: больше %2 символов.")
        .arg(where)
        .arg(qint64(StringBound::Longest));
}

// Calls f(name, value) for each element an array holds: by index, and past many holes by
// name, as an array made with a large length holds few of its elements.
template<typename F>
void forEachElement(const QScriptValue &array, const QScriptString &lengthName, F f)
{
    const quint32 length = array.property(lengthName).toUInt32();
    quint32 k = 0;
    quint32 holes = 0;
    for (; k < length && holes < kHolesBeforeNames; ++k) {
        const QScriptValue element = array.property(k);
        if (!element.isValid())
            ++holes;
        else if (!f(QString::number(k), element))
            return;
    }
    if (k == length)
        return;
    QScriptValueIterator it(array);
    while (it.hasNext()) {
        it.next();
        const QString name = it.name();
        bool number = false;
        const quint32 index = name.toUInt(&number);
        if (number && index < k)
            continue;
        if (!(it.flags() & (QScriptValue::PropertyGetter | QScriptValue::PropertySetter)) && !f(name, it.value()))
            return;
    }
}

// The arguments as a list: the arguments object of a function the engine's own function
// calls back cannot be had.
QScriptValueList argumentsOf(QScriptContext *context)
{
    QScriptValueList arguments;
    for (int i = 0; i < context->argumentCount(); ++i)
        arguments.append(context->argument(i));
    return arguments;
}

// The engine's function a bounded one stands for, and the function that joins arrays
// holding objects, kept where macros cannot reach them.
QScriptValue original(QScriptContext *context)
{
    return context->callee().data().property(QStringLiteral("original"));
}

QScriptValue joinEach(QScriptContext *context, const QScriptValue &separator, const char *method)
{
    return context->callee().data().property(QStringLiteral("joinEach"))
        .call(QScriptValue(), {context->thisObject(), separator, QScriptValue(QLatin1String(method))});
}

double textLength(const QScriptValue &value, const QScriptString &lengthName)
{
    // The length of a string object is read without joining the parts of the string.
    return value.toObject().property(lengthName).toNumber();
}

// How long the text of a value made by the engine's join, toString or JSON.stringify can
// be, counted without making it; past the bound counting stops. Objects of the macro's
// own kind count as the engine's name of them.
class Measure
{
public:
    explicit Measure(const QScriptString &lengthName) : m_length(lengthName) {}

    // An array met holds an object other than an array: joined() cannot tell its length.
    bool objects = false;
    // Arrays or objects nest deeper than kDeepest: the length is not known.
    bool tooDeep = false;

    double joined(const QScriptValue &array, double separator, int depth = 0)
    {
        if (depth > kDeepest) {
            tooDeep = true;
            return 0;
        }
        const qint64 id = array.objectId();
        if (m_open.contains(id))
            return 0; // the engine joins an array that holds itself as nothing
        auto known = m_known.constFind(id);
        if (known != m_known.constEnd())
            return known.value();
        m_open.insert(id);
        double total = std::max(0.0, array.property(m_length).toNumber() - 1) * separator;
        forEachElement(array, m_length, [&](const QString &, const QScriptValue &element) {
            if (element.isString())
                total += textLength(element, m_length);
            else if (element.isArray())
                total += joined(element, 1, depth + 1);
            else if (element.isObject())
                objects = true; // what its toString makes is known only once it ran
            else if (!element.isNull() && !element.isUndefined())
                total += kShortText;
            return !objects && !tooDeep && total <= StringBound::Longest;
        });
        m_open.remove(id);
        m_known.insert(id, total);
        return total;
    }

    double json(const QScriptValue &value, double gap, int depth)
    {
        if (depth > kDeepest) {
            tooDeep = true;
            return 0;
        }
        if (value.isString())
            return 6 * textLength(value, m_length) + 2; // every character may be written as \uXXXX
        if (!holdsMacroValues(value) || value.isFunction())
            return kShortText;
        if (turnsIntoAnother(value)) {
            objects = true;
            return 0;
        }
        const qint64 id = value.objectId() * 64 + std::min(depth, 63);
        if (m_open.contains(value.objectId()))
            return 0; // the engine refuses a cycle
        auto known = m_known.constFind(id);
        if (known != m_known.constEnd())
            return known.value();
        m_open.insert(value.objectId());
        double total = 2 + gap * depth;
        const auto add = [&](const QString &name, const QScriptValue &element) {
            total += 2 + gap * (depth + 1) + (value.isArray() ? 0 : 6 * name.size() + 3) + json(element, gap, depth + 1);
            return !tooDeep && total <= StringBound::Longest;
        };
        if (value.isArray()) {
            forEachElement(value, m_length, add);
        } else {
            QScriptValueIterator it(value);
            while (it.hasNext() && total <= StringBound::Longest && !objects && !tooDeep) {
                it.next();
                if (it.flags() & QScriptValue::PropertyGetter)
                    objects = true; // what a getter gives is known only once it ran
                else if (!(it.flags() & QScriptValue::PropertySetter))
                    add(it.name(), it.value());
            }
        }
        m_open.remove(value.objectId());
        m_known.insert(id, total);
        return total;
    }

private:
    // What JSON.stringify writes of a value that has toJSON, or of a String or Number
    // object, is another value, known only once it is asked for.
    bool turnsIntoAnother(const QScriptValue &value)
    {
        if (!m_strings.isValid()) {
            QScriptEngine *engine = value.engine();
            m_strings = engine->toObject(QScriptValue(engine, QString())).prototype();
            m_numbers = engine->toObject(QScriptValue(engine, 0)).prototype();
        }
        const QScriptValue prototype = value.prototype();
        return prototype.strictlyEquals(m_strings) || prototype.strictlyEquals(m_numbers)
               || value.property(QStringLiteral("toJSON")).isFunction();
    }

    const QScriptString m_length;
    QScriptValue m_strings, m_numbers;
    QSet<qint64> m_open;
    QHash<qint64, double> m_known;
};

QScriptValue refuseDeep(QScriptContext *context, const QString &function)
{
    return context->throwError(QStringLiteral("Слишком глубокая вложенность: «%1» не переводит в строку массивы и объекты, "
                                              "вложенные глубже %2 уровней.")
                                   .arg(function)
                                   .arg(kDeepest));
}

QScriptValue refuseLong(QScriptContext *context, const QString &function)
{
    return context->throwError(QStringLiteral("Слишком длинная строка: %1 дал бы строку длиннее %2 символов.")
                                   .arg(function)
                                   .arg(qint64(StringBound::Longest)));
}

// The refusal of the bounded functions written in the language, told at the line of the
// macro that called them, not at theirs.
QScriptValue refuseBuilt(QScriptContext *context, QScriptEngine *engine)
{
    QScriptValue error = refuseLong(context, context->argument(0).toString());
    const auto *bound = dynamic_cast<const StringBound *>(engine->agent());
    for (QScriptContext *caller = context->parentContext(); bound && caller; caller = caller->parentContext()) {
        const QScriptContextInfo info(caller);
        if (info.scriptId() != -1 && info.scriptId() != bound->buildersProgram()) {
            error.setProperty(QStringLiteral("lineNumber"), info.lineNumber());
            break;
        }
    }
    return error;
}

QScriptString lengthName(QScriptEngine *engine)
{
    return engine->toStringHandle(QStringLiteral("length"));
}

// The engine's own functions that make one long string of many: each first counts what it
// would make and refuses past the bound, then lets the engine make it.
// An array holding objects, or joined by an object, is joined by the function written in
// the language, which turns each into a string once; so is an object with a length and
// elements (the arguments of a function), whose elements only reading them tells.
QScriptValue boundedJoin(QScriptContext *context, QScriptEngine *engine)
{
    const QScriptValue self = context->thisObject();
    if (self.isObject() && !self.isArray())
        return joinEach(context, context->argument(0), "join");
    if (self.isArray()) {
        const QScriptString length = lengthName(engine);
        const QScriptValue separator = context->argument(0);
        if (separator.isObject())
            return joinEach(context, separator, "join");
        Measure measure(length);
        const double between = separator.isUndefined() ? 1 : separator.isString() ? textLength(separator, length) : kShortText;
        const double total = measure.joined(self, between);
        if (measure.tooDeep)
            return refuseDeep(context, QStringLiteral("join"));
        if (measure.objects)
            return joinEach(context, separator, "join");
        if (total > StringBound::Longest)
            return refuseLong(context, QStringLiteral("join"));
    }
    return original(context).call(self, argumentsOf(context));
}

QScriptValue boundedToString(QScriptContext *context, QScriptEngine *engine)
{
    const QScriptValue self = context->thisObject();
    if (self.isArray()) {
        Measure measure(lengthName(engine));
        const double total = measure.joined(self, 1);
        if (measure.tooDeep)
            return refuseDeep(context, QStringLiteral("toString"));
        if (measure.objects)
            return joinEach(context, QScriptValue(), "toString");
        if (total > StringBound::Longest)
            return refuseLong(context, QStringLiteral("toString"));
    }
    return original(context).call(self, argumentsOf(context));
}

// What toLocaleString makes of an element only its own toLocaleString tells.
QScriptValue boundedToLocaleString(QScriptContext *context, QScriptEngine *)
{
    if (context->thisObject().isArray())
        return joinEach(context, QScriptValue(), "toLocaleString");
    return original(context).call(context->thisObject(), argumentsOf(context));
}

// A replacer, or values that turn into others, are asked by the function written in the
// language, once each; the engine writes the tree of what they gave.
QScriptValue boundedStringify(QScriptContext *context, QScriptEngine *engine)
{
    QScriptValue value = context->argument(0);
    QScriptValue replacer = context->argument(1);
    const QScriptValue space = context->argument(2);
    // A Number or String object for the space is read as the number or text it holds.
    const double gap = space.isNumber() ? std::min(10.0, std::max(0.0, space.toNumber()))
                       : space.isString() || space.isObject() ? 10 : 0;
    const double perLevel = gap == 0 ? 0 : gap + 1;
    Measure measure(lengthName(engine));
    const bool replaced = replacer.isFunction() || replacer.isArray();
    double total = replaced ? 0 : measure.json(value, perLevel, 0);
    if (measure.tooDeep)
        return refuseDeep(context, QStringLiteral("JSON.stringify"));
    if (replaced || measure.objects) {
        value = context->callee().data().property(QStringLiteral("resolveJson")).call(QScriptValue(), {value, replacer});
        if (engine->hasUncaughtException())
            return value;
        replacer = QScriptValue(QScriptValue::UndefinedValue);
        Measure resolved(lengthName(engine));
        total = resolved.json(value, perLevel, 0);
        if (resolved.tooDeep)
            return refuseDeep(context, QStringLiteral("JSON.stringify"));
        // What the engine would still ask (a toJSON every array inherits) is not known.
        if (resolved.objects)
            total = StringBound::Longest + 1;
    }
    if (total > StringBound::Longest)
        return refuseLong(context, QStringLiteral("JSON.stringify"));
    return original(context).call(context->thisObject(), {value, replacer, space});
}

// eval: the code is run as macro code, so that the bound sees its statements, in the
// scope of the code that called it.
QScriptValue evalAsMacro(QScriptContext *context, QScriptEngine *engine)
{
    const QScriptValue code = context->argument(0);
    if (!code.isString())
        return code;
    if (QScriptContext *caller = context->parentContext()) {
        const QScriptValue activation = caller->activationObject();
        context->setActivationObject(activation);
        context->setThisObject(caller->thisObject());
        const QScriptValueList chain = caller->scopeChain();
        for (int i = chain.size() - 1; i >= 0; --i)
            if (!chain.at(i).strictlyEquals(activation) && !chain.at(i).strictlyEquals(engine->globalObject()))
                context->pushScope(chain.at(i));
    }
    return engine->evaluate(code.toString());
}

// The Function constructor: the function is made from macro code in the global scope.
QScriptValue functionAsMacro(QScriptContext *context, QScriptEngine *engine)
{
    QStringList parameters;
    const int count = context->argumentCount();
    for (int i = 0; i + 1 < count; ++i)
        parameters.append(context->argument(i).toString());
    const QString body = count > 0 ? context->argument(count - 1).toString() : QString();
    context->setActivationObject(engine->globalObject());
    return engine->evaluate(QStringLiteral("(function(%1) {\n%2\n})").arg(parameters.join(QLatin1Char(',')), body));
}

} // namespace

struct StringBound::Program
{
    std::unique_ptr<statementreads::ProgramReads> reads;
    int base = 1;
};

// What reading a place found: the object holding the value and the value's name there.
struct StringBound::Found
{
    bool evaluated = false;
    bool known = false;
    QScriptValue holder;
    QString name;
    QScriptValue value;
    QString path;
};

// The reads of one statement worked out in its context, each once.
class StringBound::Statement
{
public:
    Statement(StringBound &bound, const Reads &reads, QScriptContext *context)
        : b(bound), r(reads), c(context), m_found(reads.places.size())
    {
    }

    bool unknown = false; // something is read that only running code could name

    const Found &place(int index)
    {
        Found &found = m_found[index];
        if (found.evaluated)
            return found;
        found.evaluated = true;
        evaluate(r.places.at(index), found);
        return found;
    }

private:
    const QScriptValueList &scopes()
    {
        if (!m_haveScopes) {
            m_scopes = c->scopeChain();
            m_haveScopes = true;
        }
        return m_scopes;
    }

    // The value of an index; invalid when it cannot be worked out without running code.
    QScriptValue indexValue(int index)
    {
        const Expr &e = r.exprs.at(index);
        switch (e.kind) {
        case Expr::Number:
            return QScriptValue(e.number);
        case Expr::Text:
            return QScriptValue(e.text);
        case Expr::Place: {
            const Found &found = place(e.place);
            if (!found.known || found.value.isObject())
                return QScriptValue();
            return found.value;
        }
        case Expr::Negate:
        case Expr::Plus:
        case Expr::Not: {
            const QScriptValue operand = indexValue(e.left);
            if (!operand.isValid() || operand.isObject())
                return QScriptValue();
            if (e.kind == Expr::Not)
                return QScriptValue(!operand.toBool());
            return QScriptValue(e.kind == Expr::Negate ? -operand.toNumber() : operand.toNumber());
        }
        case Expr::Unknown:
            return QScriptValue();
        default:
            break;
        }
        const QScriptValue left = indexValue(e.left);
        const QScriptValue right = indexValue(e.right);
        if (!left.isValid() || !right.isValid() || left.isObject() || right.isObject())
            return QScriptValue();
        if (e.kind == Expr::Add && (left.isString() || right.isString())) {
            if ((left.isString() && b.lengthOf(left) > kLongestName) || (right.isString() && b.lengthOf(right) > kLongestName))
                return QScriptValue();
            return QScriptValue(left.toString() + right.toString());
        }
        const double x = left.toNumber(), y = right.toNumber();
        switch (e.kind) {
        case Expr::Add: return QScriptValue(x + y);
        case Expr::Subtract: return QScriptValue(x - y);
        case Expr::Multiply: return QScriptValue(x * y);
        case Expr::Divide: return QScriptValue(x / y);
        case Expr::Remainder: return QScriptValue(std::fmod(x, y));
        default: return QScriptValue();
        }
    }

    bool calledByEngine() const
    {
        // The program's own code has no function and is told as a native one; code given
        // to eval runs in the scope of the code that called eval, whose arguments it reads.
        QScriptContext *caller = c->parentContext();
        if (!caller)
            return false;
        const QScriptValue callee = caller->callee();
        return callee.isValid() && !callee.strictlyEquals(b.m_eval)
            && QScriptContextInfo(caller).functionType() == QScriptContextInfo::NativeFunction;
    }

    bool isPure(const QScriptValue &function) const
    {
        for (const QScriptValue &pure : b.m_pure)
            if (pure.strictlyEquals(function))
                return true;
        return false;
    }

    void evaluate(const Place &p, Found &found)
    {
        QScriptValue holder;
        QScriptValue value;
        QString name = p.base;
        if (p.base == QLatin1String("this")) {
            value = c->thisObject();
        } else if (p.base == QLatin1String("arguments") && calledByEngine()) {
            // The engine cannot hand on the arguments of a function its own functions call
            // back (sort, forEach, replace): what they hold came from the caller.
            return;
        } else {
            for (const QScriptValue &scope : scopes()) {
                if (runsCode(scope, p.base))
                    return;
                value = scope.property(p.base);
                if (value.isValid()) {
                    holder = scope;
                    break;
                }
            }
            if (!value.isValid())
                return; // not declared: the statement fails before it reads anything
        }
        QString path = p.base;
        const QScriptValue global = b.engine()->globalObject();
        QScriptValue receiver = global; // the object a function found by the last step is called on
        QString receiverPath;
        for (int s = 0; s < p.steps.size(); ++s) {
            const Step &step = p.steps.at(s);
            const bool last = s == p.steps.size() - 1;
            if (step.kind == Step::Call) {
                if (!value.isFunction())
                    return;
                QScriptValueList args;
                bool primitive = true;
                for (int a : step.args) {
                    const QScriptValue arg = indexValue(a);
                    primitive = primitive && arg.isValid() && !arg.isObject();
                    args.append(arg);
                }
                if ((value.strictlyEquals(b.m_pop) || value.strictlyEquals(b.m_shift)) && receiver.isArray()) {
                    // What pop and shift hand on is read from the array.
                    const quint32 length = receiver.property(b.m_length).toUInt32();
                    if (length == 0)
                        return;
                    const quint32 index = value.strictlyEquals(b.m_pop) ? length - 1 : 0;
                    holder = receiver;
                    name = QString::number(index);
                    path = placePath(receiverPath, name);
                    value = receiver.property(index);
                    receiver = global;
                    continue;
                }
                if (primitive && isPure(value)) {
                    value = value.call(receiver, args);
                    holder = QScriptValue();
                    receiver = global;
                    continue;
                }
                if (last)
                    return; // what a call makes is read by statements of its own, or is new
                // What a function of the language or the editor makes of a text, a number or
                // nothing is new and made of what this statement reads; anything else a
                // call hands back may be something kept anywhere.
                const bool onObject = holdsMacroValues(receiver) && !receiver.strictlyEquals(global);
                if (!primitive || onObject || !b.m_engineObjects.contains(value.objectId()))
                    unknown = true;
                return;
            }
            if (!holdsMacroValues(value))
                return; // a string, a number or nothing: what is read from it is no place
            QString key;
            if (step.kind == Step::Name) {
                key = step.name;
            } else {
                const QScriptValue index = indexValue(step.expr);
                if (!index.isValid()) {
                    unknown = true;
                    return;
                }
                if (index.isString() && b.lengthOf(index) > kLongestName)
                    return;
                key = index.toString();
            }
            // A getter runs the macro's code, whose statements are looked at themselves.
            if (!value.isArray() || !isIndex(key)) {
                if (runsCode(value, key))
                    return;
            }
            receiver = value;
            receiverPath = path;
            holder = value;
            name = key;
            path = placePath(path, key);
            value = isIndex(key) ? holder.property(key.toUInt()) : holder.property(key);
        }
        found.known = true;
        found.holder = holder;
        found.name = name;
        found.value = value;
        found.path = path;
    }

    StringBound &b;
    const Reads &r;
    QScriptContext *c;
    QVector<Found> m_found;
    QScriptValueList m_scopes;
    bool m_haveScopes = false;
};

StringBound::StringBound(QScriptEngine *engine)
    : QScriptEngineAgent(engine), m_length(engine->toStringHandle(QStringLiteral("length")))
{
    installBuilders();
}

StringBound::~StringBound() = default;

void StringBound::installBuilders()
{
    QScriptEngine *e = engine();
    QScriptValue global = e->globalObject();
    const QScriptValue math = global.property(QStringLiteral("Math"));
    for (const char *name : {"floor", "ceil", "round", "abs", "min", "max"})
        m_pure.append(math.property(QLatin1String(name)));
    for (const char *name : {"parseInt", "parseFloat", "Number", "String"})
        m_pure.append(global.property(QLatin1String(name)));
    const QScriptValue arrays = global.property(QStringLiteral("Array")).property(QStringLiteral("prototype"));
    m_pop = arrays.property(QStringLiteral("pop"));
    m_shift = arrays.property(QStringLiteral("shift"));

    m_eval = e->newFunction(evalAsMacro, 1);
    global.setProperty(QStringLiteral("eval"), m_eval,
                       QScriptValue::SkipInEnumeration);
    const QScriptValue original = global.property(QStringLiteral("Function"));
    QScriptValue functions = e->newFunction(functionAsMacro, 1);
    const QScriptValue prototype = original.property(QStringLiteral("prototype"));
    functions.setProperty(QStringLiteral("prototype"), prototype,
                          QScriptValue::Undeletable | QScriptValue::ReadOnly | QScriptValue::SkipInEnumeration);
    QScriptValue(prototype).setProperty(QStringLiteral("constructor"), functions, QScriptValue::SkipInEnumeration);
    global.setProperty(QStringLiteral("Function"), functions, QScriptValue::SkipInEnumeration);

    // The functions written in the language. The agent is attached while their program
    // loads, so that their statements are known as the bound's own and not looked at.
    const QScriptValue strings = global.property(QStringLiteral("String"));
    const QScriptValue stringMethods = strings.property(QStringLiteral("prototype"));
    const QScriptValue objects = global.property(QStringLiteral("Object")).property(QStringLiteral("prototype"));
    const QScriptValue functionMethods = original.property(QStringLiteral("prototype"));
    QScriptEngineAgent *attached = e->agent();
    e->setAgent(this);
    m_loadingBuilders = true;
    QScriptValue make = e->evaluate(stringbuilders::source());
    m_loadingBuilders = false;
    e->setAgent(attached);
    m_builders = make.call(QScriptValue(), {stringMethods.property(QStringLiteral("replace")),
                                            global.property(QStringLiteral("RegExp")).property(QStringLiteral("prototype")).property(QStringLiteral("exec")),
                                            stringMethods.property(QStringLiteral("indexOf")),
                                            objects.property(QStringLiteral("toString")),
                                            objects.property(QStringLiteral("hasOwnProperty")),
                                            functionMethods.property(QStringLiteral("call")),
                                            strings,
                                            global.property(QStringLiteral("Number")),
                                            global.property(QStringLiteral("Object")).property(QStringLiteral("create")),
                                            e->newFunction(refuseBuilt, 1),
                                            QScriptValue(Longest)});
    Q_ASSERT(m_builders.isObject() && !e->hasUncaughtException());
    for (const char *name : {"replace", "concat"})
        QScriptValue(stringMethods).setProperty(QLatin1String(name), m_builders.property(QLatin1String(name)),
                                                QScriptValue::SkipInEnumeration);

    const QScriptValue each = m_builders.property(QStringLiteral("joinEach"));
    const auto wrap = [this, e, &each](QScriptValue holder, const char *name, QScriptEngine::FunctionSignature bounded) {
        const QScriptValue engines = holder.property(QLatin1String(name));
        QScriptValue function = e->newFunction(bounded, engines.property(QStringLiteral("length")).toInt32());
        QScriptValue data = e->newObject();
        data.setProperty(QStringLiteral("original"), engines);
        data.setProperty(QStringLiteral("joinEach"), each);
        data.setProperty(QStringLiteral("resolveJson"), m_builders.property(QStringLiteral("resolveJson")));
        function.setData(data);
        holder.setProperty(QLatin1String(name), function, QScriptValue::SkipInEnumeration);
    };
    wrap(arrays, "join", boundedJoin);
    wrap(arrays, "toString", boundedToString);
    wrap(arrays, "toLocaleString", boundedToLocaleString);
    wrap(global.property(QStringLiteral("JSON")), "stringify", boundedStringify);
}

void StringBound::scriptLoad(qint64 id, const QString &program, const QString &, int baseLineNumber)
{
    if (m_loadingBuilders) {
        m_buildersProgram = id;
        return;
    }
    // Before the first program runs, not even its functions are there yet.
    if (!m_started) {
        // The functions and objects of the language and of the editor, there before any
        // macro ran: what they hand back is new.
        m_started = true;
        QScriptValueIterator it(engine()->globalObject());
        while (it.hasNext()) {
            it.next();
            const QScriptValue value = it.value();
            if (!value.isObject())
                continue;
            m_engineObjects.insert(value.objectId());
            for (const QScriptValue &holder : {value, value.property(QStringLiteral("prototype"))}) {
                if (!holder.isObject())
                    continue;
                QScriptValueIterator own(holder);
                while (own.hasNext()) {
                    own.next();
                    if (!(own.flags() & (QScriptValue::PropertyGetter | QScriptValue::PropertySetter)) && own.value().isFunction())
                        m_engineObjects.insert(own.value().objectId());
                }
            }
        }
    }
    auto loaded = std::make_shared<Program>();
    loaded->reads.reset(new statementreads::ProgramReads(program));
    loaded->base = baseLineNumber;
    m_programs.insert(id, loaded);
}

void StringBound::scriptUnload(qint64 id)
{
    if (id == m_buildersProgram)
        m_buildersProgram = -1;
    m_programs.remove(id);
}

void StringBound::reset()
{
    m_walk.clear();
    m_queued.clear();
}

double StringBound::lengthOf(const QScriptValue &value)
{
    return textLength(value, m_length);
}

void StringBound::drop(QScriptValue holder, const QString &name, const QString &path)
{
    const QScriptValue nothing(QScriptValue::UndefinedValue);
    if (holder.isArray() && isIndex(name))
        holder.setProperty(name.toUInt(), nothing);
    else
        holder.setProperty(name, nothing);
    if (!m_dropped.contains(path))
        m_dropped.append(path);
}

void StringBound::lookAt(const QScriptValue &holder, const QString &name, const QScriptValue &value, const QString &path)
{
    if (value.isString()) {
        if (lengthOf(value) > Longest)
            drop(holder, name, placePath(path, name));
    } else if (holdsMacroValues(value)) {
        queue(value, placePath(path, name));
    }
}

void StringBound::queue(const QScriptValue &object, const QString &path)
{
    const qint64 id = object.objectId();
    if (m_queued.contains(id))
        return;
    m_queued.insert(id);
    m_walk.append({object, path});
}

void StringBound::lookAtEverything(QScriptContext *context)
{
    const QScriptValue global = engine()->globalObject();
    queue(global, QString());
    // What the running code can reach: the callers' variables it cannot name.
    for (const QScriptValue &scope : context->scopeChain())
        if (holdsMacroValues(scope))
            queue(scope, QString());
    if (holdsMacroValues(context->thisObject()))
        queue(context->thisObject(), QStringLiteral("this"));
    for (int next = 0; next < m_walk.size(); ++next) {
        const QScriptValue object = m_walk.at(next).object;
        const QString path = m_walk.at(next).path;
        const auto look = [&](const QString &name, const QScriptValue &value) {
            if (value.isString() || value.isObject())
                lookAt(object, name, value, path);
            return true;
        };
        if (object.isArray()) {
            forEachElement(object, m_length, look);
            continue;
        }
        QScriptValueIterator it(object);
        while (it.hasNext()) {
            it.next();
            if (!(it.flags() & (QScriptValue::PropertyGetter | QScriptValue::PropertySetter)))
                look(it.name(), it.value());
        }
    }
    m_walk.clear();
    m_queued.clear();
}

void StringBound::exceptionThrow(qint64, const QScriptValue &, bool)
{
    m_thrownLine = m_line;
}

void StringBound::positionChange(qint64 scriptId, int lineNumber, int)
{
    // The bounded functions written in the language count what they make themselves; the
    // line is still the macro's.
    if (scriptId == m_buildersProgram)
        return;
    m_line = lineNumber;
    // Reading a value may run the macro's code (a pure function of the language given a
    // number): its statements are not looked at from inside a look.
    if (m_busy)
        return;
    QScriptContext *context = engine()->currentContext();
    if (!context)
        return;
    m_busy = true;
    m_dropped.clear();
    bool everything = true;
    double together = 0;
    QStringList joined;
    const auto program = m_programs.value(scriptId);
    if (program) {
        const Reads &reads = program->reads->line(lineNumber - program->base);
        Statement statement(*this, reads, context);
        for (int i = 0; i < reads.places.size(); ++i) {
            const Found &found = statement.place(i);
            if (!found.known || !found.value.isString())
                continue;
            const double length = lengthOf(found.value);
            if (length > Longest) {
                drop(found.holder, found.name, found.path);
            } else if (length > 0) {
                together += length * reads.places.at(i).occurrences;
                joined.append(found.path);
            }
        }
        everything = reads.readsUnknown || statement.unknown;
    }
    if (everything)
        lookAtEverything(context);
    m_busy = false;
    // The strings are gone before the error is thrown, so a macro that catches it cannot
    // read them.
    if (!m_dropped.isEmpty())
        context->throwError(tooLongText(m_dropped.join(QStringLiteral(", "))));
    else if (together > Together)
        context->throwError(QStringLiteral("Слишком длинная строка: строки %1 вместе длиннее %2 символов.")
                                .arg(joined.join(QStringLiteral(", ")))
                                .arg(qint64(Together)));
}
