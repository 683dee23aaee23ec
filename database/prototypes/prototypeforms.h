#pragma once

namespace brv {

// Tells the database program's main window how to open the prototype library forms.
void registerPrototypeForms();

} // namespace brv
