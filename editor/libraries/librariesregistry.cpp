/*
 * Registers three settings editors under their dialog names and tells the table delegate how to
 * find texture files. Each registered entry creates a fresh editor, runs it modally and returns
 * its exec result.
 */
#include "editor/libraries/librariesregistry.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/libraries/basematerials.h"
#include "editor/libraries/groupparams.h"
#include "editor/libraries/librarymaterials.h"
#include "tablekit/editortabledelegate.h"

namespace {

template<typename Editor>
int runEditor(DialogCall &)
{
    auto *editor = new Editor;
    const int result = editor->exec();
    editor->deleteLater();
    return result;
}

} // namespace

void registerLibraryEditors()
{
    // Texture swatches of the tables: relative names lie in the textures folder.
    EditorTableDelegate::setTexturePathResolver([](const QString &name) {
        // A colon in second place, as in D:/oak.png, or a leading slash marks a full path;
        // wood/oak.png gets the textures folder in front.
        const bool full = name.mid(1, 1) == QLatin1String(":") || name.startsWith(QLatin1Char('/'));
        return full || name.isEmpty() ? name : texturesFolder() + name;
    });
    builders::registerDialog(QStringLiteral("FGroupParams"), runEditor<FGroupParams>);
    builders::registerDialog(QStringLiteral("FLibraryMaterials"), runEditor<FLibraryMaterials>);
    builders::registerDialog(QStringLiteral("FBaseMaterials"), runEditor<FBaseMaterials>);
}
