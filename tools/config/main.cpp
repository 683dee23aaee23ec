#include "tools/config/configtool.h"
#include "common/translations.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

int main(int argc, char *argv[])
{
    // A silent run shows nothing, so it needs no display: an installer or a build runs it
    // on a machine without one.
    const bool silent = argc > 1 && qstrcmp(argv[1], "silent") == 0;
    std::unique_ptr<QCoreApplication> app(silent ? new QCoreApplication(argc, argv) : new QApplication(argc, argv));
    brv::installTranslations(*app);
    return configtool::run(app->arguments().mid(1));
}
