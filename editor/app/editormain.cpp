#include "editor/app/editormain.h"

#include "editor/app/guardedapplication.h"
#include "editor/app/mainwindow.h"
#include "editor/app/splash.h"

#include "common/translations.h"
#include "editor/core/macroparameters.h"

#include <QFileInfo>

#include <cstdio>

#include <malloc.h>

int brelvikMain(int argc, char **argv)
{
    brv::preferRussianDates();
    // Every body shown is meshed with a scratch allocator of large blocks, made and freed
    // again for each face: with the allocator's defaults each of them went back to the
    // system and was asked for again, and this, with the gaps it left, made a macro
    // building thousands of bodies slower with every body. Memory freed stays with the
    // program up to a bound instead.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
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

        QString startupMacro;
        if (argc != 1) {
            const QString argument = QString::fromLocal8Bit(argv[1]);
            if (!window->openStartupFile(argument)) {
                // Without a display nobody could use the program: the refusal has been
                // written out, the run ends in failure.
                if (withoutDisplay())
                    return 1;
                window->Init();
                window->showMaximized();
            } else if (QFileInfo(argument).suffix() == QLatin1String("smac")) {
                startupMacro = argument;
            }
        } else {
            window->Init();
            window->showMaximized();
        }
        if (!window->isEnabled()) {
            // A macro that called quit() has disabled the window: the batch run ends here,
            // and a failed run is never reported as success.
            result = macroRunFailed() ? 1 : 0;
        } else if (!startupMacro.isEmpty() && withoutDisplay()) {
            // Nobody can use the window a command-line macro leaves open without a display.
            if (!macroRunFailed())
                std::fprintf(stderr, "%s\n",
                             QStringLiteral("Макрос %1 не завершил работу программы вызовом quit().")
                                 .arg(startupMacro).toLocal8Bit().constData());
            result = 1;
        } else {
            result = application.exec();
        }
    }
    return result;
}
