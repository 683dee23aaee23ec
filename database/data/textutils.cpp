/*
 * Rounds values to a step, picks Russian plural forms, fills numbered templates, builds the image
 * filter text and writes sums of money in words. The functions work independently, except that
 * amountInWords takes its kopecks and its fallback text from kopecks and moneyText, so that words
 * and figures agree. The word tables carry their own trailing blanks, and the helpers join them
 * without separators. Only imageFileFilter keeps state between calls.
 */
#include "database/data/textutils.h"
#include "database/data/money.h"

#include <QFontMetrics>
#include <QImageReader>

#include <cmath>
#include <limits>

namespace brv {

namespace {

// Takes the whole multiple of the step towards zero and adds one step if more than half a step is
// left. With step 5, 7.5 leaves 2.5 and stays at 5, while 7.6 leaves 2.6 and becomes 10.
template <typename T>
T roundedToStep(T value, T step)
{
    if (step == 0)
        return value;
    const double ratio = std::trunc(double(value) / double(step));
    // The negated test also catches NaN, which fails the comparison. A ratio outside qint32 would
    // make the cast below undefined.
    if (!(std::fabs(ratio) <= double(std::numeric_limits<qint32>::max())))
        return value; // no multiple of the step is representable
    const T c = step * T(qint32(ratio));
    return (value - c > step * T(0.5)) ? c + step : c;
}

} // namespace

double &roundToStep(double &value, const double &step)
{
    value = roundedToStep(value, step);
    return value;
}

float roundToStep(const float &value, const float &step)
{
    return roundedToStep(value, step);
}

QString pluralForm(const int &n, const QStringList &forms)
{
    // The last two digits come first, so that 111 is treated as 11 and takes the last form, while
    // 21 goes on to its final 1 and takes the first.
    const int r = n % 100;
    int which = 2;
    if (r >= 5 && r <= 20)
        which = 2;
    else if (r % 10 == 1)
        which = 0;
    else if (r % 10 >= 2 && r % 10 <= 4)
        which = 1;
    // value() gives an empty string if forms is too short, where at() would be out of range.
    return forms.value(which);
}

QString folderPath(const QString &folder)
{
    // An empty folder stays empty; a slash added to it would make it the root path.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

// Makes one pass over text and never reads its own output, so a % inside a value is not taken for
// a placeholder.
QString fillTemplate(const QString &text, const QStringList &values)
{
    QString result;
    result.reserve(text.size());
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('%') || i + 1 >= n || !(text.at(i + 1) >= QLatin1Char('0') && text.at(i + 1) <= QLatin1Char('9'))) {
            result += c;
            continue;
        }
        int j = i + 1;
        qint64 number = 0;
        bool tooLong = false;
        // Takes the whole run of digits, so %12 means value 12, not value 1 followed by a 2.
        while (j < n && text.at(j) >= QLatin1Char('0') && text.at(j) <= QLatin1Char('9')) {
            // Past the int range the number stops growing and cannot overflow, but its digits are
            // still consumed.
            if (!tooLong) {
                number = number * 10 + (text.at(j).unicode() - '0');
                if (number > std::numeric_limits<int>::max())
                    tooLong = true;
            }
            ++j;
        }
        // Placeholder 0 and numbers beyond the values stand for nothing.
        if (!tooLong && number >= 1 && number <= values.size())
            result += values.at(int(number - 1));
        // The loop's ++i then lands on the first character after the digits.
        i = j - 1;
    }
    return result;
}

QString imageFileFilter()
{
    static QString cache;
    // The fixed entries make the built text non-empty, so an empty cache means that this is the
    // first call.
    if (!cache.isEmpty())
        return cache;
    QStringList formats;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        formats << QString::fromLatin1(format);
    const QStringList entries = {
        QStringLiteral("Joint Photographic Experts Group (*.jpg)"),
        QStringLiteral("Portable Network Graphics (*.png)"),
        QStringLiteral("Joint Photographic Experts Group (*.jpeg)"),
        QStringLiteral("Windows Bitmap (*.bmp)"),
        QStringLiteral("Graphic Interchange Format (*.gif)"),
        QStringLiteral("Multiple-image Network Graphics (*.mng)"),
        QStringLiteral("Portable Bitmap (*.pbm)"),
        QStringLiteral("Portable Graymap (*.pgm)"),
        QStringLiteral("Portable Pixmap (*.ppm)"),
        QStringLiteral("Windows Icon (*.ico)"),
        QStringLiteral("Scalable Vector Graphics (*.svg)"),
        QStringLiteral("Compressed Scalable Vector Graphics (*.svgz)"),
        QStringLiteral("Truevision TGA (*.tga)"),
        QStringLiteral("Tagged Image File Format (*.tif)"),
        QStringLiteral("Tagged Image File Format (*.tiff)"),
        QStringLiteral("X11 Bitmap (*.xbm)"),
        QStringLiteral("X11 Pixmap (*.xpm)"),
    };
    cache = QStringLiteral("Все форматы (*.") + formats.join(QStringLiteral(" *.")) + QLatin1Char(')')
            + QLatin1Char('\n') + entries.join(QLatin1Char('\n'));
    return cache;
}

namespace {

const char *const kHundreds[10] = {"", "сто ", "двести ", "триста ", "четыреста ", "пятьсот ",
                                   "шестьсот ", "семьсот ", "восемьсот ", "девятьсот "};
const char *const kTens[10] = {"", "десять ", "двадцать ", "тридцать ", "сорок ", "пятьдесят ",
                               "шестьдесят ", "семьдесят ", "восемьдесят ", "девяносто "};
const char *const kUnits[10] = {"", "один ", "два ", "три ", "четыре ", "пять ",
                                "шесть ", "семь ", "восемь ", "девять "};
const char *const kTeens[10] = {"десять ", "одиннадцать ", "двенадцать ", "тринадцать ", "четырнадцать ",
                                "пятнадцать ", "шестнадцать ", "семнадцать ", "восемнадцать ", "девятнадцать "};

QString u8(const char *s) { return QString::fromUtf8(s); }

// One group of three digits with its word for one, two-to-four and five-or-more.
QString groupWords(unsigned group, const char *one, const char *few, const char *many)
{
    // group must be below 1000, or h would run past the end of kHundreds; the caller takes % 1000.
    const unsigned h = group / 100, t = (group / 10) % 10, u = group % 10;
    QString words = u8(kHundreds[h]);
    if (t == 1)
        return words + u8(kTeens[u]) + u8(many);
    words += u8(kTens[t]) + u8(kUnits[u]);
    if (u == 1)
        return words + u8(one);
    if (u >= 2 && u <= 4)
        return words + u8(few);
    // Zero also ends here and gives the noun without a number, as "Одна тысяча рублей" needs.
    return words + u8(many);
}

// "Тысяча" is feminine, so 1 and 2 need "одна" and "две" instead of the words in kUnits: 22 gives
// "двадцать две тысячи".
QString thousandsWords(unsigned group)
{
    const unsigned h = group / 100, t = (group / 10) % 10, u = group % 10;
    QString words = u8(kHundreds[h]);
    if (t == 1)
        return words + u8(kTeens[u]) + u8("тысяч ");
    words += u8(kTens[t]);
    if (u == 1)
        return words + u8("одна тысяча ");
    if (u == 2)
        return words + u8("две тысячи ");
    return words + u8(kUnits[u]) + u8(u == 3 || u == 4 ? "тысячи " : "тысяч ");
}

} // namespace

QString amountInWords(const double &amount)
{
    // NaN needs its own test because it fails every comparison. The upper limit also keeps the
    // roubles well inside quint32.
    if (std::isnan(amount) || amount > 20000000.0)
        return moneyText(amount);
    if (amount < 0) {
        // A contract can owe a negative rest when the prepayment exceeds the total.
        QString words = amountInWords(-amount);
        // The capital moves to "Минус". A sum below -20000000 comes back as figures, which toLower
        // leaves alone.
        words[0] = words.at(0).toLower();
        return QStringLiteral("Минус ") + words;
    }

    // The same kopecks as the figures beside the words.
    const qint64 kopecksTotal = kopecks(amount);
    const quint32 roubles = quint32(kopecksTotal / 100);
    const int kopecksPart = int(kopecksTotal % 100);
    // groupWords has no word for zero, so without this case 0.29 would read "Рублей 29 коп."
    if (roubles == 0)
        return QStringLiteral("Ноль рублей %1 коп.").arg(kopecksPart);

    QString result;
    const unsigned millions = (roubles / 1000000) % 1000;
    const unsigned thousands = (roubles / 1000) % 1000;
    if (millions != 0)
        result += groupWords(millions, "миллион ", "миллиона ", "миллионов ");
    // An empty group must be skipped, or 1000000 would read "Один миллион тысяч рублей".
    if (thousands != 0)
        result += thousandsWords(thousands);
    result += groupWords(roubles % 1000, "рубль ", "рубля ", "рублей ");
    result += QStringLiteral("%1 коп.").arg(kopecksPart);
    result[0] = result.at(0).toUpper();
    return result;
}

} // namespace brv
