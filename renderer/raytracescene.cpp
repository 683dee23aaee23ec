/*
 * Turns the structures of the view into transformed triangle sets, materials and lights, and
 * flattens the geometry and materials into arrays for the ray tracer. check compares recorded
 * states and calls rebuild on a difference; rebuild gathers through collect, then finishHierarchy
 * builds both levels of trees and the offsets of each leaf. pack relies on those offsets and
 * totals, so it has to follow a rebuild. gatherLights is independent of the geometry.
 */
#include "renderer/raytracescene.h"

#include <BVH_BinnedBuilder.hxx>
#include <Graphic3d_Aspects.hxx>
#include <Graphic3d_CLight.hxx>
#include <OpenGl_Aspects.hxx>
#include <OpenGl_Group.hxx>
#include <OpenGl_PrimitiveArray.hxx>
#include <TopLoc_Datum3D.hxx>

#include <algorithm>
#include <cmath>

namespace brvgl {

namespace {

typedef opencascade::handle<BVH_Builder<float, 4>> BuilderHandle;
typedef opencascade::handle<BVH_Tree<float, 4>> TreeHandle;

// Primitive modes of the driver (the legacy ones are not declared by every GL header).
enum : int {
    // The values run without a gap, so triangulate can reject points and lines with one range
    // test.
    ModeTriangles = 0x0004, ModeTriangleStrip = 0x0005, ModeTriangleFan = 0x0006,
    ModeQuads = 0x0007, ModeQuadStrip = 0x0008, ModePolygon = 0x0009
};

BuilderHandle setBuilder()
{
    // at most 5 triangles per leaf, depth at most 32
    return new BVH_BinnedBuilder<float, 4>(5, 32);
}

BuilderHandle topBuilder()
{
    // one triangle set per leaf
    return new BVH_BinnedBuilder<float, 4>(1, 32);
}

// Calls f for every structure of every layer that may be ray-traced, in the layers' order.
template <class F>
void forEachStructure(const OpenGl_LayerList &layers, F f)
{
    for (NCollection_List<Handle(Graphic3d_Layer)>::Iterator it(layers.Layers()); it.More(); it.Next()) {
        const Handle(Graphic3d_Layer) &layer = it.Value();
        // immediate layers and the layers of screen overlays (trihedron, labels) are not part of the scene
        if (layer->IsImmediate() || !layer->LayerSettings().IsRaytracable())
            continue;
        const Graphic3d_ArrayOfIndexedMapOfStructure &byPriority = layer->ArrayOfStructures();
        for (int p = byPriority.Lower(); p <= byPriority.Upper(); ++p)
            for (Graphic3d_IndexedMapOfStructure::Iterator s(byPriority(p)); s.More(); s.Next())
                f(static_cast<const OpenGl_Structure *>(s.Value()));
    }
}

Graphic3d_Mat4 structureMatrix(const OpenGl_Structure *s)
{
    Graphic3d_Mat4 m;
    if (!s->Transformation().IsNull())
        s->Transformation()->Transformation().GetMat4(m);
    return m;
}

BVH_Vec4f vec(const Quantity_Color &c, float scale, float w)
{
    return BVH_Vec4f(float(c.Red()) * scale, float(c.Green()) * scale, float(c.Blue()) * scale, w);
}

BVH_Vec4f mul(const Quantity_Color &a, const Quantity_Color &b, float w)
{
    return BVH_Vec4f(float(a.Red() * b.Red()), float(a.Green() * b.Green()), float(a.Blue() * b.Blue()), w);
}

} // namespace

TriangleSet::TriangleSet(Standard_Size arrayId)
    : BVH_Triangulation<float, 4>(setBuilder()), myArrayId(arrayId)
{
}

RaytraceScene::RaytraceScene()
    : ambient(0.f, 0.f, 0.f, 0.f), myGeometry(topBuilder())
{
}

// The index follows the present object order, which building the top tree may change; one out of
// range gives null.
const TriangleSet *RaytraceScene::set(int index) const
{
    if (index < 0 || index >= myGeometry.Size())
        return nullptr;
    return dynamic_cast<const TriangleSet *>(myGeometry.Objects().Value(index).get());
}

int RaytraceScene::triangleCount() const
{
    int n = 0;
    for (int i = 0; i < myGeometry.Size(); ++i)
        if (const TriangleSet *s = set(i))
            n += int(s->Elements.size());
    return n;
}

// Returns true when the scene was rebuilt, so that the caller knows earlier packed arrays are out
// of date.
bool RaytraceScene::check(const OpenGl_LayerList &layers)
{
    if (!myEverBuilt || layers.ModificationStateOfRaytracable() != myLayerState) {
        rebuild(layers);
        return true;
    }
    bool changed = false;
    forEachStructure(layers, [&](const OpenGl_Structure *s) {
        if (changed)
            return;
        if (s->IsRaytracable()) {
            auto it = myStructureStates.find(s);
            changed = it == myStructureStates.end() || !(it->second == stateOf(s));
        } else if (s->ModificationState() != 0) {
            // Reset here because collect is not called for structures with ray tracing off;
            // otherwise the same modification would force a rebuild at every check.
            s->ResetModificationState();
            changed = true;
        }
    });
    if (!changed) {
        // a gathered structure that left the view also changes the scene
        std::size_t present = 0;
        // The loop above sees only what is still in the layers. With three recorded structures and
        // one of them erased, present is 2 against 3 and the scene is rebuilt.
        forEachStructure(layers, [&](const OpenGl_Structure *s) { present += myStructureStates.count(s); });
        changed = present != myStructureStates.size();
    }
    if (changed)
        rebuild(layers);
    return changed;
}

void RaytraceScene::rebuild(const OpenGl_LayerList &layers)
{
    materials.clear();
    valid = false;
    // Sets of arrays that stay displayed are reused; their material indices are refreshed.
    std::map<Standard_Size, Handle(TriangleSet)> previous;
    previous.swap(myArrayMap);
    myGeometry.Clear();
    // Points to a local map, so it must be null again before this function returns.
    myPrevious = &previous;

    std::set<const OpenGl_Structure *> processed;
    forEachStructure(layers, [&](const OpenGl_Structure *s) {
        // A structure may already have been gathered through the instance link of an earlier one;
        // a second pass would add its triangles twice.
        if (s->IsRaytracable() && !processed.count(s))
            collect(s, processed);
    });
    myPrevious = nullptr;
    for (auto it = myStructureStates.begin(); it != myStructureStates.end();)
        it = processed.count(it->first) ? std::next(it) : myStructureStates.erase(it);
    myLayerState = layers.ModificationStateOfRaytracable();
    myEverBuilt = true;
    myGeometry.MarkDirty();
    finishHierarchy();
}

int RaytraceScene::appendMaterial(const Graphic3d_Aspects *aspect, bool textured)
{
    RaytraceMaterial m;
    makeMaterial(aspect, textured, m);
    materials.push_back(m);
    return int(materials.size()) - 1;
}

void RaytraceScene::collect(const OpenGl_Structure *structure, std::set<const OpenGl_Structure *> &processed)
{
    processed.insert(structure);
    if (!structure->IsVisible()) {
        // A hidden structure gives no triangles, but without a record check would take it for new
        // and rebuild each time.
        myStructureStates[structure] = stateOf(structure);
        return;
    }
    // Structures carry no face aspect of their own in this driver; a group without one
    // gets an all-zero material.
    const Graphic3d_Mat4 trsf = structureMatrix(structure);
    for (OpenGl_Structure::GroupIterator g(structure->Groups()); g.More(); g.Next()) {
        const OpenGl_Group *group = g.Value();
        int current;
        if (group->GlAspects() != nullptr && !group->GlAspects()->Aspect().IsNull()) {
            const Handle(Graphic3d_Aspects) &a = group->GlAspects()->Aspect();
            current = appendMaterial(a.get(), a->ToMapTexture());
        } else {
            current = appendMaterial(nullptr, false);
        }
        for (const OpenGl_ElementNode *node = group->FirstNode(); node != nullptr; node = node->next) {
            if (const auto *aspects = dynamic_cast<const OpenGl_Aspects *>(node->elem)) {
                current = appendMaterial(aspects->Aspect().get(), false);
                continue;
            }
            const auto *array = dynamic_cast<const OpenGl_PrimitiveArray *>(node->elem);
            if (array == nullptr)
                continue;
            Handle(TriangleSet) triangles;
            auto old = myPrevious ? myPrevious->find(array->GetUID()) : myArrayMap.end();
            // Stored vertices are already transformed, so a set can be reused only while the
            // matrix is the same.
            if (myPrevious && old != myPrevious->end() && old->second->transformation == trsf) {
                triangles = old->second;
                // All triangles of a set share one material, so the first one tells whether the
                // indices need rewriting: a set made with material 2 and now drawn with 5 gets 5
                // throughout. Only w changes, so the set's tree still fits.
                if (!triangles->Elements.empty() && triangles->Elements.front().w() != -1
                    && triangles->Elements.front().w() != current)
                    for (BVH_Vec4i &t : triangles->Elements)
                        t.w() = current;
            } else {
                triangles = triangulate(*array, current, trsf);
            }
            if (triangles.IsNull())
                continue;
            myArrayMap[array->GetUID()] = triangles;
            myGeometry.Objects().Append(triangles);
        }
    }
    if (const OpenGl_Structure *linked = structure->InstancedStructure())
        if (linked->IsRaytracable() && !processed.count(linked))
            collect(linked, processed);
    myStructureStates[structure] = stateOf(structure);
}

// Gives each set its place in the packed arrays, in the order of the top tree's leaves. An empty
// scene keeps zero totals, no offsets and the smallest epsilon.
void RaytraceScene::finishHierarchy()
{
    leafOffsets.clear();
    totalNodes = totalVertices = totalTriangles = 0;
    radius = 0.f;
    epsilon = 1e-6f;
    if (myGeometry.Size() == 0)
        return;
    for (int i = 0; i < myGeometry.Size(); ++i)
        const_cast<TriangleSet *>(set(i))->BVH(); // bottom level, only where triangles changed
    // Building this tree may reorder the objects, so set indices are read from its nodes
    // afterwards and not taken from the order of collection.
    const TreeHandle &top = myGeometry.BVH();
    leafOffsets.assign(top->Length(), LeafOffsets{-1, 0, 0, 0});
    for (int n = 0; n < top->Length(); ++n) {
        const BVH_Vec4i &info = top->NodeInfoBuffer()[n];
        if (info.x() == 0)
            continue;
        const TriangleSet *s = set(info.y());
        // The offsets are the totals before this set is added. If the first set has 3 nodes, 8
        // vertices and 12 triangles, the second starts at 3, 8 and 12.
        leafOffsets[n] = LeafOffsets{info.y(), totalNodes, totalVertices, totalTriangles};
        if (s == nullptr)
            continue;
        totalNodes += const_cast<TriangleSet *>(s)->BVH()->Length();
        totalVertices += int(s->Vertices.size());
        totalTriangles += int(s->Elements.size());
    }
    const BVH_Box<float, 4> box = myGeometry.Box();
    const BVH_Vec4f mn = box.CornerMin(), mx = box.CornerMax();
    // The radius is measured from the origin, not from the box centre: a box from (-1, -2, 0) to
    // (3, 1, 5) gives m = 5 and radius 10.
    float m = 0.f;
    for (int k = 0; k < 3; ++k)
        m = std::max({m, std::abs(mn[k]), std::abs(mx[k])});
    radius = 2.f * m;
    const BVH_Vec4f size = mx - mn;
    // The tolerance grows with the box diagonal: the same box, 7.07 across, gives about 7.07e-4.
    // The lower bound keeps it above zero for a scene without extent.
    epsilon = std::max(1e-6f, 1e-4f * std::sqrt(size.x() * size.x() + size.y() * size.y() + size.z() * size.z()));
}

void RaytraceScene::makeMaterial(const Graphic3d_Aspects *aspect, bool textured, RaytraceMaterial &m)
{
    m = RaytraceMaterial{};
    if (aspect == nullptr)
        return;
    const Graphic3d_MaterialAspect &mat = aspect->FrontMaterial();
    const bool physic = mat.MaterialType(Graphic3d_MATERIAL_PHYSIC);
    const Quantity_Color &colour = aspect->InteriorColor();
    // The material colours of a non-physical material act as coefficients of its one colour.
    m.ambient = physic ? vec(mat.AmbientColor(), 1.f, 0.f) : mul(colour, mat.AmbientColor(), 0.f);
    m.ambient.w() = textured ? 1.f : 0.f;
    m.diffuse = physic ? vec(mat.DiffuseColor(), 1.f, 1.f) : mul(colour, mat.DiffuseColor(), 1.f);
    m.specular = vec(mat.SpecularColor(), 1.f, mat.Shininess());
    m.emission = physic ? vec(mat.EmissiveColor(), 1.f, 1.f) : mul(colour, mat.EmissiveColor(), 1.f);
    // Reflection is damped by the strongest channel sum of diffuse and specular: 0.9 and 0.6 give
    // 1.5, so the scale is 0.5 and the reflection 0.3. A black material gets scale 0 instead of a
    // division by zero.
    float maxSum = 0.f;
    for (int k = 0; k < 3; ++k)
        maxSum = std::max(maxSum, m.diffuse[k] + m.specular[k]);
    const float scale = maxSum > 0.f ? 0.75f / maxSum : 0.f;
    m.reflection = vec(mat.SpecularColor(), scale, 0.f);
    const float opacity = 1.f - mat.Transparency();
    const float index = mat.RefractionIndex();
    // Opacity 0.25 and refraction index 1.5 give about 0.354, 0.75 and 0.667. An index of zero is
    // treated as 1, which avoids a division by zero.
    m.transparency = BVH_Vec4f(std::pow(opacity, 0.75f), 1.f - opacity, index != 0.f ? 1.f / index : 1.f, 1.f);
}

// The input's w chooses the kind: 1 for a point, which takes the translation in column 3, 0 for a
// direction, which does not. The result's w is 0 in both cases.
BVH_Vec4f RaytraceScene::transformByMatrix(const Graphic3d_Mat4 &m, const BVH_Vec4f &v)
{
    BVH_Vec4f r;
    for (int row = 0; row < 3; ++row)
        r[row] = float(m.GetValue(row, 0)) * v.x() + float(m.GetValue(row, 1)) * v.y()
               + float(m.GetValue(row, 2)) * v.z() + float(m.GetValue(row, 3)) * v.w();
    r.w() = 0.f;
    return r;
}

Handle(TriangleSet) RaytraceScene::triangulate(const OpenGl_PrimitiveArray &array, int material,
                                               const Graphic3d_Mat4 &trsf)
{
    const int mode = array.DrawMode();
    if (mode < ModeTriangles || mode > ModePolygon)
        return Handle(TriangleSet)();
    const Handle(Graphic3d_Buffer) &attribs = array.Attributes();
    if (attribs.IsNull() || attribs->NbElements == 0)
        return Handle(TriangleSet)();
    Standard_Integer posIndex = -1, normIndex = -1;
    Standard_Size posStride = 0, normStride = 0;
    const Standard_Byte *pos = attribs->AttributeData(Graphic3d_TOA_POS, posIndex, posStride);
    const Standard_Byte *norm = attribs->AttributeData(Graphic3d_TOA_NORM, normIndex, normStride);
    if (pos == nullptr)
        return Handle(TriangleSet)();
    // Two-component positions have no p[2]; reading it would pick up whatever follows in the
    // buffer.
    const bool flat = attribs->Attribute(posIndex).DataType == Graphic3d_TOD_VEC2;

    Handle(TriangleSet) set = new TriangleSet(array.GetUID());
    set->transformation = trsf;
    Graphic3d_Mat4 normalMatrix = trsf;
    normalMatrix.SetColumn(3, Graphic3d_Vec4(0.f, 0.f, 0.f, 1.f));
    set->Vertices.reserve(attribs->NbElements);
    set->normals.reserve(attribs->NbElements);
    for (int i = 0; i < attribs->NbElements; ++i) {
        const float *p = reinterpret_cast<const float *>(pos + posStride * i);
        BVH_Vec4f v = transformByMatrix(trsf, BVH_Vec4f(p[0], p[1], flat ? 0.f : p[2], 1.f));
        set->Vertices.push_back(v);
        // A normal is stored for each vertex even when the array has none, because pack places
        // vertices and normals with the same offset. Zero stands for a missing normal, and the
        // length test avoids dividing by zero.
        BVH_Vec4f n(0.f, 0.f, 0.f, 0.f);
        if (norm != nullptr) {
            const float *q = reinterpret_cast<const float *>(norm + normStride * i);
            n = transformByMatrix(normalMatrix, BVH_Vec4f(q[0], q[1], q[2], 0.f));
            const float len = std::sqrt(n.x() * n.x() + n.y() * n.y() + n.z() * n.z());
            if (len > 0.f)
                n /= len;
        }
        set->normals.push_back(n);
    }

    const Handle(Graphic3d_IndexBuffer) &indices = array.Indices();
    const int total = indices.IsNull() ? attribs->NbElements : indices->NbElements;
    // Positions in drawing order go through the index buffer if there is one, so ranges and bounds
    // then count indices, not vertices.
    auto at = [&](int k) { return indices.IsNull() ? k : indices->Index(k); };
    auto add = [&](int a, int b, int c) { set->Elements.push_back(BVH_Vec4i(at(a), at(b), at(c), material)); };
    auto range = [&](int first, int count) {
        switch (mode) {
        case ModeTriangles:
            for (int i = 0; i + 2 < count; i += 3)
                add(first + i, first + i + 1, first + i + 2);
            break;
        case ModeTriangleStrip:
            // Odd triangles swap their first two corners to keep the same facing: entries 0 to 3
            // give (0, 1, 2) and (2, 1, 3).
            for (int i = 0; i + 2 < count; ++i)
                (i % 2 == 0) ? add(first + i, first + i + 1, first + i + 2)
                             : add(first + i + 1, first + i, first + i + 2);
            break;
        case ModeTriangleFan:
        case ModePolygon:
            // Five entries give (0, 1, 2), (0, 2, 3) and (0, 3, 4). For a polygon this relies on
            // it being convex, as the driver mode requires.
            for (int i = 1; i + 1 < count; ++i)
                add(first, first + i, first + i + 1);
            break;
        case ModeQuads:
            for (int i = 0; i + 3 < count; i += 4) {
                add(first + i, first + i + 1, first + i + 2);
                add(first + i, first + i + 2, first + i + 3);
            }
            break;
        case ModeQuadStrip:
            for (int i = 0; i + 3 < count; i += 2) {
                add(first + i, first + i + 1, first + i + 3);
                add(first + i, first + i + 3, first + i + 2);
            }
            break;
        }
    };
    const Handle(Graphic3d_BoundBuffer) &bounds = array.Bounds();
    if (bounds.IsNull() || bounds->NbBounds == 0) {
        range(0, total);
    } else {
        // Bounds are lengths, not end positions: 5 and 4 draw entries 0 to 4 and 5 to 8, and no
        // strip or fan crosses the join.
        int first = 0;
        for (int b = 0; b < bounds->NbBounds; ++b) {
            range(first, bounds->Bounds[b]);
            first += bounds->Bounds[b];
        }
    }
    if (set->Elements.empty())
        return Handle(TriangleSet)();
    set->MarkDirty();
    return set;
}

void RaytraceScene::gatherLights(const Handle(Graphic3d_LightSet) &lightSet, const Graphic3d_Mat4 &inverseOrientation)
{
    // Emptied first, so that a null light set leaves no lights from an earlier call.
    lights.clear();
    ambient = BVH_Vec4f(0.f, 0.f, 0.f, 0.f);
    if (lightSet.IsNull())
        return;
    for (Graphic3d_LightSet::Iterator it(lightSet, Graphic3d_LightSet::IterationFilter_ExcludeDisabled); it.More(); it.Next()) {
        const Handle(Graphic3d_CLight) &light = it.Value();
        const Quantity_Color &c = light->Color();
        if (light->Type() == Graphic3d_TypeOfLightSource_Ambient) {
            ambient += BVH_Vec4f(float(c.Red()), float(c.Green()), float(c.Blue()), 0.f);
            continue;
        }
        const bool directional = light->Type() == Graphic3d_TypeOfLightSource_Directional;
        RaytraceLight l;
        // Here w tells the kinds apart: 0 for a directional light, 1 for one with a position.
        l.power = BVH_Vec4f(float(c.Red()), float(c.Green()), float(c.Blue()), directional ? 0.f : 1.f);
        if (directional) {
            const gp_Dir d = light->Direction();
            // Reversed, so that it points towards the light.
            l.position = BVH_Vec4f(float(-d.X()), float(-d.Y()), float(-d.Z()), 0.f);
        } else {
            const gp_Pnt p = light->Position();
            l.position = BVH_Vec4f(float(p.X()), float(p.Y()), float(p.Z()), 1.f);
        }
        // A headlight is fixed to the camera, so its entry has to be gathered again whenever the
        // view orientation changes.
        if (light->IsHeadlight())
            l.position = transformByMatrix(inverseOrientation, l.position);
        lights.push_back(l);
    }
}

PackedScene RaytraceScene::pack() const
{
    PackedScene p;
    if (myGeometry.Size() == 0)
        return p;
    const TreeHandle &top = const_cast<BVH_Geometry<float, 4> &>(myGeometry).BVH();
    p.sceneNodeInfo.assign(top->NodeInfoBuffer().begin(), top->NodeInfoBuffer().end());
    p.sceneMin.assign(top->MinPointBuffer().begin(), top->MinPointBuffer().end());
    p.sceneMax.assign(top->MaxPointBuffer().begin(), top->MaxPointBuffer().end());
    p.objectNodeInfo.resize(totalNodes);
    p.objectMin.resize(totalNodes);
    p.objectMax.resize(totalNodes);
    p.vertices.resize(totalVertices);
    p.normals.resize(totalVertices);
    p.triangles.resize(totalTriangles);
    for (int n = 0; n < int(leafOffsets.size()); ++n) {
        const LeafOffsets &o = leafOffsets[n];
        if (o.set < 0)
            continue;
        // The leaf's own node data is replaced by the set and its three offsets. The added 1 keeps
        // set 0 from looking like an inner node, whose x is 0: set 1 at offsets 3, 8 and 12
        // becomes (2, 3, 8, 12).
        p.sceneNodeInfo[n] = BVH_Vec4i(o.set + 1, o.nodes, o.vertices, o.triangles);
        const TriangleSet *s = set(o.set);
        if (s == nullptr)
            continue;
        const TreeHandle &tree = const_cast<TriangleSet *>(s)->BVH();
        // Node links here and the corner indices of the triangles below are copied unchanged, so
        // they stay relative to their own set and a reader has to add the leaf's offsets.
        std::copy(tree->NodeInfoBuffer().begin(), tree->NodeInfoBuffer().end(), p.objectNodeInfo.begin() + o.nodes);
        std::copy(tree->MinPointBuffer().begin(), tree->MinPointBuffer().end(), p.objectMin.begin() + o.nodes);
        std::copy(tree->MaxPointBuffer().begin(), tree->MaxPointBuffer().end(), p.objectMax.begin() + o.nodes);
        std::copy(s->Vertices.begin(), s->Vertices.end(), p.vertices.begin() + o.vertices);
        std::copy(s->normals.begin(), s->normals.end(), p.normals.begin() + o.vertices);
        std::copy(s->Elements.begin(), s->Elements.end(), p.triangles.begin() + o.triangles);
    }
    for (const RaytraceMaterial &m : materials) {
        // Each material takes six vectors, so material 2 begins at index 12. Readers of the array
        // depend on this order.
        const BVH_Vec4f rows[6] = {m.ambient, m.diffuse, m.specular, m.emission, m.reflection, m.transparency};
        p.materials.insert(p.materials.end(), rows, rows + 6);
    }
    return p;
}

}
