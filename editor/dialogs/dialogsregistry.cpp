#include "editor/dialogs/dialogsregistry.h"

#include "editor/core/builderregistry.h"
#include "editor/dialogs/objecteditdialog.h"

void registerEditDialogs()
{
    builders::registerDialog(QStringLiteral("ObjectEditWDialog"), [](DialogCall &call) {
        return openObjectEditDialog(call.root) ? 1 : 0;
    });
}
