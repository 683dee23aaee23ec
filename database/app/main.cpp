#include "common/safeapplication.h"
#include "common/translations.h"
#include "database/app/commandline.h"
#include "database/app/mainwindow.h"
#include "database/app/programforms.h"
#include "database/data/program.h"
#include "tablekit/widgetprompts.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    brv::preferRussianDates();
    // Asked for before anything starts: no display, no database, no folder is touched.
    if (brv::asksForHelp(argc, argv)) {
        std::fputs(brv::usageText().toUtf8().constData(), stdout);
        return 0;
    }
    brv::SafeApplication app(argc, argv);
    brv::setCurrentProgram(brv::Program::Database);
    brv::installWidgetPrompts();
    brv::registerProgramForms();
    const brv::StartOptions options = brv::parseCommandLine(app.arguments().mid(1));
    if (!options.unknown.isEmpty()) {
        // An option is never taken for the settings database's name.
        const QString text = QStringLiteral("BrvBase: неизвестный параметр «%1».\n\n").arg(options.unknown) + brv::usageText();
        std::fputs(text.toUtf8().constData(), stderr);
        return 2;
    }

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
