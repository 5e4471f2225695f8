/*
 * Keeps the OpenGL functions that the program calls in two lists, and turns the lists into pointer
 * variables of namespace gl. Each list takes the name of another macro and applies it to every
 * entry, so the declarations here and the definitions and lookups elsewhere come from the same
 * text and cannot drift apart. LoadFunctions has to run, with a context current, before a pointer
 * is called, because the pointers start as null. A missing entry of the first list makes it return
 * false, while one of the second list leaves its pointer null for the caller to test.
 */
#pragma once
// OpenGL entry points, loaded at run time through SDL_GL_GetProcAddress: the program links no GL library.
#include <GL/glcorearb.h>

// The functions the renderer calls without testing them for null. An entry is a pointer type from
// the GL header followed by the function's name, and the name serves twice: as the variable and,
// turned into a string, as the text that is looked up. A spelling mistake in it can therefore
// compile and yet make LoadFunctions return false. To add a function, add one line here; the
// declaration, the definition and the loading follow from it. The order of the entries has no
// effect. Moving an entry to the optional list obliges its callers to test the pointer first.
#define GAME_GL_FUNCTIONS(X)                                                                     \
    X(PFNGLGETSTRINGPROC, glGetString)                                                           \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                                       \
    X(PFNGLGETERRORPROC, glGetError)                                                             \
    X(PFNGLVIEWPORTPROC, glViewport)                                                             \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                                         \
    X(PFNGLCLEARDEPTHPROC, glClearDepth)                                                         \
    X(PFNGLCLEARPROC, glClear)                                                                   \
    X(PFNGLENABLEPROC, glEnable)                                                                 \
    X(PFNGLDISABLEPROC, glDisable)                                                               \
    X(PFNGLBLENDFUNCPROC, glBlendFunc)                                                           \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                                           \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                                           \
    X(PFNGLSCISSORPROC, glScissor)                                                               \
    X(PFNGLFLUSHPROC, glFlush)                                                                   \
    X(PFNGLFINISHPROC, glFinish)                                                                 \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                                       \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                                 \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                                       \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                                   \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                                         \
    X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                                                   \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                                   \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                                       \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                                         \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                               \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                                         \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                               \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                                     \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                                 \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                                             \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                                       \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                                             \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                                       \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)                               \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                                               \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                                         \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                                   \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                                         \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                                         \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                                   \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                                       \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                               \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                                     \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                                     \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                                     \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                                   \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                                       \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                                             \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                                   \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                                   \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                                     \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                                         \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                                       \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                                     \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                                           \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                                         \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                                         \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                                           \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                                           \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                                           \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                                     \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)

// Only in the 3.x core profile (or an extension of a 2.1 context); null where missing.
#define GAME_GL_OPTIONAL_FUNCTIONS(X)                                                            \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                               \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                               \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                                         \
    X(PFNGLFENCESYNCPROC, glFenceSync)                                                           \
    X(PFNGLCLIENTWAITSYNCPROC, glClientWaitSync)                                                 \
    X(PFNGLDELETESYNCPROC, glDeleteSync)                                                         \
    X(PFNGLGETTEXIMAGEPROC, glGetTexImage)

namespace gl {
// Expands one entry to an extern variable: X(PFNGLCLEARPROC, glClear) becomes "extern
// PFNGLCLEARPROC glClear;". The matching definition is made from the same lists with another
// macro. The variables have the names of the GL functions themselves, so code that says "using
// namespace gl" calls them as if they were ordinary functions. The pointer types also carry the
// platform's calling convention, which a handwritten function type could miss.
#define GAME_GL_DECLARE(type, name) extern type name;
// Both lists are declared in the same way, so a call looks alike for a required and an optional
// function, and the compiler does not tell them apart. The helper macro is undefined right after
// its use, which keeps it out of the files that include this header; the two list macros stay
// defined because the loading code expands them again. There is one set of pointers for the whole
// program, so another run of LoadFunctions replaces what the first one found.
GAME_GL_FUNCTIONS(GAME_GL_DECLARE)
GAME_GL_OPTIONAL_FUNCTIONS(GAME_GL_DECLARE)
#undef GAME_GL_DECLARE

// Loads every entry point of the current context; false when a required one is missing.
bool LoadFunctions(void* (*getProcAddress)(const char*));
}  // namespace gl
