// Materials specification and costing of an item.

#include "database/prototypes/itemcalculator.h"
#include "database/prototypes/calcqueries.h"
#include "common/storednumber.h"

#include "database/data/globals.h"
#include "database/data/money.h"
#include "database/data/textutils.h"

#include <QScriptEngine>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVector>

#include <algorithm>

namespace brv {

namespace {

// Drops the binary noise of a sum or a rounding (0.1 + 0.2 is written as 0.3).
double cleanNumber(double value) { return QString::number(value, 'g', 15).toDouble(); }

// Sizes in the names of an item's materials list are written as a user writes them.
QString sizeText(double value) { return quantityText(value); }

// The ten formula variables of one part row.
ItemCalculator::FormulaVariables partVariables(const CalcRow &row)
{
    const int n = wholeValue(row, "DCnt");
    const int m = wholeValue(row, "ZCnt");
    // Stored sizes are divided by 1000 here, so every variable built below is in metres, square
    // metres or cubic metres. A part of 600 x 400 with DCnt 2 gives SD = 0.6 * 0.4 * 2 = 0.48.
    const auto metres = [&row](const char *column) { return realValue(row, column) / 1000.0; };
    const double x = metres("XD"), y = metres("YD"), z = metres("ZD");
    const double xz = metres("XZ"), yz = metres("YZ"), zz = metres("ZZ");

    // KrCode = a + 3b: a banded edges of length Y, b banded edges of length X.
    int a = 0, b = 0;
    const int code = wholeValue(row, "KrCode");
    // Code 5 gives a = 2 and b = 1, and code 8 gives 2 and 2. A code outside 1 to 8 leaves both at
    // 0, so no banded length is derived from it.
    if (code >= 1 && code <= 8) {
        a = code % 3;
        b = code / 3;
    }
    const QString lkr = columnValue(row, "LKr").toString();
    const QString lbk = columnValue(row, "LBk").toString();
    // A typed LKr stands for the whole row and is not multiplied by the count; a typed "0" is not
    // empty and so overrides the derived length. With x = 0.6, y = 0.4, n = 2, a = 2, b = 1 the
    // derived length is (0.6 + 0.8) * 2 = 2.8.
    const double lk = lkr.isEmpty() ? (b * x + a * y) * n : lkr.toDouble() / 1000.0;
    // Unless typed, the unbanded length is what the banded one leaves of the perimeters: with the
    // same numbers, 2.0 * 2 - 2.8 = 1.2. A typed LKr therefore changes this value too.
    const double lbkValue = lbk.isEmpty() ? (2 * x + 2 * y) * n - lk : lbk.toDouble() / 1000.0;

    return {{QStringLiteral("SD"), x * y * n},         {QStringLiteral("SZ"), xz * yz * m},
            {QStringLiteral("LD"), x * n},             {QStringLiteral("LZ"), xz * m},
            {QStringLiteral("VD"), x * y * z * n},     {QStringLiteral("VZ"), xz * yz * zz * m},
            {QStringLiteral("LK"), lk},                {QStringLiteral("LBK"), lbkValue},
            {QStringLiteral("SK"), lk * z},            {QStringLiteral("SBK"), lbkValue * z}};
}

double variable(const ItemCalculator::FormulaVariables &variables, QLatin1String name)
{
    for (const auto &v : variables) {
        if (v.first == name)
            return v.second;
    }
    // An unknown name reads as 0, which collectPartMaterials takes for a missing size when it
    // looks up the default quantity.
    return 0;
}

} // namespace

// Gathers all quantities in maps first, so that a material used by many parts ends up in one row,
// then queues the rows in memdbBatch. calculateItem must run that batch before calculateCosting,
// which sums the written rows. The result is false only when the user declines to continue after a
// part's error.
bool ItemCalculator::buildSpecification(const QString &itemId, const QString &orderId)
{
    // These maps are members and one calculator goes through all items of a run, so anything left
    // here would be added to the next item's specification.
    materialQuantities.clear();
    materialSizes.clear();
    sizeNames.clear();
    sizePrices.clear();
    sizeCounts.clear();
    if (!collectPartMaterials(itemId))
        return false;
    collectSizeTypes(itemId);
    collectFittings(itemId);

    const QString insert = QStringLiteral("INSERT INTO memdb.CustomerNSItemSpec (CustomID,CustomNSItemID,ConstrID, PriceID,PriceTrID,"
                                          "UnitsID,MatName,Articul,Cnt,Price) VALUES(?,?,?,?,?,?,?,?,?,?);");
    // The keys of materialQuantities decide what is written. A material used only in standard
    // sizes must have a key here as well, even with quantity 0, or its sizes would never be
    // reached.
    for (auto it = materialQuantities.constBegin(); it != materialQuantities.constEnd(); ++it) {
        const int priceId = it.key();
        const CalcRow price = cachedRows(QStringLiteral("SELECT ConstrID,UnitsID,MName,Articul,Price FROM Price WHERE PriceID= ?;"), {priceId}).value(0);
        const auto field = [&price](const char *column) { return columnValue(price, column).isNull() ? QVariant(QString()) : columnValue(price, column); };
        const double step = brv::storedRealOr(
            cachedRows(QStringLiteral("SELECT UnitsOkr FROM Units WHERE UnitsID = ?;"), {field("UnitsID")}).value(0).value(0),
            -brv::kMostReal, brv::kMostReal, 0);
        // Multiplying by a decimal step can bring binary noise back (3 * 0.1 is
        // 0.30000000000000004), so the cleaning comes after the rounding.
        const auto rounded = [step](double quantity) { return cleanNumber(roundToStep(quantity, step)); };

        QList<int> sizes = materialSizes.values(priceId);
        // Sorting by PriceTrID makes the order of the size rows independent of the order in which
        // the item's rows brought the sizes in.
        std::sort(sizes.begin(), sizes.end());
        // A material sold in standard sizes is written per size; what parts, processings or
        // fittings use of it besides keeps its own row.
        if (sizes.isEmpty() || it.value() != 0)
            memdbBatch.append(WorkingRow(insert, {orderId, itemId, field("ConstrID"), priceId, QString(), field("UnitsID"), field("MName"),
                                                    field("Articul"), rounded(it.value()), field("Price")}));
        // Size rows take name, count and price from the size, but the article, unit and ConstrID
        // from the material.
        for (int sizeId : qAsConst(sizes))
            memdbBatch.append(WorkingRow(insert, {orderId, itemId, field("ConstrID"), priceId, sizeId, field("UnitsID"), sizeNames.value(sizeId),
                                                    field("Articul"), rounded(sizeCounts.value(sizeId)), sizePrices.value(sizeId)}));
    }
    return true;
}

// Each part adds its own material first and then the edge materials of its processings. Answering
// "Да" to an error keeps the run going; any other answer returns false and cancels the item.
bool ItemCalculator::collectPartMaterials(const QString &itemId)
{
    for (const CalcRow &row : itemRows(KeptParts,
                                               QStringLiteral("SELECT PriceID,DCnt,ZCnt,DetName,XD,YD,ZD,XZ,YZ,ZZ,KrCode,LKr,LBk,CB1,CB2,CB3,CB4,"
                                                              "CB5,CB6,CB7,CB8,CB9,CB10 FROM memdb.CustomerNSItemDet WHERE CustomNSItemID=?"),
                                               itemId)) {
        const QString priceId = columnValue(row, "PriceID").toString();
        if ((wholeValue(row, "DCnt") == 0 && wholeValue(row, "ZCnt") == 0) || priceId.isEmpty())
            continue;
        const QString name = columnValue(row, "DetName").toString();
        const FormulaVariables variables = partVariables(row);
        // The variables wait here until a formula needs them: evaluateNumber moves them on to the
        // engine or to the owed values. Parts without formulas thus cost no engine writes.
        m_pendingVariables = variables;

        const CalcRow price = cachedRows(QStringLiteral("SELECT UnitsID,Formula FROM Price WHERE PriceID = ?"), {priceId}).value(0);
        const int unit = brv::storedIntOr(price.value(0), brv::kLeastInt, brv::kMostInt, 0);
        // The unit selects the default measure: 1 is length, 2 is area, 3 is volume. Continuing
        // after another unit skips the whole part, its processings included.
        if (unit < 1 || unit > 3) {
            m_pendingVariables.clear();
            if (!askContinue(QStringLiteral("Недопустимая единица измерения для материала детали <b>%1</b>.\n\nПродолжить расчет?").arg(name)))
                return false;
            continue;
        }
        double quantity = variable(variables, QLatin1String(unit == 1 ? "LD" : unit == 2 ? "SD" : "VD"));
        // This test comes before the formula, so a part whose default measure is zero adds
        // nothing, even if its price has a formula that would give a number.
        if (quantity == 0) {
            m_pendingVariables.clear();
            if (!askContinue(QStringLiteral("Для детали <b>%1</b> не определен размер.\n\nПродолжить расчет?").arg(name)))
                return false;
            continue;
        }
        const QString formula = price.value(1).toString();
        QString error;
        double value = 0;
        // The formula's result replaces the default measure instead of scaling it. If the formula
        // fails and the user continues, the default measure stays in use.
        if (!formula.isEmpty()) {
            if (evaluateNumber(formula, value, error))
                quantity = value;
            else if (!askContinue(QStringLiteral("Ошибка в формуле расчета материала для детали <b>%1</b>:\n\nФормула: %2\n\n"
                                                 "Описание ошибки:\n%3.\n\nПродолжить расчет?")
                                      .arg(name, formula, error)))
                return false;
        }
        materialQuantities[priceId.toInt()] += quantity;

        for (int i = 1; i <= 10; ++i) {
            const QString processing = columnValue(row, kProcessingColumns[i - 1]).toString();
            if (processing.isEmpty())
                continue;
            const CalcRow calc = cachedRows(QStringLiteral("SELECT PriceID,Formula FROM ProcessingCalc WHERE ProcessingBaseID = ?"), {processing}).value(0);
            const QString edgePriceId = calc.value(0).toString();
            // A processing without a price of its own uses no material and is passed over
            // silently.
            if (edgePriceId.isEmpty() || edgePriceId == QLatin1String("0"))
                continue;
            const QString edgeFormula = calc.value(1).toString();
            // Without a formula, a processing takes the row's full banded length, so two such
            // processings on a part with LK 2.8 add 2.8 each. An edge formula sees the same part
            // variables as the material formula.
            double edge = variable(variables, QLatin1String("LK"));
            if (!edgeFormula.isEmpty()) {
                if (evaluateNumber(edgeFormula, value, error))
                    edge = value;
                else if (!askContinue(QStringLiteral("Ошибка в формуле расчета кромки для детали <b>%1</b>:\n\nФормула: %2\n\n"
                                                     "Описание ошибки:\n%3.\n\nПродолжить расчет?")
                                          .arg(name, edgeFormula, error)))
                    return false;
            }
            materialQuantities[edgePriceId.toInt()] += edge;
        }
        // If no formula ran, the variables are still waiting; dropping them keeps the last part's
        // values from reaching the costing formulas.
        m_pendingVariables.clear();
    }
    return true;
}

// Counts pieces of standard sizes. A row must equal a PriceTr entry in X, Y and Z, in that order
// and in stored units, so 600 x 400 does not match 400 x 600. Rows without a match add nothing.
bool ItemCalculator::collectSizeTypes(const QString &itemId)
{
    for (const CalcRow &row : itemRows(KeptSizeTypes, QStringLiteral("SELECT * FROM memdb.CustomerNSItemTDet WHERE CustomNSItemID=?"), itemId)) {
        const double count = realValue(row, "DCnt");
        const int priceId = wholeValue(row, "PriceID");
        if (count == 0 || priceId == 0)
            continue;
        const double x = realValue(row, "XD");
        const double y = realValue(row, "YD");
        const double z = realValue(row, "ZD");
        CalcRow size;
        for (const CalcRow &standard : cachedRows(QStringLiteral("SELECT * FROM PriceTr WHERE PriceID=?"), {priceId})) {
            if (realValue(standard, "TpX") == x && realValue(standard, "TpY") == y
                && realValue(standard, "TpZ") == z) {
                size = standard;
                break;
            }
        }
        if (size.isEmpty())
            continue;
        QString name = cachedRows(QStringLiteral("SELECT MName FROM Price WHERE PriceID=?"), {priceId}).value(0).value(0).toString();
        // The name shows only the dimensions in use: a length alone reads "L=2500", a sheet
        // "600x400", a block "600x400x16".
        if (y == 0 && z == 0)
            name += QStringLiteral(" L=") + sizeText(x);
        else if (z == 0)
            name += QLatin1Char(' ') + sizeText(x) + QLatin1Char('x') + sizeText(y);
        else
            name += QLatin1Char(' ') + sizeText(x) + QLatin1Char('x') + sizeText(y) + QLatin1Char('x') + sizeText(z);

        const int sizeId = wholeValue(size, "PriceTrID");
        // Two rows of the same size share one entry and their counts add up in sizeCounts. A
        // second entry would write the size row twice, each with the full sum.
        if (!materialSizes.contains(priceId, sizeId))
            materialSizes.insert(priceId, sizeId);
        sizeNames[sizeId] = name;
        sizePrices[sizeId] = realValue(size, "Price");
        sizeCounts[sizeId] += count;
        materialQuantities[priceId] += 0; // the material is known; parts keep what they entered
    }
    return true;
}

bool ItemCalculator::collectFittings(const QString &itemId)
{
    for (const CalcRow &row : itemRows(KeptFittings, QStringLiteral("SELECT * FROM memdb.CustomerNSItemFurn WHERE CustomNSItemID=?"), itemId)) {
        const double count = realValue(row, "FCount");
        const int priceId = wholeValue(row, "PriceID");
        if (count == 0 || priceId == 0)
            continue;
        // Fittings are counted in pieces and join the same map as parts, so a price used by both
        // gets one summed row.
        materialQuantities[priceId] += count;
    }
    return true;
}

// Runs the prototype's costing formulas over the sum of the specification rows, which have to be
// in the working database by now. Leaves the item's price, unrounded, in total.
bool ItemCalculator::calculateCosting(const QString &itemId, const QString &orderId)
{
    const double sum = brv::storedRealOr(
        rows(QStringLiteral("SELECT SUM(Cnt*Price) FROM memdb.CustomerNSItemSpec WHERE CustomNSItemID= ?;"), {itemId}).value(0).value(0),
        -brv::kMostReal, brv::kMostReal, 0);
    // evaluatePlain looks at owed values before the engine's properties, so they are written out
    // before a property is set directly.
    flushOwedVariables();
    engine->globalObject().setProperty(QStringLiteral("Summat"), QScriptValue(sum));
    total = 0;
    const QString insert = QStringLiteral("INSERT INTO memdb.CustomerNSItemCalc (CustomID,CustomNSItemID,CalcID,CalcName,Sm) VALUES(?,?,?,?,?);");
    // Each successful formula leaves its result in CalculatedValue, where the next one can read
    // it, so the order of the lines can matter.
    for (const CalcRow &row : cachedRows(QStringLiteral("SELECT * FROM ProtoCalc WHERE ProtoID= ?;"), {protoId})) {
        const QString formula = columnValue(row, "Formula").toString();
        if (formula.isEmpty())
            continue;
        double value = 0;
        QString error;
        if (!evaluateNumber(formula, value, error)) {
            if (!askContinue(QStringLiteral("Ошибка в формуле расчета калькуляции:\n\nФормула: %1\n\nОписание ошибки:\n%2.\n\nПродолжить расчет?")
                                 .arg(formula, error)))
                return false;
            // A failed line the user accepts gets no costing row and adds nothing to the price.
            continue;
        }
        // The total adds unrounded values while the rows are rounded: three lines of 0.333 show
        // 0.33 each, yet the price becomes 1.00, since the callers round the total once.
        total += value;
        memdbBatch.append(WorkingRow(insert, {orderId, itemId, columnValue(row, "CalcID"), columnValue(row, "CalcName"),
                                                roundToKopecks(value)}));
    }
    return true;
}

} // namespace brv
