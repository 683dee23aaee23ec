/*
 * Frames a back end's drawing in GL state, derives the camera's corner rays and expands the
 * include lines of program sources. The flag returned by beginFrame has to reach endFrame of the
 * same frame, since nothing here stores it in between. cornerRays inverts the view-projection
 * matrix with invertMatrix and sends two depths per corner through project. readProgramSource
 * stands apart from the GL code and works on text alone.
 */
#include "renderer/rtcommon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace brvgl {

bool beginFrame(const Handle(OpenGl_Context) &ctx, const FrameInput &in)
{
    // Read before the disable below, or the caller's setting would be lost.
    const bool depthTest = ctx->core11fwd->glIsEnabled(GL_DEPTH_TEST);
    ctx->core11fwd->glDisable(GL_DEPTH_TEST);
    // Without an output nothing is bound, so the clear falls on whichever framebuffer the caller
    // left bound.
    if (in.output != nullptr)
        in.output->BindBuffer(ctx);
    ctx->core11fwd->glClearColor(in.background.x(), in.background.y(), in.background.z(), 1.f);
    ctx->core11fwd->glClear(GL_COLOR_BUFFER_BIT);
    return depthTest;
}

bool endFrame(const Handle(OpenGl_Context) &ctx, const FrameInput &in, bool depthTest,
              const std::function<void()> &swap, const std::function<void()> &copyBackToFront)
{
    // Nothing to do for a false flag: beginFrame has already left the test off.
    if (depthTest)
        ctx->core11fwd->glEnable(GL_DEPTH_TEST);
    if (in.toSwap) {
        // The copy has to come first, because GL leaves the back buffer's contents undefined after
        // a swap.
        copyBackToFront();
        swap();
        return true;
    }
    ctx->core11fwd->glFlush();
    return false;
}

Graphic3d_Mat4 invertMatrix(const Graphic3d_Mat4 &m)
{
    Graphic3d_Mat4 r;
    if (m.Inverted(r))
        return r;
    // Reached only when Inverted refuses. Each entry is a signed 3x3 cofactor in transposed
    // position, and the division by the determinant is left out. For diag(0, 1, 1, 1) the result
    // is diag(1, 0, 0, 0): inv[0] is a[5] * a[10] * a[15] = 1, while the other diagonal entries
    // contain a[0] = 0.
    const float *a = m.GetData();
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    std::copy(inv, inv + 16, r.ChangeData());
    return r;
}

namespace {

// Divides by w to return from homogeneous coordinates. The fourth component is set to 0, so the
// difference of two results is a pure direction.
BVH_Vec4f project(const Graphic3d_Mat4 &m, float x, float y, float z)
{
    const Graphic3d_Vec4 v = m * Graphic3d_Vec4(x, y, z, 1.f);
    return BVH_Vec4f(v.x() / v.w(), v.y() / v.w(), v.z() / v.w(), 0.f);
}

} // namespace

CornerRays cornerRays(const Graphic3d_Mat4 &viewProjection)
{
    CornerRays rays;
    const Graphic3d_Mat4 unproject = invertMatrix(viewProjection);
    // Bit 0 of k selects the side and bit 1 the height: k = 1 is (1, -1), right-bottom.
    const float corners[4][2] = {{-1.f, -1.f}, {1.f, -1.f}, {-1.f, 1.f}, {1.f, 1.f}};
    for (int k = 0; k < 4; ++k) {
        // Depth -1 is the near plane and 1 the far plane in GL's normalised coordinates. With an
        // identity matrix corner 0 starts at (-1, -1, -1), d is (0, 0, 2) and the direction
        // becomes (0, 0, 1).
        rays.origins[k] = project(unproject, corners[k][0], corners[k][1], -1.f);
        BVH_Vec4f d = project(unproject, corners[k][0], corners[k][1], 1.f) - rays.origins[k];
        const float len = std::sqrt(d.x() * d.x() + d.y() * d.y() + d.z() * d.z());
        // Coinciding near and far points keep their zero vector instead of being divided by zero.
        rays.directions[k] = len > 0.f ? d / len : d;
    }
    return rays;
}

QString readProgramSource(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return QString();
    // Shared parts of the programs are spliced in at their include lines, line by line: a
    // pattern search over the growing text cost more than the file reading on the first frame.
    const QString folder = QFileInfo(path).absolutePath() + QLatin1Char('/');
    const QLatin1String directive("#include \"");
    QStringList pending = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Reversed so that the list serves as a stack: takeLast yields the next line in reading order
    // without shifting the rest.
    std::reverse(pending.begin(), pending.end());
    QString text;
    // Counts includes over the whole expansion, not their nesting depth: 256 are accepted and the
    // next one fails.
    int spliced = 0;
    while (!pending.isEmpty()) {
        const QString line = pending.takeLast();
        const QString trimmed = line.trimmed();
        // The untrimmed line must start with the directive, so an indented include stays plain
        // text, while trailing blanks or a carriage return are tolerated. The size test rejects an
        // empty name: 11 characters are not more than 10 + 1.
        if (line.startsWith(directive) && trimmed.endsWith(QLatin1Char('"')) && trimmed.size() > directive.size() + 1
            && trimmed.indexOf(QLatin1Char('"'), directive.size()) == trimmed.size() - 1) {
            const QString name = trimmed.mid(directive.size(), trimmed.size() - directive.size() - 1);
            QFile part(QDir::cleanPath(folder + name));
            // a file that includes itself would never end
            if (++spliced > 256 || !part.open(QIODevice::ReadOnly)) {
                *ok = false;
                return QString();
            }
            QStringList lines = QString::fromUtf8(part.readAll()).split(QLatin1Char('\n'));
            // the part's final line break ends its last line
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
            // Pushed last line first, so the part's first line is taken next and includes inside
            // it are expanded too.
            for (auto it = lines.crbegin(); it != lines.crend(); ++it)
                pending.append(*it);
            continue;
        }
        text += line;
        // Breaks go between lines only. A file ending in a line break splits into a last empty
        // string, which brings that break back.
        if (!pending.isEmpty())
            text += QLatin1Char('\n');
    }
    return text;
}

}
