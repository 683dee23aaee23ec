/*
 * Fills an ordered list of pattern and format pairs once, then applies it to each text block the
 * base class hands over. Rules run in list order, and a later format replaces an earlier one on
 * the same characters. Block comments can span several blocks, so they are handled after the
 * rules, with the block state telling the next block whether a comment is still open.
 */
#include "tablekit/highlighter.h"

Highlighter::Highlighter(QTextDocument *parent) : QSyntaxHighlighter(parent)
{
    keywordFormat.setForeground(Qt::yellow);
    keywordFormat.setFontWeight(QFont::Bold);
    const char *const keywords[] = {"char", "class", "const", "double", "enum", "explicit", "friend", "inline",
                                    "int", "long", "namespace", "operator", "private", "protected", "public",
                                    "short", "signals", "signed", "slots", "static", "struct", "template",
                                    "typedef", "typename", "union", "unsigned", "virtual", "void", "volatile"};
    for (const char *word : keywords)
        highlightingRules.append({QRegExp(QStringLiteral("\\b%1\\b").arg(QLatin1String(word))), keywordFormat});

    classFormat.setFontWeight(QFont::Bold);
    classFormat.setForeground(Qt::darkMagenta);
    highlightingRules.append({QRegExp(QStringLiteral("\\bQ[A-Za-z]+\\b")), classFormat});

    quotationFormat.setForeground(Qt::magenta);
    highlightingRules.append({QRegExp(QStringLiteral("\".*\"")), quotationFormat});

    functionFormat.setFontItalic(true);
    functionFormat.setForeground(Qt::darkGreen);
    // The lookahead keeps the bracket out of the match. Standing after the keyword and class
    // rules, this one wins for a word directly before a bracket, as in int(.
    highlightingRules.append({QRegExp(QStringLiteral("\\b[A-Za-z0-9_]+(?=\\()")), functionFormat});

    singleLineCommentFormat.setForeground(Qt::blue);
    highlightingRules.append({QRegExp(QStringLiteral("//[^\n]*")), singleLineCommentFormat});

    multiLineCommentFormat.setForeground(Qt::blue);
    commentStartExpression = QRegExp(QStringLiteral("/\\*"));
    commentEndExpression = QRegExp(QStringLiteral("\\*/"));
}

void Highlighter::highlightBlock(const QString &text)
{
    for (const HighlightingRule &rule : qAsConst(highlightingRules)) {
        QRegExp expression(rule.pattern);
        int index = expression.indexIn(text);
        while (index >= 0) {
            const int length = expression.matchedLength();
            // An empty match would leave index where it is and loop forever.
            if (length <= 0)
                break;
            setFormat(index, length, rule.format);
            index = expression.indexIn(text, index + length);
        }
    }
    setCurrentBlockState(0);

    int startIndex = 0;
    // State 1 means the previous block ended inside a comment, so colouring starts at 0 without
    // looking for an opening mark.
    if (previousBlockState() != 1)
        startIndex = commentStartExpression.indexIn(text);
    while (startIndex >= 0) {
        const int endIndex = commentEndExpression.indexIn(text, startIndex);
        int commentLength;
        if (endIndex == -1) {
            setCurrentBlockState(1);
            commentLength = text.length() - startIndex;
        } else {
            // With the opening mark at 2 and the closing mark at 7, the length is 7 - 2 + 2 = 7:
            // positions 2 to 8, both marks included.
            commentLength = endIndex - startIndex + commentEndExpression.matchedLength();
        }
        setFormat(startIndex, commentLength, multiLineCommentFormat);
        startIndex = commentStartExpression.indexIn(text, startIndex + commentLength);
    }
}
