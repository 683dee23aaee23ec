#include "common/htmlcheck.h"

#include <QHash>
#include <QTextBoundaryFinder>
#include <QVector>

#include <cstring>

namespace brv {

namespace {

bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == ':';
}

bool isOneOf(const QByteArray &name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (name == n)
            return true;
    return false;
}

// Elements that hold nothing, so that an opening tag does not open a level.
bool isVoid(const QByteArray &name)
{
    return isOneOf(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source",
                          "track", "wbr", "basefont", "frame", "keygen"});
}

// A style sheet is not markup: the walk goes on after its closing tag. (The text of any
// other element is walked, as the parser reads it.)
bool isRawText(const QByteArray &name)
{
    return name == "style";
}

// Elements that begin a line of their own or break one, so that a run of text ends at them;
// at any other (a span, a link, a font) the text goes on in the same line.
bool breaksLine(const QByteArray &name)
{
    return isOneOf(name, {"address", "blockquote", "body", "br", "caption", "center", "dd", "div", "dl", "dt", "h1",
                          "h2", "h3", "h4", "h5", "h6", "head", "hr", "html", "li", "ol", "p", "pre", "table", "tbody",
                          "td", "tfoot", "th", "thead", "tr", "ul", "wbr"});
}

// The character an entity stands for, as far as a line's breaking goes: spaces and the marks
// of a break as themselves, any other named one as a letter.
QChar entityCharacter(const QString &name)
{
    if (name.startsWith(QLatin1Char('#'))) {
        bool number = false;
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&number, 16)
                                                                                    : name.mid(1).toUInt(&number, 10);
        if (number && code > 0 && code < 0x10000)
            return QChar(ushort(code));
        return QLatin1Char('x');
    }
    static const QHash<QString, ushort> named = {{QStringLiteral("nbsp"), 0x00a0},  {QStringLiteral("ensp"), 0x2002},
                                                 {QStringLiteral("emsp"), 0x2003},  {QStringLiteral("thinsp"), 0x2009},
                                                 {QStringLiteral("shy"), 0x00ad},   {QStringLiteral("zwnj"), 0x200c},
                                                 {QStringLiteral("zwj"), 0x200d},   {QStringLiteral("ndash"), 0x2013},
                                                 {QStringLiteral("mdash"), 0x2014}};
    return QChar(named.value(name, ushort('x')));
}

// The run of text since the last place a line may break. Spaces break it at once; any other
// character is kept, and once the run is long the places that Qt's layout breaks a line at
// (Unicode's line breaking, which it uses) are looked for in it.
class TextRun
{
public:
    // False when the run has grown past the bound without a place to break.
    bool add(const QString &text)
    {
        for (const QChar c : text) {
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
                || c == QLatin1Char('\f')) {
                if (!end())
                    return false;
                continue;
            }
            m_text += c;
            // Looked at once it holds twice the bound, so that the walk stays linear: what
            // is kept after a look is shorter than the bound.
            if (m_text.size() >= 2 * kMaxHtmlUnbrokenRun && !settle(false))
                return false;
        }
        return true;
    }
    // The run ends (a space, a new block); false when it was too long.
    bool end()
    {
        const bool fits = m_text.size() <= kMaxHtmlUnbrokenRun || settle(true);
        m_text.clear();
        return fits;
    }

private:
    bool settle(bool ended)
    {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, m_text);
        int longest = 0;
        int last = 0;
        for (int at = finder.toNextBoundary(); at > 0 && at < m_text.size(); at = finder.toNextBoundary()) {
            longest = qMax(longest, at - last);
            last = at;
        }
        longest = qMax(longest, m_text.size() - last);
        if (longest > kMaxHtmlUnbrokenRun)
            return false;
        if (!ended)
            m_text = m_text.mid(last);
        return true;
    }
    QString m_text;
};

// Text between tags as the parser reads it: entities are one character each.
QString decodedText(const char *begin, int length)
{
    const QString text = QString::fromUtf8(begin, length);
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString decoded;
    decoded.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            const int semicolon = text.indexOf(QLatin1Char(';'), i + 1);
            if (semicolon > i + 1 && semicolon - i <= 32) {
                decoded += entityCharacter(text.mid(i + 1, semicolon - i - 1));
                i = semicolon;
                continue;
            }
        }
        decoded += text.at(i);
    }
    return decoded;
}

// Calls at(i, c) for each character of the text outside brackets and parentheses.
template <typename At>
void outsideBrackets(const QByteArray &text, At at)
{
    int depth = 0;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '[' || c == '(')
            ++depth;
        else if ((c == ']' || c == ')') && depth > 0)
            --depth;
        else if (depth == 0)
            at(i, c);
    }
}

// The rules of a style sheet by the element name each selector ends at ("*" for a selector
// that names none, which any element may fit): the style selector keeps them so, and checks
// every element against the rules of its name and the rules of none.
void countRules(const QByteArray &css, QHash<QByteArray, qint64> &rules)
{
    auto record = [&rules](const QByteArray &prelude) {
        auto selector = [&](int from, int to) {
            const QByteArray text = prelude.mid(from, to - from).trimmed();
            if (text.isEmpty())
                return;
            // The last compound selector: after the last combinator outside brackets.
            int begin = 0;
            outsideBrackets(text, [&begin](int i, char c) {
                if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '>' || c == '+' || c == '~')
                    begin = i + 1;
            });
            int end = begin;
            while (end < text.size() && isNameChar(text.at(end)) && text.at(end) != ':')
                ++end;
            const QByteArray name = end > begin ? text.mid(begin, end - begin).toLower() : QByteArray("*");
            ++rules[name];
        };
        int start = 0;
        outsideBrackets(prelude, [&](int i, char c) {
            if (c == ',') {
                selector(start, i);
                start = i + 1;
            }
        });
        selector(start, prelude.size());
    };
    const int size = css.size();
    QByteArray prelude;
    int groups = 0;
    int i = 0;
    auto skipQuoted = [&](QByteArray *into) {
        const char quote = css.at(i);
        const int from = i++;
        while (i < size && css.at(i) != quote)
            i += css.at(i) == '\\' ? 2 : 1;
        i = qMin(size, i + 1);
        if (into)
            into->append(css.constData() + from, i - from);
    };
    while (i < size) {
        const char c = css.at(i);
        if (c == '/' && i + 1 < size && css.at(i + 1) == '*') {
            const int end = css.indexOf("*/", i + 2);
            i = end < 0 ? size : end + 2;
        } else if (c == '"' || c == '\'') {
            skipQuoted(&prelude);
        } else if (c == '{') {
            ++i;
            if (prelude.trimmed().startsWith('@')) { // a group of rules (@media): its rules follow
                ++groups;
                prelude.clear();
                continue;
            }
            record(prelude);
            prelude.clear();
            // The declarations, to the brace that closes them.
            for (int depth = 1; i < size && depth > 0;) {
                const char d = css.at(i);
                if (d == '"' || d == '\'') {
                    skipQuoted(nullptr);
                    continue;
                }
                if (d == '{')
                    ++depth;
                else if (d == '}')
                    --depth;
                ++i;
            }
        } else if (c == '}') {
            groups = qMax(0, groups - 1);
            prelude.clear();
            ++i;
        } else if (c == ';') { // an at-rule statement (@import, @charset)
            prelude.clear();
            ++i;
        } else {
            prelude += c;
            ++i;
        }
    }
}

} // namespace

// What a page was found to hold: its bytes, its elements by name and its style rules by the
// name they end at.
struct HtmlPage::Census
{
    qint64 bytes = 0;
    QHash<QByteArray, qint64> elements;
    QHash<QByteArray, qint64> rules;

    qint64 checks(const QHash<QByteArray, qint64> &withRules) const
    {
        const qint64 anyElement = withRules.value(QByteArrayLiteral("*"));
        qint64 total = 0;
        for (auto it = elements.constBegin(); it != elements.constEnd(); ++it)
            total += it.value() * (withRules.value(it.key()) + anyElement);
        return total;
    }
};

namespace {

QString tooManyStyleChecks()
{
    return QStringLiteral("правил стилей страницы слишком много для ее элементов (сверок правил с элементами "
                          "больше %1 млн)")
        .arg(kMaxHtmlStyleChecks / (1024 * 1024));
}

QString tooManyBytes()
{
    return QStringLiteral("страница больше %1 МБ").arg(kMaxHtmlBytes / (1024 * 1024));
}

} // namespace

HtmlPage::HtmlPage() : m_census(new Census) {}

HtmlPage::~HtmlPage()
{
    delete m_census;
}

QString HtmlPage::addStyleSheet(const QByteArray &css)
{
    if (m_census->bytes + css.size() > kMaxHtmlBytes)
        return QStringLiteral("страница с таблицами стилей больше %1 МБ").arg(kMaxHtmlBytes / (1024 * 1024));
    QHash<QByteArray, qint64> rules = m_census->rules;
    countRules(css, rules);
    if (m_census->checks(rules) > kMaxHtmlStyleChecks)
        return tooManyStyleChecks();
    m_census->rules = rules;
    m_census->bytes += css.size();
    return QString();
}

QString htmlProblem(const QByteArray &html)
{
    HtmlPage page;
    return page.check(html);
}

QString HtmlPage::check(const QByteArray &html)
{
    *m_census = Census();
    m_census->bytes = html.size();
    if (html.size() > kMaxHtmlBytes)
        return tooManyBytes();
    const QString longRun = QStringLiteral("текст страницы идет больше %1 знаков подряд без места для переноса строки")
                                .arg(kMaxHtmlUnbrokenRun);
    const QString tooDeep = QStringLiteral("элементы страницы вложены один в другой слишком глубоко для их числа "
                                           "(глубины вложения тегов и текстов вместе больше %1 млн)")
                                .arg(kMaxHtmlNestingSum / (1024 * 1024));
    // The open elements, with the closing that HTML allows to be left out made as a reader
    // makes it: a new paragraph, list item, row or cell ends the one before it. How many of
    // each name are open, so that a closing tag that closes nothing is passed over at once.
    QVector<QByteArray> open;
    QHash<QByteArray, int> openNamed;
    int tables = 0;
    int cells = 0;
    qint64 nesting = 0;
    TextRun run;
    const char *const text = html.constData();
    const QByteArray lower = html.toLower(); // closing tags are found whatever their case
    const int size = html.size();
    int i = 0;
    auto skipPast = [&](const char *end) {
        const int found = lower.indexOf(end, i);
        i = found < 0 ? size : found + int(std::strlen(end));
    };
    auto pop = [&]() {
        if (open.last() == "table")
            --tables;
        --openNamed[open.last()];
        open.removeLast();
    };
    // Every tag and text is placed under the elements open around it.
    auto place = [&]() { return (nesting += open.size()) <= kMaxHtmlNestingSum; };
    while (i < size) {
        if (text[i] != '<') {
            const int next = html.indexOf('<', i);
            const int end = next < 0 ? size : next;
            if (!place())
                return tooDeep;
            if (!run.add(decodedText(text + i, end - i)))
                return longRun;
            i = end;
            continue;
        }
        if (i + 4 <= size && std::strncmp(text + i, "<!--", 4) == 0) {
            i += 4;
            skipPast("-->");
            continue;
        }
        if (i + 1 < size && (text[i + 1] == '!' || text[i + 1] == '?')) {
            skipPast(">");
            continue;
        }
        const bool closing = i + 1 < size && text[i + 1] == '/';
        const int nameStart = i + (closing ? 2 : 1);
        int nameEnd = nameStart;
        while (nameEnd < size && isNameChar(text[nameEnd]))
            ++nameEnd;
        if (nameEnd == nameStart) { // a "<" that opens no tag: a letter of the text
            if (!run.add(QStringLiteral("<")))
                return longRun;
            ++i;
            continue;
        }
        const QByteArray name = QByteArray(text + nameStart, nameEnd - nameStart).toLower();
        // The end of the tag, past quoted attribute values that may hold a ">".
        int end = nameEnd;
        char quote = 0;
        while (end < size && (quote || text[end] != '>')) {
            if (quote) {
                if (text[end] == quote)
                    quote = 0;
            } else if (text[end] == '"' || text[end] == '\'') {
                quote = text[end];
            }
            ++end;
        }
        const bool selfClosing = end < size && end > nameEnd && text[end - 1] == '/';
        i = end < size ? end + 1 : size;
        if (!place())
            return tooDeep;
        if (breaksLine(name) && !run.end())
            return longRun;
        if (closing) {
            if (openNamed.value(name) > 0) {
                const int at = open.lastIndexOf(name);
                while (open.size() > at)
                    pop();
            }
            continue;
        }
        if (isVoid(name) || selfClosing) {
            ++m_census->elements[name];
            continue;
        }
        ++m_census->elements[name];
        if (isRawText(name)) {
            const int from = i;
            skipPast(QByteArray("</" + name).constData());
            countRules(html.mid(from, i - from), m_census->rules);
            continue;
        }
        const QByteArray top = open.isEmpty() ? QByteArray() : open.last();
        if ((name == "p" && top == "p") || (name == "li" && top == "li") || (name == "option" && top == "option")
            || ((name == "dt" || name == "dd") && (top == "dt" || top == "dd"))
            || ((name == "td" || name == "th" || name == "tr") && (top == "td" || top == "th")))
            pop();
        if (name == "tr" && !open.isEmpty() && open.last() == "tr")
            pop();
        open.append(name);
        ++openNamed[name];
        if (name == "table" && ++tables > kMaxHtmlTableNesting)
            return QStringLiteral("таблицы страницы вложены одна в другую глубже %1 уровней").arg(kMaxHtmlTableNesting);
        if ((name == "td" || name == "th") && ++cells > kMaxHtmlTableCells)
            return QStringLiteral("в таблицах страницы больше %1 ячеек").arg(kMaxHtmlTableCells);
    }
    if (!run.end())
        return longRun;
    return m_census->checks(m_census->rules) > kMaxHtmlStyleChecks ? tooManyStyleChecks() : QString();
}

} // namespace brv
