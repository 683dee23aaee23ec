// Program functions: stopping a macro and ending a batch run of the editor.

#include "editor/script/scriptfunctions.h"

#include "editor/app/mainwindow.h"
#include "editor/core/macroparameters.h"

SCRIPT_FUNCTION(exit)
{
    Q_UNUSED(context);
    engine->abortEvaluation(QScriptValue());
    return QScriptValue(false);
}

SCRIPT_FUNCTION(quit)
{
    Q_UNUSED(context);
    Q_UNUSED(engine);
    // Start-up leaves the event loop out while the main window is disabled, so a start-up
    // macro that calls quit ends the program; from here on nobody answers dialogs.
    if (MainWindow *window = mainWindow())
        window->setEnabled(false);
    setBatchMacroRun(true);
    return QScriptValue(false);
}

SCRIPT_FUNCTION(test)
{
    Q_UNUSED(context);
    Q_UNUSED(engine);
    return QScriptValue(false);
}
