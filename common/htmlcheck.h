#pragma once
#include <QByteArray>
#include <QString>

namespace brv {

// HTML that comes from a file (help pages, contract templates) is looked at before Qt's text
// document parses it. What the document's parsing and layout cost grows with, measured by
// bench/reader_bounds_bench.cpp (printed into a PDF as a contract is, and shown in the help
// viewer's browser at its widest zoom), and the bound of each:
//
// - The longest run of text without a place to break a line (a word, words joined by
//   no-break spaces, letters in elements of their own), with its square: 64 K letters take
//   0.44 s printed and 1.9 s in the help viewer, 128 K 1.4 s and 6.8 s, 256 K 4.1 s and 23 s.
//   A paragraph that is not wrapped (nowrap, pre) costs with its length only (512 KB 0.5 s).
//   Bounded at 64 K letters; a word processor's runs are words and links.
// - The elements open around each tag and text the parser meets, summed over the page: each
//   one is placed by a walk up through them. 3,200 elements inside one another, each with its
//   word (15 M levels), take 0.31 s printed, 6,400 (61 M) 1.0 s, 12,800 (246 M) 3.2 s; 8,000
//   paragraphs under 2,000 levels (48 M) 1.0 s, 16,000 (96 M) 2.0 s; 64,000 closing tags that
//   close nothing under 2,000 levels (256 M) 5.4 s. Bounded at 64 M levels; pages of people
//   nest a few levels.
// - Tables inside one another, doubling with each level: 12 levels of rows of three cells
//   take 0.85 s, 13 1.7 s, 14 3.7 s, 16 12.8 s. Bounded at 12.
// - The cells of the page's tables, each laid out on its own: 16,000 cells take 3.6 s printed
//   and 1.2 s shown, 32,000 6.9 s. Bounded at 16,384; a contract's specification has a few
//   hundred.
// - The style rules checked against the elements they might fit: the rules of a style sheet
//   are kept by the name of the element they end at, and each element of that name (or each
//   element at all, for a rule without a name) is checked against each. 4,000 rules over 2,000
//   paragraphs (8 M checks) take 1.0 s, 16,000 (32 M) 10 s, 4,000 over 8,000 paragraphs 4.0 s;
//   8 M checks take 1.1 to 3.3 s however they are made up (500 to 64,000 rules). A style sheet
//   alone is read with its length (128,000 rules, 6.7 MB: 0.75 s, 217 MB). Bounded at 8 M; a
//   word processor's page of 500 KB with its 300 styles makes a few hundred thousand.
// - The page's bytes (with its style sheets), with their count: a word processor's page with its styles of 8 MB takes
//   4.1 s printed and 2.2 s shown (70 MB), of 16 MB 7.1 s. Bounded at 8 MB; such pages weigh
//   100 to 500 KB.
// A page at one bound is laid out within a few seconds and a few tens of megabytes.
constexpr qint64 kMaxHtmlBytes = 8LL * 1024 * 1024;
constexpr int kMaxHtmlUnbrokenRun = 64 * 1024;          // letters without a place to break
constexpr qint64 kMaxHtmlNestingSum = 64LL * 1024 * 1024; // levels open around each tag and text
constexpr int kMaxHtmlTableNesting = 12;                 // tables inside one another
constexpr int kMaxHtmlTableCells = 16 * 1024;            // cells of all the page's tables
constexpr qint64 kMaxHtmlStyleChecks = 8LL * 1024 * 1024;  // style rules checked against elements

// Why the text cannot be shown, in Russian ("таблицы страницы вложены ..."), or an empty
// string. The walk stops at the first bound passed and costs with the page's bytes only.
QString htmlProblem(const QByteArray &html);

// The same for a page whose style sheets come after it: the text document asks for each one
// it links (or imports) once the page is parsed, and each is judged with what the page holds.
class HtmlPage
{
public:
    HtmlPage();
    ~HtmlPage();
    HtmlPage(const HtmlPage &) = delete;
    HtmlPage &operator=(const HtmlPage &) = delete;
    // A new page: what was counted before is forgotten. Empty when it can be shown.
    QString check(const QByteArray &html);
    // Why the style sheet cannot be taken with the page, or empty (then it is counted with
    // it). A sheet refused leaves the page shown without its styles.
    QString addStyleSheet(const QByteArray &css);

private:
    struct Census;
    Census *m_census;
};

} // namespace brv
