// Prints how long re-cutting the openings of four room walls takes when 50 cabinets carry
// cutting bodies: with the bounding-box prefilter against subtracting every body from
// every wall. The wall volumes of both runs must agree.
#include "editor/core/applicationglobals.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/ocafdocument.h"
#include "editor/interior/wallcommand.h"
#include "editor/modeling/groupcommand.h"
#include "editor/modeling/modelcommon.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>
#include <TDF_ChildIterator.hxx>

namespace {

// Adds up the volumes of the root's direct children whose driver name is Wall. Passing
// Standard_False keeps the iterator from descending, so walls nested deeper would not count, and a
// root without walls gives 0.
double wallVolume(const TDF_Label &root)
{
    double sum = 0;
    for (TDF_ChildIterator it(root, Standard_False); it.More(); it.Next())
        if (driverName(it.Value()) == QLatin1String("Wall")) {
            GProp_GProps props;
            BRepGProp::VolumeProperties(objectShape(it.Value()), props);
            sum += props.Mass();
        }
    return sum;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    Handle(TDocStd_Document) document;
    newOcafDocument(document, 0);
    const TDF_Label root = document->Main();
    prepareObjectRoot(root);
    document->NewCommand();

    auto *material = new ObjectMaterial;
    material->name = QStringLiteral("Wall");
    material->category = 80;
    setLibraryMaterial(material, 1);
    const int W = 6000, H = 2700, D = 5000;
    QBitArray flags(6);
    for (int bit = 2; bit < 6; ++bit)
        flags.setBit(bit);
    QVector<int> numbers(16, 0);
    numbers[2] = 1, numbers[15] = 100;
    // The cabinet positions below use the constants W and D, not these copies handed to
    // createWalls.
    int w = W, h = H, d = D;
    WallCommand().createWalls(w, h, d, flags, numbers, root);

    // 50 cabinets along the walls; each cutting body reaches into one wall.
    for (int i = 0; i < 50; ++i) {
        // Cabinets are dealt out to the walls in turn: i = 49 gives wall 1, slot 12, so x runs
        // from 5500 to 5900, still inside W = 6000. Walls 0 and 1 get 13 cabinets, walls 2 and 3
        // get 12. The first pair stays below z = 800 and the second starts at 900, so cabinets do
        // not collide in the corners.
        const int wall = i % 4, slot = i / 4;
        gp_Pnt a, b;
        if (wall == 0)
            a = gp_Pnt(100 + slot * 450, -60, 0), b = gp_Pnt(500 + slot * 450, 600, 800);
        else if (wall == 1)
            a = gp_Pnt(100 + slot * 450, D - 600, 0), b = gp_Pnt(500 + slot * 450, D + 60, 800);
        else if (wall == 2)
            a = gp_Pnt(W - 600, 100 + slot * 380, 900), b = gp_Pnt(W + 60, 450 + slot * 380, 1600);
        else
            a = gp_Pnt(-60, 100 + slot * 380, 900), b = gp_Pnt(600, 450 + slot * 380, 1600);
        const TDF_Label part = modeling::createSolidObject(root, QStringLiteral("Box"), QStringLiteral("Part%1").arg(i),
                                                           BRepPrimAPI_MakeBox(a, b).Shape(), Appearance());
        int tag = 0;
        createGroupObject(tag, root, {part.Tag()}, QStringLiteral("Cabinet%1").arg(i));
        // The body is 50 smaller than the cabinet at each x and z end but keeps its full y extent.
        // At walls 2 and 3 this leaves it reaching 10 past the room limit instead of 60, so an
        // inset of 60 or more would no longer cross it.
        setAttributeShape(objectLabel(root, tag), ObjectPath::TopFlag,
                          BRepPrimAPI_MakeBox(gp_Pnt(a.X() + 50, a.Y(), a.Z() + 50),
                                              gp_Pnt(b.X() - 50, b.Y(), b.Z() - 50)).Shape());
    }

    QElapsedTimer timer;
    timer.start();
    // Both runs cut the same document, so the first volume has to be read before the second run
    // starts. The time is taken before the volume is computed, and the restart drops that
    // computation from the second measurement.
    WallCommand().cutWallOpenings(root, false);
    const qint64 plain = timer.elapsed();
    const double plainVolume = wallVolume(root);
    timer.restart();
    WallCommand().cutWallOpenings(root, true);
    const qint64 filtered = timer.elapsed();
    const double filteredVolume = wallVolume(root);

    out << "walls 4, cabinets with cutting bodies 50\n";
    out << "every body from every wall: " << plain << " ms, wall volume " << QString::number(plainVolume, 'f', 1) << "\n";
    out << "bounding-box prefilter:     " << filtered << " ms, wall volume " << QString::number(filteredVolume, 'f', 1) << "\n";
    // The divisor is at least 1, because a run shorter than a millisecond reports 0. The tolerance
    // is one billionth of the volume plus 1: a volume of 1e10 may differ by just under 11.
    out << "speed-up: " << QString::number(double(plain) / qMax<qint64>(1, filtered), 'f', 1) << "x, volumes "
        << (std::fabs(plainVolume - filteredVolume) < 1e-3 * plainVolume * 1e-6 + 1.0 ? "match" : "DIFFER") << "\n";
    return 0;
}
