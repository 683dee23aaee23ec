/*
 * Enters the prototype library guide in the form registry; its factory ignores the arguments and
 * returns a new dialog.
 */
#include "database/prototypes/prototypeforms.h"

#include "database/app/formregistry.h"
#include "database/prototypes/fprotolibguide.h"

namespace brv {

void registerPrototypeForms()
{
    registerForm({QStringLiteral("FProtoLibGuide"), QStringLiteral("Библиотеки прототипов"), FormGroup::Designer, 6,
                  [](const FormArguments &) -> QDialog * { return new FProtoLibGuide(); }});
}

} // namespace brv
