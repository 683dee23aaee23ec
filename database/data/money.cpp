#include "database/data/money.h"

#include <QByteArray>

#include <cmath>
#include <limits>

namespace brv {

qint64 kopecks(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    const double magnitude = std::fabs(amount);
    if (magnitude >= 1e15) { // beyond 15 significant digits there are no kopecks left to round
        // Past what 64 bits of kopecks hold, the sum stays at the largest one of its sign
        // rather than wrapping round to a sum of the other sign.
        const double scaled = std::round(amount * 100.0);
        if (scaled >= 9223372036854775807.0)
            return std::numeric_limits<qint64>::max();
        if (scaled <= -9223372036854775807.0)
            return -std::numeric_limits<qint64>::max();
        return qint64(scaled);
    }

    // The magnitude as 15 significant decimal digits D and an exponent: D.DDDDDDDDDDDDDDe+X.
    const QByteArray text = QByteArray::number(magnitude, 'e', 14);
    const int e = text.indexOf('e');
    qint64 digits = 0;
    for (int i = 0; i < e; ++i) {
        if (text.at(i) >= '0' && text.at(i) <= '9')
            digits = digits * 10 + (text.at(i) - '0');
    }
    const int exponent = text.mid(e + 1).toInt();
    // The value is digits x 10^(exponent - 14); in kopecks digits x 10^(exponent - 12).
    const int shift = exponent - 12;
    qint64 result = 0;
    if (shift >= 0) {
        result = digits;
        for (int i = 0; i < shift; ++i)
            result *= 10;
    } else if (shift >= -15) {
        qint64 divisor = 1;
        for (int i = 0; i < -shift; ++i)
            divisor *= 10;
        result = digits / divisor;
        if ((digits % divisor) * 2 >= divisor)
            ++result;
    }
    return amount < 0 ? -result : result;
}

double roundToKopecks(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) >= 1e15)
        return amount;
    return double(kopecks(amount)) / 100.0;
}

QString moneyText(double amount)
{
    return QString::number(roundToKopecks(amount), 'f', 2);
}

QString quantityText(double quantity)
{
    return QString::number(quantity, 'g', 15);
}

QString storedQuantityText(const QVariant &stored)
{
    if (stored.isNull())
        return QString();
    switch (stored.userType()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(stored.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(stored.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return quantityText(stored.toDouble());
    default:
        break;
    }
    const QString text = stored.toString();
    bool number = false;
    const double value = text.trimmed().toDouble(&number);
    return number && std::isfinite(value) ? quantityText(value) : text;
}

QString pieceSizeText(const QVariant &x, const QVariant &y, const QVariant &z)
{
    const auto given = [](const QVariant &v) { return !v.isNull() && !(v.userType() == QMetaType::QString && v.toString().isEmpty()); };
    if (!given(x))
        return QString();
    if (!given(y))
        return given(z) ? QString() : QStringLiteral("L = ") + storedQuantityText(x);
    const QString face = storedQuantityText(x) + QLatin1Char('x') + storedQuantityText(y);
    return given(z) ? face + QLatin1Char('x') + storedQuantityText(z) : face;
}

} // namespace brv
