#include "database/prototypes/prototypeforms.h"

#include "database/app/formregistry.h"
#include "database/prototypes/fprotolibguide.h"

namespace brv {

void registerPrototypeForms()
{
    registerForm(ProgramForm::ProtoLibGuide, [](const FormArguments &) { return new FProtoLibGuide(); });
}

} // namespace brv
