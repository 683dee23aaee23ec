#include "common/htmlcheck.h"

#include <QVector>

#include <cstring>

namespace brv {

namespace {

bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == ':';
}

QByteArray lowered(const char *begin, int length)
{
    QByteArray name(begin, length);
    return name.toLower();
}

// Elements that hold nothing, so that an opening tag does not open a level.
bool isVoid(const QByteArray &name)
{
    static const char *const names[] = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link",
                                        "meta", "param", "source", "track", "wbr", "basefont", "frame", "keygen"};
    for (const char *n : names)
        if (name == n)
            return true;
    return false;
}

// Elements whose text is not markup: the walk goes on after their closing tag.
bool isRawText(const QByteArray &name)
{
    return name == "script" || name == "style" || name == "textarea" || name == "title";
}

} // namespace

QString htmlProblem(const QByteArray &html)
{
    if (html.size() > kMaxHtmlBytes)
        return QStringLiteral("страница больше %1 КБ").arg(kMaxHtmlBytes / 1024);
    // The open elements, with the closing that HTML allows to be left out made as a reader
    // makes it: a new paragraph, list item, row or cell ends the one before it.
    QVector<QByteArray> open;
    int tables = 0;
    const char *const text = html.constData();
    const int size = html.size();
    int i = 0;
    auto skipPast = [&](const char *end) {
        const int found = html.indexOf(end, i);
        i = found < 0 ? size : found + int(std::strlen(end));
    };
    auto pop = [&]() {
        if (open.last() == "table")
            --tables;
        open.removeLast();
    };
    while (i < size) {
        if (text[i] != '<') {
            const int next = html.indexOf('<', i);
            i = next < 0 ? size : next;
            continue;
        }
        if (html.mid(i, 4) == "<!--") {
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
        if (nameEnd == nameStart) { // a "<" that opens no tag
            ++i;
            continue;
        }
        const QByteArray name = lowered(text + nameStart, nameEnd - nameStart);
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
        if (closing) {
            const int at = open.lastIndexOf(name);
            while (at >= 0 && open.size() > at)
                pop();
            continue;
        }
        if (isVoid(name) || selfClosing)
            continue;
        if (isRawText(name)) {
            skipPast(QByteArray("</" + name).constData());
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
        if (name == "table" && ++tables > kMaxHtmlTableNesting)
            return QStringLiteral("таблицы страницы вложены одна в другую глубже %1 уровней").arg(kMaxHtmlTableNesting);
        if (open.size() > kMaxHtmlNesting)
            return QStringLiteral("элементы страницы вложены один в другой глубже %1 уровней").arg(kMaxHtmlNesting);
    }
    return QString();
}

} // namespace brv
