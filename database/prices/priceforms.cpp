#include "database/prices/priceforms.h"

#include "database/app/formregistry.h"
#include "database/prices/fprice.h"

namespace brv {

void registerPriceForms()
{
    registerForm(ProgramForm::Price, [](const FormArguments &) -> QDialog * { return new FPrice; });
}

} // namespace brv
