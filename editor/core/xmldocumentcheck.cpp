// The check of an XML document file (documentcheck::checkXmlDocument): the walker reads the
// file element by element, as the framework's XML reader would, building nothing, and counts
// what the file holds.
#include "editor/core/documentcheck.h"
#include "common/fileopen.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace documentcheck {

namespace {

// Element and attribute names of the framework's XML format.
const QString LabelElement = QStringLiteral("label");
const QString ShapesElement = QStringLiteral("shapes");

const QString TriangulationElement = QStringLiteral("TDataXtd_Triangulation");
// Attributes of real numbers, written as their text, and the element attributes that hold one.
const QStringList RealElements = {QStringLiteral("TDataStd_Real"), QStringLiteral("TDataStd_RealArray"),
                                  QStringLiteral("TDataStd_RealList")};
const QStringList RealValues = {QStringLiteral("transparency"), QStringLiteral("width")};
const QStringList TextElements = {QStringLiteral("TDataStd_AsciiString"), QStringLiteral("TDataStd_Name"),
                                  QStringLiteral("TDataStd_Comment"), QStringLiteral("TDataStd_ExtStringArray")};

// What the kernel's XML reader takes otherwise than it stands (see Contents::ExactText): a
// text that begins with a blank, a text of up to ten digits, or a real of digits alone, that
// it takes for a whole number and cuts to 32 bits.
bool misreadText(const QString &text, bool number)
{
    // Whole texts only: "$" would take a final line break for the end ("8912345678\r\n",
    // which the reader keeps).
    static const QRegularExpression digitText(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]{1,10}")));
    static const QRegularExpression digitNumber(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    if (!number && !text.isEmpty() && (text.at(0) == QLatin1Char(' ') || text.at(0) == QLatin1Char('\t')
                                       || text.at(0) == QLatin1Char('\n') || text.at(0) == QLatin1Char('\r')))
        return true;
    if (!(number ? digitNumber : digitText).match(text).hasMatch())
        return false;
    bool whole = false;
    const qlonglong value = text.toLongLong(&whole);
    return whole && (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max());
}
const QString StringElement = QStringLiteral("string");

QString tooMany(const QString &what, qint64 count)
{
    return QStringLiteral("%1 объявляет %2 элементов, больше, чем вмещает файл").arg(what).arg(count);
}

QString declaredTooMany(const QString &kind, qint64 count)
{
    return QStringLiteral("объявлено %1 элементов, больше, чем вмещает файл%2").arg(count).arg(attributeNote(kind));
}

// The words of a text, between blanks (spaces, tabs, line ends, form feeds), as the
// kernel's readers part the numbers of a text. Parted by hand: a text of every attribute
// is parted, and a pattern for it made each time took most of the check of a large file.
QVector<QStringRef> textWords(const QString &text)
{
    QVector<QStringRef> words;
    const QChar *begin = text.constData(), *end = begin + text.size();
    const auto blank = [](QChar c) {
        const ushort u = c.unicode();
        return u == ' ' || (u >= '\t' && u <= '\r');
    };
    for (const QChar *at = begin; at < end;) {
        while (at < end && blank(*at))
            ++at;
        const QChar *start = at;
        while (at < end && !blank(*at))
            ++at;
        if (at > start)
            words.append(text.midRef(int(start - begin), int(at - start)));
    }
    return words;
}

// The first word of a text of numbers that the kernel's reader would take for a number that
// is not finite ("nan", "inf", "1e999"), as the shape table's numbers are read; empty when
// there is none. A word that is no number at all the reader refuses by itself.
QString nonFiniteWord(const QString &text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    QByteArray bytes;
    for (const QStringRef &word : textWords(text)) {
        bytes = word.toLatin1();
        char *rest = nullptr;
        const double value = strtod_l(bytes.constData(), &rest, cLocale);
        if (rest != bytes.constData() && !std::isfinite(value))
            return word.left(20).toString();
    }
    return QString();
}

QString nonFiniteText(const QString &element, const QString &word)
{
    return QStringLiteral("нечисловое значение «%1»%2").arg(word, attributeNote(element));
}

// A mesh attribute's text: its numbers of nodes and triangles, a flag of surface
// coordinates, the deflection, then the nodes, their coordinates on the surface and the
// triangles.
QString checkMesh(const QString &text)
{
    const QVector<QStringRef> numbers = textWords(text);
    if (numbers.size() < 4)
        return QString(); // the reader refuses it by itself
    const qint64 nodes = numbers.at(0).toLongLong(), triangles = numbers.at(1).toLongLong();
    const qint64 perNode = numbers.at(2).toInt() ? 5 : 3;
    if (nodes < 0 || triangles < 0 || nodes * perNode + triangles * 3 > numbers.size() - 4)
        return declaredTooMany(TriangulationElement, nodes + triangles);
    const QString word = nonFiniteWord(text);
    if (!word.isEmpty())
        return nonFiniteText(TriangulationElement, word);
    return QString();
}

// An array of named data: its name and length in the text, its values in an attribute.
QString checkNamedArray(const QString &text, const QString &values)
{
    const QVector<QStringRef> words = text.splitRef(QLatin1Char(' '), Qt::SkipEmptyParts);
    const qint64 length = words.isEmpty() ? 0 : words.last().toLongLong();
    if (length > values.size())
        return tooMany(QStringLiteral("массив «%1»").arg(words.first().toString()), length);
    return QString();
}

bool wholeNumber(const QStringRef &text, qint64 low, qint64 high, qint64 *value = nullptr)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    if (value)
        *value = number;
    return ok && number >= low && number <= high;
}

// What the element being read holds while its end is not reached.
struct OpenElement
{
    bool label = false;
    qint64 start = 0;     // character offset of its start
    qint64 declared = -1; // elements declared by a size, -1 for none
    QString name;
    QSet<qint64> childTags;
};

} // namespace

// Whether the line of an XML file (counted from 1) holds a control character other than a
// tab or the ends of lines, as it stands or as a character reference, which no XML file may
// hold; a file that does not begin as an XML file is not looked at.
bool controlCharacterOnLine(const QString &fileName, qint64 wanted)
{
    QFile file(fileName);
    if (!brv::openForReading(file, brv::kMaxDocumentFileBytes) || !file.peek(5).startsWith("<?xml"))
        return false;
    QByteArray text; // the line, up to a megabyte of it
    qint64 line = 1;
    while (!file.atEnd() && line <= wanted) {
        const QByteArray chunk = file.read(1 << 16);
        for (const char c : chunk) {
            if (c == '\n')
                ++line;
            else if (line == wanted && text.size() < (1 << 20))
                text.append(c);
        }
    }
    for (const char c : text)
        if (uchar(c) < 0x20 && c != '\t' && c != '\r')
            return true;
    static const QRegularExpression reference(QStringLiteral("&#(x[0-9a-fA-F]{1,8}|[0-9]{1,10});"));
    for (auto it = reference.globalMatch(QString::fromLatin1(text)); it.hasNext();) {
        const QString number = it.next().captured(1);
        const qint64 code = number.startsWith(QLatin1Char('x')) ? number.mid(1).toLongLong(nullptr, 16) : number.toLongLong();
        if (code < 0x20 && code != '\t' && code != '\n' && code != '\r')
            return true;
    }
    return false;
}

QString checkXmlDocument(const QString &fileName, Contents *contents)
{
    QFile file(fileName);
    QString problem;
    if (!brv::openForReading(file, brv::kMaxDocumentFileBytes, &problem))
        return problem;
    QXmlStreamReader xml(&file);
    // The framework writes some element names with a prefix it never declares.
    xml.setNamespaceProcessing(false);
    QVector<OpenElement> open;
    QStringList labelTags; // of the labels open, from the root
    QSet<qint64> attributeIds;
    qint64 labelDepth = 0;
    qint64 shapeCount = -1; // no table read yet
    qint64 locationCount = 0;
    qint64 highestShape = 0, highestLocation = 0;
    Contents counted;
    const qint64 most = std::numeric_limits<qint32>::max();
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType type = xml.readNext();
        if (type == QXmlStreamReader::StartElement) {
            OpenElement element;
            element.name = xml.name().toString();
            element.start = xml.characterOffset();
            const QXmlStreamAttributes attributes = xml.attributes();
            const bool inLabel = !open.isEmpty() && open.last().label;
            if (element.name == LabelElement) {
                element.label = true;
                if (++labelDepth > MaximumLabelDepth)
                    return QStringLiteral("метки вложены глубже %1 уровней").arg(MaximumLabelDepth);
                qint64 tag = 0;
                if (!wholeNumber(attributes.value(QStringLiteral("tag")), -most - 1, most, &tag))
                    return QStringLiteral("у метки нет номера или он не число: «%1»")
                        .arg(attributes.value(QStringLiteral("tag")).left(20).toString());
                if (!open.isEmpty() && open.last().label) {
                    if (open.last().childTags.contains(tag))
                        return QStringLiteral("две метки с номером %1 в одной ветви").arg(tag);
                    open.last().childTags.insert(tag);
                }
                labelTags.append(QString::number(tag));
                ++counted.labels;
            } else if (inLabel) {
                ++counted.attributes;
                const QStringRef id = attributes.value(QStringLiteral("id"));
                qint64 number = 0;
                if (!wholeNumber(id, 1, most, &number))
                    return QStringLiteral("нет номера или он не число%1").arg(attributeNote(element.name));
                if (attributeIds.contains(number))
                    return QStringLiteral("два атрибута с одним номером %1").arg(number);
                attributeIds.insert(number);
            } else if (open.size() > MaximumLabelDepth * 2) {
                return QStringLiteral("элементы файла вложены слишком глубоко");
            }
            // A size that the reader allocates for before it reads the elements.
            if (attributes.hasAttribute(QStringLiteral("last"))) {
                qint64 first = 1, last = 0;
                if (attributes.hasAttribute(QStringLiteral("first"))
                    && !wholeNumber(attributes.value(QStringLiteral("first")), -most - 1, most, &first))
                    return QStringLiteral("неверные границы массива%1").arg(attributeNote(element.name));
                if (!wholeNumber(attributes.value(QStringLiteral("last")), -most - 1, most, &last))
                    return QStringLiteral("неверные границы массива%1").arg(attributeNote(element.name));
                element.declared = qMax<qint64>(0, last - first + 1);
            }
            if (attributes.hasAttribute(QStringLiteral("mapsize"))) {
                qint64 size = 0;
                if (!wholeNumber(attributes.value(QStringLiteral("mapsize")), 0, most, &size))
                    return QStringLiteral("неверный размер%1").arg(attributeNote(element.name));
                element.declared = size;
            }
            // A shape named by a named shape: "+12" is the twelfth of the table.
            if (attributes.hasAttribute(QStringLiteral("tshape"))) {
                const QStringRef reference = attributes.value(QStringLiteral("tshape"));
                qint64 number = 0;
                if (reference.isEmpty() || !QStringLiteral("+-ie").contains(reference.at(0))
                    || !wholeNumber(reference.mid(1), 1, most, &number))
                    return QStringLiteral("неверная ссылка на фигуру «%1»").arg(reference.left(20).toString());
                highestShape = qMax(highestShape, number);
                // Its place: a location of the table, 0 where it stays where it was made.
                if (attributes.hasAttribute(QStringLiteral("location"))) {
                    const QStringRef location = attributes.value(QStringLiteral("location"));
                    if (!wholeNumber(location, 0, most, &number))
                        return QStringLiteral("неверное положение фигуры «%1»").arg(location.left(20).toString());
                    highestLocation = qMax(highestLocation, number);
                }
            }
            // Identifiers (of a presentation's driver, a tree, an attribute of its own kind):
            // the reader takes a malformed one for none, and the editor then meets an
            // attribute without the identity it works by.
            if (inLabel) {
                static const QRegularExpression guid(
                    QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
                for (const QXmlStreamAttribute &attribute : attributes) {
                    const QStringRef name = attribute.name();
                    if ((name.endsWith(QLatin1String("guid")) || name == QLatin1String("treeid"))
                        && !guid.match(attribute.value().toString()).hasMatch())
                        return QStringLiteral("неверный идентификатор «%1»%2")
                            .arg(attribute.value().left(40).toString(), attributeNote(element.name));
                }
            }
            // Real numbers: finite, as every number a macro gives.
            if (inLabel) {
                for (const QString &name : RealValues) {
                    const QString word = nonFiniteWord(attributes.value(name).toString());
                    if (!word.isEmpty())
                        return nonFiniteText(element.name, word);
                }
            }
            const auto keepExact = [&](const QString &text, bool number) {
                if (!misreadText(text, number))
                    return;
                QString guid = attributes.value(QStringLiteral("guid")).toString();
                if (guid.isEmpty())
                    guid = attributes.value(QStringLiteral("nameguid")).toString();
                counted.exactTexts.append({labelTags.join(QLatin1Char(':')), element.name, guid, text});
            };
            if (inLabel && TextElements.contains(element.name)) {
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (xml.hasError())
                    break;
                // An array of texts is one text while it holds one.
                if (element.name != QLatin1String("TDataStd_ExtStringArray")
                    || attributes.value(QStringLiteral("last"))
                           == (attributes.hasAttribute(QStringLiteral("first"))
                                   ? attributes.value(QStringLiteral("first")).toString()
                                   : QStringLiteral("1")))
                    keepExact(text, false);
                continue; // the element has ended
            }
            if (inLabel && RealElements.contains(element.name)) {
                // A single value of an array is read as the one number of a real.
                const QString first = attributes.hasAttribute(QStringLiteral("first"))
                                          ? attributes.value(QStringLiteral("first")).toString()
                                          : QStringLiteral("1");
                const bool single = element.name == QLatin1String("TDataStd_Real")
                                    || (element.name == QLatin1String("TDataStd_RealArray")
                                        && attributes.value(QStringLiteral("last")) == first);
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (xml.hasError())
                    break;
                if (single)
                    keepExact(text.trimmed(), true);
                const QString word = nonFiniteWord(text);
                if (!word.isEmpty())
                    return nonFiniteText(element.name, word);
                if (element.declared > (xml.characterOffset() - element.start) * 8 + 8)
                    return declaredTooMany(element.name, element.declared);
                continue; // the element has ended
            }
            // Sizes written in the text: a mesh's nodes and triangles, the length of an
            // array of named data.
            if ((inLabel && element.name == TriangulationElement)
                || (element.name == StringElement && attributes.hasAttribute(QStringLiteral("value")))) {
                const QString value = attributes.value(QStringLiteral("value")).toString();
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (xml.hasError())
                    break;
                const QString problem = element.name == StringElement ? checkNamedArray(text, value) : checkMesh(text);
                if (!problem.isEmpty())
                    return problem;
                continue; // the element has ended
            }
            if (element.name == ShapesElement && !inLabel) {
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (xml.hasError())
                    break;
                const QString error = checkShapeText(text.toLatin1(), &shapeCount, &locationCount);
                if (!error.isEmpty())
                    return error;
                continue; // the element has ended
            }
            open.append(element);
        } else if (type == QXmlStreamReader::EndElement) {
            if (open.isEmpty())
                break;
            const OpenElement element = open.takeLast();
            if (element.label) {
                --labelDepth;
                labelTags.removeLast();
            }
            // Every value takes at least a character of the element (a bit packed in a
            // character for the arrays of truth values).
            const qint64 room = (xml.characterOffset() - element.start) * 8 + 8;
            if (element.declared > room)
                return declaredTooMany(element.name, element.declared);
        }
    }
    if (xml.hasError()) {
        // A text written with a character that XML cannot hold (a control character, written
        // by an earlier version as it stood): the reader refuses the whole file.
        const QString what = xml.errorString();
        const qint64 line = xml.lineNumber();
        if (what.startsWith(QLatin1String("Invalid character reference")) || what.startsWith(QLatin1String("Invalid XML character"))
            || controlCharacterOnLine(fileName, line))
            return QStringLiteral("в тексте файла символ, недопустимый в XML (строка %1)").arg(line);
        return QStringLiteral("неизвестный формат файла");
    }
    if (highestShape > qMax<qint64>(shapeCount, 0))
        return QStringLiteral("объект ссылается на фигуру %1, которой нет в файле").arg(highestShape);
    if (highestLocation > locationCount)
        return QStringLiteral("объект ссылается на положение %1, которого нет в файле").arg(highestLocation);
    if (contents)
        *contents = counted;
    return QString();
}

} // namespace documentcheck
