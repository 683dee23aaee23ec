#pragma once
// The prompter of a program with a display: the messages and questions of the layers
// without widgets (common/prompts.h) shown as real message boxes, input and file dialogs.

#include "common/prompts.h"

namespace brv {

class WidgetPrompter : public Prompter
{
public:
    // A message box as QMessageBox's own static functions make it: the buttons in their
    // standard order, the first accepting one the default.
    int ask(const Message &message) override;
    bool askNumber(QWidget *parent, const QString &title, const QString &label, double *value, double minimum,
                   double maximum, int decimals) override;
    bool askText(QWidget *parent, const QString &title, const QString &label, QString *text) override;
    bool askItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                 int *index) override;
    QString askFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter) override;
};

// Installs the WidgetPrompter as the program's prompter; each program's main() calls it.
void installWidgetPrompts();

} // namespace brv
