#pragma once
// Looking through a document file before the framework's reader builds it. The kernel's
// readers trust what a file declares: a count is allocated before its elements are read,
// a loop runs for as many elements as declared whether the file holds them or not, labels
// are read recursively however deep they nest, and an element that cannot be placed (a
// second attribute under one number, a reference to a shape that is not there) is dropped
// with a line on the console. A file is therefore walked first, without building anything,
// and refused with the reason when it cannot be read whole.

#include <QByteArray>
#include <QString>

namespace documentcheck {

// Labels nest at most this deep (a document of the editor nests objects a few levels).
constexpr int MaximumLabelDepth = 256;

// A location of a shape table is a product of earlier ones raised to powers: the powers are
// at most this large (by absolute value), and a location is a product of at most so many
// elementary factors, as the kernel counts them (its own files write powers of 1).
constexpr int LocationPowerBound = 1000;
constexpr int LocationFactorBound = 1000;
// Shapes hold shapes at most this deep (a solid holds its vertices six levels below it; the
// compounds of groups add a level for each group).
constexpr int ShapeNestingBound = 1000;

// What a file holds, counted while it is looked through: the document that the reader
// builds must hold as much, or something was lost on the way.
struct Contents
{
    qint64 labels = 0;
    qint64 attributes = 0;
};

// The shape table of a document as the kernel's text writer writes it: every count is
// checked against what the rest of the text can hold, every index against the table it
// names, every number for being finite. Empty when sound, else the reason in Russian;
// shapes and locations receive the sizes of the tables.
QString checkShapeText(const QByteArray &text, qint64 *shapes = nullptr, qint64 *locations = nullptr);

// An XML document file (the framework's XML format): well-formed, labels nested at most
// MaximumLabelDepth deep with whole-number tags that differ between siblings, one attribute
// per number, array sizes that the file can hold, a sound shape table and shape references
// that name shapes and locations in it. Empty when sound, else the reason in Russian; contents receives
// what the file holds.
QString checkXmlDocument(const QString &fileName, Contents *contents);

} // namespace documentcheck
