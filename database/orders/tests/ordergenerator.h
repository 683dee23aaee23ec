#pragma once
#include "common/typednumber.h"
#include "tablekit/editorkind.h"
// Orders made as a user makes them, at random from a seed or from the steps a run wrote down,
// through the windows of BrvBase on an installation as it ships; and the rows and files of
// an order, so that an order carried to another installation can be compared with the one it
// came from. The round-trip test of the orders archive and its benchmark share it.

#include "tests/support/testenv.h"

#include <QMap>
#include <QScopedPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <random>

class MainWindow;

namespace archivegen {

// An installation of the suite as the build ships it (its databases, prototype libraries and
// paths), with a few guide rows more, so that every page of an order has something to choose:
// long items, appliances, a parameter of the library. Several may exist at once; one is the
// program's at a time (enter), opened as BrvBase opens it.
class Installation
{
public:
    Installation();
    ~Installation();
    bool isValid() const { return m_valid; }
    QString problem() const { return m_problem; }
    // Makes this installation the program's: its application folder, its temporary folder and
    // its databases, opened by the main window of BrvBase.
    bool enter();
    void leave();
    brvtest::TestEnv &env() const { return *m_env; }
    QString projects() const; // the orders folder, ending in "/"

private:
    std::unique_ptr<brvtest::TestEnv> m_env;
    std::unique_ptr<MainWindow> m_window;
    bool m_valid = false;
    QString m_problem;
};

// One step as a text: its words, each percent-encoded, joined by spaces.
QString step(const QStringList &words);
QStringList words(const QString &step);
// A step as a person reads it: its words bracketed, long ones cut, controls escaped.
QString readable(const QString &step);

// Makes new orders through the windows: the order form ("Бланк проекта") of a new order, its
// header, order table and item pages, the non-standard items window ("Состав подробно") with
// its groups and its calculation, the Спецификация window, the hand-over of a design from
// the editor (the result database the editor writes, read by the form's own code after the
// editor's run) and the files the editor writes beside the order. With a seed, each decision
// is random and written down as a step; given steps, it does those.
class OrderMaker
{
public:
    explicit OrderMaker(quint32 seed);
    explicit OrderMaker(const QStringList &steps);

    // One new order; its key, or an empty string (then error() says why).
    QString make();
    QStringList steps() const { return m_done; }
    QString error() const { return m_error; }
    // The longest text a step typed.
    int longestText() const { return m_longest; }

    // A random text as a user types or pastes it: Cyrillic and Latin letters, digits,
    // punctuation, quotes and apostrophes, tabs and line feeds, emoji and other characters
    // outside the BMP, marks that combine, right-to-left letters, SQL and format syntax;
    // of any length up to `most` (mostly short, now and then whole pages).
    QString text(int most);

private:
    struct Context;
    bool run(Context &context);
    bool openWindow(Context &context, const QString &verb, const std::function<void()> &body);
    void play(Context &context);
    void playItems(Context &context);
    void playSpec(Context &context);
    void playTable(Context &context, const QString &view, int rows, int edits);
    void playDesign(Context &context);
    void playFiles(Context &context);
    bool doStep(Context &context, const QStringList &step);

    int uniform(int from, int to);
    bool chance(double p);
    // A number as a user types one into a number cell of the kind and range given (the cell's
    // range where its form sets one): a number the cell takes, now and then one at its bounds.
    QString number(EditorKind kind, const brv::NumberRange &range);

    bool m_random = false;
    std::mt19937 m_rng;
    QStringList m_given;
    QStringList m_done;
    QString m_error;
    int m_longest = 0;
};

// The rows and files of an order, told apart from its keys: the order's key, its items' keys
// (by their place among the order's items) and the tables' own keys are left out, every value
// is given with its storage class, and the files are named with the keys replaced.
struct OrderImage
{
    QStringList rows;               // sorted
    QMap<QString, QByteArray> files; // name with keys replaced -> contents
};
OrderImage imageOf(qint64 order);
// What differs between two images, said in a few lines; empty when they are the same.
QString difference(const OrderImage &from, const OrderImage &to);

// The orders of this installation's orders database, ascending.
QList<qint64> orderKeys();
// Removes orders with their rows and files.
void removeOrders(const QList<qint64> &orders);

// Exports the orders through the orders list ("Список проектов"): their "Выб." cells clicked,
// "Выгрузить", the archive's name typed into the file dialog. The titles and texts of the
// boxes that came.
QStringList exportThroughList(const QList<qint64> &orders, const QString &archive);
// Loads an archive through the orders list: "Загрузить", the file chosen.
QStringList importThroughList(const QString &archive);

// Carries orders from one installation to another, as a workshop does: makes them in the first
// through its windows, exports them through its orders list, loads the archive through the
// other's and compares each order with the one it came from. The orders carried are removed
// afterwards (in the second installation a round later, so that each load meets orders there).
class Carrier
{
public:
    Carrier(Installation &from, Installation &to);
    // An empty string, or what went wrong with the steps of the orders concerned. `holds`,
    // when given, is a query that must find a row once the orders are made: the case stores
    // what it is about.
    QString carry(QList<OrderMaker> &makers, const QString &holds = QString());
    // The orders carried, the rows of each table and the files of each kind, the longest text.
    QString summary() const;
    int orders() const { return m_orders; }

private:
    // The steps of an order, readable, and written whole into a file whose name is given, so
    // that a failing case can be replayed and kept as a fixed one.
    QString stepsOf(const OrderMaker &maker);

    Installation &m_from, &m_to;
    QTemporaryDir m_archives;
    int m_round = 0;
    QMap<QString, int> m_covered; // rows carried per table, files per kind
    int m_orders = 0, m_longest = 0;
    QList<qint64> m_loadedBefore;
};

} // namespace archivegen
