#pragma once

namespace brv {

// The three programs share the table kit and parts of the database layer; where their
// behaviour differs, the code asks which program it runs in. Each program sets this once
// in main() before it creates any table or opens any database.
enum class Program { Database, Editor, Cutting };

void setCurrentProgram(Program program);
Program currentProgram();

} // namespace brv
