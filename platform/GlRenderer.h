#pragma once
// The engine's drawing over OpenGL (3.3 core, or 2.1): one batched vertex buffer for quads, triangles and
// lines, the engine's blend modes, textures with a CPU copy (so locks are cheap and any thread may create
// textures; uploads happen on the drawing thread), and render targets as framebuffer objects. Everything is
// drawn into an off-screen back buffer of the engine's screen size, shown scaled in the window.
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "Engine.h"

class GlRenderer {
public:
    // Needs a current GL context. False when it lacks what the renderer needs.
    bool Init(int screenWidth, int screenHeight, bool zbuffer, bool core);
    void Shutdown();
    bool IsReady() const { return ready_; }

    // Textures: usable before Init and from any thread; GL work waits for the drawing thread.
    HTEXTURE CreateTexture(int width, int height, const uint32_t* pixels = nullptr);
    void FreeTexture(HTEXTURE tex);
    int TextureWidth(HTEXTURE tex);
    int TextureHeight(HTEXTURE tex);
    DWORD* LockTexture(HTEXTURE tex, bool readOnly, int left, int top, int width, int height);
    void UnlockTexture(HTEXTURE tex);

    HTARGET CreateTarget(int width, int height, bool zbuffer);
    void FreeTarget(HTARGET target);
    HTEXTURE TargetTexture(HTARGET target);
    // Every target's contents are gone, as after a lost device; the targets themselves stay usable.
    void LoseTargets();

    bool BeginScene(HTARGET target);
    void EndScene();
    void Clear(DWORD color);
    void RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z);
    void RenderTriple(const hgeTriple* triple);
    void RenderQuad(const hgeQuad* quad);
    hgeVertex* StartBatch(int primType, HTEXTURE tex, int blend, int* maxPrim);
    void FinishBatch(int nprim);
    void SetClipping(int x, int y, int w, int h);
    void SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale);
    void SetTextureFilter(bool linear) { filter_ = linear; }

    // Pixels of the back buffer (target 0) or a target, ARGB rows from the top.
    bool ReadPixels(HTARGET target, std::vector<DWORD>& pixels, int& width, int& height);
    // Shows the back buffer in the window's drawable area as large as it fits, keeping the shape of the picture
    // drawn into it (the back buffer under the drawing transform's scale: the wide screen's 1280 units drawn into
    // 1024 pixels keep the wide shape), letterboxed where the shapes differ; dest gets the rectangle used.
    void Present(int drawableWidth, int drawableHeight, int dest[4]);
    // The scale of the drawing transform last set for the back buffer (1 while it has none): the engine gives
    // mouse positions in the units that this scale maps onto back-buffer pixels.
    float BackBufferScaleX() const { return bbScaleX_; }
    float BackBufferScaleY() const { return bbScaleY_; }
    int ScreenWidth() const { return screenW_; }
    int ScreenHeight() const { return screenH_; }

private:
    struct Texture {
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
        unsigned gl = 0;
        bool dirty = true;       // CPU copy newer than the GL texture
        bool cpuStale = false;   // GL texture newer than the CPU copy (a render target drawn into)
        bool linear = true;
        bool clamped = false;    // wraps clamped to the edge (while it is copied texel for pixel)
        bool opaque = false;     // every texel of the uploaded pixels has alpha 255
        std::vector<uint8_t> opaqueRows;  // per row of the uploaded pixels: every texel at alpha 255
        bool locked = false;
        bool lockReadOnly = true;
        HTARGET target = 0;
    };
    struct Target {
        int width = 0, height = 0;
        bool zbuffer = false;
        unsigned fbo = 0, depth = 0;
        HTEXTURE tex = 0;
    };

    void Flush();
    // opaqueTexels: the quad covers only texels at alpha 255, whatever the rest of its texture holds.
    void EnsurePrimitive(int primType, HTEXTURE tex, int blend, bool opaqueColors = false, bool copy = false,
                         bool opaqueTexels = false);
    void BindTexture(HTEXTURE tex);
    // The bound texture's filter and wrap: nearest and clamped while it is copied texel for pixel.
    void ApplySampling(HTEXTURE tex, bool copy);
    // True when the quad, under the current transform, puts each texel of its texture on one pixel centre,
    // untinted: nearest sampling then gives what the linear filter gives, for less work.
    bool IsTexelCopy(const hgeQuad& quad);
    // A copied, alpha-blended quad of a texture opaque in some rows only: drawn as bands of rows, the opaque ones
    // unblended. False (nothing drawn) when the quad is better drawn whole.
    bool RenderCopyInBands(const hgeQuad& quad);
    void ApplyBlend(int blend);
    bool MakeTargetFramebuffer(Target& t);
    void DestroyTargetFramebuffer(Target& t);
    // Puts the program for the bound texture and blend mode in use, with the current screen and transform.
    void UseProgram();
    void ProcessDeferredDeletes();
    Texture* FindTexture(HTEXTURE tex);  // with texMutex_ held
    void SyncCpuCopy(HTEXTURE tex, Texture& t);

    bool ready_ = false;
    bool core_ = true;
    bool zbuffer_ = false;
    bool filter_ = true;
    int screenW_ = 0, screenH_ = 0;

    std::mutex texMutex_;
    std::unordered_map<HTEXTURE, Texture> textures_;
    std::vector<unsigned> deferredDeletes_;
    HTEXTURE nextTexture_ = 1;

    std::unordered_map<HTARGET, Target> targets_;
    HTARGET nextTarget_ = 1;
    Target backBuffer_;

    static constexpr int kProgramKinds = 4;  // untextured, tinted, the colour added, copied
    struct Program {
        unsigned id = 0;
        int locScreen = -1, locRow0 = -1, locRow1 = -1;
        unsigned uniformsVersion = 0;
    };
    Program programs_[kProgramKinds];
    int curProgram_ = -1;
    bool textured_ = false, colorAdd_ = false;
    // An opaque texture under opaque vertex colours blends to its own pixels: such quads draw with blending
    // off, which spares the software rasteriser reading and mixing the pixels underneath.
    bool textureOpaque_ = false, blendOff_ = false;
    // The batch copies its texture texel for pixel (see IsTexelCopy): the untinted program, nearest sampling.
    bool copy_ = false;
    // The size of the last texture IsTexelCopy looked at (a texture's size never changes).
    HTEXTURE sizeTex_ = 0;
    int sizeW_ = 0, sizeH_ = 0;
    // Raised whenever the screen size or the transform changes; a program behind it takes them again.
    unsigned uniformsVersion_ = 1;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;

    std::vector<hgeVertex> vertices_;
    int primType_ = HGEPRIM_QUADS;
    int primCount_ = 0;
    HTEXTURE curTexture_ = 0;
    int curBlend_ = -1;
    bool inScene_ = false;
    HTARGET curTarget_ = 0;
    int curW_ = 0, curH_ = 0;
    float transform_[6] = {1, 0, 0, 0, 1, 0};
    float bbScaleX_ = 1, bbScaleY_ = 1;
};
