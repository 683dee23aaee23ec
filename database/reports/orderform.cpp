/*
 * Turns the order's sums into money at one rate, working out each later figure from figures
 * already rounded.
 */
#include "database/reports/orderform.h"

#include "database/data/money.h"

namespace brv {

OrderAmounts OrderAmounts::of(const OrderFormData &order, double rate)
{
    OrderAmounts a;
    a.goods = roundToKopecks(rate * roundToKopecks(order.goodsSum()));
    a.delivery = roundToKopecks(rate * order.deliveryCost);
    a.lifting = roundToKopecks(rate * order.liftingCost);
    a.installation = roundToKopecks(rate * order.installationCost);
    a.total = roundToKopecks(a.goods + a.delivery + a.lifting + a.installation);
    a.discountPercent = order.discount;
    // A 3 percent discount on 150.15 is 4.5045, rounded to 4.50, which leaves 145.65 payable.
    a.discount = roundToKopecks(a.total * a.discountPercent / 100.0);
    a.payable = roundToKopecks(a.total - a.discount);
    return a;
}

} // namespace brv
