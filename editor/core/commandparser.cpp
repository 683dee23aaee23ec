// The text-command language: MacroAnalizer::executeLine normalises a command line, finds
// its word and either runs the command or stores the pending command and the interaction
// mode of the next step. An interactive command keeps no state of its own: each completed
// step calls executeLine again with the pending command and the new values, and the branch
// taken depends on the number of arguments alone.

#include "editor/core/macroanalizer.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/commandregistry.h"
#include "editor/core/documentcommon.h"
#include "editor/core/documentview.h"
#include "editor/core/editorframe.h"

#include <QBitArray>
#include <QFile>
#include <QHash>
#include <QInputDialog>
#include <QRegularExpression>

#include <cmath>
#include <functional>

namespace {

// Quoted parts of a line ("a b, c//d" with "" for a quote) stand in for one word and
// keep their blanks, commas, "//" and "&". While the line is normalised they are held as
// markers of control characters and digits, which no normalisation step touches.
const QChar QuoteMark(0x1);

QString protectQuotes(const QString &line, QStringList &quoted)
{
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
    out += line.midRef(from);
    return out;
}

// The text with its markers back as typed (asValue false) or as the quoted values.
QString restoreQuotes(const QString &text, const QStringList &quoted, bool asValue)
{
    if (!text.contains(QuoteMark))
        return text;
    static const QRegularExpression marker(QStringLiteral("\\x01(\\d+)\\x01"));
    QString out;
    int from = 0;
    auto it = marker.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out += text.midRef(from, match.capturedStart() - from);
        QString part = quoted.value(match.captured(1).toInt());
        if (asValue)
            part = part.mid(1, part.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        out += part;
        from = match.capturedEnd();
    }
    out += text.midRef(from);
    return out;
}

enum class Cmd {
    Open, Append, Save, Macro, Filter,
    Circle, Circle2, Circle3, Disk, Disk2, Disk3, Plane, Rectangle, Dim, Distance, Angle, Room,
    Fillet2d, PathLast, Spline, Bezier, EditPath, EditGroup, AddGroup,
    SolidToFaces, ExtractObjGroup, RemGroup, Fuse, Cut, Common, CenterOfMass, BaseProp,
    Bounding, Inertia,
    Move, MoveWithVec, MoveCopy, MoveCopyWithVec, Rotate, RotateCopy, RotateWithVec, RotateCopyWithVec,
    Mirror, MirrorWithPnt, MirrorCopy, MirrorCopyWithPnt, MirrorAx, MirrorWithAx, MirrorAxCopy,
    MirrorWithAxCopy, Scale, ScaleWithPoint, ScaleCopy, ScaleWithPointCopy, MoveObject, CopyObject,
    ReplaceObject
};

struct CommandEntry
{
    const char *russian; // may be null
    const char *english; // may be null
    Cmd command;
    const char *needs;   // blank-separated builders and dialogs the command cannot work without
};


const CommandEntry Commands[] = {
    {"открыть", "loaddoc", Cmd::Open, ""},
    {"добавить", "append", Cmd::Append, "append"},
    {"сохранить", "savedoc", Cmd::Save, ""},
    {"макро", "macro", Cmd::Macro, "MacroEngine::runFile"},
    {"фильтры", "vifilter", Cmd::Filter, ""},
    {"окружность", "circle", Cmd::Circle, "circle"},
    {"окружность2", "circle2", Cmd::Circle2, "circle2"},
    {"окружность3", "circle3", Cmd::Circle3, "circle3"},
    {"диск", "disk", Cmd::Disk, "circle pathFromObject face"},
    {"диск2", "disk2", Cmd::Disk2, "circle2 pathFromObject face"},
    {"диск3", "disk3", Cmd::Disk3, "circle3 pathFromObject face"},
    {"плоскость", "plane", Cmd::Plane, "rectangle pathFromObject face"},
    {"прямоугольник", "rectangle", Cmd::Rectangle, "rectangle"},
    {"размер", "dim", Cmd::Dim, "dim"},
    {"расстояние", "distance", Cmd::Distance, ""},
    {"угол", "angle", Cmd::Angle, ""},
    {"комната", "room", Cmd::Room, "RoomCommand::createRoom"},
    {"скруглить2", "fillet2d", Cmd::Fillet2d, "fillet2d"},
    {"контурпопосл", "pathlast", Cmd::PathLast, "pathlast"},
    {"сплайн", "spline", Cmd::Spline, "spline"},
    {"безье", "bezier", Cmd::Bezier, "bezier"},
    {"редактконтур", "editpath", Cmd::EditPath, ""},
    {nullptr, "editgroup", Cmd::EditGroup, ""},
    {"добгруппу", "addgroup", Cmd::AddGroup, ""},
    {"извлповерхн", "solidtofaces", Cmd::SolidToFaces, ""},
    {"извлизгруппы", "extractobjgroup", Cmd::ExtractObjGroup, ""},
    {nullptr, "remgroup", Cmd::RemGroup, ""},
    {"объединить", "fuse", Cmd::Fuse, "boolean erase"},
    {"вычесть", "cut", Cmd::Cut, "boolean erase"},
    {"пересечение", "common", Cmd::Common, "boolean erase"},
    {nullptr, "centerofmass", Cmd::CenterOfMass, "CenterOfMassDialog"},
    {nullptr, "baseprop", Cmd::BaseProp, "BasicPropDialog"},
    {nullptr, "bounding", Cmd::Bounding, "GabaritInfoDialog"},
    {nullptr, "inertia", Cmd::Inertia, "InertiaInfoDialog"},
    {"сдвиг", "move", Cmd::Move, "moveVector"},
    {nullptr, "movewithvec", Cmd::MoveWithVec, "moveVector"},
    {"сдвигсдубл", "movecopy", Cmd::MoveCopy, "moveVector"},
    {nullptr, "movecopywithvec", Cmd::MoveCopyWithVec, "moveVector"},
    {"поворот", "rotate", Cmd::Rotate, "rotateAxis centreOfNamedObjects RotateDialog"},
    {"поворотсдубл", "rotatecopy", Cmd::RotateCopy, "rotateAxis centreOfNamedObjects RotateDialog"},
    {nullptr, "rotatewithvec", Cmd::RotateWithVec, "rotateAxis"},
    {nullptr, "rotatecopywithvec", Cmd::RotateCopyWithVec, "rotateAxis"},
    {"симметрия", "mirror", Cmd::Mirror, "mirrorPoint"},
    {nullptr, "mirrorwithpnt", Cmd::MirrorWithPnt, "mirrorPoint"},
    {"симметриясдубл", "mirrorcopy", Cmd::MirrorCopy, "mirrorPoint"},
    {nullptr, "mirrorcopywithpnt", Cmd::MirrorCopyWithPnt, "mirrorPoint"},
    {"симметриявект", "mirrorax", Cmd::MirrorAx, "mirrorPlane"},
    {nullptr, "mirrorwithax", Cmd::MirrorWithAx, "mirrorPlane"},
    {"симметриявектсдубл", "mirroraxcopy", Cmd::MirrorAxCopy, "mirrorPlane"},
    {nullptr, "mirrorwithaxcopy", Cmd::MirrorWithAxCopy, "mirrorPlane"},
    {"масштаб", "scale", Cmd::Scale, "scale"},
    {nullptr, "scalewithpoint", Cmd::ScaleWithPoint, "scale"},
    {"масштабсдубл", "scalecopy", Cmd::ScaleCopy, "scale"},
    {nullptr, "scalewithpointcopy", Cmd::ScaleWithPointCopy, "scale"},
    {nullptr, "moveobject", Cmd::MoveObject, "myBrelvikView::startObjectMove"},
    {nullptr, "copyobject", Cmd::CopyObject, "myBrelvikView::startObjectCopy"},
    {nullptr, "replaceobject", Cmd::ReplaceObject, ""},
};

const CommandEntry *findCommand(const QString &word)
{
    static const QHash<QString, const CommandEntry *> table = [] {
        QHash<QString, const CommandEntry *> words;
        for (const CommandEntry &entry : Commands) {
            for (const char *text : {entry.russian, entry.english})
                if (text)
                    words.insert(QString::fromUtf8(text), &entry);
        }
        return words;
    }();
    return table.value(word, nullptr);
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

struct WholeEntry
{
    const char *words; // blank-separated forms
    Whole command;
    const char *needs;
};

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
    static const QHash<QString, const WholeEntry *> table = [] {
        QHash<QString, const WholeEntry *> words;
        for (const WholeEntry &entry : WholeLineWords)
            for (const QString &word : QString::fromUtf8(entry.words).split(QLatin1Char(' ')))
                words.insert(word, &entry);
        return words;
    }();
    return table.value(line, nullptr);
}

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

// One command line split into its word and arguments.
struct MacroAnalizer::Parsed
{
    QString word;        // the command word, lowered
    QStringList args;    // the arguments as typed (quoted ones with their quotes)
    QStringList values;  // the arguments' values (quotes taken off)
    QVector<bool> quoted;
    QString line;        // the normalised line

    int n() const { return args.size(); }
    void fill(int count)
    {
        while (args.size() < count) {
            args << QStringLiteral("0");
            values << QStringLiteral("0");
            quoted << false;
        }
    }
    double num(int i) const { return values.value(i).toDouble(); }
    QVector<double> nums(int from, int count) const
    {
        QVector<double> out;
        for (int i = from; i < from + count; ++i)
            out << num(i);
        return out;
    }
    QString argumentForm() const { return word + QLatin1Char(' ') + args.join(QLatin1Char(' ')); }
    QString names() const { return values.join(QLatin1Char(' ')); }
    // A file argument: unquoted ones carry their blanks as "&".
    QString file(int i) const
    {
        QString value = values.value(i);
        return quoted.value(i) ? value : value.replace(QLatin1Char('&'), QLatin1Char(' '));
    }
    // The continuation's name list: "&" joins the names into one word.
    QString continuationNames() const { return values.value(0).replace(QLatin1Char('&'), QLatin1Char(' ')); }
};

QString MacroAnalizer::fileArgument(const QString &path)
{
    static const QRegularExpression special(QStringLiteral("[ ,&\"]|//"));
    if (!path.contains(special) && !path.isEmpty())
        return path;
    QString quoted = path;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void MacroAnalizer::executeLine(const QString &line)
{
    QString copy = line;
    executeLine(copy);
}

void MacroAnalizer::executeLine(QString &line)
{
    struct LineDepth
    {
        int &depth;
        explicit LineDepth(int &d) : depth(d) { ++depth; }
        ~LineDepth() { --depth; }
    } lineDepth(m_lineDepth);
    // Menus, view clicks and the console all come here: a failure of the kernel ends the
    // command with its changes dropped and its reason in the history.
    QString failure;
    if (!guardKernelCall([&]() { runLine(line); }, false, &failure)) {
        abortCommand();
        history(line, failure + QStringLiteral(" Команда отменена, документ возвращён к состоянию до её начала."));
    }
}

void MacroAnalizer::runLine(QString &line)
{
    if (runWholeLineWord(line))
        return;
    QStringList quoted;
    QString work = protectQuotes(line, quoted);
    work.replace(QLatin1Char(','), QLatin1Char(' '));
    work = work.trimmed();
    const QStringList parts = work.split(QStringLiteral("//"), Qt::KeepEmptyParts);
    work = parts.first();
    // The comment stays in the status bar after the command, which clears it when it ends.
    const QString comment = parts.size() >= 2 ? restoreQuotes(parts.last(), quoted, false) : QString();
    if (parts.size() >= 2)
        showStatusMessage(comment);
    line = restoreQuotes(work, quoted, false);
    QStringList words = work.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    Parsed parsed;
    parsed.word = restoreQuotes(words.takeFirst(), quoted, true).toLower();
    for (const QString &word : qAsConst(words)) {
        parsed.args << restoreQuotes(word, quoted, false);
        parsed.values << restoreQuotes(word, quoted, true);
        parsed.quoted << word.contains(QuoteMark);
    }
    parsed.line = line;
    // A number that is not finite reaches no builder.
    for (int i = 0; i < parsed.values.size(); ++i) {
        if (!parsed.quoted.value(i) && !std::isfinite(parsed.values.at(i).toDouble())) {
            history(line, QStringLiteral("По таким параметрам не строим: параметр %1 (%2) - не конечное число.")
                              .arg(i + 1)
                              .arg(parsed.values.at(i)));
            return;
        }
    }
    if (!dispatch(parsed)) {
        cancelCommand();
        appendHistory(QStringLiteral("Нет такой команды: ") + line
                      + QStringLiteral(". Обратитесь к справочнику макрокоманд."));
    }
    if (parts.size() >= 2)
        showStatusMessage(comment);
}

bool MacroAnalizer::commandAvailable(const QString &line)
{
    if (const WholeEntry *whole = findWholeLineWord(line))
        return available(whole->needs);
    const QString word = line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toLower();
    if (const CommandDescription *command = describedCommand(word))
        return commands::available(*command);
    const CommandEntry *entry = findCommand(word);
    return entry && available(entry->needs);
}

bool MacroAnalizer::runWholeLineWord(const QString &line)
{
    const WholeEntry *entry = findWholeLineWord(line);
    if (!entry || !available(entry->needs))
        return false;
    QWidget *parent = m_frame ? m_frame->frameWidget() : nullptr;
    DialogCall call;
    switch (entry->command) {
    case Whole::LineWidth: {
        if (!hasActiveDocument() || !m_window)
            break;
        bool ok = false;
        const double width = QInputDialog::getDouble(parent, QStringLiteral("Введите число"),
                                                     QStringLiteral("Укажите толщину линий:"), m_window->lineWidth(),
                                                     0.1, 10.0, 1, &ok);
        if (ok)
            m_window->setLineWidth(width);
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
        if (hasActiveDocument() && builders::runDialog(QStringLiteral("ViewByListDialog"), call) == 1)
            fitallcur();
        break;
    case Whole::EditObjMaterial:
        if (hasActiveDocument() && builders::runDialog(QStringLiteral("EditObjMaterialDialog"), call) == 1)
            setInteractionMode(58);
        break;
    case Whole::ViewByDefault:
        if (hasActiveDocument()) {
            QBitArray filter(DocumentCommon::ViewFilterSize, true);
            for (int bit : {2, 3, 19, 20})
                filter.clearBit(bit);
            if (m_window)
                m_window->setViewFilter(filter);
            viewaxo();
            fitallcur();
        }
        break;
    case Whole::SaveProject:
    case Whole::SaveAndQuit:
        if (hasActiveDocument()) {
            call.values = {entry->command == Whole::SaveProject ? 1.0 : 0.0};
            if (builders::runDialog(QStringLiteral("SaveByListDialog"), call) == 1 && entry->command == Whole::SaveAndQuit)
                closeMainWindow();
        }
        break;
    case Whole::AddProto:
        if (hasActiveDocument() && builders::runDialog(QStringLiteral("AddProtoDialog"), call) == 1) {
            DialogCall move;
            move.values = {double(lastObjectTag())};
            builders::runDialog(QStringLiteral("myBrelvikView::startObjectMove"), move);
        }
        break;
    case Whole::EditProto:
        if (hasActiveDocument()) {
            cancelCommand();
            setInteractionMode(41);
        }
        break;
    case Whole::EditGroupProto:
        if (hasActiveDocument())
            builders::runDialog(QStringLiteral("GroupEditProtoDialog"), call);
        break;
    case Whole::ActiveWall:
        if (hasActiveDocument())
            setInteractionMode(52);
        break;
    case Whole::Undo: Undo(); break;
    case Whole::Redo: Redo(); break;
    case Whole::LineOff: showWireframe(); break;
    case Whole::LineOn: showHiddenLines(); break;
    case Whole::Textured: showTextured(); break;
    case Whole::Clear: clear(); break;
    case Whole::New: newDocument(true); break;
    case Whole::Quit: closeMainWindow(); break;
    case Whole::About: about(); break;
    case Whole::Version: version(); break;
    case Whole::CloseDoc: closeDocument(false); break;
    case Whole::FitAll: fitall(); break;
    case Whole::FitAllCur: fitallcur(); break;
    case Whole::Axo: viewaxo(); break;
    case Whole::Front: viewfront(); break;
    case Whole::Top: viewtop(); break;
    case Whole::Right: viewright(); break;
    case Whole::Left: viewleft(); break;
    case Whole::Back: viewback(); break;
    case Whole::Bottom: viewbottom(); break;
    case Whole::Tile: wtile(); break;
    case Whole::Cascade: wcascade(); break;
    case Whole::LastRelease: notImplemented(); break;
    case Whole::Reserved1: reservedCommand1(); break;
    case Whole::Reserved2: reservedCommand2(); break;
    case Whole::Reserved3: reservedCommand3(); break;
    }
    return true;
}

void MacroAnalizer::completeFace(int tag, const char *base)
{
    if (tag == 0)
        return;
    BuilderCall contour;
    contour.root = rootLabel();
    contour.name = findFreeName(QString::fromUtf8(base));
    contour.numbers = {double(tag)};
    commands::run(QStringLiteral("pathFromObject"), contour);
    if (contour.tag != 0)
        face(contour.name);
}

void MacroAnalizer::rotationSetUp(Parsed &p, const char *continuation)
{
    DialogCall centre;
    centre.names = p.values;
    centre.root = rootLabel();
    if (builders::runDialog(QStringLiteral("centreOfNamedObjects"), centre) != 1 || centre.values.size() < 3) {
        appendHistory(QStringLiteral("Команда: поворот\nРезультат: не смогли найти геометрический центр для выбранных объектов."));
        cancelCommand();
        return;
    }
    QVector<double> axis = centre.values.mid(0, 3);
    const double cx = axis[0], cy = axis[1], cz = axis[2];
    appendHistory(QStringLiteral("Нашли геометрический центр: ") + QString::number(cx, 'f', 2) + QStringLiteral("; ")
                  + QString::number(cy, 'f', 2) + QStringLiteral("; ") + QString::number(cz, 'f', 2));
    double px = 1, py = 1, pz = 1;
    if (DocumentView *view = activeView())
        view->projection(px, py, pz);
    if (px == 0.0 && pz == 0.0) {
        axis << cx << cy + 1 << cz;
    } else if (px == 0.0 && pz != 0.0 && py == 0.0) {
        axis << cx << cy << cz + 1;
    } else if (px != 0.0 && py == 0.0 && pz == 0.0) {
        axis << cx + 1 << cy << cz;
    } else {
        DialogCall choice;
        choice.values = axis;
        builders::runDialog(QStringLiteral("RotateDialog"), choice);
        axis = choice.values;
    }
    if (axis.size() <= 5) {
        appendHistory(QStringLiteral("Команда: поворот\nРезультат: не известно в какой плоскости вращать объекты, прерываюсь."));
        cancelCommand();
        return;
    }
    QStringList numbers;
    for (int i = 0; i < 6; ++i)
        numbers << number(axis[i]);
    setPendingCommand(QString::fromLatin1(continuation) + QLatin1Char(' ') + p.values.join(QLatin1Char('&'))
                      + QLatin1Char(' ') + numbers.join(QLatin1Char(' ')));
    setInteractionMode(50);
}

// The steps every command shares.
void MacroAnalizer::startStep(Parsed &p, int mode)
{
    cancelCommand();
    setInteractionMode(mode);
    setPendingCommand(p.word);
}

void MacroAnalizer::nextStep(Parsed &p, int fill, int mode)
{
    p.fill(fill);
    setInteractionMode(mode);
    setPendingCommand(p.argumentForm());
}

void MacroAnalizer::nextStepAsTyped(Parsed &p, int mode)
{
    setInteractionMode(mode);
    setPendingCommand(p.line);
}

void MacroAnalizer::modelStep(const std::function<void()> &operation, bool redisplayAfter)
{
    openCommand();
    operation();
    commitCommand();
    if (redisplayAfter)
        redisplay();
    cancelCommand();
}

bool MacroAnalizer::pointSteps(Parsed &p, int startMode, const QVector<CommandStep> &steps)
{
    if (p.n() == 0) {
        startStep(p, startMode);
        return true;
    }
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

void MacroAnalizer::valueStep(const QString &label, double initial, const std::function<void(double)> &operation)
{
    bool ok = false;
    const double value = QInputDialog::getDouble(m_frame ? m_frame->frameWidget() : nullptr,
                                                 QStringLiteral("Введите число"), label, initial, 0, 10000, 2, &ok);
    if (ok) {
        openCommand();
        operation(value);
        commitCommand();
    }
    cancelCommand();
}

void MacroAnalizer::surfaceStyleStep(const QString &command, const std::function<void(uchar)> &operation)
{
    DialogCall call;
    builders::runDialog(QStringLiteral("TypeOfSplinedFace"), call);
    if (call.style == 0) {
        appendHistory(QStringLiteral("Команда: ") + command + QStringLiteral("\nРезультат: Команда отменена пользователем."));
        cancelCommand();
        return;
    }
    modelStep([&] { operation(call.style); }, true);
}

void MacroAnalizer::runDescribed(const CommandDescription &d, Parsed &p)
{
    const int n = p.n();
    const auto buildNamed = [&](const QString &names, const QString &second, const QVector<double> &numbers,
                                uchar style) {
        BuilderCall call;
        call.text = names;
        call.text2 = second;
        call.numbers = numbers;
        call.style = style;
        buildCommand(d.id.toLatin1().constData(), call);
    };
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
        if (n > 1) {
            modelStep([&] { buildNamed(p.values[0], p.values[1], {}, 0); }, d.redisplay);
            break;
        }
        if (d.cancelFirst)
            cancelCommand();
        nextStepAsTyped(p, d.nextMode);
        break;
    case CommandForm::NameVector:
        if (n == 1) {
            nextStepAsTyped(p, d.nextMode);
            break;
        }
        p.fill(4);
        modelStep([&] { buildNamed(p.values[0], QString(), p.nums(1, 3), 0); }, d.redisplay);
        break;
    case CommandForm::NameValue:
        if (n == 1)
            valueStep(d.valuePrompt, d.valueInitial, [&](double value) { buildNamed(p.values[0], QString(), {value}, 0); });
        else
            modelStep([&] { buildNamed(p.values[0], QString(), {p.num(1)}, 0); }, d.redisplay);
        break;
    case CommandForm::StyledNames:
        surfaceStyleStep(d.russian, [&](uchar style) { buildNamed(p.names(), QString(), {}, style); });
        break;
    case CommandForm::Points:
    case CommandForm::Special:
        break;
    }
}

bool MacroAnalizer::dispatch(Parsed &p)
{
    if (const CommandDescription *command = describedCommand(p.word)) {
        if (!commands::available(*command))
            return false;
        runDescribed(*command, p);
        return true;
    }
    const CommandEntry *entry = findCommand(p.word);
    if (!entry || !available(entry->needs))
        return false;
    const int n = p.n();
    QWidget *parent = m_frame ? m_frame->frameWidget() : nullptr;

    const auto start = [&](int mode) { startStep(p, mode); };
    const auto stepArgs = [&](int fill, int mode) { nextStep(p, fill, mode); };
    const auto stepLine = [&](int mode) { nextStepAsTyped(p, mode); };
    const auto model = [&](const std::function<void()> &operation, bool redisplayAfter) {
        modelStep(operation, redisplayAfter);
    };
    // Start and intermediate steps of a command of points; false when the final step is due.
    const auto staged = [&](int startMode, std::initializer_list<CommandStep> stages) {
        return pointSteps(p, startMode, stages);
    };
    const auto valueDialog = [&](const char *label, double initial, const std::function<void(double)> &operation) {
        valueStep(QString::fromUtf8(label), initial, operation);
    };
    const auto names = p.names();
    const auto pickObjects = [&](int mode) { // start step of the transformations
        cancelCommand();
        setInteractionMode(mode);
        setPendingCommand(p.word);
    };
    const auto handOver = [&](const char *continuation, int mode) {
        if (n == 0) {
            pickObjects(42);
            return;
        }
        setPendingCommand(QString::fromLatin1(continuation) + QLatin1Char(' ') + p.values.join(QLatin1Char('&')));
        setInteractionMode(mode);
    };
    const bool copy = entry->english && QByteArray(entry->english).contains("copy");
    const auto propertyDialog = [&](const char *dialog) {
        if (n == 0) {
            start(40);
            return;
        }
        cancelCommand();
        DialogCall call;
        call.names = p.values;
        call.root = rootLabel();
        builders::runDialog(QLatin1String(dialog), call);
    };

    switch (entry->command) {
    // ---- documents, macros, view filter -----------------------------------------------------
    case Cmd::Open:
        if (n == 0) {
            cancelCommand();
            if (m_frame)
                m_frame->onOpenDocument();
        } else {
            openDocument(p.file(0), true);
        }
        return true;
    case Cmd::Append:
        if (n == 0) {
            cancelCommand();
            if (m_frame)
                m_frame->onAppendDocument();
        } else if (n == 1) {
            if (QFile::exists(p.file(0))) {
                setInteractionMode(49);
                setPendingCommand(p.word + QLatin1Char(' ') + p.args[0]);
            } else {
                appendHistory(QStringLiteral("Не добавили ни одного объекта. Файл %1 не найден.").arg(p.args[0]));
            }
        } else {
            p.fill(4);
            openCommand();
            append(p.file(0), p.num(1), p.num(2), p.num(3));
            redisplay();
            commitCommand();
            cancelCommand();
        }
        return true;
    case Cmd::Save:
        if (n == 0) {
            cancelCommand();
            if (m_frame)
                m_frame->onSaveDocument();
        } else {
            saveDocument(p.values[0]);
        }
        return true;
    case Cmd::Macro: {
        QString file = n == 0 ? QStringLiteral("undefined") : p.values[0];
        runMacroFile(file, true, false);
        return true;
    }
    case Cmd::Filter:
        if (n != 21 && !builders::hasDialog(QStringLiteral("ViewFilterDialog")))
            return false;
        if (!hasActiveDocument())
            return true;
        if (n == 21) {
            QBitArray filter(DocumentCommon::ViewFilterSize, true);
            for (int i = 0; i < DocumentCommon::ViewFilterSize; ++i)
                filter.setBit(i, p.args[i] == QLatin1String("1"));
            if (m_window) {
                m_window->setViewFilter(filter);
                m_window->updateViewer();
            }
            appendHistory(QStringLiteral("Команда: фильтры\nРезультат: применили фильтры по-умолчанию."));
        } else {
            cancelCommand();
            DialogCall call;
            if (builders::runDialog(QStringLiteral("ViewFilterDialog"), call) == 1)
                appendHistory(QStringLiteral("Команда: фильтры\nРезультат: применили фильтры из диалогового окна."));
        }
        return true;

    // ---- coordinate commands ------------------------------------------------------------------
    case Cmd::Circle:
    case Cmd::Disk:
        if (n == 0) {
            cancelCommand();
            chooseCirclePlane(p.word);
        } else if (n == 1) {
            stepLine(3);
        } else if (n <= 4) {
            stepArgs(4, 4);
        } else {
            model([&] {
                const int tag = circle(p.values[0], p.num(1), p.num(2), p.num(3), p.num(4));
                if (entry->command == Cmd::Disk)
                    completeFace(tag, "Диск");
            }, true);
        }
        return true;
    case Cmd::Circle2:
    case Cmd::Disk2:
        if (!staged(3, {{3, 3, 22, false}, {6, 6, 23, false}}))
            model([&] {
                const int tag = circleAxis(p.nums(0, 7));
                if (entry->command == Cmd::Disk2)
                    completeFace(tag, "Диск");
            }, true);
        return true;
    case Cmd::Circle3:
    case Cmd::Disk3:
        if (!staged(5, {{3, 3, 6, false}, {6, 6, 7, false}})) {
            p.fill(9);
            model([&] {
                const int tag = circleThreePoints(p.nums(0, 9));
                if (entry->command == Cmd::Disk3)
                    completeFace(tag, "Диск");
            }, true);
        }
        return true;
    case Cmd::Plane:
    case Cmd::Rectangle:
        if (n == 0) {
            cancelCommand();
            chooseRectanglePlane(p.word);
        } else if (n == 1) {
            stepArgs(1, 11);
        } else if (n <= 4) {
            stepArgs(4, 12);
        } else {
            p.fill(7);
            // The rectangle lies in a plane parallel to the named one.
            if (p.args[0] == QLatin1String("xy"))
                p.values[6] = p.values[3];
            else if (p.args[0] == QLatin1String("xz"))
                p.values[5] = p.values[2];
            else
                p.values[4] = p.values[1];
            model([&] {
                const int tag = rectangle(p.nums(1, 6));
                if (entry->command == Cmd::Plane)
                    completeFace(tag, "Плоскость");
            }, true);
        }
        return true;
    case Cmd::Dim:
        if (!staged(8, {{3, 3, 9, false}})) {
            p.fill(9);
            openCommand();
            dimension(p.nums(0, 9));
            redisplay();
            commitCommand();
            cancelCommand();
        }
        return true;
    case Cmd::Distance:
        if (!staged(44, {{3, 3, 45, false}})) {
            p.fill(6);
            measureDistance(p.num(0), p.num(1), p.num(2), p.num(3), p.num(4), p.num(5));
            cancelCommand();
        }
        return true;
    case Cmd::Angle:
        if (!staged(46, {{3, 3, 47, false}, {6, 6, 48, false}})) {
            p.fill(9);
            measureAngle(p.num(0), p.num(1), p.num(2), p.num(3), p.num(4), p.num(5), p.num(6), p.num(7), p.num(8),
                         false);
            cancelCommand();
        }
        return true;
    case Cmd::Room:
        cancelCommand();
        if (n <= 3)
            room(0, 0, 0, 0, false);
        else
            room(p.num(0), p.num(1), p.num(2), p.num(3), false);
        return true;

    // ---- commands on named objects ----------------------------------------------------------
    case Cmd::PathLast:
        pathFromLast(false);
        return true;
    case Cmd::Spline:
    case Cmd::Bezier:
        if (n == 0) {
            cancelCommand();
            openCommand(); // stays open while the points are picked
            setInteractionMode(entry->command == Cmd::Spline ? 59 : 68);
            setPendingCommand(p.word);
        } else if (entry->command == Cmd::Spline) {
            model([&] { spline(names); }, true);
        } else {
            model([&] { bezier(names); }, true);
        }
        return true;
    case Cmd::EditPath:
        if (n == 0) {
            start(63);
        } else {
            setPendingCommand(p.line);
            setInteractionMode(64);
        }
        return true;
    case Cmd::Fillet2d:
        if (n == 0)
            start(56);
        else if (n == 1)
            stepLine(57);
        else if (n == 2)
            valueDialog("Радиус скругления двух отрезков:", 100,
                        [&](double radius) { fillet2d(p.values[0], p.values[1], radius); });
        else
            model([&] { fillet2d(p.values[0], p.values[1], p.num(2)); }, false);
        return true;
    case Cmd::EditGroup:
        cancelCommand();
        setInteractionMode(35);
        return true;
    case Cmd::AddGroup:
        if (n == 0)
            start(31);
        else
            stepLine(37);
        return true;
    case Cmd::SolidToFaces:
        cancelCommand();
        setInteractionMode(32);
        return true;
    case Cmd::ExtractObjGroup:
        cancelCommand();
        setInteractionMode(33);
        return true;
    case Cmd::RemGroup:
        cancelCommand();
        setInteractionMode(36);
        return true;
    case Cmd::Fuse:
    case Cmd::Cut:
    case Cmd::Common:
        if (n == 0) {
            start(38);
        } else if (n == 1) {
            stepLine(39);
        } else {
            model([&] {
                switch (entry->command) {
                case Cmd::Fuse: fuse(p.values[0], p.values[1]); break;
                case Cmd::Cut: cut(p.values[0], p.values[1]); break;
                default: common(p.values[0], p.values[1]); break;
                }
            }, true);
        }
        return true;
    case Cmd::CenterOfMass:
        propertyDialog("CenterOfMassDialog");
        return true;
    case Cmd::BaseProp:
        propertyDialog("BasicPropDialog");
        return true;
    case Cmd::Bounding:
        propertyDialog("GabaritInfoDialog");
        return true;
    case Cmd::Inertia:
        propertyDialog("InertiaInfoDialog");
        return true;
    // ---- transformations and placement -------------------------------------------------------
    case Cmd::Move:
        handOver("movewithvec", 43);
        return true;
    case Cmd::MoveCopy:
        handOver("movecopywithvec", 43);
        return true;
    case Cmd::Mirror:
        handOver("mirrorwithpnt", 51);
        return true;
    case Cmd::MirrorCopy:
        handOver("mirrorcopywithpnt", 51);
        return true;
    case Cmd::MirrorAx:
        handOver("mirrorwithax", 18);
        return true;
    case Cmd::MirrorAxCopy:
        handOver("mirrorwithaxcopy", 18);
        return true;
    case Cmd::Scale:
        handOver("scalewithpoint", 0);
        return true;
    case Cmd::ScaleCopy:
        handOver("scalewithpointcopy", 0);
        return true;
    case Cmd::Rotate:
    case Cmd::RotateCopy:
        if (n == 0)
            pickObjects(42);
        else
            rotationSetUp(p, entry->command == Cmd::Rotate ? "rotatewithvec" : "rotatecopywithvec");
        return true;
    case Cmd::MoveWithVec:
    case Cmd::MoveCopyWithVec:
    case Cmd::MirrorWithPnt:
    case Cmd::MirrorCopyWithPnt:
        if (n == 0)
            return true;
        p.fill(4);
        model([&] {
            if (entry->command == Cmd::MoveWithVec || entry->command == Cmd::MoveCopyWithVec)
                moveVector(p.continuationNames(), p.num(1), p.num(2), p.num(3), copy);
            else
                mirrorPoint(p.continuationNames(), p.num(1), p.num(2), p.num(3), copy);
        }, true);
        return true;
    case Cmd::MirrorWithAx:
    case Cmd::MirrorWithAxCopy:
        if (n <= 6)
            stepLine(30);
        else
            model([&] { mirrorPlane(p.continuationNames(), p.nums(1, 6), copy); }, true);
        return true;
    case Cmd::RotateWithVec:
    case Cmd::RotateCopyWithVec:
        if (n == 0)
            return true;
        if (n == 7) {
            stepLine(50);
            return true;
        }
        p.fill(8);
        model([&] {
            rotate(p.continuationNames(), p.num(1), p.num(2), p.num(3), p.num(4), p.num(5), p.num(6), p.num(7), copy);
        }, true);
        return true;
    case Cmd::ScaleWithPoint:
    case Cmd::ScaleWithPointCopy: {
        const QString objects = p.continuationNames();
        p.fill(4);
        if (n <= 4) {
            bool ok = false;
            const double factor = QInputDialog::getDouble(parent, QStringLiteral("Введите число"),
                                                          QStringLiteral("Коэффициент масштабирования:"), 2, 0,
                                                          10000, 2, &ok);
            if (ok)
                model([&] { scale(objects, p.num(1), p.num(2), p.num(3), factor, copy); }, false);
            else
                cancelCommand();
        } else {
            model([&] { scale(objects, p.num(1), p.num(2), p.num(3), p.num(4), copy); }, false);
        }
        return true;
    }
    case Cmd::MoveObject:
    case Cmd::CopyObject:
        if (n == 0) {
            start(53);
        } else {
            DialogCall call;
            call.values = {0};
            builders::runDialog(entry->command == Cmd::MoveObject ? QStringLiteral("myBrelvikView::startObjectMove")
                                                                  : QStringLiteral("myBrelvikView::startObjectCopy"),
                                call);
        }
        return true;
    case Cmd::ReplaceObject:
        if (n == 0) {
            start(54);
        } else if (n == 1) {
            stepLine(55);
        } else if (n == 2) {
            if (!hasActiveDocument())
                return true;
            openCommand();
            const bool replaced = replaceObject(p.values[0].toInt(), p.values[1].toInt());
            commitCommand();
            if (!replaced)
                history(QStringLiteral("replaceobject"),
                        QStringLiteral("объект не заменен: заменяющий объект не найден, совпадает с заменяемым "
                                       "или входит в его группу."));
            if (m_window) {
                m_window->unselectAll();
                m_window->applyViewFilter();
                m_window->unselectAll();
            }
            cancelCommand();
        } else {
            return false;
        }
        return true;
    }
    return false;
}
