#include "common/safeapplication.h"
#include "common/translations.h"
#include "cutting/ui/mainwindow.h"
#include "cutting/ui/smalliconstyle.h"
#include "database/data/program.h"
#include "tablekit/widgetprompts.h"

int main(int argc, char *argv[])
{
    brv::SafeApplication app(argc, argv);
    brv::setCurrentProgram(brv::Program::Cutting);
    brv::installWidgetPrompts();
    app.setStyleSheet(QStringLiteral(
        "QSplitter::handle:horizontal {background-image: url(:/main/Resurs/splv.png);width: 3px;}"
        "QSplitter::handle:vertical {background-image: url(:/main/Resurs/splh.png);height: 3px;}"));
    QApplication::setStyle(new SmallIconStyle);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    brv::installTranslations(app);
    return brv::runSafely([&] {
        MainWindow window(arguments);
        window.show();
        return app.exec();
    });
}
