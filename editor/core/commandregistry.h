#pragma once
// The commands of the builder libraries, one description each: the words a user types,
// the form of its arguments and the interaction steps the parser waits for, the builder
// it calls, the base of the new object's name, the word of its history line and the shape
// its step under way previews. Each
// library registers its own commands once (registerModelingBuilders(), ...); the parser,
// the facade and the availability checks read these descriptions, so a builder's name is
// written in one place only. A command whose builder is not registered is unknown.

#include "editor/core/builderregistry.h"

#include <QString>
#include <QVector>

#include <TDF_Label.hxx>
#include <TopoDS_Shape.hxx>

#include <functional>
#include <initializer_list>

// How the parser reads a command's arguments.
enum class CommandForm {
    Points,      // numbers picked point by point; the last step builds from `count` numbers
    Names,       // object names, all of them go to the builder
    FirstName,   // one object name
    TwoNames,    // two objects, one after the other
    NameVector,  // one object, then a vector of three numbers
    NameValue,   // one object, then one number, asked in a dialog when not typed
    StyledNames, // object names, then the surface style asked in a dialog
    Special      // the parser has its own steps for it (plane dialogs, questions, continuations)
};

// A step of a Points command after the first: while at most upTo numbers are given the
// parser waits in mode, with the pending line padded to fill numbers (or kept as typed).
struct CommandStep
{
    int upTo;
    int fill;
    int mode;
    bool asTyped;
};

// What the preview of a step under way is made of: the numbers picked so far followed by the
// pointer's point, or the object the command names with the vector the pointer gives.
struct PreviewCall
{
    QVector<double> numbers;
    TDF_Label object; // the object the builder would find under that name; null: none
};
// The shape the builder would make of them; null where it would refuse them (its own checks,
// called from the same place the builder calls them).
using PreviewFunction = std::function<TopoDS_Shape(const PreviewCall &call)>;

struct CommandDescription
{
    QString id;                // how the parser and the facade name it: the English word
                               // of a command, or the name of a builder no word runs
    QString russian, english;  // command words (may be empty)
    QString builderId;         // the builder's registered name
    CommandForm form = CommandForm::Special;
    int startMode = 0;         // interaction mode of the first step
    int nextMode = 0;          // TwoNames, NameVector: mode of the second step
    QVector<CommandStep> steps;// Points: the steps after the first
    int count = 0;             // Points: numbers the builder takes (missing ones are 0)
    QString nameBase;          // base of the new object's free name; empty: no name
    QString historyWord;       // word of the history line; the Russian word when empty
    QString valuePrompt;       // NameValue: label of the number dialog ...
    double valueInitial = 0;   // ... and its initial value
    bool redisplay = true;     // the document is displayed anew after the build
    bool withIndex = true;     // the builder gets the object index
    bool cancelFirst = false;  // TwoNames: the first pick ends the step under way
    QString needs;             // other registered parts (blank-separated) it needs
    PreviewFunction preview;   // the step's preview; none: the view draws its own
    QString actionText;        // the main window's action: its text (none: no action) ...
    QString actionTip;         // ... its tool tip ...
    QString icon;              // ... its picture (resource path) ...
    QString menuPlace;         // ... and the menu it stands in ("Ворпель/Создать/Примитивы")
};

// The room builder of the interior library, which the facade and the parser call.
constexpr char RoomBuilder[] = "RoomCommand::createRoom";

namespace commands {

// Fills the description of one command in a registration line.
class Registration
{
public:
    explicit Registration(CommandDescription &description) : m_d(description) {}
    Registration &points(int count, int startMode, std::initializer_list<CommandStep> steps = {});
    Registration &objects(int startMode);
    Registration &object(int startMode);
    Registration &twoObjects(int startMode, int secondMode, bool cancelFirst = false);
    Registration &objectAndVector(int startMode, int vectorMode);
    Registration &objectAndValue(int startMode, const char *prompt, double initial);
    Registration &styledObjects(int startMode);
    Registration &named(const char *base);
    Registration &history(const char *word);
    Registration &keepDisplay();
    Registration &withoutIndex();
    Registration &needs(const char *parts);
    Registration &previewedBy(const PreviewFunction &preview);
    // The main window offers the command as an action in the menu at menuPlace (the menu
    // titles from the menu bar down, joined by "/").
    Registration &action(const char *text, const char *toolTip, const char *icon, const char *menuPlace);

private:
    CommandDescription &m_d;
};

// Registers a command (words may be null) with its builder; the builder is registered
// under builderId as well. A second registration of the same id replaces the first.
Registration add(const char *russian, const char *english, const char *builderId, const BuilderFunction &builder);
// A builder that no word runs, named by id for the commands and the facade.
Registration addBuilder(const char *id, const char *builderId, const BuilderFunction &builder);

// The description a typed word names (any case of the English word is lowered by the
// parser); null when none.
const CommandDescription *find(const QString &word);
const CommandDescription *byId(const QString &id);
// The command's builder and every part it needs are registered.
bool available(const CommandDescription &description);
// Every part of the blank-separated list is a registered builder, dialog or available
// command id.
bool partsAvailable(const QString &parts);
// Runs the builder of the command with that id; empty log when it is not registered.
QString run(const QString &id, BuilderCall &call);
// The preview of the command with that id; a null shape when it has none, refuses the call or
// the kernel fails on it.
TopoDS_Shape preview(const QString &id, const PreviewCall &call);
// Every description in registration order.
QVector<const CommandDescription *> all();
// Removes every description (builders::clearRegistry calls it).
void clear();

} // namespace commands
