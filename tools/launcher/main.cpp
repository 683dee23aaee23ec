#include "tools/launcher/launcherwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    launcher::MainWindow window;
    window.show();
    return app.exec();
}
