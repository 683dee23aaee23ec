#pragma once
// The editor's one Qt Script engine and the global functions through which macros drive
// the editor. Its global object lives as long as the program, so what macros put there
// (GlobalNum, assigned globals, replaced functions) stays from one run to the next.

#include <QObject>
#include <QScriptEngine>
#include <QString>
#include <QStringList>

class StringBound;

class MacroEngine : public QObject
{
public:
    MacroEngine();
    ~MacroEngine() override;

    // Reads, decodes and evaluates a macro file; newContext runs it like a function body
    // (its top-level declarations vanish with the run). False when the file could not be
    // read or the run ended in an uncaught exception, which is reported in a box unless
    // quiet.
    bool runFile(const QString &fileName, const bool &newContext, const bool &quiet);

    QScriptEngine &scriptEngine() { return engine; }

    // A global function of the macro language: its native handler, and how it is guarded.
    // Functions that change the document have a failure of the kernel take back what the
    // call changed (those that only add objects: the objects they made); all but those
    // that only pass values on refuse numbers that are not finite.
    enum Kind { ChangesDocument, AddsObjects, ReadsDocument, PassesValues };
    struct Function
    {
        const char *name;
        QScriptEngine::FunctionSignature handler;
        Kind kind;
    };
    // The script function that enters the handler through the guard against kernel
    // failures; the record must live as long as the engine (a static one).
    static QScriptValue newFunction(QScriptEngine &engine, const Function &function);

    // Names of the registered global functions in registration order.
    static QStringList functionNames();

    // Decoding of a macro file: UTF-8 after a byte-order mark, Windows-1251 otherwise;
    // the text ends at the first NUL.
    static QString decodeMacro(const QByteArray &bytes);

private:
    QScriptEngine engine;
    StringBound *bound; // owned by the engine
};

// Makes the script engine known to the editor core: the factory from which the core
// creates the program's engine, and the macro-run step of the command facade.
void registerScriptEngine();

