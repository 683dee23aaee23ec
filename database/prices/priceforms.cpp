/*
 * Registers the price dialogs under their names and titles, each with a function that creates it.
 * Registering builds no dialog: a constructor runs only when its function is called, and each call
 * gives a new object, ignoring the form arguments.
 */
#include "database/prices/priceforms.h"

#include "database/app/formregistry.h"
#include "database/prices/flongsprof.h"
#include "database/prices/fprice.h"
#include "database/prices/ftxprice.h"

namespace brv {

void registerPriceForms()
{
    registerForm({QStringLiteral("FPrice"), QStringLiteral("Прайс-лист расходных материалов"), FormGroup::Designer, 7,
                  [](const FormArguments &) -> QDialog * { return new FPrice; }});
    registerForm({QStringLiteral("FLongsProf"), QStringLiteral("Длинномеры"), FormGroup::Designer, 8,
                  [](const FormArguments &) -> QDialog * { return new FLongsProf; }});
    registerForm({QStringLiteral("FTxPrice"), QStringLiteral("Прайс-лист техники и комплектующих"), FormGroup::Designer, 9,
                  [](const FormArguments &) -> QDialog * { return new FTxPrice; }});
}

} // namespace brv
