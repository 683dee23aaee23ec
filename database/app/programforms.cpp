/*
 * Fills the tables of forms and reports by running the registration function of each forms
 * library, with the order reports last.
 */
#include "database/app/programforms.h"

#include "database/app/referenceforms.h"
#include "database/orders/orderforms.h"
#include "database/prices/priceforms.h"
#include "database/prototypes/prototypeforms.h"
#include "database/reports/orderreports.h"

namespace brv {

void registerProgramForms()
{
    registerReferenceForms();
    registerPrototypeForms();
    registerPriceForms();
    registerOrderForms();
    registerOrderReports();
}

} // namespace brv
