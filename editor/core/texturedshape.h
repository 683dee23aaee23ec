#pragma once
// The shape presentation of document objects: a stock interactive shape that can also
// carry a texture in its shaded mode, and the presentation driver that makes it for every
// object label with a named shape.
//
// Display modes: 0 lines (hidden lines when the view computes them), 1 shaded, with the
// texture when one is set, 2 wireframe.

#include "editor/core/flatset.h"

#include <AIS_InteractiveContext.hxx>
#include <AIS_Shape.hxx>
#include <Graphic3d_AspectFillArea3d.hxx>
#include <Graphic3d_TextureMap.hxx>
#include <TPrsStd_Driver.hxx>

#include <QString>

#include <vector>

class TexturedShape : public AIS_Shape
{
    DEFINE_STANDARD_RTTI_INLINE(TexturedShape, AIS_Shape)
public:
    explicit TexturedShape(const TopoDS_Shape &shape);

    // Puts the texture on the shaded faces (replacing any), takes it off, tests and gets it.
    // The shaded presentation is recomputed when next shown.
    void SetTextureData(const Handle(Graphic3d_TextureMap) &texture);
    void ResetTexture();
    bool hasTextureData() const { return !m_texture.IsNull(); }
    Handle(Graphic3d_TextureMap) GetTextureMap() const { return m_texture; }

    // Texture mapping: repeats and scales along U and V, and whether the picture repeats
    // across the faces; read back unchanged.
    void SetTextureAISParams(const double &repeatX, const double &repeatY, const double &scaleX,
                             const double &scaleY, const bool &autorepeat);
    void GetTextureAISParams(double &repeatX, double &repeatY, double &scaleX, double &scaleY,
                             bool &autorepeat) const;

    Standard_Boolean AcceptDisplayMode(const Standard_Integer mode) const override;

    // The shape is a dimension whose value is shown facing the viewer.
    enum class Lettering { Fixed, Linear, Radial };
    void setLettering(Lettering lettering) { m_lettering = lettering; }
    Lettering lettering() const { return m_lettering; }
    // The shape is an annotation of the drawing (a text, a hatch, a dimension), not a part of
    // the model: a drawing of the view puts it whole over the model's lines.
    void setAnnotation(bool annotation) { m_annotation = annotation; }
    bool isAnnotation() const { return m_annotation; }
    // The shape's lines would cost more than any body needs (a damaged document's): it is
    // shown as nothing and picked by nothing until it is given another shape.
    bool isRefused() const { return m_refused; }

    // The textured faces follow every change of colour, material and transparency. The
    // colour is the colour of the lines: once a material is set, the faces keep it.
    void SetColor(const Quantity_Color &colour) override;
    // The object's own colour (that of the lines) when it has one.
    void Color(Quantity_Color &colour) const override;
    void UnsetColor() override;
    void SetMaterial(const Graphic3d_MaterialAspect &material) override;
    void UnsetMaterial() override;
    void SetTransparency(const Standard_Real value = 0.6) override;
    void UnsetTransparency() override;

protected:
    void Compute(const Handle(PrsMgr_PresentationManager) &manager,
                 const Handle(Prs3d_Presentation) &presentation, const Standard_Integer mode) override;
    void ComputeSelection(const Handle(SelectMgr_Selection) &selection, const Standard_Integer mode) override;

private:
    friend class ShowingBatch;
    friend class TexturedShapeDriver;
    void computeShape(const Handle(PrsMgr_PresentationManager) &manager,
                      const Handle(Prs3d_Presentation) &presentation, const Standard_Integer mode);
    void syncTexturedAspect();
    void putFaceMaterial(const Graphic3d_MaterialAspect &material);

    Handle(Graphic3d_TextureMap) m_texture;
    Handle(Graphic3d_AspectFillArea3d) m_texturedAspect; // shared with the shaded groups
    double m_repeatX = 1.0, m_repeatY = 1.0, m_scaleX = 1.0, m_scaleY = 1.0;
    bool m_autorepeat = false;
    Lettering m_lettering = Lettering::Fixed;
    bool m_annotation = false;
    bool m_refused = false;
};

DEFINE_STANDARD_HANDLE(TexturedShape, AIS_Shape)

// The objects a document shows when it is opened, made ready together on every processor
// instead of one after another as the viewer shows each (their lines and what picks them
// were two thirds of the showing of a thousand bodies). While a batch lives, on the main
// thread and before the viewer has a view, showing an object in lines only notes its
// presentation, and the context shows objects without making them pickable; the batch's end
// fills every noted presentation and works out each body's picking, as each would have done
// itself, then makes the objects pickable in the context's default way. The bodies' shapes
// are only read (a body whose faces the picking would mesh is left to the context), and each
// object is made ready by one task. A body whose lines would cost more than a budget is
// refused (TexturedShape::isRefused) and named to the user.
class ShowingBatch
{
public:
    explicit ShowingBatch(const Handle(AIS_InteractiveContext) &context);
    ~ShowingBatch(); // finishes
    ShowingBatch(const ShowingBatch &) = delete;
    ShowingBatch &operator=(const ShowingBatch &) = delete;

    // The presentations are filled on a thread of its own (ThreadName) while the events are
    // looked at (kernelstop::runLooking). Hands back why the user stopped it (Escape, a
    // termination signal), or an empty text: stopped, the objects are left shown in part and
    // not pickable, for the caller to give up with their document.
    QString finish();
    static const char *const ThreadName; // "brv-doc-show"

private:
    friend class TexturedShape;
    struct Noted
    {
        Handle(TexturedShape) object;
        Handle(PrsMgr_PresentationManager) manager;
        Handle(Prs3d_Presentation) presentation;
        Standard_Integer mode;
    };
    // Notes the presentation; false when the object has one noted already (it is filled at
    // once, as without a batch).
    bool note(TexturedShape *object, const Handle(PrsMgr_PresentationManager) &manager,
              const Handle(Prs3d_Presentation) &presentation, Standard_Integer mode);
    static ShowingBatch *current();

    Handle(AIS_InteractiveContext) m_context;
    bool m_autoPickable = true;
    bool m_finished = false;
    std::vector<Noted> m_noted;
    FlatSet m_objects;
    ShowingBatch *m_before;
};

// Makes (or updates) a TexturedShape for a label with a named shape.
class TexturedShapeDriver : public TPrsStd_Driver
{
    DEFINE_STANDARD_RTTI_INLINE(TexturedShapeDriver, TPrsStd_Driver)
public:
    Standard_Boolean Update(const TDF_Label &label, Handle(AIS_InteractiveObject) &object) override;
};

DEFINE_STANDARD_HANDLE(TexturedShapeDriver, TPrsStd_Driver)

// Makes the presentations of named shapes TexturedShapes from here on (all documents of
// the process). Safe to call more than once.
void installTexturedShapeDriver();
