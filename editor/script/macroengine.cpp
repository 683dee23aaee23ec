#include "editor/script/macroengine.h"

#include "editor/script/scriptfunctions.h"
#include "editor/script/scriptsupport.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"

#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTextCodec>

namespace {

struct FunctionEntry
{
    const char *name;
    QScriptEngine::FunctionSignature handler;
};

#define ENTRY(name) {#name, script_##name}

// The global functions in registration order. Functions whose builders live in parts of
// the editor that are not there yet are left out rather than faked.
const FunctionEntry Functions[] = {
    ENTRY(point), ENTRY(line), ENTRY(arc), ENTRY(arc2), ENTRY(rectangle), ENTRY(circle), ENTRY(circle2),
    ENTRY(circle3), ENTRY(spline), ENTRY(bezier),
    ENTRY(box), ENTRY(cylinder), ENTRY(sphere), ENTRY(torus), ENTRY(cone),
    ENTRY(fillet2d),
    ENTRY(prism), ENTRY(changeprism),
    ENTRY(polygon), ENTRY(path),
    ENTRY(face), ENTRY(holeonface),
    ENTRY(SetMaterial),
    ENTRY(fuse), ENTRY(cut), ENTRY(common), ENTRY(section),
    ENTRY(group), ENTRY(GroupNames), ENTRY(erase), ENTRY(move), ENTRY(rotate), ENTRY(mirror), ENTRY(scale),
    ENTRY(distance), ENTRY(angle), ENTRY(intpoint), ENTRY(length), ENTRY(area), ENTRY(volume), ENTRY(getlinegeo),
    ENTRY(getcontrolpnts), ENTRY(getcirlecenter), ENTRY(getgabarit), ENTRY(driver), ENTRY(DumpPath),
    ENTRY(viewaxo), ENTRY(viewfront), ENTRY(viewtop), ENTRY(viewright), ENTRY(viewleft), ENTRY(viewback),
    ENTRY(viewbottom), ENTRY(SetProj), ENTRY(GetProj), ENTRY(lineon), ENTRY(lineoff), ENTRY(textured),
    ENTRY(newdoc), ENTRY(loaddoc), ENTRY(savedoc), ENTRY(closedoc), ENTRY(append), ENTRY(ExpImage),
    ENTRY(IsPerspective), ENTRY(SetPerspective), ENTRY(fitallcur), ENTRY(fitall), ENTRY(update),
    ENTRY(LoadConstants),
    ENTRY(SetGlobal), ENTRY(GetGlobal),
    ENTRY(FindFreeName), ENTRY(Last),
    ENTRY(macro),
    ENTRY(GetPar), ENTRY(SetPar), ENTRY(CleanPar),
    ENTRY(CreateAttrib),
    ENTRY(ContactLine),
    ENTRY(CuttingShape),
    ENTRY(infomsg), ENTRY(warning), ENTRY(critical), ENTRY(yesnomsg), ENTRY(getcombo), ENTRY(history),
    ENTRY(exit), ENTRY(quit), ENTRY(test),
};

#undef ENTRY

} // namespace

MacroEngine::MacroEngine()
{
    QScriptValue global = engine.globalObject();
    for (const FunctionEntry &entry : Functions)
        global.setProperty(QLatin1String(entry.name), engine.newFunction(entry.handler, 0));
}

MacroEngine::~MacroEngine() = default;

QStringList MacroEngine::functionNames()
{
    QStringList names;
    for (const FunctionEntry &entry : Functions)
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
    if (!file.open(QIODevice::ReadOnly)) {
        if (!quiet)
            QMessageBox::warning(nullptr, QStringLiteral("Ошибка выполнения макроса"),
                                 QStringLiteral("Не удалось прочитать файл мароса %1\n%2").arg(fileName, file.errorString()),
                                 QMessageBox::Ok);
        return false;
    }
    if (newContext)
        engine.pushContext();
    const QString program = decodeMacro(file.readAll());
    const QScriptValue result = engine.evaluate(program, QString(), 1);
    // A thrown value that is no Error object still ends the run in failure.
    const bool failed = result.isError() || engine.hasUncaughtException();
    int line = engine.uncaughtExceptionLineNumber();
    engine.clearExceptions();
    if (newContext)
        engine.popContext();
    file.close();
    if (!failed)
        return true;
    if (quiet)
        return false;
    QString message = result.toString();
    if (result.isError()) {
        message = result.property(QStringLiteral("message")).toString();
        const QScriptValue lineNumber = result.property(QStringLiteral("lineNumber"));
        if (lineNumber.isNumber())
            line = lineNumber.toInt32();
    }
    QMessageBox::critical(nullptr, QStringLiteral("Ошибка выполнения"),
                          QStringLiteral("Макропрограмма остановлена.\n\nФайл макроса:\n%1\nСтрока: %2\nОписание ошибки:\n%3")
                              .arg(fileName, QString::number(line), message),
                          QMessageBox::Ok);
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

bool macroEndsProgram(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const QRegularExpression quitCall(QStringLiteral("\\bquit\\s*\\("));
    return MacroEngine::decodeMacro(file.readAll()).contains(quitCall);
}
