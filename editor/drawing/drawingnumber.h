#pragma once
#include <QByteArray>

#include <cmath>

// The numbers of the drawing files. Each writer prints every number of its format through the
// function of that format below, all of them through one rule: fixed-point with at most six
// decimals, trailing zeros and a bare point trimmed, never "-0" and never an exponent (PDF and
// PostScript have no syntax for one: a coordinate a rounding error away from the view's centre,
// -1.13687e-13, made readers drop the whole path). A value at no place (NaN, infinity) is no
// number of any of these formats; the exporter drops such points before a writer sees them, and
// one that still came would be written as 0.
inline QByteArray fixedDrawingNumber(double value, int decimals)
{
    if (!std::isfinite(value))
        return QByteArrayLiteral("0");
    QByteArray text = QByteArray::number(value, 'f', decimals);
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    if (text == "-0")
        text = "0";
    return text;
}

// Six decimals keep the colour components (128/255 is 0.501961) and a drawing a few units
// across as exact as the six significant digits the files had before.
constexpr int kDrawingDecimals = 6;

inline QByteArray svgNumber(double value)
{
    return fixedDrawingNumber(value, kDrawingDecimals);
}

inline QByteArray pdfNumber(double value)
{
    return fixedDrawingNumber(value, kDrawingDecimals);
}

inline QByteArray postScriptNumber(double value)
{
    return fixedDrawingNumber(value, kDrawingDecimals);
}
