// The text-command language: MacroAnalizer::executeLine hands a command line to
// CommandParser::executeLine, which normalises it, finds its word and either runs the
// command or stores the pending command and the interaction mode of the next step. An interactive command keeps no state of its own: each completed
// step calls executeLine again with the pending command and the new values, and the branch
// taken depends on the number of arguments alone.

#include "editor/core/commandparser.h"

#include "editor/core/activedocument.h"
#include "editor/core/commandhistory.h"
#include "editor/core/commandtransactions.h"
#include "editor/core/macroanalizer.h"

#include "common/prompts.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/commandregistry.h"
#include "editor/core/documentcommon.h"
#include "editor/core/documentview.h"
#include "editor/core/editorframe.h"
#include "editor/core/inputbounds.h"
#include "editor/core/interactionmodes.h"

#include <QBitArray>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <functional>

namespace {

// Quoted parts of a line ("a b, c//d" with "" for a quote) stand in for one word and
// keep their blanks, commas, "//" and "&". While the line is normalised they are held as
// markers of control characters and digits, which no normalisation step touches.
const QChar QuoteMark(0x1);

// Swaps each quoted part for a marker, QuoteMark, its index in `quoted`, QuoteMark, and stores the
// part with its quotes on, so that restoreQuotes can give back either form. With one quoted name
// the line `fuse "a b" c` becomes the word, marker 0 and `c`, which splits into three words. A
// quote that is never closed matches nothing and stays in the line as ordinary text.
QString protectQuotes(const QString &line, QStringList &quoted)
{
    // Inside the quotes a doubled quote is taken as one unit, so `"a""b"` is a single part and not
    // two parts side by side.
    static const QRegularExpression quote(QStringLiteral("\"((?:[^\"]|\"\")*)\""));
    QString out;
    int from = 0;
    auto it = quote.globalMatch(line);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out += line.midRef(from, match.capturedStart() - from);
        out += QuoteMark + QString::number(quoted.size()) + QuoteMark;
        quoted.append(match.captured(0));
        from = match.capturedEnd();
    }
    // The rest after the last quoted part, or the whole line when it has none.
    out += line.midRef(from);
    return out;
}

// The text with its markers back as typed (asValue false) or as the quoted values.
QString restoreQuotes(const QString &text, const QStringList &quoted, bool asValue)
{
    // Text without a marker comes back as it is; this covers the ordinary unquoted word.
    if (!text.contains(QuoteMark))
        return text;
    static const QRegularExpression marker(QStringLiteral("\\x01(\\d+)\\x01"));
    QString out;
    int from = 0;
    auto it = marker.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out += text.midRef(from, match.capturedStart() - from);
        // The digits between the marks index the list that protectQuotes filled, so both calls
        // must be given the same list. An index outside it gives an empty string.
        QString part = quoted.value(match.captured(1).toInt());
        // The outer quotes go first and only then are the doubled ones halved: `"a ""b"""` loses
        // its ends to become `a ""b""`, then reads `a "b"`.
        if (asValue)
            part = part.mid(1, part.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        out += part;
        from = match.capturedEnd();
    }
    out += text.midRef(from);
    return out;
}

// Every part the entry needs is registered.
bool available(const char *needs)
{
    return commands::partsAvailable(QString::fromLatin1(needs));
}

// The description a word names when the parser reads its arguments by the description's
// form; null for words of the parser's own table.
const CommandDescription *describedCommand(const QString &word)
{
    // A command of the Special form counts as not described here, so its callers go on to
    // findCoreCommand for it.
    const CommandDescription *command = commands::find(word);
    return command && command->form != CommandForm::Special ? command : nullptr;
}

// The whole-line words: the complete line, compared case-sensitively.
enum class Whole {
    LineWidth, MainMaterials, ProtoMaterials, ViewByList, EditObjMaterial, ViewByDefault, SaveProject,
    SaveAndQuit, AddProto, EditProto, EditProtoParam, EditGroupProto, ActiveWall, Undo, Redo, LineOff,
    LineOn, Textured, Clear, New, Quit, About, Version, CloseDoc, FitAll, FitAllCur, Axo, Front, Top,
    Right, Left, Back, Bottom, Tile, Cascade, LastRelease, Reserved1, Reserved2, Reserved3
};

// One row gives all the spellings of a command and the parts it needs. The strings are UTF-8, and
// the words are split at single blanks.
struct WholeEntry
{
    const char *words; // blank-separated forms
    Whole command;
    const char *needs;
};

// A new row also needs its enumerator in Whole and its case in runWholeLineWord. The words are
// looked up in the line exactly as it came, so `undo` is found here while `Undo`, or `undo` with a
// blank or a comment after it, goes on to the ordinary parsing.
const WholeEntry WholeLineWords[] = {
    {"linewidth", Whole::LineWidth, ""},
    {"mainMaterials", Whole::MainMaterials, "FBaseMaterials"},
    {"protoMaterials", Whole::ProtoMaterials, "FLibraryMaterials"},
    {"vibylist", Whole::ViewByList, "ViewByListDialog"},
    {"editObjMaterial", Whole::EditObjMaterial, "EditObjMaterialDialog"},
    {"vibydefault", Whole::ViewByDefault, ""},
    {"saveproj", Whole::SaveProject, "SaveByListDialog"},
    {"saveandquit", Whole::SaveAndQuit, "SaveByListDialog"},
    {"addProto", Whole::AddProto, "AddProtoDialog myBrelvikView::startObjectMove"},
    {"editProto", Whole::EditProto, ""},
    {"editProtoParam", Whole::EditProtoParam, "FGroupParams"},
    {"editGroupProto", Whole::EditGroupProto, "GroupEditProtoDialog"},
    {"activewall", Whole::ActiveWall, ""},
    {"undo отменить", Whole::Undo, ""},
    {"redo вернуть", Whole::Redo, ""},
    {"lineoff показчб", Whole::LineOff, ""},
    {"lineon показневид", Whole::LineOn, ""},
    {"textured текстурой", Whole::Textured, ""},
    {"clear очистить", Whole::Clear, ""},
    {"new новый", Whole::New, ""},
    {"quit выход", Whole::Quit, ""},
    {"about программа", Whole::About, "splash::about"},
    {"ver версия", Whole::Version, ""},
    {"closedoc закрытьдок", Whole::CloseDoc, ""},
    {"fitall показатьвсе", Whole::FitAll, ""},
    {"fitallcur показатьвсетек", Whole::FitAllCur, ""},
    {"axo аксо", Whole::Axo, ""},
    {"front спереди", Whole::Front, ""},
    {"top сверху", Whole::Top, ""},
    {"right справа", Whole::Right, ""},
    {"left слева", Whole::Left, ""},
    {"back сзади", Whole::Back, ""},
    {"bottom снизу", Whole::Bottom, ""},
    {"tile плотно", Whole::Tile, ""},
    {"cascade каскадом", Whole::Cascade, ""},
    {"lastrelease", Whole::LastRelease, ""},
    {"t1 е1", Whole::Reserved1, ""},
    {"t2 е2", Whole::Reserved2, ""},
    {"t3 е3", Whole::Reserved3, ""},
};

const WholeEntry *findWholeLineWord(const QString &line)
{
    // Built at the first call and kept. The values point into the static WholeLineWords, so a
    // pointer returned stays valid for the whole run. If two rows had the same word, the later row
    // would win.
    static const QHash<QString, const WholeEntry *> table = [] {
        QHash<QString, const WholeEntry *> words;
        for (const WholeEntry &entry : WholeLineWords)
            for (const QString &word : QString::fromUtf8(entry.words).split(QLatin1Char(' ')))
                words.insert(word, &entry);
        return words;
    }();
    return table.value(line, nullptr);
}

// Writes a value for a pending command, which is parsed again later: six significant digits, with
// a point whatever the locale, since a comma would split the number in two. 1234.5678 is written
// as 1234.57.
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

// One command line split into its word and arguments.
struct CommandParser::Parsed
{
    QString word;        // the command word, lowered
    QStringList args;    // the arguments as typed (quoted ones with their quotes)
    QStringList values;  // the arguments' values (quotes taken off)
    // True where the argument held a quoted part. It runs parallel to args and values: the three
    // lists keep the same length, and an index means the same argument in each.
    QVector<bool> quoted;
    QString line;        // the normalised line

    int n() const { return args.size(); }
    // Adds "0" for every missing argument, to all three lists alike, and never shortens them. It
    // changes what n() returns, so a method that chooses its branch by the number of arguments
    // typed has to read n() before calling this.
    void fill(int count)
    {
        while (args.size() < count) {
            args << QStringLiteral("0");
            values << QStringLiteral("0");
            quoted << false;
        }
    }
    // An index past the end, or a value that is no number, reads as 0.
    double num(int i) const { return values.value(i).toDouble(); }
    // The result has `count` numbers whatever was typed, zeros standing for those that are
    // missing, so a builder can index it without checking.
    QVector<double> nums(int from, int count) const
    {
        QVector<double> out;
        for (int i = from; i < from + count; ++i)
            out << num(i);
        return out;
    }
    // Joins the arguments with their quotes still on, because the text becomes a pending command
    // and has to split into the same arguments when it is parsed again.
    QString argumentForm() const { return word + QLatin1Char(' ') + args.join(QLatin1Char(' ')); }
    // The names in one string, separated by blanks and with their quotes taken off; this is the
    // form the builders of name lists are given.
    QString names() const { return values.join(QLatin1Char(' ')); }
    // A file argument: unquoted ones carry their blanks as "&".
    QString file(int i) const
    {
        // An unquoted `my&plan` means `my plan`. In a quoted argument "&" is a real character of
        // the name and stays.
        QString value = values.value(i);
        return quoted.value(i) ? value : value.replace(QLatin1Char('&'), QLatin1Char(' '));
    }
    // The continuation's name list: "&" joins the names into one word.
    QString continuationNames() const { return values.value(0).replace(QLatin1Char('&'), QLatin1Char(' ')); }
};

// The parser's own commands: documents, the plane dialogs of circles and rectangles,
// measuring, groups, the Boolean question, the transformations with their continuation
// words and placement. A family function runs the words of its kind.
struct CommandParser::CoreCommand
{
    // A kind selects the branch inside a family function, and in wordArguments it decides which
    // arguments are checked as numbers. Rows that differ only in their mode or dialog share one
    // kind, as ModeOnly and Property do.
    enum Kind {
        Open, Append, Save, Macro, Filter, Room,
        Circle, Circle2, Circle3, Disk, Disk2, Disk3, Plane, Rectangle, Dim, Distance, Angle,
        PathLast, Spline, Bezier, EditPath, Fillet2d, ModeOnly, AddGroup, Fuse, Cut, Common, Property,
        HandOver, Rotate, MoveBy, MirrorAt, MirrorAxis, RotateAxis, ScaleAt, Place, ReplaceObject
    };
    const char *russian; // may be null
    const char *english; // may be null
    Kind kind;
    // The family function that dispatch calls through this pointer. It is handed its own row,
    // which is how one function can serve many words.
    bool (CommandParser::*run)(Parsed &, const CoreCommand &);
    const char *needs;   // blank-separated parts the command cannot work without
    // Read according to the kind: HandOver and Rotate take it as the word of the next step,
    // Property and Place as the name given to runDialog.
    const char *extra;   // continuation word, dialog or view operation
    // 0 in the rows whose family function names its modes itself, step by step.
    int mode;            // interaction mode the command waits in

    // Whether a transformation copies is read from its English word alone: `rotatecopywithvec`
    // copies, `rotatewithvec` does not. A new copying command must therefore have "copy" in that
    // word, and no other transformation may have it.
    bool copies() const { return english && QByteArray(english).contains("copy"); }
};

// Finds a row by its Russian or English word, or returns null. The words in the table are in lower
// case, so the caller has to lower the word first, as runLine and commandAvailable do.
const CommandParser::CoreCommand *CommandParser::findCoreCommand(const QString &word)
{
    using C = CoreCommand;
    const auto documents = &CommandParser::documentCommand;
    const auto points = &CommandParser::pointCommand;
    const auto objects = &CommandParser::objectCommand;
    const auto transforms = &CommandParser::transformCommand;
    // Columns: Russian word, English word, kind, family function, needed parts, extra, mode. A
    // transformation takes two rows, the word the user gives and the one the parser itself writes
    // for the next step: `move a b` leaves `movewithvec a&b` pending, and `movewithvec a&b 10 0 0`
    // then does the move. The continuation rows have no Russian word.
    static const CoreCommand table[] = {
        {"открыть", "loaddoc", C::Open, documents, "", nullptr, 0},
        {"добавить", "append", C::Append, documents, "append", nullptr, Mode::InsertionPoint},
        {"сохранить", "savedoc", C::Save, documents, "", nullptr, 0},
        {"макро", "macro", C::Macro, documents, "MacroEngine::runFile", nullptr, 0},
        {"фильтры", "vifilter", C::Filter, documents, "", nullptr, 0},
        {"комната", "room", C::Room, documents, RoomBuilder, nullptr, 0},
        {"окружность", "circle", C::Circle, points, "circle", nullptr, 0},
        {"окружность2", "circle2", C::Circle2, points, "circle2", nullptr, 0},
        {"окружность3", "circle3", C::Circle3, points, "circle3", nullptr, 0},
        {"диск", "disk", C::Disk, points, "circle pathFromObject face", nullptr, 0},
        {"диск2", "disk2", C::Disk2, points, "circle2 pathFromObject face", nullptr, 0},
        {"диск3", "disk3", C::Disk3, points, "circle3 pathFromObject face", nullptr, 0},
        {"плоскость", "plane", C::Plane, points, "rectangle pathFromObject face", nullptr, 0},
        {"прямоугольник", "rectangle", C::Rectangle, points, "rectangle", nullptr, 0},
        {"размер", "dim", C::Dim, points, "dim", nullptr, 0},
        {"расстояние", "distance", C::Distance, points, "", nullptr, 0},
        {"угол", "angle", C::Angle, points, "", nullptr, 0},
        {"скруглить2", "fillet2d", C::Fillet2d, objects, "fillet2d", nullptr, 0},
        {"контурпопосл", "pathlast", C::PathLast, objects, "pathlast", nullptr, 0},
        {"сплайн", "spline", C::Spline, objects, "spline", nullptr, Mode::SplinePoints},
        {"безье", "bezier", C::Bezier, objects, "bezier", nullptr, Mode::BezierPoints},
        {"редактконтур", "editpath", C::EditPath, objects, "", nullptr, 0},
        {nullptr, "editgroup", C::ModeOnly, objects, "", nullptr, Mode::GroupToEdit},
        {"добгруппу", "addgroup", C::AddGroup, objects, "", nullptr, 0},
        {"извлповерхн", "solidtofaces", C::ModeOnly, objects, "", nullptr, Mode::FacesOfSolid},
        {"извлизгруппы", "extractobjgroup", C::ModeOnly, objects, "", nullptr, Mode::ExtractFromGroup},
        {nullptr, "remgroup", C::ModeOnly, objects, "", nullptr, Mode::GroupToBreak},
        {"объединить", "fuse", C::Fuse, objects, "boolean erase", nullptr, 0},
        {"вычесть", "cut", C::Cut, objects, "boolean erase", nullptr, 0},
        {"пересечение", "common", C::Common, objects, "boolean erase", nullptr, 0},
        {nullptr, "centerofmass", C::Property, objects, "CenterOfMassDialog", "CenterOfMassDialog", 0},
        {nullptr, "baseprop", C::Property, objects, "BasicPropDialog", "BasicPropDialog", 0},
        {nullptr, "bounding", C::Property, objects, "GabaritInfoDialog", "GabaritInfoDialog", 0},
        {nullptr, "inertia", C::Property, objects, "InertiaInfoDialog", "InertiaInfoDialog", 0},
        {"сдвиг", "move", C::HandOver, transforms, "moveVector", "movewithvec", Mode::MoveVector},
        {nullptr, "movewithvec", C::MoveBy, transforms, "moveVector", nullptr, 0},
        {"сдвигсдубл", "movecopy", C::HandOver, transforms, "moveVector", "movecopywithvec", Mode::MoveVector},
        {nullptr, "movecopywithvec", C::MoveBy, transforms, "moveVector", nullptr, 0},
        {"поворот", "rotate", C::Rotate, transforms, "rotateAxis centreOfNamedObjects RotateDialog", "rotatewithvec", 0},
        {"поворотсдубл", "rotatecopy", C::Rotate, transforms, "rotateAxis centreOfNamedObjects RotateDialog",
         "rotatecopywithvec", 0},
        {nullptr, "rotatewithvec", C::RotateAxis, transforms, "rotateAxis", nullptr, 0},
        {nullptr, "rotatecopywithvec", C::RotateAxis, transforms, "rotateAxis", nullptr, 0},
        {"симметрия", "mirror", C::HandOver, transforms, "mirrorPoint", "mirrorwithpnt", Mode::MirrorPoint},
        {nullptr, "mirrorwithpnt", C::MirrorAt, transforms, "mirrorPoint", nullptr, 0},
        {"симметриясдубл", "mirrorcopy", C::HandOver, transforms, "mirrorPoint", "mirrorcopywithpnt", Mode::MirrorPoint},
        {nullptr, "mirrorcopywithpnt", C::MirrorAt, transforms, "mirrorPoint", nullptr, 0},
        {"симметриявект", "mirrorax", C::HandOver, transforms, "mirrorPlane", "mirrorwithax", Mode::AxisStart},
        {nullptr, "mirrorwithax", C::MirrorAxis, transforms, "mirrorPlane", nullptr, 0},
        {"симметриявектсдубл", "mirroraxcopy", C::HandOver, transforms, "mirrorPlane", "mirrorwithaxcopy",
         Mode::AxisStart},
        {nullptr, "mirrorwithaxcopy", C::MirrorAxis, transforms, "mirrorPlane", nullptr, 0},
        {"масштаб", "scale", C::HandOver, transforms, "scale", "scalewithpoint", Mode::PointCoordinates},
        {nullptr, "scalewithpoint", C::ScaleAt, transforms, "scale", nullptr, 0},
        {"масштабсдубл", "scalecopy", C::HandOver, transforms, "scale", "scalewithpointcopy", Mode::PointCoordinates},
        {nullptr, "scalewithpointcopy", C::ScaleAt, transforms, "scale", nullptr, 0},
        {nullptr, "moveobject", C::Place, transforms, "myBrelvikView::startObjectMove",
         "myBrelvikView::startObjectMove", 0},
        {nullptr, "copyobject", C::Place, transforms, "myBrelvikView::startObjectCopy",
         "myBrelvikView::startObjectCopy", 0},
        {nullptr, "replaceobject", C::ReplaceObject, transforms, "", nullptr, 0},
    };
    // Both spellings lead to the same row and a null one is skipped. The table is static, so the
    // lambda reads it without a capture and the stored pointers stay valid.
    static const QHash<QString, const CoreCommand *> words = [] {
        QHash<QString, const CoreCommand *> out;
        for (const CoreCommand &entry : table)
            for (const char *text : {entry.russian, entry.english})
                if (text)
                    out.insert(QString::fromUtf8(text), &entry);
        return out;
    }();
    return words.value(word, nullptr);
}

// Writes a path so that a command line carries it as one argument, the reverse of what runLine and
// Parsed::file do. `plan.x` stays as it is, while `my plan.x` is put in quotes and a quote inside
// the path is doubled.
QString CommandParser::fileArgument(const QString &path)
{
    // These are the characters the parser would act on in an unquoted argument: blank and comma
    // separate, "&" turns into a blank, a quote opens a quoted part and "//" starts the comment.
    static const QRegularExpression special(QStringLiteral("[ ,&\"]|//"));
    // An empty path is quoted too: as `""` it still counts as an argument, whereas unquoted it
    // would vanish when the line is split.
    if (!path.contains(special) && !path.isEmpty())
        return path;
    QString quoted = path;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void CommandParser::executeLine(QString &line)
{
    // A local object, so it covers both the run of the line and the abort after a failure.
    const CommandTransactions::LineScope lineDepth(m_transactions);
    // Menus, view clicks and the console all come here: a failure of the kernel ends the
    // command with its changes dropped and its reason in the history.
    QString failure;
    // runLine rewrites `line` through the reference, so the history below names the command in its
    // normalised form if the failure came after that step. The changes are dropped before the
    // message is written.
    if (!m_facade.guardKernelCall([&]() { runLine(line); }, MacroAnalizer::CallEffect::None, &failure)) {
        m_facade.abortCommand();
        m_history.history(line, failure + QStringLiteral(" Команда отменена, документ возвращён к состоянию до её начала."));
    }
}

// Turns one line into a Parsed and dispatches it. `circle xy 0,0,0,50 // hole` gives the word
// circle, the arguments xy 0 0 0 50 and the comment "hole"; five arguments are enough to build at
// once. `line` is also an output: it comes back normalised and without its comment, unless it was
// a whole-line word.
void CommandParser::runLine(QString &line)
{
    // Comes before any normalising, since these words are compared with the complete line as
    // given.
    if (runWholeLineWord(line))
        return;
    QStringList quoted;
    // The quotes must be taken out before the commas are replaced and "//" is looked for, or a
    // quoted `a,b` would fall apart into two arguments.
    QString work = protectQuotes(line, quoted);
    work.replace(QLatin1Char(','), QLatin1Char(' '));
    work = work.trimmed();
    // If "//" occurs several times, the command is what stands before the first and the comment
    // what follows the last.
    const QStringList parts = work.split(QStringLiteral("//"), Qt::KeepEmptyParts);
    work = parts.first();
    // The comment stays in the status bar after the command, which clears it when it ends.
    const QString comment = parts.size() >= 2 ? restoreQuotes(parts.last(), quoted, false) : QString();
    // Shown before the words are counted, so a line that holds nothing but a comment still puts it
    // in the status bar and then ends.
    if (parts.size() >= 2)
        m_facade.showStatusMessage(comment);
    // From here on the line has blanks for its separating commas and its quotes as typed. This
    // text goes to the history and, through Parsed::line, into pending commands.
    line = restoreQuotes(work, quoted, false);
    // Split while the markers are still in place, so a quoted part with blanks remains one word.
    // Several blanks in a row count as one.
    QStringList words = work.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    Parsed parsed;
    // Only the command word is lowered; the arguments keep their case.
    parsed.word = restoreQuotes(words.takeFirst(), quoted, true).toLower();
    for (const QString &word : qAsConst(words)) {
        parsed.args << restoreQuotes(word, quoted, false);
        parsed.values << restoreQuotes(word, quoted, true);
        // Tested on the marked text, so a word that is quoted only in part counts as quoted as
        // well.
        parsed.quoted << word.contains(QuoteMark);
    }
    parsed.line = line;
    // A number that is not finite reaches no builder, nor a word where a known command
    // expects a number (it would be built as 0). Where the command expects a name, a word
    // is a name: an object called "Inf" or "NaN" is named without quotes, as a view names it
    // when it is picked. Numbers of the command language are written with a point (a comma
    // separates them); the console turns a typed decimal comma into a point first.
    const bool known = describedCommand(parsed.word) || findCoreCommand(parsed.word);
    // Starts behind the arguments that are names. For `circle xy 0 0 abc` it starts at index 1,
    // passes the two zeros and refuses `abc`, which the message counts from one as parameter 4.
    for (int i = wordArguments(parsed); i < parsed.values.size(); ++i) {
        // A quoted argument is text, even when it looks like a number.
        if (parsed.quoted.value(i))
            continue;
        bool number = false;
        const double value = parsed.values.at(i).toDouble(&number);
        // Digits past what a double holds ("1e999") are a number, only not a finite one.
        if (std::isinf(value))
            number = true;
        // A number has to be finite whatever the word is. Something that is no number is refused
        // only for a known command; with an unknown word it passes, so that the user is told about
        // the unknown command instead.
        if (number ? !std::isfinite(value) : known) {
            m_history.history(line, QStringLiteral("По таким параметрам не строим: параметр %1 (%2) - не %3.")
                              .arg(i + 1)
                              .arg(parsed.values.at(i), number ? QStringLiteral("конечное число") : QStringLiteral("число")));
            // Returns without cancelling anything, so the pending command and the interaction mode
            // stay as they were before the line.
            return;
        }
        // Past the coordinates' bound a double no longer holds the millimetres of what is
        // built there; no size, angle or count of a command comes near it.
        if (number && known && std::fabs(value) > inputbounds::kMostCoordinate) {
            m_history.history(line, QStringLiteral("По таким параметрам не строим: параметр %1 (%2) - больше 999 999 999,99 по "
                                         "модулю.")
                              .arg(i + 1)
                              .arg(parsed.values.at(i)));
            return;
        }
    }
    // False has several causes that share one message: the word is unknown, a part it needs is not
    // registered, or its function does not accept the arguments, as with `replaceobject` and three
    // numbers.
    if (!dispatch(parsed)) {
        m_facade.cancelCommand();
        m_facade.appendHistory(QStringLiteral("Нет такой команды: ") + line
                      + QStringLiteral(". Обратитесь к справочнику макрокоманд."));
    }
    if (parts.size() >= 2)
        m_facade.showStatusMessage(comment);
}

// The number of leading arguments that are names or files; runLine checks those after them as
// numbers. The largest int stands for all of them, and its loop then does not run at all.
int CommandParser::wordArguments(const Parsed &p)
{
    constexpr int all = std::numeric_limits<int>::max();
    if (const CommandDescription *command = describedCommand(p.word)) {
        switch (command->form) {
        case CommandForm::Names:
        case CommandForm::FirstName:
        case CommandForm::TwoNames:
        case CommandForm::StyledNames:
            return all;
        // The name comes first, and the vector or value after it is checked.
        case CommandForm::NameVector:
        case CommandForm::NameValue:
            return 1;
        case CommandForm::Points:
        case CommandForm::Special:
            return 0;
        }
        return 0;
    }
    const CoreCommand *entry = findCoreCommand(p.word);
    // For an unknown word every argument is looked at, but runLine then refuses only numbers that
    // are not finite.
    if (!entry)
        return 0;
    using C = CoreCommand;
    // A kind not listed here falls to the default and has none of its arguments checked. A new
    // command that takes numbers must be added to the case for its count of leading names.
    switch (entry->kind) {
    case C::Room: case C::Circle2: case C::Circle3: case C::Disk2: case C::Disk3: case C::Dim:
    case C::Distance: case C::Angle: case C::ReplaceObject:
        return 0; // numbers (the replacement takes object numbers)
    case C::Append: case C::Circle: case C::Disk: case C::Plane: case C::Rectangle: case C::EditPath:
    case C::MoveBy: case C::MirrorAt: case C::MirrorAxis: case C::RotateAxis: case C::ScaleAt:
        return 1; // a file, plane, contour or list of names, then numbers
    case C::Fillet2d:
        return 2; // two segments, then the radius
    default:
        return all; // documents, macros, filters, groups, Booleans, properties, transformations
    }
}

// Tells whether a line could run, without running it. The tables are asked in the order that
// execution uses: whole-line words, described commands, the parser's own. An unknown word gives
// false.
bool CommandParser::commandAvailable(const QString &line)
{
    if (const WholeEntry *whole = findWholeLineWord(line))
        return available(whole->needs);
    // Only the first word counts and blanks before it are skipped, so a line with arguments gets
    // the same answer as its bare word.
    const QString word = line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toLower();
    if (const CommandDescription *command = describedCommand(word))
        return commands::available(*command);
    const CoreCommand *entry = findCoreCommand(word);
    return entry && available(entry->needs);
}

// True means that the line is dealt with, even if the command found no document to work on. False,
// for a line that is no such word or whose parts are missing, lets runLine go on and parse it as
// an ordinary command.
bool CommandParser::runWholeLineWord(const QString &line)
{
    const WholeEntry *entry = findWholeLineWord(line);
    if (!entry || !available(entry->needs))
        return false;
    QWidget *parent = m_active.frame() ? m_active.frame()->frameWidget() : nullptr;
    DialogCall call;
    switch (entry->command) {
    case Whole::LineWidth: {
        if (!m_facade.hasActiveDocument() || !m_active.window())
            break;
        // The question starts from the window's present width, which changes only if the question
        // is answered.
        double width = m_active.window()->lineWidth();
        if (brv::askNumber(parent, QStringLiteral("Введите число"), QStringLiteral("Укажите толщину линий:"), &width,
                           0.1, 10.0, 1))
            m_active.window()->setLineWidth(width);
        break;
    }
    case Whole::MainMaterials:
        builders::runDialog(QStringLiteral("FBaseMaterials"), call);
        break;
    case Whole::ProtoMaterials:
        builders::runDialog(QStringLiteral("FLibraryMaterials"), call);
        break;
    case Whole::EditProtoParam:
        builders::runDialog(QStringLiteral("FGroupParams"), call);
        break;
    case Whole::ViewByList:
        // Only a result of 1 is acted on, here and in the other dialogs below; any other leaves
        // the view and the mode alone.
        if (m_facade.hasActiveDocument() && builders::runDialog(QStringLiteral("ViewByListDialog"), call) == 1)
            m_facade.fitallcur();
        break;
    case Whole::EditObjMaterial:
        if (m_facade.hasActiveDocument() && builders::runDialog(QStringLiteral("EditObjMaterialDialog"), call) == 1)
            m_facade.setInteractionMode(Mode::MaterialObjects);
        break;
    case Whole::ViewByDefault:
        if (m_facade.hasActiveDocument()) {
            // All bits start set and four are then cleared, so a bit added to the filter later is
            // set by this command unless it is listed here. The size has to stay above 20 for the
            // last of them.
            QBitArray filter(DocumentCommon::ViewFilterSize, true);
            for (int bit : {2, 3, 19, 20})
                filter.clearBit(bit);
            if (m_active.window())
                m_active.window()->setViewFilter(filter);
            // The view is turned first and fitted afterwards, so that the fit is made for the new
            // direction.
            m_facade.viewaxo();
            m_facade.fitallcur();
        }
        break;
    case Whole::SaveProject:
    case Whole::SaveAndQuit:
        if (m_facade.hasActiveDocument()) {
            // One dialog serves both commands, and the value tells it which one called: 1 for
            // `saveproj`, 0 for `saveandquit`. The main window is closed only for the second and
            // only after a result of 1, so leaving the dialog otherwise keeps the program open.
            call.values = {entry->command == Whole::SaveProject ? 1.0 : 0.0};
            if (builders::runDialog(QStringLiteral("SaveByListDialog"), call) == 1 && entry->command == Whole::SaveAndQuit)
                m_facade.closeMainWindow();
        }
        break;
    case Whole::AddProto:
        if (m_facade.hasActiveDocument() && builders::runDialog(QStringLiteral("AddProtoDialog"), call) == 1) {
            DialogCall move;
            // The tag is read after the dialog has returned 1, so it is the last object's tag at
            // that moment and not the one from before the dialog. It goes over as a double because
            // the values of a DialogCall are numbers.
            move.values = {double(m_facade.lastObjectTag())};
            builders::runDialog(QStringLiteral("myBrelvikView::startObjectMove"), move);
        }
        break;
    case Whole::EditProto:
        if (m_facade.hasActiveDocument()) {
            // The cancel comes first, so that it ends the command before and not the mode set
            // next.
            m_facade.cancelCommand();
            m_facade.setInteractionMode(Mode::ObjectToEdit);
        }
        break;
    case Whole::EditGroupProto:
        if (m_facade.hasActiveDocument())
            builders::runDialog(QStringLiteral("GroupEditProtoDialog"), call);
        break;
    case Whole::ActiveWall:
        if (m_facade.hasActiveDocument())
            m_facade.setInteractionMode(Mode::ActiveWall);
        break;
    case Whole::Undo: m_facade.Undo(); break;
    case Whole::Redo: m_facade.Redo(); break;
    case Whole::LineOff: m_facade.showWireframe(); break;
    case Whole::LineOn: m_facade.showHiddenLines(); break;
    case Whole::Textured: m_facade.showTextured(); break;
    case Whole::Clear: m_facade.clear(); break;
    case Whole::New: m_facade.newDocument(true); break;
    case Whole::Quit: m_facade.closeMainWindow(); break;
    case Whole::About: m_facade.about(); break;
    case Whole::Version: m_facade.version(); break;
    case Whole::CloseDoc: m_facade.closeDocument(false); break;
    case Whole::FitAll: m_facade.fitall(); break;
    case Whole::FitAllCur: m_facade.fitallcur(); break;
    case Whole::Axo: m_facade.viewaxo(); break;
    case Whole::Front: m_facade.viewfront(); break;
    case Whole::Top: m_facade.viewtop(); break;
    case Whole::Right: m_facade.viewright(); break;
    case Whole::Left: m_facade.viewleft(); break;
    case Whole::Back: m_facade.viewback(); break;
    case Whole::Bottom: m_facade.viewbottom(); break;
    case Whole::Tile: m_facade.wtile(); break;
    case Whole::Cascade: m_facade.wcascade(); break;
    case Whole::LastRelease: m_facade.notImplemented(); break;
    case Whole::Reserved1: m_facade.reservedCommand1(); break;
    case Whole::Reserved2: m_facade.reservedCommand2(); break;
    case Whole::Reserved3: m_facade.reservedCommand3(); break;
    }
    // Also reached by the cases that did nothing for want of a document; false there would bring
    // up the message about an unknown command.
    return true;
}

// Makes a face from a closed line just built, in two steps: a contour is made from the object with
// this tag under a free name, and the face is then made from the contour by that name. It is
// called inside modelStep, so the outline, the contour and the face belong to one command.
void CommandParser::completeFace(int tag, const char *base)
{
    // Tag 0 means that nothing was built, so there is nothing to fill.
    if (tag == 0)
        return;
    BuilderCall contour;
    contour.root = m_facade.rootLabel();
    contour.name = m_facade.findFreeName(QString::fromUtf8(base));
    contour.numbers = {double(tag)};
    commands::run(QStringLiteral("pathFromObject"), contour);
    // The builder leaves the new contour's tag in the call; without a contour there is no name to
    // hand to face().
    if (contour.tag != 0)
        m_facade.face(contour.name);
}

// Prepares a rotation up to its angle. It finds the centre of the named objects, lays an axis
// through it and stores both as the pending continuation command. The axis is six numbers, the
// centre and then a second point. Each failure ends the command with a line in the history, and
// the model is not changed here.
void CommandParser::rotationSetUp(Parsed &p, const char *continuation)
{
    DialogCall centre;
    centre.names = p.values;
    centre.root = m_facade.rootLabel();
    if (builders::runDialog(QStringLiteral("centreOfNamedObjects"), centre) != 1 || centre.values.size() < 3) {
        m_facade.appendHistory(QStringLiteral("Команда: поворот\nРезультат: не смогли найти геометрический центр для выбранных объектов."));
        m_facade.cancelCommand();
        return;
    }
    QVector<double> axis = centre.values.mid(0, 3);
    const double cx = axis[0], cy = axis[1], cz = axis[2];
    m_facade.appendHistory(QStringLiteral("Нашли геометрический центр: ") + QString::number(cx, 'f', 2) + QStringLiteral("; ")
                  + QString::number(cy, 'f', 2) + QStringLiteral("; ") + QString::number(cz, 'f', 2));
    // Used when there is no active view. With none of the three zero, they lead to the dialog
    // below.
    double px = 1, py = 1, pz = 1;
    if (DocumentView *view = m_facade.activeView())
        view->projection(px, py, pz);
    // A view straight along a coordinate axis turns the objects about that axis. With the centre
    // at 10 20 30 and the projection 0 -1 0 the axis is 10 20 30 to 10 21 30. The sign plays no
    // part, so opposite views give the same axis. The comparison with zero is exact: a view tilted
    // even slightly goes to the dialog.
    if (px == 0.0 && pz == 0.0) {
        axis << cx << cy + 1 << cz;
    } else if (px == 0.0 && pz != 0.0 && py == 0.0) {
        axis << cx << cy << cz + 1;
    } else if (px != 0.0 && py == 0.0 && pz == 0.0) {
        axis << cx + 1 << cy << cz;
    } else {
        // The dialog gets the centre and has to add the second point to the values.
        DialogCall choice;
        choice.values = axis;
        builders::runDialog(QStringLiteral("RotateDialog"), choice);
        axis = choice.values;
    }
    // Fewer than six numbers means that the second point is missing, as when the dialog added
    // none.
    if (axis.size() <= 5) {
        m_facade.appendHistory(QStringLiteral("Команда: поворот\nРезультат: не известно в какой плоскости вращать объекты, прерываюсь."));
        m_facade.cancelCommand();
        return;
    }
    QStringList numbers;
    for (int i = 0; i < 6; ++i)
        numbers << number(axis[i]);
    // For objects a and b and the axis above, this stores `rotatewithvec a&b 10 20 30 10 21 30`.
    // The names are joined by "&" to count as one argument, which makes seven; transformCommand
    // asks for the angle at seven and rotates once an eighth is there.
    setPendingCommand(QString::fromLatin1(continuation) + QLatin1Char(' ') + p.values.join(QLatin1Char('&'))
                      + QLatin1Char(' ') + numbers.join(QLatin1Char(' ')));
    m_facade.setInteractionMode(Mode::RotationAngle);
}

// The steps every command shares.
void CommandParser::startStep(Parsed &p, int mode)
{
    // Ends whatever command was under way before the mode and the pending word of the new one are
    // stored; cancelling last would work against them.
    m_facade.cancelCommand();
    m_facade.setInteractionMode(mode);
    setPendingCommand(p.word);
}

// Stores the command with its arguments so far, padded so that the next values land in their own
// places. `distance 10 20` is stored as `distance 10 20 0`, and the second point then fills places
// four to six. Nothing is cancelled, since the command is still going on.
void CommandParser::nextStep(Parsed &p, int fill, int mode)
{
    p.fill(fill);
    m_facade.setInteractionMode(mode);
    setPendingCommand(p.argumentForm());
}

// Stores the line without padding, for commands whose next argument is a name or a whole point: an
// added "0" would take its place.
void CommandParser::nextStepAsTyped(Parsed &p, int mode)
{
    m_facade.setInteractionMode(mode);
    setPendingCommand(p.line);
}

// Runs a change of the model between openCommand and commitCommand and then ends the interactive
// command. If the operation throws, the commit is skipped, and executeLine's guard reports the
// failure and aborts. The operation is called before this returns, which is why the callers'
// lambdas can capture their locals by reference.
void CommandParser::modelStep(const std::function<void()> &operation, bool redisplayAfter)
{
    m_facade.openCommand();
    operation();
    m_facade.commitCommand();
    if (redisplayAfter)
        m_facade.redisplay();
    m_facade.cancelCommand();
}

// Finds the step that a command taking only points is at. True means that the step was stored and
// more values are awaited; false means that there are enough and the caller builds now. For
// `circle3`, no argument asks for the first point, 1 to 3 for the second, 4 to 6 for the third,
// and 7 or more give false.
bool CommandParser::pointSteps(Parsed &p, int startMode, const QVector<CommandStep> &steps)
{
    if (p.n() == 0) {
        startStep(p, startMode);
        return true;
    }
    // The first step whose bound covers the count is taken, so the steps have to be listed with
    // rising upTo.
    for (const CommandStep &step : steps) {
        if (p.n() <= step.upTo) {
            if (step.asTyped)
                nextStepAsTyped(p, step.mode);
            else
                nextStep(p, step.fill, step.mode);
            return true;
        }
    }
    return false;
}

// Asks for the one number still missing and runs the operation with it. The question comes before
// openCommand, so declining it leaves no command open. The interactive command ends either way,
// and the view is not redisplayed from here.
void CommandParser::valueStep(const QString &label, double initial, const std::function<void(double)> &operation)
{
    double value = initial;
    if (brv::askNumber(m_facade.frameWidget(), QStringLiteral("Введите число"), label, &value, 0, 10000, 2)) {
        m_facade.openCommand();
        operation(value);
        m_facade.commitCommand();
    }
    m_facade.cancelCommand();
}

void CommandParser::surfaceStyleStep(const QString &command, const std::function<void(uchar)> &operation)
{
    DialogCall call;
    builders::runDialog(QStringLiteral("TypeOfSplinedFace"), call);
    // A style of 0 means that no style was chosen. The check comes before modelStep, so a
    // cancelled choice opens no command.
    if (call.style == 0) {
        m_facade.appendHistory(QStringLiteral("Команда: ") + command + QStringLiteral("\nРезультат: Команда отменена пользователем."));
        m_facade.cancelCommand();
        return;
    }
    modelStep([&] { operation(call.style); }, true);
}

// Runs a command by its description alone: the form tells how many arguments are names and when to
// wait for more. The builds all go through buildNamed, which leaves empty what the form does not
// use.
void CommandParser::runDescribed(const CommandDescription &d, Parsed &p)
{
    const int n = p.n();
    const auto buildNamed = [&](const QString &names, const QString &second, const QVector<double> &numbers,
                                uchar style) {
        BuilderCall call;
        call.text = names;
        call.text2 = second;
        call.numbers = numbers;
        call.style = style;
        // The Latin-1 copy of the id lives until the end of this statement, so the pointer is good
        // only for the duration of the call.
        m_facade.buildCommand(d.id.toLatin1().constData(), call);
    };
    // Handled ahead of the test for no arguments because pointSteps covers that case itself.
    // Coordinates missing from the last point are read as 0 by nums().
    if (d.form == CommandForm::Points) {
        if (!pointSteps(p, d.startMode, d.steps))
            modelStep([&] { buildNamed(QString(), QString(), p.nums(0, d.count), 0); }, d.redisplay);
        return;
    }
    if (n == 0) {
        startStep(p, d.startMode);
        return;
    }
    switch (d.form) {
    case CommandForm::Names:
        modelStep([&] { buildNamed(p.names(), QString(), {}, 0); }, d.redisplay);
        break;
    case CommandForm::FirstName:
        modelStep([&] { buildNamed(p.values[0], QString(), {}, 0); }, d.redisplay);
        break;
    case CommandForm::TwoNames:
        // Names after the second are ignored.
        if (n > 1) {
            modelStep([&] { buildNamed(p.values[0], p.values[1], {}, 0); }, d.redisplay);
            break;
        }
        // Has to come before nextStepAsTyped, which stores the mode and the pending command that
        // this would end.
        if (d.cancelFirst)
            m_facade.cancelCommand();
        nextStepAsTyped(p, d.nextMode);
        break;
    case CommandForm::NameVector:
        if (n == 1) {
            nextStepAsTyped(p, d.nextMode);
            break;
        }
        // Missing components are 0: a name followed by 5 gives the vector 5 0 0.
        p.fill(4);
        modelStep([&] { buildNamed(p.values[0], QString(), p.nums(1, 3), 0); }, d.redisplay);
        break;
    case CommandForm::NameValue:
        // With the name alone the value is asked for; if it is in the line, no question appears,
        // which lets a macro run through.
        if (n == 1)
            valueStep(d.valuePrompt, d.valueInitial, [&](double value) { buildNamed(p.values[0], QString(), {value}, 0); });
        else
            modelStep([&] { buildNamed(p.values[0], QString(), {p.num(1)}, 0); }, d.redisplay);
        break;
    case CommandForm::StyledNames:
        surfaceStyleStep(d.russian, [&](uchar style) { buildNamed(p.names(), QString(), {}, style); });
        break;
    // Neither gets this far: Points returned above, and describedCommand filters out Special.
    case CommandForm::Points:
    case CommandForm::Special:
        break;
    }
}


bool CommandParser::dispatch(Parsed &p)
{
    // A described command comes first. If its parts are missing the answer is false at once, and
    // the parser's own table is not tried.
    if (const CommandDescription *command = describedCommand(p.word)) {
        if (!commands::available(*command))
            return false;
        runDescribed(*command, p);
        return true;
    }
    const CoreCommand *entry = findCoreCommand(p.word);
    if (!entry || !available(entry->needs))
        return false;
    return (this->*entry->run)(p, *entry);
}

// Commands on documents and files. Without arguments, opening, saving and appending are handed to
// the frame's own handlers, and without a frame they only cancel the current command.
bool CommandParser::documentCommand(Parsed &p, const CoreCommand &entry)
{
    const int n = p.n();
    switch (entry.kind) {
    case CoreCommand::Open:
    case CoreCommand::Save:
        if (n == 0) {
            m_facade.cancelCommand();
            if (m_active.frame() && entry.kind == CoreCommand::Open)
                m_active.frame()->onOpenDocument();
            else if (m_active.frame())
                m_active.frame()->onSaveDocument();
        } else if (entry.kind == CoreCommand::Open) {
            m_facade.openDocument(p.file(0), true);
        } else {
            m_facade.saveDocument(p.values[0]);
        }
        return true;
    case CoreCommand::Append:
        if (n == 0) {
            m_facade.cancelCommand();
            if (m_active.frame())
                m_active.frame()->onAppendDocument();
        } else if (n == 1) {
            // The file is looked for before the insertion point is asked, so a wrong name shows up
            // at once. The pending command keeps the argument as typed, with its quotes or "&",
            // because it will be decoded again in the next step.
            if (QFile::exists(p.file(0))) {
                m_facade.setInteractionMode(entry.mode);
                setPendingCommand(p.word + QLatin1Char(' ') + p.args[0]);
            } else {
                m_facade.appendHistory(QStringLiteral("Не добавили ни одного объекта. Файл %1 не найден.").arg(p.args[0]));
            }
        } else {
            // The file and three coordinates; `append plan.x 100` inserts at 100 0 0.
            p.fill(4);
            m_facade.openCommand();
            m_facade.append(p.file(0), p.num(1), p.num(2), p.num(3));
            m_facade.redisplay();
            m_facade.commitCommand();
            m_facade.cancelCommand();
        }
        return true;
    case CoreCommand::Macro: {
        QString file = n == 0 ? QStringLiteral("undefined") : p.values[0];
        m_facade.runMacroFile(file, true, false);
        return true;
    }
    case CoreCommand::Filter:
        return filterCommand(p);
    default: // room
        m_facade.cancelCommand();
        // The four numbers count only together: with three or fewer, those given are ignored and
        // zeros are passed.
        if (n <= 3)
            m_facade.room(0, 0, 0, 0, false);
        else
            m_facade.room(p.num(0), p.num(1), p.num(2), p.num(3), false);
        return true;
    }
}

bool CommandParser::filterCommand(Parsed &p)
{
    const int n = p.n();
    // The dialog is needed only when the 21 values are not in the line. Without it the answer is
    // false, which runLine reports as an unknown command.
    if (n != 21 && !builders::hasDialog(QStringLiteral("ViewFilterDialog")))
        return false;
    if (!m_facade.hasActiveDocument())
        return true;
    if (n == 21) {
        QBitArray filter(DocumentCommon::ViewFilterSize, true);
        // Only an argument that is exactly `1` sets its bit; anything else clears it. The loop
        // runs to ViewFilterSize over the 21 arguments, so the two numbers have to be changed
        // together.
        for (int i = 0; i < DocumentCommon::ViewFilterSize; ++i)
            filter.setBit(i, p.args[i] == QLatin1String("1"));
        if (m_active.window()) {
            m_active.window()->setViewFilter(filter);
            m_active.window()->updateViewer();
        }
        m_facade.appendHistory(QStringLiteral("Команда: фильтры\nРезультат: применили фильтры по-умолчанию."));
    } else {
        m_facade.cancelCommand();
        DialogCall call;
        if (builders::runDialog(QStringLiteral("ViewFilterDialog"), call) == 1)
            m_facade.appendHistory(QStringLiteral("Команда: фильтры\nРезультат: применили фильтры из диалогового окна."));
    }
    return true;
}

// Commands whose arguments are coordinates, some with a plane in front. Each picked point makes
// the argument list longer, and its length alone tells which step comes next.
bool CommandParser::pointCommand(Parsed &p, const CoreCommand &entry)
{
    using C = CoreCommand;
    const int n = p.n();
    switch (entry.kind) {
    case C::Circle:
    case C::Disk:
        // No argument: choose the plane. One: the plane is known, so the centre is awaited. Two to
        // four: the centre is padded to three coordinates and the diameter awaited, `circle xy 10
        // 20` being stored as `circle xy 10 20 0`. Five or more: build.
        if (n == 0) {
            m_facade.cancelCommand();
            m_facade.chooseCirclePlane(p.word);
        } else if (n == 1) {
            nextStepAsTyped(p, Mode::CircleCentre);
        } else if (n <= 4) {
            nextStep(p, 4, Mode::CircleDiameter);
        } else {
            modelStep([&] {
                // A disk is the same circle with a face made from it afterwards, in the same
                // command.
                const int tag = m_facade.circle(p.values[0], p.num(1), p.num(2), p.num(3), p.num(4));
                if (entry.kind == C::Disk)
                    completeFace(tag, "Диск");
            }, true);
        }
        return true;
    case C::Circle2:
    case C::Disk2:
        // One to three numbers are the centre, four to six add a point of the axis, and the
        // seventh is the diameter.
        if (!pointSteps(p, Mode::CircleCentre, {{3, 3, Mode::AxisPoint, false}, {6, 6, Mode::AxisCircleDiameter, false}}))
            modelStep([&] {
                const int tag = m_facade.circleAxis(p.nums(0, 7));
                if (entry.kind == C::Disk2)
                    completeFace(tag, "Диск");
            }, true);
        return true;
    case C::Circle3:
    case C::Disk3:
        if (!pointSteps(p, Mode::CircleFirstPoint,
                        {{3, 3, Mode::CircleSecondPoint, false}, {6, 6, Mode::CircleThirdPoint, false}})) {
            // At least seven numbers are there by now; this supplies the rest of the third point.
            p.fill(9);
            modelStep([&] {
                const int tag = m_facade.circleThreePoints(p.nums(0, 9));
                if (entry.kind == C::Disk3)
                    completeFace(tag, "Диск");
            }, true);
        }
        return true;
    case C::Plane:
    case C::Rectangle:
        rectangleCommand(p, entry.kind == C::Plane);
        return true;
    case C::Dim:
        // The two measured points, then where the dimension line goes.
        if (!pointSteps(p, Mode::FirstPoint,
                        {{3, 3, Mode::SecondPoint, false}, {6, 6, Mode::DimensionLine, false}})) {
            p.fill(9);
            m_facade.openCommand();
            // The tag before and after shows whether a dimension was really made; if it is
            // unchanged, there is no new annotation to show.
            const int before = m_facade.lastObjectTag();
            m_facade.dimension(p.nums(0, 9));
            if (m_facade.lastObjectTag() != before)
                m_facade.showPlacedAnnotation(m_facade.lastObjectTag());
            m_facade.redisplay();
            m_facade.commitCommand();
            m_facade.cancelCommand();
        }
        return true;
    case C::Distance:
        // Measuring opens no command on the document, unlike the building cases above.
        if (!pointSteps(p, Mode::FirstPoint, {{3, 3, Mode::SecondPoint, false}})) {
            p.fill(6);
            m_facade.measureDistance(p.num(0), p.num(1), p.num(2), p.num(3), p.num(4), p.num(5));
            m_facade.cancelCommand();
        }
        return true;
    default: // angle
        // Three points in this order: the vertex, then one on each side of the angle.
        if (!pointSteps(p, Mode::AngleVertex, {{3, 3, Mode::AngleFirstSide, false}, {6, 6, Mode::AngleSecondSide, false}})) {
            p.fill(9);
            m_facade.measureAngle(p.num(0), p.num(1), p.num(2), p.num(3), p.num(4), p.num(5), p.num(6), p.num(7), p.num(8),
                         false);
            m_facade.cancelCommand();
        }
        return true;
    }
}

// The arguments are the plane and two opposite corners, seven in all. One argument awaits the
// first corner, two to four pad it and await the second, and five or more build.
void CommandParser::rectangleCommand(Parsed &p, bool plane)
{
    const int n = p.n();
    if (n == 0) {
        m_facade.cancelCommand();
        m_facade.chooseRectanglePlane(p.word);
    } else if (n == 1) {
        nextStep(p, 1, Mode::RectangleFirst);
    } else if (n <= 4) {
        nextStep(p, 4, Mode::RectangleSecond);
    } else {
        // Padded before the corner is corrected, because the lines below write to index 6 at most.
        // For `rectangle xy 0 0 5 100 50` the second corner is first 100 50 0; its z is then taken
        // from the first corner, which gives 100 50 5.
        p.fill(7);
        // The rectangle lies in a plane parallel to the named one.
        if (p.args[0] == QLatin1String("xy"))
            p.values[6] = p.values[3];
        else if (p.args[0] == QLatin1String("xz"))
            p.values[5] = p.values[2];
        else
            p.values[4] = p.values[1];
        modelStep([&] {
            const int tag = m_facade.rectangle(p.nums(1, 6));
            if (plane)
                completeFace(tag, "Плоскость");
        }, true);
    }
}

// Commands on existing objects, whose arguments are mainly names. A branch either stores the next
// step, builds or opens a dialog; the function accepts any number of arguments.
bool CommandParser::objectCommand(Parsed &p, const CoreCommand &entry)
{
    using C = CoreCommand;
    const int n = p.n();
    switch (entry.kind) {
    case C::PathLast:
        m_facade.pathFromLast(false);
        break;
    case C::Spline:
    case C::Bezier:
        if (n == 0) {
            // The same steps as startStep, with openCommand put in after the cancel.
            m_facade.cancelCommand();
            m_facade.openCommand(); // stays open while the points are picked
            m_facade.setInteractionMode(entry.mode);
            setPendingCommand(p.word);
        } else if (entry.kind == C::Spline) {
            modelStep([&] { m_facade.spline(p.names()); }, true);
        } else {
            modelStep([&] { m_facade.bezier(p.names()); }, true);
        }
        break;
    case C::EditPath:
        if (n == 0) {
            startStep(p, Mode::PathToEdit);
        } else {
            // Nothing in the model changes here: the line is kept and the work goes on in the
            // marker mode.
            setPendingCommand(p.line);
            m_facade.setInteractionMode(Mode::PathMarkers);
        }
        break;
    case C::Fillet2d:
        // Two segments and a radius. With both segments named the radius is asked for, starting at
        // 100; a third argument gives it directly.
        if (n == 0)
            startStep(p, Mode::FirstSegment);
        else if (n == 1)
            nextStepAsTyped(p, Mode::SecondSegment);
        else if (n == 2)
            valueStep(QStringLiteral("Радиус скругления двух отрезков:"), 100,
                      [&](double radius) { m_facade.fillet2d(p.values[0], p.values[1], radius); });
        else
            modelStep([&] { m_facade.fillet2d(p.values[0], p.values[1], p.num(2)); }, false);
        break;
    case C::ModeOnly:
        // These words only switch the mode; arguments after them are ignored.
        m_facade.cancelCommand();
        m_facade.setInteractionMode(entry.mode);
        break;
    // The objects may come with the word or be picked. In both cases the command goes on to wait
    // for the group, and this branch does not change the model.
    case C::AddGroup:
        if (n == 0)
            startStep(p, Mode::GroupObjects);
        else
            nextStepAsTyped(p, Mode::GroupToExtend);
        break;
    case C::Fuse:
    case C::Cut:
    case C::Common:
        if (n == 0) {
            startStep(p, Mode::FirstObject);
        } else if (n == 1) {
            nextStepAsTyped(p, Mode::SecondObject);
        } else {
            // The first name goes in as the first operand, which matters for `cut`. Names after
            // the second are ignored.
            modelStep([&] {
                if (entry.kind == C::Fuse)
                    m_facade.fuse(p.values[0], p.values[1]);
                else if (entry.kind == C::Cut)
                    m_facade.cut(p.values[0], p.values[1]);
                else
                    m_facade.common(p.values[0], p.values[1]);
            }, true);
        }
        break;
    default: { // the property dialogs
        if (n == 0) {
            startStep(p, Mode::OneObject);
            break;
        }
        // The interactive command is ended before the dialog opens. The dialog gets all the names
        // with their quotes off and the root label to look them up under; no command is opened for
        // it here.
        m_facade.cancelCommand();
        DialogCall call;
        call.names = p.values;
        call.root = m_facade.rootLabel();
        builders::runDialog(QLatin1String(entry.extra), call);
        break;
    }
    }
    return true;
}

// A transformation runs under two words. The first gathers the names and stores the second as the
// pending command; the second, with its points filled in, changes the model.
bool CommandParser::transformCommand(Parsed &p, const CoreCommand &entry)
{
    using C = CoreCommand;
    const int n = p.n();
    const bool copy = entry.copies();
    switch (entry.kind) {
    case C::HandOver:
    case C::Rotate:
        if (n == 0)
            startStep(p, Mode::ObjectNames);
        else if (entry.kind == C::Rotate)
            rotationSetUp(p, entry.extra);
        else {
            // `movecopy a b` leaves `movecopywithvec a&b`. The names become one argument, so the
            // coordinates that follow always start at index 1.
            setPendingCommand(QString::fromLatin1(entry.extra) + QLatin1Char(' ') + p.values.join(QLatin1Char('&')));
            m_facade.setInteractionMode(entry.mode);
        }
        return true;
    case C::MoveBy:
    case C::MirrorAt:
        if (n == 0)
            return true;
        // Coordinates left out are 0: `movewithvec a&b 10` moves by 10 0 0.
        p.fill(4);
        modelStep([&] {
            if (entry.kind == C::MoveBy)
                m_facade.moveVector(p.continuationNames(), p.num(1), p.num(2), p.num(3), copy);
            else
                m_facade.mirrorPoint(p.continuationNames(), p.num(1), p.num(2), p.num(3), copy);
        }, true);
        return true;
    case C::MirrorAxis:
        // The names and two points make seven arguments. With fewer, the end of the axis is still
        // awaited.
        if (n <= 6)
            nextStepAsTyped(p, Mode::MirrorAxisEnd);
        else
            modelStep([&] { m_facade.mirrorPlane(p.continuationNames(), p.nums(1, 6), copy); }, true);
        return true;
    case C::RotateAxis:
        if (n == 0)
            return true;
        // Seven arguments are the names and the two points of the axis, as rotationSetUp stores
        // them; the eighth is the angle.
        if (n == 7) {
            nextStepAsTyped(p, Mode::RotationAngle);
            return true;
        }
        p.fill(8);
        modelStep([&] {
            m_facade.rotate(p.continuationNames(), p.num(1), p.num(2), p.num(3), p.num(4), p.num(5), p.num(6), p.num(7), copy);
        }, true);
        return true;
    case C::ScaleAt:
        scaleCommand(p, copy);
        return true;
    default:
        return placementCommand(p, entry);
    }
}

// The names, the fixed point and the factor. With five arguments the factor comes from the line;
// with four or fewer it is asked for, starting at 2.
void CommandParser::scaleCommand(Parsed &p, bool copy)
{
    // Both are read before fill(), which would raise a shorter count to four.
    const int n = p.n();
    const QString objects = p.continuationNames();
    p.fill(4);
    if (n > 4) {
        modelStep([&] { m_facade.scale(objects, p.num(1), p.num(2), p.num(3), p.num(4), copy); }, false);
        return;
    }
    double factor = 2;
    // Asked before modelStep opens its command, so declining leaves the document untouched and
    // only ends the interactive command.
    if (brv::askNumber(m_facade.frameWidget(), QStringLiteral("Введите число"), QStringLiteral("Коэффициент масштабирования:"),
                       &factor, 0, 10000, 2))
        modelStep([&] { m_facade.scale(objects, p.num(1), p.num(2), p.num(3), factor, copy); }, false);
    else
        m_facade.cancelCommand();
}

bool CommandParser::placementCommand(Parsed &p, const CoreCommand &entry)
{
    const int n = p.n();
    if (entry.kind == CoreCommand::Place) {
        if (n == 0) {
            startStep(p, Mode::ObjectToPlace);
        } else {
            DialogCall call;
            // The arguments decide only that the operation starts; they are not passed on. The
            // value handed over is 0, where the `addProto` command passes an object's tag.
            call.values = {0};
            builders::runDialog(QLatin1String(entry.extra), call);
        }
        return true;
    }
    // The object to be replaced comes first, its replacement second, both as numbers and not as
    // names.
    if (n == 0) {
        startStep(p, Mode::ObjectToReplace);
    } else if (n == 1) {
        nextStepAsTyped(p, Mode::ReplacingObject);
    } else if (n == 2) {
        if (!m_facade.hasActiveDocument())
            return true;
        m_facade.openCommand();
        // The command is committed whether or not the replacement took place; the result only
        // decides on the message. An argument that is not a whole number is read as 0.
        const bool replaced = m_facade.replaceObject(p.values[0].toInt(), p.values[1].toInt());
        m_facade.commitCommand();
        if (!replaced)
            m_history.history(QStringLiteral("replaceobject"),
                    QStringLiteral("объект не заменен: заменяющий объект не найден, совпадает с заменяемым "
                                   "или входит в его группу."));
        if (m_active.window()) {
            m_active.window()->unselectAll();
            m_active.window()->applyViewFilter();
            m_active.window()->unselectAll();
        }
        m_facade.cancelCommand();
    } else {
        // More than two numbers are not accepted, and runLine reports the line as an unknown
        // command.
        return false;
    }
    return true;
}
