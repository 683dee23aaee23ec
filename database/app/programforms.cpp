#include "database/app/programforms.h"

#include "database/app/referenceforms.h"
#include "database/orders/orderforms.h"
#include "database/prices/priceforms.h"
#include "database/prototypes/prototypeforms.h"

namespace brv {

void registerProgramForms()
{
    registerReferenceForms();
    registerPrototypeForms();
    registerPriceForms();
    registerOrderForms();
}

} // namespace brv
