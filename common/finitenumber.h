#pragma once
// Numbers a user types into a field. QString's conversion (C locale: a decimal
// point, an exponent allowed, blanks around ignored) also takes the words "inf" and "nan",
// which no geometry, size or coefficient can hold: every typed number is read here, so that
// a field refuses them as it refuses any other text that is not a number.

#include <QString>

namespace brv {

// True and the value when the text is a finite number; false (value untouched) otherwise.
bool parseFiniteNumber(const QString &text, double *value);

} // namespace brv
