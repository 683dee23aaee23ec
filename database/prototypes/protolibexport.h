#pragma once
#include <QString>
#include <QStringList>

namespace brv {

// Writes one library of the guide database as the stand-alone database the 3D editor
// loads: tables Proto, ProtoParam and ProtoValue with the library's prototypes, their
// parameters and the value lists those parameters use (group lists under the group's
// negative number). The file is built beside its target and renamed over it. Failures are
// shown in message boxes; false tells the caller the old file was left as it was.
bool exportPrototypeLibrary(const QString &libraryName, const QString &file);

// Rewrites the editor's paths file Brelvik.cfg in the application folder: the models
// folder, then one library database per line, each line ended by "\n" (UTF-8, no BOM).
bool writeEditorConfig(const QStringList &libraryFiles);

// The library's database file: prototypes folder + ProtoSubPath + name + ".db".
QString prototypeLibraryFile(const QString &subPath, const QString &libraryName);

} // namespace brv
