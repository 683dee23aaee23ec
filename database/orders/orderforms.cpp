#include "database/orders/orderforms.h"
#include "database/orders/fcustom.h"
#include "database/orders/fcustomslist.h"

#include "database/app/formregistry.h"

namespace brv {

void registerOrderForms()
{
    // No link of its own: the main window's "Новый проект" creates the order and opens it.
    registerForm({formCustom(), QString(), FormGroup::None, 0,
                  [](const FormArguments &a) -> QDialog * { return new FCustom(a.id, a.isNew); }});
    registerForm({formCustomsList(), QStringLiteral("Список проектов"), FormGroup::Orders, 2,
                  [](const FormArguments &) -> QDialog * { return new FCustomsList; }});
}

} // namespace brv
