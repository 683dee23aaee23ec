#pragma once

namespace brv {

// Registers the forms of every forms library of BrvBase into the table of forms, and the
// printed documents of an order into the table of reports, as the program does before
// start-up. Compiled into the program and into the tests that drive the
// main window as the user gets it (it is not part of the database_app library, which the
// forms libraries build on).
void registerProgramForms();

} // namespace brv
