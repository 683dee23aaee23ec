#pragma once
// Generated round trips of editor documents: a case is a sequence of what a user does
// (solids, contours, Booleans, fillets, moves, rotations, mirrors, copies, groups, names
// in Russian with quotes and punctuation, texts, dimensions, hatches, attributes,
// materials and textures, a room with walls, furniture of the shipped prototypes) drawn
// from a seed. The editor runs it through its real script functions in a main window on
// a fresh installation, saves the document in both forms under names of every kind,
// reopens each file through loaddoc and compares what the document holds, label by label:
// names, kinds, texts, attributes, group members, materials, and every shape's kind, counts,
// volume, area, length and bounding box. Shared by the round-trip test and its benchmark.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <TDocStd_Document.hxx>

#include <memory>

class MainWindow;

namespace documentcases {

// One step: a statement of the macro language, or the walls of the room, which the room
// dialog builds (no function of the language does).
struct Step
{
    enum Kind { Statement, Walls };
    Kind kind = Statement;
    QString text;
};

struct Case
{
    quint32 seed = 0;
    QVector<Step> steps;
    // The names the document is saved under, each reopened: in the XML form, in the binary
    // one, and (every other case) the document read from the binary file again.
    QStringList files;
    // The steps and files as a reader follows them, one per line.
    QString listing() const;
};

// The case of the seed with the given number of steps; moves of one object stay below
// mostMovesPerObject.
Case generate(quint32 seed, int steps, int mostMovesPerObject = 200);

// What a document holds, one line per attribute of every label ("0:1:5:0:0 TDataStd_Name
// ..."), numbers kept apart so that they are compared with a tolerance.
struct Snapshot
{
    struct Line
    {
        QString key;
        QString text;
        QVector<double> numbers;
        // How far a number may move, relative to itself: 0 for values stored as they are,
        // more for what is computed from a shape (see sameNumber in documentcases.cpp); the
        // numbers from boxFrom on (a bounding box) may move by a hundredth of a millimetre.
        double tolerance = 0;
        int boxFrom = -1;
    };
    QVector<Line> lines;
    int objects = 0;
};
Snapshot snapshot(const Handle(TDocStd_Document) &document);
// The first differences of b from a, one per line; empty when they agree.
QStringList differences(const Snapshot &a, const Snapshot &b, int most = 8);

// Figures of a run.
struct Figures
{
    int cases = 0;
    int steps = 0;
    int refusedSteps = 0; // steps the editor refused (the macro caught the error and went on)
    int objects = 0;
    int files = 0;
    qint64 bytes = 0;
    double buildSeconds = 0, saveSeconds = 0, loadSeconds = 0, compareSeconds = 0;
    QMap<QString, int> refusals; // the start of each refusal's first line, and how often
};

// A main window of the editor on a fresh installation, with the program's own
// registrations, that runs cases.
class Runner
{
public:
    Runner();
    ~Runner();
    // False (reason in *problem) when the installation or the window cannot be made.
    bool start(QString *problem);
    // Runs the case; empty when every file reopened as the document was, otherwise what
    // went wrong.
    QString run(const Case &c, Figures *figures = nullptr);
    MainWindow *window() const;
    // The folder the case files are written to.
    QString folder() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace documentcases
