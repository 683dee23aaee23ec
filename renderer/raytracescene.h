#pragma once
// Scene description of the ray-traced mode: triangles with normals, one material per
// triangle, the view's lights and a two-level bounding-volume hierarchy, packed into
// flat arrays of four-component vectors that the GLSL programs read.

#include "renderer/openglext.h"

#include <BVH_Geometry.hxx>
#include <BVH_Triangulation.hxx>
#include <Graphic3d_LightSet.hxx>
#include <Graphic3d_Mat4.hxx>
#include <OpenGl_LayerList.hxx>
#include <OpenGl_Structure.hxx>

#include <map>
#include <set>
#include <vector>

class Graphic3d_Aspects;
class OpenGl_PrimitiveArray;

namespace brvgl {

// Six rows per material, in the order the shaders address them (6m .. 6m+5).
struct RaytraceMaterial
{
    BVH_Vec4f ambient;      // w: 1 when the surface takes its colour from the rasterised picture
    BVH_Vec4f diffuse;
    BVH_Vec4f specular;     // w: shininess 0..1 (the shaders use w * 128 as exponent)
    BVH_Vec4f emission;
    BVH_Vec4f reflection;
    BVH_Vec4f transparency; // x opacity^0.75, y 1 - opacity, z 1 / refraction index
};

// Two rows per light: power (w 1 positional, 0 directional) and position.
struct RaytraceLight
{
    BVH_Vec4f power;
    BVH_Vec4f position;
};

// Triangles of one displayed primitive array with their own hierarchy.
class BRV_OPENGL_EXPORT TriangleSet : public BVH_Triangulation<float, 4>
{
public:
    explicit TriangleSet(Standard_Size arrayId);
    Standard_Size arrayId() const { return myArrayId; }
    BVH_Array4f normals;
    Graphic3d_Mat4 transformation; // structure transformation applied to the vertices

private:
    Standard_Size myArrayId;
};

// Arrays in the packed form, element for element as the shaders receive them.
struct PackedScene
{
    std::vector<BVH_Vec4i> sceneNodeInfo;
    std::vector<BVH_Vec4f> sceneMin, sceneMax;
    std::vector<BVH_Vec4i> objectNodeInfo;
    std::vector<BVH_Vec4f> objectMin, objectMax;
    std::vector<BVH_Vec4f> vertices, normals;
    std::vector<BVH_Vec4i> triangles;
    std::vector<BVH_Vec4f> materials; // 6 per material
};

class BRV_OPENGL_EXPORT RaytraceScene
{
public:
    RaytraceScene();

    // Change check run before every ray-traced frame: rebuilds and returns true when a
    // structure was added, removed, shown, hidden or modified, or the layer list changed.
    bool check(const OpenGl_LayerList &layers);
    void rebuild(const OpenGl_LayerList &layers);

    // Lights of the view; headlights follow the camera through the inverse orientation.
    void gatherLights(const Handle(Graphic3d_LightSet) &lights, const Graphic3d_Mat4 &inverseOrientation);

    PackedScene pack() const;

    int triangleCount() const;
    int setCount() const { return myGeometry.Size(); }
    const TriangleSet *set(int index) const;
    const BVH_Tree<float, 4> *topLevel() { return myGeometry.BVH().get(); }

    static void makeMaterial(const Graphic3d_Aspects *aspect, bool textured, RaytraceMaterial &material);
    static Handle(TriangleSet) triangulate(const OpenGl_PrimitiveArray &array, int material,
                                           const Graphic3d_Mat4 &transformation);
    static BVH_Vec4f transformByMatrix(const Graphic3d_Mat4 &m, const BVH_Vec4f &v);

    std::vector<RaytraceMaterial> materials;
    std::vector<RaytraceLight> lights;
    BVH_Vec4f ambient;
    float radius = 0.f;
    float epsilon = 1e-6f;
    bool valid = false; // set by the back end after a successful upload

    // Per-leaf offsets of the packed object arrays, recomputed by rebuild().
    struct LeafOffsets { int set, nodes, vertices, triangles; };
    std::vector<LeafOffsets> leafOffsets; // indexed by top-level node
    int totalNodes = 0, totalVertices = 0, totalTriangles = 0;

private:
    void collect(const OpenGl_Structure *structure, std::set<const OpenGl_Structure *> &processed);
    int appendMaterial(const Graphic3d_Aspects *aspect, bool textured);
    void finishHierarchy();

    BVH_Geometry<float, 4> myGeometry;
    // modification counter and visibility of each gathered structure when it was gathered
    struct StructureState
    {
        Standard_Size counter;
        bool visible;
        bool operator==(const StructureState &o) const { return counter == o.counter && visible == o.visible; }
    };
    static StructureState stateOf(const OpenGl_Structure *s) { return StructureState{s->ModificationState(), s->IsVisible()}; }
    std::map<const OpenGl_Structure *, StructureState> myStructureStates;
    std::map<Standard_Size, Handle(TriangleSet)> myArrayMap;
    std::map<Standard_Size, Handle(TriangleSet)> *myPrevious = nullptr; // during a rebuild
    Standard_Size myLayerState = 0;
    bool myEverBuilt = false;
};

}
