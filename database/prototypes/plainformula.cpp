/*
 * Turns the text of an arithmetic formula into a small stack program and runs that program on
 * doubles. The parser's rules nest by precedence, from the conditional down to the primary, and
 * each appends its instructions to the PlainFormula it was given after its operands have appended
 * theirs. A text that does not fit the rules from its first to its last token leaves no program,
 * and evaluation then reports failure. Evaluation walks the instructions with one value stack and
 * asks the caller's lookup for names as it meets them. A separate function writes a double as
 * text.
 */
#include "database/prototypes/plainformula.h"

#include <QLocale>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <iterator>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace brv {

// Recursive descent over the formula text, writing stack code. Comparisons yield a truth
// value that only the condition of ?: may take, so no value ever changes its type.
class PlainFormulaParser
{
public:
    // Both references must outlive the parser. Instructions go straight into out while parsing, so
    // a failed parse leaves a partial program there that compile() has to clear.
    PlainFormulaParser(const QString &text, PlainFormula &out) : m_text(text), m_out(out) {}

    // The first next() loads the token that the rules look at. The final test refuses leftovers:
    // in "2 3" the rules accept 2 and stop at a Number. An empty text fails earlier, as primary()
    // finds End instead of an operand.
    bool parse()
    {
        next();
        if (!conditional())
            return false;
        return m_kind == End;
    }

private:
    // Bad matches no rule, so one unreadable character or malformed number fails the whole parse;
    // no rule ever steps past it.
    enum Kind { End, Number, Name, Symbol, Bad };

    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    static bool nameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$'); }
    static bool namePart(QChar c) { return nameStart(c) || c.isDigit(); }

    // Reads one token ahead: afterwards m_kind and m_token describe the current token and m_pos
    // stands behind it. The old token is lost, so callers take what they need from it first.
    void next()
    {
        skipSpace();
        m_token.clear();
        if (m_pos >= m_text.size()) {
            m_kind = End;
            return;
        }
        const QChar c = m_text.at(m_pos);
        // A point starts a number only when a digit follows, as in ".5"; otherwise it becomes the
        // symbol that joins Math to a function name.
        if (c.isDigit() || (c == QLatin1Char('.') && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1).isDigit())) {
            readNumber();
            return;
        }
        if (nameStart(c)) {
            const int start = m_pos;
            while (m_pos < m_text.size() && namePart(m_text.at(m_pos)))
                ++m_pos;
            m_token = m_text.mid(start, m_pos - start);
            m_kind = Name;
            return;
        }
        // The two-character operators are tried before the single ones, or "<=" would be read as
        // "<" and a stray "=". A lone "=" or "!" is in neither list and ends as Bad, which keeps
        // assignments out.
        static const char *const pairs[] = {"<=", ">=", "==", "!="};
        for (const char *p : pairs) {
            if (m_text.midRef(m_pos, 2) == QLatin1String(p)) {
                m_token = QLatin1String(p);
                m_pos += 2;
                // "===" and "!==" compare two numbers exactly as "==" and "!=" do.
                if (m_token.at(1) == QLatin1Char('=') && (m_token.at(0) == QLatin1Char('=') || m_token.at(0) == QLatin1Char('!'))
                    && m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('='))
                    ++m_pos;
                m_kind = Symbol;
                return;
            }
        }
        if (QStringLiteral("+-*/%()<>?:,.").contains(c)) {
            // Comments are no arithmetic.
            if (c == QLatin1Char('/') && m_pos + 1 < m_text.size()
                && (m_text.at(m_pos + 1) == QLatin1Char('/') || m_text.at(m_pos + 1) == QLatin1Char('*'))) {
                m_kind = Bad;
                return;
            }
            m_token = c;
            ++m_pos;
            m_kind = Symbol;
            return;
        }
        m_kind = Bad;
    }

    void readNumber()
    {
        const int start = m_pos;
        // A leading zero followed by a digit is an octal literal to the script engine.
        if (m_text.at(m_pos) == QLatin1Char('0') && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1).isLetterOrNumber()
            && m_text.at(m_pos + 1) != QLatin1Char('e') && m_text.at(m_pos + 1) != QLatin1Char('E')) {
            m_kind = Bad;
            return;
        }
        while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
            ++m_pos;
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('.')) {
            ++m_pos;
            while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
                ++m_pos;
        }
        // The exponent is scanned with a separate position and taken only when at least one digit
        // follows its optional sign: "2e-3" is a number, "2e" and "2e+" are Bad.
        if (m_pos < m_text.size() && (m_text.at(m_pos) == QLatin1Char('e') || m_text.at(m_pos) == QLatin1Char('E'))) {
            int p = m_pos + 1;
            if (p < m_text.size() && (m_text.at(p) == QLatin1Char('+') || m_text.at(p) == QLatin1Char('-')))
                ++p;
            if (p >= m_text.size() || !m_text.at(p).isDigit()) {
                m_kind = Bad;
                return;
            }
            while (p < m_text.size() && m_text.at(p).isDigit())
                ++p;
            m_pos = p;
        }
        if (m_pos < m_text.size() && namePart(m_text.at(m_pos))) {
            m_kind = Bad;   // 3in, 1.5.2 and the like
            return;
        }
        m_token = m_text.mid(start, m_pos - start);
        m_kind = Number;
    }

    bool is(const char *symbol) const { return m_kind == Symbol && m_token == QLatin1String(symbol); }

    // Returns the index of the new instruction, so that a jump can be written first and given its
    // target once that is known.
    int put(PlainFormula::Op op, int arg = 0)
    {
        m_out.m_code.append({op, arg});
        return m_out.m_code.size() - 1;
    }

    // conditional := comparison ['?' conditional ':' conditional]; a bare comparison is no
    // number.
    bool conditional()
    {
        bool truth = false;
        if (!comparison(truth))
            return false;
        // Without "?" the result must be a number, so a bare comparison fails here. With "?"
        // either kind will do: a plain number as the condition is tested by JumpIfFalse.
        if (!is("?"))
            return !truth;
        next();
        // For "a < b ? 1 : 2" the code is 0 Load a, 1 Load b, 2 Less, 3 JumpIfFalse, 4 Push 1, 5
        // Jump, 6 Push 2. Both jumps are written without a target; the first gets 6 and the second
        // gets 7, the end of the code.
        const int toElse = put(PlainFormula::JumpIfFalse);
        if (!conditional() || !is(":"))
            return false;
        next();
        const int toEnd = put(PlainFormula::Jump);
        // Set after the Jump has been appended, so that the false case lands behind it. The jump
        // is reached by index because m_code may have moved while growing.
        m_out.m_code[toElse].arg = m_out.m_code.size();
        if (!conditional())
            return false;
        m_out.m_code[toEnd].arg = m_out.m_code.size();
        return true;
    }

    // Sets truth when a comparison operator was found, leaving it to conditional() to decide
    // whether a truth value may stand there. Without an operator this is just an additive
    // expression.
    bool comparison(bool &truth)
    {
        truth = false;
        if (!additive())
            return false;
        static const struct
        {
            const char *symbol;
            PlainFormula::Op op;
        } ops[] = {{"<", PlainFormula::Less},       {">", PlainFormula::Greater}, {"<=", PlainFormula::LessEq},
                   {">=", PlainFormula::GreaterEq}, {"==", PlainFormula::Equal},  {"!=", PlainFormula::NotEqual}};
        for (const auto &o : ops) {
            if (is(o.symbol)) {
                next();
                if (!additive())
                    return false;
                put(o.op);
                truth = true;
                // a < b < c compares a truth value with a number: left to the engine.
                for (const auto &again : ops)
                    if (is(again.symbol))
                        return false;
                return true;
            }
        }
        return true;
    }

    // The operator is written as soon as its right operand is done, which groups from the left:
    // "10 - 4 - 3" becomes 10 4 Sub 3 Sub and gives 3, not 9.
    bool additive()
    {
        if (!multiplicative())
            return false;
        while (is("+") || is("-")) {
            // Taken before next() replaces the token.
            const PlainFormula::Op op = is("+") ? PlainFormula::Add : PlainFormula::Sub;
            next();
            if (!multiplicative())
                return false;
            put(op);
        }
        return true;
    }

    bool multiplicative()
    {
        if (!unary())
            return false;
        while (is("*") || is("/") || is("%")) {
            const PlainFormula::Op op = is("*") ? PlainFormula::Mul : is("/") ? PlainFormula::Div : PlainFormula::Mod;
            next();
            if (!unary())
                return false;
            put(op);
        }
        return true;
    }

    // Signs bind tighter than * and /, so "-a * b" negates a first. A plus writes no instruction,
    // since each value is already a double.
    bool unary()
    {
        if (is("-") || is("+")) {
            const bool negate = is("-");
            next();
            if (!unary())
                return false;
            if (negate)
                put(PlainFormula::Neg);
            return true;
        }
        return primary();
    }

    bool primary()
    {
        if (m_kind == Number) {
            bool ok = false;
            const double value = m_token.toDouble(&ok);
            if (!ok)
                return false;
            m_out.m_constants.append(value);
            put(PlainFormula::Push, m_out.m_constants.size() - 1);
            next();
            return true;
        }
        // The inside must be a number by the rule of conditional(), so "(a < b) ? 1 : 2" is
        // refused, while "(a < b ? 1 : 2) * 3" is accepted.
        if (is("(")) {
            next();
            if (!conditional() || !is(")"))
                return false;
            next();
            return true;
        }
        if (m_kind != Name)
            return false;
        const QString name = m_token;
        // Moves on to the token behind the name, which the checks below need: "(" would make it a
        // call and "." a member access, and both are refused.
        next();
        if (name == QLatin1String("Math"))
            return mathCall();
        static const QSet<QString> reserved{
            QStringLiteral("true"),   QStringLiteral("false"),     QStringLiteral("null"),   QStringLiteral("undefined"),
            QStringLiteral("this"),   QStringLiteral("new"),       QStringLiteral("typeof"), QStringLiteral("void"),
            QStringLiteral("delete"), QStringLiteral("function"),  QStringLiteral("var"),    QStringLiteral("in"),
            QStringLiteral("instanceof")};
        if (reserved.contains(name) || is("(") || is("."))
            return false;
        // A repeated name shares one entry, so "a * a + b" has the names a and b and evaluate()
        // needs to ask for a only once.
        int index = m_out.m_names.indexOf(name);
        if (index < 0) {
            m_out.m_names.append(name);
            index = m_out.m_names.size() - 1;
        }
        put(PlainFormula::Load, index);
        return true;
    }

    // Entered with the token behind "Math" current. Math on its own, or with a function not in the
    // table, fails the parse.
    bool mathCall()
    {
        if (!is("."))
            return false;
        next();
        if (m_kind != Name)
            return false;
        static const struct
        {
            const char *name;
            PlainFormula::Op op;
            bool variadic;
        } functions[] = {{"floor", PlainFormula::Floor, false}, {"ceil", PlainFormula::Ceil, false},
                         {"round", PlainFormula::Round, false}, {"abs", PlainFormula::Abs, false},
                         {"sqrt", PlainFormula::Sqrt, false},   {"min", PlainFormula::Min, true},
                         {"max", PlainFormula::Max, true}};
        // The search must come before next(), as it compares the current token. The entry found is
        // in a static table and stays valid while the arguments are parsed.
        const auto *f = std::find_if(std::begin(functions), std::end(functions),
                                     [this](const auto &fn) { return m_token == QLatin1String(fn.name); });
        if (f == std::end(functions))
            return false;
        next();
        if (!is("("))
            return false;
        next();
        int count = 0;
        if (!is(")")) {
            // Each argument is a full conditional and leaves one value on the stack. A trailing
            // comma fails, because conditional() then meets ")" instead of an operand.
            for (;;) {
                if (!conditional())
                    return false;
                ++count;
                if (!is(","))
                    break;
                next();
            }
        }
        if (!is(")"))
            return false;
        next();
        if (f->variadic ? count < 1 : count != 1)
            return false;   // Math.min() and the like are left to the engine
        // The count tells Min and Max how many values to take off the stack; the one-argument
        // functions ignore it.
        put(f->op, count);
        return true;
    }

    const QString &m_text;
    PlainFormula &m_out;
    int m_pos = 0;
    Kind m_kind = End;
    QString m_token;
};

// Comparing with the text itself refuses "(a)" and " a ", which compile to the same single Load.
// The op is tested first because a lone constant also has one instruction but no name.
bool PlainFormula::isName(const QString &text)
{
    PlainFormula f;
    return f.compile(text) && f.m_code.size() == 1 && f.m_code.at(0).op == Load && f.m_names.at(0) == text;
}

// May be called again on the same object: the old program goes first, and a failed parse leaves
// all three lists empty.
bool PlainFormula::compile(const QString &text)
{
    m_code.clear();
    m_constants.clear();
    m_names.clear();
    PlainFormulaParser parser(text, *this);
    m_plain = parser.parse();
    if (!m_plain) {
        m_code.clear();
        m_constants.clear();
        m_names.clear();
    }
    return m_plain;
}

// On false, result is left untouched. Names in a branch of ?: that is not taken are never looked
// up, so a missing value there does no harm.
bool PlainFormula::evaluate(const Lookup &lookup, double &result) const
{
    if (!m_plain)
        return false;
    QVarLengthArray<double, 32> stack;
    QVarLengthArray<double, 8> names(m_names.size());
    QVarLengthArray<bool, 8> known(m_names.size());
    // The array does not initialise plain types itself. An entry of names is read only after its
    // flag here has been set.
    for (int i = 0; i < m_names.size(); ++i)
        known[i] = false;
    auto pop = [&stack]() {
        const double v = stack.last();
        stack.removeLast();
        return v;
    };
    for (int pc = 0; pc < m_code.size(); ++pc) {
        const Instruction &in = m_code.at(pc);
        switch (in.op) {
        case Push: stack.append(m_constants.at(in.arg)); break;
        case Load:
            // The lookup runs at most once per name and evaluation, so a repeated name has the
            // same value throughout.
            if (!known[in.arg]) {
                if (!lookup(m_names.at(in.arg), names[in.arg]))
                    return false;
                known[in.arg] = true;
            }
            stack.append(names[in.arg]);
            break;
        case Neg: stack.last() = -stack.last(); break;
        // The right operand is on top and is popped; the left one below it is overwritten with the
        // result. For "7 - 2" the stack goes from 7, 2 to 5.
        case Add: { const double b = pop(); stack.last() += b; break; }
        case Sub: { const double b = pop(); stack.last() -= b; break; }
        case Mul: { const double b = pop(); stack.last() *= b; break; }
        // Dividing by zero is no failure: it gives an infinity or NaN, which the rest of the
        // formula carries on.
        case Div: { const double b = pop(); stack.last() /= b; break; }
        // The result takes the sign of the dividend: -7 % 3 is -1.
        case Mod: { const double b = pop(); stack.last() = std::fmod(stack.last(), b); break; }
        case Less: { const double b = pop(); stack.last() = stack.last() < b ? 1 : 0; break; }
        case Greater: { const double b = pop(); stack.last() = stack.last() > b ? 1 : 0; break; }
        case LessEq: { const double b = pop(); stack.last() = stack.last() <= b ? 1 : 0; break; }
        case GreaterEq: { const double b = pop(); stack.last() = stack.last() >= b ? 1 : 0; break; }
        case Equal: { const double b = pop(); stack.last() = stack.last() == b ? 1 : 0; break; }
        case NotEqual: { const double b = pop(); stack.last() = stack.last() != b ? 1 : 0; break; }
        case JumpIfFalse: {
            // Takes the condition off the stack, so both branches start at the same depth and each
            // leaves exactly one value. NaN counts as false, like zero.
            const double c = pop();
            // One less than the target, because the loop adds one before the next instruction.
            if (c == 0 || std::isnan(c))
                pc = in.arg - 1;
            break;
        }
        case Jump: pc = in.arg - 1; break;
        case Floor: stack.last() = std::floor(stack.last()); break;
        case Ceil: stack.last() = std::ceil(stack.last()); break;
        case Round: {
            // Halves go up, towards +infinity, and no addition may spoil the fraction.
            const double x = stack.last();
            if (std::isfinite(x)) {
                // 2.5 gives 3, and -2.5 has the floor -3 and the fraction 0.5, so it gives -2.
                // Adding 0.5 before the floor would turn 0.49999999999999994 into 1. Infinities
                // and NaN stay as they are.
                double r = std::floor(x);
                if (x - r >= 0.5)
                    r += 1.0;
                // -0.3 rounds to negative zero, which matters to a later division: its sign
                // decides between the two infinities.
                stack.last() = (r == 0 && std::signbit(x)) ? -0.0 : r;
            }
            break;
        }
        case Abs: stack.last() = std::fabs(stack.last()); break;
        case Sqrt: stack.last() = std::sqrt(stack.last()); break;
        case Min:
        case Max: {
            const int n = in.arg;
            // The arguments are the top n values, the first one deepest. With five values and n =
            // 3 this starts at index 2, compares indexes 3 and 4, then shrinks the stack to three
            // values and puts the result on top.
            double v = stack.at(stack.size() - n);
            for (int k = stack.size() - n + 1; k < stack.size(); ++k) {
                const double x = stack.at(k);
                // One NaN makes the result NaN whatever follows. The sign tests further on settle
                // equal zeros: Min prefers -0 and Max prefers +0.
                if (std::isnan(v) || std::isnan(x))
                    v = std::nan("");
                else if (in.op == Min ? (x < v || (x == v && std::signbit(x))) : (x > v || (x == v && !std::signbit(x))))
                    v = x;
            }
            stack.resize(stack.size() - n + 1);
            stack.last() = v;
            break;
        }
        }
    }
    if (stack.size() != 1)
        return false;
    result = stack.last();
    return true;
}

QString PlainFormula::numberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Also catches negative zero, which is written without its sign.
    if (value == 0)
        return QStringLiteral("0");
    // Whole numbers below 2^53 are their digits.
    if (std::fabs(value) < 9007199254740992.0 && value == std::trunc(value) && std::fabs(value) < 1e21)
        return QString::number(qint64(value));
    // The fewest significant digits that read back as the same double, as d.ddde+x.
    const QString text = QString::number(value, 'e', QLocale::FloatingPointShortest);
    // Splits the text into sign, digits and exponent. 1234.5 arrives as 1.2345e+03, so digits is
    // 12345, k is 5 and n is 4, and the point goes behind the fourth digit.
    const bool negative = text.startsWith(QLatin1Char('-'));
    const int e = text.indexOf(QLatin1Char('e'));
    QString digits = text.mid(negative ? 1 : 0, e - (negative ? 1 : 0));
    digits.remove(QLatin1Char('.'));
    const int k = digits.size();
    const int n = text.midRef(e + 1).toInt() + 1;   // value = 0.digits x 10^n
    QString out;
    // Whole numbers too large for the shortcut above are padded with zeros: 1e20 has k = 1 and n =
    // 21 and becomes a 1 with 20 zeros. From 1e21 on, n is 22 and the exponent form is used.
    if (k <= n && n <= 21)
        out = digits + QString(n - k, QLatin1Char('0'));
    else if (0 < n && n <= 21)
        out = digits.left(n) + QLatin1Char('.') + digits.mid(n);
    else if (-6 < n && n <= 0)
        out = QStringLiteral("0.") + QString(-n, QLatin1Char('0')) + digits;
    else {
        // Small values get here from n = -6 down: 0.00015 has n = -3 and is still written out,
        // 1.5e-7 has n = -6 and keeps its exponent. The sign is written separately, hence the
        // absolute value.
        const QString exponent = (n - 1 >= 0 ? QStringLiteral("e+") : QStringLiteral("e-")) + QString::number(std::abs(n - 1));
        out = k == 1 ? digits + exponent : digits.left(1) + QLatin1Char('.') + digits.mid(1) + exponent;
    }
    return negative ? QLatin1Char('-') + out : out;
}

} // namespace brv
