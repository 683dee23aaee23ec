#include "cutting/ui/enginerun.h"

#include "cutting/core/cuttingengine.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressBar>
#include <QProgressDialog>

#include <new>
#include <thread>

void EngineRun::cancel()
{
    if (m_cancel)
        *m_cancel = true;
}

EngineRun::End EngineRun::run(QWidget *window, QProgressBar *progressBar, QWidget *disabled,
                              const QList<QAction *> &actions, cutting::CuttingEngine &engine,
                              const QVector<cutting::SheetRow> &sheetRows, const QVector<cutting::PartRow> &partRows,
                              cutting::CuttingResult &result)
{
    std::atomic<bool> cancel(false);
    engine.setCancelFlag(&cancel);
    QProgressBar *bar = progressBar;
    engine.setProgressCallback([bar](int value) {
        QMetaObject::invokeMethod(bar, [bar, value] { bar->setValue(value); }, Qt::QueuedConnection);
    });

    QProgressDialog dialog(QStringLiteral("Выполняется раскрой..."), QStringLiteral("Отмена"), 0, 100, window);
    dialog.setObjectName(QStringLiteral("cuttingProgress"));
    dialog.setWindowTitle(QStringLiteral("Раскрой"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(700);   // a short run shows no dialog
    QObject::connect(progressBar, &QProgressBar::valueChanged, &dialog, &QProgressDialog::setValue);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&cancel] { cancel = true; });

    m_running = true;
    m_cancel = &cancel;
    QList<QAction *> enabled;
    for (QAction *a : actions)
        if (a->isEnabled()) {
            enabled << a;
            a->setEnabled(false);
        }
    disabled->setEnabled(false);

    QEventLoop loop;
    bool ran = false;
    bool outOfMemory = false;
    std::thread worker([&] {
        try {
            ran = engine.run(sheetRows, partRows, result);
        } catch (const std::bad_alloc &) {
            outOfMemory = true;
        }
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    // Progress values still queued belong to this run: they land before the bar is set anew.
    QCoreApplication::sendPostedEvents(bar, QEvent::MetaCall);

    disabled->setEnabled(true);
    for (QAction *a : qAsConst(enabled))
        a->setEnabled(true);
    m_running = false;
    m_cancel = nullptr;
    dialog.hide();
    if (outOfMemory)
        return End::OutOfMemory;
    if (engine.cancelled())
        return End::Cancelled;
    return ran ? End::Done : End::NoParts;
}
