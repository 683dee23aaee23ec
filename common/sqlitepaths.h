#pragma once

namespace brv {

// SQLite's file layer takes paths of at most 512 bytes (a bound fixed when the library was
// built) and refuses a longer one as a file it cannot open, so an installation in a folder a
// few levels deep with long names had every database called damaged. Every program that
// opens SQLite files makes this layer the library's default when its application object is
// made: a path whose full form (links resolved as SQLite resolves them) leaves room for the
// journal's suffix goes through as it stands; a longer one is named through a handle of its
// folder that the program keeps open ("/proc/self/fd/N/name"), which is short whatever the
// folder's depth, so that the database, its journal, its log and its shared memory are all
// found where they lie, up to the system's own bound of a path. Idempotent; the sqlite checks
// call it too.
void installSqlitePaths();

// Whether long paths are served (the system gives the handles of its open files a name).
bool sqliteServesLongPaths();

} // namespace brv
