#pragma once
// The programs a window starts through a QProcess of its own (the editor of an order, the
// editor's batch runs) outlive the window that started them. Destroying a QProcess kills its
// program and delivers `finished` to whatever it is connected to; when the QProcess is a
// child of a form, that happens while the form is half destroyed (QWidget's destructor
// deletes the children after the form's own destructor has run), and a design held in the
// editor is lost without a word. So every owner lets its programs go first, whichever way
// it ends (closed, its main window closed, the program quitting, an exception unwinding).

#include <QtGlobal>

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

} // namespace brv
