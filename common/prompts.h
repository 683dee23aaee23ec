#pragma once
// Messages and questions of the layers without widgets (connections and schemas, the
// editor's facade and settings store): they tell and ask through one prompter, which each
// program's main() installs. A program with a display installs the widget one
// (brv::installWidgetPrompts(), tablekit/widgetprompts.h: real message boxes, input and
// file dialogs); a run nobody watches answers without widgets (QuietPrompter). Until a
// program installs one, the quiet prompter answers.

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace brv {

enum class PromptKind { Information, Warning, Critical, Question };

// The buttons a message offers and the answer it gets. The values are those of the
// standard message-box buttons, so that the widget side passes them on unchanged.
enum PromptAnswer : int {
    NoAnswer = 0,
    AnswerOk = 0x00000400,
    AnswerSave = 0x00000800,
    AnswerYes = 0x00004000,
    AnswerNo = 0x00010000,
    AnswerCancel = 0x00400000,
    AnswerDiscard = 0x00800000,
};

struct Message
{
    PromptKind kind = PromptKind::Information;
    QString title;
    QString text;
    QString informative;   // a smaller text under the message
    QString details;       // shown on request ("Показать подробности...")
    int buttons = AnswerOk; // PromptAnswer values or-ed together
    // Texts of buttons that say more than their standard words ("Перезаписать" on Yes),
    // and the button Enter presses (NoAnswer: the first accepting one). The answer is the
    // standard button's value all the same.
    QMap<int, QString> buttonTexts;
    int defaultButton = NoAnswer;
    QString windowIcon;    // resource path of the window's icon; empty: the program's
    QWidget *parent = nullptr;
};

// The answer a message gets when nobody presses a button: its first accepting button
// (Ok, then Save), otherwise none. Closing a box without a button answers the same.
int defaultAnswer(int buttons);

class Prompter
{
public:
    virtual ~Prompter();
    // Shows the message until it is answered; the button pressed.
    virtual int ask(const Message &message) = 0;
    // A number between minimum and maximum with the decimals given, starting at *value;
    // false when the user declined.
    virtual bool askNumber(QWidget *parent, const QString &title, const QString &label, double *value,
                           double minimum, double maximum, int decimals) = 0;
    // A line of text; false when declined.
    virtual bool askText(QWidget *parent, const QString &title, const QString &label, QString *text) = 0;
    // One of the items (its index, starting at *index); false when declined.
    virtual bool askItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                         int *index) = 0;
    // A file chosen in the folder among the filter's names; empty when declined.
    virtual QString askFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter) = 0;
};

// The answers of a run without widgets: every message goes to the history log and the
// standard error as "title: text" and takes its default answer; every input is declined.
class QuietPrompter : public Prompter
{
public:
    int ask(const Message &message) override;
    bool askNumber(QWidget *parent, const QString &title, const QString &label, double *value, double minimum,
                   double maximum, int decimals) override;
    bool askText(QWidget *parent, const QString &title, const QString &label, QString *text) override;
    bool askItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                 int *index) override;
    QString askFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter) override;

private:
    static void note(const QString &title, const QString &text);
};

// Makes the prompter the program's (a null one puts the quiet prompter back).
void installPrompter(std::unique_ptr<Prompter> prompter);
Prompter &prompter();

// The program's prompter asked directly.
void tell(PromptKind kind, const QString &title, const QString &text, QWidget *parent = nullptr);
int ask(const Message &message);
bool askNumber(QWidget *parent, const QString &title, const QString &label, double *value, double minimum,
               double maximum, int decimals);
bool askText(QWidget *parent, const QString &title, const QString &label, QString *text);
bool askItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items, int *index);
QString askFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter);

} // namespace brv
