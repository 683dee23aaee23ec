#include "database/prices/priceforms.h"

#include "database/app/formregistry.h"
#include "database/prices/fprice.h"

namespace brv {

void registerPriceForms()
{
    registerForm({QStringLiteral("FPrice"), QStringLiteral("Прайс-лист расходных материалов"), FormGroup::Designer, 7,
                  [](const FormArguments &) -> QDialog * { return new FPrice; }});
}

} // namespace brv
