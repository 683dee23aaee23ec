#include "common/finitenumber.h"

#include <cmath>

namespace brv {

bool parseFiniteNumber(const QString &text, double *value)
{
    bool ok = false;
    const double parsed = text.toDouble(&ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    // Null value means validate only.
    if (value)
        *value = parsed;
    return true;
}

} // namespace brv
