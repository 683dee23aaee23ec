#include "database/reports/orderreports.h"

#include "common/prompts.h"
#include "common/typednumber.h"
#include "database/data/money.h"
#include "database/data/reportregistry.h"
#include "database/reports/customspec.h"
#include "database/reports/customwrk.h"
#include "database/reports/dogovor.h"
#include "database/reports/graphic.h"
#include "database/reports/pko.h"
#include "database/reports/workorders.h"
#include "database/reports/wrkact.h"
#include "database/reports/zakazschet.h"

#include <QPixmapCache>

namespace brv {

namespace {

// A contract printed from its template in the Reports folder; a template that cannot be
// read is said by the report itself and nothing is shown.
ReportEntry contract(const char *name, const QString &templateFile)
{
    return programReport(QString::fromLatin1(name), ReportPreparation::Recalculated,
            [templateFile](OrderForm *order, const QString &shown) {
                // A contract whose rest to pay would be negative is no contract.
                const OrderFormData data = order->orderFormData();
                const double payable = OrderAmounts::of(data, data.curs).payable;
                if (kopecks(data.predSum) > kopecks(payable)) {
                    tell(PromptKind::Warning, QStringLiteral("Печать отчетов"),
                         QStringLiteral("«%1» не напечатан: сумма предоплаты %2 руб. больше суммы к оплате %3 руб., "
                                        "остаток к оплате был бы отрицательным.\n"
                                        "Исправьте сумму предоплаты или скидку в бланке проекта.")
                             .arg(shown, typedNumberText(data.predSum, 2), typedNumberText(payable, 2)));
                    return;
                }
                RCustomDogovor50 report(order, templateFile);
                if (report.isLoaded())
                    report.preview(shown);
            });
}

} // namespace

void registerOrderReports()
{
    registerReport(programReport(QStringLiteral("reportZakazSchet"), ReportPreparation::Recalculated,
                                 [](OrderForm *order, const QString &title) { RCustomZakazSchet(order).preview(title); }));
    registerReport(programReport(QStringLiteral("reportGraphic"), ReportPreparation::None,
                                 [](OrderForm *order, const QString &title) {
                                     RCustomGraphic(order).preview(title);
                                     // The pictures of the sheets are large: they go with the report.
                                     QPixmapCache::clear();
                                 }));
    // The receipt and the act print the form as it stands, unsaved edits included.
    registerReport(programReport(QStringLiteral("reportPKO"), ReportPreparation::None,
                                 [](OrderForm *order, const QString &title) { RCustomPKO(order).preview(title); }));
    registerReport(contract("reportDogovor50", QStringLiteral("contract1.html")));
    registerReport(contract("reportPodryad", QStringLiteral("contract2.html")));
    registerReport(contract("reportActPodryad", QStringLiteral("contract3.html")));
    registerReport(contract("reportSpecDet", QStringLiteral("contract4.html")));
    // The materials list and the edge cards read the stored order.
    registerReport(programReport(QStringLiteral("reportSpec"), ReportPreparation::Saved,
                                 [](OrderForm *order, const QString &title) {
                                     RCustomSpec(order->orderFormData().customId).preview(title);
                                 }));
    registerReport(programReport(QStringLiteral("reportCustomWrk"), ReportPreparation::Saved,
                                 [](OrderForm *order, const QString &title) {
                                     RCustomWrk(order->orderFormData().customId).preview(title);
                                 }));
    registerReport(programReport(QStringLiteral("reportWrk"), ReportPreparation::Recalculated,
                                 [](OrderForm *order, const QString &title) { RWrk(order).preview(title); }));
    registerReport(programReport(QStringLiteral("reportAct"), ReportPreparation::None,
                                 [](OrderForm *order, const QString &title) { RWrkAct(order).preview(title); }));
}

} // namespace brv
