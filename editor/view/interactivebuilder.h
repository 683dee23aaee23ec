#pragma once
// The construction aid of a document window: turns the pointer positions and clicks of the
// interactive command under way into live previews drawn in the interactive context,
// status-bar read-outs, and command lines that complete the step through the command
// facade. Previews are never document objects, never selectable and never undone.

#include <QString>
#include <QVector>

#include <AIS_InteractiveContext.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <AIS_InteractiveObject.hxx>
#include <Quantity_Color.hxx>
#include <TColgp_SequenceOfPnt.hxx>
#include <TopoDS_Shape.hxx>
#include <Graphic3d_Camera.hxx>
#include <TDF_LabelList.hxx>
#include <TDocStd_Document.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax3.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>
#include <gp_XYZ.hxx>

class InteractiveBuilder
{
public:
    explicit InteractiveBuilder(const Handle(AIS_InteractiveContext) &context);
    ~InteractiveBuilder();
    InteractiveBuilder(const InteractiveBuilder &) = delete;
    InteractiveBuilder &operator=(const InteractiveBuilder &) = delete;

    // One preview presentation and whether it is shown.
    struct Slot
    {
        Handle(AIS_InteractiveObject) object;
        bool displayed = false;
    };

    // Removes every preview and forgets the step's state, so that the next command starts
    // from the values of a fresh builder.
    void reset();
    // "X = x   Y = y   Z = z" in the status bar.
    void showCoordinates(const double &x, const double &y, const double &z);
    // The pending command with the point appended runs; the point becomes the last point.
    void completePoint(const double &x, const double &y, const double &z);
    // As completePoint, then the command word with the same point starts the next segment.
    void completeLineEnd(const double &x, const double &y, const double &z);
    // which 1: the first clicked-point marker, 2: the second; each is shown once.
    void markPoint(const double &x, const double &y, const double &z, const int &which);
    // Rubber band from the point the command under way was given last (its last three
    // numbers) to the pointer; nothing before it has one.
    void showLineFromGivenPoint(const double &x, const double &y, const double &z);
    // Angle at the vertex (pending words 1..3) between the first side (words 4..6) and
    // the pointer, read out in the status bar, with the second side drawn.
    void showMeasuredAngle(const double &x, const double &y, const double &z);
    // Rectangle rubber band through four corners in order around it.
    void showWindowRectangle(const gp_Pnt &p1, const gp_Pnt &p2, const gp_Pnt &p3, const gp_Pnt &p4);
    void dropShapePreview();
    // The shape as the step's preview; a null shape (what the builder refuses) removes it.
    void showShapeOrNothing(const TopoDS_Shape &shape);
    // The preview the command under way registered (`previewedBy`) of the numbers it was
    // given so far followed by the pointer's point; nothing where it has none or refuses them.
    void showCommandPreview(const double &x, const double &y, const double &z);

    // ---- curves through several points ---------------------------------------------------
    void showArcThreePoints(const double &x, const double &y, const double &z);
    void showArcCentre(const double &x, const double &y, const double &z);
    void showCircleThreePoints(const double &x, const double &y, const double &z);
    // The curve through the points picked so far and the pointer; nothing before the first.
    void showSplinePreview(const double &x, const double &y, const double &z);
    void showBezierPreview(const double &x, const double &y, const double &z);
    // A highlighted point object, or a new point at the click, goes by name onto the
    // console line; addCurvePoint also keeps its coordinates for the preview.
    void addCurvePoint(const double &x, const double &y, const double &z, const QVector<int> &highlighted);
    void addControlPoint(const double &x, const double &y, const double &z, const QVector<int> &highlighted);
    // The first highlighted spline or Bezier curve by name onto the console line.
    void pickSpline(const QVector<int> &highlighted);
    void pickBezier(const QVector<int> &highlighted);

    // ---- moves, mirrors, rotations, prisms and appended documents --------------------------
    // The objects named by the pending command are gathered on the first move of the step
    // and then only transformed; a click runs the pending command with the last value.
    void showMoveVector(const double &x, const double &y, const double &z, const gp_Lin &ray);
    // Turns the moved objects by 45 degrees about the vertical through their centre.
    void turnMovedObjects();
    void completeMove();
    // A general view (no coordinate of the point exactly 0) also hands the eye ray at the
    // pointer: the point of symmetry is taken at the objects' height, the end of the mirror
    // vector at the height of its start, and a rotation is swept in the plane square to its
    // axis through the objects' centre, so that what turns stays under the pointer.
    void showPointMirror(const double &x, const double &y, const double &z, const gp_Lin &ray);
    void showPlaneMirror(const double &x, const double &y, const double &z, const gp_Lin &ray);
    void showRotation(const double &x, const double &y, const double &z, const gp_Lin &ray);
    // A click runs the command only with a value the previews of this step computed;
    // without one it says so (status bar and history) and the step goes on.
    void completeRotation();
    // In a general view (no coordinate of the point exactly 0) the vector ends where the eye
    // ray meets the plane through the profile's centre that holds the profile's normal and
    // faces the viewer, so that the far end of the prism stays under the pointer. The shape
    // shown is the pending command's registered preview of the profile and the vector.
    void showPrism(const double &x, const double &y, const double &z, const gp_Lin &ray);
    // missing: what the click says when no preview of the step gave a vector or point.
    void completeVector(const QString &missing);
    // The bounds of the named document's objects follow the pointer; false when the
    // document has nothing to insert.
    bool showAppendedDocument(const double &x, const double &y, const double &z);

    // ---- placing furniture and dropped models ----------------------------------------------
    // Starts moving (or copying) the object, a group member with its outermost group; false
    // for walls, floors and the room.
    bool beginPlacement(const int &objectTag, const bool &copy);
    // The placed objects follow the pointer: freely, against the room's walls, against the
    // wall under the pointer or beside the furniture under the pointer.
    void placeAtPointer(const Handle(Graphic3d_Camera) &camera, const gp_Lin &eyeLine, const int &hoveredTag);
    // The placed objects shown where they stand, before the pointer moves them.
    void showPlacedShape();
    // One undo step moves (or copies) the object to where it was shown.
    void finishPlacement(const bool &copy);
    void updateBasePoint();
    void chooseContactSide(const gp_Lin &eyeLine, const TDF_Label &furniture);
    // A model file dragged over a view: opened and placed; dropping inserts copies of its
    // objects (or rebuilds its prototype), leaving inserts nothing.
    void beginDrop(const QString &fileName);
    void cancelDrop();
    void completeDrop();

    // Placement state.
    int placementMode = 0;
    int hangingLevel = 0;
    bool isHanging = false;
    bool nearFirstContact = false;
    double halfWidth = 0;
    gp_Ax3 targetContactAxis;
    gp_Ax3 contactAxis1;
    gp_Ax3 contactAxis0;
    gp_Ax3 wallContactAxisB;
    gp_Ax3 wallContactAxisA;
    TDF_LabelList placedObjects;
    Handle(TDocStd_Document) dropDocument;
    TopoDS_Shape placedShape;

    // ---- sizes of circles, rectangles and solids ----------------------------------------
    // The pointer sets a diameter or a second corner; the preview shows what a click gives
    // and the click runs the pending command with it. Rays are pick rays through the pointer.
    void showCircleDiameter(const gp_Lin &ray);
    void completeDiameter(const gp_Lin &ray);
    void showCircleAxisDiameter(const gp_Lin &ray);
    void completeAxisDiameter(const gp_Lin &ray);
    void showRectangle(const gp_Lin &ray);
    void completeRectangle(const gp_Lin &ray);
    void showCylinderDiameter(const gp_Lin &ray);
    void showSphereDiameter(const double &x, const double &y, const double &z);
    void completeSphereDiameter(const double &x, const double &y, const double &z);
    void showTorusDiameter(const double &x, const double &y, const double &z);
    void completeTorusDiameter(const double &x, const double &y, const double &z);
    void showConeSecondDiameter(const gp_Lin &ray);
    void completeSecondConeDiameter(const gp_Lin &ray);

    const Handle(AIS_InteractiveContext) &context() const { return m_context; }

    // State of the step under way, read and written by the previews and the placement.
    gp_Pln sizePlane;
    bool sizePlaneValid = false;
    Slot firstLine;
    Slot secondLine;
    Slot shapePreview;
    Slot firstMarker;
    Slot secondMarker;
    gp_XYZ previewVector;
    TopoDS_Shape previewSource;
    // The object the pending command names, as the builder finds it, looked up once a step.
    TDF_Label previewObject;
    bool previewObjectFound = false;
    gp_Pnt basePoint;
    gp_Ax1 rotationAxis;
    gp_Dir prismNormal;
    double previewAngle = 1.0;
    // Whether a preview of the step under way computed the value a click sends.
    bool previewValueSet = false;
    // The rotation's arms: the end of the one an axis view measures from; the pivot on the
    // axis and the arm a general view sweeps.
    gp_Pnt rotationArmEnd;
    gp_Pnt rotationPivot;
    gp_Vec rotationArm;
    TColgp_SequenceOfPnt pickedPoints;
    Quantity_Color previewColour;

private:
    // Shows the object in the slot (coloured unless told otherwise).
    void display(Slot &slot, const Handle(AIS_InteractiveObject) &object, bool coloured);
    void remove(Slot &slot);
    void showLine(Slot &slot, const gp_Pnt &from, const gp_Pnt &to);
    void showShape(const TopoDS_Shape &shape);
    // The construction plane of a size step, set once per step.
    void setSizePlane(const gp_Pnt &location, const gp_Pnt &towards);
    // The plane named by the pending command (word 1) through its given point; false
    // without that point.
    bool setCoordinatePlaneAtGivenPoint();
    // Radius measured from the plane's location to the ray's hit on the plane, or from the
    // plane's normal axis when the ray runs along the plane.
    double rayRadius(const gp_Lin &ray) const;
    void showDiameterText(const double &diameter);
    // The pending command's registered preview of its numbers and the diameter, read out.
    void showCommandDiameter(const double &diameter);
    // The circle of radius r in the size plane, or nothing where the circle's builder refuses it.
    void showCircle(const double &r);
    // Compound of the objects named in word 1 of the pending command; null when none.
    TopoDS_Shape gatherNamedObjects(bool withDimensions) const;
    void showTransformed(const gp_Trsf &transformation, bool updateViewer = true);
    // True (and said) when the click of the step has no value to send.
    bool refuseClickWithoutValue(const QString &what);
    void endPlacement();
    // The objects a move took off the screen come back (a move given up).
    void showPlacedObjects();
    // Contact systems of a furniture group (edges 0 and 1, wall-contact segments A and B).
    void readContactData(const TDF_Label &group);
    gp_Trsf wallPlacement(const gp_Lin &eyeLine, const gp_Pnt &viewPoint, const gp_Dir &normal,
                          const TDF_Label &room) const;
    // Against the side of the wall under the pointer that faces the room (the eye without a
    // room), the contact stretch's middle at the pointer, kept within that side and the room.
    gp_Trsf placementAtWall(const gp_Lin &eyeLine, const TDF_Label &wall, const TDF_Label &room) const;
    // Name of the highlighted point object, or of a new point at (x, y, z); the point's
    // coordinates in at.
    QString pointObjectName(const double &x, const double &y, const double &z, const QVector<int> &highlighted,
                            gp_Pnt &at);
    void pickCurve(const QVector<int> &highlighted, const char *driver);
    // The pointer's point after the picked ones; false before the first pick.
    bool previewPoles(const double &x, const double &y, const double &z, TColgp_Array1OfPnt &poles) const;

    Handle(AIS_InteractiveContext) m_context;
};

// Numbers of command lines and read-outs: six significant digits.
QString commandNumber(const double &value);
