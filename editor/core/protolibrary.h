#pragma once
// Reads one prototype library (an SQLite file of the database program: tables Proto,
// ProtoParam and ProtoValue) into the prototype registry: protoInfos(), the parameter
// tables and the value lists. Runs on the connection myProtoConnect, which the caller
// registers before (openSettingsConnection) and removes after. A later library replaces
// the prototypes of the same ProtoID; a value list already loaded is kept.

#include <QString>

// A file that is no sound SQLite database with those tables (a pipe, a damaged file) is
// refused with a message and nothing is read; false then.
bool loadPrototypeLibrary(const QString &libraryFile);
