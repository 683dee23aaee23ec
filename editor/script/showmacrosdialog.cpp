/*
 * Shows the decoded text of a macro file in a modal dialog, with a highlighter attached and a
 * button that copies the text. registerMacroViewer puts the dialog behind the frame's showMacro
 * hook, so the hook's callers need only a file name.
 */
#include "editor/script/showmacrosdialog.h"
#include "common/fileopen.h"

#include "editor/app/mainwindow.h"
#include "editor/script/macroengine.h"
#include "tablekit/highlighter.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

ShowMacrosDialog::ShowMacrosDialog(const QString &file) : QDialog(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Neither button has a parent until setLayout hands them to the dialog, so the early return
    // has to delete both itself.
    auto *copy = new QPushButton(QStringLiteral("Копировать в буфер обмена"));
    auto *close = new QPushButton(QStringLiteral("Закрыть"));
    connect(copy, &QPushButton::clicked, this, &ShowMacrosDialog::copyBuffer);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    QFile macro(file);
    if (!brv::openForReading(macro, brv::kMaxTextFileBytes)) {
        // Nothing to show: the window stays empty.
        delete copy;
        delete close;
        return;
    }
    m_text = new QTextEdit;
    const QByteArray bytes = macro.readAll();
    macro.close();
    // Plain text: a macro's comparisons and quotes are not markup.
    m_text->setPlainText(MacroEngine::decodeMacro(bytes));
    m_highlighter = new Highlighter(m_text->document());

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout;
    layout->setSpacing(5);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    setLayout(layout);
    resize(800, 600);
    setWindowIcon(QIcon(QStringLiteral(":/Brelvik/icons/Resurs/text-x-c.png")));
    setWindowTitle(file);
}

ShowMacrosDialog::~ShowMacrosDialog()
{
    // Runs before the base destructor deletes the child widgets, so the text document is still
    // alive here.
    delete m_highlighter;
}

void ShowMacrosDialog::copyBuffer()
{
    if (!m_text)
        return;
    m_text->selectAll();
    // Takes the whole text as it stands in the editor, not the selection.
    QApplication::clipboard()->setText(m_text->toPlainText());
}

void registerMacroViewer()
{
    frameHooks().showMacro = [](const QString &file) {
        // Must be on the heap: with WA_DeleteOnClose set, the dialog is deleted as exec() ends, so
        // viewer must not be used afterwards.
        auto *viewer = new ShowMacrosDialog(file);
        viewer->exec();
    };
}
