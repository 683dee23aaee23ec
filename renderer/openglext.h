#pragma once
// Marks the classes and functions the renderer extensions library exports.
#include <QtGlobal>

#if defined(BRV_OPENGL_BUILD)
#define BRV_OPENGL_EXPORT Q_DECL_EXPORT
#else
#define BRV_OPENGL_EXPORT Q_DECL_IMPORT
#endif
