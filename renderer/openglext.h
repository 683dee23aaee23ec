#pragma once
#include <QtGlobal>

#if defined(BRV_OPENGL_BUILD)
#define BRV_OPENGL_EXPORT Q_DECL_EXPORT
#else
#define BRV_OPENGL_EXPORT Q_DECL_IMPORT
#endif

namespace brvgl {
// Version of the renderer extensions library.
BRV_OPENGL_EXPORT const char *extensionsVersion();
}
