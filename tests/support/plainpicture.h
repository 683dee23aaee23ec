#pragma once
#include <QByteArray>
#include <QString>

namespace brvtest {

// A sound PNG of one colour, written row by row: even a giant one (23,000 x 23,000 points,
// 1.5 MB) costs no memory to make, and decodes whole.
QByteArray plainPng(int width, int height);
bool writePlainPng(const QString &file, int width, int height);

} // namespace brvtest
