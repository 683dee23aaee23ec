/*
 * Installs the view factory and driver maker before the program-wide objects, which make the
 * graphic driver, and registers the builders last.
 */
#include "viewfixture.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/interior/interiorregistry.h"
#include "editor/modeling/modelingregistry.h"
#include "editor/view/viewfactory.h"

void setUpEditor(RecordingFrame *frame)
{
    installBrelvikViews();
    createApplicationGlobals();
    macroAnalizer()->setFrame(frame);
    registerModelingBuilders();
    registerInteriorBuilders();
}
