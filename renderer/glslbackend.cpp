/*
 * Ray-traces a scene on the graphics card with GLSL programs, in a 1.20 build that keeps numbers
 * as decimal digits in byte textures or a 1.40 build that reads texture buffers. The set-up
 * uploads the scene and has to come before render, since it also chooses the build. Each frame
 * then sends lights and camera and draws the screen in sixteen tiles: one traced image plus
 * smoothing in fast mode, or 32 passes alternating between two buffers. Programs are made once,
 * and a failed build leaves the state at Failed. All GL work needs the given context to be
 * current.
 */
#include "renderer/glslbackend.h"

#include <OpenGl_Texture.hxx>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <vector>

#ifndef GL_TEXTURE_3D
#define GL_TEXTURE_3D 0x806F
#endif
#ifndef GL_RGBA32F
#define GL_RGBA32F 0x8814
#endif
#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

namespace brvgl {

namespace {

// The values are texture unit numbers and at the same time indexes into SamplerNames, so the two
// have to change together. Units 0 to 8 serve both builds; 9 to 13 are used by the 1.40 build
// alone, which keeps node bounds and normals in buffers of their own.
enum Unit {
    UnitSceneNodes = 0, UnitObjectNodes = 1, UnitVertices = 2, UnitTriangles = 3, UnitMaterials = 4,
    UnitLights = 5, UnitColorImage = 6, UnitInput = 7, UnitEnvironment = 8, UnitSceneMin = 9,
    UnitSceneMax = 10, UnitObjectMin = 11, UnitObjectMax = 12, UnitNormals = 13
};

// Indexed by Unit. The strings have to match the uniform names in the shader sources letter for
// letter.
const char *const SamplerNames[14] = {
    "uSceneNodeInfoTexture", "uObjectNodeInfoTexture", "uGeometryVertexTexture", "uGeometryTriangTexture",
    "uRaytraceMaterialTexture", "uRaytraceLightSrcTexture", "uOpenGlColorTexture", "uFSAAInputTexture",
    "uEnvironmentMapTexture", "uSceneMinPointTexture", "uSceneMaxPointTexture", "uObjectMinPointTexture",
    "uObjectMaxPointTexture", "uGeometryNormalTexture"};

// 1.40 texture buffers, in the order of the packed arrays
enum Buffer140 {
    // Indexes both myBuffers140 and BufferUnits140. Lights has to stay last: setup140 loops up to
    // Materials and leaves the lights to uploadLights.
    SceneInfo = 0, SceneMin, SceneMax, ObjectInfo, ObjectMin, ObjectMax, Vertices, Normals, Triangles, Materials, Lights
};
// Entry b is the unit for buffer b; the order differs from that of the units, for example SceneMin
// is buffer 1 but unit 9.
const int BufferUnits140[11] = {UnitSceneNodes, UnitSceneMin, UnitSceneMax, UnitObjectNodes, UnitObjectMin,
                                UnitObjectMax, UnitVertices, UnitNormals, UnitTriangles, UnitMaterials, UnitLights};

// 1.20 textures
enum Texture120 { TexSceneNodes = 0, TexObjectNodes, TexVertices, TexTriangles, TexMaterials, TexLights };
// Parallel to Texture120, like SizeNames120 below: entry t belongs to the texture
// myTextures120[t].
const int TextureUnits120[6] = {UnitSceneNodes, UnitObjectNodes, UnitVertices, UnitTriangles, UnitMaterials, UnitLights};
const char *const SizeNames120[6] = {"uSceneNodeInfoSize", "uObjectNodeInfoSize", "uVertexNormalSize",
                                     "uTrianglesSize", "uMaterialsSize", "uLightSize"};

// Screen tiles: the four centre squares clockwise from the upper left, then the twelve
// outer squares clockwise from the upper-left corner.
const float TileCentres[16][2] = {{-0.25f, 0.25f}, {0.25f, 0.25f}, {0.25f, -0.25f}, {-0.25f, -0.25f},
                                  {-0.75f, 0.75f}, {-0.25f, 0.75f}, {0.25f, 0.75f}, {0.75f, 0.75f},
                                  {0.75f, 0.25f}, {0.75f, -0.25f}, {0.75f, -0.75f}, {0.25f, -0.75f},
                                  {-0.25f, -0.75f}, {-0.75f, -0.75f}, {-0.75f, -0.25f}, {-0.75f, 0.25f}};

// Relies on the texture unit enumerators being consecutive.
Graphic3d_TextureUnit unit(int u)
{
    return Graphic3d_TextureUnit(Graphic3d_TextureUnit_0 + u);
}

OpenGl_Vec3 xyz(const BVH_Vec4f &v)
{
    return OpenGl_Vec3(v.x(), v.y(), v.z());
}

} // namespace

// ---------------------------------------------------------------- packing of the 1.20 build

namespace pack120 {

// Splits a value into three bytes of two decimal digits each: 0.123456 becomes 12, 34 and 56, and
// 1.0 becomes 100, 0, 0. The first two are truncated and the last is the rounded remainder, so it
// can reach 100: 0.1234999 gives 12, 34, 100, which still adds up to 0.1235.
void packDigits(double value, unsigned char *buffer, int p0, int p1, int p2)
{
    const long high = long(std::trunc(value * 100.0));
    const long middle = long(std::trunc(value * 10000.0)) - 100 * high;
    const long low = std::lround(value * 1000000.0) - 100 * middle - 10000 * high;
    buffer[p0] = static_cast<unsigned char>(high & 0xFF);
    buffer[p1] = static_cast<unsigned char>(middle & 0xFF);
    buffer[p2] = static_cast<unsigned char>(low & 0xFF);
}

// Spreads each component over the same channel of three slices, 10000s first. 1234567 is divided
// to 1.234567 and stored as 123, 45 and 67. The first byte ends at 255, so components have to lie
// between 0 and 2559999.
void packInt4(const BVH_Vec4i &v, unsigned char *buffer, int position, int sliceSize)
{
    for (int c = 0; c < 4; ++c)
        packDigits(v[c] / 1000000.0, buffer, position * 4 + c, (sliceSize + position) * 4 + c,
                   (2 * sliceSize + position) * 4 + c);
}

// Writes one RGBA texel: three digit bytes for the magnitude scaled down to at most 1, then the
// power of ten. 250 becomes 0.25 with exponent 3, so the bytes are 25, 0, 0, 3; -250 ends in 13,
// as 10 marks values that are not above zero, zero itself included. Six digits are kept after
// scaling, so 250 is exact to 0.001. Magnitudes up to 1000000 fit the exponent limit of 6; the
// result is false beyond that.
bool packSignedFloat(float value, unsigned char *buffer, int position)
{
    double m = std::abs(double(value));
    int e = 0;
    while (m > 1.0) {
        m /= 10.0;
        ++e;
    }
    packDigits(m, buffer, position, position + 1, position + 2);
    buffer[position + 3] = static_cast<unsigned char>(std::min(e, 6) + (value > 0.f ? 0 : 10));
    return e <= 6;
}

// Each coordinate takes a whole texel at the same place in three successive slices. The position
// counts texels, hence the factor 4 for bytes.
void packVec3(const BVH_Vec4f &v, unsigned char *buffer, int position, int sliceSize)
{
    for (int k = 0; k < 3; ++k)
        packSignedFloat(v[k], buffer, (k * sliceSize + position) * 4);
}

// Edge of the smallest square that holds the elements: 10 elements need 4 x 4. At least 1, so that
// an empty array still gives a texture of valid size.
int side(int elements)
{
    return std::max(1, int(std::ceil(std::sqrt(double(elements)))));
}

} // namespace pack120

// ---------------------------------------------------------------- programs

GlslBackEnd::GlslBackEnd() : myRoot(QStringLiteral(":/Shaders/Shaders/")) {}

// Frees no GL names, as it has no context to do so with; release has to be called earlier with the
// context current.
GlslBackEnd::~GlslBackEnd() = default;

// The folder depends on my140, so the build has to be chosen before the first source is read.
QString GlslBackEnd::readSource(const QString &name, bool *ok) const
{
    return readProgramSource(myRoot + (my140 ? QStringLiteral("140/") : QStringLiteral("120/")) + name, ok);
}

// Returns false in every case, so that callers can end with it directly. An empty message reports
// nothing. The Failed state keeps initShaders from trying again, and release drops whatever had
// been made up to then.
bool GlslBackEnd::fail(const Handle(OpenGl_Context) &ctx, const QString &message)
{
    if (!message.isEmpty())
        ctx->PushMessage(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_ERROR, 0, GL_DEBUG_SEVERITY_HIGH,
                         TCollection_ExtendedString(message.toUtf8().constData(), Standard_True));
    myState = Failed;
    release(ctx);
    return false;
}

// Returns a compiled shader that the caller has to release, or a null handle after reporting the
// step that failed.
Handle(OpenGl_ShaderObject) GlslBackEnd::createShader(const Handle(OpenGl_Context) &ctx, const QString &source,
                                                      unsigned type)
{
    auto push = [&](const QString &text) {
        ctx->PushMessage(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_ERROR, 0, GL_DEBUG_SEVERITY_HIGH,
                         TCollection_ExtendedString(text.toUtf8().constData(), Standard_True));
    };
    Handle(OpenGl_ShaderObject) shader = new OpenGl_ShaderObject(type);
    if (!shader->Create(ctx)) {
        push(QStringLiteral("Error: Failed to create shader object"));
    } else if (!shader->LoadSource(ctx, TCollection_AsciiString(source.toUtf8().constData()))) {
        push(QStringLiteral("Error: Failed to set shader source"));
    } else if (!shader->Compile(ctx)) {
        TCollection_AsciiString log;
        if (shader->FetchInfoLog(ctx, log))
            push(QStringLiteral("Error: Failed to compile shader object:\n") + QString::fromUtf8(log.ToCString()));
    } else {
        return shader;
    }
    // Reached by the failing branches only; the half-made shader object is freed while the context
    // is at hand.
    shader->Release(ctx.get());
    return Handle(OpenGl_ShaderObject)();
}

bool GlslBackEnd::initShaders(const Handle(OpenGl_Context) &ctx)
{
    // The build is attempted once. Later calls merely report whether it succeeded.
    if (myState != NotInitialised)
        return myState == Ready;
    QElapsedTimer timer;
    timer.start();
    bool ok = false;
    const QString vertexSource = readSource(QStringLiteral("RaytraceBase.vs"), &ok);
    Handle(OpenGl_ShaderObject) vertex = ok ? createShader(ctx, vertexSource, GL_VERTEX_SHADER)
                                           : Handle(OpenGl_ShaderObject)();
    if (vertex.IsNull())
        return fail(ctx, QStringLiteral("Failed to set vertex shader source"));

    // The trace flag chooses the wording of the messages; all four programs are built the same way
    // and share one vertex shader.
    struct Item { Program *program; const char *shaderName; const char *file; bool trace; };
    const Item items[4] = {{&myTrace, "myRaytraceShader", "RaytraceRender.fs", true},
                           {&myFsaa, "myPostFSAAShader", "RaytraceSmooth.fs", false},
                           {&myEasy, "myRaytraceShaderEasy", "RaytraceRenderEasy.fs", true},
                           {&myEasyFsaa, "myPostFSAAShaderEasy", "RaytraceSmoothEasy.fs", false}};
    for (const Item &item : items) {
        // Stored in the member before Create, so that release finds the shader when a later step
        // fails.
        item.program->fragment = new OpenGl_ShaderObject(GL_FRAGMENT_SHADER);
        if (!item.program->fragment->Create(ctx)) {
            // The vertex shader is a local that release does not know, so every early exit from
            // here on has to free it first.
            vertex->Release(ctx.get());
            return fail(ctx, QStringLiteral("Error: Failed to create %1 shader object").arg(QLatin1String(item.shaderName)));
        }
    }
    for (const Item &item : items) {
        const QString what = item.trace ? QStringLiteral("ray-trace") : QStringLiteral("FSAA");
        item.program->program = new OpenGl_ShaderProgram();
        if (!item.program->program->Create(ctx)) {
            vertex->Release(ctx.get());
            return fail(ctx, QStringLiteral("Failed to create %1 shader program").arg(what));
        }
        if (!item.program->program->AttachShader(ctx, vertex)
            || !item.program->program->AttachShader(ctx, item.program->fragment)) {
            vertex->Release(ctx.get());
            return fail(ctx, QStringLiteral("Failed to attach %1 shader objects").arg(what));
        }
    }
    // Sources, compilation and linking: a failure here fails the back end without a message.
    bool built = true;
    // Once built turns false, the && chains skip the remaining GL steps, and a single test after
    // the loops covers them all.
    for (const Item &item : items) {
        const QString source = readSource(QLatin1String(item.file), &ok);
        built = built && ok
             && item.program->fragment->LoadSource(ctx, TCollection_AsciiString(source.toUtf8().constData()));
    }
    for (const Item &item : items)
        built = built && item.program->fragment->Compile(ctx);
    // An attribute location takes effect at linking, so it is set before. Location 0 is where
    // drawTiles binds its vertices.
    for (const Item &item : items)
        built = built && item.program->program->SetAttributeName(ctx, 0, "aPosition")
             && item.program->program->Link(ctx, false);
    // OpenGL keeps a deleted shader alive while a program has it attached, so the four programs
    // are not harmed.
    vertex->Release(ctx.get());
    if (!built)
        return fail(ctx, QString());

    // samplers to their units, set once
    const int traceUnits = my140 ? 14 : 9;
    // A sampler uniform belongs to its program and is set while that program is bound. The value
    // stays with the program, so frames need not repeat it.
    ctx->BindProgram(myTrace.program);
    for (int u = 0; u < traceUnits; ++u)
        myTrace.program->SetSampler(ctx, SamplerNames[u], unit(u));
    // The easy program is given no sampler for units 7 and 8, since the fast mode neither
    // accumulates passes nor binds the environment picture.
    ctx->BindProgram(myEasy.program);
    for (int u = 0; u < (my140 ? 14 : 7); ++u)
        if (u < 7 || u > 8)
            myEasy.program->SetSampler(ctx, SamplerNames[u], unit(u));
    for (Program *p : {&myFsaa, &myEasyFsaa}) {
        ctx->BindProgram(p->program);
        p->program->SetSampler(ctx, SamplerNames[UnitInput], unit(UnitInput));
    }
    ctx->BindProgram(Handle(OpenGl_ShaderProgram)());

    // Empty objects for now; resizeAccumulation gives them their storage when the frame size is
    // known.
    if (myAccumA.IsNull()) {
        myAccumA = new OpenGl_FrameBuffer();
        myAccumB = new OpenGl_FrameBuffer();
    }
    createTiles(ctx);
    myState = Ready;
    // Held until the next frame reports it in its statistics.
    myBuildMs = timer.nsecsElapsed() / 1e6;
    return true;
}

// Makes two triangles for each square of half a unit around its centre. The centre (-0.25, 0.25)
// gives x from -0.5 to 0 and y from 0 to 0.5, and the sixteen squares together cover the range -1
// to 1 on both axes.
void GlslBackEnd::createTiles(const Handle(OpenGl_Context) &ctx)
{
    myTiles.clear();
    for (const auto &c : TileCentres) {
        const float x0 = c[0] - 0.25f, x1 = c[0] + 0.25f, y0 = c[1] - 0.25f, y1 = c[1] + 0.25f;
        const float vertices[18] = {x0, y0, 0.f, x1, y0, 0.f, x1, y1, 0.f, x0, y0, 0.f, x1, y1, 0.f, x0, y1, 0.f};
        Handle(OpenGl_VertexBuffer) tile = new OpenGl_VertexBuffer();
        tile->Init(ctx, 3, 6, vertices);
        myTiles.push_back(tile);
    }
}

// Draws with whatever program, target and uniforms are bound at the call. Times are added to the
// given totals, not assigned, so in the progressive mode they sum up over the passes.
void GlslBackEnd::drawTiles(const Handle(OpenGl_Context) &ctx, int &counter, double *totalMs, double *firstTileMs)
{
    QElapsedTimer timer;
    timer.start();
    for (const Handle(OpenGl_VertexBuffer) &tile : myTiles) {
        tile->BindVertexAttrib(ctx, 0);
        ctx->core11fwd->glDrawArrays(GL_TRIANGLES, 0, 6);
        // Waiting after every tile keeps each piece of work sent to the card short and makes the
        // clock readings cover the drawing itself.
        ctx->core11fwd->glFinish();
        tile->UnbindVertexAttrib(ctx, 0);
        if (firstTileMs != nullptr && tile == myTiles.front())
            *firstTileMs += timer.nsecsElapsed() / 1e6;
        ++counter;
    }
    if (totalMs != nullptr)
        *totalMs += timer.nsecsElapsed() / 1e6;
}

// Frees everything held on the card. Handles and names are cleared as they go, so a second call
// finds nothing left to free. A null context leaves all as it is.
void GlslBackEnd::release(const Handle(OpenGl_Context) &ctx)
{
    if (ctx.IsNull())
        return;
    for (Program *p : {&myTrace, &myFsaa, &myEasy, &myEasyFsaa}) {
        if (!p->program.IsNull())
            p->program->Release(ctx.get());
        if (!p->fragment.IsNull())
            p->fragment->Release(ctx.get());
        *p = Program();
    }
    for (Handle(OpenGl_FrameBuffer) *f : {&myAccumA, &myAccumB})
        if (!f->IsNull()) {
            (*f)->Release(ctx.get());
            // A null handle is what makes initShaders create the pair again.
            f->Nullify();
        }
    for (Handle(OpenGl_TextureBuffer) &b : myBuffers140)
        if (!b.IsNull()) {
            b->Release(ctx.get());
            b.Nullify();
        }
    for (Handle(OpenGl_VertexBuffer) &t : myTiles)
        t->Release(ctx.get());
    myTiles.clear();
    if (myEnvironmentMap != 0) {
        ctx->core11fwd->glDeleteTextures(1, &myEnvironmentMap);
        myEnvironmentMap = 0;
    }
    releaseTextures120(ctx);
}

void GlslBackEnd::releaseTextures120(const Handle(OpenGl_Context) &ctx)
{
    // Taken by reference, so that the zero is stored in the member and createTexture will make a
    // new name.
    for (unsigned &t : myTextures120)
        if (t != 0) {
            ctx->core11fwd->glDeleteTextures(1, &t);
            t = 0;
        }
}

// ---------------------------------------------------------------- scene upload

bool GlslBackEnd::setup(const Handle(OpenGl_Context) &ctx, RaytraceScene &scene, bool use140)
{
    ++mySetups;
    // The wish for 1.40 counts only while no build has been attempted. Afterwards the programs fix
    // the choice, and the argument is ignored.
    if (myState == NotInitialised)
        my140 = use140;
    return my140 ? setup140(ctx, scene) : setup120(ctx, scene);
}

namespace {

// The data has to hold s * s * slices texels of 4 bytes. The call replaces the whole image, so the
// texture may change its size between uploads.
void upload3d(const Handle(OpenGl_Context) &ctx, unsigned texture, int s, int slices, const std::vector<unsigned char> &data)
{
    ctx->core11fwd->glBindTexture(GL_TEXTURE_3D, texture);
    ctx->Functions()->glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, s, s, slices, 0, GL_RGBA, GL_UNSIGNED_BYTE, data.data());
    ctx->core11fwd->glBindTexture(GL_TEXTURE_3D, 0);
}

// Does nothing for a name that exists, so it can run at every set-up.
void createTexture(const Handle(OpenGl_Context) &ctx, unsigned &name, unsigned target)
{
    if (name != 0)
        return;
    ctx->core11fwd->glGenTextures(1, &name);
    ctx->core11fwd->glBindTexture(target, name);
    // The texels carry separate digits, and a blend of neighbours would decode to a meaningless
    // number. A filter without mipmaps is also needed because a single level is uploaded.
    ctx->core11fwd->glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    ctx->core11fwd->glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    ctx->core11fwd->glBindTexture(target, 0);
}

// Nodes of a hierarchy: info in slices 0-2, minimum 3-5, maximum 6-8.
void packNodes(const std::vector<BVH_Vec4i> &info, const std::vector<BVH_Vec4f> &mn, const std::vector<BVH_Vec4f> &mx,
               int s, std::vector<unsigned char> &buffer)
{
    // 10 nodes give s = 4 and slices of 16 texels, so the buffer takes 16 * 9 * 4 = 576 bytes. The
    // minimum starts at byte 192 and the maximum at byte 384.
    const int slice = s * s;
    // Assigning zeros clears the previous array's data, as the buffer is shared by several
    // uploads, and fills the unused end of the square.
    buffer.assign(std::size_t(slice) * 9 * 4, 0);
    for (int i = 0; i < int(info.size()); ++i) {
        pack120::packInt4(info[i], buffer.data(), i, slice);
        pack120::packVec3(mn[i], buffer.data() + 3 * slice * 4, i, slice);
        pack120::packVec3(mx[i], buffer.data() + 6 * slice * 4, i, slice);
    }
}

} // namespace

bool GlslBackEnd::setup120(const Handle(OpenGl_Context) &ctx, RaytraceScene &scene)
{
    // This build needs its programs before the upload, unlike the 1.40 one, which makes them in
    // render.
    if (!initShaders(ctx))
        return false;
    // The light texture is left out here; uploadLights creates it with the first frame.
    for (int t = TexSceneNodes; t <= TexTriangles; ++t)
        createTexture(ctx, myTextures120[t], GL_TEXTURE_3D);
    createTexture(ctx, myTextures120[TexMaterials], GL_TEXTURE_2D);

    const PackedScene p = scene.pack();
    std::vector<unsigned char> buffer;
    int s = pack120::side(int(p.sceneNodeInfo.size()));
    packNodes(p.sceneNodeInfo, p.sceneMin, p.sceneMax, s, buffer);
    upload3d(ctx, myTextures120[TexSceneNodes], s, 9, buffer);
    // The edge length goes to the shaders as a uniform, because they have to turn a running index
    // into a row and column.
    mySizes120[TexSceneNodes] = s;

    s = pack120::side(int(p.objectNodeInfo.size()));
    packNodes(p.objectNodeInfo, p.objectMin, p.objectMax, s, buffer);
    upload3d(ctx, myTextures120[TexObjectNodes], s, 9, buffer);
    mySizes120[TexObjectNodes] = s;

    s = pack120::side(int(p.vertices.size()));
    int slice = s * s;
    // Six slices: positions in 0 to 2 and normals in 3 to 5, so a vertex and its normal share one
    // index.
    buffer.assign(std::size_t(slice) * 6 * 4, 0);
    for (int i = 0; i < int(p.vertices.size()); ++i) {
        pack120::packVec3(p.vertices[i], buffer.data(), i, slice);
        pack120::packVec3(p.normals[i], buffer.data() + 3 * slice * 4, i, slice);
    }
    upload3d(ctx, myTextures120[TexVertices], s, 6, buffer);
    mySizes120[TexVertices] = s;

    s = pack120::side(int(p.triangles.size()));
    slice = s * s;
    // Three slices are enough, one for each pair of digits that packInt4 writes.
    buffer.assign(std::size_t(slice) * 3 * 4, 0);
    for (int i = 0; i < int(p.triangles.size()); ++i)
        pack120::packInt4(p.triangles[i], buffer.data(), i, slice);
    upload3d(ctx, myTextures120[TexTriangles], s, 3, buffer);
    mySizes120[TexTriangles] = s;

    s = pack120::side(int(p.materials.size()));
    // Materials are not packed into digits: one element is one texel of four floats. The array is
    // sized to the full square, with zeros behind the last entry.
    std::vector<float> materials(std::size_t(s) * s * 4, 0.f);
    for (int i = 0; i < int(p.materials.size()); ++i)
        for (int c = 0; c < 4; ++c)
            materials[i * 4 + c] = p.materials[i][c];
    ctx->core11fwd->glBindTexture(GL_TEXTURE_2D, myTextures120[TexMaterials]);
    ctx->core11fwd->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, s, s, 0, GL_RGBA, GL_FLOAT, materials.data());
    ctx->core11fwd->glBindTexture(GL_TEXTURE_2D, 0);
    mySizes120[TexMaterials] = s;

    // Number of nodes in the top hierarchy, passed to the shaders with every frame.
    myTopNodes = int(p.sceneNodeInfo.size());
    // the 1.20 build ray-traces an empty scene too (only the background shows)
    scene.valid = true;
    return true;
}

// Uploads the arrays as they are, without digit packing. No program is built here. On failure it
// returns before the scene is marked valid.
bool GlslBackEnd::setup140(const Handle(OpenGl_Context) &ctx, RaytraceScene &scene)
{
    for (int b = SceneInfo; b <= Materials; ++b) {
        if (myBuffers140[b].IsNull()) {
            myBuffers140[b] = new OpenGl_TextureBuffer();
            if (!myBuffers140[b]->Create(ctx))
                return false;
        }
    }
    const PackedScene p = scene.pack();
    // Each element is one texel of four components. An empty array counts as success and leaves
    // the buffer as it was.
    auto ints = [&](int b, const std::vector<BVH_Vec4i> &v) {
        return v.empty() || myBuffers140[b]->Init(ctx, 4, int(v.size()), reinterpret_cast<const unsigned int *>(v.data()));
    };
    auto floats = [&](int b, const std::vector<BVH_Vec4f> &v) {
        return v.empty() || myBuffers140[b]->Init(ctx, 4, int(v.size()), reinterpret_cast<const float *>(v.data()));
    };
    const bool ok = ints(SceneInfo, p.sceneNodeInfo) && floats(SceneMin, p.sceneMin) && floats(SceneMax, p.sceneMax)
                 && ints(ObjectInfo, p.objectNodeInfo) && floats(ObjectMin, p.objectMin)
                 && floats(ObjectMax, p.objectMax) && floats(Vertices, p.vertices) && floats(Normals, p.normals)
                 && ints(Triangles, p.triangles) && floats(Materials, p.materials);
    if (!ok)
        return false;
    myTopNodes = int(p.sceneNodeInfo.size());
    // A scene without triangle sets is not valid here, in contrast to the 1.20 build.
    scene.valid = scene.setCount() > 0;
    return true;
}

bool GlslBackEnd::uploadLights(const Handle(OpenGl_Context) &ctx, RaytraceScene &scene, const FrameInput &in,
                               const Graphic3d_Mat4 &inverseOrientation)
{
    // Done for every frame, because the lights are gathered with the inverse of the current view
    // orientation.
    scene.gatherLights(in.lights, inverseOrientation);
    if (my140) {
        if (myBuffers140[Lights].IsNull()) {
            myBuffers140[Lights] = new OpenGl_TextureBuffer();
            if (!myBuffers140[Lights]->Create(ctx))
                return false;
        }
        // A light takes two texels of four floats, so 3 lights make 6 texels. The array is passed
        // as plain floats, so the light structure has to consist of exactly two such vectors
        // without padding.
        if (!scene.lights.empty())
            return myBuffers140[Lights]->Init(ctx, 4, int(scene.lights.size()) * 2,
                                              reinterpret_cast<const float *>(scene.lights.data()));
        return true;
    }
    createTexture(ctx, myTextures120[TexLights], GL_TEXTURE_3D);
    // The shaders are told the light count separately, so with none the old texture content may
    // stay.
    if (scene.lights.empty())
        return true;
    const int s = pack120::side(int(scene.lights.size()));
    const int slice = s * s;
    // Four slices: the power as plain bytes in slice 0 and the position in slices 1 to 3.
    std::vector<unsigned char> buffer(std::size_t(slice) * 4 * 4, 0);
    for (int i = 0; i < int(scene.lights.size()); ++i) {
        // The power is cut to the range 0 to 1 before scaling, so 0.5 is stored as 127 and 3.0 as
        // 255.
        for (int c = 0; c < 4; ++c)
            buffer[i * 4 + c] = static_cast<unsigned char>(std::clamp(scene.lights[i].power[c], 0.f, 1.f) * 255.f);
        pack120::packVec3(scene.lights[i].position, buffer.data() + slice * 4, i, slice);
    }
    upload3d(ctx, myTextures120[TexLights], s, 4, buffer);
    mySizes120[TexLights] = s;
    return true;
}

// ---------------------------------------------------------------- frame

bool GlslBackEnd::resizeAccumulation(const Handle(OpenGl_Context) &ctx, int width, int height, bool both)
{
    // Keeps a buffer of the right size and makes it anew otherwise. The final 0 asks for no depth
    // attachment, which drawing flat tiles does not need.
    auto fit = [&](const Handle(OpenGl_FrameBuffer) &f) {
        if (f->GetVPSizeX() == width && f->GetVPSizeY() == height && f->IsValid())
            return true;
        f->Release(ctx.get());
        return f->Init(ctx, Graphic3d_Vec2i(width, height), GL_RGBA8, 0);
    };
    // Only the progressive passes read buffer B: a view that is never switched to them does
    // not pay for it.
    const bool ok = fit(myAccumA);
    // Buffer B is fitted before the result for A is looked at, so both get their turn even when
    // the first fails.
    return both ? fit(myAccumB) && ok : ok;
}

void GlslBackEnd::loadEnvironmentMap(const Handle(OpenGl_Context) &ctx)
{
    // The name is set on the first attempt, so the picture is read from the resources once and not
    // at every frame.
    if (myEnvironmentMap != 0)
        return;
    QImage image(myRoot + QStringLiteral("envmap.png"));
    // OpenGL counts rows from the bottom, so the picture is turned upside down. ARGB32 lies in
    // memory as blue, green, red, alpha on little-endian machines, which is the GL_BGRA order
    // given to the upload.
    image = image.convertToFormat(QImage::Format_ARGB32).mirrored();
    ctx->core11fwd->glGenTextures(1, &myEnvironmentMap);
    ctx->core11fwd->glBindTexture(GL_TEXTURE_2D, myEnvironmentMap);
    ctx->core11fwd->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    ctx->core11fwd->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (!image.isNull())
        ctx->core11fwd->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_BGRA,
                                     GL_UNSIGNED_BYTE, image.constBits());
    ctx->core11fwd->glBindTexture(GL_TEXTURE_2D, 0);
}

void GlslBackEnd::bindSceneTextures(const Handle(OpenGl_Context) &ctx, const FrameInput &in)
{
    if (my140) {
        // Buffers that were not created are skipped, which leaves their units without a texture.
        for (int b = SceneInfo; b <= Lights; ++b)
            if (!myBuffers140[b].IsNull())
                myBuffers140[b]->BindTexture(ctx, unit(BufferUnits140[b]));
    } else {
        for (int t = TexSceneNodes; t <= TexLights; ++t) {
            ctx->Functions()->glActiveTexture(GL_TEXTURE0 + TextureUnits120[t]);
            // The materials are the one flat texture; binding a name to another target than its
            // first is an error in OpenGL.
            ctx->core11fwd->glBindTexture(t == TexMaterials ? GL_TEXTURE_2D : GL_TEXTURE_3D, myTextures120[t]);
        }
    }
    // The fast mode has no sampler on this unit and has not loaded the picture.
    if (!in.params.fast) {
        ctx->Functions()->glActiveTexture(GL_TEXTURE0 + UnitEnvironment);
        ctx->core11fwd->glBindTexture(GL_TEXTURE_2D, myEnvironmentMap);
    }
    if (in.colorImage != nullptr && !in.colorImage->ColorTexture().IsNull()) {
        in.colorImage->ColorTexture()->Bind(ctx, unit(UnitColorImage));
        // Set through the binding made just before, so this has to follow Bind directly. The image
        // is read texel by texel, without blending.
        ctx->core11fwd->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        ctx->core11fwd->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    // Other drawing code expects unit 0 to be the active one.
    ctx->Functions()->glActiveTexture(GL_TEXTURE0);
}

void GlslBackEnd::unbindSceneTextures(const Handle(OpenGl_Context) &ctx)
{
    // Clears every target on all 14 units whichever build was in use, so nothing stays bound for
    // the drawing that follows. The buffer target is touched only where the context offers texture
    // buffers.
    for (int u = 0; u < 14; ++u) {
        ctx->Functions()->glActiveTexture(GL_TEXTURE0 + u);
        ctx->core11fwd->glBindTexture(GL_TEXTURE_2D, 0);
        ctx->core11fwd->glBindTexture(GL_TEXTURE_3D, 0);
        if (ctx->arbTBO != nullptr)
            ctx->core11fwd->glBindTexture(GL_TEXTURE_BUFFER, 0);
    }
    ctx->Functions()->glActiveTexture(GL_TEXTURE0);
}

// The program has to be bound by the caller, since uniforms are written to the current program.
void GlslBackEnd::setCommonUniforms(const Handle(OpenGl_Context) &ctx, const Handle(OpenGl_ShaderProgram) &p,
                                    RaytraceScene &scene, const FrameInput &in, bool full)
{
    const RenderParams &r = in.params;
    p->SetUniform(ctx, "uDepth", GLint(r.traceDepth));
    p->SetUniform(ctx, "uModelProj", myViewProjection);
    // The rays at the four corners of the view, in the order left bottom, right bottom, left top,
    // right top; myCorners has to use the same order.
    const char *origins[4] = {"uOriginLB", "uOriginRB", "uOriginLT", "uOriginRT"};
    const char *directions[4] = {"uDirectLB", "uDirectRB", "uDirectLT", "uDirectRT"};
    for (int k = 0; k < 4; ++k) {
        p->SetUniform(ctx, origins[k], xyz(myCorners.origins[k]));
        p->SetUniform(ctx, directions[k], xyz(myCorners.directions[k]));
    }
    p->SetUniform(ctx, "uLightCount", GLint(scene.lights.size()));
    p->SetUniform(ctx, "uGlobalAmbient", xyz(scene.ambient));
    p->SetUniform(ctx, "uShadowsEnable", GLint(r.shadows));
    p->SetUniform(ctx, "uReflectionsEnable", GLint(r.reflections));
    p->SetUniform(ctx, "uSceneEpsilon", scene.epsilon);
    p->SetUniform(ctx, "uSizeX", GLint(in.width));
    p->SetUniform(ctx, "uSizeY", GLint(in.height));
    p->SetUniform(ctx, "uSceneNodeCount", GLint(myTopNodes));
    // Asked for by the progressive program only; the fast one is called with false.
    if (full) {
        p->SetUniform(ctx, "uEnvironmentEnable", GLint(r.environment));
        p->SetUniform(ctx, "uEnvironmentReflEnable", GLint(r.environmentInReflections));
        p->SetUniform(ctx, "uAmbientOcclusion", GLint(r.ambientOcclusion));
        p->SetUniform(ctx, "uImperfect", GLint(r.imperfect));
        p->SetUniform(ctx, "uSceneRadius", mySceneRadius);
    }
    // The 1.20 build alone looks elements up in square textures and so needs their edge lengths.
    if (!my140)
        for (int t = TexSceneNodes; t <= TexLights; ++t)
            p->SetUniform(ctx, SizeNames120[t], GLint(mySizes120[t]));
}

// Draws one frame of the uploaded scene. A false result comes before any tile is drawn: the
// programs are not ready or the lights could not be uploaded.
bool GlslBackEnd::render(const Handle(OpenGl_Context) &ctx, RaytraceScene &scene, const FrameInput &in,
                         const std::function<void()> &swap, const std::function<void()> &copyBackToFront)
{
    myStats = Stats();
    // The first frame of the 1.40 build makes the programs here; later frames pass straight
    // through.
    if (my140 && !initShaders(ctx))
        return false;
    if (myState != Ready)
        return false;
    // the 1.20 build makes its programs in its set-up, before the frame
    myStats.programsMs = myBuildMs;
    // Cleared after use, so the building time shows up in one frame's figures and not in the
    // following ones.
    myBuildMs = 0;
    QElapsedTimer timer;
    timer.start();
    resizeAccumulation(ctx, in.width, in.height, !in.params.fast);
    // the environment picture is read by the progressive passes only
    if (!in.params.fast)
        loadEnvironmentMap(ctx);
    myStats.targetsMs = timer.nsecsElapsed() / 1e6;

    const Graphic3d_Mat4 orientation = in.camera->OrientationMatrixF();
    const Graphic3d_Mat4 projection = in.camera->ProjectionMatrixF();
    timer.start();
    const bool lightsOk = uploadLights(ctx, scene, in, invertMatrix(orientation));
    myStats.lightsMs = timer.nsecsElapsed() / 1e6;
    if (!lightsOk)
        return false;
    // The orientation is applied to a point first and the projection second. The corner rays are
    // derived from this product, so it has to be set before them.
    myViewProjection = projection * orientation;
    myCorners = cornerRays(myViewProjection);
    // The camera distance sets a lower limit: at a distance of 9000 the radius passed on is at
    // least 6000, even for a small scene.
    mySceneRadius = std::max(scene.radius, float(in.camera->Distance() / 1.5));

    // The returned depth test state is handed back to endFrame after the drawing.
    const bool depthTest = beginFrame(ctx, in);

    const int viewport[4] = {0, 0, in.width, in.height};
    // With no output given, the frame goes to the buffer that is bound after the accumulation
    // buffer is released. The viewport is set in either case, as bindTarget may have changed it.
    auto bindOutput = [&]() {
        if (in.output != nullptr)
            in.output->BindBuffer(ctx);
        ctx->ResizeViewport(viewport);
    };
    auto bindTarget = [&](const Handle(OpenGl_FrameBuffer) &f) {
        f->BindBuffer(ctx);
        f->SetupViewport(ctx);
    };
    const Handle(OpenGl_ShaderProgram) none;
    bindSceneTextures(ctx, in);
    if (in.params.fast) {
        bindTarget(myAccumA);
        ctx->BindProgram(myEasy.program);
        setCommonUniforms(ctx, myEasy.program, scene, in, false);
        drawTiles(ctx, myStats.easyTiles, &myStats.traceMs, &myStats.traceFirstTileMs);
        ctx->BindProgram(none);
        // A texture must not be read while it is the target being drawn to, so A is unbound before
        // the smoothing program samples it.
        myAccumA->UnbindBuffer(ctx);
        bindOutput();
        myAccumA->ColorTexture()->Bind(ctx, unit(UnitInput));
        ctx->BindProgram(myEasyFsaa.program);
        myEasyFsaa.program->SetUniform(ctx, "uSizeX", GLint(in.width));
        myEasyFsaa.program->SetUniform(ctx, "uSizeY", GLint(in.height));
        drawTiles(ctx, myStats.easyFsaaTiles, &myStats.screenMs, &myStats.screenFirstTileMs);
        ctx->BindProgram(none);
        myAccumA->ColorTexture()->Unbind(ctx, unit(UnitInput));
    } else {
        ctx->BindProgram(myTrace.program);
        // Uniform values stay in the program, so these are set once for all 32 passes and only the
        // seed and the pass number change inside the loop.
        setCommonUniforms(ctx, myTrace.program, scene, in, true);
        ctx->BindProgram(none);
        // Odd passes write B and even ones A, each reading what the pass before wrote: pass 2
        // reads B and writes A, pass 3 reads A and writes B. Pass 1 has nothing to read, and pass
        // 32 reads B and writes to the output.
        for (int pass = 1; pass <= 32; ++pass) {
            const Handle(OpenGl_FrameBuffer) &target = (pass % 2 == 1) ? myAccumB : myAccumA;
            const Handle(OpenGl_FrameBuffer) &source = (pass % 2 == 1) ? myAccumA : myAccumB;
            if (pass > 1) {
                source->UnbindBuffer(ctx);
                // Stays bound beyond the smoothing, because the trace pass below reads the same
                // image to add to it.
                source->ColorTexture()->Bind(ctx, unit(UnitInput));
                // Without an output buffer the state so far is shown before each new pass, that is
                // 31 times. This makes 31 * 16 = 496 smoothing tiles beside 512 traced ones, and
                // 31 swaps when swapping is wanted.
                if (in.output == nullptr) {
                    ctx->ResizeViewport(viewport);
                    ctx->BindProgram(myFsaa.program);
                    if (!my140) {
                        myFsaa.program->SetUniform(ctx, "uSizeX", GLint(in.width));
                        myFsaa.program->SetUniform(ctx, "uSizeY", GLint(in.height));
                    }
                    drawTiles(ctx, myStats.fsaaTiles, &myStats.screenMs, &myStats.screenFirstTileMs);
                    ctx->BindProgram(none);
                    if (in.toSwap) {
                        swap();
                        ++myStats.swaps;
                    }
                } else {
                    in.output->BindBuffer(ctx);
                    if (pass == 32)
                        ctx->core11fwd->glFlush();
                }
            }
            // The last pass skips the accumulation buffers and draws straight into the output.
            if (pass < 32)
                bindTarget(target);
            else
                bindOutput();
            ctx->BindProgram(myTrace.program);
            // A new seed for each pass gives the samples a different pattern, and the pass number
            // tells the shader how many images it has to weigh.
            myTrace.program->SetUniform(ctx, "uRandomSeed", GLint(std::rand()));
            myTrace.program->SetUniform(ctx, "uCurFrame", GLint(pass));
            drawTiles(ctx, myStats.traceTiles, &myStats.traceMs, &myStats.traceFirstTileMs);
            ctx->BindProgram(none);
            if (pass > 1)
                source->ColorTexture()->Unbind(ctx, unit(UnitInput));
        }
    }
    // Before endFrame, so that presenting starts without the scene's textures on the units.
    unbindSceneTextures(ctx);

    timer.start();
    // A true result stands for one more swap, added to those made between the passes.
    if (endFrame(ctx, in, depthTest, swap, copyBackToFront))
        ++myStats.swaps;
    myStats.presentMs = timer.nsecsElapsed() / 1e6;
    return lightsOk;
}

}
