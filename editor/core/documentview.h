#pragma once
// The 3D views of a document window. The document window makes its four views, the view
// controller and the construction aid through a factory, so that the view library (which
// builds on this one) can supply its full view widget; without it, each view is a plain
// OCCT view of the document with the operations the window and the main window call.

#include <QWidget>

#include <AIS_InteractiveContext.hxx>
#include <V3d_View.hxx>

class InteractiveBuilder;
class PreviewView2;

class DocumentView : public QWidget
{
    Q_OBJECT
public:
    // The OCCT view is made on the first paint, looking along (projX, projY, projZ).
    DocumentView(QWidget *parent, const Handle(AIS_InteractiveContext) &context,
                 const double &projX, const double &projY, const double &projZ, bool active);
    ~DocumentView() override;

    // The active flag: set when the view is activated by a press, cleared by deactivate.
    bool isActiveView() const { return m_active; }
    // Background grey 0.95 (when the OCCT view exists); clears the active flag.
    virtual void deactivate();
    // False while a ray-traced rendering is not in its fast (interactive) mode.
    virtual bool navigationAllowed() const;
    // Back to rest: pick state 0, no cursor of a command step.
    virtual void resetState();
    // Fits the view to the displayed objects (margin 0.01); before the OCCT view exists,
    // the view is fitted when it is made.
    virtual void fitAll();
    // Projection directions (1,1,1), (0,1,0), (0,0,1), (-1,0,0), (1,0,0), (0,-1,0), (0,0,-1).
    void viewAxo();
    void viewFront();
    void viewTop();
    void viewRight();
    void viewLeft();
    void viewBack();
    void viewBottom();
    virtual void setProjection(const double &vx, const double &vy, const double &vz);
    virtual void projection(double &vx, double &vy, double &vz) const;
    // Perspective or orthographic projection after the program-wide setting.
    virtual void applyPerspectiveSetting();
    virtual void startRayTracing(const bool &fast);
    virtual void stopRayTracing();
    // Navigation with the left button held, started by the main window's actions; the
    // plain view has none.
    virtual void startZoom() {}
    virtual void startWindowZoom() {}
    virtual void startPan() {}
    virtual void startRotation() {}
    // Ends a contour edit under way (Enter on the console line in that step).
    virtual void completePathEdit() {}
    // Step of the command under way that this view waits for (0 rest, 1..4 navigation).
    virtual int pickState() const { return m_pickState; }
    virtual void setPickState(int state) { m_pickState = state; }

    const Handle(AIS_InteractiveContext) &context() const { return m_context; }
    // The OCCT view; null until the widget was first painted on a display.
    const Handle(V3d_View) &occtView() const { return m_view; }

signals:
    // Pressed with the mouse while inactive; the background has turned white by then.
    void activateThis();

protected:
    QPaintEngine *paintEngine() const override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // Makes the OCCT view on this widget's native window. False where there is no display
    // the viewer can draw on (the offscreen platform).
    virtual bool createOcctView();
    void setBackground(double grey);

    Handle(AIS_InteractiveContext) m_context;
    Handle(V3d_View) m_view;
    double m_proj[3];
    bool m_active = false;
    bool m_fitPending = false;
    bool m_drawsNatively = false;
    int m_pickState = 0;
    bool m_axisView = false; // an axis view suspends a perspective projection
};

// Turns the view to look along minus (vx, vy, vz) at the point it looks at, with the vertical
// (or, looking along it, +Y) up on the screen: the same view whatever turned it before.
void lookAlong(const Handle(V3d_View) &view, const double &vx, const double &vy, const double &vz);

// Makes the views and the two helpers of a document window.
class DocumentViewFactory
{
public:
    virtual ~DocumentViewFactory() = default;
    virtual InteractiveBuilder *createBuilder(const Handle(AIS_InteractiveContext) &context);
    virtual PreviewView2 *createController(const Handle(AIS_InteractiveContext) &context);
    virtual DocumentView *createView(QWidget *parent, const Handle(AIS_InteractiveContext) &context,
                                     const double &projX, const double &projY, const double &projZ,
                                     bool active, InteractiveBuilder *builder, PreviewView2 *controller);
    // Called when the document window goes, after its views.
    virtual void releaseHelpers(InteractiveBuilder *builder, PreviewView2 *controller);
};

// The factory used by every new document window; the plain one until another is set.
// The factory set is kept for the rest of the program (the caller keeps it alive).
DocumentViewFactory *documentViewFactory();
void setDocumentViewFactory(DocumentViewFactory *factory);

// The graphic driver of the document viewers: on an X display it is connected to that
// display (the OpenGL views need it); elsewhere it is the driver without a display, on
// which viewers can be built but no view is drawn.
Handle(Graphic3d_GraphicDriver) viewerGraphicDriver();
