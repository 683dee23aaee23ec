#pragma once
#include <QImage>
#include <QString>
#include <QStringList>

namespace brv {

// Every picture a program reads from a file or a database (textures, logos, plates, the
// pictures of help pages and contract templates) is read through here: the size its header
// declares is looked at before anything is decoded, so a small file that claims a giant
// picture cannot make a program allocate gigabytes. Decoding costs with the points, about
// 4 bytes and 12 ns each (bench/reader_bounds_bench.cpp): 64 M points (8192 x 8192) take
// 0.77 s and 246 MB, shown on a help page 0.85 s and 264 MB, 134 M 1.7 s and 514 MB, a logo of
// 529 M (23,000 x 23,000) 6.5 s and 2 GB.
constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;
// What one page or document keeps decoded together (a template's text document and the
// help's page browser keep every picture they show; a printed one goes into the PDF at its
// full size): 64 M points in one contract printed take 4.2 s and 256 MB, 128 M 6.8 s and
// 500 MB, twelve pictures of 8000 x 8000 34 s and 2.9 GB. Bounded at 64 M.
constexpr qint64 kMaxPagePicturePixels = 64LL * 1024 * 1024;

// Why the file cannot serve as a picture, in Russian, or an empty string: it is read whole
// once, so a damaged file is found here and not later where it is shown.
QString pictureProblem(const QString &file);

// The picture, or a null image when the file is no picture, is damaged or too large (the
// reason then in *problem when given).
QImage readPicture(const QString &file, QString *problem = nullptr);
// The message that refuses a picture file: its name and why it cannot serve.
QString pictureRefusal(const QString &file, const QString &problem);
// The same for a picture kept in a database or another file (the reason then in *problem
// when given); a reader that serves smaller pictures gives its own bound of points.
QImage readPictureData(const QByteArray &bytes, QString *problem = nullptr, qint64 maxPixels = kMaxPicturePixels);

// A vector drawing (SVG: the drawings of an order's items, which come with an order's files)
// is parsed and painted element by element, at a cost that grows with its file: 7.3 MB of
// lines take 2.0 s in a place of 300 x 300 points, 73 MB 21 s (bench/reader_bounds_bench.cpp,
// "drawing"). Bounded at 8 MB; the drawing of a piece of furniture weighs some kilobytes.
constexpr qint64 kMaxDrawingFileBytes = 8LL * 1024 * 1024;
// The drawing's bytes, read through the file check; empty, with the reason in *problem when
// given, when it cannot serve.
QByteArray readDrawing(const QString &file, QString *problem = nullptr);

// The pictures of one page or document: each read as above, and together within
// kMaxPagePicturePixels; one that would pass that sum is not decoded ("вместе с другими
// рисунками страницы больше 64 млн точек"). What was refused is kept, a line each.
class PictureBudget
{
public:
    explicit PictureBudget(qint64 mostPixels = kMaxPagePicturePixels) : m_most(mostPixels) {}
    QImage readFile(const QString &file, QString *problem = nullptr);
    // A picture kept elsewhere (a help file, a database), named for its refusal.
    QImage readData(const QByteArray &bytes, const QString &name, QString *problem = nullptr);
    // A new page: nothing spent, nothing refused.
    void reset();
    qint64 spent() const { return m_spent; }
    // "<name>: <reason>" for each picture refused, in the order met.
    QStringList refusals() const { return m_refusals; }
    void noteRefusal(const QString &name, const QString &problem) { m_refusals << name + QStringLiteral(": ") + problem; }

private:
    qint64 m_most;
    qint64 m_spent = 0;
    QStringList m_refusals;
};

} // namespace brv
