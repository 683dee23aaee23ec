#pragma once
// What each pick state of a view does, one description per state: the left button's click,
// the pointer passing over the view, the object a click chooses, the hint and tool tip of a
// step that waits for objects, the preview and completion of a step that waits for a point,
// a size measured from the pick ray or a vector, and what the console takes in the state.
// The table is myBrelvikView::pickStep (pickstates.cpp); the view's mouse events look the
// state up there. Pressing, dragging and the right button of the navigation, marker and move
// states are the mouse events' own.

#include "editor/view/mybrelvikview.h"

#include "editor/core/interactionmodes.h"

#include <QPoint>
#include <QVector>

class InteractiveBuilder;
class PreviewView2;

struct myBrelvikView::PickStep
{
    using Click = void (myBrelvikView::*)(const PickStep &step, Qt::KeyboardModifiers modifiers,
                                          const QPoint &pixel);
    using Hover = void (myBrelvikView::*)(const PickStep &step, const QPoint &pixel);
    using Choose = void (PreviewView2::*)();
    using Hint = void (PreviewView2::*)();
    using UsableHint = bool (PreviewView2::*)();
    using PointHint = void (PreviewView2::*)(double x, double y, double z);
    using AtPoint = void (InteractiveBuilder::*)(const double &x, const double &y, const double &z);
    using AddPoint = void (InteractiveBuilder::*)(const double &x, const double &y, const double &z,
                                                  const QVector<int> &highlighted);
    using PickCurve = void (InteractiveBuilder::*)(const QVector<int> &highlighted);
    using AlongRay = void (InteractiveBuilder::*)(const gp_Lin &ray);
    using Towards = void (InteractiveBuilder::*)(const double &x, const double &y, const double &z,
                                                 const gp_Lin &ray);
    using Complete = void (InteractiveBuilder::*)();

    explicit PickStep(Pick::State s) : state(s) {}

    Pick::State state;
    // What the console takes while the view waits in the state; the core sorts the states
    // the same way (stepTakes), and the view's test compares the two.
    StepTakes takes = StepTakes::Names;
    Click click = nullptr; // none: a click does nothing
    Hover hover = nullptr; // none: the pointer passing does nothing

    // ---- steps that wait for objects
    Choose choose = nullptr;         // the controller's click on what is highlighted
    Hint hint = nullptr;             // the hint of what is under the pointer, or ...
    UsableHint usableHint = nullptr; // ... one that tells whether it serves the step,
    const char *clickTip = nullptr;  // ... with the tool tip when it does (UTF-8) ...
    const char *hoverTip = nullptr;  // ... and when it does not; no tip: none is shown
    PickCurve pickCurve = nullptr;   // the highlighted curve by name onto the console line

    // ---- steps that wait for a point (clicked on the working plane, snapped)
    bool coordinates = true;         // the status bar reads the pointer's point
    AtPoint preview = nullptr;       // what the pointer's point would give
    AtPoint complete = nullptr;      // the click's point sent to the pending command
    int marks = 0;                   // 1, 2: the click's point stays marked as first or second
    AddPoint addPoint = nullptr;     // points of a curve: the click's point object by name ...
    PointHint pointHint = nullptr;   // ... and the hint of the point object under the pointer

    // ---- sizes from the pick ray, vectors and angles
    AlongRay rayPreview = nullptr;
    AlongRay rayComplete = nullptr;
    Towards vectorPreview = nullptr; // from the view-plane point and the eye ray
    Complete completeValue = nullptr;// the click sends the value the preview computed ...
    const char *missing = nullptr;   // ... or the vector, said missing so when there is none

    // The rows of the table: what kind of step the state is, then its own parts.
    PickStep &handles(Click c, Hover h = nullptr);
    PickStep &hovers(Hover h);
    PickStep &choosesGroup(Choose c); // whole groups highlighted under the pointer
    PickStep &choosesSingle(Choose c);// single objects highlighted under the pointer
    PickStep &hints(Hint h);
    PickStep &hints(UsableHint h);
    PickStep &tip(const char *whenUsable, const char *otherwise);
    PickStep &curve(PickCurve pick);
    PickStep &point(AtPoint shows = nullptr, AtPoint completes = nullptr);
    PickStep &diameterPoint(AtPoint shows, AtPoint completes);
    PickStep &withoutCoordinates();
    PickStep &marking(int which);
    PickStep &curvePoint(AddPoint adds, PointHint hint, AtPoint shows = nullptr);
    PickStep &ray(AlongRay shows, AlongRay completes);
    PickStep &vector(Towards shows, const char *missingText);
    PickStep &vector(Towards shows, Complete completes);
    PickStep &taking(StepTakes t);
};
