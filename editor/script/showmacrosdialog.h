#pragma once
// The macro viewer: the text of a macro file, decoded as macro files are and coloured as
// script, in a window of its own with "Копировать в буфер обмена" and "Закрыть". Whatever
// is typed into it is never saved. Made without a parent; deleted when closed.

#include <QDialog>

class Highlighter;
class QTextEdit;

class ShowMacrosDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ShowMacrosDialog(const QString &file);
    ~ShowMacrosDialog() override;

public slots:
    void copyBuffer();

private:
    QTextEdit *m_text = nullptr;
    Highlighter *m_highlighter = nullptr;
};

// The main window shows an example macro's text in the viewer, modally, after running it.
void registerMacroViewer();
