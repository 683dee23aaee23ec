#pragma once

namespace brv {

// Lets the main window open the material price list.
void registerPriceForms();

} // namespace brv
