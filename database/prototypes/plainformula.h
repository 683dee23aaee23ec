#pragma once
#include <QString>
#include <QVector>

#include <functional>

namespace brv {

// A formula of plain arithmetic, compiled once and evaluated without the script engine:
// numbers, names, + - * / %, unary signs, parentheses, a comparison as the condition of
// ?:, and Math.floor, ceil, round, abs, min, max and sqrt. Evaluated in doubles exactly as
// the script engine would; anything else (strings, calls, assignments, several statements)
// is no plain formula and stays with the script engine.
class PlainFormula
{
public:
    // False when the text is no plain formula.
    bool compile(const QString &text);
    bool isPlain() const { return m_plain; }

    // The value of a name: false when it has none or it is no number; the evaluation then
    // gives up and the script engine must run the formula.
    using Lookup = std::function<bool(const QString &name, double &value)>;
    bool evaluate(const Lookup &lookup, double &result) const;

    // True when the text is one name a formula may read or a declaration may make.
    static bool isName(const QString &text);
    // A number as the script engine writes it (shortest exact digits; "1e+21", "NaN", ...).
    static QString numberText(double value);

private:
    enum Op : unsigned char {
        Push, Load, Neg, Add, Sub, Mul, Div, Mod, Less, Greater, LessEq, GreaterEq, Equal, NotEqual,
        JumpIfFalse, Jump, Floor, Ceil, Round, Abs, Sqrt, Min, Max
    };
    struct Instruction
    {
        Op op;
        int arg = 0;   // constant, name, jump target or argument count
    };
    friend class PlainFormulaParser;

    QVector<Instruction> m_code;
    QVector<double> m_constants;
    QVector<QString> m_names;
    bool m_plain = false;
};

} // namespace brv
