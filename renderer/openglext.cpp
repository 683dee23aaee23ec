/*
 * Returns a version string literal that callers must not free.
 */
#include "renderer/openglext.h"

namespace brvgl {
const char *extensionsVersion()
{
    return "1.0";
}
}
