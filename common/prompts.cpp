/*
 * Sends every message and question of the free functions to the one installed prompter. When none
 * is installed, the first use creates a QuietPrompter, which shows nothing: it logs the text,
 * prints it to stderr and answers without waiting.
 */
#include "common/prompts.h"

#include "common/history.h"

#include <cstdio>

namespace brv {

namespace {

// A static inside the function exists from its first call, whatever the order in which other
// files' statics are built.
std::unique_ptr<Prompter> &installed()
{
    static std::unique_ptr<Prompter> current;
    return current;
}

} // namespace

Prompter::~Prompter() = default;

// AnswerOk wins when both bits are set; with neither, the result is NoAnswer.
int defaultAnswer(int buttons)
{
    for (const int accepting : {AnswerOk, AnswerSave})
        if (buttons & accepting)
            return accepting;
    return NoAnswer;
}

void QuietPrompter::note(const QString &title, const QString &text)
{
    const QString line = title + QStringLiteral(": ") + text;
    logHistory(line);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

int QuietPrompter::ask(const Message &message)
{
    note(message.title, message.text);
    return defaultAnswer(message.buttons);
}

// The value is left untouched and false returned, so the caller's number stays as it was.
bool QuietPrompter::askNumber(QWidget *, const QString &title, const QString &label, double *, double, double, int)
{
    note(title, label);
    return false;
}

bool QuietPrompter::askText(QWidget *, const QString &title, const QString &label, QString *)
{
    note(title, label);
    return false;
}

bool QuietPrompter::askItem(QWidget *, const QString &title, const QString &label, const QStringList &, int *)
{
    note(title, label);
    return false;
}

QString QuietPrompter::askFile(QWidget *, const QString &title, const QString &, const QString &)
{
    note(title, QString());
    return QString();
}

// Destroys the previous prompter, so a reference taken from prompter() earlier must not be used
// afterwards. A null pointer brings the quiet one back at the next use.
void installPrompter(std::unique_ptr<Prompter> prompter)
{
    installed() = std::move(prompter);
}

Prompter &prompter()
{
    if (!installed())
        installed() = std::make_unique<QuietPrompter>();
    return *installed();
}

// The answer is dropped, and the buttons stay as Message sets them by default.
void tell(PromptKind kind, const QString &title, const QString &text, QWidget *parent)
{
    Message message;
    message.kind = kind;
    message.title = title;
    message.text = text;
    message.parent = parent;
    prompter().ask(message);
}

int ask(const Message &message) { return prompter().ask(message); }

bool askNumber(QWidget *parent, const QString &title, const QString &label, double *value, double minimum,
               double maximum, int decimals)
{
    return prompter().askNumber(parent, title, label, value, minimum, maximum, decimals);
}

bool askText(QWidget *parent, const QString &title, const QString &label, QString *text)
{
    return prompter().askText(parent, title, label, text);
}

bool askItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items, int *index)
{
    return prompter().askItem(parent, title, label, items, index);
}

QString askFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    return prompter().askFile(parent, title, folder, filter);
}

} // namespace brv
