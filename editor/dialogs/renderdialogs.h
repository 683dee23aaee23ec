#pragma once
// Pop-up windows that change the active view while the user looks at it: the ray-traced
// display's parameters, and the perspective projection with its field of view. Every
// change acts at once; there is no OK and no undo.

#include <QWidget>

#include <V3d_View.hxx>

class QCheckBox;
class QComboBox;
class QSlider;
class QSpinBox;
namespace brvgl {
struct RenderParams;
}

class FRenderParams : public QWidget
{
    Q_OBJECT
public:
    // improvedRendering: the main window's "Улучшенная отрисовка сцены" is on, so each
    // change redraws the view.
    FRenderParams(const Handle(V3d_View) &view, bool improvedRendering);

public slots:
    void ChangeRenderParams();
    void ResetParams();

private:
    Handle(V3d_View) m_view;
    bool m_improved;
    brvgl::RenderParams *m_params;
    QCheckBox *m_shadows, *m_reflections, *m_environment, *m_environmentReflected, *m_imperfect, *m_occlusion;
    QComboBox *m_backEnd;
    QSpinBox *m_depth;
};

class FPerspectParams : public QWidget
{
    Q_OBJECT
public:
    explicit FPerspectParams(const Handle(V3d_View) &view);

signals:
    void changePerspState();

public slots:
    void setPerspective(bool on);
    void ChangePerspFOVy(int value);

private:
    Handle(V3d_View) m_view;
    QCheckBox *m_enabled;
    QSlider *m_slider;
    QSpinBox *m_fov;
};

// Registers "FRenderParams" (DialogCall::flag: improved rendering) and "FPerspectParams"
// (DialogCall::changed: run when the perspective box is clicked): each opens its window
// on the active view of the active document at the pointer and returns 1, or 0 when
// there is no such view.
void registerRenderDialogs();
