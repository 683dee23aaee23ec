#include "common/appfolder.h"
#include "database/app/commandline.h"
#include "database/app/mainwindow.h"
#include "database/app/programforms.h"
#include "database/data/program.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    brv::setCurrentProgram(brv::Program::Database);
    brv::registerProgramForms();
    const brv::StartOptions options = brv::parseCommandLine(app.arguments().mid(1));

    QTranslator translator;
    translator.load(brv::applicationFile(QStringLiteral("src/messages/Ru_ru.qm"))); // a missing file is ignored
    app.installTranslator(&translator);

    MainWindow window(options.settingsFile, options.newOrder, options.ordersList);
    if (!window.isEnabled())
        return 0; // the start-up ended the program, or the hidden-mode form has closed
    if (!options.newOrder && !options.ordersList)
        window.show();
    return app.exec();
}
