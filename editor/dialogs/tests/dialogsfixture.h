#pragma once
// The program-wide state and real framework documents the dialog tests drive.

#include <QString>

#include <functional>

#include <TDF_Label.hxx>
#include <TDocStd_Document.hxx>

namespace brvtest {
class TestEnv;
}
class QLineEdit;
class QWidget;

namespace dialogstest {

// Application folder of env with an empty textures folder "textures/", and the
// program-wide objects (made once per test program).
void initGlobals(const brvtest::TestEnv &env);

// A new document with undo (limit 10), the facade's active document.
Handle(TDocStd_Document) newActiveDocument();
void closeActiveDocument(Handle(TDocStd_Document) &document);

// A box object of the driver, named (when name is not empty), with a presentation.
TDF_Label addBox(const Handle(TDocStd_Document) &document, const QString &driver,
                 const QString &name);

// The document as saved to path (".xml"), as text.
QByteArray savedText(const Handle(TDocStd_Document) &document, const QString &path);

// Runs handler on the next modal dialog or popup menu that opens,
// from inside its event loop. Returns at once.
// Only a widget that inherits className counts.
void onNextModal(const char *className, const std::function<void(QWidget *)> &handler);

// Types the text key by key (any script) into the widget.
void typeText(QWidget *widget, const QString &text);

// Replaces the field's text by typing and leaves it with Return.
void retype(QLineEdit *field, const QString &text);

// True when the changes since the last transaction's start made the document change:
// commits the open transaction and tells whether it held modifications.
bool commitChanged(const Handle(TDocStd_Document) &document);

} // namespace dialogstest
