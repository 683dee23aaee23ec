#pragma once
// The places a statement of a macro reads, found in its text: the variables it names and
// the elements and properties it reaches from them ("a[i]", "o.p.t", "this.s",
// "pts[Math.floor(k / 2)].name"). A string can only grow by being read: a statement joins
// what it reads and keeps the result somewhere, and the next statement that joins it again
// must read it from there. So looking at what each statement reads, before it runs, sees
// every string the macro makes longer, wherever it is kept, at a cost set by the statement
// and not by how much the macro holds.
//
// The engine tells only the line a statement starts on, so the reads are those of every
// statement that starts on that line, up to where the last of them ends; a line that says
// more than one statement gives the reads of all of them, which is never too few.

#include <QHash>
#include <QString>
#include <QVector>

#include <memory>

namespace statementreads {

// An index written between brackets (or an argument of a call in one), kept as a small
// tree the bound evaluates itself, never running the macro's code.
struct Expr
{
    enum Kind { Number, Text, Place, Negate, Plus, Not, Add, Subtract, Multiply, Divide, Remainder, Unknown };
    Kind kind = Unknown;
    double number = 0;
    QString text;
    int place = -1;          // Place: the index of the place read
    int left = -1, right = -1; // operands
};

struct Step
{
    enum Kind { Name, Index, Call };
    Kind kind = Name;
    QString name;        // Name
    int expr = -1;       // Index: the expression of the index
    QVector<int> args;   // Call: the expressions of the arguments
};

// A place read: a variable (or "this") and the steps from it.
struct Place
{
    QString base; // "this" for the object the code works on
    QVector<Step> steps;
    int occurrences = 0;
};

struct Reads
{
    QVector<Place> places;
    QVector<Expr> exprs;
    // Something is read through a step that cannot be followed without running code (an
    // index computed by a function of the macro, an element of what a call returns): the
    // bound then looks at everything the macro holds.
    bool readsUnknown = false;
};

// The reads of the statements starting on each line of a program, worked out once a line
// is first run.
class ProgramReads
{
public:
    explicit ProgramReads(const QString &program);
    ~ProgramReads();
    // line: counted from 0, the first line of the program.
    const Reads &line(int line);

private:
    struct Lexed;
    std::unique_ptr<Lexed> m_lexed;
    QHash<int, Reads> m_lines;
};

} // namespace statementreads
