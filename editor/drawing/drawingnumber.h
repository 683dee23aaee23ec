#pragma once
#include <QByteArray>

// A number as the drawing files write it: at most six significant digits, no trailing zeros,
// exponent form beyond that range.
inline QByteArray drawingNumber(double v)
{
    return QByteArray::number(v, 'g', 6);
}
