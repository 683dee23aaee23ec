#pragma once
#include <QString>

namespace brv {

// The largest magnitude a number of an orders archive may have (sums, prices, quantities,
// sizes, keys): far above any real order, far below where sums in kopecks lose their
// kopecks or overflow.
constexpr double kArchiveNumberBound = 1e12;

// The most characters a text of an orders archive may have (a customer's name, an address,
// an item's or a part's name, a note, a user attribute): a page of text, far above what any
// field of an order holds, so that a list or a form shows every value at once.
constexpr int kArchiveTextBound = 4000;

// Why the database of an orders archive cannot be loaded, or an empty string. Besides the
// checks of every outside SQLite file (a sound file, read-only), it must hold the order
// tables as plain tables of the orders schema: every column the loading reads, no view,
// trigger, virtual table or computed column (nothing of the file runs while it is read), no
// value longer than kArchiveTextBound characters (or bytes, for a blob), key
// columns of integer type holding whole numbers (order and item keys each once), and no
// number that is not finite or beyond kArchiveNumberBound.
QString archiveDatabaseProblem(const QString &file);

} // namespace brv
