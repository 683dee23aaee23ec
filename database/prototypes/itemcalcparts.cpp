// Parts, size types and fittings of an item: calculated from the prototype's formulas, or
// kept with their library materials looked up again in the order's choices.

#include "database/prototypes/itemcalculator.h"
#include "database/prototypes/calcqueries.h"

#include "common/storednumber.h"
#include "common/typednumber.h"
#include "database/data/globals.h"

#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVector>

#include <limits>

namespace brv {

namespace {

QString text(const CalcRow &row, const char *column) { return columnValue(row, column).toString(); }

QStringList processingColumns()
{
    QStringList columns;
    for (const char *column : kProcessingColumns)
        columns << QLatin1String(column);
    return columns;
}

// The values come in the order of kProcessingColumns. The insert in calculateParts spells out CB1
// to CB10 itself and gets these values by position, so the two orders must agree.
QStringList processingTexts(const CalcRow &row)
{
    QStringList values;
    for (const char *column : kProcessingColumns)
        values << columnValue(row, column).toString();
    return values;
}

// The insert of a working row, one bound value per column; built once per step.
QString insertText(const QString &table, const QString &columns)
{
    // There is one mark more than there are commas, because the loop also runs for 0: "A,B,C" has
    // two commas and gives "?,?,?". The column list may therefore hold commas only between names.
    QStringList marks;
    for (int i = columns.count(QLatin1Char(',')); i >= 0; --i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO memdb.%1 (%2) VALUES(%3);").arg(table, columns, marks.join(QLatin1Char(',')));
}

// Numbers are bound as text too, just as the formulas returned them.
QVector<QVariant> boundTexts(const QStringList &values)
{
    QVector<QVariant> bound;
    bound.reserve(values.size());
    for (const QString &v : values)
        bound.append(v);
    return bound;
}

// Compares the text, not the number: an empty text and "0" mean that there is no such piece, while
// "0.0" counts as given.
bool isGiven(const QString &count) { return !count.isEmpty() && count != QLatin1String("0"); }

// The columns of a part's sizes in the order of PartTemplate::sizes, as the tables head them.
// None is below 0; the length and width of a detail (of a blank) are above 0 when the part
// has details (blanks): a panel of no area is no panel.
enum class SizeOf { Any, Detail, Blank };
const struct { const char *caption; SizeOf area; } kPartSizes[] = {
    {"Xд", SizeOf::Detail}, {"Yд", SizeOf::Detail}, {"Zд", SizeOf::Any}, {"Дл.кр.", SizeOf::Any},
    {"Дл.б.кр.", SizeOf::Any}, {"Xз", SizeOf::Blank}, {"Yз", SizeOf::Blank}, {"Zз", SizeOf::Any},
};

const char *const kPartFormulaError = "Ошибка в формуле расчета материала:\n\nФормула: %1\n\nОписание ошибки:\n%2.\n\nПродолжить расчет?";
const char *const kSizeTypeFormulaError = "Ошибка в формуле расчета длинномера:\n\nФормула: %1\n\nОписание ошибки:\n%2.\n\nПродолжить расчет?";
const char *const kFittingFormulaError = "Ошибка в формуле расчета фурнитуры:\n\nФормула: %1\n\nОписание ошибки:\n%2.\n\nПродолжить расчет?";

} // namespace

// False ends the calculation, with a message and no choice to go on, unlike a formula error. An
// empty value passes, since an empty formula is allowed. The value "0" passes when positive is
// false and is refused when it is true; a text that is not a number is refused in both cases.
bool ItemCalculator::pieceValueTaken(const QString &itemId, const QString &piece, const char *caption,
                                     const QString &value, bool positive) const
{
    double number = 0;
    // The limits span the whole range of double, so the sign is judged by the condition below and
    // the message can quote a negative number.
    const StoredNumber read = storedReal(value, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), &number);
    if (read == StoredNumber::Empty || (read == StoredNumber::Read && (positive ? number > 0 : number >= 0)))
        return true;
    // Item 0 is the test item, which the message calls the prototype under test instead of looking
    // up a title.
    const QString item = itemId == QLatin1String("0") ? QStringLiteral("проверяемый прототип") : itemTitle(itemId);
    const QString got = read == StoredNumber::Read ? QStringLiteral("%1").arg(typedNumberText(number))
                                                   : QStringLiteral("«%1», не число").arg(value);
    QMessageBox::warning(parentWidget, QStringLiteral("Ошибка расчета"),
                         QStringLiteral("Расчет прерван: у %1 (%2) %3 = %4, а %5.\n\n"
                                        "Проверьте параметры изделия и формулы прототипа.\n"
                                        "Результаты расчета не сохранены.")
                             .arg(piece, item, QString::fromUtf8(caption), got,
                                  positive ? QStringLiteral("размер должен быть больше нуля")
                                           : QStringLiteral("значение не может быть меньше нуля")));
    return false;
}

// With no row for this material in the order, value(0) gives an empty row, not an error, so
// callers must expect one.
CalcRow ItemCalculator::orderChoice(const QString &pMatId, const QString &orderId)
{
    return cachedRows(QStringLiteral("SELECT CustomerNsPars.* FROM CustomerNsPars WHERE PLParID = ? AND CustomID = ?;"), {pMatId, orderId})
        .value(0);
}

// The result says whether to go on, not whether there is a value. An empty formula gives true with
// an empty value, and so does a failed formula when the user agrees to continue; only a refusal
// gives false.
bool ItemCalculator::formulaValue(const QString &formula, const QString &question, QString &value)
{
    value.clear();
    if (formula.isEmpty())
        return true;
    const Evaluation evaluation = evaluateFormula(formula);
    if (evaluation.ok) {
        value = evaluation.text;
        return true;
    }
    // Both texts go in through a single arg call, so a "%2" inside the formula is not taken for
    // the place of the error text.
    return askContinue(question.arg(formula, evaluation.error));
}

// On true, values holds one text per column in the order asked, empty ones included, so callers
// may index it. On false it stops at the refused column and holds only the texts before it.
bool ItemCalculator::formulaValues(const CalcRow &row, std::initializer_list<const char *> columns,
                                   const QString &question, QStringList &values)
{
    values.clear();
    for (const char *column : columns) {
        QString value;
        if (!formulaValue(text(row, column), question, value))
            return false;
        values << value;
    }
    return true;
}

const ItemCalculator::ChoiceTexts &ItemCalculator::orderChoiceTexts(const QString &pMat, const QString &orderId)
{
    // The key needs both parts, because the same library material can have a different choice in
    // another order.
    const QPair<QString, QString> key(pMat, orderId);
    auto found = m_choiceTexts.constFind(key);
    if (found == m_choiceTexts.constEnd()) {
        ChoiceTexts texts;
        const CalcRow choice = orderChoice(pMat, orderId);
        if (!choice.isEmpty()) {
            texts.found = true;
            texts.priceId = text(choice, "PriceID");
            texts.processings = processingTexts(choice);
        }
        // A pair without a choice is stored as well, with found unset, so later parts with the
        // same material do not repeat the lookup.
        found = m_choiceTexts.insert(key, texts);
    }
    return found.value();
}

// Finds the price in one of two ways: a PMatID of 1 or more takes the order's choice, otherwise
// the RMatID formula is evaluated and pMat stays empty. True with an empty priceId means that the
// user agreed to go on without a material, and callers then leave the piece out.
bool ItemCalculator::resolveMaterial(const CalcRow &row, const QString &orderId, const QString &question,
                                     const QString &noMaterial, QString &pMat, QString &priceId, QStringList *processings)
{
    priceId.clear();
    pMat.clear();
    const int pMatId = wholeValue(row, "PMatID");
    if (pMatId >= 1) {
        pMat = QString::number(pMatId);
        const ChoiceTexts &choice = orderChoiceTexts(pMat, orderId);
        // When the order has no choice for the material, RMatID is not tried instead: priceId
        // stays empty, the question about the missing material follows, and processings keeps what
        // the caller put in.
        if (choice.found) {
            priceId = choice.priceId;
            if (processings)
                *processings = choice.processings;
        }
    } else if (!formulaValue(text(row, "RMatID"), question, priceId)) {
        return false;
    }
    // A failed RMatID formula that the user agreed to pass over also ends here with an empty
    // priceId, so a second question follows, about the material.
    return !priceId.isEmpty() || askContinue(noMaterial);
}

const QVector<ItemCalculator::PartTemplate> &ItemCalculator::partTemplates()
{
    // The texts of a prototype's part rows are taken out once per run, not once per item.
    auto found = m_partTemplates.constFind(protoId);
    if (found == m_partTemplates.constEnd()) {
        // Counts and sizes are kept as formulas, not results: calculateParts evaluates them anew
        // for each item, so one template can serve items with different parameters.
        QVector<PartTemplate> parts;
        for (const CalcRow &row : cachedRows(QStringLiteral("SELECT * FROM ProtoDet WHERE ProtoID=?;"), {protoId})) {
            PartTemplate part;
            part.row = row;
            part.dCnt = text(row, "DCnt");
            part.zCnt = text(row, "ZCnt");
            part.name = text(row, "DetName");
            part.dch = text(row, "DCh");
            part.sortD = text(row, "SortD");
            part.krCode = text(row, "KrCode");
            part.spD = text(row, "SpD");
            part.spZ = text(row, "SpZ");
            // Entry i here must describe the same size as entry i of kPartSizes, which supplies
            // its caption and its rule. calculateParts also picks sizes by these positions for the
            // insert.
            const char *const sizeColumns[] = {"XD", "YD", "ZD", "LKr", "LBk", "XZ", "YZ", "ZZ"};
            for (int i = 0; i < 8; ++i)
                part.sizes[i] = text(row, sizeColumns[i]);
            part.processings = processingTexts(row);
            parts.append(part);
        }
        found = m_partTemplates.insert(protoId, parts);
    }
    return found.value();
}

// Prototype 0 means there are no formulas to evaluate, so the rows the item already has are kept
// and only their materials are looked up again. That way gives true; a calculation gives false
// when the user stops it or a value is refused.
bool ItemCalculator::partsStep(const QString &itemId, const QString &orderId)
{
    if (protoId == 0) {
        copyPartRows(itemId, orderId);
        return true;
    }
    return calculateParts(itemId, orderId);
}

// Chooses by protoId as partsStep does, with the same meaning of the result.
bool ItemCalculator::sizeTypesStep(const QString &itemId, const QString &orderId)
{
    if (protoId == 0) {
        copySizeTypeRows(itemId, orderId);
        return true;
    }
    return calculateSizeTypes(itemId, orderId);
}

bool ItemCalculator::fittingsStep(const QString &itemId, const QString &orderId)
{
    if (protoId == 0) {
        copyFittingRows(itemId, orderId);
        return true;
    }
    return calculateFittings(itemId, orderId);
}

// Each part is either queued as one row, left out, or ends the whole step with false. Rows queued
// for earlier parts stay in memdbBatch when a later part gives false, so the caller has to heed
// the result.
bool ItemCalculator::calculateParts(const QString &itemId, const QString &orderId)
{
    const QString question = QString::fromUtf8(kPartFormulaError);
    const QString insert = insertText(QStringLiteral("CustomerNSItemDet"),
                                      QStringLiteral("CustomID,CustomNSItemID,PMatID, PriceID,DCh,SortD,DetName,XD,YD,ZD,KrCode,LKr,LBk,SpD,"
                                                     "DCnt,XZ,YZ,ZZ,SpZ,ZCnt,CB1,CB2,CB3,CB4,CB5,CB6,CB7,CB8,CB9,CB10"));
    for (const PartTemplate &part : partTemplates()) {
        QString dCnt, zCnt;
        if (!formulaValue(part.dCnt, question, dCnt) || !formulaValue(part.zCnt, question, zCnt))
            return false;
        // A part is left out only when both counts are missing: with DCnt 0 and ZCnt 2 it goes on
        // as blanks alone. Leaving it out here also spares the user questions about the material
        // and sizes of a part that is not made.
        if (!isGiven(dCnt) && !isGiven(zCnt))
            continue;
        const QString piece = QStringLiteral("детали «%1»").arg(part.name);
        // A negative count such as -1 gets past isGiven and is refused here.
        if (!pieceValueTaken(itemId, piece, "Кол.д.", dCnt, false) || !pieceValueTaken(itemId, piece, "Кол.з", zCnt, false))
            return false;
        QString pMat, priceId;
        // Starts with the prototype's own processings; resolveMaterial replaces the whole list
        // when the order has a choice for the material.
        QStringList processings = part.processings;
        if (!resolveMaterial(part.row, orderId, question,
                             QStringLiteral("Для детали <b>%1</b> не определен материал.\n\nПродолжить расчет?").arg(part.name),
                             pMat, priceId, &processings))
            return false;
        if (priceId.isEmpty())
            continue;
        QString sizes[8];
        for (int i = 0; i < 8; ++i) {
            // With dCnt "2" and zCnt "0", Xд and Yд must be above 0, while Xз and Yз may be 0.
            // With the counts the other way round, the rule moves to the blank sizes.
            const bool positive = (kPartSizes[i].area == SizeOf::Detail && isGiven(dCnt))
                                  || (kPartSizes[i].area == SizeOf::Blank && isGiven(zCnt));
            if (!formulaValue(part.sizes[i], question, sizes[i])
                || !pieceValueTaken(itemId, piece, kPartSizes[i].caption, sizes[i], positive))
                return false;
        }
        // These 20 values follow the first 20 columns of the insert by position: sizes 3 and 4
        // stand after krCode, and 5 to 7 after dCnt. The processings appended below fill CB1 to
        // CB10, so a new column must be added to both lists at the same place.
        QVector<QVariant> values{orderId, itemId, pMat, priceId, part.dch, part.sortD, part.name,
                                 sizes[0], sizes[1], sizes[2], part.krCode, sizes[3], sizes[4], part.spD,
                                 dCnt, sizes[5], sizes[6], sizes[7], part.spZ, zCnt};
        values.reserve(values.size() + processings.size());
        for (const QString &processing : qAsConst(processings))
            values.append(processing);
        // The same list, in the same order, goes to the kept rows and to the queued insert, so
        // changing its layout affects both.
        keepRow(KeptParts, values);
        memdbBatch.append(WorkingRow(insert, values));
    }
    return true;
}

// Works like calculateParts with a single count and no blanks. The rows are read directly from the
// query result, without prepared templates, and DCalcType is copied as text and not evaluated.
bool ItemCalculator::calculateSizeTypes(const QString &itemId, const QString &orderId)
{
    const QString question = QString::fromUtf8(kSizeTypeFormulaError);
    const QString insert = insertText(QStringLiteral("CustomerNSItemTDet"),
                                      QStringLiteral("CustomID,CustomNSItemID,PMatID, PriceID,DCh,SortD,DetName,XD,YD,ZD,DCnt,DCalcType"));
    for (const CalcRow &row : cachedRows(QStringLiteral("SELECT * FROM ProtoTDet WHERE ProtoID=?;"), {protoId})) {
        QString count;
        if (!formulaValue(text(row, "DCnt"), question, count))
            return false;
        if (!isGiven(count))
            continue;
        const QString piece = QStringLiteral("длинномера «%1»").arg(text(row, "DetName"));
        if (!pieceValueTaken(itemId, piece, "Кол.", count, false))
            return false;
        QString pMat, priceId;
        // The null pointer asks for no processings, since the insert of this table has no columns
        // for them.
        if (!resolveMaterial(row, orderId, question,
                             QStringLiteral("Не для всех длинномеров определен материал.\n\nПродолжить расчет?"), pMat,
                             priceId, nullptr))
            return false;
        if (priceId.isEmpty())
            continue;
        QStringList sizes;
        // All three formulas are evaluated before any size is checked, so questions about formulas
        // come ahead of a refused value; calculateParts checks each size right after its formula.
        if (!formulaValues(row, {"XD", "YD", "ZD"}, question, sizes))
            return false;
        // A size type's length is above 0; a width or height it has no use for may be 0.
        const char *const sizeCaptions[] = {"Xд", "Yд", "Zд"};
        for (int i = 0; i < 3; ++i) {
            if (!pieceValueTaken(itemId, piece, sizeCaptions[i], sizes.at(i), i == 0))
                return false;
        }
        const QVector<QVariant> values = boundTexts({orderId, itemId, pMat, priceId, text(row, "DCh"), text(row, "SortD"), text(row, "DetName"),
                                     sizes[0], sizes[1], sizes[2], count, text(row, "DCalcType")});
        keepRow(KeptSizeTypes, values);
        memdbBatch.append(WorkingRow(insert, values));
    }
    return true;
}

// The count is the only value calculated here apart from a material given by formula; the unit and
// the other fields are copied from the prototype's row.
bool ItemCalculator::calculateFittings(const QString &itemId, const QString &orderId)
{
    const QString question = QString::fromUtf8(kFittingFormulaError);
    const QString insert = insertText(QStringLiteral("CustomerNSItemFurn"), QStringLiteral("CustomID,CustomNSItemID,PMatID, PriceID,FCh,SortD,UnID,FCount"));
    for (const CalcRow &row : cachedRows(QStringLiteral("SELECT * FROM ProtoFurn WHERE ProtoID=?;"), {protoId})) {
        QString count;
        if (!formulaValue(text(row, "FCount"), question, count))
            return false;
        if (!isGiven(count))
            continue;
        // The message identifies the fitting by its SortD, as no name is read from these rows.
        if (!pieceValueTaken(itemId, QStringLiteral("фурнитуры (строка %1)").arg(text(row, "SortD")), "Кол.", count, false))
            return false;
        QString pMat, priceId;
        if (!resolveMaterial(row, orderId, question,
                             QStringLiteral("Не для всей фурнитуры определен материал.\n\nПродолжить расчет?"), pMat,
                             priceId, nullptr))
            return false;
        if (priceId.isEmpty())
            continue;
        const QVector<QVariant> values = boundTexts({orderId, itemId, pMat, priceId, text(row, "FCh"), text(row, "SortD"), text(row, "UnID"), count});
        keepRow(KeptFittings, values);
        memdbBatch.append(WorkingRow(insert, values));
    }
    return true;
}

// Changes rows that exist instead of inserting new ones: counts and sizes stay as they are, and
// only the material, its price and the processings are written.
void ItemCalculator::copyPartRows(const QString &itemId, const QString &orderId)
{
    QStringList assignments;
    for (const QString &column : processingColumns())
        assignments << column + QStringLiteral(" = ?");
    const QString update = QStringLiteral("UPDATE memdb.CustomerNSItemDet SET PMatID = ?,PriceID = ?,%1 WHERE CustomNSItemDetID = ?;")
                               .arg(assignments.join(QLatin1Char(',')));
    for (const CalcRow &row : rows(QStringLiteral("SELECT * FROM CustomerNSItemDet WHERE CustomNSItemID=?;"), {itemId})) {
        const int pMatId = wholeValue(row, "PMatID");
        // Without a library material there is nothing to look up in the order, so the row keeps
        // its price and processings.
        if (pMatId < 1)
            continue;
        const CalcRow choice = orderChoice(QString::number(pMatId), orderId);
        // Values are bound by position: material, price, the processings in the order of the
        // assignments above, and the row's key last for the WHERE clause.
        QVector<QVariant> values{pMatId, text(choice, "PriceID")};
        for (const char *column : kProcessingColumns)
            values << columnValue(choice, column).toString();
        values << columnValue(row, "CustomNSItemDetID");
        memdbBatch.append(WorkingRow(update, values));
    }
}

// Does for size types and fittings what copyPartRows does for parts, without processings. Table
// and key names cannot be bound as parameters, so they are put into the statement text; both
// callers pass fixed names, and the key must be the row id column of that table.
void ItemCalculator::copyMaterialRows(const QString &table, const char *key, const QString &itemId, const QString &orderId)
{
    const QString update = QStringLiteral("UPDATE memdb.%1 SET PMatID = ?,PriceID = ? WHERE %2 = ?;").arg(table, QLatin1String(key));
    for (const CalcRow &row : rows(QStringLiteral("SELECT * FROM %1 WHERE CustomNSItemID=?;").arg(table), {itemId})) {
        const int pMatId = wholeValue(row, "PMatID");
        if (pMatId < 1)
            continue;
        const CalcRow choice = orderChoice(QString::number(pMatId), orderId);
        memdbBatch.append(WorkingRow(update, {pMatId, text(choice, "PriceID"), row.value(key)}));
    }
}

void ItemCalculator::copySizeTypeRows(const QString &itemId, const QString &orderId)
{
    copyMaterialRows(QStringLiteral("CustomerNSItemTDet"), "CustomNSItemTDetID", itemId, orderId);
}

void ItemCalculator::copyFittingRows(const QString &itemId, const QString &orderId)
{
    copyMaterialRows(QStringLiteral("CustomerNSItemFurn"), "CustomNSItemFurnID", itemId, orderId);
}

} // namespace brv
