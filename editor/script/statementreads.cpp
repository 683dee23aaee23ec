#include "editor/script/statementreads.h"

#include <QSet>

#include <algorithm>

namespace statementreads {

namespace {

// Brackets, operators and indices nest at most this deep in what the reads work out; a
// statement nested deeper reads what the bound cannot name (it looks at everything).
const int kDeepest = 64;

struct Token
{
    enum Kind { Name, Number, Text, Punct, Regex };
    Kind kind = Punct;
    QString text; // Text: the string's value
    double number = 0;
    int line = 0;
};

const QSet<QString> &keywords()
{
    static const QSet<QString> words = {
        QStringLiteral("var"),    QStringLiteral("function"),   QStringLiteral("return"), QStringLiteral("if"),
        QStringLiteral("else"),   QStringLiteral("for"),        QStringLiteral("while"),  QStringLiteral("do"),
        QStringLiteral("in"),     QStringLiteral("new"),        QStringLiteral("delete"), QStringLiteral("typeof"),
        QStringLiteral("instanceof"), QStringLiteral("void"),   QStringLiteral("null"),   QStringLiteral("true"),
        QStringLiteral("false"),  QStringLiteral("break"),      QStringLiteral("continue"), QStringLiteral("switch"),
        QStringLiteral("case"),   QStringLiteral("default"),    QStringLiteral("throw"),  QStringLiteral("try"),
        QStringLiteral("catch"),  QStringLiteral("finally"),    QStringLiteral("with"),   QStringLiteral("const"),
        QStringLiteral("debugger")};
    return words;
}

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool isNamePart(QChar c)
{
    return isNameStart(c) || c.isDigit();
}

// After these a "/" begins a regular expression rather than a division.
bool regexMayFollow(const QVector<Token> &tokens)
{
    if (tokens.isEmpty())
        return true;
    const Token &last = tokens.last();
    if (last.kind == Token::Punct)
        return last.text != QLatin1String(")") && last.text != QLatin1String("]") && last.text != QLatin1String("}");
    if (last.kind == Token::Name)
        return keywords().contains(last.text) && last.text != QLatin1String("this");
    return false;
}

const char *const kPuncts[] = {">>>=", "===", "!==", ">>>", "<<=", ">>=", "==", "!=", "<=", ">=", "&&", "||",
                               "++",   "--",  "+=",  "-=",  "*=",  "/=",  "%=", "&=", "|=", "^=", "<<", ">>"};

QVector<Token> lex(const QString &program)
{
    QVector<Token> tokens;
    const int n = program.size();
    int line = 0;
    int i = 0;
    while (i < n) {
        const QChar c = program.at(i);
        if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && program.at(i + 1) == QLatin1Char('/')) {
            while (i < n && program.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && program.at(i + 1) == QLatin1Char('*')) {
            i += 2;
            while (i < n && !(program.at(i) == QLatin1Char('*') && i + 1 < n && program.at(i + 1) == QLatin1Char('/'))) {
                if (program.at(i) == QLatin1Char('\n'))
                    ++line;
                ++i;
            }
            i += 2;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            Token token{Token::Text, QString(), 0, line};
            ++i;
            while (i < n && program.at(i) != c && program.at(i) != QLatin1Char('\n')) {
                QChar d = program.at(i++);
                if (d == QLatin1Char('\\') && i < n) {
                    const QChar e = program.at(i++);
                    switch (e.unicode()) {
                    case 'n': d = QLatin1Char('\n'); break;
                    case 't': d = QLatin1Char('\t'); break;
                    case 'r': d = QLatin1Char('\r'); break;
                    case 'b': d = QLatin1Char('\b'); break;
                    case 'f': d = QLatin1Char('\f'); break;
                    case 'v': d = QLatin1Char('\v'); break;
                    case '0': d = QChar(0); break;
                    case 'x':
                    case 'u': {
                        const int digits = e == QLatin1Char('x') ? 2 : 4;
                        bool ok = false;
                        d = QChar(program.mid(i, digits).toUShort(&ok, 16));
                        i += digits;
                        break;
                    }
                    case '\n': ++line; continue;
                    default: d = e; break;
                    }
                }
                token.text.append(d);
            }
            ++i;
            tokens.append(token);
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && program.at(i + 1).isDigit())) {
            int j = i;
            if (c == QLatin1Char('0') && j + 1 < n && (program.at(j + 1) == QLatin1Char('x') || program.at(j + 1) == QLatin1Char('X'))) {
                j += 2;
                while (j < n && isNamePart(program.at(j)))
                    ++j;
                tokens.append({Token::Number, QString(), double(program.mid(i + 2, j - i - 2).toULongLong(nullptr, 16)), line});
            } else {
                while (j < n && (program.at(j).isDigit() || program.at(j) == QLatin1Char('.')))
                    ++j;
                if (j < n && (program.at(j) == QLatin1Char('e') || program.at(j) == QLatin1Char('E'))) {
                    ++j;
                    if (j < n && (program.at(j) == QLatin1Char('+') || program.at(j) == QLatin1Char('-')))
                        ++j;
                    while (j < n && program.at(j).isDigit())
                        ++j;
                }
                tokens.append({Token::Number, QString(), program.mid(i, j - i).toDouble(), line});
            }
            i = j;
        } else if (isNameStart(c) || c == QLatin1Char('\\')) {
            int j = i + 1;
            while (j < n && (isNamePart(program.at(j)) || program.at(j) == QLatin1Char('\\')))
                ++j;
            tokens.append({Token::Name, program.mid(i, j - i), 0, line});
            i = j;
        } else if (c == QLatin1Char('/') && regexMayFollow(tokens)) {
            int j = i + 1;
            bool inClass = false;
            while (j < n && program.at(j) != QLatin1Char('\n')) {
                const QChar d = program.at(j);
                if (d == QLatin1Char('\\'))
                    ++j;
                else if (d == QLatin1Char('['))
                    inClass = true;
                else if (d == QLatin1Char(']'))
                    inClass = false;
                else if (d == QLatin1Char('/') && !inClass)
                    break;
                ++j;
            }
            ++j;
            while (j < n && isNamePart(program.at(j)))
                ++j;
            tokens.append({Token::Regex, QString(), 0, line});
            i = j;
        } else {
            QString text(c);
            for (const char *punct : kPuncts) {
                const QLatin1String p(punct);
                if (program.midRef(i, p.size()) == p) {
                    text = p;
                    break;
                }
            }
            tokens.append({Token::Punct, text, 0, line});
            i += text.size();
        }
    }
    return tokens;
}

bool isPunct(const Token &token, const char *text)
{
    return token.kind == Token::Punct && token.text == QLatin1String(text);
}

// A line ending in one of these goes on with the next line.
bool continuesAfter(const Token &token)
{
    if (token.kind != Token::Punct)
        return false;
    static const QSet<QString> ends = {
        QStringLiteral("+"),  QStringLiteral("-"),  QStringLiteral("*"),  QStringLiteral("/"),  QStringLiteral("%"),
        QStringLiteral("="),  QStringLiteral("+="), QStringLiteral("-="), QStringLiteral("*="), QStringLiteral("/="),
        QStringLiteral("%="), QStringLiteral(","),  QStringLiteral("."),  QStringLiteral("&&"), QStringLiteral("||"),
        QStringLiteral("?"),  QStringLiteral(":"),  QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("==="),
        QStringLiteral("!=="), QStringLiteral("<"), QStringLiteral(">"),  QStringLiteral("<="), QStringLiteral(">="),
        QStringLiteral("&"),  QStringLiteral("|"),  QStringLiteral("^"),  QStringLiteral("!"),  QStringLiteral("<<"),
        QStringLiteral(">>"), QStringLiteral(">>>"), QStringLiteral("&="), QStringLiteral("|="), QStringLiteral("^="),
        QStringLiteral("<<="), QStringLiteral(">>="), QStringLiteral(">>>="), QStringLiteral("~")};
    return ends.contains(token.text);
}

// A line beginning with one of these goes on with the line before.
bool continuesBefore(const Token &token)
{
    if (token.kind == Token::Name)
        return token.text == QLatin1String("in") || token.text == QLatin1String("instanceof");
    return token.kind == Token::Punct && !isPunct(token, "{") && !isPunct(token, "}") && !isPunct(token, ";")
           && !isPunct(token, "++") && !isPunct(token, "--") && !isPunct(token, "!") && !isPunct(token, "~");
}

} // namespace

struct ProgramReads::Lexed
{
    QVector<Token> tokens;
    QVector<int> firstOfLine; // the index of the first token of each line, or -1
};

namespace {

class Reader
{
public:
    Reader(const QVector<Token> &tokens, Reads &reads) : t(tokens), r(reads) {}

    // Registers the places read by the tokens [b, e).
    void scan(int b, int e)
    {
        int j = b;
        while (j < e) {
            const Token &token = t.at(j);
            if (startsPlace(j)) {
                j = place(j, e, nullptr);
                continue;
            }
            // Something that is no name followed by an element or a property: what a
            // bracket or a literal of an array yields is read from where it was kept.
            if ((isPunct(token, ")") || isPunct(token, "]")) && j + 1 < e
                && (isPunct(t.at(j + 1), "[") || isPunct(t.at(j + 1), ".")))
                r.readsUnknown = true;
            ++j;
        }
    }

private:
    bool startsPlace(int j) const
    {
        const Token &token = t.at(j);
        if (token.kind != Token::Name)
            return false;
        if (j > 0 && isPunct(t.at(j - 1), "."))
            return false;
        return token.text == QLatin1String("this") || !keywords().contains(token.text);
    }

    // The index of the bracket closing the one at open, or -1.
    int closing(int open, int e) const
    {
        int depth = 0;
        for (int j = open; j < e; ++j) {
            const Token &token = t.at(j);
            if (token.kind != Token::Punct)
                continue;
            if (token.text == QLatin1String("(") || token.text == QLatin1String("[") || token.text == QLatin1String("{"))
                ++depth;
            else if (token.text == QLatin1String(")") || token.text == QLatin1String("]") || token.text == QLatin1String("}"))
                if (--depth == 0)
                    return j;
        }
        return -1;
    }

    // An expression whose value the bound can work out; the places read in it are
    // registered in any case.
    int expression(int b, int e)
    {
        // Brackets within brackets are read recursively: past kDeepest levels the index is
        // one the bound cannot read, and then it looks at everything the macro holds.
        const Nesting nesting(m_depth);
        if (m_depth > kDeepest) {
            r.readsUnknown = true;
            return add({});
        }
        int j = b;
        const int index = additive(j, e);
        if (index >= 0 && j == e)
            return index;
        scan(b, e);
        return add({});
    }

    struct Nesting
    {
        explicit Nesting(int &depth) : d(depth) { ++d; }
        ~Nesting() { --d; }
        int &d;
    };

    int add(const Expr &expr)
    {
        r.exprs.append(expr);
        m_heights.append(1 + std::max(height(expr.left), height(expr.right)));
        return r.exprs.size() - 1;
    }

    int height(int expr) const { return expr < 0 ? 0 : m_heights.at(expr); }

    // A tree of an index taller than kDeepest is not worked out (the bound evaluates it
    // recursively): -1, as for an index it cannot read.
    int binary(Expr::Kind kind, int left, int right)
    {
        if (std::max(height(left), height(right)) >= kDeepest)
            return -1;
        Expr expr;
        expr.kind = kind;
        expr.left = left;
        expr.right = right;
        return add(expr);
    }

    int additive(int &j, int e)
    {
        int left = multiplicative(j, e);
        while (left >= 0 && j < e && (isPunct(t.at(j), "+") || isPunct(t.at(j), "-"))) {
            const bool plus = isPunct(t.at(j), "+");
            ++j;
            const int right = multiplicative(j, e);
            if (right < 0)
                return -1;
            left = binary(plus ? Expr::Add : Expr::Subtract, left, right);
        }
        return left;
    }

    int multiplicative(int &j, int e)
    {
        int left = unary(j, e);
        while (left >= 0 && j < e && (isPunct(t.at(j), "*") || isPunct(t.at(j), "/") || isPunct(t.at(j), "%"))) {
            const Expr::Kind kind = isPunct(t.at(j), "*") ? Expr::Multiply : isPunct(t.at(j), "/") ? Expr::Divide : Expr::Remainder;
            ++j;
            const int right = unary(j, e);
            if (right < 0)
                return -1;
            left = binary(kind, left, right);
        }
        return left;
    }

    int unary(int &j, int e)
    {
        const Nesting nesting(m_depth);
        if (j >= e || m_depth > kDeepest)
            return -1;
        const Token &token = t.at(j);
        if (isPunct(token, "-") || isPunct(token, "+") || isPunct(token, "!")) {
            ++j;
            const int operand = unary(j, e);
            if (operand < 0)
                return -1;
            Expr expr;
            expr.kind = isPunct(token, "-") ? Expr::Negate : isPunct(token, "+") ? Expr::Plus : Expr::Not;
            expr.left = operand;
            return add(expr);
        }
        if (isPunct(token, "++") || isPunct(token, "--")) {
            // The value the index takes: the variable's after the step.
            ++j;
            const int operand = unary(j, e);
            if (operand < 0)
                return -1;
            Expr one;
            one.kind = Expr::Number;
            one.number = 1;
            return binary(isPunct(token, "++") ? Expr::Add : Expr::Subtract, operand, add(one));
        }
        const int value = primary(j, e);
        // After "i++" the index is the value before the step.
        if (value >= 0 && j < e && (isPunct(t.at(j), "++") || isPunct(t.at(j), "--")))
            ++j;
        return value;
    }

    int primary(int &j, int e)
    {
        const Token &token = t.at(j);
        Expr expr;
        if (token.kind == Token::Number) {
            expr.kind = Expr::Number;
            expr.number = token.number;
            ++j;
            return add(expr);
        }
        if (token.kind == Token::Text) {
            expr.kind = Expr::Text;
            expr.text = token.text;
            ++j;
            return add(expr);
        }
        if (isPunct(token, "(")) {
            const int close = closing(j, e);
            if (close < 0)
                return -1;
            int k = j + 1;
            const int inner = additive(k, close);
            if (inner < 0 || k != close)
                return -1;
            j = close + 1;
            return inner;
        }
        if (startsPlace(j)) {
            int index = -1;
            j = place(j, e, &index);
            expr.kind = Expr::Place;
            expr.place = index;
            return add(expr);
        }
        return -1;
    }

    // Reads the place starting at the name at j; returns the index after it.
    int place(int j, int e, int *placeIndex)
    {
        Place found;
        found.base = t.at(j).text;
        int k = j + 1;
        while (k < e) {
            if (isPunct(t.at(k), ".") && k + 1 < e && t.at(k + 1).kind == Token::Name) {
                Step step;
                step.kind = Step::Name;
                step.name = t.at(k + 1).text;
                found.steps.append(step);
                k += 2;
            } else if (isPunct(t.at(k), "[") || isPunct(t.at(k), "(")) {
                const int close = closing(k, e);
                if (close < 0) {
                    scan(k + 1, e);
                    r.readsUnknown = true;
                    k = e;
                    break;
                }
                Step step;
                if (isPunct(t.at(k), "[")) {
                    step.kind = Step::Index;
                    step.expr = expression(k + 1, close);
                    if (r.exprs.at(step.expr).kind == Expr::Unknown)
                        r.readsUnknown = true;
                } else {
                    step.kind = Step::Call;
                    int from = k + 1;
                    int depth = 0;
                    for (int a = k + 1; a <= close; ++a) {
                        const Token &token = t.at(a);
                        if (token.kind == Token::Punct && (token.text == QLatin1String("(") || token.text == QLatin1String("[")
                                                           || token.text == QLatin1String("{")))
                            ++depth;
                        else if (token.kind == Token::Punct && (token.text == QLatin1String(")") || token.text == QLatin1String("]")
                                                                || token.text == QLatin1String("}")))
                            --depth;
                        if ((depth == 0 && isPunct(token, ",")) || a == close) {
                            if (a > from)
                                step.args.append(expression(from, a));
                            from = a + 1;
                        }
                    }
                }
                found.steps.append(step);
                k = close + 1;
            } else {
                break;
            }
        }
        // One entry for each place written alike, counted as often as it is written.
        QString key = found.base;
        for (int a = j + 1; a < k; ++a)
            key += QLatin1Char(' ') + (t.at(a).kind == Token::Text ? QLatin1Char('"') + t.at(a).text : t.at(a).text)
                   + (t.at(a).kind == Token::Number ? QString::number(t.at(a).number, 'g', 17) : QString());
        int index = m_keys.value(key, -1);
        if (index < 0) {
            r.places.append(found);
            index = r.places.size() - 1;
            m_keys.insert(key, index);
        }
        ++r.places[index].occurrences;
        if (placeIndex)
            *placeIndex = index;
        return k;
    }

    const QVector<Token> &t;
    Reads &r;
    QHash<QString, int> m_keys;
    QVector<int> m_heights; // of each expression's tree
    int m_depth = 0;
};

// A brace opening a block rather than an object.
bool opensBlock(const QVector<Token> &tokens, int j)
{
    if (j == 0)
        return true;
    const Token &before = tokens.at(j - 1);
    if (before.kind == Token::Name)
        return before.text == QLatin1String("else") || before.text == QLatin1String("do")
               || before.text == QLatin1String("try") || before.text == QLatin1String("finally");
    return isPunct(before, ")") || isPunct(before, ";") || isPunct(before, "{") || isPunct(before, "}");
}

} // namespace

ProgramReads::ProgramReads(const QString &program) : m_lexed(new Lexed)
{
    m_lexed->tokens = lex(program);
    for (int j = m_lexed->tokens.size() - 1; j >= 0; --j) {
        const int line = m_lexed->tokens.at(j).line;
        if (m_lexed->firstOfLine.size() <= line)
            m_lexed->firstOfLine.resize(line + 1);
        m_lexed->firstOfLine[line] = j + 1; // kept one up, so that 0 is "no token"
    }
}

ProgramReads::~ProgramReads() = default;

const Reads &ProgramReads::line(int line)
{
    auto found = m_lines.find(line);
    if (found != m_lines.end())
        return found.value();
    Reads &reads = m_lines[line];
    const QVector<Token> &t = m_lexed->tokens;
    const int first = line >= 0 && line < m_lexed->firstOfLine.size() ? m_lexed->firstOfLine.at(line) - 1 : -1;
    if (first < 0)
        return reads;
    // The statements starting on the line go on while a bracket, or the brace of an object,
    // opened on it is open, and onto the next line when one line ends or the next begins
    // with an operator.
    QVector<bool> open; // for each bracket opened here: whether it holds the statement open
    int holding = 0;    // how many of them do
    int last = t.at(first).line;
    int j = first;
    for (; j < t.size(); ++j) {
        const Token &token = t.at(j);
        if (token.line > last) {
            if (holding > 0 || continuesAfter(t.at(j - 1)) || continuesBefore(token))
                last = token.line;
            else
                break;
        }
        if (isPunct(token, "(") || isPunct(token, "[") || isPunct(token, "{")) {
            open.append(!isPunct(token, "{") || !opensBlock(t, j));
            holding += open.last() ? 1 : 0;
        } else if ((isPunct(token, ")") || isPunct(token, "]") || isPunct(token, "}")) && !open.isEmpty()) {
            holding -= open.takeLast() ? 1 : 0;
        }
    }
    Reader(t, reads).scan(first, j);
    return reads;
}

} // namespace statementreads
