#include "editor/script/scriptstartup.h"

#include "editor/script/macroengine.h"
#include "editor/script/macrostop.h"

#include "editor/app/mainwindow.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/macroparameters.h"
#include "editor/drawing/drawingregistry.h"
#include "editor/modeling/modelingregistry.h"

#include "common/history.h"
#include "tablekit/widgetprompts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

bool &programStartup()
{
    static bool started = false;
    return started;
}

// In a batch run every message box is written to the history log and the standard error
// and closed with its escape (or default) button as soon as it shows.
class BatchBoxCloser : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = event->type() == QEvent::Show ? qobject_cast<QMessageBox *>(watched) : nullptr;
        if (box && batchMacroRun()) {
            const QString line = box->windowTitle() + QStringLiteral(": ") + box->text();
            brv::logHistory(line);
            std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
            QTimer::singleShot(0, box, [box]() {
                QAbstractButton *button = box->escapeButton() ? box->escapeButton() : box->defaultButton();
                if (button)
                    button->click();
                else
                    box->reject();
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

void startBatchGuard()
{
    if (!programStartup())
        return;
    qApp->installEventFilter(new BatchBoxCloser);
    // Only the platform decides: a run without a display has nobody to answer its boxes,
    // whatever its macros say.
    if (withoutDisplay()) {
        setBatchMacroRun(true);
        // Whoever started the batch run may bound its time: told to end, it stops the macro
        // and ends in failure.
        macrostop::stopOnTerminationSignals();
    }
}

// Widgets while somebody watches, the quiet answers of a batch run otherwise; asked anew
// for every prompt, since a run may become a batch run after start-up.
class EditorPrompter : public brv::Prompter
{
public:
    int ask(const brv::Message &message) override { return current().ask(message); }
    bool askNumber(QWidget *parent, const QString &title, const QString &label, double *value, double minimum,
                   double maximum, int decimals) override
    {
        return current().askNumber(parent, title, label, value, minimum, maximum, decimals);
    }
    bool askText(QWidget *parent, const QString &title, const QString &label, QString *text) override
    {
        return current().askText(parent, title, label, text);
    }
    bool askItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                 int *index) override
    {
        return current().askItem(parent, title, label, items, index);
    }
    QString askFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter) override
    {
        return current().askFile(parent, title, folder, filter);
    }

private:
    brv::Prompter &current()
    {
        if (batchMacroRun())
            return m_quiet;
        return m_widgets;
    }

    brv::WidgetPrompter m_widgets;
    brv::QuietPrompter m_quiet;
};

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startBatchGuard)

void installEditorPrompts()
{
    brv::installPrompter(std::make_unique<EditorPrompter>());
}

void prepareEditorScripts(int argc, char **argv)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    programStartup() = true;
    registerScriptEngine();
    registerModelingBuilders();
    registerDrawingBuilders();
    frameHooks().runMacroFile = [](const QString &file, bool redisplayAfter, bool quiet) {
        QString name = file;
        return macroAnalizer()->runMacroFile(name, redisplayAfter, quiet);
    };
}
