#pragma once
// Segment records of contours: the kind of each curve a contour was built from and its
// defining numbers. A "Path" object keeps them under its child 1; a prototype group keeps
// them as the text of its user attribute "GeomInfo" (records joined by "+", fields by
// blanks).

#include <QMultiMap>
#include <QString>
#include <QVector>
#include <TDF_Label.hxx>

using SegmentRecords = QMultiMap<QString, QVector<double>>;

// Parses the text form: parts between "+" without fields give no record; the first field
// is the kind, the others numbers read in the C locale (a field that is no number reads
// as 0).
SegmentRecords segmentRecordsFromText(const QString &text);

// The records of a "Path" object, or of a group whose user attribute at position 3 is
// named exactly "GeomInfo"; empty for anything else.
SegmentRecords segmentRecords(const TDF_Label &object);
