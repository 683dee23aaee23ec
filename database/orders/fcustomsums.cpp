// Goods sums, service costs, the sums page and the work-order wages of the order form.
#include "database/orders/fcustom.h"
#include "common/storednumber.h"

#include "common/scripterror.h"
#include "common/typednumber.h"
#include "database/data/globals.h"
#include "database/data/money.h"
#include "database/data/settingsaccess.h"
#include "tablekit/numberfields.h"
#include "tablekit/smallwidgets.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>

namespace {
// The floors a lifting is priced for.
const brv::NumberRange kFloors = brv::NumberRange::whole(0, 999);
} // namespace

// Reads the first column of the first row and rounds it to kopecks. A statement that fails or
// gives no row counts as 0. SUM over no rows still gives one row, holding NULL.
double FCustom::sumQuery(const QString &sql) const
{
    QSqlQuery query(QSqlDatabase::database(brv::settingsDbPath()));
    if (!query.exec(sql) || !query.next())
        return 0;
    return brv::roundToKopecks(brv::StoredRow(query, "sum").real(0, -brv::kMostReal, brv::kMostReal));
}

// Counts goods by the current catalogue: its own items and those without a catalogue item. Items
// of another catalogue stay in the order but not in the sum.
void FCustom::calcItemsSum()
{
    int catalog = 0;
    const QString k = currentCatalog(catalog) ? QString::number(catalog) : QString();
    const double catalogueItems =
        sumQuery(QStringLiteral("SELECT SUM(Price*Cnt) AS Sm FROM CustomerItems LEFT JOIN CatalogItems ON "
                                "CustomerItems.CatalogItemID = CatalogItems.CatalogItemsID WHERE "
                                "(CatalogItems.CatalogID='%1' OR IfNull(CustomerItems.CatalogItemID,'') = '') AND "
                                "CustomerItems.CustomID='%2';")
                     .arg(k, customId));
    // A non-standard item counts if its prototype's library is the one of the current catalogue,
    // if that library is shared, or if the item has no prototype.
    const double nonStandardItems = sumQuery(
        QStringLiteral("SELECT SUM(Cnt*Price) AS Sm FROM CustomerNSItems WHERE ((SELECT Catalogs.PrototypeLibraryID "
                       "FROM Catalogs WHERE Catalogs.CatalogID='%1') = (SELECT ProtoLib.ProtoLibID FROM ProtoLib "
                       "WHERE (ProtoLib.ProtoLibName = (SELECT Proto.ProtoLibName FROM Proto WHERE Proto.ProtoID = "
                       "CustomerNSItems.ProtoID))) OR CustomerNSItems.ProtoID IN (SELECT ProtoID FROM Proto WHERE "
                       "ProtoLibName IN (SELECT ProtoLibName FROM ProtoLib WHERE Share = '1')) OR "
                       "IfNull(CustomerNSItems.ProtoID,'') = '') AND CustomID='%2'")
            .arg(k, customId));
    // Both parts are rounded already; the second rounding removes the binary noise of adding them,
    // as in 0.1 + 0.2.
    sumItems = brv::roundToKopecks(catalogueItems + nonStandardItems);
}

void FCustom::calcLongsSum()
{
    // Each NULL is replaced by 0 on its own, since one NULL would make the whole row's sum NULL.
    // The 1000.0 keeps the division real: N1 = 2000 and N2 = 1500 give 3.5, not 3, and with
    // PMCoeff 1 and a price of 10 the row comes to 35. A row without its LongsPrice entry gives
    // NULL, which SUM skips.
    sumLongs = sumQuery(QStringLiteral("SELECT SUM((IFNULL(N1,0)+IFNULL(N2,0)+IFNULL(N3,0)+IFNULL(N4,0)+IFNULL(N5,0)"
                                       "+IFNULL(N6,0)+IFNULL(N7,0)+IFNULL(N8,0)+IFNULL(N9,0)+IFNULL(N10,0)+IFNULL(N11,0)"
                                       "+IFNULL(N12,0)+IFNULL(N13,0)+IFNULL(N14,0)+IFNULL(N15,0))/1000.0*LongsPrice.PMCoeff"
                                       "*CustomerLongs.Price) AS Sm FROM CustomerLongs LEFT JOIN LongsPrice ON "
                                       "CustomerLongs.LPriceID = LongsPrice.LPriceID WHERE CustomerLongs.CustomID='%1';")
                            .arg(customId));
}

void FCustom::calcAccessoriesSum()
{
    // Read from CustomerAccess alone: accessories edited in the order's specification window count
    // after they have gone back to this table.
    sumAccessories =
        sumQuery(QStringLiteral("SELECT SUM(Price*Count) AS Sm FROM CustomerAccess WHERE CustomID='%1';").arg(customId));
}

void FCustom::calcAppliancesSum()
{
    sumAppliances =
        sumQuery(QStringLiteral("SELECT SUM(WPrice*Cnt) AS Sm FROM CustomerTexnics WHERE CustomID='%1';").arg(customId));
}

// The order of steps matters: typed numbers are committed, the shown table is stored, the four
// sums are read from the database, and the services come last because their formulas use those
// sums.
void FCustom::recalcAll()
{
    // A number still being typed (the focus has not left its box) counts as the user sees it.
    brv::commitTypedNumbers(this);
    // The sums are read from the orders database: the goods typed on the page shown count too.
    m_saveCancelled = false;
    saveItemTable(itemPage);
    calcItemsSum();
    calcLongsSum();
    calcAppliancesSum();
    calcAccessoriesSum();
    calcServices(0);
}

// Has to run before a formula is evaluated, and again after a sum changes. The letters are those
// of the formulas: B is the accessories here, while the edit box named B in showSums() shows the
// delivery.
void FCustom::setFormulaEnvironment()
{
    // The formulas get the sums whole, as numbers: no text of a few digits between.
    QScriptValue global = scriptEngine.globalObject();
    global.setProperty(QStringLiteral("A"), sumItems);
    global.setProperty(QStringLiteral("B"), sumAccessories);
    global.setProperty(QStringLiteral("C"), sumLongs);
    global.setProperty(QStringLiteral("D"), sumAppliances);
    global.setProperty(QStringLiteral("E"), brv::roundToKopecks(sumItems + sumAccessories + sumLongs + sumAppliances));
}

// Returns false with a text in error when the formula cannot be read or the script fails, and then
// leaves value as it was. With A = 12000, "A*0,1" gives 1200. setFormulaEnvironment() must have
// set the letters before.
bool FCustom::evaluateServiceFormula(const QString &formula, double &value, QString &error)
{
    // A firm without this service has no formula: the service costs nothing.
    if (formula.trimmed().isEmpty()) {
        value = 0;
        return true;
    }
    // The firm writes its formulas with decimal commas ("A*0,1", "262,5"), which the script
    // would read as comma expressions.
    const brv::FormulaScript script = brv::formulaScript(formula);
    if (!script.read()) {
        error = script.problem;
        return false;
    }
    const QScriptValue result =
        scriptEngine.evaluate(QStringLiteral("Res = ") + script.script + QStringLiteral("; retres(Res);"), QString(), 1);
    if (result.isError() || scriptEngine.hasUncaughtException()) {
        error = brv::scriptErrorText(result.toString());
        // A pending exception would make the hasUncaughtException() test fail the next formula
        // too, so it is cleared here.
        scriptEngine.clearExceptions();
        return false;
    }
    // The text retres made of Res, read back with the script's own number conversion.
    value = QScriptValue(result.toString()).toNumber();
    return true;
}

// True for the Yes button alone; closing the box in another way counts as No. The callers then set
// the cost to 0 or leave it at 0.
bool FCustom::askOpenSettings(const QString &text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Ошибка расчета"), text, QMessageBox::NoButton, this);
    QPushButton *yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == yes;
}

// The lifting price is multiplied by this number, so 0 makes the lifting cost nothing.
int FCustom::floorNumber() const
{
    // A text that is no floor lifts nothing (while it is typed; its edit's end refuses it).
    const brv::TypedNumber floor = brv::readTypedNumber(floorCombo->currentText(), kFloors);
    return floor.read() ? int(floor.value) : 0;
}

// Called after the prepayment or the discount has changed; changed is the box to put back to
// previous if the user says no. Without a prepayment there is nothing to compare. The sums are
// read anew first, so that the amounts match what is on the form.
void FCustom::askAboutPrepayment(brv::NumberBox *changed, double previous)
{
    if (PredSum->value() <= 0)
        return;
    recalcAll();
    // An order without goods yet has no amount to compare with (its contract is not printed
    // while the prepayment exceeds what it comes to).
    const brv::OrderAmounts amounts = brv::OrderAmounts::of(orderFormData(), Curs->value());
    // Compared in whole kopecks, so binary noise raises no question: a prepayment of 1000.00
    // against 1000.00 payable passes, 1000.01 asks.
    if (amounts.goods <= 0 || brv::kopecks(PredSum->value()) <= brv::kopecks(amounts.payable))
        return;
    const double payable = amounts.payable;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, QStringLiteral("Вопрос"),
        QStringLiteral("Сумма предоплаты %1 больше суммы к оплате по заказу %2: остаток к оплате был бы отрицательным.\n"
                       "Оставить %3?")
            .arg(brv::typedNumberText(PredSum->value(), 2), brv::typedNumberText(payable, 2),
                 changed == PredSum ? QStringLiteral("такую предоплату")
                                    : QStringLiteral("скидку %1 %").arg(brv::typedNumberText(Discount->value(), 1))),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        changed->setValue(previous);
}

// which is a small number, not a letter: 1 is delivery, 2 lifting, 3 assembly and 0 all three. The
// goods sums are taken as they were last read; recalcAll() reads them first.
void FCustom::calcServices(const char &which)
{
    if (which == 0 || which == 1) {
        // The last three entries of the box are fixed, the first of them being delivery by
        // distance. With 5 priced entries the box has 8: rows 0 to 4 take their price, row 5 takes
        // twice the distance times the rate (20 at 15 gives 600), and rows 6 and 7 leave the cost
        // unchanged.
        const int row = deliveryCombo->currentIndex();
        if (row + 3 == deliveryCombo->count())
            deliveryCost = brv::roundToKopecks(Obl->value() * deliveryKmRate * 2);
        else if (row >= 0 && row < deliveryPrices.size())
            deliveryCost = brv::roundToKopecks(deliveryPrices.at(row));
        if (which == 1)
            return;
    }
    setFormulaEnvironment();
    double value = 0;
    QString error;
    if (which == 0 || which == 2) {
        if (evaluateServiceFormula(liftingFormulaText, value, error)) {
            // The formula gives the price of one floor: 250 and floor 3 make 750.
            liftingCost = brv::roundToKopecks(value * floorNumber());
        } else if (askOpenSettings(QStringLiteral("Ошибка при расчете стоимости подъема на этаж:\n%1\n\n"
                                                  "Открыть настройки подъема на этаж?")
                                       .arg(error))) {
            runFirms(2);
            // reloadServices() ends with calcServices(0), which works out all the services with
            // the new settings, so nothing is left to do here.
            reloadServices();
            return;
        } else {
            liftingCost = 0;
        }
    }
    if (which == 0 || which == 3) {
        // The entries after the firm's own assemblies have no formula; with one of them, or none,
        // chosen the last cost stays.
        const int row = assemblyCombo->currentIndex();
        if (row < 0 || row >= assemblyFormulas.size())
            return;
        if (evaluateServiceFormula(assemblyFormulas.at(row), value, error)) {
            assemblyCost = brv::roundToKopecks(value);
        } else if (askOpenSettings(
                       QStringLiteral("Ошибка при расчете стоимости сборки:\n%1\n\nОткрыть настройки сборки?").arg(error))) {
            runFirms(3);
            reloadServices();
        } else {
            assemblyCost = 0;
        }
    }
}

// Rebuilds the firm's entries and leaves the three fixed rows at the end in place. New names go in
// just above those, which keeps them in the order of deliveryPrices and deliveryKeys, so one row
// number serves all three.
void FCustom::fillDeliveryCombo()
{
    deliveryPrices.clear();
    deliveryKmRate = 0;
    if (deliveryModel->rowCount() > 3)
        deliveryModel->removeRows(0, deliveryModel->rowCount() - 3);
    QStringList names;
    QList<double> prices;
    deliveryKeys.clear();
    brv::deliveryServices(names, prices, deliveryKmRate, &deliveryKeys);
    for (double price : qAsConst(prices))
        deliveryPrices << price;
    for (const QString &name : qAsConst(names))
        deliveryModel->insertRow(deliveryModel->rowCount() - 3, new QStandardItem(name));
}

// Works as fillDeliveryCombo() does, but with two fixed rows at the end. Row, formula and key
// share one index.
void FCustom::fillAssemblyCombo()
{
    assemblyFormulas.clear();
    if (assemblyModel->rowCount() > 2)
        assemblyModel->removeRows(0, assemblyModel->rowCount() - 2);
    QStringList names;
    assemblyKeys.clear();
    brv::installationServices(names, assemblyFormulas, &assemblyKeys);
    for (const QString &name : qAsConst(names))
        assemblyModel->insertRow(assemblyModel->rowCount() - 2, new QStandardItem(name));
}

void FCustom::reloadServices()
{
    // The firm's lists may have changed: each choice stays with its service, the delivery by
    // distance with itself, wherever they are in the lists now.
    const int oldCityCount = deliveryKeys.size();
    const QString delivery = deliveryKeys.value(deliveryCombo->previousIndex);
    const bool byDistance = deliveryCombo->previousIndex == oldCityCount;
    const QString assembly = assemblyKeys.value(assemblyCombo->previousIndex);
    liftingFormulaText = brv::liftingFormula();
    fillDeliveryCombo();
    fillAssemblyCombo();
    // The row chosen before comes back, because the entry that opens the settings is no floor.
    floorCombo->setCurrentIndex(floorCombo->previousIndex);
    const int deliveryRow = byDistance ? deliveryKeys.size() : deliveryKeys.indexOf(delivery);
    const int assemblyRow = assemblyKeys.indexOf(assembly);
    const QList<QPair<CComboBox *, int>> combos{{assemblyCombo, assemblyRow}, {deliveryCombo, deliveryRow}};
    for (const auto &choice : combos) {
        CComboBox *combo = choice.first;
        const int n = combo->count();
        int row = choice.second;
        // A service that is gone gives -1 and falls back to row n - 3: by distance for the
        // delivery, the last service for the assembly. With 4 assemblies n is 6, so row 3 is
        // chosen. The last two rows are never restored as a choice.
        if (row >= n - 2 || row == -1)
            row = n - 3;
        combo->setCurrentIndex(row);
    }
    calcServices(0);
    if (itemPage == 6)
        showSums();
}

void FCustom::showSums()
{
    // The same amounts as the appendix and the contract print, in conventional units and at
    // the rate.
    const brv::OrderFormData data = orderFormData();
    const brv::OrderAmounts units = brv::OrderAmounts::of(data, 1.0);
    const brv::OrderAmounts atRate = brv::OrderAmounts::of(data, Curs->value());
    const struct { const char *name; double unitsValue; double rateValue; } cells[] = {
        {"A", units.goods, atRate.goods},       {"B", units.delivery, atRate.delivery},
        {"C", units.lifting, atRate.lifting},   {"D", units.installation, atRate.installation},
        {"E", units.total, atRate.total},       {"F", units.discount, atRate.discount},
        {"J", units.payable, atRate.payable},
    };
    // Each letter names a pair of boxes: A shows units, AR the same amount at the rate. A box that
    // is not found is passed over.
    for (const auto &cell : cells) {
        if (QLineEdit *edit = findChild<QLineEdit *>(QLatin1String(cell.name)))
            edit->setText(brv::moneyText(cell.unitsValue));
        if (QLineEdit *edit = findChild<QLineEdit *>(QLatin1String(cell.name) + QLatin1Char('R')))
            edit->setText(brv::moneyText(cell.rateValue));
    }
}

// Works out the wages from the firm's bonus formulas, not its service prices, and brings them to
// the rate: a formula giving 100, a rate of 2 and floor 3 make a lifting wage of 600. The goods
// sums must have been read before. The results start at 0, so a wage without a formula, or one
// whose error the user passes over, stays 0.
void FCustom::calcWorkOrderCosts(double *manufacturing, double *assembly, double *lifting)
{
    *manufacturing = *assembly = *lifting = 0;
    setFormulaEnvironment();
    QString liftingWage;
    QStringList assemblyWages, manufacturingWages;
    brv::serviceBonusRates(liftingWage, assemblyWages, manufacturingWages);
    const double rate = Curs->value();
    double value = 0;
    QString error;
    // A failed formula may open the firm settings; then the wages are calculated anew.
    auto failed = [&](const QString &text, int page) {
        // False means the user declined the settings and the next wage is still to be done. True
        // means the nested call has already filled the three results, so the outer call must
        // return and not write over them.
        if (!askOpenSettings(text.arg(error)))
            return false;
        runFirms(page);
        reloadServices();
        calcWorkOrderCosts(manufacturing, assembly, lifting);
        return true;
    };
    if (evaluateServiceFormula(liftingWage, value, error))
        *lifting = brv::roundToKopecks(rate * value * floorNumber());
    else if (failed(QStringLiteral("Ошибка при расчете стоимости подъема на этаж для наряда:\n%1\n\n"
                                   "Открыть настройки подъема на этаж?"),
                    2))
        return;
    // One row of the assembly box picks both the assembly and the manufacturing wage. Each list
    // has its own bounds test, as they may differ in length.
    const int row = assemblyCombo->currentIndex();
    if (row >= 0 && row < assemblyWages.size()) {
        if (evaluateServiceFormula(assemblyWages.at(row), value, error))
            *assembly = brv::roundToKopecks(rate * value);
        else if (failed(QStringLiteral("Ошибка при расчете стоимости сборки для наряда:\n%1\n\nОткрыть настройки сборки?"),
                        3))
            return;
    }
    if (row >= 0 && row < manufacturingWages.size()) {
        if (evaluateServiceFormula(manufacturingWages.at(row), value, error))
            *manufacturing = brv::roundToKopecks(rate * value);
        else
            failed(QStringLiteral("Ошибка при расчете стоимости изготовления для наряда:\n%1\n\nОткрыть настройки сборки?"), 3);
    }
}

// Amounts are written to the boxes just while page 6, the sums, is shown.
void FCustom::Pereshet()
{
    if (itemPage == 6)
        showSums();
}

void FCustom::selectFloor(const int &aIndex)
{
    // The last entry opens the lifting settings instead of naming a floor; reloadServices() then
    // brings back the floor chosen before.
    if (aIndex + 1 == floorCombo->count()) {
        runFirms(2);
        reloadServices();
    }
}

// Renews the lifting alone, with the goods sums as last read, so no table is saved on the way.
void FCustom::recalcLifting()
{
    calcServices(2);
    if (itemPage == 6)
        showSums();
}

void FCustom::recalcDelivery()
{
    // The last entry opens the delivery settings. reloadServices() moves the box off it, so the
    // calculation below reads a real choice.
    if (deliveryCombo->currentIndex() == deliveryCombo->count() - 1) {
        runFirms(1);
        reloadServices();
    }
    calcServices(1);
    if (itemPage == 6)
        showSums();
}

void FCustom::recalcRigging()
{
    // As with the delivery, the settings entry is replaced by an assembly from the new list, if it
    // has one, before its cost is worked out.
    if (assemblyCombo->currentIndex() == assemblyCombo->count() - 1) {
        runFirms(3);
        reloadServices();
    }
    calcServices(3);
    if (itemPage == 6)
        showSums();
}
