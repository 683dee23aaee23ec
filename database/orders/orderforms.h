#pragma once

namespace brv {

// Tells the database program's main window how to open the order form.
void registerOrderForms();

} // namespace brv
