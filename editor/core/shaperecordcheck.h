#pragma once

// The shapes of a binary document of the current form are kept with each named shape, as
// packed records that refer back to earlier ones by their place in the file. The kernel
// reads a location there as it meets it and raises the location a factor names to the
// power written, by recursion whose cost grows with the power's square. The records are
// followed here before the kernel reads them, so that locations are bounded as in the other
// forms (documentcheck::LocationCount).

#include "editor/core/documentcheck.h"
#include "editor/core/flatset.h"

#include <QString>

#include <cstdint>
#include <istream>

namespace documentcheck {

// What the records of one file read so far hold: the places of every record that a later
// one may refer to, and the count of the locations. One for each file read.
class ShapeRecords
{
public:
    // Follows the records of one shape from the stream's current place. Empty when sound
    // (or when the stream cannot be read at all: the kernel then fails on it too), else the
    // reason in Russian; records not of the form the kernel's writer writes are refused. The
    // stream is left where the records end, or anywhere when they are refused.
    QString checkShape(std::istream &stream);
    // Whether the last records checked were followed to their end.
    bool followed() const { return m_followed; }
    // Of the last records checked: the earliest place they refer to (the largest number when
    // they refer to none) and how deep their shapes nest (0 for one without sub-shapes).
    quint64 earliestReferred() const { return m_earliestReferred; }
    int deepest() const { return m_deepest; }
    // Whether the last records checked stand for no shape at all.
    bool noShape() const { return m_noShape; }

    // Forgets the records: at the start of each file.
    void clear();

private:
    friend class RecordReader;
    LocationCount m_locations;
    FlatMap<qint64> m_locationNumbers; // the place of a location record, its number
    FlatSet m_elementary;              // places of elementary locations
    FlatSet m_shapes, m_curves, m_curves2d, m_surfaces, m_polygons3d, m_polygons, m_triangulations;
    qint64 m_counted = 0;
    bool m_followed = false;
    quint64 m_earliestReferred = ~quint64(0);
    int m_deepest = 0;
    bool m_noShape = false;
};

} // namespace documentcheck
