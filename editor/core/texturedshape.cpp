#include "editor/core/texturedshape.h"

#include "editor/core/kernelstop.h"
#include "editor/core/objectqueries.h"
#include "editor/core/parallelshares.h"
#include "editor/core/shapemotion.h"
#include "editor/core/shownmeshes.h"
#include "editor/core/uprightlettering.h"

#include <Adaptor3d_IsoCurve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Prs3d_IsoAspect.hxx>
#include <StdPrs_ToolTriangulatedShape.hxx>
#include <TPrsStd_AISPresentation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "common/prompts.h"

#include <cmath>
#include <mutex>
#include <Graphic3d_ArrayOfPrimitives.hxx>
#include <Graphic3d_Group.hxx>
#include <Graphic3d_TextureParams.hxx>
#include <Graphic3d_TransformPers.hxx>
#include <Prs3d_LineAspect.hxx>
#include <StdPrs_WFShape.hxx>
#include <TColStd_ListOfInteger.hxx>
#include <TopLoc_Location.hxx>
#include <Prs3d_ShadingAspect.hxx>
#include <TNaming_NamedShape.hxx>
#include <TNaming_Tool.hxx>
#include <TPrsStd_DriverTable.hxx>

TexturedShape::TexturedShape(const TopoDS_Shape &shape)
    : AIS_Shape(shape)
{
}

void TexturedShape::SetTextureData(const Handle(Graphic3d_TextureMap) &texture)
{
    m_texture = texture;
    if (!m_texture.IsNull())
        m_texture->GetParams()->SetModulate(Standard_True); // lit like the untextured faces
    syncTexturedAspect();
    SetToUpdate(AIS_Shaded);
}

void TexturedShape::ResetTexture()
{
    m_texture.Nullify();
    m_texturedAspect.Nullify();
    SetToUpdate(AIS_Shaded);
}

void TexturedShape::SetTextureAISParams(const double &repeatX, const double &repeatY,
                                        const double &scaleX, const double &scaleY,
                                        const bool &autorepeat)
{
    m_repeatX = repeatX;
    m_repeatY = repeatY;
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_autorepeat = autorepeat;
    if (!m_texture.IsNull())
        m_texture->GetParams()->SetRepeat(autorepeat ? Standard_True : Standard_False);
    SetToUpdate(AIS_Shaded);
}

void TexturedShape::GetTextureAISParams(double &repeatX, double &repeatY, double &scaleX,
                                        double &scaleY, bool &autorepeat) const
{
    repeatX = m_repeatX;
    repeatY = m_repeatY;
    scaleX = m_scaleX;
    scaleY = m_scaleY;
    autorepeat = m_autorepeat;
}

Standard_Boolean TexturedShape::AcceptDisplayMode(const Standard_Integer mode) const
{
    return mode >= 0 && mode <= 2;
}

// The textured faces use a copy of the shape's own shading aspect with a white material
// colour (the picture brings its colours; a modulated picture was coloured when it was
// made) and the texture switched on. The copy is kept and refreshed in place, so that the
// groups that share it follow.
void TexturedShape::syncTexturedAspect()
{
    if (m_texture.IsNull())
        return;
    if (m_texturedAspect.IsNull())
        m_texturedAspect = new Graphic3d_AspectFillArea3d();
    *m_texturedAspect = *myDrawer->ShadingAspect()->Aspect();
    Graphic3d_MaterialAspect front = m_texturedAspect->FrontMaterial();
    Graphic3d_MaterialAspect back = m_texturedAspect->BackMaterial();
    front.SetColor(Quantity_NOC_WHITE);
    back.SetColor(Quantity_NOC_WHITE);
    m_texturedAspect->SetFrontMaterial(front);
    m_texturedAspect->SetBackMaterial(back);
    m_texturedAspect->SetInteriorColor(Quantity_NOC_WHITE);
    m_texturedAspect->SetTextureMap(m_texture);
    m_texturedAspect->SetTextureMapOn();
}

namespace {

// A body whose deflection the viewer's opening of its document worked out already
// (KnownDeflections) is drawn and picked with it: working it out again measured the body's
// exact bounding box for its lines and again for its picking. The drawer records it as
// working it out records it, and keeps working it out from the size for later changes.
class KnownDeflection
{
public:
    KnownDeflection(const TopoDS_Shape &shape, const Handle(Prs3d_Drawer) &drawer) : m_drawer(drawer)
    {
        const KnownDeflections *known = KnownDeflections::inUse();
        double deflection = 0;
        if (known == nullptr || drawer.IsNull() || drawer->TypeOfDeflection() != Aspect_TOD_RELATIVE
            || !known->find(shape, drawer->DeviationCoefficient(), &deflection))
            return;
        m_applied = true;
        m_ownType = drawer->HasOwnTypeOfDeflection();
        drawer->SetMaximalChordialDeviation(deflection);
        drawer->SetTypeOfDeflection(Aspect_TOD_ABSOLUTE);
    }
    ~KnownDeflection()
    {
        if (!m_applied)
            return;
        if (m_ownType)
            m_drawer->SetTypeOfDeflection(Aspect_TOD_RELATIVE);
        else
            m_drawer->UnsetOwnTypeOfDeflection();
    }
    KnownDeflection(const KnownDeflection &) = delete;
    KnownDeflection &operator=(const KnownDeflection &) = delete;

private:
    Handle(Prs3d_Drawer) m_drawer;
    bool m_applied = false;
    bool m_ownType = false;
};

} // namespace

void TexturedShape::ComputeSelection(const Handle(SelectMgr_Selection) &selection, const Standard_Integer mode)
{
    if (m_refused)
        return;
    const KnownDeflection known(myshape, myDrawer);
    AIS_Shape::ComputeSelection(selection, mode);
}

void TexturedShape::Compute(const Handle(PrsMgr_PresentationManager) &manager,
                            const Handle(Prs3d_Presentation) &presentation,
                            const Standard_Integer mode)
{
    if (m_refused)
        return;
    const DimensionLettering split = m_lettering == Lettering::Fixed
                                         ? DimensionLettering()
                                         : splitDimensionLettering(myshape, m_lettering == Lettering::Radial);
    if (!split.found) {
        ShowingBatch *batch = mode != AIS_Shaded ? ShowingBatch::current() : nullptr;
        if (batch == nullptr || !batch->note(this, manager, presentation, mode))
            computeShape(manager, presentation, mode);
        return;
    }
    // The lines as they lie; the value in its own frame, which the view keeps square to the
    // screen at the value's middle: upright and readable from wherever it is looked at.
    const TopoDS_Shape whole = myshape;
    myshape = split.rest;
    computeShape(manager, presentation, mode);
    myshape = whole;
    gp_Trsf toOwnFrame;
    toOwnFrame.SetTransformation(split.frame);
    const TopoDS_Shape lettering = transformedShape(split.lettering, toOwnFrame);
    const Handle(Graphic3d_ArrayOfPrimitives) strokes = StdPrs_WFShape::AddAllEdges(lettering, myDrawer);
    if (strokes.IsNull())
        return;
    const Handle(Graphic3d_Group) group = presentation->NewGroup();
    group->SetTransformPersistence(new Graphic3d_TransformPers(Graphic3d_TMF_RotatePers, split.frame.Location()));
    group->SetGroupPrimitivesAspect(myDrawer->WireAspect()->Aspect());
    group->AddPrimitiveArray(strokes);
}

void TexturedShape::computeShape(const Handle(PrsMgr_PresentationManager) &manager,
                                 const Handle(Prs3d_Presentation) &presentation,
                                 const Standard_Integer mode)
{
    const KnownDeflection known(myshape, myDrawer);
    if (mode != AIS_Shaded) {
        // Lines are drawn from the edges' curves: meshing every face for them cost a body
        // most of its building time and memory, and a macro building thousands of bodies
        // paid it for each. The mesh is made when the body is first shown shaded.
        const bool own = myDrawer->HasOwnIsAutoTriangulation();
        const bool meshed = myDrawer->IsAutoTriangulation();
        myDrawer->SetAutoTriangulation(false);
        AIS_Shape::Compute(manager, presentation, mode == 2 ? Standard_Integer(AIS_WireFrame) : mode);
        if (own)
            myDrawer->SetAutoTriangulation(meshed);
        else
            myDrawer->UnsetOwnIsAutoTriangulation();
        return;
    }
    if (m_texture.IsNull()) {
        AIS_Shape::Compute(manager, presentation, mode);
        return;
    }
    syncTexturedAspect();
    // The stock shaded computation maps the texture with the UV settings of the shape.
    SetTextureRepeatUV(gp_Pnt2d(m_repeatX, m_repeatY));
    SetTextureScaleUV(gp_Pnt2d(m_scaleX, m_scaleY));
    SetTextureOriginUV(gp_Pnt2d(0.0, 0.0));
    const bool ownAspect = myDrawer->HasOwnShadingAspect();
    const Handle(Prs3d_ShadingAspect) own = ownAspect ? myDrawer->ShadingAspect() : Handle(Prs3d_ShadingAspect)();
    myDrawer->SetShadingAspect(new Prs3d_ShadingAspect(m_texturedAspect));
    AIS_Shape::Compute(manager, presentation, mode);
    myDrawer->SetShadingAspect(own); // a null handle hands the aspect back to the link
}

void TexturedShape::SetColor(const Quantity_Color &colour)
{
    const bool keepFaces = HasMaterial();
    const Graphic3d_MaterialAspect faces = myDrawer->ShadingAspect()->Material(myCurrentFacingModel);
    AIS_Shape::SetColor(colour);
    if (keepFaces)
        putFaceMaterial(faces);
    syncTexturedAspect();
}

void TexturedShape::Color(Quantity_Color &colour) const
{
    if (HasColor())
        colour = myDrawer->Color();
    else
        AIS_Shape::Color(colour);
}

void TexturedShape::UnsetColor()
{
    const bool keepFaces = HasMaterial();
    const Graphic3d_MaterialAspect faces = myDrawer->ShadingAspect()->Material(myCurrentFacingModel);
    AIS_Shape::UnsetColor();
    if (keepFaces)
        putFaceMaterial(faces);
    syncTexturedAspect();
}

void TexturedShape::SetMaterial(const Graphic3d_MaterialAspect &material)
{
    AIS_Shape::SetMaterial(material);
    putFaceMaterial(material);
    syncTexturedAspect();
}

// The stock shape paints its own colour over a new material. Here the object's colour is
// the colour of its lines, and the faces show the material as it is given.
void TexturedShape::putFaceMaterial(const Graphic3d_MaterialAspect &material)
{
    if (!myDrawer->HasOwnShadingAspect())
        return;
    const Handle(Prs3d_ShadingAspect) &shading = myDrawer->ShadingAspect();
    const Standard_Real transparency = shading->Transparency(myCurrentFacingModel);
    shading->SetMaterial(material, myCurrentFacingModel);
    shading->SetTransparency(transparency, myCurrentFacingModel);
    SynchronizeAspects();
}

void TexturedShape::UnsetMaterial()
{
    AIS_Shape::UnsetMaterial();
    syncTexturedAspect();
}

void TexturedShape::SetTransparency(const Standard_Real value)
{
    AIS_Shape::SetTransparency(value);
    syncTexturedAspect();
}

void TexturedShape::UnsetTransparency()
{
    AIS_Shape::UnsetTransparency();
    syncTexturedAspect();
}

Standard_Boolean TexturedShapeDriver::Update(const TDF_Label &label, Handle(AIS_InteractiveObject) &object)
{
    Handle(TNaming_NamedShape) named;
    if (!label.FindAttribute(TNaming_NamedShape::GetID(), named))
        return Standard_False;
    const TopoDS_Shape shape = TNaming_Tool::GetShape(named);
    if (shape.IsNull())
        return Standard_False;

    Handle(TexturedShape) textured = Handle(TexturedShape)::DownCast(object);
    if (textured.IsNull()) {
        textured = new TexturedShape(shape);
        object = textured;
    } else if (!textured->Shape().IsEqual(shape)) {
        textured->m_refused = false;
        textured->Set(shape);
        textured->ResetTransformation();
        textured->UpdateSelection();
        textured->SetToUpdate();
    }
    textured->SetInfiniteState(shape.Infinite());
    const QString driver = driverName(label);
    textured->setLettering(driver == QLatin1String("Dimension")     ? TexturedShape::Lettering::Linear
                           : driver == QLatin1String("RDimension") ? TexturedShape::Lettering::Radial
                                                                    : TexturedShape::Lettering::Fixed);
    textured->setAnnotation(driver == QLatin1String("Dimension") || driver == QLatin1String("RDimension")
                            || driver == QLatin1String("Text") || driver == QLatin1String("Hatch"));
    // A dimension is drawn over the model: placed on the floor or on a face it would share
    // their depth and show in broken strokes, and its value would sink half into the floor.
    if (driver == QLatin1String("Dimension") || driver == QLatin1String("RDimension"))
        textured->SetZLayer(Graphic3d_ZLayerId_Topmost);
    return Standard_True;
}

void installTexturedShapeDriver()
{
    static bool installed = false;
    if (installed)
        return;
    const Handle(TPrsStd_DriverTable) table = TPrsStd_DriverTable::Get();
    table->RemoveDriver(TNaming_NamedShape::GetID());
    table->AddDriver(TNaming_NamedShape::GetID(), new TexturedShapeDriver());
    installed = true;
}

namespace {
ShowingBatch *&currentShowingBatch()
{
    static ShowingBatch *batch = nullptr;
    return batch;
}
} // namespace

ShowingBatch::ShowingBatch(const Handle(AIS_InteractiveContext) &context)
    : m_context(context)
    , m_before(currentShowingBatch())
{
    m_autoPickable = context->GetAutoActivateSelection();
    context->SetAutoActivateSelection(false);
    currentShowingBatch() = this;
}

ShowingBatch::~ShowingBatch()
{
    // Left by an exception: the showing is given up with the window.
    try {
        finish();
    } catch (...) {
    }
}

const char *const ShowingBatch::ThreadName = "brv-doc-show";

ShowingBatch *ShowingBatch::current()
{
    return currentShowingBatch();
}

bool ShowingBatch::note(TexturedShape *object, const Handle(PrsMgr_PresentationManager) &manager,
                        const Handle(Prs3d_Presentation) &presentation, Standard_Integer mode)
{
    if (m_finished || !m_objects.insert(addressKey(object)))
        return false;
    m_noted.push_back({object, manager, presentation, mode});
    return true;
}

namespace {

// What the lines of a body cost to work out, estimated from a few points of each curve before
// they are worked out: a damaged document can hold a face whose parameters run over a range
// thousands of times its surface's, or a curve wound round or folded thousands of times,
// whose lines take minutes and gigabytes where the body's size promises a small part. The
// kernel divides a curve into points at a cost that goes with their count, about 0.13 us a
// point on a circle and 1.5 to 2.6 us on a spline or on a face's line (bench/input_bounds.md).
// A curve that would take more than half a second, or a body more than five, is beyond
// what any body the editor makes needs.
const double kMicrosecondsPerCirclePoint = 0.13;
const double kMicrosecondsPerPoint = 2.6;
const double kCurveBudget = 500e3;  // microseconds
const double kBodyBudget = 5e6;     // microseconds
const int kLeastSamples = 16;
const int kMostSamples = 4096;

// The microseconds the division of the curve between first and last takes under the
// deflection and the angle: a circle's points exactly, any other curve's from its bend
// between samples (a piece whose middle lies h beyond the deflection off its chord takes
// about sqrt(h / deflection) points, or a / angle when it turns by a), sampled at least
// twice in each of its pieces (a spline's spans).
double curveCost(const Adaptor3d_Curve &curve, double first, double last, double deflection, double angle)
{
    if (!(last - first < 1e300) || !(deflection > 0))
        return kBodyBudget * 2;
    if (last <= first)
        return 0;
    switch (curve.GetType()) {
    case GeomAbs_Line:
        return 2 * kMicrosecondsPerCirclePoint;
    case GeomAbs_Circle: {
        const double radius = curve.Circle().Radius();
        const double chord = radius > deflection ? 2 * std::acos(1 - deflection / radius) : angle;
        return (2 + (last - first) / std::max(1e-9, std::min(angle, chord))) * kMicrosecondsPerCirclePoint;
    }
    default:
        break;
    }
    double turns = 1;
    if (curve.IsPeriodic() && last - first > curve.Period()) {
        turns = (last - first) / curve.Period();
        last = first + curve.Period();
    }
    const int pieces = curve.GetType() == GeomAbs_BSplineCurve ? curve.NbKnots() - 1 : 1;
    const int samples = std::min(kMostSamples, std::max(kLeastSamples, 2 * pieces));
    double points = 2;
    const double step = (last - first) / samples;
    gp_Pnt start = curve.Value(first);
    gp_Vec before;
    for (int i = 0; i < samples; ++i) {
        const gp_Pnt middle = curve.Value(first + (i + 0.5) * step);
        const gp_Pnt end = curve.Value(i + 1 == samples ? last : first + (i + 1) * step);
        const double sag = (middle.XYZ() - (start.XYZ() + end.XYZ()) / 2).Modulus();
        if (!(sag < 1e300))
            return kBodyBudget * 2;
        const gp_Vec chord(start, end);
        double bend = 0;
        if (before.SquareMagnitude() > 0 && chord.SquareMagnitude() > 0)
            bend = before.Angle(chord);
        // A bend within the deflection is not followed.
        if (sag > deflection)
            points += std::max(std::sqrt(sag / deflection), bend / angle);
        before = chord;
        start = end;
    }
    // Sampled more sparsely than the spline's spans: each span bends as the samples do.
    if (pieces > samples)
        points *= double(pieces) / samples;
    return points * turns * kMicrosecondsPerPoint;
}

// Whether the lines of the shape under the drawer cost more than a curve's or a body's budget.
bool linesBeyondBudget(const TopoDS_Shape &shape, const Handle(Prs3d_Drawer) &drawer)
{
    const KnownDeflection known(shape, drawer);
    const double deflection = StdPrs_ToolTriangulatedShape::GetDeflection(shape, drawer);
    const double angle = std::max(1e-3, drawer->DeviationAngle());
    double total = 0;
    const auto beyond = [&total](double cost) {
        total += cost;
        return cost > kCurveBudget || total > kBodyBudget;
    };
    try {
        for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next()) {
            double first = 0, last = 0;
            TopLoc_Location location;
            const Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(it.Current()), location, first, last);
            if (!curve.IsNull() && curve->DynamicType() != STANDARD_TYPE(Geom_Line)
                && beyond(curveCost(GeomAdaptor_Curve(curve, first, last), first, last, deflection, angle)))
                return true;
        }
        const int uIsolines = drawer->UIsoAspect()->Number(), vIsolines = drawer->VIsoAspect()->Number();
        if (uIsolines <= 0 && vIsolines <= 0)
            return false;
        const double bound = drawer->MaximalParameterValue();
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
            const TopoDS_Face &face = TopoDS::Face(it.Current());
            TopLoc_Location location;
            const Handle(Geom_Surface) &surface = BRep_Tool::Surface(face, location);
            if (surface.IsNull() || (!drawer->IsoOnPlane() && surface->DynamicType() == STANDARD_TYPE(Geom_Plane)))
                continue;
            const Handle(BRepAdaptor_Surface) adaptor = new BRepAdaptor_Surface(face, Standard_True);
            const double u0 = std::max(-bound, adaptor->FirstUParameter()), u1 = std::min(bound, adaptor->LastUParameter());
            const double v0 = std::max(-bound, adaptor->FirstVParameter()), v1 = std::min(bound, adaptor->LastVParameter());
            if (!(u1 - u0 < 1e300) || !(v1 - v0 < 1e300))
                return true;
            for (int i = 1; i <= uIsolines; ++i) {
                const double u = u0 + i * (u1 - u0) / (uIsolines + 1);
                if (beyond(curveCost(Adaptor3d_IsoCurve(adaptor, GeomAbs_IsoU, u, v0, v1), v0, v1, deflection, angle)))
                    return true;
            }
            for (int i = 1; i <= vIsolines; ++i) {
                const double v = v0 + i * (v1 - v0) / (vIsolines + 1);
                if (beyond(curveCost(Adaptor3d_IsoCurve(adaptor, GeomAbs_IsoV, v, u0, u1), u0, u1, deflection, angle)))
                    return true;
            }
        }
    } catch (const Standard_Failure &) {
        // What the estimate cannot evaluate, the lines cannot either: they are left to fail
        // as they always did.
    }
    return false;
}

QString shownName(const Handle(AIS_InteractiveObject) &object)
{
    const Handle(TPrsStd_AISPresentation) presentation = Handle(TPrsStd_AISPresentation)::DownCast(object->GetOwner());
    return presentation.IsNull() ? QString() : objectName(presentation->Label());
}

} // namespace

QString ShowingBatch::finish()
{
    if (m_finished)
        return QString();
    m_finished = true;
    currentShowingBatch() = m_before;
    m_context->SetAutoActivateSelection(m_autoPickable);
    // What the context would have made pickable when it showed each object.
    AIS_ListOfInteractive shown;
    m_context->DisplayedObjects(shown);
    std::vector<std::pair<Handle(AIS_InteractiveObject), Standard_Integer>> pickable;
    if (m_autoPickable) {
        for (const Handle(AIS_InteractiveObject) &object : shown) {
            TColStd_ListOfInteger modes;
            m_context->ActivatedModes(object, modes);
            if (modes.IsEmpty() && object->GlobalSelectionMode() != -1)
                pickable.emplace_back(object, object->GlobalSelectionMode());
        }
    }
    FlatMap<Standard_Integer> pickedBy; // the noted objects to be made pickable, by mode
    for (const auto &entry : pickable)
        pickedBy.insert(addressKey(entry.first.get()), entry.second);
    // A body whose lines would cost more than the budget is refused: not shown now nor by
    // any later showing, and not picked (its faces would cost as much to mesh for picking);
    // the user learns which.
    std::mutex bounded;
    std::vector<Handle(TexturedShape)> refused;
    // Worked out on a thread of its own while the events are looked at: Escape (or a
    // termination signal) stops the showing after the bodies under way, each within the
    // budget of a body.
    const Handle(kernelstop::StopIndicator) indicator = new kernelstop::StopIndicator;
    const auto showShare = [&](std::size_t, std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last && !indicator->stop; ++i) {
            Noted &noted = m_noted[i];
            if (linesBeyondBudget(noted.object->Shape(), noted.object->Attributes())) {
                const std::lock_guard<std::mutex> lock(bounded);
                refused.push_back(noted.object);
                continue;
            }
            noted.object->computeShape(noted.manager, noted.presentation, noted.mode);
            const Standard_Integer *mode = pickedBy.find(addressKey(noted.object.get()));
            // A body that is not meshed all through is meshed by its picking: the context
            // does it, one body after another (bodies may share faces).
            if (mode != nullptr && !noted.object->HasSelection(*mode)
                && (!noted.object->Attributes()->IsAutoTriangulation()
                    || BRepTools::Triangulation(noted.object->Shape(), Precision::Infinite(), Standard_True)))
                noted.object->RecomputePrimitives(*mode);
        }
    };
    const auto work = [&] { Shares(m_noted.size(), 8, 256).run(showShare); };
    const QString stopped = m_noted.empty() ? QString() : kernelstop::runLooking(ThreadName, 0, indicator, work);
    m_noted.clear();
    m_objects.clear();
    if (!stopped.isEmpty())
        return stopped;
    QStringList names;
    FlatSet erased;
    for (const Handle(TexturedShape) &object : refused) {
        if (!erased.insert(addressKey(object.get())))
            continue;
        object->m_refused = true;
        names << QStringLiteral("«%1»").arg(shownName(object));
        m_context->Erase(object, Standard_False);
    }
    if (!names.isEmpty())
        brv::tell(brv::PromptKind::Warning, QStringLiteral("Документ"),
                  QStringLiteral("Тела не показаны: их линии слишком сложны для показа (документ, видимо, "
                                 "повреждён): %1.").arg(names.join(QStringLiteral(", "))));
    // As the context does when it shows an object pickable: known to the selection first.
    const Handle(SelectMgr_SelectionManager) &selection = m_context->SelectionManager();
    for (const auto &entry : pickable) {
        if (erased.contains(addressKey(entry.first.get())))
            continue;
        if (!selection->Contains(entry.first))
            selection->Load(entry.first);
        m_context->SetSelectionModeActive(entry.first, entry.second, Standard_True, AIS_SelectionModesConcurrency_Multiple);
    }
    return QString();
}
