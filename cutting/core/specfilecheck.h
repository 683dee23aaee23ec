#pragma once
#include <QString>

namespace cutting {

// Why a file chosen as a specification cannot be read as one, or an empty string when it
// can: it must be an undamaged SQLite file holding the sheet and part tables with their
// columns, and every stored value must be one the tables could hold themselves (sizes and
// counts within the cells' bounds, descriptions in UTF-8). The file is read through a
// read-only connection of its own, so the check never writes to it.
QString specFileProblem(const QString &path);

// Why the open working database cannot serve the program, or an empty string: a damaged
// file, or a table of the program's that lacks one of its columns. Tables that are missing
// are not a fault: the program creates them.
QString workDatabaseProblem(const QString &connection);

} // namespace cutting
