// The object operations of the command facade: each one supplies the active document's
// root label, a free object name, the object index and the fixed colours of text commands
// to one builder, marks the document window modified and writes the builder's log line to
// the command history. Solids and surfaces of text commands take the standard appearance
// (material colour 190, 190, 190, material 0, no texture, scales and repeats 1, black
// edges), which the registered builders apply; curves are black.

#include "editor/core/macroanalizer.h"

#include "common/prompts.h"
#include "editor/core/commandregistry.h"
#include "editor/core/documentcommon.h"
#include "editor/core/objectgeometry.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"

#include <cmath>

// The call carries values both ways: the caller fills in the operands, this method adds root,
// index and name, and the builder leaves its results in the same object. Callers that need more
// than the returned tag read them afterwards, as booleanOperation does with done and append with
// tags. Without an active document the result is 0 and nothing reaches the history.
int MacroAnalizer::build(const char *id, const QString &command, const QString &base, BuilderCall &call,
                         bool withIndex)
{
    if (!hasActiveDocument())
        return 0;
    call.root = rootLabel();
    if (withIndex)
        call.indexTags = objectTags();
    // An empty base leaves call.name as the caller set it. The boolean operations, the transforms,
    // scale and append pass one, so no free name is looked up for them.
    if (!base.isEmpty())
        call.name = findFreeName(base);
    const QString log = commands::run(QLatin1String(id), call);
    markModified();
    history(command, log);
    return call.tag;
}

// The history word, the name base and the need for an index come from the command's description,
// so they are not repeated in the methods below. An id without a description gives 0, the same
// result as a missing document, before call is changed.
int MacroAnalizer::buildCommand(const char *id, BuilderCall &call)
{
    const CommandDescription *command = commands::byId(QLatin1String(id));
    if (!command)
        return 0;
    return build(id, command->historyWord, command->nameBase, call, command->withIndex);
}

// Packs plain arguments for commands that need nothing back but the tag, since the BuilderCall
// ends with this method. A fillet2d of radius 5 on A and B, for instance, sends numbers {5}, text
// A and text2 B.
int MacroAnalizer::buildCommand(const char *id, const QVector<double> &numbers, const QString &text,
                                const QString &second)
{
    BuilderCall call;
    call.numbers = numbers;
    call.text = text;
    call.text2 = second;
    return buildCommand(id, call);
}

int MacroAnalizer::point(const double &x, const double &y, const double &z)
{
    return buildCommand("point", {x, y, z});
}

void MacroAnalizer::line(const double &x1, const double &y1, const double &z1, const double &x2,
                         const double &y2, const double &z2)
{
    buildCommand("line", {x1, y1, z1, x2, y2, z2});
}

// The fourth number is the diameter, passed on without halving; the plane travels as text.
int MacroAnalizer::circle(const QString &plane, const double &x, const double &y, const double &z,
                          const double &diameter)
{
    return buildCommand("circle", {x, y, z, diameter}, plane);
}

// The values go on as given, so the caller must supply the count and order that the "circle2"
// builder reads. The same holds for the other methods that take a ready vector.
int MacroAnalizer::circleAxis(const QVector<double> &values)
{
    return buildCommand("circle2", values);
}

int MacroAnalizer::circleThreePoints(const QVector<double> &points)
{
    return buildCommand("circle3", points);
}

int MacroAnalizer::rectangle(const QVector<double> &corners)
{
    return buildCommand("rectangle", corners);
}

void MacroAnalizer::box(const QVector<double> &corners)
{
    buildCommand("box", corners);
}

void MacroAnalizer::dimension(const QVector<double> &points)
{
    buildCommand("dim", points);
}

void MacroAnalizer::fillet2d(const QString &line1, const QString &line2, const double &radius)
{
    buildCommand("fillet2d", {radius}, line1, line2);
}

// The names travel as one string and are not split at this level; the builder has to take them
// apart.
void MacroAnalizer::spline(const QString &names)
{
    buildCommand("spline", {}, names);
}

void MacroAnalizer::bezier(const QString &names)
{
    buildCommand("bezier", {}, names);
}

void MacroAnalizer::path(const QString &names)
{
    buildCommand("path", {}, names);
}

void MacroAnalizer::face(const QString &name)
{
    buildCommand("face", {}, name);
}

void MacroAnalizer::group(const QString &names)
{
    buildCommand("group", {}, names);
}

// Bypasses buildCommand because three commands share the builder "boolean" and differ in the
// operation code, the history word and the question. The words arrive as UTF-8 bytes and need
// fromUtf8; read as Latin-1, the way ids are, the Cyrillic would be garbled.
void MacroAnalizer::booleanOperation(int operation, const char *command, const char *question,
                                     const QString &first, const QString &second)
{
    BuilderCall call;
    call.text = first;
    call.text2 = second;
    call.operation = operation;
    build("boolean", QString::fromUtf8(command), QString(), call, true);
    // The question is put only once the builder reports done, so an operation that did not succeed
    // leaves the second operand alone.
    if (!call.done)
        return;
    brv::Message ask;
    ask.kind = brv::PromptKind::Question;
    ask.title = QStringLiteral("Запрос на удаление");
    // The question must end in a space because the name is joined straight to it: common with
    // second B asks "Удалить исходное тело пересечения с именем B?".
    ask.text = QString::fromUtf8(question) + second + QStringLiteral("?");
    ask.buttons = brv::AnswerNo | brv::AnswerYes;
    // Any answer but Yes keeps the operand. The deletion runs as a command of its own, with its
    // own history entry after that of the boolean operation.
    if (brv::ask(ask) == brv::AnswerYes)
        erase(second);
}

void MacroAnalizer::fuse(const QString &first, const QString &second)
{
    booleanOperation(1, "объединить", "Удалить исходное тело объединения с именем ", first, second);
}

void MacroAnalizer::cut(const QString &first, const QString &second)
{
    booleanOperation(2, "вычесть", "Удалить исходное тело вычитания с именем ", first, second);
}

void MacroAnalizer::common(const QString &first, const QString &second)
{
    booleanOperation(3, "пересечение", "Удалить исходное тело пересечения с именем ", first, second);
}

// Unlike fuse, cut and common, this takes the plain command route, so no deletion of an operand is
// offered.
void MacroAnalizer::section(const QString &first, const QString &second)
{
    buildCommand("section", {}, first, second);
}

void MacroAnalizer::erase(const QString &names)
{
    buildCommand("erase", {}, names);
}

// Common route of the move, the rotation and both mirrors, which run with the object index and
// without a new name. The meaning of numbers depends on id, so each caller fixes the order its
// builder reads.
void MacroAnalizer::transform(const char *id, const char *command, const QString &names,
                              const QVector<double> &numbers, const bool &copy)
{
    BuilderCall call;
    call.text = names;
    call.numbers = numbers;
    call.copy = copy;
    build(id, QString::fromUtf8(command), QString(), call, true);
}

// Does not go through transform, because its builder is run without the object index. The factor
// follows the three coordinates as the fourth number.
void MacroAnalizer::scale(const QString &names, const double &x, const double &y, const double &z,
                          const double &factor, const bool &copy)
{
    BuilderCall call;
    call.text = names;
    call.numbers = {x, y, z, factor};
    call.copy = copy;
    build("scale", QStringLiteral("Масштаб"), QString(), call, false);
}

void MacroAnalizer::moveVector(const QString &names, const double &dx, const double &dy, const double &dz,
                               const bool &copy)
{
    transform("moveVector", "сдвиг", names, {dx, dy, dz}, copy);
}

// Seven numbers are sent: the two points of the axis, then the angle, which is passed on without
// any unit conversion.
void MacroAnalizer::rotate(const QString &names, const double &x1, const double &y1, const double &z1,
                           const double &x2, const double &y2, const double &z2, const double &angle,
                           const bool &copy)
{
    transform("rotateAxis", "Поворот", names, {x1, y1, z1, x2, y2, z2, angle}, copy);
}

void MacroAnalizer::mirrorPoint(const QString &names, const double &x, const double &y, const double &z,
                                const bool &copy)
{
    transform("mirrorPoint", "Симметрия", names, {x, y, z}, copy);
}

// Shares the history word with mirrorPoint, so only the builder's log can tell the two apart in
// the history.
void MacroAnalizer::mirrorPlane(const QString &names, const QVector<double> &axis, const bool &copy)
{
    transform("mirrorPlane", "Симметрия", names, axis, copy);
}

// A quiet call opens and commits no command and shows no message, which leaves both to the caller;
// the document is still marked modified and the history written. The result is call.indexTags as
// it stands after the builder has run, or an empty list when nothing was run.
QVector<int> MacroAnalizer::pathFromLast(const bool &quiet)
{
    const CommandDescription *command = commands::byId(QStringLiteral("pathlast"));
    // Both checks stand before openCommand, so this early return cannot leave a command open.
    if (!command || !hasActiveDocument())
        return {};
    BuilderCall call;
    call.root = rootLabel();
    call.indexTags = objectTags();
    if (!quiet)
        openCommand();
    call.name = findFreeName(command->nameBase);
    const QString log = builders::runBuilder(command->builderId, call);
    // Committed before the message is shown, so the command is not held open while the user reads
    // it.
    if (!quiet)
        commitCommand();
    markModified();
    history(command->historyWord, log);
    if (!quiet) {
        brv::Message message;
        message.title = QStringLiteral("Контур по последним");
        message.text = log;
        message.windowIcon = QStringLiteral(":/Tools/Resurs/tools/build_wire.png");
        brv::ask(message);
    }
    return call.indexTags;
}

QVector<int> MacroAnalizer::append(const QString &file, const double &x, const double &y, const double &z)
{
    BuilderCall call;
    call.text = file;
    call.numbers = {x, y, z};
    if (!hasActiveDocument())
        return {};
    build("append", QStringLiteral("добавить"), QString(), call, false);
    return call.tags;
}

// False means one thing only: the sizes were refused. A missing document and a builder that
// returns an empty log both give true, so true does not prove that a room was built.
bool MacroAnalizer::room(const double &sizeX, const double &sizeY, const double &sizeZ, const double &level,
                         const bool &noDialog, QString *refusal)
{
    if (!hasActiveDocument())
        return true;
    // The room dialog's range: larger rooms take minutes and gigabytes to build, and sizes
    // past the integer range cannot be held at all.
    const auto inRange = [](double value, double low) { return value >= low && value <= MaxRoomSize; };
    // NaN fails both comparisons and is refused as well. The level alone may be negative, down to
    // -MaxRoomSize.
    if (!inRange(sizeX, 0) || !inRange(sizeY, 0) || !inRange(sizeZ, 0) || !inRange(level, -MaxRoomSize)) {
        // The first arg fills both places of %1 with the limit; the next four fill %2 to %5 with
        // the sizes and the level.
        const QString text = QStringLiteral("Размеры комнаты задаются от 0 до %1 мм, уровень навески - не дальше %1 мм "
                                            "от пола: %2 %3 %4 %5. Комнату не построили.")
                                 .arg(MaxRoomSize)
                                 .arg(sizeX)
                                 .arg(sizeY)
                                 .arg(sizeZ)
                                 .arg(level);
        if (refusal)
            *refusal = text;
        history(QStringLiteral("комната"), text);
        return false;
    }
    BuilderCall call;
    call.root = rootLabel();
    // Fractions are cut towards zero: 2500.9 becomes 2500 and a level of -150.7 becomes -150.
    call.numbers = {std::trunc(sizeX), std::trunc(sizeY), std::trunc(sizeZ), std::trunc(level)};
    call.noDialog = noDialog;
    openCommand();
    const QString log = builders::runBuilder(QLatin1String(RoomBuilder), call);
    commitCommand();
    // The command is already committed here, so this return leaves nothing open; it skips the
    // redisplay, the modified mark and the history line.
    if (log.isEmpty())
        return true;
    redisplay();
    markModified();
    if (DocumentCommon *window = m_active.window())
        window->fitAllViews();
    history(QStringLiteral("комната"), log);
    return true;
}

// All refusals come before the first change, so false means that both objects are as they were.
// MacroRuns::replaceByMacro relies on this when it reports that the old object was kept.
bool MacroAnalizer::replaceObject(const int &replaced, const int &replacing)
{
    const TDF_Label root = rootLabel();
    const TDF_Label oldObject = objectLabel(root, replaced);
    const TDF_Label newObject = objectLabel(root, replacing);
    if (replaced == replacing || oldObject.IsNull() || newObject.IsNull() || !isObjectLabel(oldObject)
        || !isObjectLabel(newObject))
        return false;
    QVector<int> tree;
    collectGroupTree(oldObject, tree, true);
    // The replacement may not be part of the group being replaced, nor lie under the same
    // top-level object, since the old object is about to be deleted.
    if (tree.contains(replacing) || topLevelObjectLabel(newObject) == topLevelObjectLabel(oldObject))
        return false;
    // The alignment takes its position from the old object and therefore has to precede the
    // deletion.
    alignByContactLines(oldObject, newObject);
    deleteObject(oldObject);
    return true;
}
