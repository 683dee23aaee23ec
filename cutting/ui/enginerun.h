#pragma once
// A run of the nesting engine on a thread of its own while the window goes on drawing
// itself; a run that lasts shows its progress in a dialog whose "Отмена" stops it. The
// window's commands wait until the run ends.

#include <QList>
#include <QVector>

#include <atomic>

namespace cutting {
class CuttingEngine;
struct CuttingResult;
struct PartRow;
struct SheetRow;
} // namespace cutting

class QAction;
class QProgressBar;
class QWidget;

class EngineRun
{
public:
    enum class End { Done, NoParts, Cancelled, OutOfMemory };
    // Runs the engine on the job; the window's actions and the widget are disabled
    // meanwhile, the bar shows the progress.
    End run(QWidget *window, QProgressBar *progressBar, QWidget *disabled, const QList<QAction *> &actions,
            cutting::CuttingEngine &engine, const QVector<cutting::SheetRow> &sheetRows,
            const QVector<cutting::PartRow> &partRows, cutting::CuttingResult &result);
    bool running() const { return m_running; }
    // Raises the running run's cancel flag.
    void cancel();

private:
    bool m_running = false;
    std::atomic<bool> *m_cancel = nullptr;   // the running run's cancel flag
};
