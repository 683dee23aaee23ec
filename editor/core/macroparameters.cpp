/*
 * Holds the values handed to macros in one store shared by the whole program and reads them back
 * in a fixed order. Queued values leave from the front; named ones are sought among the variables,
 * then the constants, and the user is asked last. The batch flag turns such a question into an
 * unanswered mark, so it has to be set before a macro starts reading. Prototype parameters are
 * written to the same variables, where later reads by name find them.
 */
#include "editor/core/macroparameters.h"

#include "common/typednumber.h"
#include "common/prompts.h"
#include "editor/core/applicationglobals.h"

#include <QGuiApplication>
#include <QStringList>

namespace {

struct MacroStores
{
    QList<QVariant> queue;
    QHash<QString, QVariant> variables;
    bool batch = false;
    bool failed = false;
    std::function<int(int, const QString &)> protoLookup;
};

// Created on first use, so the store is ready whichever function is called first.
MacroStores &stores()
{
    static MacroStores s;
    return s;
}

const QString ParameterTitle = QStringLiteral("Значение параметра");

// Shows the input dialog until a non-empty text is confirmed.
QVariant askUntilAnswered(const QString &label)
{
    // Cancelling and confirming an empty text both bring the dialog back. The loop has no other
    // way out, which is why callers test the batch flag first.
    for (;;) {
        QString text;
        const bool ok = brv::askText(nullptr, ParameterTitle, label, &text);
        if (ok && !text.isEmpty())
            return parameterFromText(text);
    }
}

void markUnanswered(bool *unanswered)
{
    if (unanswered)
        *unanswered = true;
}

} // namespace

QVariant parameterFromText(const QString &text)
{
    // A number as a person writes it ("12,5", "1 234", "1e3") is a number; "inf", "nan" and
    // any other word stay a text.
    double number = 0.0;
    return brv::parseTypedNumber(text, &number, nullptr, true) ? QVariant(number) : QVariant(text);
}

void setParameterQueue(const QList<QVariant> &values) { stores().queue = values; }
QList<QVariant> parameterQueue() { return stores().queue; }

// *unanswered is set to true but never reset, so the caller initialises it to false. It is the
// sure sign of a missing value, because a queued value may itself be invalid.
QVariant takeQueuedParameter(bool *unanswered)
{
    if (!stores().queue.isEmpty())
        return stores().queue.takeFirst();
    if (stores().batch) {
        markUnanswered(unanswered);
        return QVariant();
    }
    return askUntilAnswered(QStringLiteral("Очередь параметров пуста,\nоднако было запрошено значение\n"
                                           "с помощью функции GetPar().\nВведите его ниже:"));
}

QVariant macroValue(const QString &name)
{
    QVariant value = constants().value(name);
    const auto it = stores().variables.constFind(name);
    // Being present decides, not the content: a variable stored with a null value still hides the
    // constant of that name, and askParameterValue then asks for it.
    if (it != stores().variables.constEnd())
        value = it.value();
    return value;
}

QVariant askParameterValue(const QString &name, bool *unanswered)
{
    const QVariant value = macroValue(name);
    if (!value.isNull())
        return value;
    if (stores().batch) {
        markUnanswered(unanswered);
        return QVariant();
    }
    return askUntilAnswered(QStringLiteral("Введите значение параметра %1:").arg(name));
}

void setMacroVariable(const QString &name, const QVariant &value) { stores().variables.insert(name, value); }
void removeMacroVariable(const QString &name) { stores().variables.remove(name); }
void setMacroVariables(const QHash<QString, QVariant> &variables) { stores().variables = variables; }
QHash<QString, QVariant> macroVariables() { return stores().variables; }

void setBatchMacroRun(const bool &batch) { stores().batch = batch; }
bool batchMacroRun() { return stores().batch; }

bool withoutDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void noteMacroRunFailed() { stores().failed = true; }
bool macroRunFailed() { return stores().failed; }

void setProtoParameterLookup(const std::function<int(int, const QString &)> &lookup)
{
    stores().protoLookup = lookup;
}

bool setCurrentProtoParameter(const QString &parName, const QVariant &value)
{
    bool unanswered = false;
    const QVariant info = askParameterValue(QStringLiteral("CurrentProtoInfo"), &unanswered);
    if (unanswered)
        return false;
    QStringList parts = info.toString().split(QLatin1Char(' '));
    const int protoId = parts.value(1).toInt();
    const int parId = stores().protoLookup ? stores().protoLookup(protoId, parName) : 0;
    // ParID 0, also the result when no lookup is set, leaves the information string alone; parName
    // still gets its value below.
    if (parId != 0) {
        const QString id = QString::number(parId);
        bool replaced = false;
        // Pairs start at index 2, after library and protoId. With "7 12 31 600 32 18" and ParID 32
        // the match is at i = 4 and parts[5] is replaced. Stepping by two keeps a value of 32 from
        // being taken for an id.
        for (int i = 2; i + 1 < parts.size(); i += 2) {
            if (parts.at(i) == id) {
                parts[i + 1] = value.toString();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            parts << id << value.toString();
        setMacroVariable(QStringLiteral("CurrentProtoInfo"), parts.join(QLatin1Char(' ')));
    }
    setMacroVariable(parName, value);
    return true;
}
