// What the checks of a document file share: the counts of locations and of edges' ranges,
// the texts of their refusals and the names of the attribute kinds. The walkers themselves:
// shapetextcheck.cpp (a shape table in the kernel's text form) and xmldocumentcheck.cpp (an
// XML document file).
#include "editor/core/documentcheck.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace documentcheck {

// Puts a reason into the general wording for damaged geometry; LocationCount::refusal() uses it
// for problems that are not about length.
QString damagedShapes(const QString &what)
{
    return QStringLiteral("геометрия объектов повреждена: %1").arg(what);
}

// Checks one more range of an edge and returns an empty string when it is acceptable. With
// m_sameRange set, the first range given becomes the reference for the later ones, so one object
// must serve one edge only. The period check applies in either case.
QString EdgeRanges::add(double first, double last, double period)
{
    if (m_sameRange) {
        // The tolerance is relative for large parameters and absolute below 1: 1000 and 1000.0005
        // agree (the limit is about 0.001), while 0 and 0.0005 do not (the limit is 0.000001).
        const auto near = [](double a, double b) {
            return std::fabs(a - b) <= 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
        };
        if (!m_ranged) {
            m_first = first;
            m_last = last;
            m_ranged = true;
        } else if (!near(first, m_first) || !near(last, m_last)) {
            return QStringLiteral("ребро одного диапазона на всех кривых имеет диапазоны %1 .. %2 и %3 .. %4")
                .arg(m_first)
                .arg(m_last)
                .arg(first)
                .arg(last);
        }
    }
    // A period of 0 or less skips this check. The length is taken without sign, so a reversed
    // range is measured too. With a period of 6.2832 the range 0 .. 6.2832 passes and 0 .. 7 is
    // refused.
    if (period > 0 && std::fabs(last - first) > period * (1 + 1e-6))
        return QStringLiteral("диапазон ребра на окружности %1 .. %2 длиннее одного оборота").arg(first).arg(last);
    return QString();
}

// Counts one factor, a location raised to a power, into the product being read; end() closes that
// product. Returns an empty string when accepted, otherwise the text of the refusal. The running
// sums are changed before the bounds are tested, so a refused count is not rolled back.
QString LocationCount::factor(qint64 location, qint64 power)
{
    // Tested before anything is computed: it keeps the negation and the multiplications by the
    // magnitude below within a known range.
    if (power < -LocationPowerBound || power > LocationPowerBound)
        return QStringLiteral("положение %1 возведено в степень %2, допустимо не больше %3 по модулю")
            .arg(location)
            .arg(power)
            .arg(LocationPowerBound);
    // Locations are numbered from 1. A number outside the table counts as 0 factors here and is
    // not refused.
    const qint64 factors = location >= 1 && location <= m_factors.size() ? m_factors.at(int(location - 1)) : 0;
    // The sign does not matter to the counts: power -2 costs as much as power 2.
    const qint64 magnitude = power < 0 ? -power : power;
    // The kernel puts the factor before the product read so far, walking it.
    m_chainWork += m_chain + m_current;
    // One factor raised to a power stays one; a product of several is repeated.
    const qint64 raised = power == 0 ? 0 : factors == 1 ? 1 : factors * magnitude;
    // end() adds the two sums together, and the bound below is on their total as well. Three
    // factors to the power -2 add 6 to m_current; a single factor to the power 5 adds 1 to
    // m_chain.
    if (factors == 1)
        m_chain += raised;
    else
        m_current += raised;
    // One bound on the elementary factors, however the location nests them.
    if (m_chain + m_current > LocationChainBound) {
        // Tells refusal() to pass the text on as it is, without the wording for damaged geometry.
        m_tooLong = true;
        return chainTooLongText();
    }
    // The kernel's work: the power's square times the factors for a product, then the
    // product with what came before.
    m_work += (factors > 1 ? factors * magnitude * magnitude : 1) + raised;
    // The sum covers all the locations counted so far, since end() does not reset it. Three
    // factors squared add 3 * 4 + 6 = 18, a single factor to any power but 0 adds 2. m_tooLong
    // stays unset, so refusal() words this one as damage.
    if (m_work > MostWork)
        return QStringLiteral("положения таблицы составлены из слишком многих степеней произведений");
    // This sum grows with the square of a chain's length: four single factors in one product add 0
    // + 1 + 2 + 3 = 6. It also runs on from one location to the next, so many chains can reach the
    // bound together although each is within LocationChainBound.
    if (m_chainWork > MostChainWork) {
        m_tooLong = true;
        return QStringLiteral("положения объектов составлены из слишком длинных цепочек множителей: документ "
                              "читался бы слишком долго");
    }
    return QString();
}

QString damagedFileText() { return QStringLiteral("файл поврежден или записан не до конца"); }

QString chainTooLongText()
{
    // One arg() fills both places, because QString replaces every occurrence of the lowest marker.
    return QStringLiteral("положение объекта составлено из слишком длинной цепочки: больше %1 множителей "
                          "(сдвигов, поворотов и копий), допускается не больше %1")
        .arg(LocationChainBound);
}

// To be called after factor() or end() has returned a problem: the choice rests on m_tooLong,
// which they set just before returning a text about length.
QString LocationCount::refusal(const QString &problem) const
{
    return m_tooLong ? problem : damagedShapes(problem);
}

// Closes a location and stores its count of factors, which factor() looks up when a later location
// names it. A product of a single factor and a squared one of three is stored as 1 + 6 = 7, so
// squaring it in turn adds 14.
QString LocationCount::end(qint64 location, bool elementary)
{
    // An elementary location may be named inside the product being read (the binary form
    // of the current files does so): it leaves the product's count as it is.
    const qint64 factors = elementary ? 1 : m_current + m_chain;
    // The next product must start from zero, or it would inherit the factors of this one.
    if (!elementary)
        m_current = m_chain = 0;
    // The total over all locations, elementary ones included, is bounded apart from the length of
    // each chain.
    m_all += factors;
    if (m_all > MostFactors) {
        m_tooLong = true;
        return QStringLiteral("положения объектов составлены из слишком длинных цепочек: вместе больше %1 множителей")
            .arg(MostFactors);
    }
    // The upper limit keeps the casts to int below exact. A number outside the range is still
    // counted in the total but not stored.
    if (location >= 1 && location <= std::numeric_limits<int>::max()) {
        // Numbers may come with gaps: location 5 after three entries grows the table to five and
        // is written at index 4.
        if (m_factors.size() < location)
            m_factors.resize(int(location));
        m_factors[int(location - 1)] = factors;
    }
    return QString();
}

// The name must match a key exactly, case included; any other name gets the general text at the
// end, so the result is never empty.
QString attributeKindText(const QString &kind)
{
    // Built once, on the first call, and only read after that.
    static const QHash<QString, QString> kinds = {
        {QStringLiteral("TDataStd_Real"), QStringLiteral("вещественное число (размер, параметр прототипа)")},
        {QStringLiteral("TDataStd_RealArray"), QStringLiteral("массив вещественных чисел (размеры, параметры прототипа)")},
        {QStringLiteral("TDataStd_RealList"), QStringLiteral("список вещественных чисел (размеры)")},
        {QStringLiteral("TDataStd_Integer"), QStringLiteral("целое число (вид, номер или признак объекта)")},
        {QStringLiteral("TDataStd_IntegerArray"),
         QStringLiteral("массив целых чисел (параметры комнаты, номера объектов группы)")},
        {QStringLiteral("TDataStd_IntegerList"), QStringLiteral("список целых чисел (номера объектов)")},
        {QStringLiteral("TDataStd_IntPackedMap"), QStringLiteral("набор целых чисел (номера объектов)")},
        {QStringLiteral("TDataStd_BooleanArray"), QStringLiteral("массив признаков «да/нет»")},
        {QStringLiteral("TDataStd_BooleanList"), QStringLiteral("список признаков «да/нет»")},
        {QStringLiteral("TDataStd_ByteArray"), QStringLiteral("массив байтов (служебные данные объекта)")},
        {QStringLiteral("TDataStd_Name"), QStringLiteral("имя объекта")},
        {QStringLiteral("TDataStd_Comment"), QStringLiteral("комментарий объекта")},
        {QStringLiteral("TDataStd_AsciiString"), QStringLiteral("текст (имя материала, текстуры, свойство объекта)")},
        {QStringLiteral("TDataStd_ExtStringArray"), QStringLiteral("массив текстов (надписи, атрибуты пользователя)")},
        {QStringLiteral("TDataStd_ExtStringList"), QStringLiteral("список текстов (надписи, атрибуты пользователя)")},
        {QStringLiteral("TDataStd_NamedData"), QStringLiteral("именованные значения (атрибуты пользователя, параметры прототипа)")},
        {QStringLiteral("TDataStd_ReferenceArray"), QStringLiteral("массив ссылок на объекты")},
        {QStringLiteral("TDataStd_ReferenceList"), QStringLiteral("список ссылок на объекты")},
        {QStringLiteral("TDataStd_TreeNode"), QStringLiteral("место объекта в дереве групп")},
        {QStringLiteral("TDataStd_UAttribute"), QStringLiteral("метка объекта")},
        {QStringLiteral("TDataStd_Directory"), QStringLiteral("раздел данных документа")},
        {QStringLiteral("TDataStd_Variable"), QStringLiteral("переменная документа")},
        {QStringLiteral("TDataStd_Expression"), QStringLiteral("выражение документа")},
        {QStringLiteral("TDataStd_Relation"), QStringLiteral("связь величин документа")},
        {QStringLiteral("TDataStd_Tick"), QStringLiteral("отметка объекта")},
        {QStringLiteral("TDF_Reference"), QStringLiteral("ссылка на объект")},
        {QStringLiteral("TDF_TagSource"), QStringLiteral("счётчик номеров объектов")},
        {QStringLiteral("TNaming_NamedShape"), QStringLiteral("геометрия объекта")},
        {QStringLiteral("TNaming_UsedShapes"), QStringLiteral("таблица геометрии документа")},
        {QStringLiteral("TPrsStd_AISPresentation"), QStringLiteral("показ объекта (цвет, прозрачность, толщина линий)")},
        {QStringLiteral("TDataXtd_Presentation"), QStringLiteral("показ объекта (цвет, прозрачность, толщина линий)")},
        {QStringLiteral("TDataXtd_Triangulation"), QStringLiteral("сетка треугольников (поверхность модели)")},
        {QStringLiteral("TDataXtd_Point"), QStringLiteral("точка построения")},
        {QStringLiteral("TDataXtd_Axis"), QStringLiteral("ось построения")},
        {QStringLiteral("TDataXtd_Plane"), QStringLiteral("плоскость построения")},
        {QStringLiteral("TDataXtd_Geometry"), QStringLiteral("вид геометрии объекта")},
        {QStringLiteral("TDataXtd_Constraint"), QStringLiteral("ограничение построения")},
        {QStringLiteral("TDataXtd_Placement"), QStringLiteral("положение объекта")},
        {QStringLiteral("TDocStd_Owner"), QStringLiteral("служебные данные документа")},
        {QStringLiteral("TDocStd_XLink"), QStringLiteral("ссылка на другой документ")},
        {QStringLiteral("TDocStd_XLinkRoot"), QStringLiteral("ссылки на другие документы")},
        {QStringLiteral("TFunction_Function"), QStringLiteral("служебные данные построения")},
    };
    return kinds.value(kind, QStringLiteral("данные неизвестного вида"));
}

// Begins with its own separator, so it is meant to follow a text that is already there.
QString attributeNote(const QString &kind)
{
    return QStringLiteral("; данные: %1").arg(attributeKindText(kind));
}

} // namespace documentcheck
