#pragma once
// One of the four 3D views of a document window: the OCCT view drawn by OpenGL into the
// widget's native window, the view's interaction state (the pick state), and the mouse,
// wheel, key and drag-and-drop handling that turns events into navigation, picks, points
// and previews for the command under way.

#include "editor/core/documentview.h"

#include <QImage>

#include <gp_Lin.hxx>

class InteractiveBuilder;
class PreviewView2;

class myBrelvikView : public DocumentView
{
    Q_OBJECT
public:
    myBrelvikView(QWidget *parent, const Handle(AIS_InteractiveContext) &context, const double &projX,
                  const double &projY, const double &projZ, bool active, InteractiveBuilder *builder,
                  PreviewView2 *controller);
    ~myBrelvikView() override;

    InteractiveBuilder *builder() const { return m_builder; }
    PreviewView2 *controller() const { return m_controller; }

    // White background, then the document window makes this view the active one.
    void activate();
    void deactivate() override;
    bool navigationAllowed() const override;
    // The command under way ended: previews, hint and tool tip gone, state 0, no cursor.
    void resetState() override;
    void applyPerspectiveSetting() override;
    void clearSelection();
    // Entering state 51 starts editing the contour named by the pending command.
    void setPickState(int state) override;
    void completePathEdit() override;
    int savedPickState() const { return m_savedPickState; }

    // Navigation with the left button held; the state before is restored on release.
    void startZoom() override;
    void startWindowZoom() override;
    void startPan() override;
    void startRotation() override;

    // Moving and copying furniture with the mouse; false when nothing can be moved.
    bool startObjectMove(int objectTag);
    bool startObjectCopy();

    void startRayTracing(const bool &fast) override;
    // The switch for a given OpenGL version: 2.0 and newer turn ray tracing on, older
    // versions are refused with the warning box.
    void startRayTracingWithVersion(const bool &fast, int major, int minor);
    void stopRayTracing() override;

    // What a pick state does (pickstates.h), one description per state; null for a number
    // that names no state.
    struct PickStep;
    static const PickStep *pickStep(int state);
    // The mouse hint of a step that waits for objects: what a click does when the object
    // under the pointer serves the step, what to point at otherwise; empty for other steps.
    static QString stateToolTip(int state, bool usable);

    // The pick ray through the pixel.
    gp_Lin eyeLine(int x, int y) const;
    // The pixel carried onto the plane through the camera's target, normal to the viewing
    // direction; in the six axis views the coordinate along the view is exactly 0.
    void viewPlanePoint(int x, int y, double &X, double &Y, double &Z) const;
    // The point a click picks: on the working plane as the user sees it, the axis view's
    // plane through the origin, or in any other view the floor plane z = 0 (the view plane
    // when the view looks along the floor).
    void workingPlanePoint(int x, int y, double &X, double &Y, double &Z) const;
    // Camera of the view for the vector export.
    void cameraParameters(double &vx, double &vy, double &vz, double &atX, double &atY, double &atZ,
                          double &upX, double &upY, double &upZ, bool &perspective, double &focale,
                          gp_Pnt &bottomLeft, gp_Pnt &topRight) const;

    // Pictures of what the view shows. During a capture the pick state is 47; in the
    // rasterised mode the selection and the highlighting are cleared for good first, so
    // that none of them shows. White margins are cut off. A null image when the view
    // cannot draw.
    QImage grabImage(bool alpha);
    // Rendered at the asked size or the window's, whichever is larger in either direction
    // (whole enlargements of the window keep its proportions); a smaller asked size is
    // fitted at the end.
    QImage renderImage(int &width, int &height, bool alpha);
    QImage renderImageDouble(bool alpha);
    // The pictures above without alpha, saved in the format of the file's suffix with the
    // quality (-1 the writer's default). False with a text for the user when nothing was
    // saved (no picture, an unknown suffix, an unwritable file).
    bool saveImage(const QString &fileName, const int &quality, QString *error = nullptr);
    bool saveImageSized(const QString &fileName, int &width, int &height, const int &quality,
                        QString *error = nullptr);
    bool saveImageDouble(const QString &fileName, const int &quality, QString *error = nullptr);
    // The shown objects as a hidden-line vector drawing (ExportFormat) along this view's
    // camera; hidden lines are drawn only in the display mode that shows them.
    bool exportDrawing(const QString &fileName, int format, QString *error = nullptr);

protected:
    bool createOcctView() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void saveStateForNavigation();
    bool beginPlacement(int objectTag, bool copy);
    // The placed objects follow the pointer to the pixel.
    void placeAtPixel(const QPoint &pixel);
    void endNavigation();
    void resumePerspective();
    void beginRotation();
    // The view moved towards (factor > 1) or away from the pixel, 5 % per step.
    void zoomStep(const QPoint &pixel, bool closer);
    // The kinds of step of the pick states' descriptions: what a click and the pointer
    // passing do, with the parts of the state's own description.
    void leftClick(Qt::KeyboardModifiers modifiers, const QPoint &pixel);
    void clickAtRest(const PickStep &step, Qt::KeyboardModifiers modifiers, const QPoint &pixel);
    void clickEndsNavigation(const PickStep &step, Qt::KeyboardModifiers modifiers, const QPoint &pixel);
    void clickActivatesWall(const PickStep &step, Qt::KeyboardModifiers modifiers, const QPoint &pixel);
    void clickPlaces(const PickStep &step, Qt::KeyboardModifiers modifiers, const QPoint &pixel);
    void clickZoomsWindow(const PickStep &step, Qt::KeyboardModifiers modifiers, const QPoint &pixel);
    void clickCompletesPoint(const PickStep &step, Qt::KeyboardModifiers modifiers, const QPoint &pixel);
    void clickChoosesObject(const PickStep &step, Qt::KeyboardModifiers modifiers, const QPoint &pixel);
    void clickCompletesVector(const PickStep &step, Qt::KeyboardModifiers modifiers, const QPoint &pixel);
    void clickCompletesValue(const PickStep &step, Qt::KeyboardModifiers modifiers, const QPoint &pixel);
    void clickPicksCurve(const PickStep &step, Qt::KeyboardModifiers modifiers, const QPoint &pixel);
    void clickAddsCurvePoint(const PickStep &step, Qt::KeyboardModifiers modifiers, const QPoint &pixel);
    void clickCompletesRay(const PickStep &step, Qt::KeyboardModifiers modifiers, const QPoint &pixel);
    void leftDrag(Qt::KeyboardModifiers modifiers, const QPoint &pixel);
    void hover(const QPoint &pixel);
    void hoverAtRest(const PickStep &step, const QPoint &pixel);
    void hoverMarker(const PickStep &step, const QPoint &pixel);
    void hoverGroupObject(const PickStep &step, const QPoint &pixel);
    void hoverSingleObject(const PickStep &step, const QPoint &pixel);
    void hoverCurvePoint(const PickStep &step, const QPoint &pixel);
    void hoverPointStep(const PickStep &step, const QPoint &pixel);
    void hoverInsertion(const PickStep &step, const QPoint &pixel);
    void hoverVector(const PickStep &step, const QPoint &pixel);
    void hoverRay(const PickStep &step, const QPoint &pixel);
    // The point under the pixel for a click, snapped when snapping is on; false when the
    // click must be dropped.
    bool clickPoint(const QPoint &pixel, double &x, double &y, double &z);
    // The point under the pixel for a move (on the working plane, or in the view plane when
    // asked), snapped when snapping is on. With pick false the caller has already
    // highlighted the object under the pointer.
    void hoverPoint(const QPoint &pixel, double &x, double &y, double &z, bool pick = true, bool viewPlane = false);
    // The controller's hint of a step that waits for objects, and its tool tip.
    void objectHint(const PickStep &step);
    void showStateToolTip(int state, bool usable);
    void showWindowRectangle(const QPoint &pixel);
    bool nearPress(const QPoint &pixel, int threshold) const;
    // The OCCT view at the widget's size, made or resized now when the widget is shown but
    // not painted yet (a macro run before the event loop); false when there is none.
    bool ensureOcctView();
    // Pick state 47 for a capture, the old one kept; clearing the selection when asked.
    void beginCapture(bool clearSelected);
    void endCapture();

    InteractiveBuilder *m_builder = nullptr;
    PreviewView2 *m_controller = nullptr;
    int m_pressX = 0;
    int m_pressY = 0;
    bool m_menuOpen = false;
    bool m_leftPressed = false; // the left button went down in this view
    bool m_resizePending = true;
    int m_savedPickState = 0;
};
