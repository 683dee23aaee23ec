/*
 * Keeps two process-wide tables from operation name to function, one for builders and one for
 * dialogs, which registration fills and the run functions search.
 */
#include "editor/core/builderregistry.h"

#include "editor/core/commandregistry.h"

#include <QHash>

namespace {

QHash<QString, BuilderFunction> &builderTable()
{
    // Built on first use, so registration during static initialisation already finds a table.
    static QHash<QString, BuilderFunction> table;
    return table;
}

QHash<QString, DialogFunction> &dialogTable()
{
    static QHash<QString, DialogFunction> table;
    return table;
}

} // namespace

namespace builders {

void registerBuilder(const QString &id, const BuilderFunction &builder)
{
    // A second registration under the same id replaces the first.
    builderTable().insert(id, builder);
}

void registerDialog(const QString &id, const DialogFunction &dialog)
{
    dialogTable().insert(id, dialog);
}

void clearRegistry()
{
    builderTable().clear();
    dialogTable().clear();
    commands::clear();
}

bool hasBuilder(const QString &id)
{
    return builderTable().contains(id);
}

bool hasDialog(const QString &id)
{
    return dialogTable().contains(id);
}

QString runBuilder(const QString &id, BuilderCall &call)
{
    const auto it = builderTable().constFind(id);
    // The function runs from its place in the table, so it must not register or clear builders
    // meanwhile.
    return it == builderTable().constEnd() ? QString() : it.value()(call);
}

int runDialog(const QString &id, DialogCall &call)
{
    const auto it = dialogTable().constFind(id);
    return it == dialogTable().constEnd() ? 0 : it.value()(call);
}

} // namespace builders
