#pragma once
// The edit dialogs of the kinds whose shape is defined by a few numbers: the point and the
// curves (read from the stored vertices and rebuilt with the modelling commands' curve
// builders, so that an edited object has the form of a newly drawn one) and the five
// primitive solids (read from the shape's vertices or curved surface, rebuilt with the
// kernel's primitive makers). Numbers that make no shape are refused with a message and
// the dialog stays open (EditWDialogBase::accept).

#include "editor/dialogs/objecteditdialog.h"

class DiamWidget;
class XYZWidget;

// Each of these is built only on an object whose shape has the form its kind stores
// (makeShapeEditDialog checks it). They add no signals or slots to the common dialog's.
#define BRV_SHAPE_EDIT_DIALOG(Class)                                                     \
    class Class : public EditWDialogBase                                                 \
    {                                                                                    \
    public:                                                                              \
        explicit Class(const TDF_Label &object);                                         \
                                                                                         \
    protected:                                                                           \
        bool buildShape(TopoDS_Shape &shape, QString &failure) override;                 \
                                                                                         \
    private:                                                                             \
        XYZWidget *m_points[3] = {nullptr, nullptr, nullptr};                            \
        DiamWidget *m_diameters[2] = {nullptr, nullptr};                                 \
    };

BRV_SHAPE_EDIT_DIALOG(PointEditWDialog)
BRV_SHAPE_EDIT_DIALOG(LineEditWDialog)
BRV_SHAPE_EDIT_DIALOG(ArcEditWDialog)
BRV_SHAPE_EDIT_DIALOG(Arc2EditWDialog)
BRV_SHAPE_EDIT_DIALOG(Circle2EditWDialog)
BRV_SHAPE_EDIT_DIALOG(Circle3EditWDialog)
BRV_SHAPE_EDIT_DIALOG(RectangleEditWDialog)
BRV_SHAPE_EDIT_DIALOG(PathEditWDialog)
BRV_SHAPE_EDIT_DIALOG(BoxEditWDialog)
BRV_SHAPE_EDIT_DIALOG(CylinderEditWDialog)
BRV_SHAPE_EDIT_DIALOG(ConeEditWDialog)
BRV_SHAPE_EDIT_DIALOG(SphereEditWDialog)
BRV_SHAPE_EDIT_DIALOG(TorusEditWDialog)

#undef BRV_SHAPE_EDIT_DIALOG

// The dialog of the object's own kind (by its driver name) when its shape has the form
// the kind stores; null otherwise (the caller opens the common dialog).
EditWDialogBase *makeShapeEditDialog(const TDF_Label &object, const QString &driver);
