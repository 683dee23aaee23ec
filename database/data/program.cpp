/*
 * Holds which program is running in one file-local variable, initially Database.
 */
#include "database/data/program.h"

namespace brv {

namespace {
Program g_program = Program::Database;
}

void setCurrentProgram(Program program) { g_program = program; }
Program currentProgram() { return g_program; }

} // namespace brv
