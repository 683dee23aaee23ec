#pragma once
#include <QString>

namespace brv {

// Copies a prototype with all its rows into a library; into another library its picture
// and macro files are copied too, under free names. False when the prototype does not
// exist, a file cannot be copied or the statements fail.
bool copyPrototype(const int &protoId, const QString &targetLib);

// Deletes a prototype with its rows and then the files no other prototype of its library
// names; returns the report lines.
QString deletePrototype(const int &protoId);

} // namespace brv
