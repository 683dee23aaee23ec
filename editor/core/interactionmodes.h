#pragma once
// The steps an interactive command waits for: for each interaction mode 0..69 the prompt
// in front of the console line, the pick state the active view takes and its cursor.

#include <QString>

struct InteractionMode
{
    const char *prompt; // UTF-8; null: the prompt is left as it is
    int pickState;
    int cursor;         // cursorForMode kind: 0 cross-hair, 1 pointing hand; -1 the default arrow
};

// The modes by name; the numbers are those the settings and the views' tables use.
namespace Mode {
enum Id : int {
    PointCoordinates = 0,
    LineStart = 1,
    LineEnd = 2,
    CircleCentre = 3,
    CircleDiameter = 4,
    CircleFirstPoint = 5,
    CircleSecondPoint = 6,
    CircleThirdPoint = 7,
    ArcStart = 8,
    ArcEnd = 9,
    ArcMiddle = 10,
    RectangleFirst = 11,
    RectangleSecond = 12,
    BoxFirst = 13,
    BoxSecond = 14,
    CylinderStart = 15,
    CylinderEnd = 16,
    CylinderDiameter = 17,
    AxisStart = 18,
    AxisEnd = 19,
    ConeFirstDiameter = 20,
    ConeSecondDiameter = 21,
    AxisPoint = 22,
    AxisCircleDiameter = 23,
    SphereDiameter = 24,
    TorusTubeDiameter = 25,
    PathObjects = 26,
    ContourToCover = 27,
    PrismObject = 28,
    PrismVector = 29,
    MirrorAxisEnd = 30,
    GroupObjects = 31,
    FacesOfSolid = 32,
    ExtractFromGroup = 33,
    EraseObjects = 34,
    GroupToEdit = 35,
    GroupToBreak = 36,
    GroupToExtend = 37,
    FirstObject = 38,
    SecondObject = 39,
    OneObject = 40,
    ObjectToEdit = 41,
    ObjectNames = 42,
    MoveVector = 43,
    FirstPoint = 44,
    SecondPoint = 45,
    AngleVertex = 46,
    AngleFirstSide = 47,
    AngleSecondSide = 48,
    InsertionPoint = 49,
    RotationAngle = 50,
    MirrorPoint = 51,
    ActiveWall = 52,
    ObjectToPlace = 53,
    ObjectToReplace = 54,
    ReplacingObject = 55,
    FirstSegment = 56,
    SecondSegment = 57,
    MaterialObjects = 58,
    SplinePoints = 59,
    ArcCentre = 60,
    ArcCentreStart = 61,
    ArcCentreEnd = 62,
    PathToEdit = 63,
    PathMarkers = 64,
    ControlPoints = 65,
    SurfaceSplines = 66,
    SurfaceBeziers = 67,
    BezierPoints = 68,
    SurfacesToSew = 69,
};
} // namespace Mode

constexpr int InteractionModeCount = 70;

// The mode's entry; null for a number outside 0..69.
const InteractionMode *interactionMode(int mode);
