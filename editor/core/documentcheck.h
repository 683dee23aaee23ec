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
#include <QVector>

namespace documentcheck {

// Labels nest at most this deep (a document of the editor nests objects a few levels).
constexpr int MaximumLabelDepth = 256;

// A location of a shape table is a product of earlier ones raised to powers. The kernel
// builds a composite location as the list of its elementary factors, each with a power.
// It raises a location of several factors to a power by multiplying it that many times,
// recursively, at a cost growing with the square of the power: a power of thousands takes
// seconds and overflows the stack. So powers are at most LocationPowerBound (by absolute
// value), and the work of the table's powers is bounded (the kernel's own files write
// powers of 1).
constexpr int LocationPowerBound = 1000;
// Earlier builds added an elementary factor to an object's location for every move, turn,
// mirror or copy, so their files hold chains as long as an object was moved (a thousand
// for a cabinet dragged about a room for an afternoon). The kernel reads a chain putting
// each factor before the product read so far, by recursion over it: reading costs the
// square of the length (bench/location_chain_bench.cpp: 1,000 factors 0.08 s, 2,000 0.3 s,
// 4,000 1.2-1.4 s, 8,000 5.4-6.2 s, 16,000 31 s; the stack about 200 bytes a factor, the
// memory a few MB). A product that names an earlier product is walked over all the factors
// that product holds, so a location, flat or nested (products of products, powers), expands
// to at most LocationChainBound elementary factors (about 2 s), and the chains of a table
// together cost the kernel at most as much as a few chains of that length. A nested chain
// keeps a copy of every shorter one it was made of: each location the product of the one
// before and one more factor costs 154 ms and 84 MB at 1,000 deep, 1.6 s and 485 MB at 2,500,
// 9.9 s and 1.9 GB at 5,000 (the kernel's reader alone), so the factors of the table's
// locations together are bounded too (MostFactors, some 150 MB). Neither is damage: the
// refusal says the chains are too long.
constexpr int LocationChainBound = 5000;
// "положение объекта составлено из слишком длинной цепочки: ..."
QString chainTooLongText();
// "геометрия объектов повреждена: " and what is damaged.
QString damagedShapes(const QString &what);
// The refusal of a file damaged or cut short, whose damage is not told more closely.
QString damagedFileText();
// A location table is counted as it is read, in the text and the binary format alike:
// powers, the factors of each location, the factors of the whole table, which all take
// memory, and the kernel's work on powers of products (about a second) and on chains.
class LocationCount
{
public:
    // A factor of the location being read: the earlier location (numbered from 1) raised to
    // the power. Empty when within the bounds, else the reason in Russian.
    QString factor(qint64 location, qint64 power);
    // The end of the location of that number: an elementary one, or the product of the
    // factors given since the last end.
    QString end(qint64 location, bool elementary);
    // A refusal of factor() or end() as a reader says it: a chain too long as it is, any
    // other as damage of the objects' geometry.
    QString refusal(const QString &problem) const;

private:
    static constexpr qint64 MostFactors = 1000000;
    static constexpr qint64 MostWork = 20000000;
    // Steps of the kernel putting a factor before a product (one for each factor of the
    // product): a chain of n factors takes n * n / 2 of them.
    static constexpr qint64 MostChainWork = 25000000;
    QVector<qint64> m_factors; // of each location counted
    qint64 m_current = 0;      // factors of the location being read that powers and products expand to
    qint64 m_chain = 0;        // elementary factors of the location being read
    qint64 m_all = 0;
    bool m_tooLong = false;    // the last refusal was of chains too long
    qint64 m_work = 0;
    qint64 m_chainWork = 0;
};

// The ranges of one edge on its curves. The edge is meshed by walking its range along each
// curve: on a circle or an ellipse a range longer than a turn goes round it thousands of
// times, and the mesh takes all the memory there is (the kernel's writers never write one: a
// closed edge covers one turn). An edge marked as of the same range on all its curves has it
// so: the kernel meshes the edge on a face along the range of its curve there.
class EdgeRanges
{
public:
    // A new edge, marked as of one range or not.
    void start(bool sameRange)
    {
        m_sameRange = sameRange;
        m_ranged = false;
    }
    // The range on a curve whose period is given (0 for a curve that is no turn). Empty when
    // sound, else the reason in Russian.
    QString add(double first, double last, double period);

private:
    bool m_sameRange = false, m_ranged = false;
    double m_first = 0, m_last = 0;
};

// Shapes hold shapes at most this deep (a solid holds its vertices six levels below it; the
// compounds of groups add a level for each group).
constexpr int ShapeNestingBound = 1000;

// What a file holds, counted while it is looked through: the document that the reader
// builds must hold as much, or something was lost on the way.
struct Contents
{
    qint64 labels = 0;
    qint64 attributes = 0;
    // Texts and numbers the kernel's XML reader takes otherwise than the file holds them: it
    // drops the blanks, tabs and line breaks a text begins with (" Кухня" reads as "Кухня",
    // a text of blanks alone as an empty one), and takes a text of up to ten digits, or a
    // real written with digits alone, for a whole number it then cuts to 32 bits
    // ("4294967296" reads as "0", a real 10000000000 as 1410065408). Each is kept as it
    // stands, with the label and the attribute it belongs to, so that the reader puts it
    // back.
    struct ExactText
    {
        QString entry;   // the label, "0:1:5:0:0"
        QString element; // the attribute's element: TDataStd_AsciiString, _Name, _Comment, _ExtStringArray,
                         // _Real, _RealArray (the last and the first holding one value)
        QString guid;    // the attribute's own identifier when the file names one
        QString text;
    };
    QVector<ExactText> exactTexts;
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

// What a kind of the framework's attributes holds for the suite, in Russian, for the
// messages that refuse a damaged document: a user is told what the damaged value is for,
// never the kernel's class name. A kind the table does not know is "данные неизвестного вида".
QString attributeKindText(const QString &kind);
// "; данные: <what the kind holds>", as the refusals end.
QString attributeNote(const QString &kind);

} // namespace documentcheck
