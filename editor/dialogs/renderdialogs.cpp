/*
 * Builds two popups that act on the live 3D view and registers the callbacks that open them. The
 * ray-tracing window is filled from a render record it points to; a change to any control copies
 * all of them back and may redraw the view. The perspective window sets the angle on the view's
 * camera itself, but leaves switching the projection to whoever listens to changePerspState. Both
 * are shown without blocking and delete themselves on closing, so the callbacks return while the
 * window is still open and keep no pointer to it.
 */
#include "editor/dialogs/renderdialogs.h"

#include "tablekit/numberfields.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/documentview.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/viewcursors.h"
#include "editor/view/viewtoolkit.h"
#include "renderer/renderparams.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <Graphic3d_Camera.hxx>

namespace {

QCheckBox *checkBox(const char *name, const char *text, QWidget *parent)
{
    auto *box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QGroupBox *group(const char *name, const char *title, QWidget *parent, std::initializer_list<QWidget *> widgets)
{
    auto *box = new QGroupBox(QString::fromUtf8(title), parent);
    box->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(box);
    for (QWidget *widget : widgets) {
        // The widgets were created as children of the window. They move into the box, which owns
        // them from here on and stacks them in list order.
        widget->setParent(box);
        layout->addWidget(widget);
    }
    return box;
}

QFrame *sunkenLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A popup that closes on a click outside or Escape and deletes itself.
void makePopup(QWidget *window, const char *title, int width, int height)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    // setWindowFlags hides a widget that is already on screen, so this has to run before show().
    window->setWindowFlags(Qt::Popup);
    window->setWindowTitle(QString::fromLatin1(title));
    window->resize(width, height);
}

// Every window works on this one record when the view is not drawn by our driver.
brvgl::RenderParams &detachedParams()
{
    // Static, so what is set in one window is still there when the next one opens.
    static brvgl::RenderParams params;
    return params;
}

} // namespace

// ---- ray-traced display --------------------------------------------------------------------

FRenderParams::FRenderParams(const Handle(V3d_View) &view, bool improvedRendering)
    : QWidget(nullptr), m_view(view), m_improved(improvedRendering)
{
    // After this m_params is never null, and the slots write through it without a test. The window
    // does not own the record and must not delete it.
    m_params = viewtoolkit::renderParams(view);
    if (!m_params)
        m_params = &detachedParams();
    makePopup(this, "RendParams", 256, 450);

    m_shadows = checkBox("IsShadowEnabled", "Тени", this);
    m_reflections = checkBox("IsReflectionEnabled", "Зеркала", this);
    m_environment = checkBox("IsTextureEnv", "Окружающая текстура", this);
    m_environmentReflected = checkBox("IsTextureEnvRefl", "Отражение на объектах", this);
    m_imperfect = checkBox("IsImperfect", "Эффект фильма\n(Имперфект)", this);
    m_occlusion = checkBox("IsAmbientOcclusionEnabled", "Глобальное освещение\n(Ambient Occlusion)", this);

    m_backEnd = new QComboBox(this);
    m_backEnd->setObjectName(QStringLiteral("hwBox"));
    // The position in this list is the number stored in backEnd, so the order must stay. A further
    // entry also needs the upper limit of the qBound below raised.
    m_backEnd->addItems({QStringLiteral("Вершинные шейдеры"), QStringLiteral("OpenCL(видеокарта)"),
                         QStringLiteral("OpenCL(ЦП)")});
    auto *hardware = new QGroupBox(QStringLiteral("Оборудование"), this);
    hardware->setObjectName(QStringLiteral("groupHW"));
    auto *hardwareRow = new QHBoxLayout(hardware);
    auto *hardwareLabel = new QLabel(QStringLiteral("Ускоритель:"), hardware);
    hardwareLabel->setObjectName(QStringLiteral("hwlabel"));
    hardwareRow->addWidget(hardwareLabel);
    m_backEnd->setParent(hardware);
    hardwareRow->addWidget(m_backEnd);

    m_depth = new brv::WholeNumberBox(QStringLiteral("Макс число проходов"), 1, 99, this);
    m_depth->setObjectName(QStringLiteral("RaytracingDepth"));
    auto *depthRow = new QHBoxLayout;
    auto *depthLabel = new QLabel(QStringLiteral("Макс число проходов:"), this);
    depthLabel->setObjectName(QStringLiteral("DepthLabel"));
    depthRow->addWidget(depthLabel);
    depthRow->addWidget(m_depth);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Reset | QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group("groupRend", "Параметры отрисовки", this, {m_shadows, m_reflections}));
    layout->addWidget(group("groupEnv", "Текстура фона", this, {m_environment, m_environmentReflected}));
    layout->addWidget(group("groupAdd", "Дополнительно", this, {m_imperfect, m_occlusion}));
    layout->addWidget(hardware);
    layout->addWidget(sunkenLine(this));
    layout->addLayout(depthRow);
    layout->addWidget(buttons);
    setTabOrder(m_shadows, m_reflections);
    setTabOrder(m_reflections, m_environment);
    setTabOrder(m_environment, m_environmentReflected);
    setTabOrder(m_environmentReflected, m_depth);
    setTabOrder(m_depth, buttons);

    // The controls show the record before anything is connected: opening changes nothing.
    m_shadows->setChecked(m_params->shadows);
    m_reflections->setChecked(m_params->reflections);
    m_environment->setChecked(m_params->environment);
    m_environmentReflected->setChecked(m_params->environmentInReflections);
    m_imperfect->setChecked(m_params->imperfect);
    m_occlusion->setChecked(m_params->ambientOcclusion);
    // The box holds 1 to 99 and clamps what it is given: a record with 0 shows 1, and that 1
    // reaches the record with the next change of any control.
    m_depth->setValue(m_params->traceDepth);
    // Keeps the index on one of the three entries: a stored 7 selects the last and -1 the first.
    // Outside that range the combo box would have no selection.
    m_backEnd->setCurrentIndex(qBound(0, m_params->backEnd, 2));

    // clicked is sent for the user's clicks and not for setChecked, so ResetParams can set the
    // boxes without running the slot six times.
    for (QCheckBox *box : {m_shadows, m_reflections, m_environment, m_environmentReflected, m_imperfect, m_occlusion})
        connect(box, &QCheckBox::clicked, this, &FRenderParams::ChangeRenderParams);
    // Unlike clicked, this signal and the combo box's also fire when code changes the value, which
    // is why ResetParams blocks them.
    connect(m_depth, QOverload<int>::of(&QSpinBox::valueChanged), this, &FRenderParams::ChangeRenderParams);
    connect(m_backEnd, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FRenderParams::ChangeRenderParams);
    // Close has the reject role and so arrives as rejected. Reset emits neither accepted nor
    // rejected, so its button is connected directly.
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    connect(buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, this, &FRenderParams::ResetParams);
}

// Copies every control whichever one changed, so the record always matches the whole window.
// Without improved rendering the record is still updated, but no redraw is asked for here.
void FRenderParams::ChangeRenderParams()
{
    m_params->shadows = m_shadows->isChecked();
    m_params->reflections = m_reflections->isChecked();
    m_params->environment = m_environment->isChecked();
    m_params->environmentInReflections = m_environmentReflected->isChecked();
    m_params->imperfect = m_imperfect->isChecked();
    m_params->ambientOcclusion = m_occlusion->isChecked();
    m_params->traceDepth = m_depth->value();
    m_params->backEnd = m_backEnd->currentIndex();
    if (!m_improved || m_view.IsNull())
        return;
    // cursorForMode may give null; Qt's own wait cursor then stands in. Override cursors form a
    // stack, so each set needs exactly one restore, made after the redraw has returned.
    const QCursor *wait = cursorForMode(Cursor::Wait);
    QApplication::setOverrideCursor(wait ? *wait : QCursor(Qt::WaitCursor));
    m_view->Redraw();
    QApplication::restoreOverrideCursor();
}

// Goes back to fixed defaults, not to the values the window opened with.
void FRenderParams::ResetParams()
{
    m_shadows->setChecked(true);
    m_reflections->setChecked(true);
    m_environment->setChecked(false);
    m_environmentReflected->setChecked(true);
    m_imperfect->setChecked(true);
    m_occlusion->setChecked(false);
    {
        // Unblocked, the depth and the back end would each run ChangeRenderParams, and one reset
        // could redraw three times, the first two with the reset half done. The blockers end with
        // this block, before the single call that writes the record.
        const QSignalBlocker depth(m_depth), backEnd(m_backEnd);
        m_depth->setValue(5);
        m_backEnd->setCurrentIndex(0);
    }
    ChangeRenderParams();
}

// ---- perspective ---------------------------------------------------------------------------

FPerspectParams::FPerspectParams(const Handle(V3d_View) &view)
    : QWidget(nullptr), m_view(view)
{
    makePopup(this, "PerspParams", 350, 150);
    auto *params = new QGroupBox(QStringLiteral("Параметры вида"), this);
    params->setObjectName(QStringLiteral("ParamBox"));
    m_enabled = checkBox("IsPerspEnabled", "Перспектива включена", params);
    m_slider = new QSlider(Qt::Horizontal, params);
    m_slider->setObjectName(QStringLiteral("fovSlider"));
    m_slider->setRange(1, 100);
    m_fov = new brv::WholeNumberBox(QStringLiteral("Угол обзора"), 1, 100, params);
    m_fov->setObjectName(QStringLiteral("FOV"));
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->addWidget(m_slider);
    row->addWidget(m_fov);
    auto *column = new QVBoxLayout(params);
    column->addWidget(m_enabled);
    column->addWidget(sunkenLine(params));
    column->addLayout(row);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(params);
    layout->addWidget(buttons);
    setTabOrder(m_enabled, m_fov);
    setTabOrder(m_fov, buttons);

    const bool perspective = !view.IsNull() && viewtoolkit::isPerspective(view);
    m_enabled->setChecked(perspective);
    m_slider->setEnabled(perspective);
    m_fov->setEnabled(perspective);
    // Without a view the controls show 45 degrees. int() drops the fraction, so a camera at 45.7
    // is shown as 45.
    const int fovy = view.IsNull() ? 45 : int(view->Camera()->FOVy());
    // Both values are set before the connections are made, so opening the window leaves the camera
    // alone even where its angle was cut to a whole number or to the range 1 to 100.
    m_fov->setValue(fovy);
    m_slider->setValue(fovy);

    connect(m_enabled, &QCheckBox::clicked, this, &FPerspectParams::setPerspective);
    // The slider reaches the camera by way of the spin box: it sets m_fov, whose valueChanged then
    // calls ChangePerspFOVy.
    connect(m_slider, &QSlider::valueChanged, m_fov, &QSpinBox::setValue);
    connect(m_fov, QOverload<int>::of(&QSpinBox::valueChanged), this, &FPerspectParams::ChangePerspFOVy);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
}

// Does not touch the camera; it enables the angle controls and emits the signal. The signal does
// not carry the new state.
void FPerspectParams::setPerspective(bool on)
{
    m_slider->setEnabled(on);
    m_fov->setEnabled(on);
    emit changePerspState();
}

void FPerspectParams::ChangePerspFOVy(int value)
{
    if (m_view.IsNull())
        return;
    // The old angle and scale are read before SetFOVy, since the new scale is worked out from
    // both.
    const int old = int(m_view->Camera()->FOVy());
    const double scale = m_view->Scale();
    m_view->Camera()->SetFOVy(value);
    // The scale moves by the change of angle in radians: from 45 to 60 degrees a scale of 2
    // becomes 2 + 15 * pi / 180, about 2.26.
    const double newScale = scale + (value - old) * 3.141592653589793 / 180.0;
    // Narrowing the angle can push the sum below zero: scale 0.5 going from 100 to 45 degrees
    // gives about -0.46. SetScale takes only positive values, so it is skipped then, while the new
    // angle stays and is drawn.
    if (newScale > 0)
        m_view->SetScale(newScale);
    m_view->Redraw();
}

// ---- registration ---------------------------------------------------------------------------

namespace {

Handle(V3d_View) activeOcctView()
{
    // Yields a null handle when there is no command object or no active view; the callbacks turn
    // that into 0.
    DocumentView *view = macroAnalizer() ? macroAnalizer()->activeView() : nullptr;
    return view ? view->occtView() : Handle(V3d_View)();
}

void showAtPointer(QWidget *window)
{
    // Moved before it is shown, so the popup does not appear elsewhere first. Its top left corner
    // lands at the pointer.
    window->move(QCursor::pos());
    window->show();
}

} // namespace

void registerRenderDialogs()
{
    builders::registerDialog(QStringLiteral("FRenderParams"), [](DialogCall &call) {
        // The view is looked up at each call, so one registration serves whichever view is active
        // at that moment.
        const Handle(V3d_View) view = activeOcctView();
        if (view.IsNull())
            return 0;
        showAtPointer(new FRenderParams(view, call.flag));
        return 1;
    });
    builders::registerDialog(QStringLiteral("FPerspectParams"), [](DialogCall &call) {
        const Handle(V3d_View) view = activeOcctView();
        if (view.IsNull())
            return 0;
        auto *window = new FPerspectParams(view);
        // With no function in `changed`, the box only enables and disables the angle controls. The
        // window is also the connection's context, so the connection ends with it.
        if (call.changed)
            QObject::connect(window, &FPerspectParams::changePerspState, window, call.changed);
        showAtPointer(window);
        return 1;
    });
}
