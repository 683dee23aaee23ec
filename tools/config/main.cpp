#include "tools/config/configtool.h"
#include "common/translations.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    brv::installTranslations(app);
    return configtool::run(app.arguments().mid(1));
}
