#pragma once
// A prototype of an attached prototype library, keyed by its ProtoID in protoInfos().

#include <QString>

struct ProtoInfo
{
    QString protoName;   // name shown in the prototype lists
    QString protoPic;    // picture file, relative to the library file's folder
    QString protoOMacro; // base name of the prototype's macro (".smac" beside the library)
    QString libraryFile; // path of the library file
};
