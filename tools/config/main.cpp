#include "tools/config/configtool.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return configtool::run(app.arguments().mid(1));
}
