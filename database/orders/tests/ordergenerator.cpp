/*
 * Makes random orders through the real windows of the program, carries them from one installation
 * to another through an archive and checks that what arrives equals what left. OrderMaker turns
 * random choices, or a given list, into text steps and plays them with clicks and keys; as the
 * steps are recorded, a failed order can be played again. imageOf() then describes an order's rows
 * and files without their keys, so that difference() can compare two installations. Carrier ties
 * these together for a round: make, export, remove, import, compare. The application folder,
 * TMPDIR and the database connections belong to the whole process, so one Installation is left
 * before another is entered.
 */
#include "database/orders/tests/ordergenerator.h"

#include "common/appfolder.h"
#include "database/app/mainwindow.h"
#include "database/app/programforms.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "database/data/ordersaccess.h"
#include "database/data/program.h"
#include "database/orders/fcustom.h"
#include "database/orders/fcustomnsitems.h"
#include "database/orders/fcustomslist.h"
#include "database/orders/fcustomspec.h"
#include "tablekit/mymodel.h"
#include "tablekit/universaldelegate.h"
#include "tests/support/dialoganswerer.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <cmath>

namespace archivegen {

namespace {

// The connection is looked up by the settings database's path, and false keeps Qt from opening it
// here. The windows open it, so queries made through this need an entered Installation.
QSqlDatabase mainConnection()
{
    return QSqlDatabase::database(brv::settingsDbPath(), false);
}

// Stops at the first statement that fails and puts its text with the database's error into
// problem. The statements before it stay done, since no transaction is opened here.
bool execAll(const QStringList &statements, QString *problem)
{
    QSqlQuery query(mainConnection());
    for (const QString &sql : statements) {
        if (!query.exec(sql)) {
            *problem = sql + QStringLiteral(": ") + query.lastError().text();
            return false;
        }
    }
    return true;
}

// Guide rows a workshop adds before its first orders: long items with their profiles and
// prices, appliances, a parameter of the wardrobe library tied to the chipboards.
const QStringList &guideRows()
{
    // The rows refer to one another by the keys written out here, parents before children: long
    // item 1 has profile 1, which has the price rows 1 and 2. A changed key has to be changed in
    // the rows that point to it too.
    static const QStringList rows{
        "INSERT INTO Longs (LongID, LongsName, Prefix, SortLong) VALUES (1, 'Карниз', 'К', 1), (2, 'Цоколь', 'Ц', 2)",
        "INSERT INTO LongsProf (LongsProfID, LongID, ProfName, MaxLen) VALUES (1, 1, 'Карниз прямой', 2800), "
        "(2, 2, 'Цоколь 100', 3000)",
        "INSERT INTO LongsPrice (LPriceID, LongsProfID, PriceID, UnitsID, LPrice, PMCoeff) VALUES (1, 1, 14, 1, 310, 1.1), "
        "(2, 1, 22, 1, 420, 1), (3, 2, 14, 1, 150, 1.05)",
        "INSERT INTO Texnics (TexID, TexType, TSort, TCheck) VALUES (1, 'Варочная панель', 1, 1), (2, 'Мойка', 2, 1)",
        "INSERT INTO TxPrice (PriceID, TexID, TName, Prim, Article, Price, Cnt) VALUES (1, 1, 'Панель 4 конфорки', "
        "'газ', 'VP-4', 18500, 0), (2, 2, 'Мойка «Классика»', 'нерж.', 'M-1', 5400, 0), (3, 2, 'Мойка угловая', '', "
        "'M-2', 7300, 0)",
        "INSERT INTO ProtoLibParam (ProtoLibParamID, ProtoLibID, Sort, Name, Type, ConstrID) VALUES (1, 1, 1, 'Корпус', "
        "0, 1), (2, 1, 2, 'Фасад', 0, 1)",
        "INSERT INTO ProtoLibParamMatConnect (ProtoLibParamID, MaterialID) VALUES (1, 1), (2, 1), (2, 3)",
    };
    return rows;
}

// Answers the message boxes that come while a window is driven: Save, Ok or Yes, as a user
// who goes on; each box is written down. Other dialogs are left to the steps.
class Boxes : public QObject
{
public:
    // A modal box runs its own event loop inside the call that opened it, so the code driving the
    // window cannot answer it. A timer still fires in that loop, and polling each 10 ms finds the
    // box.
    Boxes()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(10);
    }
    QStringList seen;

private:
    // Runs on each tick. The cast gives null for a modal window that is not a message box, so the
    // order's own modal windows pass untouched.
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A clicked box can remain the active modal widget for another tick while it closes.
        // Comparing with m_last keeps it from being written down and clicked twice.
        if (!box || !box->isVisible() || box == m_last)
            return;
        m_last = box;
        // The next box may be created at the address of one that is gone, and would then be taken
        // for the box already answered. Forgetting the pointer when the box is destroyed prevents
        // that.
        connect(box, &QObject::destroyed, this, [this, box] {
            if (m_last == box)
                m_last = nullptr;
        });
        // Written down before the click, because the click may close and destroy the box. make()
        // later searches these "title: text" lines for boxes it does not expect.
        seen << box->windowTitle() + QStringLiteral(": ") + box->text();
        // The order is the preference: a box with both Save and Yes gets Save. A box with none of
        // the three gets its first button below, so that it cannot hold up the run.
        for (QMessageBox::StandardButton which : {QMessageBox::Save, QMessageBox::Ok, QMessageBox::Yes}) {
            if (QAbstractButton *button = box->button(which)) {
                button->click();
                return;
            }
        }
        if (!box->buttons().isEmpty())
            box->buttons().first()->click();
    }
    QTimer m_timer;
    // Compared as an address and not read through, apart from the box being handled in poll().
    QMessageBox *m_last = nullptr;
};

// Lets queued calls and posted events run (the delegate commits an edit on a queued call).
void settle()
{
    // One pass may run a handler that queues further work, so the events are processed three
    // times. Events that are not yet due are not waited for.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The text of a file the editor would write, from a seed: bytes of every value.
QByteArray fileBytes(int size, quint32 seed)
{
    // The standard fixes the sequence of mt19937 for a seed, so a "file" step needs to hold just a
    // size and a seed to give the same bytes when it is played again.
    std::mt19937 rng(seed);
    // The buffer starts without defined contents; the loop below fills it to the last byte.
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(rng() & 0xff);
    return bytes;
}

// Puts the SQLite storage class in front of the value, so that a change of type shows as a
// difference: the integer 1 gives "i:1", the real 1.0 gives "r:1" and the text 1 gives "t:1". Null
// has no prefix and so differs from a text holding the same sign, which gives "t:∅".
QString storedValue(const QVariant &value, const QString &type)
{
    if (value.isNull())
        return QStringLiteral("∅");
    if (type == QLatin1String("integer"))
        return QStringLiteral("i:") + QString::number(value.toLongLong());
    // Seventeen significant digits are enough to tell any two different doubles apart, so a value
    // changed in its last bit is still seen.
    if (type == QLatin1String("real"))
        return QStringLiteral("r:") + QString::number(value.toDouble(), 'g', 17);
    // Hex keeps bytes that are not valid text comparable and printable.
    if (type == QLatin1String("blob"))
        return QStringLiteral("b:") + QString::fromLatin1(value.toByteArray().toHex());
    return QStringLiteral("t:") + value.toString();
}

} // namespace

// ---- installation -----------------------------------------------------------------------

Installation::Installation() : m_env(new brvtest::TestEnv)
{
    // The object stays invalid when any stage below fails, and problem() tells which one it was.
    if (!m_env->isValid() || !m_env->installShipped()) {
        m_problem = QStringLiteral("the shipped installation could not be made");
        return;
    }
    // The forms are registered for the whole process, while a test makes more than one
    // Installation, so this is done for the first one and skipped for the rest.
    static bool registered = false;
    if (!registered) {
        brv::setCurrentProgram(brv::Program::Database);
        brv::registerProgramForms();
        registered = true;
    }
    if (!enter())
        return;
    // The rows need the attached databases, hence the entry above. leave() follows whether they
    // went in or not, so that another installation can be entered after this constructor.
    m_valid = execAll(guideRows(), &m_problem);
    leave();
}

Installation::~Installation()
{
    // Does nothing if the installation was already left, so a test that returns early needs no
    // cleanup of its own.
    leave();
}

// Makes this installation the current one of the process. The application folder and TMPDIR are
// set before the main window is built, since the window starts with the databases of that folder.
bool Installation::enter()
{
    brv::setApplicationDir(m_env->appDir());
    qputenv("TMPDIR", m_env->tempDir().toLocal8Bit());
    // The settings database carries the current year in four digits: in 2031 the name ends in
    // "/База2031.db".
    const QString settings =
        m_env->rootDir() + QStringLiteral("/База%1.db").arg(QDate::currentDate().year(), 4, 10, QLatin1Char('0'));
    m_window.reset(new MainWindow(settings, false, false));
    // A main window that stays disabled is taken as a failed start. It is dropped at once, so a
    // later leave() finds no window and returns.
    if (!m_window->isEnabled()) {
        m_problem = QStringLiteral("BrvBase did not start on ") + settings;
        m_window.reset();
        return false;
    }
    return true;
}

// Undoes enter() from the top down: the window, then the objects waiting for deletion, then the
// attached databases, and the connections last.
void Installation::leave()
{
    // Makes a second call harmless, which the destructor relies on.
    if (!m_window)
        return;
    m_window.reset();
    // Objects released with deleteLater() may still hold queries or models on the connections. Qt
    // wants those gone before a connection is removed, so the pending deletions are carried out
    // here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    brv::detachAllDatabases(brv::settingsDbPath(), false);
    brv::removeAllConnections();
}

QString Installation::projects() const
{
    return brv::custPrjPath();
}

// ---- steps ------------------------------------------------------------------------------

QString step(const QStringList &words)
{
    // A space inside a word becomes %20, so the spaces between words stay unambiguous: {"field",
    // "Kod", "a b"} gives "field Kod a%20b". Braces, colons and underscores stay as they are,
    // which keeps placeholders such as {order} legible in a record.
    QStringList encoded;
    for (const QString &word : words)
        encoded << QString::fromLatin1(QUrl::toPercentEncoding(word, "{}:_"));
    return encoded.join(QLatin1Char(' '));
}

// Renders a step for a failure message. The result is for reading: long words are cut and control
// characters escaped, so it cannot be played again as a step.
QString readable(const QString &step)
{
    QStringList shown;
    for (QString word : words(step)) {
        // The size is taken before the cut, so the message can tell how long the whole word was. A
        // word of 5000 characters shows its first 100 and "…[5000 in all]".
        const int size = word.size();
        if (size > 120)
            word = word.left(100) + QStringLiteral("…[%1 in all]").arg(size);
        QString escaped;
        for (const QChar c : qAsConst(word)) {
            if (c == QLatin1Char('\n'))
                escaped += QStringLiteral("\\n");
            else if (c == QLatin1Char('\t'))
                escaped += QStringLiteral("\\t");
            else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
                escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                escaped += c;
        }
        shown << QLatin1Char('[') + escaped + QLatin1Char(']');
    }
    return shown.join(QLatin1Char(' '));
}

// The inverse of step(). The split keeps empty parts, so an empty word survives: "field Kod " with
// its closing space gives three words, the last one empty, and that step clears the field.
QStringList words(const QString &step)
{
    QStringList decoded;
    for (const QString &word : step.split(QLatin1Char(' ')))
        decoded << QUrl::fromPercentEncoding(word.toLatin1());
    return decoded;
}

// What a run of steps works on: the windows open now, the order, its items' keys.
struct OrderMaker::Context
{
    // The order's key as text, as createOrder() gave it; it replaces {order} in file names and
    // finds the order's rows.
    QString order;
    FCustom *form = nullptr;
    // This pointer and the next are set by openWindow() while the modal window is open and are
    // null otherwise. Steps that need the window test them and fail when it is not there.
    FCustomNSItemsFull *items = nullptr;
    FCustomSpec *spec = nullptr;
    Boxes *boxes = nullptr;
};

// With the same seed and the same starting data the same order is played. The choices also depend
// on the rows and lists found in the windows, so a change of guideRows() can change what a seed
// gives.
OrderMaker::OrderMaker(quint32 seed) : m_random(true), m_rng(seed) {}

// Takes the encoded lines that steps() gives. The random generator is not used in such a run,
// because sizes, seeds and values already stand in the steps.
OrderMaker::OrderMaker(const QStringList &steps) : m_given(steps) {}

// Both ends are included. An empty or reversed range gives its lower end without drawing, so
// uniform(0, -1) is 0 and the distribution is not handed bounds it does not allow.
int OrderMaker::uniform(int from, int to)
{
    if (to <= from)
        return from;
    return std::uniform_int_distribution<int>(from, to)(m_rng);
}

// The draw lies from 0 up to but not including 1, so a chance of 0 does not come true and a chance
// of 1 does.
bool OrderMaker::chance(double p)
{
    return std::uniform_real_distribution<double>(0, 1)(m_rng) < p;
}

// Gives a text of at most the given number of UTF-16 units, mixed from runs of different
// alphabets, signs and awkward sequences. Empty, short and very long texts all occur.
QString OrderMaker::text(int most)
{
    static const QString cyrillic = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    static const QString latin = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    static const QString digits = QStringLiteral("0123456789");
    static const QString punctuation = QStringLiteral(" .,;:-–—!?()[]{}<>/|@#$^&*_+=~№§°×");
    static const QString quotes = QStringLiteral("\"'«»„“”‘’`\\%");
    static const QString spacing = QStringLiteral("\t\n\r \u00a0\u2028\u200b") + QChar(0) + QChar(0x1b);
    static const QString marks = QStringLiteral("\u0301\u0308\u200d\u200e\u202e\ufeff\ufffd");
    static const QString scripts = QStringLiteral("אבגدهو中文日本語한국어ΑΒΓαβγ");
    // These are kept as whole strings, because each takes more than one UTF-16 unit. Picking
    // single QChars from one string, as done for the alphabets above, would tear the pairs apart.
    static const QStringList astral{QStringLiteral("😀"), QStringLiteral("👍🏽"), QStringLiteral("👨‍👩‍👧"),
                                    QStringLiteral("🇷🇺"), QStringLiteral("𝔸"), QStringLiteral("𠀀"),
                                    QStringLiteral("🪑"), QStringLiteral("\U0010FFFD")};
    // Pieces that would change their meaning if they were pasted into SQL, a QString::arg()
    // pattern, a format string or HTML. They have to come back as the plain text they are.
    static const QStringList syntax{QStringLiteral("'; DROP TABLE Customers; --"), QStringLiteral("%1"),
                                    QStringLiteral("%s%n"), QStringLiteral("NULL"), QStringLiteral("\\0"),
                                    QStringLiteral("<b>&amp;</b>"), QStringLiteral("${a}"), QStringLiteral("..\\..")};
    // Of a hundred texts about 6 are empty, 39 have up to 12 characters, 30 up to 80, 17 up to
    // 1000, 6 up to 8000 and 2 reach towards the limit.
    const int r = uniform(0, 99);
    int length = r < 6 ? 0 : r < 45 ? uniform(1, 12) : r < 75 ? uniform(13, 80) : r < 92 ? uniform(81, 1000)
                 : r < 98 ? uniform(1001, 8000) : uniform(8001, most);
    // The bands above take no account of a small limit: text(60) may draw a length of 400, which
    // becomes 60 here.
    length = qMin(length, most);
    QString result;
    result.reserve(length + 16);
    while (result.size() < length) {
        // Weights out of 100: 40 for a Cyrillic word with its space, 15 for Latin letters, 10 for
        // digits, and the rest shared among single signs, emoji and syntax pieces.
        const int pool = uniform(0, 99);
        const int run = uniform(1, 12);
        if (pool < 40) {
            for (int i = 0; i < run; ++i)
                result += cyrillic.at(uniform(0, cyrillic.size() - 1));
            result += QLatin1Char(' ');
        } else if (pool < 55) {
            for (int i = 0; i < run; ++i)
                result += latin.at(uniform(0, latin.size() - 1));
        } else if (pool < 65) {
            for (int i = 0; i < run; ++i)
                result += digits.at(uniform(0, digits.size() - 1));
        } else if (pool < 73) {
            result += punctuation.at(uniform(0, punctuation.size() - 1));
        } else if (pool < 81) {
            result += quotes.at(uniform(0, quotes.size() - 1));
        } else if (pool < 86) {
            result += spacing.at(uniform(0, spacing.size() - 1));
        } else if (pool < 89) {
            result += marks.at(uniform(0, marks.size() - 1));
        } else if (pool < 92) {
            result += scripts.at(uniform(0, scripts.size() - 1));
        } else if (pool < 97) {
            result += astral.at(uniform(0, astral.size() - 1));
        } else {
            result += syntax.at(uniform(0, syntax.size() - 1));
        }
    }
    // The last piece may overshoot the length, and the cut can fall inside a surrogate pair. With
    // a length of 1 and an emoji drawn, one half of the pair is left; it is dropped below and the
    // text ends up empty. A lone half has no UTF-8 form and could not come back unchanged.
    result.truncate(length);
    if (!result.isEmpty() && result.at(result.size() - 1).isHighSurrogate())
        result.chop(1);
    return result;
}

// Writes a number that the cell's kind and range accept, as text to be typed. Most are ordinary
// values; some come from a list of edge values such as the ends of the range, zero or an empty
// text.
QString OrderMaker::number(EditorKind kind, const brv::NumberRange &range)
{
    const bool whole = kind == EditorKind::Integer || kind == EditorKind::Percent;
    // A negative count stands for no fixed number of decimals; the number is then written as
    // storedNumberText() puts it.
    const int decimals = kind == EditorKind::Money ? 2 : kind == EditorKind::Decimal4 ? 4 : whole ? 0 : -1;
    const auto written = [&](double value) {
        return decimals < 0 ? brv::storedNumberText(value) : QString::number(value, 'f', decimals);
    };
    // The bounds are drawn inwards for whole numbers, so rounding cannot leave the range: 0.5 to
    // 9.7 becomes 1 to 9.
    const double least = whole ? std::ceil(range.minimum) : range.minimum;
    const double most = whole ? std::floor(range.maximum) : range.maximum;
    QStringList odd{written(least), written(most)};
    if (least <= 0 && most >= 0)
        odd << QStringLiteral("0") << QStringLiteral("-0");
    // Offered where the kind keeps at least four decimals. With two decimals this value would be
    // rounded to zero.
    if ((decimals < 0 || decimals >= 4) && least <= 0.0001 && most >= 0.0001)
        odd << QStringLiteral("0.0001");
    if (least <= 12.5 && most >= 12.5)
        odd << (whole ? QStringLiteral("12") : QStringLiteral("12.50"));
    if (range.emptyAllowed)
        odd << QString();
    const int r = uniform(0, 9);
    // Ordinary values start at 1 where the range permits, since zero has its place in the list of
    // odd values.
    const double low = qMax(least, 1.0);
    // Cuts the upper end of a band to the range. With 0 to 10, low is 1 and the wished top of 20
    // becomes 10, so the first band gives 1 to 10.
    const auto within = [&](double top) { return qMin(most, qMax(low, top)); };
    // Four draws in ten stay within 20 of the start, and the next three reach up to 3000 when the
    // range begins at zero.
    if (r < 4)
        return written(std::floor(low + uniform(0, int(within(low + 19) - low))));
    if (r < 7)
        return written(std::floor(low + uniform(0, int(within(low + 2999) - low))));
    // Counts in hundredths: a draw of 250 on a low of 1 gives 3.5, written "3.50" for money. Whole
    // kinds pass this by, so three of their ten draws take an odd value instead of one.
    if (r < 9 && !whole)
        return written(low + uniform(0, int((within(low + 5000) - low) * 100)) / 100.0);
    return odd.at(uniform(0, odd.size() - 1));
}

// Creates an order, plays the steps on its form and returns its key, or an empty text with the
// reason in error(). The installation has to be entered, since the order goes into its databases.
QString OrderMaker::make()
{
    // Clears the record of an earlier run. The random generator is not set back, so a second call
    // on a random maker plays a different order.
    m_done.clear();
    m_error.clear();
    // Declared before the form and therefore destroyed after it, so boxes that come up while the
    // form closes are still answered.
    Boxes boxes;
    Context context;
    context.boxes = &boxes;
    context.order = brv::createOrder();
    if (context.order.isEmpty()) {
        m_error = QStringLiteral("no order was made");
        return QString();
    }
    FCustom form(context.order, true);
    form.show();
    context.form = &form;
    const bool done = run(context);
    // The "close" step normally has closed the form by now. This covers a run that broke off
    // earlier or a given list without that step.
    if (form.isVisible())
        form.close();
    // Lets the closing finish first, so that its boxes are in the list before it is read.
    settle();
    // A message box nobody expects says that something was refused or failed.
    for (const QString &seen : qAsConst(boxes.seen)) {
        // The questions whether to keep what was typed, the calculation's closing note, and its
        // refusals of the materials typed at random into the parts.
        if (!seen.startsWith(QStringLiteral("Сохранить?: Сохранить проект?"))
            && !seen.startsWith(QStringLiteral("Сохранить изменения?: Были внесены изменения"))
            && !seen.contains(QStringLiteral("Расчет успешно закончен"))
            && !seen.startsWith(QStringLiteral("Ошибка расчета: ")))
            m_error += QStringLiteral("box: ") + seen + QLatin1Char('\n');
    }
    // An unexpected box counts as a failure even when the steps went through, and its text then
    // stands in error().
    if (!done || !m_error.isEmpty())
        return QString();
    return context.order;
}

bool OrderMaker::run(Context &context)
{
    if (m_random) {
        play(context);
        // The form is closed before the steps below. Those work on the database and the orders
        // list and have no need of the form.
        doStep(context, {QStringLiteral("close")});
        // Now and then a number column of the order's rows holds a number no cell takes typed.
        if (chance(0.15)) {
            static const QList<QPair<const char *, const char *>> columns{
                {"CustomerAccess", "Count"}, {"CustomerItems", "Price"}, {"CustomerNSItemDet", "XD"},
                {"CustomerNSItemDet", "LKr"}, {"CustomerNSItemFurn", "FCount"}};
            // Among them are a number far beyond any cell's range, one so small that a double
            // holds it with reduced precision, and the first whole number past a signed 32-bit
            // integer.
            static const QStringList odd{QStringLiteral("1e300"), QStringLiteral("-1e300"), QStringLiteral("1e15"),
                                         QStringLiteral("4.9e-320"), QStringLiteral("2147483648")};
            const auto &column = columns.at(uniform(0, columns.size() - 1));
            doStep(context, {QStringLiteral("stored"), QLatin1String(column.first), QLatin1String(column.second),
                             odd.at(uniform(0, odd.size() - 1))});
        }
        // Now and then the order's row is edited in the orders list afterwards.
        if (chance(0.25)) {
            for (int n = uniform(1, 3); n > 0; --n) {
                // Seven columns, so the index runs to 6 and has to follow the length of the list.
                // Columns 3 and 10 are given a date below, the others a text.
                const int column = QList<int>{2, 3, 4, 5, 10, 12, 13}.at(uniform(0, 6));
                const QString value = column == 3 || column == 10
                                          ? QDate(2020, 1, 1).addDays(uniform(0, 3000)).toString(QStringLiteral("dd.MM.yyyy"))
                                          : text(32767);
                doStep(context, {QStringLiteral("list"), QString::number(column), value});
            }
        }
        return m_error.isEmpty();
    }
    // Plays a given list. For "items", "group 2", "end", "close" the inner loop gathers "group 2"
    // and stops on "end"; the outer loop then goes on with "close".
    for (int i = 0; i < m_given.size(); ++i) {
        const QStringList given = words(m_given.at(i));
        if (given.value(0) == QLatin1String("items") || given.value(0) == QLatin1String("spec")) {
            // The steps of a window opened modally run inside it, up to its "end".
            QList<QStringList> inner;
            while (++i < m_given.size() && words(m_given.at(i)).value(0) != QLatin1String("end"))
                inner << words(m_given.at(i));
            // openWindow() records the verb and the "end" itself, so the record of a replay has
            // the same form as the list it came from.
            const bool ok = openWindow(context, given.value(0), [&] {
                // A step that fails ends the inner run. Its reason stays in m_error, and
                // openWindow() returns false because of it.
                for (const QStringList &step : qAsConst(inner)) {
                    if (!doStep(context, step))
                        return;
                }
            });
            if (!ok)
                return false;
        } else if (!doStep(context, given)) {
            return false;
        }
    }
    return true;
}

// Opens the non-standard items window ("items") or the Спецификация window ("spec") by its
// button on the order form's page, runs the steps inside it while it is open (it opens
// modally) and closes it, as its user does.
bool OrderMaker::openWindow(Context &context, const QString &verb, const std::function<void()> &body)
{
    if (!m_error.isEmpty())
        return false;
    const bool items = verb == QLatin1String("items");
    // Recorded here because doStep() refuses this verb: a window's steps make sense inside the
    // window alone.
    m_done << archivegen::step({verb});
    // The buttons count from 0, so these are page 2 for the items window and page 4 for the other
    // one. FunctionElem below is clicked once its page is shown.
    QTest::mouseClick(context.form->pageButtons.at(items ? 1 : 3), Qt::LeftButton);
    settle();
    bool opened = false;
    // The click below does not return until the modal window closes, so the work inside has to be
    // queued beforehand. The timer fires in the window's own event loop.
    QTimer::singleShot(0, context.form, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // The casts also check which window came. If another one is active, such as a message box,
        // both pointers stay null, body() is not run and that window is left to Boxes.
        context.items = items ? qobject_cast<FCustomNSItemsFull *>(modal) : nullptr;
        context.spec = items ? nullptr : qobject_cast<FCustomSpec *>(modal);
        opened = context.items || context.spec;
        if (!opened)
            return;
        body();
        // Closing ends the window's event loop, which lets the click that opened it return.
        modal->close();
        settle();
    });
    QTest::mouseClick(context.form->FunctionElem, Qt::LeftButton);
    settle();
    // The window is gone or about to go, so later steps must not find it through the context.
    context.items = nullptr;
    context.spec = nullptr;
    // Written even when the window did not open, so each opening verb in the record has its "end"
    // and a replay finds the right place to go on.
    m_done << archivegen::step({QStringLiteral("end")});
    // An error from a step inside the window is kept, as it tells more than this message.
    if (!opened && m_error.isEmpty())
        m_error = verb + QStringLiteral(": the window did not open");
    return m_error.isEmpty();
}

// ---- random play ------------------------------------------------------------------------

void OrderMaker::play(Context &context)
{
    FCustom *form = context.form;
    // The header: what the workshop writes of its customer and the order.
    const QList<const char *> texts{"Customer", "CustName", "Adress", "Telephone", "Kod", "CustNum", "SalID", "Operator"};
    // The customer is typed in each order. The loop below has the same field in its list and may
    // replace the text, which also tries overwriting.
    doStep(context, {QStringLiteral("field"), QStringLiteral("Customer"), text(32767)});
    for (const char *name : texts) {
        if (chance(0.6))
            doStep(context, {QStringLiteral("field"), QLatin1String(name), text(32767)});
    }
    // The term in working days and the floor are whole numbers, or nothing.
    if (chance(0.6))
        doStep(context, {QStringLiteral("field"), QStringLiteral("FinalDate"),
                         number(EditorKind::Integer, brv::NumberRange::whole(0, 9999).orEmpty())});
    if (chance(0.3))
        doStep(context, {QStringLiteral("field"), QStringLiteral("floorCombo"),
                         number(EditorKind::Integer, brv::NumberRange::whole(0, 999).orEmpty())});
    // Amounts from 0 to 1000 in steps of a hundredth: a draw of 12345 gives 123.45.
    for (const char *name : {"Curs", "Discount", "PredSum", "Obl"}) {
        if (chance(0.4))
            doStep(context, {QStringLiteral("value"), QLatin1String(name), QString::number(uniform(0, 100000) / 100.0)});
    }
    for (const char *name : {"CustDate", "PredDate"}) {
        // Days from 1 January 2020 up to 3000 days later, which is 19 March 2028.
        if (chance(0.4))
            doStep(context, {QStringLiteral("date"), QLatin1String(name),
                             QDate(2020, 1, 1).addDays(uniform(0, 3000)).toString(QStringLiteral("dd.MM.yyyy"))});
    }
    for (const char *name : {"assemblyCombo", "deliveryCombo"}) {
        if (chance(0.3)) {
            auto *combo = form->findChild<QComboBox *>(QLatin1String(name));
            // The last two entries of the list are not chosen: with 5 entries the index runs from
            // 0 to 2. A list of two or fewer is skipped.
            if (combo && combo->count() > 2)
                doStep(context, {QStringLiteral("index"), QLatin1String(name), QString::number(uniform(0, combo->count() - 3))});
        }
    }
    // The order table: modifications, then the library's parameters.
    if (chance(0.5)) {
        doStep(context, {QStringLiteral("mode"), QStringLiteral("1")});
        playTable(context, QStringLiteral("sf2"), 0, uniform(1, 3));
        doStep(context, {QStringLiteral("mode"), QStringLiteral("2")});
        playTable(context, QStringLiteral("sf2"), 0, uniform(1, 4));
    }
    // A design from the editor replaces the non-standard items.
    if (chance(0.35))
        playDesign(context);
    // The pages of the items: articles, non-standard items, long items, accessories, appliances.
    for (int page : {1, 2, 3, 4, 5}) {
        if (!chance(page == 2 ? 0.7 : 0.45))
            continue;
        doStep(context, {QStringLiteral("page"), QString::number(page)});
        // Pages 3 and 5 get no new rows, just edits of the rows they show. The others get one to
        // five rows typed at the end first.
        playTable(context, QStringLiteral("sf1"), page == 3 || page == 5 ? 0 : uniform(1, 5), uniform(1, 12));
        if (page == 2 && chance(0.75))
            playItems(context);
        if (page == 4 && chance(0.4))
            playSpec(context);
    }
    if (chance(0.2))
        doStep(context, {QStringLiteral("page"), QStringLiteral("6")});
    // Comes last, because it reads from the database which items and drawings the steps before it
    // have left.
    playFiles(context);
}

// Edits of a table: `rows` new rows typed at its end, then `edits` cells anywhere.
void OrderMaker::playTable(Context &context, const QString &view, int rows, int edits)
{
    // The last branch takes any other name as the table of the spec window. A table of a window
    // that is not open is null, and nothing is played then.
    QTableView *table = view == QLatin1String("sf1")    ? context.form->tableSf1
                        : view == QLatin1String("sf2")  ? context.form->tableSf2
                        : view == QLatin1String("some") ? (context.items ? context.items->SomeTable : nullptr)
                        : view == QLatin1String("elem") ? (context.items ? context.items->ElemTable : nullptr)
                                                        : (context.spec ? context.spec->Price : nullptr);
    if (!table || !table->model())
        return;
    auto *model = qobject_cast<MyModel *>(table->model());
    auto *delegate = qobject_cast<UniversalDelegate *>(table->itemDelegate());
    if (!model || !delegate)
        return;
    // Worked out anew for each row and edit below, so that columns shown or hidden by an earlier
    // step are taken as they are now.
    auto editable = [&] {
        QList<int> columns;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->editableColumns.contains(c) && !table->isColumnHidden(c))
                columns << c;
        }
        return columns;
    };
    // Chooses a value fitting the cell's kind. A null string means that there is nothing to type
    // and the callers skip the cell, while an empty but not null string is typed and clears it.
    auto valueFor = [&](int row, int column) -> QString {
        switch (delegate->kindOf(model->index(row, column))) {
        case EditorKind::Text:
            return text(32767);
        case EditorKind::ChoiceOrText:
        case EditorKind::Choice: {
            // A name offered by the cell's list (or typed, where the cell takes text).
            const QList<IdName> items = delegate->columnKinds.contains(column)
                                            ? delegate->columnItems.value(column)
                                            : delegate->cellValueLists.value(model->index(row, column));
            // A choice without entries cannot take anything, so it gives null. A cell that also
            // takes text gets a typed one.
            if (items.isEmpty())
                return delegate->kindOf(model->index(row, column)) == EditorKind::Choice ? QString() : text(200);
            if (delegate->kindOf(model->index(row, column)) == EditorKind::ChoiceOrText && chance(0.3))
                return text(200);
            return items.at(uniform(0, items.size() - 1)).name;
        }
        case EditorKind::Integer:
        case EditorKind::Real:
        case EditorKind::Money:
        case EditorKind::Decimal4:
        case EditorKind::Percent: {
            const EditorKind kind = delegate->kindOf(model->index(row, column));
            // The cell's own range where its form sets one, else what the kind takes.
            brv::NumberRange range = kind == EditorKind::Percent ? brv::NumberRange::whole(0, 100)
                                     : kind == EditorKind::Integer
                                         ? brv::NumberRange::whole(0, 999999999).orEmpty()
                                         : brv::NumberRange::real(0, brv::kMostTypedValue, 4);
            // A real number may be left empty by default. A range set for the column or the cell
            // replaces this default whole.
            if (kind == EditorKind::Real)
                range = range.orEmpty();
            // A range set for the whole column goes before one set for the single cell.
            if (delegate->columnRanges.contains(column))
                range = delegate->columnRanges.value(column);
            else if (delegate->cellRanges.contains(model->index(row, column)))
                range = delegate->cellRanges.value(model->index(row, column));
            // Whatever the range says, an empty text is offered to integer and real cells and not
            // to money, four-decimal or percent cells.
            range.emptyAllowed = range.emptyAllowed && (kind == EditorKind::Integer || kind == EditorKind::Real);
            return number(kind, range);
        }
        case EditorKind::Check:
            return QStringLiteral("click");
        case EditorKind::Date:
            return QDate(2020, 1, 1).addDays(uniform(0, 3000)).toString(QStringLiteral("dd.MM.yyyy"));
        default:
            return QString();
        }
    };
    for (int i = 0; i < rows; ++i) {
        const QList<int> columns = editable();
        if (columns.isEmpty() || model->rowCount() == 0)
            return;
        // New rows are typed into the last row of the table. The row number is kept, so the
        // further cells below go into the same row after the table has grown.
        const int row = model->rowCount() - 1;
        const int column = columns.at(uniform(0, columns.size() - 1));
        QString value = valueFor(row, column);
        // A new row needs something typed to come into being, so an empty value is replaced here.
        // The further cells of the row may be left empty.
        if (value.isEmpty())
            value = QStringLiteral("1");
        doStep(context, {QStringLiteral("cell"), view, QString::number(row), QString::number(column), value});
        // A few more cells of the new row.
        for (int more = uniform(0, 4); more > 0 && row < model->rowCount(); --more) {
            const int c = columns.at(uniform(0, columns.size() - 1));
            const QString v = valueFor(row, c);
            if (!v.isNull())
                doStep(context, {QStringLiteral("cell"), view, QString::number(row), QString::number(c), v});
        }
    }
    for (int i = 0; i < edits; ++i) {
        const QList<int> columns = editable();
        if (columns.isEmpty() || model->rowCount() == 0)
            return;
        // The trailing row of a growing table is left to the rows above.
        const int last = model->rowCount() - (rows > 0 && model->rowCount() > 1 ? 2 : 1);
        // With 5 rows in a growing table last is 3, so rows 0 to 3 are edited; in a table without
        // new rows it is 4. One single row is edited in either case.
        const int row = uniform(0, qMax(0, last));
        const int column = columns.at(uniform(0, columns.size() - 1));
        const QString value = valueFor(row, column);
        if (!value.isNull())
            doStep(context, {QStringLiteral("cell"), view, QString::number(row), QString::number(column), value});
    }
}

void OrderMaker::playItems(Context &context)
{
    // One row alone is taken as the empty row at the end, which leaves no item to open the window
    // for.
    if (!context.form->itemModel || context.form->itemModel->rowCount() <= 1)
        return;
    openWindow(context, QStringLiteral("items"), [&] {
        const int items = context.items->itemModel->rowCount();
        if (items == 0) {
            // No item of the catalogue's library: what the groups offer then.
            for (int k = uniform(0, 2); k > 0; --k) {
                doStep(context, {QStringLiteral("group"), QString::number(uniform(2, 8))});
                playTable(context, QStringLiteral("some"), uniform(0, 2), uniform(0, 2));
            }
            return;
        }
        if (chance(0.3))
            doStep(context, {QStringLiteral("calc")});
        // Up to three visits, each with a freshly drawn item, so the same item may be visited
        // again and its earlier entries edited.
        for (int n = uniform(1, qMin(items, 3)); n > 0; --n) {
            doStep(context, {QStringLiteral("item"), QString::number(uniform(0, items - 1))});
            for (int k = uniform(1, 4); k > 0; --k) {
                const int group = uniform(1, 8);
                doStep(context, {QStringLiteral("group"), QString::number(group)});
                if (group == 6) {
                    // Drawings, now and then two of one number.
                    for (int d = uniform(1, 3); d > 0; --d) {
                        // Taken before the number is typed, so that the text in column 4 goes into
                        // the same row as the number in column 3, even when a new empty row has
                        // followed.
                        const int row = context.items->tableModel->rowCount() - 1;
                        // A number typed, now and then cleared, zero or the largest a drawing's
                        // number takes (one below zero or past it is refused as it is typed).
                        const QStringList numbers{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                                  QStringLiteral("1"), QStringLiteral(""), QStringLiteral("0"),
                                                  QStringLiteral("-0"), QStringLiteral("999 999 999")};
                        doStep(context, {QStringLiteral("cell"), QStringLiteral("some"), QString::number(row),
                                         QStringLiteral("3"), numbers.at(uniform(0, numbers.size() - 1))});
                        if (chance(0.7))
                            doStep(context, {QStringLiteral("cell"), QStringLiteral("some"), QString::number(row),
                                             QStringLiteral("4"), text(300)});
                    }
                } else {
                    // Groups 3, 4, 5 and 7 get new rows here, as 6 is handled above. Groups 1, 2
                    // and 8 get edits of existing rows.
                    const bool growing = group >= 3 && group <= 7;
                    playTable(context, QStringLiteral("some"), growing ? uniform(0, 3) : 0, uniform(0, 5));
                }
            }
            if (chance(0.3))
                playTable(context, QStringLiteral("elem"), 0, uniform(1, 3));
        }
    });
}

void OrderMaker::playSpec(Context &context)
{
    // No new rows are typed in this table, just one to six edits.
    openWindow(context, QStringLiteral("spec"), [&] { playTable(context, QStringLiteral("spec"), 0, uniform(1, 6)); });
}

void OrderMaker::playDesign(Context &context)
{
    // Objects of the library's prototypes and of the shared ones, with parameter values and
    // the user attributes the designer gave them.
    QJsonArray objects;
    // Pairs of a prototype's key and its library. writeDesign() looks up the parameters by the
    // key.
    const QList<QPair<int, const char *>> prototypes{{10, "kupe"}, {1, "share"}, {2, "share"}, {3, "share"},
                                                      {4, "share"}, {5, "share"}};
    // Now and then a whole flat of furniture.
    for (int n = chance(0.05) ? uniform(50, 150) : uniform(1, 5); n > 0; --n) {
        const auto &proto = prototypes.at(uniform(0, prototypes.size() - 1));
        QJsonObject object;
        object.insert(QStringLiteral("proto"), proto.first);
        object.insert(QStringLiteral("lib"), QLatin1String(proto.second));
        object.insert(QStringLiteral("top"), uniform(0, 1));
        QJsonArray attributes;
        for (int a = uniform(0, 4); a > 0; --a) {
            // Names as the designer gives them; values now and then far longer than a field.
            const QString value = chance(0.1) ? text(32767).repeated(uniform(1, 8)) : text(2000);
            attributes.append(QJsonArray{text(60), value});
        }
        object.insert(QStringLiteral("attributes"), attributes);
        // Three values are enough for any number of parameters, since writeDesign() goes round
        // them.
        object.insert(QStringLiteral("values"), QJsonArray{uniform(100, 3000), uniform(100, 3000), uniform(100, 800)});
        objects.append(object);
    }
    // The whole design goes into the step as one word of compact JSON, so a replay needs nothing
    // but the step.
    doStep(context, {QStringLiteral("design"), QString::fromUtf8(QJsonDocument(objects).toJson(QJsonDocument::Compact))});
}

void OrderMaker::playFiles(Context &context)
{
    // The name keeps {order} as a placeholder, because a replay makes an order with another key.
    // The words in the braces are evaluated from left to right, so the size is drawn before the
    // seed in each run.
    if (chance(0.7))
        doStep(context, {QStringLiteral("file"), QStringLiteral("{order}.xml"), QString::number(uniform(0, 200000)),
                         QString::number(m_rng())});
    for (const char *view : {"1", "2"}) {
        if (chance(0.4)) {
            const char *suffixes[] = {".jpg", ".svg", ".png"};
            doStep(context, {QStringLiteral("file"), QLatin1String(view) + QStringLiteral("_{order}")
                                                         + QLatin1String(suffixes[uniform(0, 2)]),
                             QString::number(uniform(0, 50000)), QString::number(m_rng())});
        }
    }
    // The drawings the editor drew for the items, by the numbers of their rows.
    QSqlQuery query(mainConnection());
    // DISTINCT because two drawings of an item may share a number, and both would then mean the
    // same file.
    query.prepare(QStringLiteral("SELECT DISTINCT i.CustomNSItemID, d.DrwNum FROM CustomerNSItemDrw d JOIN CustomerNSItems i "
                                 "ON i.CustomNSItemID = d.CustomNSItemID WHERE i.CustomID = ? AND d.DrwNum IS NOT NULL"));
    query.addBindValue(context.order);
    QList<QPair<qint64, qint64>> drawings;
    if (query.exec()) {
        while (query.next())
            drawings << qMakePair(query.value(0).toLongLong(), query.value(1).toLongLong());
    }
    QList<qint64> keys;
    QSqlQuery items(mainConnection());
    items.prepare(QStringLiteral("SELECT CustomNSItemID FROM CustomerNSItems WHERE CustomID = ? ORDER BY CustomNSItemID"));
    items.addBindValue(context.order);
    if (items.exec()) {
        while (items.next())
            keys << items.value(0).toLongLong();
    }
    // An item is named by its place among the order's keys. With keys 41, 44 and 50, drawing 2 of
    // item 44 becomes "P{item:1}_2.svg", and the "file" step turns that back into "P44_2.svg" for
    // the keys of its own run.
    for (const auto &drawing : qAsConst(drawings)) {
        if (chance(0.7))
            doStep(context, {QStringLiteral("file"),
                             QStringLiteral("P{item:%1}_%2.svg").arg(keys.indexOf(drawing.first)).arg(drawing.second),
                             QString::number(uniform(0, 30000)), QString::number(m_rng())});
    }
}

// ---- doing a step -----------------------------------------------------------------------

namespace {

// Null stands for an unknown name and for a table whose window is not open; the "cell" step
// reports both as a failure.
QTableView *viewOf(FCustom *form, FCustomNSItemsFull *items, FCustomSpec *spec, const QString &name)
{
    if (name == QLatin1String("sf1"))
        return form->tableSf1;
    if (name == QLatin1String("sf2"))
        return form->tableSf2;
    if (name == QLatin1String("some"))
        return items ? items->SomeTable : nullptr;
    if (name == QLatin1String("elem"))
        return items ? items->ElemTable : nullptr;
    if (name == QLatin1String("spec"))
        return spec ? spec->Price : nullptr;
    return nullptr;
}

// Pastes a text into a line field as a user does: what was there selected and replaced, the
// field's own rules (its length, its validator) applied.
void paste(QLineEdit *edit, const QString &text)
{
    // insert() lets the field's validator judge the result, which setText() would pass by.
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        edit->del();
    else
        edit->insert(text);
}

// Types a value into a cell through its editor and commits it with Enter; a choice is picked
// by its text, a check cell clicked.
QString editCell(QTableView *view, int row, int column, const QString &value)
{
    // Returns a text just for a cell that does not exist. A cell that takes nothing gives an empty
    // text like a finished edit, since a user could try the same without harm.
    auto *model = view->model();
    auto *delegate = qobject_cast<UniversalDelegate *>(view->itemDelegate());
    // An empty table, with no row to type into, takes nothing.
    if (model->rowCount() == 0)
        return QString();
    if (row < 0 || row >= model->rowCount() || column < 0 || column >= model->columnCount())
        return QStringLiteral("no cell %1,%2").arg(row).arg(column);
    const QModelIndex index = model->index(row, column);
    const EditorKind kind = delegate ? delegate->kindOf(index) : EditorKind::Text;
    // Check cells are let through without the editable flag, because they are toggled with a key
    // and need no editor.
    if (!(model->flags(index) & Qt::ItemIsEditable) && kind != EditorKind::Check)
        return QString(); // a cell that takes nothing typed
    if (kind == EditorKind::Check) {
        // The space key ticks or unticks the current cell, as a click in its box does.
        view->setCurrentIndex(index);
        view->scrollTo(index);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Space);
        settle();
        return QString();
    }
    view->setCurrentIndex(index);
    view->scrollTo(index);
    QWidget *editor = nullptr;
    // Qt places a cell's editor directly in the viewport. The test for visibility passes over an
    // editor that is closed but not yet deleted.
    auto find = [view]() -> QWidget * {
        for (QWidget *w : view->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->isVisible() && (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
                                   || qobject_cast<QAbstractSpinBox *>(w)))
                return w;
        }
        return nullptr;
    };
    // Making the cell current can already have opened its editor, depending on the view's edit
    // triggers. edit() is called when none is found.
    editor = find();
    if (!editor) {
        view->edit(index);
        editor = find();
    }
    if (!editor)
        return QString(); // a cell without an editor takes nothing
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const int position = combo->findText(value);
        if (position >= 0) {
            combo->setCurrentIndex(position);
            // setCurrentIndex() does not emit textActivated(), which Qt keeps for choices made by
            // a user, so it is emitted here for the code that listens to it.
            emit combo->textActivated(value);
        } else if (combo->isEditable()) {
            paste(combo->lineEdit(), value);
        }
        QTest::keyClick(combo, Qt::Key_Return);
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(editor)) {
        if (QLineEdit *edit = spin->findChild<QLineEdit *>())
            paste(edit, value);
        QTest::keyClick(spin, Qt::Key_Return);
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        paste(edit, value);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    settle();
    // Moving to column 0, or to column 1 when the cell itself is in column 0, makes the view
    // commit and close the editor.
    if (find()) {
        // An editor that stays open is closed as leaving the cell closes it.
        view->setCurrentIndex(model->index(row, column == 0 ? 1 : 0));
        settle();
    }
    return QString();
}

// The order's non-standard items by their keys, ascending.
QList<qint64> itemKeys(const QString &order)
{
    // The place in this list is the item's name across installations: {item:N} in file steps and
    // I0, I1 in images both count in it. The ascending order must therefore stay the same as in
    // playFiles().
    QList<qint64> keys;
    QSqlQuery items(mainConnection());
    items.prepare(QStringLiteral("SELECT CustomNSItemID FROM CustomerNSItems WHERE CustomID = ? ORDER BY CustomNSItemID"));
    items.addBindValue(order);
    if (items.exec()) {
        while (items.next())
            keys << items.value(0).toLongLong();
    }
    return keys;
}

// The result database the editor writes when a design is saved: the objects of prototypes
// with their parameters, and their user attributes.
QString writeDesign(const QString &file, const QJsonArray &objects)
{
    const QString connection = QStringLiteral("archivegen-design");
    QString problem;
    {
        // A result left by an earlier design step of the same order is removed, or the tables
        // could not be created anew. The enclosing block ends the life of the connection object
        // and its queries before removeDatabase() is called, as Qt requires.
        QFile::remove(file);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        if (!db.open())
            return QStringLiteral("the design could not be written");
        QSqlQuery q(db);
        for (const char *sql : {"CREATE TABLE ExpProto(ObjID INTEGER, LibName TEXT, ProtoID INTEGER, Position INTEGER,"
                                "Top INTEGER, ParID INTEGER, ParValue REAL);",
                                "CREATE TABLE ExpProtoData(Position INTEGER, ObjType INTEGER, Article TEXT, LongsType "
                                "INTEGER, Length INTEGER, PlaceType INTEGER, UNITCODE INTEGER, ELEMNAME TEXT,GROUPID "
                                "INTEGER, PRICEID INTEGER, XUNIT REAL, YUNIT REAL, ZUNIT REAL,KONSKOD INTEGER, PROPCOD "
                                "INTEGER, NUnit INTEGER, ULAYERS INTEGER);",
                                "CREATE TABLE ExpProtoUserData(ObjID INTEGER, ParamName TEXT, ParamValue TEXT);"}) {
            // The work goes on after an error, and the last one is returned. The caller treats any
            // text as a failure.
            if (!q.exec(QString::fromLatin1(sql)))
                problem = q.lastError().text();
        }
        // One transaction for all rows, as SQLite would otherwise commit each insert by itself,
        // which is slow for a design of 150 objects.
        db.transaction();
        for (int n = 0; n < objects.size(); ++n) {
            const QJsonObject object = objects.at(n).toObject();
            // The parameters come from the main connection, while the rows are written to the
            // design's own file.
            const int proto = object.value(QStringLiteral("proto")).toInt();
            // The prototype's parameters in their order, each given a value of the design.
            QSqlQuery parameters(mainConnection());
            parameters.prepare(QStringLiteral("SELECT ParID FROM ProtoPar WHERE ProtoID = ? ORDER BY ParSort"));
            parameters.addBindValue(proto);
            QList<int> parIds;
            if (parameters.exec()) {
                while (parameters.next())
                    parIds << parameters.value(0).toInt();
            }
            // A prototype without parameters still needs a row to appear in the design, so it gets
            // one with parameter 0.
            if (parIds.isEmpty())
                parIds << 0;
            const QJsonArray values = object.value(QStringLiteral("values")).toArray();
            // The values are used in turn: five parameters and three values give the first,
            // second, third, first and second. The design has to bring at least one value, since
            // the remainder is taken by their number.
            for (int p = 0; p < parIds.size(); ++p) {
                q.prepare(QStringLiteral("INSERT INTO ExpProto VALUES (?, ?, ?, ?, ?, ?, ?)"));
                // The order follows the columns of ExpProto. ObjID counts from 0 and Position from
                // 1, so the first object has 0 and 1.
                for (const QVariant &v : {QVariant(n), QVariant(object.value(QStringLiteral("lib")).toString()), QVariant(proto),
                                          QVariant(n + 1), QVariant(object.value(QStringLiteral("top")).toInt()),
                                          QVariant(parIds.at(p)), QVariant(values.at(p % values.size()).toDouble())})
                    q.addBindValue(v);
                if (!q.exec())
                    problem = q.lastError().text();
            }
            // Each attribute is a pair of name and value, tied to its object by the same n as the
            // rows above.
            for (const QJsonValue &attribute : object.value(QStringLiteral("attributes")).toArray()) {
                q.prepare(QStringLiteral("INSERT INTO ExpProtoUserData VALUES (?, ?, ?)"));
                q.addBindValue(n);
                q.addBindValue(attribute.toArray().at(0).toString());
                q.addBindValue(attribute.toArray().at(1).toString());
                if (!q.exec())
                    problem = q.lastError().text();
            }
        }
        db.commit();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return problem;
}

} // namespace

// Plays one step and records it. It returns false with the reason in m_error, and after that each
// further step is refused, so the first failure is the one reported.
bool OrderMaker::doStep(Context &context, const QStringList &step)
{
    if (!m_error.isEmpty())
        return false;
    const QString verb = step.value(0);
    // Recorded before it is played, so the failing step is the last one in the record.
    m_done << archivegen::step(step);
    FCustom *form = context.form;
    auto fail = [this, &step](const QString &why) {
        m_error = QStringLiteral("%1: %2").arg(archivegen::step(step), why);
        return false;
    };
    // Counts the words of each step, so a design's JSON weighs in as a whole.
    for (const QString &word : step)
        m_longest = qMax(m_longest, int(word.size()));

    if (verb == QLatin1String("field")) {
        QWidget *widget = form->findChild<QWidget *>(step.value(1));
        QLineEdit *edit = qobject_cast<QLineEdit *>(widget);
        // A list that cannot be typed into has no line edit, and the step then fails like one with
        // an unknown name.
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            edit = combo->lineEdit();
        if (!edit)
            return fail(QStringLiteral("no field"));
        paste(edit, step.value(2));
        settle();
    } else if (verb == QLatin1String("value")) {
        auto *spin = form->findChild<QAbstractSpinBox *>(step.value(1));
        // The cast of a null pointer is null, so a missing field and one of another type both end
        // in the failure below.
        if (auto *real = qobject_cast<QDoubleSpinBox *>(spin))
            real->setValue(step.value(2).toDouble());
        else if (auto *whole = qobject_cast<QSpinBox *>(spin))
            whole->setValue(step.value(2).toInt());
        else
            return fail(QStringLiteral("no number field"));
    } else if (verb == QLatin1String("date")) {
        auto *date = form->findChild<QDateEdit *>(step.value(1));
        if (!date)
            return fail(QStringLiteral("no date field"));
        date->setDate(QDate::fromString(step.value(2), QStringLiteral("dd.MM.yyyy")));
    } else if (verb == QLatin1String("index")) {
        auto *combo = form->findChild<QComboBox *>(step.value(1));
        if (!combo)
            return fail(QStringLiteral("no list"));
        const int index = step.value(2).toInt();
        combo->setCurrentIndex(index);
        // Setting the index does not emit activated(), which Qt keeps for a user's choice, so the
        // form is told here.
        emit combo->activated(index);
        settle();
    } else if (verb == QLatin1String("page")) {
        const int page = step.value(1).toInt();
        if (page < 1 || page > form->pageButtons.size())
            return fail(QStringLiteral("no page"));
        QTest::mouseClick(form->pageButtons.at(page - 1), Qt::LeftButton);
        settle();
    } else if (verb == QLatin1String("mode")) {
        QTest::mouseClick(step.value(1) == QLatin1String("1") ? form->Swp1 : form->Swp2, Qt::LeftButton);
        settle();
    } else if (verb == QLatin1String("cell")) {
        QTableView *view = viewOf(form, context.items, context.spec, step.value(1));
        if (!view)
            return fail(QStringLiteral("no table"));
        const QString problem = editCell(view, step.value(2).toInt(), step.value(3).toInt(), step.value(4));
        if (!problem.isEmpty())
            return fail(problem);
    } else if (verb == QLatin1String("items") || verb == QLatin1String("spec") || verb == QLatin1String("end")) {
        // These verbs are handled by run() and openWindow(). Here they mean a list with an "end"
        // or a nested window out of place.
        return fail(QStringLiteral("a window's steps out of their window"));
    } else if (verb == QLatin1String("item")) {
        if (!context.items)
            return fail(QStringLiteral("no items window"));
        const int row = step.value(1).toInt();
        if (row < 0 || row >= context.items->itemModel->rowCount())
            return fail(QStringLiteral("no item row"));
        context.items->ElemTable->setCurrentIndex(context.items->itemModel->index(row, 6));
        settle();
    } else if (verb == QLatin1String("group")) {
        if (!context.items)
            return fail(QStringLiteral("no items window"));
        const int group = step.value(1).toInt();
        if (group < 1 || group > 8)
            return fail(QStringLiteral("no group"));
        QTest::mouseClick(context.items->groupButtons.at(group - 1), Qt::LeftButton);
        settle();
    } else if (verb == QLatin1String("calc")) {
        if (!context.items)
            return fail(QStringLiteral("no items window"));
        // The items are ticked before the calculation is started.
        context.items->CheckAll();
        QTest::mouseClick(context.items->runCalc, Qt::LeftButton);
        settle();
    } else if (verb == QLatin1String("design")) {
        // Text that is not a JSON array gives an empty one, and the design is then written without
        // objects.
        const QJsonArray objects = QJsonDocument::fromJson(step.value(1).toUtf8()).array();
        const QString problem = writeDesign(brv::custPrjPath() + context.order + QStringLiteral(".db"), objects);
        if (!problem.isEmpty())
            return fail(problem);
        // What the form does when the editor it started ends.
        QMetaObject::invokeMethod(form, "afterRunBrelvik", Q_ARG(int, 0), Q_ARG(QProcess::ExitStatus, QProcess::NormalExit));
        settle();
        // The form shows its items as the design left them.
        QTest::mouseClick(form->pageButtons.at(5), Qt::LeftButton);
        settle();
    } else if (verb == QLatin1String("file")) {
        QString name = step.value(1);
        name.replace(QLatin1String("{order}"), context.order);
        // The pattern accepts a minus sign, because playFiles() writes -1 when it does not find
        // the item among the keys. Such a step is passed over below.
        static const QRegularExpression item(QStringLiteral("\\{item:(-?\\d+)\\}"));
        const QRegularExpressionMatch match = item.match(name);
        if (match.hasMatch()) {
            // The keys are read when the step is played, so the place in the name is matched with
            // the items of this very order.
            const QList<qint64> keys = itemKeys(context.order);
            const int at = match.captured(1).toInt();
            if (at < 0 || at >= keys.size())
                return true; // the item is gone: the editor drew nothing for it
            name.replace(match.captured(0), QString::number(keys.at(at)));
        }
        QFile file(brv::custPrjPath() + name);
        const QByteArray bytes = fileBytes(step.value(2).toInt(), step.value(3).toUInt());
        // A short write counts as a failure too; otherwise the order would be made with a file
        // that is not the one the step names.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return fail(QStringLiteral("the file could not be written"));
    } else if (verb == QLatin1String("list")) {
        // A cell of the order's row in the orders list, stored when the list closes.
        FCustomsList list;
        list.show();
        MyModel *model = list.model();
        // The model loads its rows in portions. Without fetching the rest, an order far down the
        // list would not be found.
        while (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
        int row = -1;
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->data(model->index(r, 0), Qt::EditRole).toString() == context.order)
                row = r;
        }
        if (row < 0)
            return fail(QStringLiteral("the order is not listed"));
        // The list is closed before the result is looked at, so it does not stay open when the
        // edit failed.
        const QString problem = editCell(list.tableView, row, step.value(1).toInt(), step.value(2));
        list.close();
        settle();
        if (!problem.isEmpty())
            return fail(problem);
    } else if (verb == QLatin1String("stored")) {
        // A number the order's rows hold without anyone typing it (another installation, an
        // older program or a repair wrote it): written into the column of every row of the
        // order in that table. A typed cell refuses such a number; the archive must carry it.
        static const QRegularExpression name(QStringLiteral("^[A-Za-z]+$"));
        bool number = false;
        // Read with the C locale, so that "1e300" and the decimal point mean the same whatever the
        // system's language.
        const double value = QLocale::c().toDouble(step.value(3), &number);
        // Table and column names cannot be bound as parameters and go into the statement as text,
        // so nothing but Latin letters is let through. The value and the order are bound.
        if (!name.match(step.value(1)).hasMatch() || !name.match(step.value(2)).hasMatch() || !number)
            return fail(QStringLiteral("no table, column or number"));
        QSqlQuery query(mainConnection());
        query.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE CustomID = ?").arg(step.value(1), step.value(2)));
        query.addBindValue(value);
        query.addBindValue(context.order.toLongLong());
        // An order without rows in that table is no error: the update succeeds and changes
        // nothing.
        if (!query.exec())
            return fail(query.lastError().text());
    } else if (verb == QLatin1String("close")) {
        QTest::mouseClick(form->exitButton, Qt::LeftButton);
        settle();
    } else {
        return fail(QStringLiteral("unknown step"));
    }
    return true;
}

// ---- images -----------------------------------------------------------------------------

OrderImage imageOf(qint64 order)
{
    // Describes an order in a form that two installations can share. Keys differ after an import,
    // so the order is written as O, items by their place, and the other tables' own keys are left
    // out.
    OrderImage image;
    const QList<qint64> items = itemKeys(QString::number(order));
    // Items 41 and 44 in one installation and 7 and 8 in the other both become I0 and I1. A key
    // that is not among the order's items is written out, so a broken reference shows up.
    auto itemName = [&items](const QVariant &key) {
        if (key.isNull())
            return QStringLiteral("∅");
        const int at = items.indexOf(key.toLongLong());
        return at < 0 ? QStringLiteral("item of no item of the order %1").arg(key.toString()) : QStringLiteral("I%1").arg(at);
    };
    QSqlDatabase db = mainConnection();
    for (const QString &table : brv::orderTableNames()) {
        QStringList columns;
        {
            QSqlQuery info(db);
            info.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
            while (info.next())
                columns << info.value(0).toString();
        }
        // Taken to be the first column of the table.
        const QString own = columns.value(0); // the table's own key
        QStringList selected;
        // Each column is selected twice, its type before its value, so column c has its type at 2c
        // and its value at 2c + 1.
        for (const QString &column : qAsConst(columns))
            selected << QStringLiteral("typeof(%1), %1").arg(column);
        QSqlQuery rows(db);
        rows.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE CustomID = ?").arg(selected.join(QLatin1Char(',')), table));
        rows.addBindValue(order);
        if (!rows.exec()) {
            // The failure becomes a row of the image, so it appears in a comparison and is not
            // passed over in silence.
            image.rows << QStringLiteral("%1: %2").arg(table, rows.lastError().text());
            continue;
        }
        while (rows.next()) {
            QStringList cells;
            for (int c = 0; c < columns.size(); ++c) {
                const QString &column = columns.at(c);
                const QVariant value = rows.value(2 * c + 1);
                // The two named keys are tested before the table's own key is left out. So a row
                // keeps its item's place even in a table where CustomNSItemID is the first column.
                if (column == QLatin1String("CustomID"))
                    cells << QStringLiteral("CustomID=O");
                else if (column == QLatin1String("CustomNSItemID"))
                    cells << QStringLiteral("CustomNSItemID=") + itemName(value);
                else if (column != own)
                    cells << column + QLatin1Char('=') + storedValue(value, rows.value(2 * c).toString());
            }
            image.rows << table + QStringLiteral(": ") + cells.join(QStringLiteral(" | "));
        }
    }
    // The query promises no order and the keys that could give one are gone, so the rows are
    // sorted to be the same for the same contents.
    image.rows.sort();
    const QString key = QString::number(order);
    for (const QString &name : orderFiles(key)) {
        QFile file(brv::custPrjPath() + name);
        file.open(QIODevice::ReadOnly);
        QString general = name;
        // For an item at place 1 with key 44, "P44_2.svg" becomes "P{I1}_2.svg". Other names have
        // the order's key replaced: for order 57, "57.xml" becomes "{order}.xml" and "1_57.jpg"
        // becomes "1_{order}.jpg".
        static const QRegularExpression drawing(QStringLiteral("^P(\\d+)_(.*)$"));
        const QRegularExpressionMatch match = drawing.match(name);
        if (match.hasMatch())
            general = QStringLiteral("P{%1}_%2").arg(itemName(match.captured(1).toLongLong()), match.captured(2));
        else
            general.replace(QRegularExpression(QStringLiteral("(^|_)%1(\\.)").arg(key)), QStringLiteral("\\1{order}\\2"));
        image.files.insert(general, file.readAll());
    }
    return image;
}

// Returns the differences as lines of text, or an empty text when none are found.
QString difference(const OrderImage &from, const OrderImage &to)
{
    QStringList said;
    auto shown = [](const QString &row) { return row.size() > 300 ? row.left(300) + QStringLiteral("…") : row; };
    // The search asks whether a row is there at all. Two equal rows that come back as one pass it
    // and are caught by the comparison of the counts below.
    for (const QString &row : from.rows) {
        if (!to.rows.contains(row))
            said << QStringLiteral("lost: ") + shown(row);
        // Keeps the message readable: lost rows stop at seven lines, and new rows stop once there
        // are thirteen in all.
        if (said.size() > 6)
            break;
    }
    for (const QString &row : to.rows) {
        if (!from.rows.contains(row))
            said << QStringLiteral("new: ") + shown(row);
        if (said.size() > 12)
            break;
    }
    if (from.rows.size() != to.rows.size())
        said << QStringLiteral("rows: %1 and %2").arg(from.rows.size()).arg(to.rows.size());
    for (auto it = from.files.constBegin(); it != from.files.constEnd(); ++it) {
        if (!to.files.contains(it.key()))
            said << QStringLiteral("file lost: ") + it.key();
        else if (to.files.value(it.key()) != it.value())
            said << QStringLiteral("file changed: ") + it.key();
    }
    for (auto it = to.files.constBegin(); it != to.files.constEnd(); ++it) {
        if (!from.files.contains(it.key()))
            said << QStringLiteral("file new: ") + it.key();
    }
    return said.join(QLatin1Char('\n'));
}

QList<qint64> orderKeys()
{
    // Ascending, as carry() relies on when it pairs loaded orders with those it made.
    QList<qint64> keys;
    QSqlQuery query(mainConnection());
    if (query.exec(QStringLiteral("SELECT CustomID FROM Customers ORDER BY CustomID"))) {
        while (query.next())
            keys << query.value(0).toLongLong();
    }
    return keys;
}

void removeOrders(const QList<qint64> &orders)
{
    for (qint64 order : orders) {
        const QString key = QString::number(order);
        // The file names are asked for before the rows are deleted, while the order's items are
        // still there.
        const QStringList files = orderFiles(key);
        // If the rows cannot be deleted the files stay as well, so the order is not left without
        // them.
        if (!brv::execSqlBatch(brv::orderDeleteSql(key), brv::settingsDbPath()))
            continue;
        for (const QString &file : files)
            QFile::remove(brv::custPrjPath() + file);
    }
}

// ---- the orders list --------------------------------------------------------------------

namespace {

// Presses a button of the orders list that asks for an archive, names it in the file dialog
// and closes every box that follows with Ok; the titles and texts of the boxes, then closes the list.
QStringList throughButton(FCustomsList &list, QPushButton *button, const QString &archive)
{
    // The answers are set up before the click, because the click does not return until the dialogs
    // it opens are done.
    brvtest::DialogAnswerer answers;
    answers.file(archive).always(QMessageBox::Ok);
    QTest::mouseClick(button, Qt::LeftButton);
    QStringList seen;
    for (const auto &box : answers.seen())
        seen << box.title + QStringLiteral(": ") + box.text;
    list.close();
    return seen;
}

} // namespace

QStringList exportThroughList(const QList<qint64> &orders, const QString &archive)
{
    FCustomsList list;
    list.show();
    MyModel *model = list.model();
    // Orders in portions not yet loaded could not be ticked, so the whole list is fetched first.
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    for (int row = 0; row < model->rowCount(); ++row) {
        // Column 0 holds the order's key. A wanted order that is not in the list is passed over
        // here, and the comparison after the import finds it missing.
        if (orders.contains(model->data(model->index(row, 0), Qt::EditRole).toLongLong())) {
            // "Выб." ticked from the keyboard, as a click in its box ticks it.
            const QModelIndex check = model->index(row, 1);
            list.tableView->setCurrentIndex(check);
            list.tableView->scrollTo(check);
            list.tableView->setFocus();
            QTest::keyClick(list.tableView, Qt::Key_Space);
        }
    }
    return throughButton(list, list.RunExp, archive);
}

QStringList importThroughList(const QString &archive)
{
    FCustomsList list;
    list.show();
    return throughButton(list, list.RunImp, archive);
}

// ---- carrying orders -------------------------------------------------------------------

Carrier::Carrier(Installation &from, Installation &to) : m_from(from), m_to(to) {}

QString Carrier::summary() const
{
    QStringList covered;
    // Gives pairs such as "CustomerItems 12": a table or kind of file and how many rows or files
    // of it were carried.
    for (auto it = m_covered.constBegin(); it != m_covered.constEnd(); ++it)
        covered << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    return QStringLiteral("%1 orders carried, the longest text typed %2 characters; %3")
        .arg(m_orders)
        .arg(m_longest)
        .arg(covered.join(QStringLiteral(", ")));
}

QString Carrier::stepsOf(const OrderMaker &maker)
{
    // Numbers the files within one process, so several failures do not overwrite each other's
    // steps.
    static int written = 0;
    // On Unix this folder follows TMPDIR, which enter() sets, so the file lands in the temporary
    // folder of the installation entered last.
    const QString file = QDir::temp().filePath(QStringLiteral("archive-roundtrip-steps-%1.txt").arg(++written));
    QFile out(file);
    // The lines are percent-encoded, so they are plain ASCII and Latin-1 loses nothing. Read back
    // line by line, they can be given to an OrderMaker to repeat the order.
    if (out.open(QIODevice::WriteOnly))
        out.write(maker.steps().join(QLatin1Char('\n')).toLatin1());
    QStringList shown;
    for (const QString &s : maker.steps())
        shown << readable(s);
    return shown.join(QLatin1Char('\n')) + QStringLiteral("\n(the steps whole: %1)").arg(file);
}

// Carries one round of orders and returns an empty text, or a description of the first thing that
// went wrong. A given holds is a query that must find a row among the orders made, so a round
// cannot pass without the case it is meant for.
QString Carrier::carry(QList<OrderMaker> &makers, const QString &holds)
{
    const QString archive = m_archives.filePath(QStringLiteral("round-%1.zip").arg(++m_round));
    if (!m_from.enter())
        return m_from.problem();
    QList<qint64> made;
    QList<OrderImage> images;
    for (int i = 0; i < makers.size(); ++i) {
        const QString key = makers[i].make();
        if (key.isEmpty()) {
            // The other installation could not be entered properly while this one is current, so
            // it is left on the early returns too.
            m_from.leave();
            return QStringLiteral("order %1 was not made: %2\nsteps:\n%3").arg(i).arg(makers[i].error(), stepsOf(makers[i]));
        }
        made << key.toLongLong();
    }
    // Taken before the export and before the orders are removed, so they show what the archive
    // should carry.
    for (qint64 key : qAsConst(made))
        images << imageOf(key);
    if (!holds.isEmpty()) {
        QSqlQuery query(QSqlDatabase::database(brv::settingsDbPath(), false));
        if (!query.exec(holds) || !query.next()) {
            m_from.leave();
            return QStringLiteral("the orders made hold nothing of: ") + holds;
        }
    }
    for (int i = 0; i < makers.size(); ++i) {
        m_longest = qMax(m_longest, makers[i].longestText());
        // The part before the first colon is the table's name, so each row counts for its table.
        for (const QString &row : images.at(i).rows)
            ++m_covered[row.section(QLatin1Char(':'), 0, 0)];
        // Drawings begin with P and project files with the {order} placeholder; what is left, such
        // as "1_{order}.jpg", counts as a picture.
        for (const QString &file : images.at(i).files.keys())
            ++m_covered[file.startsWith(QLatin1Char('P')) ? QStringLiteral("drawing files")
                        : file.startsWith(QLatin1Char('{')) ? QStringLiteral("project files") : QStringLiteral("pictures")];
    }
    m_orders += makers.size();
    const QStringList exported = exportThroughList(made, archive);
    // The lists stay short: the orders carried go, in the other installation those of the
    // round before (the next import finds some orders there, with their keys and numbers).
    removeOrders(made);
    m_from.leave();
    // Called when there is a failure to report, because stepsOf() writes a file for each order.
    auto stepsOfAll = [&makers, this] {
        QStringList all;
        for (int i = 0; i < makers.size(); ++i)
            all << QStringLiteral("order %1:").arg(i) << stepsOf(makers[i]);
        return all.join(QLatin1Char('\n'));
    };
    // Two entries are expected, the second being the closing note. One more or one fewer means
    // that something else was asked or reported on the way.
    if (exported.size() != 2 || !exported.at(1).startsWith(QStringLiteral("Выгрузка завершена")))
        return QStringLiteral("export: %1\nsteps:\n%2").arg(exported.join(QStringLiteral(" | ")), stepsOfAll());

    if (!m_to.enter())
        return m_to.problem();
    // The import gives new keys, so the loaded orders are recognised as those that were not there
    // before. removeAll() keeps the ascending order of the rest.
    const QList<qint64> before = orderKeys();
    const QStringList imported = importThroughList(archive);
    QList<qint64> loaded = orderKeys();
    for (qint64 key : before)
        loaded.removeAll(key);
    QString problem;
    if (imported.size() != 2 || !imported.at(1).startsWith(QStringLiteral("Загрузка завершена"))) {
        problem = QStringLiteral("import: %1").arg(imported.join(QStringLiteral(" | ")));
    } else if (loaded.size() != made.size()) {
        problem = QStringLiteral("%1 orders loaded of %2").arg(loaded.size()).arg(made.size());
    } else {
        // The archive's orders load in the order of their keys, each under a new key.
        QList<int> order;
        for (int i = 0; i < made.size(); ++i)
            order << i;
        // Sorts places and not keys: orders made with keys 12, 10 and 11 give the places 1, 2, 0.
        // The first loaded order is then compared with image 1, the second with image 2 and the
        // third with image 0.
        std::sort(order.begin(), order.end(), [&made](int a, int b) { return made.at(a) < made.at(b); });
        for (int n = 0; n < order.size() && problem.isEmpty(); ++n) {
            const int i = order.at(n);
            const QString differs = difference(images.at(i), imageOf(loaded.at(n)));
            if (!differs.isEmpty())
                problem = QStringLiteral("order %1 differs:\n%2\nsteps:\n%3").arg(i).arg(differs, stepsOf(makers[i]));
        }
    }
    // Done after the import, so the orders of the last round were present while this one was
    // loaded. Those of this round stay for the next.
    removeOrders(m_loadedBefore);
    m_loadedBefore = loaded;
    m_to.leave();
    return problem;
}

} // namespace archivegen
