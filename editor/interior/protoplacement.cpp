/*
 * Turns a prototype and its parameter values into a set of macro variables and runs the
 * prototype's macro with them. Both entry points build the set with prototypeVariables and install
 * it before the run, since the macro takes its input from there. Placing uses the defaults alone;
 * rebuilding adds given values and extra variables and picks one of two ways to renew the piece.
 */
#include "editor/interior/protoplacement.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/macroparameters.h"
#include "editor/core/objectqueries.h"
#include "editor/core/protoregistry.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

QString folderOf(const ProtoInfo &info)
{
    return QFileInfo(info.libraryFile).path() + QLatin1Char('/');
}

// The variables of one run: every parameter with its given value or its default, and the
// prototype string with the given pairs.
QHash<QString, QVariant> prototypeVariables(int protoId, const QHash<int, QVariant> &values)
{
    const ProtoInfo info = protoInfos().value(protoId);
    QHash<QString, QVariant> variables;
    const ProtoParameter *table = protoParameters(protoId);
    // Values are given by ParID but the macro knows them by ParName, so the table translates. A
    // prototype without a table adds no parameters.
    for (int i = 0; table && i < protoParameterCount(protoId); ++i)
        variables.insert(table[i].ParName, values.value(table[i].ParID, table[i].value));
    QStringList items{prototypeLibraryBaseName(info.libraryFile), QString::number(protoId)};
    // A hash has no fixed order, so the ids are sorted to give equal values an equal string.
    // Library "kitchen.xml", prototype 12 and values 3 = 600, 1 = true give "kitchen 12 1 1 3
    // 600"; parameters left at their defaults are not in it.
    QList<int> ids = values.keys();
    std::sort(ids.begin(), ids.end());
    for (int id : ids)
        items << QString::number(id) << prototypeValueText(values.value(id));
    variables.insert(QStringLiteral("CurrentProtoInfo"), items.join(QLatin1Char(' ')));
    variables.insert(QStringLiteral("ProtoPath"), folderOf(info));
    return variables;
}

} // namespace

QString prototypeLibraryBaseName(const QString &libraryFile)
{
    const QString name = QFileInfo(libraryFile).fileName();
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString prototypeValueText(const QVariant &value)
{
    if (value.type() == QVariant::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    bool number = false;
    const double d = value.toDouble(&number);
    if (!number)
        return value.toString();
    // Fifteen significant digits hide binary rounding: 600.0 becomes "600" and 0.1 stays "0.1". A
    // text that reads as a number takes this path too, so "12.0" becomes "12".
    return QString::number(d, 'g', 15);
}

QString prototypeMacroFile(int protoId)
{
    if (!protoInfos().contains(protoId))
        return QString();
    const ProtoInfo info = protoInfos().value(protoId);
    return folderOf(info) + info.protoOMacro + QStringLiteral(".smac");
}

bool placePrototype(int protoId)
{
    setMacroVariables(prototypeVariables(protoId, {}));
    QString file = prototypeMacroFile(protoId);
    return macroAnalizer()->runMacroFile(file, false, false);
}

void rebuildPrototypeObject(const TDF_Label &object, int protoId, const QHash<int, QVariant> &values, int mode,
                            const QHash<QString, QVariant> &extra, bool redisplay)
{
    QHash<QString, QVariant> variables = prototypeVariables(protoId, values);
    // Extra variables go in last, so one that shares its name with a parameter wins over it.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        variables.insert(it.key(), it.value());
    QString file = prototypeMacroFile(protoId);
    MacroAnalizer *facade = macroAnalizer();
    if (mode == 1) {
        variables.insert(QStringLiteral("CurrentGroupName"), objectName(object));
        setMacroVariables(variables);
        facade->runMacroFile(file, redisplay, false);
    } else {
        setMacroVariables(variables);
        facade->replaceByMacro(file, object.Tag());
        if (redisplay)
            facade->redisplay();
    }
    // Puts this run's set back after the macro, so changes the macro made to the variables do not
    // stay.
    if (!extra.isEmpty())
        setMacroVariables(variables);
}
