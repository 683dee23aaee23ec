#include "database/orders/orderforms.h"
#include "database/orders/fcustom.h"

#include "database/app/formregistry.h"

namespace brv {

void registerOrderForms()
{
    registerForm(ProgramForm::Custom, [](const FormArguments &a) -> QDialog * { return new FCustom(a.id, a.isNew); });
}

} // namespace brv
