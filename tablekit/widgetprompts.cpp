/*
 * Puts the program's questions to the user as Qt dialogs and hands back the answers.
 * installWidgetPrompts() registers a WidgetPrompter; after that its methods each build a dialog on
 * the stack and wait in exec() until it closes. ask() returns the chosen button as an int. The
 * input methods write to the caller's variable after acceptance alone, so a cancelled dialog
 * leaves it as it was.
 */
#include "tablekit/widgetprompts.h"

#include "tablekit/numberfields.h"
#include "tablekit/windowfit.h"

#include <QFileDialog>
#include <QIcon>
#include <QInputDialog>
#include <QMessageBox>
#include <QLabel>
#include <QPushButton>

namespace brv {

namespace {

QMessageBox::Icon boxIcon(PromptKind kind)
{
    // Without a default case a compiler can warn when a new PromptKind is left out; Information
    // and any value outside the enum reach the return below.
    switch (kind) {
    case PromptKind::Warning:
        return QMessageBox::Warning;
    case PromptKind::Critical:
        return QMessageBox::Critical;
    case PromptKind::Question:
        return QMessageBox::Question;
    case PromptKind::Information:
        break;
    }
    return QMessageBox::Information;
}

} // namespace

int WidgetPrompter::ask(const Message &message)
{
    QMessageBox box(boxIcon(message.kind), message.title, message.text, QMessageBox::NoButton, message.parent);
    // Messages are plain text, often naming what a macro or a file gave: taken for rich text,
    // a picture they named would be read from its file (a pipe would hold the program).
    box.setTextFormat(Qt::PlainText);
    // Each standard button is one bit, so shifting the mask visits them all in ascending order.
    // For Yes|No, Yes is added first and then No.
    for (uint mask = QMessageBox::FirstButton; mask <= QMessageBox::LastButton; mask <<= 1) {
        if (!(uint(message.buttons) & mask))
            continue;
        QPushButton *button = box.addButton(QMessageBox::StandardButton(mask));
        if (message.buttonTexts.contains(int(mask)))
            button->setText(message.buttonTexts.value(int(mask)));
        // Without a named default, the first button with the accept role, such as Ok or Save,
        // takes it; the defaultButton() check stops a later one from replacing it. Yes has a role
        // of its own, so it is not picked this way.
        if (message.defaultButton == int(mask)
            || (message.defaultButton == NoAnswer && !box.defaultButton()
                && box.buttonRole(button) == QMessageBox::AcceptRole))
            box.setDefaultButton(button);
    }
    if (!message.informative.isEmpty()) {
        // Has to come before the label is looked up, because this call creates it.
        box.setInformativeText(message.informative);
        // QMessageBox gives its informative label no format of its own: plain text, as the main one.
        if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    if (!message.details.isEmpty())
        box.setDetailedText(message.details);
    if (!message.windowIcon.isEmpty())
        box.setWindowIcon(QIcon(message.windowIcon));
    if (box.exec() == -1)
        return AnswerCancel;
    return int(box.standardButton(box.clickedButton()));
}

bool WidgetPrompter::askNumber(QWidget *parent, const QString &title, const QString &label, double *value,
                               double minimum, double maximum, int decimals)
{
    // The text as a person writes it ("12,5"), read through the one reader of typed numbers.
    NumberInputDialog dialog(parent, title, label, *value, NumberRange::real(minimum, maximum, decimals));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *value = dialog.number();
    return true;
}

bool WidgetPrompter::askText(QWidget *parent, const QString &title, const QString &label, QString *text)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(*text);
    // Has to be called before exec(), which doesn't return until the dialog is closed.
    fitWindowWhenShown(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *text = dialog.textValue();
    return true;
}

bool WidgetPrompter::askItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                             int *index)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    // An index outside the list, such as -1, means no preselection by the caller; the combo then
    // starts on its own first entry.
    if (*index >= 0 && *index < items.size())
        dialog.setTextValue(items.at(*index));
    fitWindowWhenShown(&dialog);
    // The chosen row is found again by its text, so of two equal items the index of the first is
    // returned.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *index = items.indexOf(dialog.textValue());
    return true;
}

QString WidgetPrompter::askFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    QFileDialog dialog(parent, title, folder, filter);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string if the list is empty, the same answer as a cancelled dialog.
    return dialog.selectedFiles().value(0);
}

void installWidgetPrompts()
{
    // Ownership of the prompter passes to installPrompter() with the unique_ptr.
    installPrompter(std::make_unique<WidgetPrompter>());
}

} // namespace brv
