#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QProcess;

namespace brv {

class ItemCalculator;

// Hand-over to the 3D editor: a constants database tmp.db and a macro tmp.smac in a folder
// of the run's own, and a start of the editor with the macro as its argument.
// The batches wait for the editor with the event loop running behind a modal note, so
// the windows keep painting; an editor that fails or crashes is reported when it ends.

// The folder of one editor run: made private to the user (0700) in the temporary folder,
// so that two windows or two programs running the editor at once never write into each
// other's macro or constants. It lives as a child of the editor's process and goes with
// it, so a run the program let go keeps its files until the editor's process object is
// deleted after the editor's end.
class EditorRunFolder : public QObject
{
public:
    explicit EditorRunFolder(QProcess *editor);
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString macroPath() const { return m_dir.filePath(QStringLiteral("tmp.smac")); }
    QString constantsPath() const { return m_dir.filePath(QStringLiteral("tmp.db")); }
    // The reason the folder could not be made, as a sentence for a message.
    QString problem() const;

private:
    QTemporaryDir m_dir;
    int m_error = 0;
};

// Writes the macro (one UTF-8 line behind a byte-order mark) into the run's folder; says
// why when it cannot.
bool writeEditorMacro(const EditorRunFolder &run, const QString &text);

// Draws the listed order items with their prototypes' drawing macros and waits for the
// editor's end.
void runEditorDrawingBatch(const QStringList &itemIds);
// Draws the test item 0 with the drawing macro of the calculator's prototype into the
// drawings folder (the test window's own) and waits for the editor's end.
void runEditorTestBatch(ItemCalculator *calculator, const QString &drawingsFolder);
// Exports the prototype's library, points the editor at it and starts the editor on a
// macro that places the prototype and opens its parameters; does not wait.
void runEditorPrototypeTest(const int &protoId);

// A text as a single-quoted script string literal.
QString scriptStringLiteral(const QString &text);

} // namespace brv
