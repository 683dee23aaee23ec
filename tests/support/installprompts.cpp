// Every test meets the prompts a program with a display shows: the widget prompter, made
// the program's when the application object is made, as each program's main() does.

#include "tablekit/widgetprompts.h"

#include <QCoreApplication>

namespace {

void installPrompts()
{
    brv::installWidgetPrompts();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installPrompts)
