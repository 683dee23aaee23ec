#include "common/ownerlock.h"
#include "common/safeapplication.h"
#include "common/translations.h"
#include "cutting/core/workdatabase.h"
#include "cutting/ui/mainwindow.h"
#include "cutting/ui/smalliconstyle.h"
#include "database/data/program.h"
#include "tablekit/widgetprompts.h"

#include <QMessageBox>

int main(int argc, char *argv[])
{
    brv::preferRussianDates();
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
    // One cutting program at a time on the working database: a second one (started from
    // BrvBase, from the start window or by hand) would show a job the first one writes over
    // at its close. The lock goes with this process, however it ends; BrvBase's hand-over of
    // an order passes its own lock on to this process, so nobody writes in between.
    const QString workDatabase = cutting::WorkDatabase::defaultPath();
    brv::OwnerLock owner(cutting::WorkDatabase::lockPath(workDatabase));
    const brv::OwnerLock::Result taken = owner.takeHandedOver(QStringLiteral("BrvCutting"));
    if (taken == brv::OwnerLock::Held) {
        QMessageBox::warning(nullptr, QStringLiteral("Раскрой"),
                             cutting::WorkDatabase::inUseText(workDatabase, owner.holder())
                                 + QStringLiteral("\nВторую программу раскроя на той же базе открыть нельзя: "
                                                  "перейдите в окно открытой программы или закройте её."));
        return 1;
    }
    if (taken != brv::OwnerLock::Taken) {
        QMessageBox::warning(nullptr, QStringLiteral("Раскрой"),
                             owner.problem() + QStringLiteral("\nПрограмма раскроя не открыта."));
        return 1;
    }
    return brv::runSafely([&] {
        MainWindow window(arguments);
        window.show();
        return app.exec();
    });
}
