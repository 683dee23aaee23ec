/*
 * Sets dates, application, translations and splitter style in that order, then runs the help
 * through runSafely.
 */
#include "tools/helpviewer/helpdialog.h"
#include "common/safeapplication.h"
#include "common/translations.h"

int main(int argc, char *argv[])
{
    brv::preferRussianDates();
    brv::SafeApplication app(argc, argv);
    brv::installTranslations(app);
    app.setStyleSheet(helpviewer::splitterStyleSheet());
    return brv::runSafely(helpviewer::runHelp);
}
