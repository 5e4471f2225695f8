/*
 * Defines the OpenGL function pointers, null at first, and fills them by passing each name to a
 * lookup function; the result is false when an entry of the required list comes back null.
 */
#include "GlFunctions.h"

namespace gl {
#define GAME_GL_DEFINE(type, name) type name = nullptr;
GAME_GL_FUNCTIONS(GAME_GL_DEFINE)
GAME_GL_OPTIONAL_FUNCTIONS(GAME_GL_DEFINE)
#undef GAME_GL_DEFINE

bool LoadFunctions(void* (*getProcAddress)(const char*))
{
    // A missing required function does not stop the loading: the rest are still looked up, and
    // only the result tells of it.
    bool ok = true;
#define GAME_GL_LOAD(type, name)                                          \
    name = reinterpret_cast<type>(getProcAddress(#name));                 \
    if (!name) ok = false;
    GAME_GL_FUNCTIONS(GAME_GL_LOAD)
#undef GAME_GL_LOAD
#define GAME_GL_LOAD_OPTIONAL(type, name) name = reinterpret_cast<type>(getProcAddress(#name));
    GAME_GL_OPTIONAL_FUNCTIONS(GAME_GL_LOAD_OPTIONAL)
#undef GAME_GL_LOAD_OPTIONAL
    return ok;
}
}  // namespace gl
