#pragma once
#include <QString>

namespace brv {

// The most characters (UTF-16 units, as Qt counts them) of a text of an orders archive that
// the order's windows show (a customer's name, an address, an item's or a part's name, a
// note): what their line fields and cell editors hold (QLineEdit takes 32767), so that the
// form that shows such a text stores it again whole (of a longer name the order form keeps
// 32767 characters at its next save). A text a form has stored is never longer. The cost the
// bound guards grows with the text's length: the orders list opens on such a name in 60 ms, on
// one of a million characters in 0.75 s, of four million in 2.3 s (bench/archive_bounds_bench.cpp).
constexpr int kArchiveTextBound = 32767;

// The most characters of a user attribute's name or value (what the design gives an item,
// handed to the prototype's formulas and to the editor's macros, never shown in a window):
// as long as a text the editor's macros make (64 M characters), so that whatever a design
// hands over travels. Such a value costs memory, about 4 to 9 bytes a character: at the bound
// the load of an archive takes 1.5 s and 240 MB, the calculation of its item 1.1 s and 390 MB
// (bench/archive_bounds_bench.cpp).
constexpr qint64 kArchiveAttributeBound = qint64(64) << 20;

// Why the database of an orders archive cannot be loaded, or an empty string. Besides the
// checks of every outside SQLite file (a sound file, read-only), it must hold the order
// tables as plain tables of the orders schema: every column the loading reads, no view,
// trigger, virtual table or computed column (nothing of the file runs while it is read), no
// text longer than its bound (kArchiveTextBound, kArchiveAttributeBound for the user
// attributes; for a blob in bytes), key columns of integer type holding whole numbers (order
// and item keys each once), and no number that is not finite (the program reads a NaN or an
// infinity, stored as a number or as a text, as a number and sums it). When the reason lies
// in a row of an order, `order` (when given) gets the order's key, else 0.
QString archiveDatabaseProblem(const QString &file, qint64 *order = nullptr);

// The bound of a text of a column of the order tables (kArchiveTextBound or kArchiveAttributeBound).
qint64 archiveTextBound(const QString &table, const QString &column);

} // namespace brv
