#include "editor/core/shownmeshes.h"

#include "editor/core/flatset.h"
#include "editor/core/kernelstop.h"
#include "editor/core/parallelshares.h"

#include <BRepBndLib.hxx>
#include <BRepMeshData_Edge.hxx>
#include <BRepMeshData_Face.hxx>
#include <BRepMesh_Context.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepMesh_ShapeTool.hxx>
#include <BRepMesh_ShapeVisitor.hxx>
#include <IMeshData_Model.hxx>
#include <IMeshTools_ModelBuilder.hxx>
#include <IMeshTools_ShapeExplorer.hxx>
#include <NCollection_IncAllocator.hxx>
#include <BRepTools.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <StdPrs_ToolTriangulatedShape.hxx>
#include <TDF_ChildIterator.hxx>
#include <TDataXtd_Presentation.hxx>
#include <TNaming_NamedShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_TShape.hxx>

#include <QHash>

#include <algorithm>
#include <numeric>

namespace {

// The kernel's model of a body being meshed takes every part of it from an allocator that
// locks for each part (the kernel may mesh one body's faces side by side), and each lock
// registers with a table that every thread shares: bodies meshed on every processor queued
// there, and twenty thousand bodies took as long on four processors as on fifteen. A body
// meshed by one task alone needs no lock: this is the kernel's model with an allocator of
// its own that does not lock.
class OneTaskModel : public IMeshData_Model
{
    DEFINE_STANDARD_RTTI_INLINE(OneTaskModel, IMeshData_Model)
public:
    explicit OneTaskModel(const TopoDS_Shape &shape)
        : IMeshData_Model(shape)
        , m_allocator(new NCollection_IncAllocator(IMeshData::MEMORY_BLOCK_SIZE_HUGE))
        , m_faces(256, m_allocator)
        , m_edges(256, m_allocator)
    {
    }

    Standard_Real GetMaxSize() const override { return m_maxSize; }
    void setMaxSize(double size) { m_maxSize = size; }

    Standard_Integer FacesNb() const override { return m_faces.Size(); }
    const IMeshData::IFaceHandle &AddFace(const TopoDS_Face &face) override
    {
        m_faces.Append(IMeshData::IFaceHandle(new (m_allocator) BRepMeshData_Face(face, m_allocator)));
        return m_faces(m_faces.Size() - 1);
    }
    const IMeshData::IFaceHandle &GetFace(const Standard_Integer index) const override { return m_faces(index); }

    Standard_Integer EdgesNb() const override { return m_edges.Size(); }
    const IMeshData::IEdgeHandle &AddEdge(const TopoDS_Edge &edge) override
    {
        m_edges.Append(IMeshData::IEdgeHandle(new (m_allocator) BRepMeshData_Edge(edge, m_allocator)));
        return m_edges(m_edges.Size() - 1);
    }
    const IMeshData::IEdgeHandle &GetEdge(const Standard_Integer index) const override { return m_edges(index); }

private:
    double m_maxSize = 0;
    Handle(NCollection_IncAllocator) m_allocator;
    NCollection_Vector<IMeshData::IFaceHandle> m_faces;
    NCollection_Vector<IMeshData::IEdgeHandle> m_edges;
};

// Builds the model as the kernel's builder does, with the model above.
class OneTaskModelBuilder : public IMeshTools_ModelBuilder
{
    DEFINE_STANDARD_RTTI_INLINE(OneTaskModelBuilder, IMeshTools_ModelBuilder)
protected:
    Handle(IMeshData_Model) performInternal(const TopoDS_Shape &shape, const IMeshTools_Parameters &parameters) override
    {
        Bnd_Box box;
        BRepBndLib::Add(shape, box, Standard_False);
        if (box.IsVoid()) {
            SetStatus(Message_Fail1);
            return Handle(IMeshData_Model)();
        }
        const Handle(OneTaskModel) model = new OneTaskModel(shape);
        if (parameters.Relative) {
            Standard_Real size = 0;
            BRepMesh_ShapeTool::BoxMaxDimension(box, size);
            model->setMaxSize(size);
        } else {
            model->setMaxSize(std::max(parameters.Deflection, parameters.DeflectionInterior));
        }
        const Handle(IMeshTools_ShapeVisitor) visitor = new BRepMesh_ShapeVisitor(model);
        IMeshTools_ShapeExplorer explorer(shape);
        explorer.Accept(visitor);
        SetStatus(Message_Done1);
        return Handle(IMeshData_Model)(model.get());
    }
};

// Meshes the shape as BRepMesh_IncrementalMesh(shape, deflection, false, angle) does, on the
// calling thread alone; the mesher ends early once stop is set.
void meshOnThisTask(const TopoDS_Shape &shape, double deflection, double angle, const std::atomic<bool> *stop)
{
    BRepMesh_IncrementalMesh mesher;
    mesher.SetShape(shape);
    IMeshTools_Parameters &parameters = mesher.ChangeParameters();
    parameters.Deflection = deflection;
    parameters.Angle = angle;
    parameters.Relative = Standard_False;
    parameters.InParallel = Standard_False;
    const Handle(BRepMesh_Context) context = new BRepMesh_Context(parameters.MeshAlgo);
    context->SetModelBuilder(new OneTaskModelBuilder());
    if (stop == nullptr) {
        mesher.Perform(context);
        return;
    }
    const Handle(kernelstop::FollowingStop) following = new kernelstop::FollowingStop(*stop);
    mesher.Perform(context, following->Start());
}

} // namespace

std::vector<TopoDS_Shape> shownShapes(const TDF_Label &root)
{
    std::vector<TopoDS_Shape> shapes;
    for (TDF_ChildIterator it(root, Standard_True); it.More(); it.Next()) {
        Handle(TDataXtd_Presentation) presentation;
        Handle(TNaming_NamedShape) named;
        if (it.Value().FindAttribute(TDataXtd_Presentation::GetID(), presentation) && presentation->IsDisplayed()
            && it.Value().FindAttribute(TNaming_NamedShape::GetID(), named) && !named->IsEmpty())
            shapes.push_back(named->Get());
    }
    return shapes;
}

namespace {

// Shapes that share a face, an edge or a vertex (a copy shares all of them) belong to one task.
std::vector<std::vector<int>> sharingGroups(const std::vector<TopoDS_Shape> &shapes)
{
    std::vector<int> parent(shapes.size());
    std::iota(parent.begin(), parent.end(), 0);
    const auto find = [&parent](int i) {
        while (parent[size_t(i)] != i)
            i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        return i;
    };
    FlatMap<int> owner;
    for (int i = 0; i < int(shapes.size()); ++i) {
        for (const TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) {
            for (TopExp_Explorer it(shapes[size_t(i)], kind); it.More(); it.Next()) {
                const std::uint64_t part = addressKey(it.Current().TShape().get());
                if (const int *known = owner.find(part))
                    parent[size_t(find(i))] = find(*known);
                else
                    owner.insert(part, i);
            }
        }
    }
    QHash<int, int> groupOf;
    std::vector<std::vector<int>> groups;
    for (int i = 0; i < int(shapes.size()); ++i) {
        const int top = find(i);
        auto at = groupOf.find(top);
        if (at == groupOf.end()) {
            at = groupOf.insert(top, int(groups.size()));
            groups.emplace_back();
        }
        groups[size_t(at.value())].push_back(i);
    }
    return groups;
}

} // namespace

namespace {
const KnownDeflections *knownInUse = nullptr;
} // namespace

void KnownDeflections::add(const TopoDS_Shape &shape, double coefficient, double deflection)
{
    const std::uint64_t key = addressKey(shape.TShape().get());
    const int *first = m_first.find(key);
    m_entries.push_back({shape, coefficient, deflection, first ? *first : -1});
    m_first.set(key, int(m_entries.size()) - 1);
}

bool KnownDeflections::find(const TopoDS_Shape &shape, double coefficient, double *deflection) const
{
    if (shape.IsNull())
        return false;
    const int *first = m_first.find(addressKey(shape.TShape().get()));
    for (int at = first ? *first : -1; at >= 0; at = m_entries[size_t(at)].next) {
        const Entry &entry = m_entries[size_t(at)];
        if (entry.shape.IsSame(shape) && entry.coefficient == coefficient) {
            *deflection = entry.deflection;
            return true;
        }
    }
    return false;
}

KnownDeflections::Use::Use(const KnownDeflections &known) : m_before(knownInUse) { knownInUse = &known; }

KnownDeflections::Use::~Use() { knownInUse = m_before; }

const KnownDeflections *KnownDeflections::inUse() { return knownInUse; }

void meshForPicking(const std::vector<TopoDS_Shape> &shapes, const Handle(Prs3d_Drawer) &drawer, KnownDeflections *known,
                    int threads, const std::atomic<bool> *stop)
{
    const auto stopped = [stop] { return stop != nullptr && stop->load(); };
    if (shapes.size() < 2 || drawer.IsNull())
        return; // the viewer meshes a single one as quickly
    // A body read with its meshes is meshed again only where its mesh is coarser than the
    // viewer's deflection for it (the viewer would then mesh it again for its shading).
    std::vector<double> deflections(shapes.size(), -1);
    // The deflection of each body where the viewer works it out from the body's size (and
    // records it in the object's drawer), else -1.
    std::vector<double> sized(shapes.size(), -1);
    Shares(shapes.size(), 16, 256).runOn(threads, [&](std::size_t, std::size_t first, std::size_t last) {
        // The deflection as the viewer works it out for the object, on a drawer of the task's
        // own (working it out records it in the drawer, which is undone for the next body).
        Handle(Prs3d_Drawer) own = new Prs3d_Drawer();
        own->Link(drawer);
        for (std::size_t i = first; i < last && !stopped(); ++i) {
            const TopoDS_Shape &shape = shapes[i];
            if (shape.IsNull() || !TopExp_Explorer(shape, TopAbs_FACE).More())
                continue;
            try {
                own->UnsetOwnMaximalChordialDeviation();
                const double deflection = StdPrs_ToolTriangulatedShape::GetDeflection(shape, own);
                if (own->TypeOfDeflection() == Aspect_TOD_RELATIVE && own->HasOwnMaximalChordialDeviation())
                    sized[i] = deflection;
                if (!BRepTools::Triangulation(shape, deflection, Standard_True))
                    deflections[i] = deflection;
            } catch (const Standard_Failure &) {
                // The viewer meets the same failure and answers it as it does for any body.
            }
        }
    });
    if (stopped())
        return;
    const double coefficient = drawer->DeviationCoefficient();
    for (size_t i = 0; known != nullptr && i < shapes.size(); ++i)
        if (sized[i] > 0)
            known->add(shapes[i], coefficient, sized[i]);
    std::vector<TopoDS_Shape> unmeshed;
    std::vector<double> unmeshedDeflections;
    for (size_t i = 0; i < shapes.size(); ++i)
        if (deflections[i] > 0) {
            unmeshed.push_back(shapes[i]);
            unmeshedDeflections.push_back(deflections[i]);
        }
    if (unmeshed.size() < 2)
        return;
    const std::vector<std::vector<int>> groups = sharingGroups(unmeshed);
    runOnThreads(int(groups.size()), threads, [&](int group) {
        for (const int index : groups[size_t(group)]) {
            if (stopped())
                return;
            try {
                meshOnThisTask(unmeshed[size_t(index)], unmeshedDeflections[size_t(index)], drawer->DeviationAngle(), stop);
            } catch (const Standard_Failure &) {
                // The viewer meets the same failure and answers it as it does for any body.
            }
        }
    });
}
