/*
 * Builds the room as a group of ordinary objects: six rectangles, a level line, and grids on the
 * floor and the active wall. Sizes, the active wall and the tags of the parts are stored on the
 * group's label, and later calls find the parts through them. createRoom settles the sizes and
 * hands over to buildRoomObjects, which makes a whole new room before the old one goes.
 * activateWall moves just the level line and the wall grid and writes their new tags back, which
 * the next move depends on.
 */
#include "editor/interior/roomcommand.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/interior/roomdialog.h"
#include "editor/interior/wallcommand.h"
#include "editor/modeling/groupcommand.h"
#include "editor/modeling/linecommand.h"
#include "editor/modeling/modelcommon.h"
#include "editor/modeling/rectanglecommand.h"

#include <QBitArray>

#include <BRep_Builder.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDataStd_IntegerArray.hxx>

#include <cmath>

namespace {

// These numbers are the places of the values on the room's label. Width to GridTag hold one
// integer each, Flags and Numbers hold arrays. FrontTag to RightTag must stay consecutive and in
// this order, because wall 0 to 3 is found as FrontTag + wall.
enum RoomIndex {
    Width = 0, Height = 1, Depth = 2, Level = 3, Active = 4, FrontTag = 5, BackTag = 6,
    LeftTag = 7, RightTag = 8, LineTag = 9, GridTag = 10, Flags = 11, Numbers = 12
};

void writeRoomArray(const TDF_Label &room, int index, const QVector<int> &values)
{
    const TDF_Label label = objectChild(room, {ObjectPath::Attributes, ObjectPath::RoomData, index}, true);
    // Both bounds are inclusive, so six flags take the places 0 to 5. The list must not be empty,
    // or the upper bound would be -1.
    Handle(TDataStd_IntegerArray) array = TDataStd_IntegerArray::Set(label, 0, values.size() - 1);
    for (int i = 0; i < values.size(); ++i)
        array->SetValue(i, values[i]);
}

// The result can be shorter than expected or empty when the room has no such array, so callers
// check its size as they copy.
QVector<int> readRoomArray(const TDF_Label &room, int index)
{
    QVector<int> values;
    integerArrayAt(room, {ObjectPath::Attributes, ObjectPath::RoomData, index}, &values);
    return values;
}

int roomInt(const TDF_Label &room, int index, int fallback)
{
    int value = fallback;
    roomValue(room, index, &value);
    return value;
}

// The edge gets its length from the two points, so the points alone decide the line.
void addLine(TopoDS_Compound &compound, const gp_Pnt &a, const gp_Pnt &b)
{
    TopoDS_Edge edge;
    makeLineEdge(edge, a, b, a.Distance(b));
    BRep_Builder().Add(compound, edge);
}

// Puts every line of one size into the light or the bold compound.
template <typename Ends>
void addGridLines(TopoDS_Compound &light, TopoDS_Compound &bold, int size, Ends ends)
{
    for (const auto &line : RoomCommand::gridLines(size)) {
        const auto points = ends(double(line.first));
        addLine(line.second ? bold : light, points.first, points.second);
    }
}

// Tags with no object behind them are passed over, so a list may name objects that are already
// gone.
void forgetTags(const TDF_Label &root, const QVector<int> &tags)
{
    for (int tag : tags) {
        const TDF_Label label = objectLabel(root, tag);
        if (!label.IsNull())
            forgetObject(label);
    }
}

} // namespace

// Gives the places of the grid lines, 100 apart, with every tenth one bold. The line that would
// fall on the far edge is left out: 2700 gives 100 to 2600, while 2750 gives 100 to 2700, and 1000
// and 2000 are bold in both. A size below 100, such as 99, gives no lines.
QVector<QPair<int, bool>> RoomCommand::gridLines(int size)
{
    QVector<QPair<int, bool>> lines;
    const int n = std::abs(size) / 100;
    for (int i = 1; i <= n; ++i) {
        if (i == n && 100 * n == size)
            break;
        lines.append({100 * i, i % 10 == 0});
    }
    return lines;
}

int RoomCommand::findRoom(const TDF_Label &root)
{
    // Looks at the direct children alone and takes the first room group; 0 means that there is
    // none.
    for (TDF_ChildIterator it(root, Standard_False); it.More(); it.Next())
        if (driverName(it.Value()) == QLatin1String("Group") && isRoomGroup(it.Value()))
            return it.Value().Tag();
    return 0;
}

int RoomCommand::activeWall(const TDF_Label &label)
{
    // 5 lies outside the wall numbers 0 to 3, so a caller can tell "no active wall" from the front
    // wall, which is 0.
    if (label.IsNull() || !isRoomGroup(label))
        return 5;
    return roomInt(label, Active, 5);
}

bool RoomCommand::roomSizes(const TDF_Label &label, int &width, int &height, int &depth)
{
    if (label.IsNull() || !isRoomGroup(label))
        return false;
    // The caller's own numbers serve as fallbacks, so a value absent from the room leaves its
    // argument unchanged.
    width = roomInt(label, Width, width);
    height = roomInt(label, Height, height);
    depth = roomInt(label, Depth, depth);
    return true;
}

bool RoomCommand::roomLevel(const TDF_Label &label, int &level)
{
    if (label.IsNull() || !isRoomGroup(label))
        return false;
    level = roomInt(label, Level, level);
    return true;
}

int RoomCommand::createGridObject(const TDF_Label &root, const TopoDS_Compound &compound, int grey,
                                  const QString &name, int category)
{
    const TDF_Label object = newObjectLabel(root, QStringLiteral("Path"));
    ::setObjectName(object, name);
    // Colour and selection mode are set twice, once on the object's label and once on the
    // presentation that is displayed below.
    setObjectColour(object, grey, grey, grey);
    setViewFilterCategory(object, category);
    setSelectionMode(object, 1);
    setObjectShape(object, compound);
    Handle(TPrsStd_AISPresentation) presentation = modeling::setShapePresentation(object);
    modeling::setPresentationColour(presentation, grey, grey, grey);
    presentation->SetSelectionMode(1);
    modeling::displayPresentation(presentation);
    return object.Tag();
}

// Draws the grid 1 unit outside the wall, so that it does not lie in the plane of the wall
// rectangle. Walls 0 and 1 are the planes y = -1 and y = D + 1, walls 2 and 3 the planes x = W + 1
// and x = -1. The result is two tags, thin lines first and bold ones second, and either compound
// may be empty in a small room.
QVector<int> RoomCommand::buildWallGrid(int W, int H, int D, int wall, const TDF_Label &root)
{
    TopoDS_Compound light, bold;
    BRep_Builder().MakeCompound(light);
    BRep_Builder().MakeCompound(bold);
    using Ends = QPair<gp_Pnt, gp_Pnt>;
    if (wall == 0 || wall == 1) {
        const double p = wall == 0 ? -1.0 : D + 1.0;
        addGridLines(light, bold, W, [&](double x) { return Ends(gp_Pnt(x, p, -1), gp_Pnt(x, p, H)); });
        addGridLines(light, bold, H, [&](double z) { return Ends(gp_Pnt(W, p, z), gp_Pnt(0, p, z)); });
    } else if (wall == 2 || wall == 3) {
        const double p = wall == 2 ? W + 1.0 : -1.0;
        addGridLines(light, bold, D, [&](double y) { return Ends(gp_Pnt(p, y, -1), gp_Pnt(p, y, H)); });
        addGridLines(light, bold, H, [&](double z) { return Ends(gp_Pnt(p, 0, z), gp_Pnt(p, D, z)); });
    }
    return {createGridObject(root, light, 190, QStringLiteral("WallEasyGrid"), ViewFilterCategory::WallGrid),
            createGridObject(root, bold, 130, QStringLiteral("WallBooldGrid"), ViewFilterCategory::WallGrid)};
}

QVector<int> RoomCommand::buildFloorGrid(int W, int D, const TDF_Label &root)
{
    TopoDS_Compound light, bold;
    BRep_Builder().MakeCompound(light);
    BRep_Builder().MakeCompound(bold);
    using Ends = QPair<gp_Pnt, gp_Pnt>;
    // The whole floor grid lies at z = -1, just under the floor rectangle at z = 0.
    addGridLines(light, bold, W, [&](double x) { return Ends(gp_Pnt(x, 0, -1), gp_Pnt(x, D, -1)); });
    addGridLines(light, bold, D, [&](double y) { return Ends(gp_Pnt(W, y, -1), gp_Pnt(0, y, -1)); });
    return {createGridObject(root, light, 190, QStringLiteral("FloorEasyGrid"), ViewFilterCategory::FloorGrid),
            createGridObject(root, bold, 130, QStringLiteral("FloorBooldGrid"), ViewFilterCategory::FloorGrid)};
}

int RoomCommand::buildLevelLine(int W, int D, int L, int wall, const TDF_Label &root)
{
    // Each row holds factors of W and D for the two ends of the line along one wall. Wall 2 has 1,
    // 0, 1, 1 and so runs from (W, 0) to (W, D) at height L. The index is not checked here, so the
    // caller must pass 0 to 3.
    static const double ends[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 1}, {1, 0, 1, 1}, {0, 0, 0, 1}};
    const double *e = ends[wall];
    int tag = 0;
    LineCommand().createLine(tag, root, e[0] * W, e[1] * D, L, e[2] * W, e[3] * D, L,
                             QStringLiteral("myRoomActiveLevel"), 0, 0, 0, 0, 2);
    return tag;
}

int RoomCommand::buildWallGridGroup(int W, int H, int D, int wall, const TDF_Label &root)
{
    int tag = 0;
    createGroupObject(tag, root, buildWallGrid(W, H, D, wall, root), QStringLiteral("myRoomGridGroup"));
    return tag;
}

// Builds the new room first and removes the old one after every step that can return false, so a
// failure takes back the new objects and leaves the old room standing. roomTag comes in as the old
// room's tag, or 0 for none, and goes out as the tag of the new group.
bool RoomCommand::buildRoomObjects(int W, int H, int D, int L, int &roomTag, int wall, const TDF_Label &root)
{
    QVector<int> made;
    auto failed = [&]() {
        forgetTags(root, made);
        return false;
    };
    struct Outline
    {
        const char *name;
        double x1, y1, z1, x2, y2, z2;
        int selection, category;
    };
    // The order counts: made[2] to made[5] are later stored as the front, back, left and right
    // wall. Each rectangle is given by two opposite corners, and the left wall is the one at x =
    // W, the right one at x = 0.
    const Outline outlines[6] = {
        {"myRoomFloor", 0, 0, 0, double(W), double(D), 0, 1, 5},
        {"myRoomTop", 0, 0, double(H), double(W), double(D), double(H), 1, 1},
        {"myRoomFrontWall", 0, 0, 0, double(W), 0, double(H), 0, 1},
        {"myRoomBackWall", 0, double(D), 0, double(W), double(D), double(H), 0, 1},
        {"myRoomLeftWall", double(W), 0, 0, double(W), double(D), double(H), 0, 1},
        {"myRoomRightWall", 0, 0, 0, 0, double(D), double(H), 0, 1}};
    for (const Outline &o : outlines) {
        int tag = 0;
        RectangleCommand().createRectangle(tag, root, o.x1, o.y1, o.z1, o.x2, o.y2, o.z2,
                                           QString::fromLatin1(o.name), 0, 0, 0, o.selection, o.category);
        if (tag == 0)
            return failed();
        made << tag;
    }
    // This check has to come before buildLevelLine, which uses the wall as an index into its
    // table.
    if (wall < 0 || wall > 3)
        return failed();
    const int line = buildLevelLine(W, D, L, wall, root);
    if (line == 0)
        return failed();
    made << line;
    const int grid = buildWallGridGroup(W, H, D, wall, root);
    made << grid;
    int floorGrid = 0;
    createGroupObject(floorGrid, root, buildFloorGrid(W, D, root), QStringLiteral("myRoomFloorGridGroup"));
    made << floorGrid;

    if (roomTag != 0) {
        QVector<int> old;
        // The old group's tree is collected in full before anything is forgotten, because it is
        // read from the objects that are about to go.
        collectGroupTree(objectLabel(root, roomTag), old, true);
        forgetTags(root, old);
    }
    createGroupObject(roomTag, root, made, QStringLiteral("myRoomGroup"));
    const TDF_Label room = objectLabel(root, roomTag);
    setRoomMarker(room);
    // The position in this list is the RoomIndex of the value, from Width = 0 to GridTag = 10. The
    // floor grid's tag is not among them, since changing the active wall does not touch that grid.
    const int values[11] = {W, H, D, L, wall, made[2], made[3], made[4], made[5], line, grid};
    for (int i = 0; i < 11; ++i)
        setRoomValue(room, i, values[i]);
    return true;
}

void RoomCommand::removeActiveWallMarks(int gridGroupTag, int levelLineTag, const TDF_Label &room)
{
    const TDF_Label root = room.Father();
    // The marks leave the room's member list before their objects are forgotten, so the group does
    // not keep tags that lead nowhere. The grid is a group itself, so its members are collected
    // and removed with it.
    removeGroupMembers(room, {gridGroupTag, levelLineTag});
    QVector<int> tags;
    const TDF_Label grid = objectLabel(root, gridGroupTag);
    if (!grid.IsNull())
        collectGroupTree(grid, tags, true);
    tags << levelLineTag;
    forgetTags(root, tags);
}

bool RoomCommand::activateWall(const TDF_Label &clicked)
{
    if (clicked.IsNull())
        return false;
    const int owner = ownerGroupTag(clicked);
    if (owner == 0)
        return false;
    // The room and its parts are siblings under the same root, so the parent of the clicked label
    // is where tags are looked up.
    const TDF_Label root = clicked.Father();
    const TDF_Label room = objectLabel(root, owner);
    if (room.IsNull() || !isRoomGroup(room))
        return false;
    int v[11];
    for (int i = 0; i < 11; ++i)
        v[i] = roomInt(room, i, 0);
    int wall = -1;
    // Turns the clicked tag into a wall number: a click on the object stored under LeftTag = 7
    // matches at i = 2. Floor, ceiling and other members match nothing and leave -1.
    for (int i = 0; i < 4; ++i)
        if (v[FrontTag + i] == clicked.Tag())
            wall = i;
    // A click on another part of the room keeps the active wall. The line and grid are entered as
    // members again with the values just read, and the call counts as done.
    if (wall < 0) {
        addGroupMembers(room, {v[LineTag], v[GridTag]});
        setRoomValue(room, Active, v[Active]);
        setRoomValue(room, LineTag, v[LineTag]);
        setRoomValue(room, GridTag, v[GridTag]);
        return true;
    }
    if (wall == v[Active])
        return true;
    removeActiveWallMarks(v[GridTag], v[LineTag], room);
    const int line = buildLevelLine(v[Width], v[Depth], v[Level], wall, root);
    if (line == 0)
        return false;
    const int grid = buildWallGridGroup(v[Width], v[Height], v[Depth], wall, root);
    if (grid == 0)
        return false;
    // The new tags have to be stored along with the wall, because the next change removes the
    // marks by these tags.
    addGroupMembers(room, {line, grid});
    setRoomValue(room, Active, wall);
    setRoomValue(room, LineTag, line);
    setRoomValue(room, GridTag, grid);
    return true;
}

// Sizes that are all at least 1 build the room at once, without a dialog and with the front wall
// active. Otherwise missing sizes are filled in first, and then the room is built directly with
// noDialog or after the dialog is accepted. The returned text is the log line; it is empty when
// the user cancels. W, H, D and L are references, so the caller sees the sizes finally used.
QString RoomCommand::createRoom(const TDF_Label &root, int &W, int &H, int &D, int &L, const bool &noDialog)
{
    int roomTag = findRoom(root);
    int wall = 0;
    const QString built = QStringLiteral("Создали комнату по размерам: %1 %2 %3. Уров нав: %4");
    // The values are read when the lambda is called, so the text shows the sizes after all filling
    // in.
    auto logLine = [&]() { return built.arg(W).arg(H).arg(D).arg(L); };
    const QString failure = QStringLiteral("Не удалось построить комнату по размерам: %1 %2 %3.");
    if (W >= 1 && H >= 1 && D >= 1) {
        if (!buildRoomObjects(W, H, D, L, roomTag, 0, root))
            return failure.arg(W).arg(H).arg(D);
        return logLine();
    }
    const TDF_Label room = roomTag ? objectLabel(root, roomTag) : TDF_Label();
    // For the dialog an existing room supplies the starting sizes in place of the arguments, and
    // its active wall is kept for the rebuilt room.
    if (!noDialog && roomTag) {
        W = roomInt(room, Width, 3000);
        H = roomInt(room, Height, 2400);
        D = roomInt(room, Depth, 2000);
        L = roomInt(room, Level, 2130);
        wall = activeWall(room);
    }
    if (W == 0 || H == 0 || D == 0) {
        const RoomParameter *parameters = roomParameters();
        for (int i = 0; parameters && i < roomParameterCount(); ++i) {
            // Parameters are stored as reals and rounded to the nearest whole number, so 2499.6
            // becomes 2500. Each one fills its size just when that is still 0; a call with W =
            // 3000 and H = 0 keeps the 3000 and takes the height from RoomID 3.
            const int value = int(std::lround(parameters[i].Par));
            switch (parameters[i].RoomID) {
            case 1: if (W == 0) W = value; break;
            case 3: if (H == 0) H = value; break;
            case 2: if (D == 0) D = value; break;
            case 200: if (L == 0) L = value; break;
            default: break;
            }
        }
        // These sizes serve when the parameter table is missing or has no value for a size. The
        // level has no such last resort and may stay 0.
        if (W == 0) W = 2700;
        if (H == 0) H = 2400;
        if (D == 0) D = 1500;
    }
    if (noDialog) {
        if (!buildRoomObjects(W, H, D, L, roomTag, wall, root))
            return failure.arg(W).arg(H).arg(D);
        return logLine();
    }
    QBitArray flags(6);
    QVector<int> numbers(16, 0);
    if (roomTag) {
        // The old flags and numbers must be read before buildRoomObjects, which forgets the old
        // room and its data. The size checks leave missing entries at false and 0.
        const QVector<int> oldFlags = readRoomArray(room, Flags);
        for (int i = 0; i < 6 && i < oldFlags.size(); ++i)
            flags.setBit(i, oldFlags[i] == 1);
        const QVector<int> oldNumbers = readRoomArray(room, Numbers);
        for (int i = 0; i < 16 && i < oldNumbers.size(); ++i)
            numbers[i] = oldNumbers[i];
    }
    // The dialog works on these variables through pointers, so after it is accepted they hold the
    // user's choices.
    RoomDialog *dialog = new RoomDialog(nullptr, &W, &H, &D, &L, &flags, &numbers);
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    if (!buildRoomObjects(W, H, D, L, roomTag, wall, root))
        return failure.arg(W).arg(H).arg(D);
    // Walls are made and the choices stored just when at least one flag is set. With none set the
    // new room has no such arrays, and the next dialog starts with empty flags and zeros.
    if (flags.count(true) > 0) {
        WallCommand().createWalls(W, H, D, flags, numbers, root);
        // The label is looked up again by the new tag, since room still refers to the group that
        // has been replaced.
        const TDF_Label newRoom = objectLabel(root, roomTag);
        QVector<int> bits(6);
        for (int i = 0; i < 6; ++i)
            bits[i] = flags.testBit(i) ? 1 : 0;
        writeRoomArray(newRoom, Flags, bits);
        writeRoomArray(newRoom, Numbers, numbers);
    }
    return QStringLiteral("Построение комнаты с диалоговым окном.");
}

bool setActiveWall(const TDF_Label &clicked)
{
    return RoomCommand().activateWall(clicked);
}
