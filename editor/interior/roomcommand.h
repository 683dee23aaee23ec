#pragma once
// The room of a document: a "Group" object named "myRoomGroup" marked by "myRoom" at 4/20,
// with the room's outline rectangles, the active level line, a 100 mm grid just outside
// the active wall and one just under the floor. Its data (sizes, hanging level, active
// wall, tags of its parts, wall flags and numbers of the room dialog) live under 4/20.
//
// Sizes are whole millimetres and always passed as width (X), height (Z), depth (Y).
// Wall indices: 0 front (Y = 0), 1 back (Y = depth), 2 left (X = width), 3 right (X = 0).

#include <QString>
#include <QVector>

#include <TDF_Label.hxx>
#include <TopoDS_Compound.hxx>

class RoomCommand
{
public:
    // Tag of the first direct child of root that is a room group; 0 when none.
    int findRoom(const TDF_Label &root);
    // Active wall 0..3 of a room group; 5 when the label is no room.
    int activeWall(const TDF_Label &label);
    bool roomSizes(const TDF_Label &label, int &width, int &height, int &depth);
    bool roomLevel(const TDF_Label &label, int &level);

    // Makes the clicked wall outline the active wall: the level line and the wall grid
    // move there. True when the clicked object belongs to the room. No undo step.
    bool activateWall(const TDF_Label &clicked);

    // The room command: gathers the sizes (room, room parameters, defaults), runs the room
    // dialog when a size is missing and the dialog is allowed, rebuilds the room and has
    // the solid walls built when the dialog asked for them. The values are updated in
    // place. A null string when the dialog was cancelled.
    QString createRoom(const TDF_Label &root, int &width, int &height, int &depth, int &level,
                       const bool &noDialog);

    // Grid lines of one size: the positions 100, 200, ... below size (and size itself
    // when it is no multiple of 100), each marked bold at every 1000 mm.
    static QVector<QPair<int, bool>> gridLines(int size);

    // Light and bold grid objects of a wall and of the floor.
    QVector<int> buildWallGrid(int width, int height, int depth, int wall, const TDF_Label &root);
    QVector<int> buildFloorGrid(int width, int depth, const TDF_Label &root);
    int createGridObject(const TDF_Label &root, const TopoDS_Compound &compound, int grey,
                         const QString &name, int category);

private:
    // Builds the room's objects and group. The old room (roomTag) is removed only after the
    // new one is complete; a failed build removes what it made and keeps the old room.
    bool buildRoomObjects(int width, int height, int depth, int level, int &roomTag, int wall,
                          const TDF_Label &root);
    int buildLevelLine(int width, int depth, int level, int wall, const TDF_Label &root);
    int buildWallGridGroup(int width, int height, int depth, int wall, const TDF_Label &root);
    void removeActiveWallMarks(int gridGroupTag, int levelLineTag, const TDF_Label &room);
};

// The view's click on a highlighted object: activates the wall when the object is a wall
// outline of the room. True when the view must re-apply its filter and redraw.
bool setActiveWall(const TDF_Label &clicked);
