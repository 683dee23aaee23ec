#pragma once
// The text-command language of the command facade: a command line normalised, its word
// found among the registered descriptions or the parser's own table, and the command run
// or its next step made pending (see commandparser.cpp).

#include <QString>
#include <QVector>

#include <functional>

class ActiveDocument;
class CommandHistory;
class CommandTransactions;
class MacroAnalizer;
struct CommandDescription;
struct CommandStep;

class CommandParser
{
public:
    CommandParser(MacroAnalizer &facade, ActiveDocument &active, CommandTransactions &transactions,
                  CommandHistory &history)
        : m_facade(facade), m_active(active), m_transactions(transactions), m_history(history)
    {
    }
    CommandParser(const CommandParser &) = delete;
    CommandParser &operator=(const CommandParser &) = delete;

    // Runs one command line (MacroAnalizer::executeLine).
    void executeLine(QString &line);
    static QString fileArgument(const QString &path);
    static bool commandAvailable(const QString &line);

private:
    struct Parsed;
    void completeFace(int tag, const char *base);
    void rotationSetUp(Parsed &line, const char *continuation);
    bool runWholeLineWord(const QString &line);
    void runLine(QString &line); // one command line, unguarded
    // The parser's own commands (documents, plane dialogs, measuring, groups, Boolean
    // questions, transformations, placement), one family function per kind.
    struct CoreCommand;
    static const CoreCommand *findCoreCommand(const QString &word);
    // How many of the line's first arguments its command reads as words (object names,
    // files, a plane, a continuation's name list) rather than numbers.
    static int wordArguments(const Parsed &line);
    bool dispatch(Parsed &line);
    bool documentCommand(Parsed &line, const CoreCommand &command);
    bool filterCommand(Parsed &line);
    bool pointCommand(Parsed &line, const CoreCommand &command);
    void rectangleCommand(Parsed &line, bool plane);
    bool objectCommand(Parsed &line, const CoreCommand &command);
    bool transformCommand(Parsed &line, const CoreCommand &command);
    void scaleCommand(Parsed &line, bool copy);
    bool placementCommand(Parsed &line, const CoreCommand &command);
    // The steps the commands share: the first one (the word is pending), a further one with
    // the pending line padded to fill numbers or kept as typed, the model change in one
    // undo step, the steps of a command of points (false when the last step is due), a
    // number asked in a dialog, the surface style asked in a dialog.
    void startStep(Parsed &line, int mode);
    void nextStep(Parsed &line, int fill, int mode);
    void nextStepAsTyped(Parsed &line, int mode);
    void modelStep(const std::function<void()> &operation, bool redisplayAfter);
    bool pointSteps(Parsed &line, int startMode, const QVector<CommandStep> &steps);
    void valueStep(const QString &label, double initial, const std::function<void(double)> &operation);
    void surfaceStyleStep(const QString &command, const std::function<void(uchar)> &operation);
    // A command of a builder library, run by its description.
    void runDescribed(const CommandDescription &command, Parsed &line);

    MacroAnalizer &m_facade;
    ActiveDocument &m_active;
    CommandTransactions &m_transactions;
    CommandHistory &m_history;
};
