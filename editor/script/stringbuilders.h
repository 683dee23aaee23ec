#pragma once
// The language's functions that make one string of many, bounded: replace counts what its
// matches would make before it makes it, concat adds up its arguments, the joins of arrays
// holding objects turn each element into a string once and count as they go, and the
// values JSON.stringify would ask to turn into others are asked once, before it writes.

#include <QString>

namespace stringbuilders {

// The program of the functions: evaluated, a function that takes the originals (replace,
// exec, indexOf, Object.prototype.toString, Object.prototype.hasOwnProperty,
// Function.prototype.call, String, Number, Object.create), a function that refuses a
// result by the name of the function that would make it, and the bound; it hands back
// {replace, concat, joinEach(array, separator, method), resolveJson(value, replacer)}.
QString source();

} // namespace stringbuilders
