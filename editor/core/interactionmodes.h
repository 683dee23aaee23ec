#pragma once
// The steps an interactive command waits for: for each interaction mode the prompt in
// front of the console line, the pick state the active view takes and its cursor. Modes,
// pick states and cursors are named; the tables are keyed by these names.

#include "editor/core/viewcursors.h"

#include <QString>

// The states of a view: what a click, a drag and the pointer passing over it do.
namespace Pick {
enum State : int {
    Rest = 0,
    Zoom = 1,
    WindowZoom = 2,
    Pan = 3,
    Rotation = 4,
    PlaceMove = 5,
    PlaceCopy = 6,
    SewingFace = 7,
    Point = 8,
    LineEnd = 9,
    CircleDiameter = 10,
    AxisCircleDiameter = 11,
    FirstMarkedPoint = 12,
    SecondMarkedPoint = 13,
    CircleThirdPoint = 14,
    ArcThirdPoint = 15,
    RectangleCorner = 16,
    PreviewedPoint = 17, // a point whose step shows the pending command's own preview
    CylinderDiameter = 18,
    SphereDiameter = 19,
    AxisEnd = 20,
    TorusDiameter = 21,
    ConeSecondDiameter = 22,
    ContourPart = 23,
    CoverContour = 24,
    PrismProfile = 25,
    PrismVector = 26,
    NamedObject = 27,
    GroupToEdit = 28,
    GroupToBreak = 29,
    GroupToExtend = 30,
    GroupMember = 31,
    FaceSplit = 32,
    SurfaceBezier = 33,
    BooleanOperand = 34,
    ObjectChoice = 35,
    MoveVector = 36,
    InsertionPoint = 37,
    AngleSide = 38,
    SplinePoint = 39,
    Wall = 40,
    PrototypeToEdit = 41,
    PrototypeGroup = 42,
    MirrorPoint = 43,
    MirrorAxisEnd = 44,
    FilletSegment = 45,
    RotationAngle = 46,
    Export = 47,
    MaterialFill = 48,
    ArcCentreEnd = 49,
    EditableContour = 50,
    ContourMarker = 51,
    SurfaceSpline = 52,
    BezierPoint = 53,
    ControlPoint = 54,
};
} // namespace Pick

// The states are numbered from 0 to the last one without gaps.
constexpr int PickStateCount = Pick::ControlPoint + 1;

// The modes by name.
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
    DimensionLine = 70,
};
} // namespace Mode

constexpr int InteractionModeCount = 71;

struct InteractionMode
{
    Mode::Id mode;
    const char *prompt;    // UTF-8; null: the prompt is left as it is
    Pick::State pickState;
    Cursor::Kind cursor;   // Cursor::Arrow: the default arrow
};

// The mode's entry; null for a number that names no mode.
const InteractionMode *interactionMode(int mode);

// What a waiting step takes from the console: one number (an angle of either sign), one
// diameter (from 0), a point or a vector of up to three coordinates, or names (objects,
// groups, points of a curve, walls) with numbers among them. Every state the views wait in
// is sorted; a state not sorted takes names. The view's description of each pick state
// (editor/view/pickstates.cpp) says the same for its state; its test compares the two.
enum class StepTakes { Number, Diameter, Point, Names };
StepTakes stepTakes(int pickState);

// The console's answer to a waiting step, as the command line takes it. A step that waits
// for one number (a diameter, the angle of a rotation) takes the whole text as one number a
// person writes ("12,5", "1 234,5"); a step that waits for a point takes its coordinates
// separated by semicolons ("1 234,5; 200; 0") or blanks ("100,5 200 0"), each with a decimal
// comma or point, or, without either, separated by commas as the command language writes
// them ("100,200,0", so "7,5" is 7 and 5); missing coordinates are 0. Other steps take names (and numbers) as before, a number
// written with a decimal comma between blanks reaching the command with a point. What is
// no such answer is refused (taken false) with the reason, naming the step.
struct StepAnswer
{
    bool taken = false;
    QString values;  // the arguments appended to the pending command
    QString problem; // why it was refused
};
StepAnswer typedStepAnswer(int pickState, const QString &prompt, const QString &typed);
