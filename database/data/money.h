#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace brv {

// Money is carried in doubles that always hold a whole number of kopecks (of roubles or of
// conventional units): every sum is rounded here before it is stored, shown or added on.
// The rule is one for every figure and every amount in words: to kopecks, half away from
// zero, on the decimal value the double stands for (read with 15 significant digits, so
// 2.675, which binary holds as a little less, still rounds to 2.68).

// The amount in whole kopecks by that rule; 0 for a value that is not a number; beyond what
// 64 bits hold (about 9.2e16 roubles), the largest number of kopecks of the amount's sign.
qint64 kopecks(double amount);
// The amount rounded to kopecks by that rule (non-finite values are returned as they are).
double roundToKopecks(double amount);
// Money as it is shown and printed: rounded to kopecks, two decimals, a point, no grouping.
QString moneyText(double amount);
// A quantity as a user writes it: without the binary noise of sums (0.1 + 0.2 gives "0.3")
// and without trailing zeros.
QString quantityText(double quantity);
// A size or count as a stored column hands it over (SQLite gives 800.0 for a real column):
// a number by quantityText, a whole number of an integer column as it is, a text that is no
// number as it stands, nothing for NULL.
QString storedQuantityText(const QVariant &stored);
// The size of a piece as the papers print it: "L = X" for a length, "XxY", "XxYxZ"; a size is
// given when its column is neither NULL nor an empty text (0 is a size), and nothing is
// printed for sizes given otherwise.
QString pieceSizeText(const QVariant &x, const QVariant &y, const QVariant &z);

} // namespace brv
