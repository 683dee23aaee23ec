// Parameters, globals, messages, the object index and nested macros.

#include "editor/script/macroengine.h"
#include "editor/script/scriptfunctions.h"
#include "editor/script/scriptsupport.h"

#include "common/prompts.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/macroparameters.h"
#include "editor/core/settingsstore.h"
#include "editor/core/tempconstants.h"

#include <QFile>

using namespace script;

namespace {

// Added to errors that arise because nobody can answer. It is a narrow literal with Cyrillic text,
// so each use must convert it with fromUtf8; a Latin-1 conversion would garble it.
const char *const BatchNote = "\nПри пакетном выполнении макроса некому ответить на запрос.";

// The value as GetPar hands it to the script; an invalid result marks a type it cannot.
bool parameterValue(const QVariant &value, QScriptEngine *engine, QScriptValue &out)
{
    switch (int(value.type())) {
    case QVariant::Bool:
    case QVariant::Int:
    case QVariant::Double:
    case QVariant::List:
    case QVariant::String:
    case QVariant::Date:
    case QVariant::DateTime:
    case QVariant::RegExp:
        out = variantToScriptValue(value, engine);
        return true;
    // An invalid value and types such as maps or 64-bit integers end here, and GetPar then reports
    // the type's name.
    default:
        return false;
    }
}

// Shared by the three one-way messages, which differ in kind and title. Nothing is asked, so the
// script gets false whatever the user does.
QScriptValue message(QScriptContext *context, brv::PromptKind kind, const char *title)
{
    brv::tell(kind, QString::fromUtf8(title), text(context, 0));
    return QScriptValue(false);
}

} // namespace

// Reads one numbered set of constants from a file into the macro's variables. The file's existence
// is checked before the connection is opened, so a wrong path costs no connection.
SCRIPT_FUNCTION(LoadConstants)
{
    Q_UNUSED(engine);
    if (!context->argument(0).isString() || !context->argument(1).isNumber())
        return fail(context, QStringLiteral("Не хватает параметров для загрузки констант\nКоманда LoadConstants. "
                                            "Необходимо указать имя файла\nи номер считываемых параметров."));
    const QString file = fileName(context, 0);
    const int setId = integerOr(context, 1, 0);
    if (!QFile::exists(file))
        return fail(context, QStringLiteral("Указанный файл не существует\nКоманда LoadConstants."));
    QHash<QString, QVariant> values;
    openSettingsConnection(ConnectionKinds::TempConstants);
    const bool read = loadTempConstants(file, setId, values);
    // Closed before the result is looked at, so that the failure path below does not leave the
    // connection open.
    closeSettingsConnection(ConnectionKinds::TempConstants);
    // A file that cannot be read keeps the variables the macro already has.
    if (!read)
        return fail(context, QStringLiteral("Не удалось прочитать константы из файла %1\nКоманда LoadConstants.").arg(file));
    setMacroVariables(values);
    return QScriptValue(false);
}

// Keeps one number as a property of the engine's global object, so a script can also see it as the
// variable GlobalNum. Text is converted: "12" becomes 12, while a missing argument or a word
// becomes NaN.
SCRIPT_FUNCTION(SetGlobal)
{
    engine->globalObject().setProperty(QStringLiteral("GlobalNum"), QScriptValue(context->argument(0).toNumber()));
    return QScriptValue(false);
}

SCRIPT_FUNCTION(GetGlobal)
{
    Q_UNUSED(context);
    // If the property was never set, the value returned is invalid and not 0.
    return engine->globalObject().property(QStringLiteral("GlobalNum"));
}

SCRIPT_FUNCTION(Last)
{
    Q_UNUSED(engine);
    const QStringList &names = scriptObjectNames();
    if (names.isEmpty())
        return QScriptValue(QString());
    if (!given(context, 0))
        return QScriptValue(names.last());
    // The count is capped at the number of names, so asking for too many gives them all. Zero or a
    // negative count skips the loop and gives an empty text.
    const int count = std::min(integerOr(context, 0, 0), int(names.size()));
    QStringList newest;
    // Newest first: with the names A, B, C, D a count of 3 gives "D C B".
    for (int i = 0; i < count; ++i)
        newest.append(names.at(names.size() - 1 - i));
    return QScriptValue(newest.join(QLatin1Char(' ')));
}

SCRIPT_FUNCTION(FindFreeName)
{
    Q_UNUSED(engine);
    return QScriptValue(freeScriptObjectName(text(context, 0)));
}

// Runs another macro file with the remaining arguments as its parameters. The nested macro fetches
// them with GetPar without arguments, which takes from the queue filled here.
SCRIPT_FUNCTION(macro)
{
    Q_UNUSED(engine);
    if (!context->argument(0).isString())
        return fail(context, QStringLiteral("Не хватает параметров для выполнения макроса\nКоманда macro. Минимальное "
                                            "количество параметров - 1,\n(имя файла макроса)."));
    QList<QVariant> values;
    // The first argument not given ends the list, so values after a gap are not passed on.
    for (int i = 1; given(context, i); ++i)
        values.append(passedValue(context, i));
    // The queue must be filled before runFile, because the nested macro reads it while it runs. It
    // is set even when no values were passed.
    setParameterQueue(values);
    const QString file = fileName(context, 0);
    MacroEngine *runner = macroEngine();
    // A missing engine and a run that failed are reported alike; the engine pointer is tested
    // first, since it is null when there is none.
    if (!runner || !runner->runFile(file, false, false))
        return fail(context, QStringLiteral("Не удалось выполнить макрос из файла %1.").arg(file));
    return QScriptValue(false);
}

// The number of arguments selects the source: none takes the next queued value, a name alone asks
// for the value, and a name with a default reads the variable without asking. GetPar("H", 5) gives
// 2.5 when H holds 2.5, and 5 when H is null.
SCRIPT_FUNCTION(GetPar)
{
    QVariant value;
    bool unanswered = false;
    if (!given(context, 0)) {
        value = takeQueuedParameter(&unanswered);
        if (unanswered)
            return fail(context, QStringLiteral("Очередь параметров пуста\nКоманда GetPar.") + QString::fromUtf8(BatchNote));
    } else if (!given(context, 1)) {
        value = askParameterValue(text(context, 0), &unanswered);
        if (unanswered)
            return fail(context, QStringLiteral("Не задано значение параметра %1\nКоманда GetPar.").arg(text(context, 0))
                                     + QString::fromUtf8(BatchNote));
    } else {
        value = macroValue(text(context, 0));
        // The default goes back exactly as the script passed it, without the type check below. A
        // variable that holds a null text also counts as null here.
        if (value.isNull())
            return context->argument(1);
    }
    QScriptValue out;
    if (!parameterValue(value, engine, out))
        return fail(context, QStringLiteral("Неизвестный тип параметра %1 в стеке параметров\nКоманда GetPar.\n"
                                            "Обратитесь к разработчику системы для расширения\nвозможных передаваемых "
                                            "параметров.")
                                 .arg(QString::fromLatin1(value.typeName())));
    return out;
}

SCRIPT_FUNCTION(SetPar)
{
    Q_UNUSED(engine);
    // A call with fewer than two arguments does nothing and raises no error.
    if (!given(context, 0) || !given(context, 1))
        return QScriptValue(false);
    if (!setCurrentProtoParameter(text(context, 0), passedValue(context, 1)))
        return fail(context, QStringLiteral("Не задано значение параметра CurrentProtoInfo\nКоманда SetPar.")
                                 + QString::fromUtf8(BatchNote));
    return QScriptValue(false);
}

SCRIPT_FUNCTION(CleanPar)
{
    Q_UNUSED(engine);
    if (!context->argument(0).isString())
        return fail(context, QStringLiteral("Не хватает имени параметра для очистки\nКоманда СleanPar."));
    // Removes the variable altogether, as opposed to storing an empty value under its name.
    removeMacroVariable(text(context, 0));
    return QScriptValue(false);
}

SCRIPT_FUNCTION(infomsg)
{
    Q_UNUSED(engine);
    return message(context, brv::PromptKind::Information, "Информация");
}

SCRIPT_FUNCTION(warning)
{
    Q_UNUSED(engine);
    return message(context, brv::PromptKind::Warning, "Внимание!");
}

SCRIPT_FUNCTION(critical)
{
    Q_UNUSED(engine);
    return message(context, brv::PromptKind::Critical, "Критическая ошибка");
}

SCRIPT_FUNCTION(yesnomsg)
{
    Q_UNUSED(engine);
    brv::Message question;
    question.kind = brv::PromptKind::Question;
    question.title = QStringLiteral("Вопрос");
    question.text = text(context, 0);
    question.buttons = brv::AnswerYes | brv::AnswerNo;
    // Anything other than Yes gives false, so a script should test the truth of the answer or
    // compare it with 1.
    return brv::ask(question) == brv::AnswerYes ? QScriptValue(1) : QScriptValue(false);
}

SCRIPT_FUNCTION(getcombo)
{
    Q_UNUSED(engine);
    if (!context->argument(0).isString() || !context->argument(1).isArray())
        return fail(context, QStringLiteral("Не хватает параметров для отображения выпадающего списка\nКоманда getcombo. "
                                            "Минимальное количество параметров - 2,\nсреди которых текст запроса и "
                                            "массив со значениями."));
    // The loop below ends just when an item is chosen, so a batch run, where nobody can choose,
    // has to be refused before it starts.
    if (batchMacroRun())
        return fail(context, QStringLiteral("Нельзя выбрать значение из списка\nКоманда getcombo.")
                                 + QString::fromUtf8(BatchNote));
    QStringList items;
    // The entries are shown as text, so numbers in the script's array are converted too.
    for (const QVariant &item : passedValue(context, 1).toList())
        items.append(item.toString());
    int chosen = 0;
    // The question comes back until it is answered. The choice is reset each time so that a
    // dismissed dialog leaves no trace in the next one, and the script receives this number, not
    // the entry's text.
    while (!brv::askItem(nullptr, QStringLiteral("Выберите значение"), text(context, 0), items, &chosen))
        chosen = 0;
    return QScriptValue(chosen);
}

// Writes the script's text to the history. The call names the namespace in full, so that it means
// the helper and cannot be mistaken for this script function of the same name.
SCRIPT_FUNCTION(history)
{
    Q_UNUSED(engine);
    // A line longer than the panel lays out at its cost is shown cut, saying so.
    script::history(text(context, 0));
    return QScriptValue(false);
}
