#include "tools/launcher/launcherwindow.h"
#include "common/translations.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    brv::preferRussianDates();
    QApplication app(argc, argv);
    brv::installTranslations(app);
    launcher::MainWindow window;
    window.show();
    return app.exec();
}
