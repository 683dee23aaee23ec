// Prints how long the SVG export of a furnished room takes, step by step, and how the
// joining of segments into polylines grows with their number.
#include "editor/drawing/vectorexporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <random>

namespace {

// The stream is built on the first call and lives until the program ends. It buffers its text, so
// the benchmarks flush it after each result and a long run shows its progress.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

double ms(qint64 ns)
{
    return ns / 1e6;
}

// Collects boxes in one compound. The constructor has to call MakeCompound first, because a
// default TopoDS_Compound is null and cannot take parts. The boxes are added and not fused, so
// touching panels stay separate solids and each keeps its six faces.
class CompoundBuilder
{
public:
    CompoundBuilder() { m_builder.MakeCompound(m_compound); }
    void box(double x, double y, double z, double dx, double dy, double dz)
    {
        m_builder.Add(m_compound, BRepPrimAPI_MakeBox(gp_Pnt(x, y, z), dx, dy, dz).Shape());
    }
    const TopoDS_Compound &shape() const { return m_compound; }

private:
    BRep_Builder m_builder;
    TopoDS_Compound m_compound;
};

// A cabinet of 16 mm panels: sides, bottom, top rails, back, shelves, plinth, legs, two
// doors with handles and a column of drawers with fronts and handles.
TopoDS_Shape cabinet(double x0, double width, double height, double depth)
{
    // With a width of 600 the inner boards start 16 in from the side and are 600 - 32 = 568 wide,
    // so they meet both sides without entering them. The body starts at z = 100, above the legs.
    const double t = 16;
    CompoundBuilder c;
    c.box(x0, 0, 100, t, depth, height - 100);                       // left side
    c.box(x0 + width - t, 0, 100, t, depth, height - 100);           // right side
    c.box(x0 + t, 0, 100, width - 2 * t, depth, t);                  // bottom
    c.box(x0 + t, 0, height - t, width - 2 * t, 100, t);             // front rail
    c.box(x0 + t, depth - 100, height - t, width - 2 * t, 100, t);   // back rail
    // The back stands on the bottom board, at z = 116, and ends flush with the top. The 116 in its
    // height is 100 + t written out, so a change of t has to change it too.
    c.box(x0 + t, depth - 4, 100 + t, width - 2 * t, 4, height - 116); // back
    for (int i = 1; i <= 4; ++i)                                     // shelves
        c.box(x0 + t, 20, 100 + i * (height - 100) / 5, width / 2 - t, depth - 30, t);
    c.box(x0, 50, 0, width, t, 100);                                 // plinth
    for (double lx : { x0 + 30, x0 + width - 70 })                   // legs
        for (double ly : { 80.0, depth - 60 })
            c.box(lx, ly, 0, 40, 40, 100);
    // The two doors cover the left half of the front. At a width of 600 they start at 0 and 150
    // and are 148 wide, and their handles begin at 110 and 170, on both sides of the line where
    // the doors meet.
    for (int d = 0; d < 2; ++d) {                                    // doors and handles
        const double dx = x0 + d * width / 4;
        c.box(dx, -20, 102, width / 4 - 2, 18, height - 104);
        c.box(dx + (d == 0 ? width / 4 - 40 : 20), -50, height / 2, 16, 30, 120);
    }
    const int drawers = 6;                                           // drawers
    // The drawers share the range of the doors, from z = 102 to height - 2. At a height of 900
    // each gets about 132.7, and its front is 3 lower than that, which leaves a gap to the next.
    const double drawerHeight = (height - 104) / drawers;
    for (int i = 0; i < drawers; ++i) {
        const double z = 102 + i * drawerHeight;
        const double dx = x0 + width / 2 + 2;
        const double dw = width / 2 - 2 - t;
        c.box(dx, -20, z, dw, 18, drawerHeight - 3);                 // front
        c.box(dx + dw / 2 - 60, -50, z + drawerHeight / 2 - 8, 120, 30, 16); // handle
        c.box(dx + 10, 0, z + 10, t, depth - 40, drawerHeight - 40); // drawer sides
        c.box(dx + dw - 10 - t, 0, z + 10, t, depth - 40, drawerHeight - 40);
        c.box(dx + 10 + t, depth - 40 - t, z + 10, dw - 20 - 2 * t, t, drawerHeight - 40);
        c.box(dx + 10 + t, 0, z + 10, dw - 20 - 2 * t, depth - 40, 4);
    }
    return c.shape();
}

// The explorer visits a face once for each place it is used. The boxes share no faces, so a
// cabinet of 55 boxes counts 330.
int faceCount(const TopoDS_Shape &s)
{
    int n = 0;
    for (TopExp_Explorer e(s, TopAbs_FACE); e.More(); e.Next())
        ++n;
    return n;
}

// The name goes into both the report and the file name, so it has to differ for each method, or
// one drawing would overwrite another.
const char *methodName(VectorExporter::HiddenLineMethod method)
{
    switch (method) {
    case VectorExporter::HiddenLineMethod::Exact:
        return "exact";
    case VectorExporter::HiddenLineMethod::ExactGeneral:
        return "general";
    case VectorExporter::HiddenLineMethod::Polygonal:
        break;
    }
    return "polygonal";
}

// Writes the drawings of the room into folder when it is not empty. With knobs, each door
// also has a round knob of its own, a curved object among the plane ones.
void benchRoom(const QString &folder, bool knobs)
{
    QVector<DrawingShape> shapes;
    int faces = 0;
    // Each call makes one object with its own line colour, whatever number of solids it holds. The
    // plain room therefore has 13 objects: the floor, two walls and ten cabinets.
    auto add = [&](const TopoDS_Shape &s, const QColor &c) {
        DrawingShape d;
        d.shape = s;
        d.lineColour = c;
        shapes.append(d);
        faces += faceCount(s);
    };
    // The room: floor and two walls, 6 m wide.
    add(BRepPrimAPI_MakeBox(gp_Pnt(-100, -2000, -20), 6300, 2700, 20).Shape(), QColor(120, 120, 120));
    add(BRepPrimAPI_MakeBox(gp_Pnt(-100, 700, -20), 6300, 100, 2700).Shape(), QColor(120, 120, 120));
    add(BRepPrimAPI_MakeBox(gp_Pnt(-200, -2000, -20), 100, 2800, 2700).Shape(), QColor(120, 120, 120));
    // The cabinets stand in a row 600 apart and are 596 wide, low ones alternating with high ones.
    // Numbers 0, 3, 6 and 9 get the brown colour.
    for (int i = 0; i < 10; ++i) {
        const double height = i % 2 ? 2100 : 900;
        add(cabinet(i * 600.0, 596, height, 580), i % 3 ? QColor(0, 0, 0) : QColor(160, 40, 0));
        // Without knobs the condition fails at once and no cylinder is made. A knob starts at y =
        // -20, the front face of the door, and reaches 35 forward.
        for (int d = 0; knobs && d < 2; ++d)
            add(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(i * 600.0 + d * 150 + 75, -20, height / 3), gp_Dir(0, -1, 0)), 15, 35)
                    .Shape(),
                QColor(0, 0, 160));
    }
    const QString room = knobs ? QStringLiteral("room with knobs") : QStringLiteral("room");

    // One camera, aimed at the middle of the row, serves all the runs, so their times differ by
    // method and hidden-line setting and not by the view.
    const DrawingCamera camera = DrawingCamera::parallel(gp_Pnt(3000, 0, 1000), gp_Vec(-0.6, -1, 0.7),
                                                         gp_Vec(0, 0, 1), 9000, 7000);
    using Method = VectorExporter::HiddenLineMethod;
    for (bool hide : { true, false }) {
        qint64 general = 0;
        // ExactGeneral has to stay first: its time is kept in general, and the two methods after
        // it are compared with that.
        for (Method method : { Method::ExactGeneral, Method::Polygonal, Method::Exact }) {
            VectorExporter e;
            e.setHiddenLineMethod(method);
            QByteArray svg;
            QElapsedTimer total;
            total.start();
            e.exportSvg(svg, camera, shapes, hide);
            // The time is read before the file is written, so the disk has no part in it.
            const qint64 all = total.nsecsElapsed();
            // The names look like knobs-hidden-exact.svg, where "hidden" means that hidden lines
            // were removed. The folder has to exist already, since opening a file does not create
            // it; a file that cannot be opened is skipped.
            if (!folder.isEmpty()) {
                QFile file(QDir(folder).filePath(QStringLiteral("%1-%2-%3.svg")
                                                     .arg(knobs ? "knobs" : "room", hide ? "hidden" : "shown",
                                                          methodName(method))));
                if (file.open(QIODevice::WriteOnly))
                    file.write(svg);
            }
            // A polyline of 5 points holds 4 segments.
            int segments = 0;
            for (const auto &p : e.polylines())
                segments += p.size() - 1;
            const VectorExporter::StepTimes &t = e.stepTimes();
            out() << room << ", 10 cabinets, " << shapes.size() << " objects, " << faces << " faces, "
                  << (hide ? "hidden lines removed" : "hidden lines shown") << ", "
                  << methodName(method) << " hidden-line algorithm:\n"
                  << "  hidden-line step  " << ms(t.hiddenLines) << " ms\n"
                  << "  sampling step     " << ms(t.sampling) << " ms (" << segments << " segments kept)\n"
                  << "  joining step      " << ms(t.joining) << " ms (" << e.polylines().size() << " polylines)\n"
                  << "  whole export      " << ms(all) << " ms, " << svg.size() << " bytes";
            // If the general run took 900 ms and this one 300 ms, the factor printed is 3. The
            // lower limit of 1 ns keeps the division away from zero.
            if (method == Method::ExactGeneral)
                general = all;
            else
                out() << ", " << double(general) / std::max<qint64>(all, 1) << " times as fast as the general algorithm";
            if (method == Method::Exact)
                out() << (e.planarUsed() ? " (planar algorithm)" : " (general algorithm)");
            out() << "\n";
            out().flush();
        }
    }
}

// Chains of chainLength segments each (zigzags, so that no point repeats), cut up, shuffled and turned at random, in three colours:
// the joining has to find the neighbours of every segment among all the others.
void benchJoining(int segments, int chainLength)
{
    // The fixed seed gives the same list on each run with the same standard library, so times can
    // be compared.
    std::mt19937 random(7);
    struct Seg { QPointF a, b; QColor c; };
    std::vector<Seg> list;
    const QColor colours[3] = { QColor(0, 0, 0), QColor(255, 0, 0), QColor(0, 0, 255) };
    // With chains of 50, segment 120 is step 20 of chain 2 and runs from (20, 6) to (21, 7); the
    // next one starts at exactly that point. The rows are 3 apart and the zigzag is 1 high, so
    // different chains never touch.
    for (int i = 0; i < segments; ++i) {
        const int chain = i / chainLength, step = i % chainLength;
        const double y = chain * 3.0;
        list.push_back({ QPointF(step, y + (step % 2)), QPointF(step + 1, y + ((step + 1) % 2)), colours[chain % 3] });
    }
    std::shuffle(list.begin(), list.end(), random);
    std::bernoulli_distribution flip(0.5);
    // About half the segments are turned round, so neighbours also meet start to start and end to
    // end.
    for (Seg &s : list)
        if (flip(random))
            std::swap(s.a, s.b);

    VectorExporter e;
    QElapsedTimer timer;
    timer.start();
    for (const Seg &s : list)
        e.addSegment(s.a.x(), s.a.y(), s.b.x(), s.b.y(), s.c);
    const qint64 adding = timer.nsecsElapsed();
    const int before = e.polylines().size();
    timer.restart();
    e.joinPolylines();
    const qint64 merging = timer.nsecsElapsed();
    // If each chain is put together whole, 10000 segments in chains of 50 leave 200 polylines. A
    // total of 50 ms for them is printed as 5 us per segment.
    out() << "joining " << segments << " segments in chains of " << chainLength << ": adding " << ms(adding) << " ms (" << before
          << " polylines), merging " << ms(merging) << " ms (" << e.polylines().size() << " polylines), "
          << ms(adding + merging) / segments * 1000 << " us per segment\n";
    out().flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // bench_svg_export [folder]: with a folder, the room's drawings are written there too.
    for (bool knobs : { false, true })
        benchRoom(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), knobs);
    // A chain length of 0 stands for one single chain of all the segments. Comparing the time per
    // segment at 10000 and 100000 shows how the cost grows.
    for (int chainLength : { 50, 0 }) {
        for (int segments : { 10000, 100000 })
            benchJoining(segments, chainLength ? chainLength : segments);
    }
    return 0;
}
