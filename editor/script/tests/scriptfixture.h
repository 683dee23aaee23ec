#pragma once
// What the script tests share: a temporary application folder, the program-wide objects
// with the real script engine and builders, a frame that records the history, and one
// real framework document without a view as the active document.

#include <QString>
#include <QStringList>

#include <TDF_Label.hxx>
#include <TDocStd_Document.hxx>

#include "tests/support/editorfixture.h"

class ScriptFixture : public brvtest::EditorFixture
{
public:
    // Once per test program.
    void start();
    void stop();
    // Once per test: a new empty document becomes the active one; history is cleared.
    void newDocument();
    void closeDocument();

    // Writes the macro as UTF-8 with a byte-order mark under the name and runs it as a
    // top-level macro; the file path is returned through path when given.
    bool run(const QString &program, bool quiet = false, QString *path = nullptr);
    QString writeMacro(const QString &name, const QByteArray &bytes);
    // The newest object of the document with the name; a null label when none.
    TDF_Label object(const QString &name);
    int objectCount();
    // The last history line; empty when there is none.
    QString lastHistory() const { return frame.history.value(frame.history.size() - 1); }

    Handle(TDocStd_Document) document;
};
