// The walk that HTML from files passes before Qt's text document parses it: what a person
// writes passes (the shipped help pages and contract templates among them), what would hold
// the text document for minutes is refused with the bound it passes, each bound met exactly.
#include "common/htmlcheck.h"

#include <QDir>
#include <QtTest>

using brv::kMaxHtmlUnbrokenRun;

// Feeds HTML to brv::htmlProblem and compares the answer with the exact message expected, which is
// empty when the page passes. Many rows of the table that walk() takes one by one come in pairs on
// either side of a bound, so a bound that shifts a little, or a tag counted another way, fails a
// row. A second path keeps one brv::HtmlPage: check() must come first, because addStyleSheet()
// judges a linked sheet on top of the totals that the page left there. The last two tests send the
// pages on disk and pages of about 8 MB through the same call.
class TestHtmlCheck : public QObject
{
    Q_OBJECT
private slots:
    void walk_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QString>("problem"); // "" for none
        // The messages are compared whole, so a change to a word or a number in the checker's text
        // must be repeated here and in walkIsShort().
        const QString deep = QStringLiteral("элементы страницы вложены один в другой слишком глубоко для их числа "
                                            "(глубины вложения тегов и текстов вместе больше 64 млн)");
        const QString tables = QStringLiteral("таблицы страницы вложены одна в другую глубже 12 уровней");
        const QString run = QStringLiteral("текст страницы идет больше 65536 знаков подряд без места для переноса строки");
        const QString cells = QStringLiteral("в таблицах страницы больше 16384 ячеек");
        // Puts the inner text under the given number of levels. The opening and closing tags of n
        // levels add up to about n² by themselves: 8,000 give 64 million, 8,200 give 67.2 million.
        auto nested = [](int depth, const QByteArray &inside = "x") {
            return QByteArray("<div>").repeated(depth) + inside + QByteArray("</div>").repeated(depth);
        };
        const QByteArray word = QByteArray(kMaxHtmlUnbrokenRun, 'x');

        // The levels open around each tag and text, summed: 8,000 elements inside one another
        // pass (64 M), 8,200 do not; so many paragraphs under 2,000 levels as a second affords.
        QTest::newRow("8,000 div inside one another") << nested(8000) << QString();
        QTest::newRow("8,200 div inside one another") << nested(8200) << deep;
        // Each paragraph counts three times at about 2,000 levels, for its opening tag, its text
        // and its closing tag. 10,000 of them add 60 million to the 4 million of the div elements,
        // while 12,000 add 72 million.
        QTest::newRow("10,000 paragraphs under 2,000 div")
            << nested(2000, QByteArray("<p>слово</p>").repeated(10000)) << QString();
        QTest::newRow("12,000 paragraphs under 2,000 div")
            << nested(2000, QByteArray("<p>слово</p>").repeated(12000)) << deep;
        // The texts alone would add 40 million and pass. The refusal holds because a closing tag
        // that matches nothing still counts with the levels open around it.
        QTest::newRow("closing tags that close nothing, under 2,000 div")
            << nested(2000, QByteArray("слово</b>").repeated(20000)) << deep;
        // No closing tag is needed to reach the bound: 16,000 levels opened one in another already
        // sum to about 128 million.
        QTest::newRow("8,000 lists inside one another, left open")
            << QByteArray("<ul><li>").repeated(8000) + "x" << deep;
        QTest::newRow("closed one by one") << QByteArray("<div>x</div>").repeated(100000) << QString();
        // A new item, cell or paragraph must end the one before it. Were the 50,000 items taken as
        // nested, their levels would sum to 1.25 billion and this ordinary page would be refused.
        QTest::newRow("paragraphs, items and cells left open")
            << QByteArray("<table>") + QByteArray("<tr><td>a<td>b<th>c").repeated(500) + "</table><ul>"
                   + QByteArray("<li>x").repeated(50000) + "</ul>" + QByteArray("<p>y").repeated(50000)
            << QString();
        // Elements that hold nothing must not stay open: 25,000 of them kept as levels would sum
        // to over 300 million. That goes for a name such as br without a slash and for a span
        // closed by its own slash.
        QTest::newRow("void and self-closed elements")
            << QByteArray("<br><img src=\"a.png\"><hr/><span/><meta charset=\"utf-8\">").repeated(5000) << QString();
        QTest::newRow("tags inside a comment") << "<!--" + QByteArray("<div>").repeated(50000) + "-->" << QString();
        // The style sheet's content is skipped up to its closing tag, which is found whatever its
        // letter case.
        QTest::newRow("tags inside a style sheet")
            << "<style>" + QByteArray("<div>").repeated(50000) + "</STYLE>" << QString();
        QTest::newRow("a quoted \">\" in an attribute")
            << QByteArray("<div title=\"a > b\"></div>").repeated(500) << QString();
        QTest::newRow("a closing tag that matches none") << QByteArray("</b></i>").repeated(500) << QString();

        // Tables inside one another, and the cells of all of them.
        QTest::newRow("12 tables") << QByteArray("<table><tr><td>").repeated(12) << QString();
        QTest::newRow("13 tables") << QByteArray("<table><tr><td>").repeated(13) << tables;
        QTest::newRow("13 tables in upper case") << QByteArray("<TABLE><TR><TD>").repeated(13) << tables;
        QTest::newRow("13 tables side by side")
            << QByteArray("<table><tr><td>x</td></tr></table>").repeated(13) << QString();
        QTest::newRow("16,384 cells") << "<table>" + QByteArray("<tr><td>1<td>2<td>3<td>4").repeated(4096) + "</table>"
                                      << QString();
        // The 16,385th cell is a th in a second table, so the count runs on across tables and
        // takes header cells too.
        QTest::newRow("16,385 cells in two tables")
            << "<table>" + QByteArray("<tr><td>1<td>2<td>3<td>4").repeated(4096) + "</table><table><tr><th>5</table>"
            << cells;

        // The longest run of text without a place to break a line.
        QTest::newRow("a word of 64 K letters") << "<p>" + word + "</p>" << QString();
        QTest::newRow("a word of 64 K letters and one") << "<p>" + word + "x</p>" << run;
        QTest::newRow("a word of 64 K letters and one at the page's end") << word + "x" << run;
        QTest::newRow("a word of 1 MB") << "<p>" + QByteArray(1 << 20, 'x') + "</p>" << run;
        // Five letters and the no-break space make 6 characters, 72,000 in all. The letters alone
        // are 60,000, so the row is refused only if the space both joins the words and counts in
        // the run.
        QTest::newRow("words joined by no-break spaces")
            << "<p>" + QByteArray("слово&nbsp;").repeated(12000) + "</p>" << run;
        QTest::newRow("words joined by numbered no-break spaces")
            << "<p>" + QByteArray("слово&#160;").repeated(12000) + "</p>" << run;
        QTest::newRow("a letter a span") << "<p>" + QByteArray("<span>x</span>").repeated(70000) + "</p>" << run;
        // 40,000, 20,000 and 6,000 letters make 66,000. No two of the parts pass 65,536, so the
        // run must go on through both inline tags.
        QTest::newRow("a word in bold and in a link")
            << "<p>" + word.left(40000) + "<b>" + word.left(20000) + "</b><a href=\"x\">" + word.left(6000) + "</a></p>"
            << run;
        QTest::newRow("words of 64 K letters, one a paragraph")
            << ("<p>" + word + "</p>").repeated(20) << QString();
        QTest::newRow("words of 64 K letters, broken by lines")
            << (word + "<br>").repeated(20) << QString();
        // A space, a line end and a space written as a numbered entity each start the count anew,
        // so entities have to be decoded before the run is judged.
        QTest::newRow("words of 64 K letters between spaces")
            << (word + " ").repeated(20) + "\n" + (word + "&#32;").repeated(20) << QString();
        QTest::newRow("2 MB of words") << "<p>" + QByteArray("Покупатель ").repeated(100000) + "</p>" << QString();
        // Places that Unicode's line breaking gives, as Qt's layout breaks lines at them.
        QTest::newRow("letters broken after hyphens")
            << "<p>" + QByteArray("ab-").repeated(100000) + "</p>" << QString();
        QTest::newRow("ideographs, which break anywhere")
            << "<p>" + QString(100000, QChar(0x6728)).toUtf8() + "</p>" << QString();
        // The first part is one letter short of the bound, which leaves room for the zero-width
        // space itself in the run that it ends.
        QTest::newRow("a word with a zero-width space in its middle")
            << "<p>" + word.left(kMaxHtmlUnbrokenRun - 1) + "&#8203;" + word + "</p>" << QString();

        // Style rules checked against the elements they may fit: rules by the name they end at.
        auto rules = [](int count, const QByteArray &selector) {
            QByteArray css = "<style>";
            for (int i = 0; i < count; ++i)
                css += selector + QByteArray::number(i) + " { color: red; }\n";
            return css + "</style>";
        };
        const QByteArray paragraphs = QByteArray("<p class=\"s1\">Покупатель</p>").repeated(2000);
        const QString styles = QStringLiteral("правил стилей страницы слишком много для ее элементов (сверок правил "
                                              "с элементами больше 8 млн)");
        // 4,000 rules against 2,000 paragraphs are 8 million checks, which still pass; 4,200 rules
        // make 8.4 million and do not.
        QTest::newRow("4,000 rules over 2,000 paragraphs") << rules(4000, "p.s") + paragraphs << QString();
        QTest::newRow("4,200 rules over 2,000 paragraphs") << rules(4200, "p.s") + paragraphs << styles;
        // The rules count though the page holds no div, since the last name of a selector decides
        // which elements it is checked against. Their place after the paragraphs changes nothing:
        // the product is known only once the whole page is walked.
        QTest::newRow("4,200 rules after the paragraphs") << paragraphs + rules(4200, "div p.s") << styles;
        // A selector without an element name is counted against each element: 1,000 rules by 8,400
        // spans are 8.4 million.
        QTest::newRow("rules of no element, over every element")
            << rules(1000, ".s") + QByteArray("<span>x</span>").repeated(8400) << styles;
        QTest::newRow("100,000 rules of another element") << rules(100000, "li.s") + paragraphs << QString();
        // Each selector of a list counts by itself, also inside a media group: 2,100 rules with
        // two selectors are 4,200. Counted as one each they would give 4.2 million and pass.
        QTest::newRow("rules in a group, in a selector list")
            << "<style>@media print {" + QByteArray("p.a, div > p.b { color: red; }").repeated(2100) + "}</style>"
                   + paragraphs
            << styles;
        QTest::newRow("braces in comments and texts of a style sheet")
            << "<style>/* { { */ p.a { content: \"}{}\" }</style>" + paragraphs << QString();
        // Half of the bytes are exactly 1,000 paragraphs, as the paragraphs are equally long. So
        // 300 rules meet 5,000 paragraphs, 1.5 million checks, and the li rules meet no element.
        QTest::newRow("a word processor's 300 styles over 5,000 paragraphs")
            << rules(300, "p.MsoStyle") + rules(300, "li.MsoStyle") + paragraphs.repeated(2) + paragraphs.left(paragraphs.size() / 2)
            << QString();

        // The word and its space take 11 bytes in UTF-8, so the page ends just under the bound,
        // which is counted in bytes.
        QTest::newRow("a page of 8 MB") << QByteArray("слово ").repeated(8 * 1024 * 1024 / 11) << QString();
        QTest::newRow("a page of 8 MB and a byte")
            << QByteArray(8 * 1024 * 1024 + 1, ' ') << QStringLiteral("страница больше 8 МБ");
        // Neither the quote nor the tag is ever closed; the walk has to stop at the end of the
        // bytes and find no problem.
        QTest::newRow("an unended tag") << QByteArray("<div class=\"") + QByteArray(1000, 'x') << QString();
    }
    void walk()
    {
        QFETCH(QByteArray, html);
        QFETCH(QString, problem);
        QCOMPARE(brv::htmlProblem(html), problem);
    }

    // A style sheet the page links is judged with the page when the text document asks for it.
    void linkedStyleSheets()
    {
        brv::HtmlPage page;
        QCOMPARE(page.check(QByteArray("<link rel=\"stylesheet\" href=\"a.css\"><p>Покупатель</p>").repeated(2000)),
                 QString());
        QByteArray css;
        for (int i = 0; i < 4000; ++i)
            css += "p.s" + QByteArray::number(i) + " { color: red; }\n";
        QCOMPARE(page.addStyleSheet(css), QString());
        // About 520 rules would pass alone with some 1 million checks. They are refused because
        // the first sheet has already used 8 million for the same 2,000 paragraphs.
        QCOMPARE(page.addStyleSheet("p.more { color: red; }\n" + css.left(css.size() / 8)),
                 QStringLiteral("правил стилей страницы слишком много для ее элементов (сверок правил с элементами больше 8 млн)"));
        QCOMPARE(page.addStyleSheet("li.other { color: red; }"), QString()); // the refused one was not counted
        // A sheet of exactly 8 MB, so it is the bytes of the page and of the sheets taken before
        // it that carry the sum past the bound.
        QCOMPARE(page.addStyleSheet(QByteArray(8 * 1024 * 1024, ' ')), QStringLiteral("страница с таблицами стилей больше 8 МБ"));
        // A new page forgets what the last one held.
        QCOMPARE(page.check("<p>x</p>"), QString());
        QCOMPARE(page.addStyleSheet(css), QString());
    }

    void shippedPagesPass()
    {
        const QString source = QString::fromLocal8Bit(qgetenv("BRV_SOURCE_DIR"));
        int pages = 0;
        for (const QString &folder : {QStringLiteral("/resources/help/HTML"), QStringLiteral("/resources/app/Reports")}) {
            const QDir dir(source + folder);
            for (const QString &name : dir.entryList({QStringLiteral("*.html")}, QDir::Files)) {
                QFile file(dir.filePath(name));
                QVERIFY(file.open(QIODevice::ReadOnly));
                QCOMPARE(brv::htmlProblem(file.readAll()), QString());
                ++pages;
            }
        }
        // With BRV_SOURCE_DIR unset or wrong the folders list no pages and the loop checks
        // nothing; this count makes the test fail then.
        QVERIFY(pages > 20);
    }

    // The walk costs with the page's bytes whatever they hold (timed by
    // bench/reader_bounds_bench.cpp): each of these of 8 MB passes every bound but the last one
    // it meets, and is judged by that one.
    void walkIsShort()
    {
        const int megabytes = 8 * 1024 * 1024;
        const QList<QByteArray> pages = {
            QByteArray("<div>").repeated(5000) + QByteArray("слово</b>").repeated(megabytes / 12),
            QByteArray("<p title=\"a>b\">x<!-- y --></p>").repeated(megabytes / 30),
            QByteArray("ab-").repeated(megabytes / 3),
            QByteArray("x").repeated(megabytes),
            QByteArray("&nbsp;").repeated(megabytes / 6),
        };
        const QString unbroken = QStringLiteral("текст страницы идет больше 65536 знаков подряд без места для переноса строки");
        // Verdicts stand in the order of the pages. The first page repeats 14 bytes 8 MB / 12
        // times, about 9.8 MB, hence the size verdict. The fourth is 8 MB to the byte, passes that
        // bound and is judged by its run.
        const QStringList verdicts = {QStringLiteral("страница больше 8 МБ"), QString(), QString(), unbroken, unbroken};
        for (int i = 0; i < pages.size(); ++i)
            QCOMPARE(brv::htmlProblem(pages.at(i)), verdicts.at(i));
    }
};

QTEST_MAIN(TestHtmlCheck)
#include "tst_htmlcheck.moc"
