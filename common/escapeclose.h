#pragma once

class QDialog;

namespace brv {

// A dialog that stores what it holds, or asks about it, when it closes hides on Escape by
// default without closing, and the edits are lost. With this, Escape on the dialog (or on a
// child that leaves the key to it) closes it with close(), as its own exit button does, so
// that its closeEvent runs; a closeEvent that refuses keeps the dialog open.
void closeOnEscape(QDialog *dialog);

} // namespace brv
