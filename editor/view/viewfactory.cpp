/*
 * Connects the document windows to this editor's own views, helpers and OpenGL driver. The
 * installer hands over a factory object and a driver-making function, which are called later when
 * a driver or a window is needed, so it has to run before either exists. It also registers two
 * dialog words that pass a move or copy request on to the active view.
 */
#include "editor/view/viewfactory.h"

#include "editor/view/interactivebuilder.h"
#include "editor/view/mybrelvikview.h"
#include "editor/view/previewview2.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/builderregistry.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/graphicdriver.h"

#include "renderer/graphicdriver.h"

namespace {

class BrelvikViewFactory : public DocumentViewFactory
{
public:
    InteractiveBuilder *createBuilder(const Handle(AIS_InteractiveContext) &context) override
    {
        return new InteractiveBuilder(context);
    }
    PreviewView2 *createController(const Handle(AIS_InteractiveContext) &context) override
    {
        return new PreviewView2(context);
    }
    DocumentView *createView(QWidget *parent, const Handle(AIS_InteractiveContext) &context, const double &projX,
                             const double &projY, const double &projZ, bool active, InteractiveBuilder *builder,
                             PreviewView2 *controller) override
    {
        return new myBrelvikView(parent, context, projX, projY, projZ, active, builder, controller);
    }
    // Counterpart of createBuilder and createController: both helpers come from plain new, so they
    // are deleted here. Deleting a null pointer does nothing, so either may be missing.
    void releaseHelpers(InteractiveBuilder *builder, PreviewView2 *controller) override
    {
        delete builder;
        delete controller;
    }
};

Handle(Graphic3d_GraphicDriver) editorDriver(const Handle(Aspect_DisplayConnection) &display)
{
    return new brvgl::GraphicDriver(display);
}

} // namespace

void installBrelvikViews()
{
    // Static, because the address handed over on the next line is kept in use after this function
    // returns.
    static BrelvikViewFactory factory;
    setDocumentViewFactory(&factory);
    setGraphicDriverMaker(&editorDriver);
    // Moving and copying an object with the mouse, for the command words and the insertion
    // of prototypes: the active view of the active window takes the object (tag 0: the
    // first highlighted one).
    builders::registerDialog(QStringLiteral("myBrelvikView::startObjectMove"), [](DialogCall &call) {
        // The cast gives null when the active view is of another class, and the word then answers
        // 0 just as it does when the move cannot start.
        auto *view = qobject_cast<myBrelvikView *>(macroAnalizer()->activeView());
        return view && view->startObjectMove(int(call.values.value(0))) ? 1 : 0;
    });
    builders::registerDialog(QStringLiteral("myBrelvikView::startObjectCopy"), [](DialogCall &) {
        auto *view = qobject_cast<myBrelvikView *>(macroAnalizer()->activeView());
        return view && view->startObjectCopy() ? 1 : 0;
    });
}
