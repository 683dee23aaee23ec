/*
 * Makes the dialogs reachable from code that knows only their registered names or two frame hooks.
 * A registered function receives a DialogCall and returns an int, with a bool outcome turned into
 * 1 or 0. The curve, measure, view and render dialogs are registered by functions of their own,
 * called from here.
 */
#include "editor/dialogs/dialogsregistry.h"

#include "editor/core/builderregistry.h"
#include "editor/core/framehooks.h"
#include "editor/dialogs/attributecolorwidget.h"
#include "editor/dialogs/colordialog.h"
#include "editor/dialogs/curvedialogs.h"
#include "editor/dialogs/materialpicker.h"
#include "editor/dialogs/measuredialogs.h"
#include "editor/dialogs/objecteditdialog.h"
#include "editor/dialogs/renderdialogs.h"
#include "editor/dialogs/rotatedialog.h"
#include "editor/dialogs/viewdialogs.h"
#include "editor/script/measurecommand.h"

void registerEditDialogs()
{
    // The pictures of the dialogs live in this static library.
    Q_INIT_RESOURCE(dialogs);
    builders::registerDialog(QStringLiteral("ObjectEditWDialog"), [](DialogCall &call) {
        return openObjectEditDialog(call.root) ? 1 : 0;
    });
    builders::registerDialog(QStringLiteral("Color_Dialog"), [](DialogCall &call) {
        Color_Dialog dialog(true);
        // resize makes the three reads valid however many values came in; each is cut to a whole
        // number and held to 0..255, so 300 becomes 255.
        call.values.resize(3);
        dialog.setColor(QColor(qBound(0, int(call.values[0]), 255), qBound(0, int(call.values[1]), 255),
                               qBound(0, int(call.values[2]), 255)));
        const int result = dialog.exec();
        const QColor chosen = dialog.color();
        // The colour is written back after a cancel too, so the caller has to look at the result
        // before using it.
        call.values = {double(chosen.red()), double(chosen.green()), double(chosen.blue())};
        return result;
    });
    builders::registerDialog(QStringLiteral("EditObjMaterialDialog"), [](DialogCall &) {
        // Deleted on close, which exec does before it returns.
        auto *dialog = new EditObjMaterialDialog;
        return dialog->exec();
    });
    builders::registerDialog(QStringLiteral("centreOfNamedObjects"), [](DialogCall &call) {
        return centreOfNamedObjects(call.names, call.values, call.root) ? 1 : 0;
    });
    builders::registerDialog(QStringLiteral("RotateDialog"), [](DialogCall &call) {
        auto *dialog = new RotateDialog(&call.values);
        return dialog->exec();
    });
    registerCurveDialogs();
    registerMeasureDialogs();
    registerViewDialogs();
    frameHooks().makeSceneMaterialTile = [](int attribute, const std::function<void()> &startsPaint) -> QWidget * {
        auto *tile = new AttributeColorWidget(attribute, false);
        // With the tile as context, the connection ends when the tile is destroyed.
        QObject::connect(tile, &AttributeColorWidget::startPaint, tile, startsPaint);
        return tile;
    };
    frameHooks().loadSceneMaterialTile = [](QWidget *tile) {
        // qobject_cast yields null for a widget of another class, which is then ignored.
        if (auto *attribute = qobject_cast<AttributeColorWidget *>(tile))
            attribute->loadAttribute();
    };
    registerRenderDialogs();
}
