#pragma once
#include <QString>

namespace cutting {

// Why a file chosen as a specification cannot be read as one, or an empty string when it
// can: it must be an undamaged SQLite file holding the sheet and part tables with their
// columns, and every stored value must be one the tables could hold themselves (sizes and
// counts within the cells' bounds, descriptions in UTF-8). The file is read through a
// read-only connection of its own, so the check never writes to it.
QString specFileProblem(const QString &path);

// Why an existing file cannot serve as the working database, or an empty string: damaged,
// locked by another program, or holding a table of the program's without one of its
// columns. Tables that are missing are not a fault: the program creates them. Read through
// a read-only connection of its own, like a specification file.
QString workDatabaseProblem(const QString &path);

// Why a file cannot be taken as a specification because the program holds it open, or an
// empty string: the working database, or the file of any other open connection (the open
// specification itself is the caller's to allow). Opening it as a specification would
// replace the connection its owner uses, and writing it would overwrite that database.
QString fileInUseProblem(const QString &path, const QString &openSpec);

} // namespace cutting
