#pragma once
#include <QString>

namespace brv {

// The paths file Brelvik.cfg holds one path a line, in UTF-8, and the editor ends a line at
// a line break or a zero. Why a path cannot be written there so that it reads back whole
// (it holds a line break or a zero, or what UTF-8 cannot carry), in Russian; empty when it
// can.
QString configPathProblem(const QString &path);

// The path as a message may show it: line breaks and zeros written as \n, \r and \0.
QString shownConfigPath(const QString &path);

} // namespace brv
