#include "tools/config/configtool.h"
#include "common/safeapplication.h"
#include "common/translations.h"
#include "tablekit/widgetprompts.h"

#include <QCoreApplication>
#include <memory>

int main(int argc, char *argv[])
{
    brv::preferRussianDates();
    // A silent run shows nothing, so it needs no display: an installer or a build runs it
    // on a machine without one. It has nobody to click a box away either: its failure goes
    // to standard error alone.
    const bool silent = argc > 1 && qstrcmp(argv[1], "silent") == 0;
    std::unique_ptr<QCoreApplication> app(silent ? new QCoreApplication(argc, argv)
                                                 : new brv::SafeApplication(argc, argv));
    brv::installTranslations(*app);
    // A run somebody watches asks its questions (a doubtful journal beside a database) in
    // boxes; a silent one answers none and leaves what it cannot decide undone.
    if (!silent)
        brv::installWidgetPrompts();
    const QStringList arguments = app->arguments().mid(1);
    return brv::runSafely([&] { return configtool::run(arguments); }, !silent);
}
