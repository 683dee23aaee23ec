#include "editor/script/macrostop.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/kernelstop.h"
#include "editor/core/macroanalizer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScriptEngine>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cerrno>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace macrostop {

namespace {

// How often the engine looks at the events while a macro's code runs.
const int kEventsEveryMs = 100;
// A run that lasts longer than this says in the status bar how to stop it.
const int kHintAfterMs = 1000;

struct State
{
    QScriptEngine *engine = nullptr;
    int runs = 0;
    bool inScript = false;
    QString reason;
    bool programEnds = false;
    QPointer<QTimer> hint;
    bool hintShown = false;
    // The events are looked at while the geometry kernel works (see kernelstop.h).
    bool kernelCall = false;
    bool kernelEscape = false;
};

State &state()
{
    static State s;
    return s;
}

volatile std::sig_atomic_t terminationSignal = 0;
int signalPipe[2] = {-1, -1};
// Wakes the watchdog, which ends the program when the main thread does not come back to
// its events in time (a long call of the geometry kernel, a file being read).
int watchdogPipe[2] = {-1, -1};
// How long the main thread has to end the run itself once the program is told to end.
const auto kEndWithin = std::chrono::milliseconds(500);

QString userStopText()
{
    return QStringLiteral("Выполнение макроса прервано пользователем (клавиша Esc).");
}

QString signalStopText()
{
    return QStringLiteral("Выполнение макроса прервано: программе велели завершить работу.");
}

// Holds back the user's input while a macro's own code runs; Escape stops the run.
class InputHolder : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        State &s = state();
        if (!s.kernelCall && (s.runs == 0 || !s.inScript))
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
                if (s.kernelCall)
                    s.kernelEscape = true;
                requestStop(userStopText());
            }
            return true;
        case QEvent::ShortcutOverride:
            // Taken here, the key comes as a key press instead of running a menu's action.
            event->accept();
            return true;
        case QEvent::Shortcut:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        case QEvent::Close:
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
                event->ignore();
                return true;
            }
            return false;
        default:
            return false;
        }
    }
};

void onTerminationSignal(int)
{
    terminationSignal = 1;
    const char byte = 1;
    if (signalPipe[1] >= 0)
        (void)!::write(signalPipe[1], &byte, 1);
    if (watchdogPipe[1] >= 0)
        (void)!::write(watchdogPipe[1], &byte, 1);
}

// Waits for the first termination signal; when the program still runs a moment later, its
// main thread is held in a call that looks at no events, and the program ends here, in
// failure as a stopped run ends. Whatever it was writing stays as it was: documents and
// databases are committed whole or not at all.
void watchdog()
{
    char byte = 0;
    while (::read(watchdogPipe[0], &byte, 1) < 0 && errno == EINTR) {
    }
    std::this_thread::sleep_for(kEndWithin);
    const QByteArray text = (signalStopText() + QStringLiteral(" Программа завершена, не дождавшись конца "
                                                                "выполняемой операции.\n")).toLocal8Bit();
    (void)!::write(STDERR_FILENO, text.constData(), size_t(text.size()));
    ::_exit(1);
}

void showHint()
{
    State &s = state();
    if (s.runs == 0 || !macroAnalizer())
        return;
    s.hintShown = true;
    macroAnalizer()->showStatusMessage(QStringLiteral("Выполняется макрос. Чтобы прервать его, нажмите Esc."));
}

// While the kernel works on its thread: the events go as while a macro's code runs (the
// input held back, Escape stops the call and the macro); says why the call is to stop.
QString lookDuringKernelCall()
{
    State &s = state();
    if (!terminationSignal && qApp) {
        s.kernelCall = true;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        s.kernelCall = false;
    }
    if (terminationSignal)
        return QStringLiteral("программе велели завершить работу.");
    if (s.kernelEscape)
        return QStringLiteral("нажата клавиша Esc.");
    return s.runs > 0 ? s.reason : QString();
}

void kernelCallEnded()
{
    State &s = state();
    s.kernelEscape = false;
    // A stop asked outside a macro (a command line) ends with the call.
    if (s.runs == 0)
        endOfRun();
}

} // namespace

void install(QScriptEngine *engine)
{
    State &s = state();
    s.engine = engine;
    engine->setProcessEventsInterval(kEventsEveryMs);
    if (qApp)
        qApp->installEventFilter(new InputHolder);
    kernelstop::setEventLook({lookDuringKernelCall, kernelCallEnded});
}

Run::Run()
{
    State &s = state();
    m_outermost = s.runs == 0;
    m_previousInScript = s.inScript;
    ++s.runs;
    s.inScript = true;
    if (m_outermost && qApp) {
        if (!s.hint) {
            s.hint = new QTimer(qApp);
            s.hint->setSingleShot(true);
            QObject::connect(s.hint, &QTimer::timeout, showHint);
        }
        s.hint->start(kHintAfterMs);
    }
    if (terminationSignal)
        requestStop(signalStopText());
}

Run::~Run()
{
    State &s = state();
    --s.runs;
    s.inScript = m_previousInScript;
    if (m_outermost) {
        if (s.hint)
            s.hint->stop();
        if (s.hintShown && macroAnalizer())
            macroAnalizer()->showStatusMessage(QString());
        s.hintShown = false;
    }
}

NativeCall::NativeCall()
{
    m_previousInScript = std::exchange(state().inScript, false);
}

NativeCall::~NativeCall()
{
    state().inScript = m_previousInScript;
}

QString stopReason()
{
    if (terminationSignal && state().reason.isEmpty())
        state().reason = signalStopText();
    return state().reason;
}

void requestStop(const QString &reason)
{
    State &s = state();
    if (s.reason.isEmpty())
        s.reason = reason;
    if (s.runs > 0 && s.engine)
        s.engine->abortEvaluation(QScriptValue(s.reason));
}

void endOfRun()
{
    State &s = state();
    if (!terminationSignal)
        s.reason.clear();
}

void stopOnTerminationSignals()
{
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        requestStop(signalStopText());
    });
    if (::pipe2(watchdogPipe, O_CLOEXEC) == 0)
        std::thread(watchdog).detach();
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

} // namespace macrostop
