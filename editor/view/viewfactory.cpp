#include "editor/view/viewfactory.h"

#include "editor/view/interactivebuilder.h"
#include "editor/view/mybrelvikview.h"
#include "editor/view/previewview2.h"

#include "editor/core/ocafdocument.h"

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
    static BrelvikViewFactory factory;
    setDocumentViewFactory(&factory);
    setGraphicDriverMaker(&editorDriver);
}
