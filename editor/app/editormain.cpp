#include "editor/app/editormain.h"

#include "editor/app/guardedapplication.h"
#include "editor/app/mainwindow.h"
#include "editor/app/splash.h"

#include "common/translations.h"

int brelvikMain(int argc, char **argv)
{
    GuardedApplication application(argc, argv);
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    application.setStyleSheet(QStringLiteral(
        "QSplitter::handle:horizontal {background-image: url(:/splitter/Resurs/splitter/splv.png);width: 3px;}"
        "QSplitter::handle:vertical {background-image: url(:/splitter/Resurs/splitter/splh.png);height: 3px;}"));
    QApplication::setStyle(new ToolIconStyle());

    auto *startSplash = new splash(false);
    startSplash->show();

    int result = 0;
    {
        brv::installTranslations(application);

        auto *window = new MainWindow();
        startSplash->finish(window);
        window->setWindowTitle(QStringLiteral("Проект Ворпель: Графический редактор"));
        window->setWindowIcon(QIcon(QStringLiteral(":/Brelvik/icons/Resurs/MainWindow.png")));

        if (argc != 1) {
            if (!window->openStartupFile(QString::fromLocal8Bit(argv[1]))) {
                window->Init();
                window->showMaximized();
            }
        } else {
            window->Init();
            window->showMaximized();
        }
        // A macro that called quit() has disabled the window: the batch run ends here.
        if (window->isEnabled())
            result = application.exec();
    }
    return result;
}
