#include "editor/drawing/vectorexporter.h"

#include <QRect>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Record types of the enhanced metafile format.
enum : quint32 {
    EmrHeader = 1,
    EmrPolyline = 4,
    EmrEof = 14,
    EmrSetMapMode = 17,
    EmrMoveToEx = 27,
    EmrSelectObject = 37,
    EmrCreatePen = 38,
    EmrDeleteObject = 40,
    EmrLineTo = 54,
    EmrPolyline16 = 87,
};

constexpr quint32 kMapModeHiMetric = 3;    // logical units of 0.01 mm, y growing upwards
constexpr quint32 kPenSolid = 0;
constexpr quint32 kStockBlackPen = 0x80000007; // a stock object: selecting it frees our pen
constexpr quint32 kSignature = 0x464D4520;     // " EMF"

// One model unit is 0.2 mm, twenty hundredths of a millimetre.
constexpr double kUnitsPerModelUnit = 20.0;

// The reference device the metafile is recorded for: 320 x 240 mm at 4 pixels a millimetre,
// so one pixel is 25 hundredths of a millimetre.
constexpr qint32 kDeviceWidthMm = 320, kDeviceHeightMm = 240;
constexpr qint32 kDeviceWidthPx = 1280, kDeviceHeightPx = 960;
constexpr qint32 kHundredthsPerPixel = 25;

// Every coordinate and size of the metafile: a whole number of its unit, within 32 bits (a
// value at no place, which the exporter never hands on, would be 0).
qint32 truncated(double v)
{
    if (std::isnan(v))
        return 0;
    return qint32(std::max(double(INT_MIN), std::min(double(INT_MAX), std::trunc(v))));
}

// Device pixels of a logical point: x to the right, y downwards from the top edge.
qint32 pixelX(qint32 x)
{
    return qint32(std::floor(double(x) / kHundredthsPerPixel));
}

qint32 pixelY(qint32 y)
{
    return qint32(std::floor(double(-y) / kHundredthsPerPixel));
}

// Little-endian record builder: each record is its type, its size and its fields.
class Records
{
public:
    explicit Records(QByteArray &out) : m_out(out) {}

    void begin(quint32 type)
    {
        m_start = m_out.size();
        u32(type);
        u32(0); // size, filled in by end()
    }
    void end()
    {
        qToLittleEndian<quint32>(quint32(m_out.size() - m_start), m_out.data() + m_start + 4);
        ++m_count;
    }
    void u32(quint32 v)
    {
        char bytes[4];
        qToLittleEndian<quint32>(v, bytes);
        m_out.append(bytes, 4);
    }
    void i32(qint32 v) { u32(quint32(v)); }
    void i16(qint16 v)
    {
        char bytes[2];
        qToLittleEndian<qint16>(v, bytes);
        m_out.append(bytes, 2);
    }
    void rect(qint32 left, qint32 top, qint32 right, qint32 bottom)
    {
        i32(left);
        i32(top);
        i32(right);
        i32(bottom);
    }
    void oneValue(quint32 type, quint32 value)
    {
        begin(type);
        u32(value);
        end();
    }
    void point(quint32 type, const QPoint &p)
    {
        begin(type);
        i32(p.x());
        i32(p.y());
        end();
    }
    int count() const { return m_count; }

private:
    QByteArray &m_out;
    int m_start = 0;
    int m_count = 0;
};

} // namespace

bool VectorExporter::writeEmf(QByteArray &out) const
{
    if (polylines().isEmpty())
        return false;

    const int headerAt = out.size();
    Records records(out);
    const qint32 frameRight = truncated((m_drawXMax - m_drawXMin) * kUnitsPerModelUnit);
    const qint32 frameBottom = truncated((m_drawYMax - m_drawYMin) * kUnitsPerModelUnit);

    // The header; its byte and record counts and its handle count are filled in at the end.
    records.begin(EmrHeader);
    records.rect(0, 0, frameRight / kHundredthsPerPixel, frameBottom / kHundredthsPerPixel); // bounds, pixels
    records.rect(0, 0, frameRight, frameBottom);                                        // frame, 0.01 mm
    records.u32(kSignature);
    records.u32(0x00010000); // version
    records.u32(0);          // bytes of the whole file
    records.u32(0);          // records of the whole file
    records.i16(0);          // handles
    records.i16(0);          // reserved
    records.u32(0);          // no description
    records.u32(0);
    records.u32(0); // no palette
    records.i32(kDeviceWidthPx);
    records.i32(kDeviceHeightPx);
    records.i32(kDeviceWidthMm);
    records.i32(kDeviceHeightMm);
    records.u32(0); // no pixel format
    records.u32(0);
    records.u32(0); // no OpenGL records
    records.i32(kDeviceWidthMm * 1000);
    records.i32(kDeviceHeightMm * 1000);
    records.end();

    records.oneValue(EmrSetMapMode, kMapModeHiMetric);

    const qint32 penWidth = truncated(m_lineWidth * kUnitsPerModelUnit);
    auto createPen = [&](quint32 handle, const QColor &colour) {
        records.begin(EmrCreatePen);
        records.u32(handle);
        records.u32(kPenSolid);
        records.i32(penWidth);
        records.i32(0);
        records.u32(quint32(colour.red()) | quint32(colour.green()) << 8 | quint32(colour.blue()) << 16);
        records.end();
    };
    auto logical = [this](const QPointF &p) {
        return QPoint(truncated((p.x() - m_drawXMin) * kUnitsPerModelUnit),
                      truncated((p.y() - m_drawYMax) * kUnitsPerModelUnit));
    };

    // Two handle slots take turns: the new pen is made and selected before the old one is
    // deleted, so no pen is deleted while it is selected.
    quint32 pen = 0;
    int handles = 1;
    forEachPolylineDrawn([&](const QVector<QPointF> &points, const QColor &colour, bool changed) {
        if (pen == 0 || changed) {
            const quint32 next = pen == 1 ? 2 : 1;
            handles = std::max(handles, int(next) + 1);
            createPen(next, colour);
            records.oneValue(EmrSelectObject, next);
            if (pen != 0)
                records.oneValue(EmrDeleteObject, pen);
            pen = next;
        }
        if (points.size() == 2) {
            records.point(EmrMoveToEx, logical(points[0]));
            records.point(EmrLineTo, logical(points[1]));
            return;
        }
        QVector<QPoint> logicalPoints;
        logicalPoints.reserve(points.size());
        QRect bounds;
        bool fitsShort = true;
        for (const QPointF &p : points) {
            const QPoint q = logical(p);
            logicalPoints.append(q);
            bounds |= QRect(QPoint(pixelX(q.x()), pixelY(q.y())), QSize(1, 1));
            fitsShort = fitsShort && q.x() >= SHRT_MIN && q.x() <= SHRT_MAX && q.y() >= SHRT_MIN && q.y() <= SHRT_MAX;
        }
        // Short points when every coordinate fits, as the platform's own recorder does.
        records.begin(fitsShort ? EmrPolyline16 : EmrPolyline);
        records.rect(bounds.left(), bounds.top(), bounds.right(), bounds.bottom());
        records.u32(quint32(logicalPoints.size()));
        for (const QPoint &q : logicalPoints) {
            if (fitsShort) {
                records.i16(qint16(q.x()));
                records.i16(qint16(q.y()));
            } else {
                records.i32(q.x());
                records.i32(q.y());
            }
        }
        records.end();
    });
    records.oneValue(EmrSelectObject, kStockBlackPen);
    records.oneValue(EmrDeleteObject, pen);

    records.begin(EmrEof);
    records.u32(0);  // no palette entries
    records.u32(16); // where they would start
    records.u32(20); // the size of this record, again
    records.end();

    char *header = out.data() + headerAt;
    qToLittleEndian<quint32>(quint32(out.size() - headerAt), header + 48);
    qToLittleEndian<quint32>(quint32(records.count()), header + 52);
    qToLittleEndian<quint16>(quint16(handles), header + 56);
    return true;
}
