#pragma once
// The engine's drawing over OpenGL (3.3 core, or 2.1): one batched vertex buffer for quads, triangles and
// lines, the engine's blend modes, textures, and render targets as framebuffer objects. Everything is drawn into
// an off-screen back buffer of the engine's screen size, shown scaled in the window.
//
// A picture lives once: its decoded pixels stay on the CPU side only until it is first drawn (any thread may make
// a texture; the upload happens on the drawing thread), then the driver's copy is the only one. A picture that
// knows its file's bytes (SetTextureSource) and is not drawn for a while keeps only those, and is decoded again
// when it is drawn. A lock reads the picture back for its time; a pixel-exact hit test reads back only the alpha,
// kept for later tests. Pictures loaded from one file share one copy (ShareTexture), split again when a lock
// writes to one of them. Targets keep no CPU copy, and get their storage when they are first drawn into, drawn or
// read. The driver is kept at most one frame behind the program (EndFrame), so its queue of frames stays small.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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
    // Takes the pixels (width x height ARGB rows from the top) without a copy.
    HTEXTURE CreateTexture(int width, int height, std::vector<uint32_t>&& pixels);
    // A new handle on the picture a live texture holds under that key (SetTextureKey), 0 when none does.
    HTEXTURE ShareTexture(const std::string& key);
    // The texture holds, unchanged, the picture the key names (a file's): later ShareTexture calls share it.
    void SetTextureKey(HTEXTURE tex, const std::string& key);
    // The bytes (a picture file's) the texture's pixels decode from, as DecodeImageArgb reads them.
    void SetTextureSource(HTEXTURE tex, std::vector<uint8_t>&& encoded);
    void FreeTexture(HTEXTURE tex);
    int TextureWidth(HTEXTURE tex);
    int TextureHeight(HTEXTURE tex);
    // A picture already handed to the driver is read back for the lock, which only the drawing thread can do:
    // null elsewhere.
    DWORD* LockTexture(HTEXTURE tex, bool readOnly, int left, int top, int width, int height);
    void UnlockTexture(HTEXTURE tex);
    // The alpha (0 to 255) of one texel, -1 outside the texture or where it cannot be read (a picture already
    // handed to the driver, asked on another thread than the drawing one).
    int TextureAlpha(HTEXTURE tex, int x, int y);

    HTARGET CreateTarget(int width, int height, bool zbuffer);
    void FreeTarget(HTARGET target);
    HTEXTURE TargetTexture(HTARGET target);
    // Every target's contents are gone, as after a lost device; the targets themselves stay usable.
    void LoseTargets();

    bool BeginScene(HTARGET target);
    void EndScene();
    // After a frame of the back buffer has gone to the driver: waits until the frame before it is drawn.
    void EndFrame();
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
    // A picture as the renderer holds it; every handle of a shared picture points to the one image.
    struct Image {
        int width = 0, height = 0;
        // The CPU copy: until the upload, while locked, after a writing lock until the next upload.
        std::vector<uint32_t> pixels;
        std::vector<uint8_t> alpha;  // the alpha of every texel, once a hit test has asked for one
        std::vector<uint8_t> encoded;  // the file the pixels decode from, until the upload or a writing lock
        int idleFrames = 0;            // frames drawn since it was decoded, while it waits for its upload
        bool madeWhileDrawing = false; // decoded on the drawing thread (not by a loader)
        unsigned gl = 0;
        bool dirty = true;       // the CPU copy is newer than the GL texture
        bool linear = true;
        bool clamped = false;    // wraps clamped to the edge (while it is copied texel for pixel)
        bool opaque = false;     // every texel of the uploaded pixels has alpha 255
        std::vector<uint8_t> opaqueRows;  // per row of the uploaded pixels: every texel at alpha 255
        int locks = 0;           // handles holding it locked
        bool drawn = false;      // a render target's (or the back buffer's): drawn into, never uploaded
        HTARGET target = 0;      // the target it belongs to; 0 for the back buffer's
        std::string key;         // the file whose picture it holds unchanged; empty once a lock wrote to it
        // What the memory counts hold for it (see Recount).
        int64_t countedPixels = 0, countedAlpha = 0, countedGl = 0;
    };
    struct Texture {
        std::shared_ptr<Image> image;
        bool locked = false;
        bool lockReadOnly = true;
    };
    struct Target {
        int width = 0, height = 0;
        bool zbuffer = false;
        unsigned fbo = 0, depth = 0;
        HTEXTURE tex = 0;
        int64_t counted = 0;  // the bytes the memory counts hold for it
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
    Image* FindImage(HTEXTURE tex);      // with texMutex_ held
    HTEXTURE AddTexture(std::shared_ptr<Image> image);  // with texMutex_ held
    HTEXTURE CreateDrawnTexture(int width, int height);  // a target's, without pixels
    // Gives the CPU copy the picture's pixels (read back from the driver where it has only that); false when it
    // cannot. With texMutex_ held.
    bool FillCpuCopy(Image& image);
    // Reads the GL texture's pixels into out; only on the drawing thread. With texMutex_ held.
    bool ReadBackTexture(const Image& image, std::vector<uint32_t>& out);
    // Drops the CPU copy where the driver's is current and no lock holds it.
    void DropCpuCopy(Image& image);
    // Decodes the pixels again from the file's bytes where only those are kept. With texMutex_ held.
    void DecodeAgain(Image& image);
    // Pictures decoded but not drawn for a while keep only their file's bytes (drawing thread).
    void ForgetIdlePictures();
    // Makes a target's storage if it has none yet; false for an unknown target or one the driver refuses.
    bool EnsureTargetStorage(HTARGET target);
    // The last handle of the picture has gone. With texMutex_ held.
    void ReleaseImage(Image& image);
    bool OnDrawingThread() const { return std::this_thread::get_id() == drawingThread_; }
    // Brings the memory counts to what the image holds now; gone: it holds nothing any more.
    static void Recount(Image& image, bool gone = false);

    bool ready_ = false;
    bool core_ = true;
    bool zbuffer_ = false;
    bool filter_ = true;
    int screenW_ = 0, screenH_ = 0;
    int maxTextureSize_ = 0, maxRenderbufferSize_ = 0;

    std::mutex texMutex_;
    std::unordered_map<HTEXTURE, Texture> textures_;
    std::unordered_map<std::string, std::weak_ptr<Image>> keyed_;
    std::vector<std::weak_ptr<Image>> waiting_;  // decoded pictures with a source, not uploaded yet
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
    bool scissor_ = false;  // clipping on
    HTARGET curTarget_ = 0;
    std::thread::id drawingThread_;  // the thread of Init, which holds the GL context
    void* frameFence_ = nullptr;     // the sync object of the last frame handed to the driver
    int curW_ = 0, curH_ = 0;
    float transform_[6] = {1, 0, 0, 0, 1, 0};
    float bbScaleX_ = 1, bbScaleY_ = 1;
};
