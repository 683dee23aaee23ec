#pragma once
#include <QByteArray>
#include <QString>

namespace brv {

// HTML that comes from a file (help pages, document templates) is looked at before Qt's text
// document parses it: the document lays out nested blocks at a cost that grows with the square
// of their depth, nested tables at one that doubles with each level (20 levels take 8 s, 50
// never end), and a word without a break at one that grows with its square (256 KB take 3 s, more at the help viewer's zoom).
// Pages a person writes nest a few levels and weigh a few kilobytes; these bounds leave them
// room many times over, and what passes them is laid out within a few seconds.
constexpr int kMaxHtmlNesting = 100;    // elements inside one another
constexpr int kMaxHtmlTableNesting = 8; // tables inside one another
constexpr qint64 kMaxHtmlBytes = 128 * 1024;

// Why the text cannot be shown, in Russian ("элементы страницы вложены ..."), or an empty
// string. The walk stops at the first bound passed, so it is short whatever the text.
QString htmlProblem(const QByteArray &html);

} // namespace brv
