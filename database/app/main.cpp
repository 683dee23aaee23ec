#include "common/safeapplication.h"
#include "common/translations.h"
#include "database/app/commandline.h"
#include "database/app/mainwindow.h"
#include "database/app/programforms.h"
#include "database/data/program.h"
#include "tablekit/widgetprompts.h"

int main(int argc, char *argv[])
{
    brv::SafeApplication app(argc, argv);
    brv::setCurrentProgram(brv::Program::Database);
    brv::installWidgetPrompts();
    brv::registerProgramForms();
    const brv::StartOptions options = brv::parseCommandLine(app.arguments().mid(1));

    brv::installTranslations(app);

    return brv::runSafely([&] {
        MainWindow window(options.settingsFile, options.newOrder, options.ordersList);
        if (!window.isEnabled())
            return 0; // the start-up ended the program, or the hidden-mode form has closed
        if (!options.newOrder && !options.ordersList)
            window.show();
        return app.exec();
    });
}
