#pragma once
// The programs a window starts through a QProcess of its own (the editor of an order, the
// editor's batch runs) outlive the window that started them. Destroying a QProcess kills its
// program and delivers `finished` to whatever it is connected to; when the QProcess is a
// child of a form, that happens while the form is half destroyed (QWidget's destructor
// deletes the children after the form's own destructor has run), and a design held in the
// editor is lost without a word. So every owner lets its programs go first, whichever way
// it ends (closed, its main window closed, the program quitting, an exception unwinding).

#include <QStringList>
#include <QtGlobal>

#include <functional>

class QObject;
class QProcess;

namespace brv {

// Lets one program go: nothing connected to its process object runs any more, the object
// leaves its parent and, while the program runs, stays until the program ends on its own
// (then it is deleted); one that has ended is deleted at once.
void releaseChildProgram(QProcess *process);

// The same for every QProcess among the owner's children, at any depth. Called first in the
// owner's destructor.
void releaseChildPrograms(QObject *owner);

// Whether the process of that id still runs, whoever started it: one that has ended but is
// not yet reaped by its parent runs no more.
bool processRuns(qint64 pid);

// Starts a program of the suite that runs on its own (the start window's tiles, the help
// viewer that the editor and the cutting program open): it outlives the program that started
// it and its session. A program that does not start is said in the window's words
// (`failureHead` and "Обратитесь к разработчику системы для решения этой проблемы.") followed by
// the starter's reason ("Не найдена программа: ..."); one that ends in failure within its first kStartWatchMs
// (a library missing, a refusal at its start, a crash) is said with its exit code or the
// signal that ended it, and the last lines it wrote to its error output. `say` is given the
// message (not called when all goes well; called later, on the event loop, for an end in
// failure, and only while `context` lives). False when the program did not start.
constexpr int kStartWatchMs = 10000;
// The program is a path (brv::siblingProgram gives a sibling's).
bool startOwnProgram(const QString &program, const QStringList &arguments, QObject *context,
                     const QString &failureHead, const std::function<void(const QString &)> &say);

// The message of a program that ended in failure at once: its path, how it ended and the
// end of its error output (empty when it wrote nothing).
QString endedAtOnceText(const QString &program, bool crashed, int exitCode, const QString &errorOutput);

} // namespace brv
