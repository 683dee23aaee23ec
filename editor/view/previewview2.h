#pragma once
// The view controller of a document window: what the four views hand on about document
// objects. It keeps the list of highlighted objects and turns it into the context's
// selection, offers the background and object menus, holds the snapping hint, and runs
// the menu actions that work on the highlighted objects.

#include <QObject>
#include <QPoint>
#include <QHash>
#include <QMap>
#include <QMultiHash>
#include <QVector>

#include <AIS_InteractiveContext.hxx>
#include <AIS_ListOfInteractive.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>
#include <Aspect_TypeOfMarker.hxx>
#include <Prs3d_Presentation.hxx>
#include <TDF_Label.hxx>
#include <V3d_View.hxx>

class QAction;
class QMenu;

class PreviewView2 : public QObject
{
    Q_OBJECT
public:
    explicit PreviewView2(const Handle(AIS_InteractiveContext) &context);
    ~PreviewView2() override;

    static constexpr int SketchModeCount = 6;

    // ---- highlighting and selection -----------------------------------------------------
    // The object under the pixel, a group member with its whole outermost group.
    void pickGroup(int x, int y, const Handle(V3d_View) &view);
    // Exactly the object under the pixel.
    void pickSingle(int x, int y, const Handle(V3d_View) &view);
    // Tag of the document object under the pixel; 0 when there is none.
    int objectTagAt(int x, int y, const Handle(V3d_View) &view);
    bool hasHighlighted() const { return !m_highlighted.isEmpty(); }
    const QVector<int> &highlighted() const { return m_highlighted; }
    // Empties the list and unhighlights the displayed objects that are not selected.
    bool clearHighlights();
    // The highlighted objects become the selection.
    void selectHighlighted();
    // Each highlighted object is added to or removed from the selection.
    void toggleHighlighted();
    // Selected group members bring the rest of their group trees into the selection.
    void completeGroupSelection();
    // Deletes the objects selected in the context, as one undo step.
    void deleteSelectedObjects();

    // ---- menus --------------------------------------------------------------------------
    void showObjectMenu(const QPoint &pos);
    void showBackgroundMenu(const QPoint &pos, const Handle(V3d_View) &view);
    QMenu *backgroundMenu() const { return m_backgroundMenu; }
    QMenu *objectMenu() const { return m_objectMenu; }
    QMenu *sketchMenu() const { return m_sketchMenu; }
    QAction *sketchModeAction(int mode) const;
    const Handle(V3d_View) &menuView() const { return m_menuView; }
    // Checks the action of the current snapping mode and gives its icon to the submenu.
    void markSketchMode();
    void unmarkSketchMode();

    // ---- snapping -----------------------------------------------------------------------
    // May move the point onto the candidate of the first highlighted object and show the
    // hint there; true when a candidate is shown.
    bool snapPreview(double &x, double &y, double &z);
    // The point a click takes; false drops the click.
    bool snapClickPoint(double &x, double &y, double &z);
    void showSnapHint(const double &x, const double &y, const double &z, Aspect_TypeOfMarker type);
    void hideSnapHint();
    bool hasSnapHint() const;
    void snapHintPoint(double &x, double &y, double &z) const;
    void switchSnappingOff();

    // ---- contour editing -----------------------------------------------------------------
    // The contour named by the pending command is shown as temporary segments with a marker
    // on each of their points; dragging a marker reshapes the segments that share it.
    void startPathEdit();
    void hoverMarker(int x, int y, const Handle(V3d_View) &view);
    void pressMarker();
    void dragMarker(const gp_Lin &ray);
    void showContourMenu(const QPoint &pos);
    bool pathEditActive() const { return m_pathEditActive; }
    const QMap<int, QString> &segmentKinds() const { return m_segmentKinds; }
    const QHash<int, QVector<double>> &segmentPoints() const { return m_segmentPoints; }
    int markerCount() const { return m_markerPresentations.Size(); }
    // The marker presentation showing the point, null when there is none.
    Handle(AIS_InteractiveObject) markerAt(const gp_Pnt &point) const;

    // Back to rest when the command under way ends.
    void reset();
    // Ray-traced rendering leaves the picture as it is after highlight changes.
    bool rayTracing() const { return m_rayTracing; }
    void setRayTracing(bool on) { m_rayTracing = on; }

    // ---- hints of the steps that wait for objects -----------------------------------------
    // Each shows in the status bar what the highlighted object is and whether it serves the
    // step; those returning bool tell whether it does (the view's tool tip follows it).
    void hintSewingFace();
    void hintContourPart();
    void hintCoverContour();
    void hintPrismProfile();
    bool hintNamedObject();
    void hintGroupChoice();
    bool hintGroupMember();
    bool hintFaceSplit();
    void hintSurfaceBezier();
    void hintSurfaceSpline();
    void hintBooleanOperand();
    bool hintObjectChoice();
    bool hintWall();
    bool hintPrototypeGroup();
    void hintFilletSegment();
    void hintEditableContour();
    void hintSplinePoint(double x, double y, double z);
    void hintBezierPoint(double x, double y, double z);
    void hintPoint(double x, double y, double z);

    // ---- clicks of the steps that wait for objects ----------------------------------------
    // Each acts on the objects the last pointer move highlighted; a click that does not fit
    // the step changes nothing unless said otherwise.
    // Surfaces to sew, curves for a contour: the name goes onto the console line and the
    // object into the selection; a click beside them discards what was collected.
    void chooseSewingFace();
    void chooseContourPart();
    void chooseCoverContour();
    void choosePrismProfile();
    // Objects by name: the name (of a group member: its group's) onto the console line.
    void chooseNamedObject();
    void editGroupAt();
    void disbandGroupAt();
    void addToGroupAt();
    void extractFromGroupAt();
    void splitIntoFacesAt();
    void chooseBooleanOperand();
    void chooseObjectByName();
    void choosePrototypeGroup();
    void chooseFilletSegment();
    void fillWithMaterialAt();
    void chooseEditableContour();
    // Makes the clicked wall of the room the active one.
    void activateWallAt();

    // Turns the highlighted objects by the angle in degrees about the upward axis through
    // the centre of their common bounds.
    void rotateHighlighted(double angle);

public slots:
    // Replaces the contour by the edited segments (a prototype: rebuilds it on them).
    void completePathEdit();
    // Shows the contour as it was.
    void cancelPathEdit();
    // The edit dialog of the first highlighted object (a group member: of its group; a
    // prototype member: the prototype's parameters; a room member: the room), ending the
    // command under way.
    void ConvertClickToProtoEdit();
    void Rotate90();
    void RotateM90();
    void changeSketchMode();
    void ConvertClickToMoveObj(bool withCopy = false);
    void ConvertClickToRotateObj();
    void ConvertClickToMirrorObj();
    void ConvertClickToScaleObj();
    // The properties dialog of the first highlighted object by its kind.
    void EditObject();
    // The active view starts moving or copying the first highlighted object.
    void ConvertClickToProtoMove();
    void ConvertClickToProtoCopy();
    void ConvertClickToCreateRoom();
    void ConvertClickToGrProtoEdit();
    // The background colour of the view in which the background menu was opened.
    void ConvertClickToEditBkg();
    void DeleteHighlightedObject();
    void updateSelected();

private:
    TDF_Label rootChild(int tag, bool create) const;
    // Names of the highlighted objects, a group member standing for its outermost group,
    // each once in the order first met.
    QStringList highlightedNames() const;
    void transformCommand(const char *word, const char *emptyMessage, bool clearSelection);
    void deleteObjectLabel(const TDF_Label &label);
    TDF_Label firstObject(bool create) const;
    void chooseCollected(const QStringList &drivers);
    void hintCurveForSurface(const char *driver, const char *usable, const char *unusable);
    void hintPointOf(double x, double y, double z, const char *free, const char *usable);
    void redrawUnlessRayTracing(const Handle(V3d_View) &view);
    void updateViewerUnlessRayTracing();
    QAction *addAction(QMenu *menu, const QString &text, const char *icon, const char *slot);
    void createSegmentObjects(const QMultiMap<QString, QVector<double>> &records, const gp_Trsf &placement);
    void addMarkers(int number, const QVector<double> &values);
    void showMarkers();
    void unhoverMarker();
    void releaseMarker();
    void highlightSegment(int number);
    void resetHeldSegments(QVector<int> &old);
    void rebuildSegments(const QVector<int> &numbers);
    void setSegmentColour(int number, const Quantity_Color &colour);
    void clearPathEdit();
    void showEditedObject();
    // Items whose dialogs come from libraries above this one can be chosen only when the
    // program has registered those dialogs.
    void updateDialogActions();

    QVector<int> m_highlighted;
    QMenu *m_backgroundMenu = nullptr;
    QMenu *m_objectMenu = nullptr;
    QMenu *m_sketchMenu = nullptr;
    QAction *m_sketchModeActions[SketchModeCount] = {};
    QAction *m_editAction = nullptr;
    QAction *m_propertiesAction = nullptr;
    QAction *m_groupParametersAction = nullptr;
    QAction *m_backgroundColourAction = nullptr;
    Handle(AIS_InteractiveContext) m_context;
    Handle(Prs3d_Presentation) m_hintPresentation;
    double m_hintPoint[3] = {0, 0, 0};
    Aspect_TypeOfMarker m_hintMarkerType = Aspect_TOM_X;
    bool m_colourToggle = false;
    bool m_rayTracing = false;
    Handle(V3d_View) m_menuView;

    TDF_Label m_pathLabel;
    bool m_pathEditActive = false;
    bool m_pathIsPrototype = false;
    QMap<int, QString> m_segmentKinds;
    QHash<int, QVector<double>> m_segmentPoints;
    QMultiHash<int, QVector<double>> m_markerPoints;
    QVector<QVector<double>> m_markerOrder; // the distinct points in the order they came
    AIS_ListOfInteractive m_markerPresentations;
    Handle(AIS_InteractiveObject) m_hoveredMarker;
    bool m_markerHovered = false;
    Handle(AIS_InteractiveObject) m_heldMarker;
    bool m_markerHeld = false;
    QVector<int> m_heldSegments;
    gp_Pln m_pathPlane;
};
