#pragma once
#include <QHash>
#include <QString>

namespace brv {

// What the order reports read of the open order form, as the form shows it at the moment
// they ask (unsaved edits included). Sums are in conventional units, the currency of the
// price lists; multiplied by curs they give roubles. Money is carried in double so that
// kopecks stay right on orders above 100 000.
struct OrderFormData
{
    QString customId;          // the CustomID the form was opened with
    QString custNum;           // order number, also the contract's number
    QString custDate;          // the order date as the date edit shows it (dd.MM.yyyy)
    QString customer;          // buyer's name
    QString adress;            // buyer's address
    QString telephone;         // buyer's telephone
    QString kod;               // code printed beside the address
    QString custName;          // the ordered product
    QString finalDate;         // completion term in working days
    QString salon;             // current text of the salon choice
    QString operatorName;      // current text of the employee who took the order
    QString floor;             // current text of the floor choice
    QString delivery;          // current text of the delivery choice
    QString installation;      // current text of the installation type choice
    QString predDate;          // prepayment date as shown (dd.MM.yyyy)
    int catalogId = 0;         // key of the order's catalogue; 0 when none is chosen
    double curs = 1.0;         // currency rate
    double discount = 0.0;     // discount, percent
    double predSum = 0.0;      // prepayment, roubles
    double pDidid = 0.0;       // furniture: catalogue and non-standard items
    double pLongs = 0.0;       // long items
    double pAccess = 0.0;      // accessories
    double pTexnics = 0.0;     // appliances
    double deliveryCost = 0.0;
    double liftingCost = 0.0;
    double installationCost = 0.0;
    // Every header field the form shows, as it shows it, by its column: what a placeholder of
    // a field added later reads.
    QHash<QString, QString> header;

    double goodsSum() const { return pDidid + pLongs + pAccess + pTexnics; }
    double servicesSum() const { return deliveryCost + liftingCost + installationCost; }
};

// The money of an order as every screen and document shows it, at one currency rate (1 for
// conventional units, Curs for roubles). Each figure is rounded to kopecks, and the sums
// are made of the rounded figures, so that the lines printed add up: total = goods +
// delivery + lifting + installation, payable = total - discount.
struct OrderAmounts
{
    double goods = 0.0;
    double delivery = 0.0;
    double lifting = 0.0;
    double installation = 0.0;
    double total = 0.0;
    double discountPercent = 0.0;
    double discount = 0.0;
    double payable = 0.0;

    static OrderAmounts of(const OrderFormData &order, double rate);
};

// The order form as the reports see it. The form outlives every report that holds it;
// reports only read.
class OrderForm
{
public:
    virtual ~OrderForm() = default;

    // The form's current state.
    virtual OrderFormData orderFormData() const = 0;

    // The work-order labour costs from the firm's formulas, already multiplied by the
    // currency rate (lifting also by the floor); a cost that cannot be calculated is 0.
    // May ask the user about formula errors.
    virtual void calcWorkOrderCosts(double *manufacturing, double *assembly, double *lifting) = 0;
};

} // namespace brv
