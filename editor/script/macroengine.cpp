#include "editor/script/macroengine.h"
#include "common/fileopen.h"
#include "editor/script/macrostop.h"
#include "editor/script/stringbound.h"

#include "editor/script/scriptfunctions.h"
#include "editor/script/scriptsupport.h"

#include "common/prompts.h"
#include "common/scripterror.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/deferredpresentations.h"
#include "editor/core/kernelfailure.h"
#include "editor/core/macroanalizer.h"

#include <QFile>
#include <QTextCodec>

#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Functions that change the document (C) run in a transaction of their own, nested in the
// run's, so that a failure of the kernel takes back only what the failed call changed;
// functions that only add new objects (A: the primitive solids, which compute the body
// before they write it), given plain values, have a failure take back the objects they
// made instead. The others
// (R: queries, views, documents as a whole) are only caught. All three refuse numbers that
// are not finite. Functions that only pass values on (V: messages, globals, parameters,
// nested runs) take any value.
#define C(name) {#name, script_##name, MacroEngine::ChangesDocument}
#define A(name) {#name, script_##name, MacroEngine::AddsObjects}
#define R(name) {#name, script_##name, MacroEngine::ReadsDocument}
#define V(name) {#name, script_##name, MacroEngine::PassesValues}

// The global functions in registration order. Functions whose builders live in parts of
// the editor that are not there yet are left out rather than faked.
const MacroEngine::Function Functions[] = {
    C(point), C(line), C(arc), C(arc2), C(rectangle), C(circle), C(circle2),
    C(circle3), C(spline), C(bezier), C(hatch),
    A(box), A(cylinder), A(sphere), A(torus), A(cone), C(carving),
    C(fillet2d),
    C(prism), C(changeprism), C(pipe), C(chamfer), C(fillet), C(hollowed),
    C(polygon), C(path),
    C(face), C(holeonface), C(facefrpoints), C(facefrsplines), C(facefrbeziers), C(sewing),
    C(SetMaterial),
    C(fuse), C(cut), C(common), C(section), C(text), C(dim), C(rdim),
    C(group), R(GroupNames), C(block), C(erase), C(move), C(rotate), C(mirror), C(scale),
    R(distance), R(angle), R(intpoint), R(length), R(area), R(volume), R(getlinegeo),
    R(getcontrolpnts), R(getcirlecenter), R(getgabarit), R(driver), R(DumpPath),
    R(viewaxo), R(viewfront), R(viewtop), R(viewright), R(viewleft), R(viewback),
    R(viewbottom), R(SetProj), R(GetProj), R(lineon), R(lineoff), R(textured),
    R(newdoc), R(loaddoc), R(savedoc), R(closedoc), C(append), R(ExpImage),
    R(IsPerspective), R(SetPerspective), R(fitallcur), R(fitall), R(update),
    V(LoadConstants),
    V(SetGlobal), V(GetGlobal),
    V(FindFreeName), V(Last),
    V(macro),
    V(GetPar), V(SetPar), V(CleanPar),
    C(CreateAttrib),
    C(ContactLine),
    C(CuttingShape),
    V(infomsg), V(warning), V(critical), V(yesnomsg), V(getcombo), V(history),
    V(exit), V(quit), V(test),
};

#undef C
#undef A
#undef R
#undef V

// The first argument (or element of an array argument) that is a number but not a finite
// one, as "position (value)"; empty when there is none.
QString nonFiniteArgument(QScriptContext *context)
{
    for (int i = 0; i < context->argumentCount(); ++i) {
        const QScriptValue argument = context->argument(i);
        if (argument.isNumber() && !std::isfinite(argument.toNumber()))
            return QStringLiteral("%1 (%2)").arg(i + 1).arg(argument.toString());
        if (argument.isArray()) {
            // Only up to the bound any function reads: a longer array is refused by the
            // function that reads it, and one made long by its length alone would
            // otherwise be walked here for minutes.
            const quint32 length = std::min(argument.property(QStringLiteral("length")).toUInt32(),
                                            script::kMostArrayElements);
            for (quint32 k = 0; k < length; ++k) {
                const QScriptValue element = argument.property(k);
                if (element.isNumber() && !std::isfinite(element.toNumber()))
                    return QStringLiteral("%1[%2] (%3)").arg(i + 1).arg(k).arg(element.toString());
            }
        }
    }
    return QString();
}

// No argument is an object: reading them runs none of the macro's code (an object's
// valueOf could change the document in the middle of a call that only adds objects).
bool plainArguments(QScriptContext *context)
{
    for (int i = 0; i < context->argumentCount(); ++i)
        if (context->argument(i).isObject())
            return false;
    return true;
}

// Every native function is entered here: a failure of the geometry kernel (or any other
// exception) must not cross the script engine, which cannot pass it on; it becomes a
// script error that the macro may catch, after the call's changes were taken back.
QScriptValue callGuarded(QScriptContext *context, QScriptEngine *engine, void *data)
{
    const auto *function = static_cast<const MacroEngine::Function *>(data);
    // A run that is to stop calls nothing more: a macro that catches every error and calls
    // again would otherwise go round for ever, its stop taken back by each call.
    const QString stop = macrostop::stopReason();
    if (!stop.isEmpty()) {
        macrostop::requestStop(stop);
        return context->throwError(stop);
    }
    if (function->kind != MacroEngine::PassesValues) {
        const QString bad = nonFiniteArgument(context);
        if (!bad.isEmpty())
            return context->throwError(script::notFiniteText(bad) + QStringLiteral("\nКоманда %1.").arg(QLatin1String(function->name)));
    }
    // Calls that change the document hold back what they show; anything else may look at
    // the view or hand it to the user, so it first sees what the changes so far show.
    const bool changes = function->kind == MacroEngine::ChangesDocument || function->kind == MacroEngine::AddsObjects;
    std::optional<deferredpresentations::Change> change;
    if (changes)
        change.emplace();
    else
        deferredpresentations::flush();
    QScriptValue result;
    // An error a changing handler raised (a check that came after it had built, an error
    // of the macro's code it called back) refuses the call: what it changed is taken back
    // as after a kernel failure, and the macro gets the error as it was raised.
    QScriptValue raised;
    // A handler may hand back an invalid value (a property that does not exist, such as
    // GlobalNum before the first SetGlobal): the engine cannot take one, the macro gets
    // undefined.
    const auto call = [&]() {
        macrostop::NativeCall native;
        result = function->handler(context, engine);
        if (!result.isValid())
            result = engine->undefinedValue();
        if (changes && engine->hasUncaughtException()) {
            raised = engine->uncaughtException();
            engine->clearExceptions();
            throw RefusedCall(raised.toString());
        }
    };
    MacroAnalizer *facade = macroAnalizer();
    QString failure;
    if (facade) {
        const MacroAnalizer::CallEffect effect = function->kind == MacroEngine::AddsObjects && plainArguments(context)
                                                     ? MacroAnalizer::CallEffect::AddsObjects
                                                     : changes ? MacroAnalizer::CallEffect::Changes
                                                               : MacroAnalizer::CallEffect::None;
        if (facade->guardKernelCall(call, effect, &failure))
            return result;
        if (raised.isValid())
            return context->throwValue(raised);
    } else {
        try {
            call();
            return result;
        } catch (...) {
            failure = currentFailureText();
        }
    }
    return context->throwError(failure + QStringLiteral("\nКоманда %1.").arg(QLatin1String(function->name)));
}

} // namespace

QScriptValue MacroEngine::newFunction(QScriptEngine &engine, const Function &function)
{
    return engine.newFunction(callGuarded, const_cast<Function *>(&function));
}

MacroEngine::MacroEngine()
{
    bound = new StringBound(&engine);
    engine.setAgent(bound);
    macrostop::install(&engine);
    QScriptValue global = engine.globalObject();
    for (const Function &entry : Functions)
        global.setProperty(QLatin1String(entry.name), newFunction(engine, entry));
}

MacroEngine::~MacroEngine() = default;

QStringList MacroEngine::functionNames()
{
    QStringList names;
    for (const Function &entry : Functions)
        names.append(QLatin1String(entry.name));
    return names;
}

QString MacroEngine::decodeMacro(const QByteArray &bytes)
{
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(bytes.mid(3));
    else
        text = QTextCodec::codecForName("Windows-1251")->toUnicode(bytes);
    const int nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

bool MacroEngine::runFile(const QString &fileName, const bool &newContext, const bool &quiet)
{
    QFile file(fileName);
    QString problem;
    if (!brv::openForReading(file, brv::kMaxTextFileBytes, &problem)) {
        if (!quiet)
            brv::tell(brv::PromptKind::Warning, QStringLiteral("Ошибка выполнения макроса"),
                      QStringLiteral("Не удалось прочитать файл макроса %1\n%2").arg(fileName, problem));
        return false;
    }
    if (newContext)
        engine.pushContext();
    const QString program = decodeMacro(file.readAll());
    std::optional<deferredpresentations::Run> run(std::in_place);
    QScriptValue result;
    bool outermost = false;
    {
        macrostop::Run running;
        outermost = running.outermost();
        // A program told to end runs no further macro.
        if (macrostop::stopReason().isEmpty())
            result = engine.evaluate(program, QString(), 1);
    }
    run.reset(); // the objects are shown before any message about the run
    const QString stopped = macrostop::stopReason();
    // A thrown value that is no Error object still ends the run in failure, and so does a stop.
    const bool failed = !stopped.isEmpty() || result.isError() || engine.hasUncaughtException();
    int line = engine.uncaughtExceptionLineNumber();
    if (failed && line <= 0)
        line = stopped.isEmpty() ? bound->thrownLine() : bound->line();
    engine.clearExceptions();
    if (newContext) {
        engine.popContext();
        bound->reset(); // what the run kept is no longer looked at
    }
    file.close();
    if (!failed)
        return true;
    if (!stopped.isEmpty()) {
        // A stop ends the runs this one is nested in as well; the outermost one says it.
        if (!outermost) {
            engine.abortEvaluation(QScriptValue(stopped));
            return false;
        }
        macrostop::endOfRun();
    }
    if (quiet)
        return false;
    QString message = stopped.isEmpty() ? result.toString() : stopped;
    if (stopped.isEmpty() && result.isError()) {
        // The engine's own words are English: the user reads what happened.
        message = brv::scriptMessageText(result.property(QStringLiteral("message")).toString());
        const QScriptValue lineNumber = result.property(QStringLiteral("lineNumber"));
        if (lineNumber.isNumber())
            line = lineNumber.toInt32();
    }
    // A description carrying a huge string of the macro (an object name built in a loop)
    // would keep the box laying out its text for minutes: the box shows its beginning.
    const int longest = 2000;
    if (message.size() > longest)
        message = message.left(longest) + QStringLiteral("…");
    brv::tell(brv::PromptKind::Critical, QStringLiteral("Ошибка выполнения"),
              QStringLiteral("Макропрограмма остановлена.\n\nФайл макроса:\n%1\nСтрока: %2\nОписание ошибки:\n%3")
                  .arg(fileName, QString::number(line), message));
    return false;
}

void registerScriptEngine()
{
    setMacroEngineFactory([]() { return new MacroEngine; });
    builders::registerDialog(QStringLiteral("MacroEngine::runFile"), [](DialogCall &call) {
        QVector<int> tags;
        tags.reserve(call.values.size());
        for (const double value : call.values)
            tags.append(int(value));
        setScriptObjectIndex(call.names, tags);
        MacroEngine *engine = macroEngine();
        return engine && engine->runFile(call.text, true, call.quiet) ? 1 : 0;
    });
}
