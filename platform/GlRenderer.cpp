/*
 * Draws quads, triangles and lines with OpenGL into an off-screen back buffer or a target, and
 * copies the back buffer to the window. Between BeginScene and EndScene the vertices gather in one
 * array, and Flush draws them whenever the texture, blending, transform or another piece of state
 * is about to change. A texture handle leads to a picture that several handles may share, held as
 * file bytes, decoded pixels or a driver texture, and uploaded when first bound. The mutex
 * texMutex_ guards the pictures, so loaders can create them; the driver's names are made and
 * deleted on the drawing thread.
 */
#include "GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "GlFunctions.h"
#include "ImageDecoder.h"
#include "MemoryCounts.h"

using namespace gl;

namespace {

// Four vertices to a quad make 16000 vertices, within the 65536 that the 16-bit indices can
// address; more than 16384 quads would need wider indices.
constexpr int kMaxQuads = 4000;
// A picture decoded and not drawn for this many frames keeps only its file's bytes until it is drawn: the panels of
// dialogs nobody opens, the pictures of games not reached. A picture the drawing thread decoded is drawn in the
// frames after (a fade-in takes its time); one a loader decoded waits for the loading to end.
constexpr int kIdleFramesWhileDrawing = 60;
// Counted in calls of EndFrame: at 60 frames a second this is about ten seconds, against one
// second for the value above.
constexpr int kIdleFramesOfLoaders = 600;
// The longest a frame waits for the one before it to be drawn.
constexpr GLuint64 kFrameWaitNanoseconds = 2000000000ull;

// Marks each row whose texels are all at alpha 255; true when every row is.
bool MarkOpaqueRows(const std::vector<uint32_t>& pixels, int width, int height, std::vector<uint8_t>& rows)
{
    // Old marks are dropped, so the result has exactly one entry to a row even when the vector
    // held another picture's.
    rows.assign(static_cast<size_t>(height), 0);
    bool all = true;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels.data() + static_cast<size_t>(y) * width;
        // The AND of a row keeps a bit only where every texel has it. Texels 0xFF102030 and
        // 0x80FFFFFF leave 0x80 in the top byte, so the row is not opaque; one texel below 255 is
        // enough.
        uint32_t common = 0xFFFFFFFFu;
        for (int x = 0; x < width; ++x) common &= row[x];
        rows[static_cast<size_t>(y)] = (common >> 24) == 0xFFu;
        // The loop goes on after a row that is not opaque, because RenderCopyInBands needs the
        // marks of all the rows.
        all = all && rows[static_cast<size_t>(y)];
    }
    return all;
}

// A new texture's sampling, bound at the moment: repeated and filtered, as the sprites ask by default.
void SampleRepeatedAndLinear()
{
    // These settings belong to the texture object, not to the context. Callers set the picture's
    // linear flag to true and its clamped flag to false along with this call, and ApplySampling
    // relies on those flags to skip needless changes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default minifying filter expects mipmaps, and a texture that has none would count as
    // incomplete and not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

// More runs of rows than this and a quad is drawn whole, blended: each run is a batch of its own.
constexpr int kMaxBands = 8;
// Also the limit for the other primitives: 16000 vertices hold 8000 lines or 5333 triangles.
constexpr int kMaxVertices = kMaxQuads * 4;

// uRow0 and uRow1 are the two rows of the transform, applied before the division by the screen
// size. On a screen 800 wide, x = 400 becomes 0 and x = 800 becomes 1. There is no vertical flip:
// y = 0 becomes -1, the first row of the framebuffer, so row 0 in memory is the top of the
// picture. A colour 0xAARRGGBB lies in memory as blue, green, red, alpha, and the shader's bgra
// swizzle puts it in order.
const char* const kVertexDeclarations330 = R"(#version 330 core
in vec3 aPos;
in vec4 aColor;
in vec2 aUV;
uniform vec2 uScreen;
uniform vec3 uRow0;
uniform vec3 uRow1;
out vec4 vColor;
out vec2 vUV;
)";

// The names must match those of the other dialect, since Init looks up attributes and uniforms by
// the same strings for both.
const char* const kVertexDeclarations120 = R"(#version 120
attribute vec3 aPos;
attribute vec4 aColor;
attribute vec2 aUV;
uniform vec2 uScreen;
uniform vec3 uRow0;
uniform vec3 uRow1;
varying vec4 vColor;
varying vec2 vUV;
)";

// The vertex stage runs the same code in both dialects; only its declarations differ.
const char* const kVertexMain = R"(void main() {
    vec3 p = vec3(aPos.xy, 1.0);
    vec2 q = vec2(dot(uRow0, p), dot(uRow1, p));
    gl_Position = vec4(q.x / uScreen.x * 2.0 - 1.0, q.y / uScreen.y * 2.0 - 1.0, aPos.z * 2.0 - 1.0, 1.0);
    vColor = aColor.bgra;
    vUV = aUV;
}
)";

// The body that follows is one of kFragmentMains, written for these names: fragColor for the
// output and texture() for the lookup.
const char* const kFragmentDeclarations330 = R"(#version 330 core
in vec4 vColor;
in vec2 vUV;
uniform sampler2D uTex;
out vec4 fragColor;
)";

// The two defines translate the newer names into the built-in ones of this dialect, so the same
// shader bodies compile under both.
const char* const kFragmentDeclarations120 = R"(#version 120
varying vec4 vColor;
varying vec2 vUV;
uniform sampler2D uTex;
#define fragColor gl_FragColor
#define texture texture2D
)";

// One program per way a fragment is coloured, chosen with the texture and the blend mode: a per-fragment branch
// on a uniform costs the software rasteriser at every pixel, a program switch once per batch.
const char* const kFragmentMains[] = {
    // untextured
    R"(void main() { fragColor = vColor; }
)",
    // textured, tinted by the vertex colour
    R"(void main() { fragColor = texture(uTex, vUV) * vColor; }
)",
    // textured, the vertex colour added
    R"(void main() {
    vec4 t = texture(uTex, vUV);
    fragColor = vec4(min(t.rgb + vColor.rgb, vec3(1.0)), t.a * vColor.a);
}
)",
    // textured, untinted: a quad under white vertex colours
    R"(void main() { fragColor = texture(uTex, vUV); }
)",
};

// A texel coordinate or pixel position this close to a whole number is taken as one.
constexpr float kWholeTolerance = 1e-3f;

// 12.0004 passes and 12.01 does not. The slack takes up the rounding of texture coordinates that
// were divided by a size and are multiplied by it again.
bool NearWhole(float v)
{
    return std::fabs(v - std::nearbyint(v)) <= kWholeTolerance;
}

// Returns 0 when the source does not compile, after printing the driver's log and deleting the
// shader. Zero is not a valid shader name, so the caller can test for it.
unsigned CompileShader(GLenum type, const char* source)
{
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        std::fprintf(stderr, "shader: %s\n", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Needs a current context and loaded function pointers. It builds the programs, one vertex layout,
// one fixed index buffer and the back buffer, and returns false as soon as a shader, a program or
// the back buffer cannot be made.
bool GlRenderer::Init(int screenWidth, int screenHeight, bool zbuffer, bool core)
{
    DriverCall driver;
    // Without vertex array objects the renderer takes the older shader dialect and sets no vertex
    // array, whatever the caller asked for.
    core_ = core && glGenVertexArrays && glBindVertexArray;
    zbuffer_ = zbuffer;
    screenW_ = screenWidth;
    screenH_ = screenHeight;

    const std::string vertex = std::string(core_ ? kVertexDeclarations330 : kVertexDeclarations120) + kVertexMain;
    for (int kind = 0; kind < kProgramKinds; ++kind) {
        const std::string fragment = std::string(core_ ? kFragmentDeclarations330 : kFragmentDeclarations120) + kFragmentMains[kind];
        unsigned vs = CompileShader(GL_VERTEX_SHADER, vertex.c_str());
        unsigned fs = CompileShader(GL_FRAGMENT_SHADER, fragment.c_str());
        if (!vs || !fs) return false;
        Program& p = programs_[kind];
        p.id = glCreateProgram();
        glAttachShader(p.id, vs);
        glAttachShader(p.id, fs);
        // Fixed locations let the four programs share the attribute pointers set once below. They
        // take effect when the program is linked, so they must be given before that.
        glBindAttribLocation(p.id, 0, "aPos");
        glBindAttribLocation(p.id, 1, "aColor");
        glBindAttribLocation(p.id, 2, "aUV");
        glLinkProgram(p.id);
        // A shader attached to a program lives on until the program is deleted; this only gives up
        // the separate hold on it.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &linked);
        if (!linked) return false;
        glUseProgram(p.id);
        p.locScreen = glGetUniformLocation(p.id, "uScreen");
        p.locRow0 = glGetUniformLocation(p.id, "uRow0");
        p.locRow1 = glGetUniformLocation(p.id, "uRow1");
        const int locTexture = glGetUniformLocation(p.id, "uTex");
        // The sampler reads texture unit 0, the unit BindTexture makes active. The untextured
        // program does not use the sampler, so its location can be -1.
        if (locTexture >= 0) glUniform1i(locTexture, 0);
        // UseProgram compares this number with the renderer's own, which BeginScene and
        // SetTransform raise, and sends the uniforms again when the two differ.
        p.uniformsVersion = 0;
    }
    curProgram_ = -1;

    if (core_) {
        // A core context draws nothing without a bound vertex array. It records the attribute
        // pointers and the index buffer set below, so it has to be bound before them.
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
    }
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The attribute pointers refer to this buffer by its name. Flush later gives the same buffer
    // new storage, so they stay valid without being set again.
    glBufferData(GL_ARRAY_BUFFER, sizeof(hgeVertex) * kMaxVertices, nullptr, GL_STREAM_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(hgeVertex), reinterpret_cast<void*>(offsetof(hgeVertex, x)));
    // The bytes are normalised: 255 arrives in the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(hgeVertex),
                          reinterpret_cast<void*>(offsetof(hgeVertex, col)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(hgeVertex), reinterpret_cast<void*>(offsetof(hgeVertex, tx)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);

    std::vector<uint16_t> indices(kMaxQuads * 6);
    // Quad 2 gets the indices 8, 9, 10, 10, 11, 8: two triangles that share a diagonal. The last
    // quad ends at index 15999. The pattern never changes, so it is written once.
    for (int i = 0; i < kMaxQuads; ++i) {
        uint16_t b = static_cast<uint16_t>(i * 4);
        uint16_t* q = &indices[static_cast<size_t>(i) * 6];
        q[0] = b; q[1] = b + 1; q[2] = b + 2; q[3] = b + 2; q[4] = b + 3; q[5] = b;
    }
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(), GL_STATIC_DRAW);

    // A pixel has four bytes, so with this alignment rows follow each other without padding at
    // every width, as the pixel vectors hold them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glEnable(GL_BLEND);
    // A later primitive at the same depth as an earlier one is still drawn, which keeps the
    // drawing order among equals.
    glDepthFunc(GL_LEQUAL);

    // CreateTarget checks sizes against these limits before it hands out a target.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbufferSize_);
    backBuffer_.width = screenW_;
    backBuffer_.height = screenH_;
    backBuffer_.zbuffer = zbuffer_;
    // The back buffer is a target like the others but is kept outside targets_; target number 0
    // stands for it throughout.
    backBuffer_.tex = CreateDrawnTexture(screenW_, screenH_);
    // Init has to run on the thread that will draw, because its id is recorded as the drawing
    // thread's.
    drawingThread_ = std::this_thread::get_id();
    ready_ = true;
    if (!MakeTargetFramebuffer(backBuffer_)) {
        ready_ = false;
        return false;
    }
    // Sized once for the largest batch. StartBatch hands out a pointer into this array, so it must
    // not grow or shrink while a batch is being filled.
    vertices_.resize(kMaxVertices);
    glBindFramebuffer(GL_FRAMEBUFFER, backBuffer_.fbo);
    glViewport(0, 0, screenW_, screenH_);
    // MakeTargetFramebuffer cleared the back buffer to transparent black; the screen starts
    // opaque.
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | (zbuffer_ ? GL_DEPTH_BUFFER_BIT : 0));
    return true;
}

// Needs the context still current. A second call finds ready_ false and does nothing.
void GlRenderer::Shutdown()
{
    DriverCall driver;
    if (!ready_) return;
    for (auto& [id, t] : targets_) DestroyTargetFramebuffer(t);
    targets_.clear();
    DestroyTargetFramebuffer(backBuffer_);
    {
        std::lock_guard<std::mutex> lock(texMutex_);
        for (auto& [id, t] : textures_) {
            if (t.image->gl) glDeleteTextures(1, &t.image->gl);
            // Several handles may lead to the same picture. The zeroed name keeps the next handle
            // from deleting the texture twice, and the recount below finds nothing left to
            // subtract.
            t.image->gl = 0;
            Recount(*t.image, true);
        }
        textures_.clear();
        keyed_.clear();
        // Textures freed since the last scene began are still waiting here and would get no other
        // chance to be deleted.
        for (unsigned g : deferredDeletes_) glDeleteTextures(1, &g);
        deferredDeletes_.clear();
    }
    if (frameFence_ && glDeleteSync) glDeleteSync(static_cast<GLsync>(frameFence_));
    frameFence_ = nullptr;
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    for (Program& p : programs_) {
        if (p.id) glDeleteProgram(p.id);
        p.id = 0;
    }
    curProgram_ = -1;
    ready_ = false;
}

// Reports to the memory counters the difference between what the picture holds now and what was
// last reported for it. Calling it twice changes nothing the second time, but each change to the
// pixels, file bytes, alpha mask or driver texture needs a call after it. With gone set, the
// picture counts as empty whatever it still holds.
void GlRenderer::Recount(Image& image, bool gone)
{
    // Capacity rather than size, since that is the memory the vectors really hold.
    const int64_t pixels =
        gone ? 0 : static_cast<int64_t>(image.pixels.capacity() * sizeof(uint32_t) + image.encoded.capacity());
    const int64_t alpha = gone ? 0 : static_cast<int64_t>(image.alpha.capacity());
    // Four bytes to a texel: a 256 by 128 texture counts as 131072 bytes.
    const int64_t gl = gone || !image.gl || image.drawn ? 0 : static_cast<int64_t>(image.width) * image.height * 4;
    // The last argument is the change in the number of holders: 1 when memory goes from none to
    // some, -1 when it goes back to none, 0 when only the amount differs.
    if (pixels != image.countedPixels)
        CountMemory(MemoryOwner::Pictures, pixels - image.countedPixels, (pixels > 0) - (image.countedPixels > 0));
    if (alpha != image.countedAlpha)
        CountMemory(MemoryOwner::HitMasks, alpha - image.countedAlpha, (alpha > 0) - (image.countedAlpha > 0));
    // A target's texture is counted with its target.
    if (gl != image.countedGl)
        CountMemory(MemoryOwner::Textures, gl - image.countedGl, (gl > 0) - (image.countedGl > 0));
    image.countedPixels = pixels;
    image.countedAlpha = alpha;
    image.countedGl = gl;
}

// The caller holds texMutex_, and the pointer is good only while it does, since another thread may
// free the texture afterwards.
GlRenderer::Texture* GlRenderer::FindTexture(HTEXTURE tex)
{
    auto it = textures_.find(tex);
    return it == textures_.end() ? nullptr : &it->second;
}

GlRenderer::Image* GlRenderer::FindImage(HTEXTURE tex)
{
    Texture* t = FindTexture(tex);
    return t ? t->image.get() : nullptr;
}

// The caller holds texMutex_. Each handle gets a fresh number even when the picture is shared, so
// handles are freed and locked separately.
HTEXTURE GlRenderer::AddTexture(std::shared_ptr<Image> image)
{
    HTEXTURE id = nextTexture_++;
    textures_[id].image = std::move(image);
    return id;
}

HTEXTURE GlRenderer::CreateTexture(int width, int height, const uint32_t* pixels)
{
    // The check comes before the product is used to read the caller's memory; 0 is the handle that
    // means no texture.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return 0;
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    // A null pointer asks for a transparent black picture. Otherwise the caller's array must hold
    // width times height pixels, which are copied.
    return CreateTexture(width, height, pixels ? std::vector<uint32_t>(pixels, pixels + n) : std::vector<uint32_t>(n, 0));
}

// Takes the pixels over and makes no driver call, so a loader thread may use it; the upload waits
// for the first BindTexture. A vector whose size does not match the dimensions gives 0, because
// later code indexes by them.
HTEXTURE GlRenderer::CreateTexture(int width, int height, std::vector<uint32_t>&& pixels)
{
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return 0;
    auto image = std::make_shared<Image>();
    image->width = width;
    image->height = height;
    image->pixels = std::move(pixels);
    std::lock_guard<std::mutex> lock(texMutex_);
    Recount(*image);
    return AddTexture(std::move(image));
}

// Makes the picture of a target, with neither pixels nor driver texture. MakeTargetFramebuffer
// supplies the storage, and the cleared dirty flag says that there is nothing to upload.
HTEXTURE GlRenderer::CreateDrawnTexture(int width, int height)
{
    auto image = std::make_shared<Image>();
    image->width = width;
    image->height = height;
    image->drawn = true;
    image->dirty = false;
    std::lock_guard<std::mutex> lock(texMutex_);
    return AddTexture(std::move(image));
}

// Gives a new handle to a picture already loaded under this key, or 0 when the caller has to load
// it. The table holds weak references, so it does not keep a picture alive.
HTEXTURE GlRenderer::ShareTexture(const std::string& key)
{
    if (key.empty()) return 0;
    std::lock_guard<std::mutex> lock(texMutex_);
    auto it = keyed_.find(key);
    if (it == keyed_.end()) return 0;
    std::shared_ptr<Image> image = it->second.lock();
    // The picture must still exist and still carry the key; LockTexture takes the key away when a
    // picture is locked for writing.
    if (!image || image->key != key) return 0;
    return AddTexture(std::move(image));
}

// Call it after loading, to let later loads of the same file share the picture. Targets and
// pictures that already have a key are left as they are.
void GlRenderer::SetTextureKey(HTEXTURE tex, const std::string& key)
{
    if (key.empty()) return;
    std::lock_guard<std::mutex> lock(texMutex_);
    Texture* t = FindTexture(tex);
    if (!t || t->image->drawn || !t->image->key.empty()) return;
    // Another texture loaded the same file meanwhile: the first keeps the key.
    if (auto it = keyed_.find(key); it != keyed_.end() && !it->second.expired()) return;
    t->image->key = key;
    keyed_[key] = t->image;
}

// Hands over the file's bytes so that the pixels can be dropped and decoded again later. They are
// refused once the picture is uploaded, for the driver's copy then serves instead.
void GlRenderer::SetTextureSource(HTEXTURE tex, std::vector<uint8_t>&& encoded)
{
    std::lock_guard<std::mutex> lock(texMutex_);
    Texture* t = FindTexture(tex);
    if (!t || t->image->drawn || t->image->gl || t->image->pixels.empty() || encoded.empty()) return;
    t->image->encoded = std::move(encoded);
    t->image->idleFrames = 0;
    t->image->madeWhileDrawing = ready_ && OnDrawingThread();
    Recount(*t->image);
    // From here ForgetIdlePictures counts the frames in which the picture goes undrawn. The list
    // holds weak references and does not delay its release.
    waiting_.push_back(t->image);
}

// Restores the pixels of a picture reduced to its file's bytes, and does nothing in any other
// state. The caller holds texMutex_. The methods that need pixels call it first, so the dropping
// stays invisible to them.
void GlRenderer::DecodeAgain(Image& image)
{
    if (!image.pixels.empty() || image.gl || image.drawn || image.encoded.empty()) return;
    ImageArgb decoded;
    // The size must be the one known so far, because callers index the pixels by it. A failed
    // decoding gives a transparent picture of that size, so those indices stay in range.
    if (DecodeImageArgb(image.encoded.data(), image.encoded.size(), decoded) && decoded.width == image.width &&
        decoded.height == image.height)
        image.pixels = std::move(decoded.pixels);
    else
        image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
    image.idleFrames = 0;
    image.madeWhileDrawing = ready_ && OnDrawingThread();
    Recount(image);
    // A picture listed twice would have its idle frames counted twice in each frame and be dropped
    // in half the time.
    for (const std::weak_ptr<Image>& w : waiting_)
        if (w.lock().get() == &image) return;
    // The list needs the shared pointer, which a plain reference does not give, so a handle that
    // owns the picture is searched for.
    for (auto& [id, t] : textures_)
        if (t.image.get() == &image) {
            waiting_.push_back(t.image);
            return;
        }
}

// Runs once per EndFrame. Entries that stay are moved to the front over those that leave, in one
// pass and in the same order. A picture made while drawing loses its pixels at the 60th count.
void GlRenderer::ForgetIdlePictures()
{
    std::lock_guard<std::mutex> lock(texMutex_);
    size_t kept = 0;
    for (size_t i = 0; i < waiting_.size(); ++i) {
        std::shared_ptr<Image> image = waiting_[i].lock();
        // Freed and uploaded pictures leave the list, as do those without file bytes, which could
        // not be restored.
        if (!image || image->gl || image->encoded.empty() || image->pixels.empty()) continue;
        const int idle = image->madeWhileDrawing ? kIdleFramesWhileDrawing : kIdleFramesOfLoaders;
        // A locked picture's pixels are in a caller's hands, so it is neither counted nor dropped
        // until it is unlocked.
        if (image->locks == 0 && ++image->idleFrames >= idle) {
            // Swapping with an empty vector gives the memory back, while clear() would keep the
            // capacity.
            std::vector<uint32_t>().swap(image->pixels);
            Recount(*image);
            // The picture leaves the list here, and DecodeAgain puts it back when its pixels are
            // needed again.
            continue;
        }
        waiting_[kept++] = waiting_[i];
    }
    waiting_.resize(kept);
}

// The caller holds texMutex_ and has made sure that no other handle uses the picture. Nothing here
// calls the driver, so a texture can be freed from any thread.
void GlRenderer::ReleaseImage(Image& image)
{
    // Ids are never reused, so a batch that still names a freed texture is harmless; its GL name goes at the
    // next scene, on the drawing thread.
    if (image.gl) deferredDeletes_.push_back(image.gl);
    image.gl = 0;
    if (!image.key.empty()) keyed_.erase(image.key);
    Recount(image, true);
}

void GlRenderer::FreeTexture(HTEXTURE tex)
{
    std::lock_guard<std::mutex> lock(texMutex_);
    Texture* t = FindTexture(tex);
    if (!t || t->image->drawn) return;  // a target's texture goes with its target
    // With the pointer moved out of the table's entry, a use count of 1 below means that no other
    // handle shares the picture.
    std::shared_ptr<Image> image = std::move(t->image);
    // A handle freed while locked gives its lock back, or the pictures of the other handles would
    // stay locked in memory.
    if (t->locked) --image->locks;
    textures_.erase(tex);
    if (image.use_count() == 1) ReleaseImage(*image);
}

// An unknown handle gives 0. The size is kept apart from the pixels, so asking for it decodes
// nothing.
int GlRenderer::TextureWidth(HTEXTURE tex)
{
    std::lock_guard<std::mutex> lock(texMutex_);
    Image* image = FindImage(tex);
    return image ? image->width : 0;
}

int GlRenderer::TextureHeight(HTEXTURE tex)
{
    std::lock_guard<std::mutex> lock(texMutex_);
    Image* image = FindImage(tex);
    return image ? image->height : 0;
}

// Copies a picture back from the driver, top row first, as 0xAARRGGBB pixels. It works only on the
// drawing thread and returns false elsewhere. Callers already hold texMutex_, which is not
// recursive, so neither this method nor Flush may lock it.
bool GlRenderer::ReadBackTexture(const Image& image, std::vector<uint32_t>& out)
{
    DriverCall driver;
    if (!ready_ || !OnDrawingThread()) return false;
    out.resize(static_cast<size_t>(image.width) * image.height);
    if (image.drawn) {
        auto it = targets_.find(image.target);
        // Number 0 is the back buffer, which is not in the table.
        const Target* target = image.target == 0 ? &backBuffer_ : it == targets_.end() ? nullptr : &it->second;
        if (!target) return false;
        if (!target->fbo) {
            // Nothing was drawn into it yet.
            std::fill(out.begin(), out.end(), 0u);
            return true;
        }
        // Primitives still waiting in the batch belong to the picture and must be drawn before it
        // is read.
        if (inScene_ && curTarget_ == image.target) Flush();
        GLint prev = 0;
        // The scene may be drawing into another framebuffer, so the binding found here is put back
        // after the read.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
        glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
        glReadPixels(0, 0, image.width, image.height, GL_BGRA, GL_UNSIGNED_BYTE, out.data());
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(prev));
        return true;
    }
    // Reading a texture needs an optional function; where it is missing the caller gets a failure.
    if (!image.gl || !glGetTexImage) return false;
    // The batch still to draw keeps the texture it was made with.
    if (inScene_) Flush();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image.gl);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, out.data());
    // The scene's texture is no longer the one bound. This value matches no handle in use, so the
    // next primitive binds its texture again.
    curTexture_ = static_cast<HTEXTURE>(-1);
    return true;
}

// Makes the pixels available by the cheapest way: those at hand, then the file's bytes, then the
// driver's copy. A target is read anew at each call. False means that none of them worked.
bool GlRenderer::FillCpuCopy(Image& image)
{
    DecodeAgain(image);
    // A target is drawn into: its CPU copy is never current.
    if (!image.pixels.empty() && !image.drawn) return true;
    std::vector<uint32_t> read;
    if (!ReadBackTexture(image, read)) return false;
    image.pixels = std::move(read);
    Recount(image);
    return true;
}

void GlRenderer::DropCpuCopy(Image& image)
{
    // The pixels stay while they are the only up-to-date copy (dirty, or not yet uploaded) or
    // while a caller holds a pointer into them.
    if (image.pixels.empty() || image.dirty || image.locks > 0 || (!image.gl && !image.drawn)) return;
    std::vector<uint32_t>().swap(image.pixels);
    Recount(image);
}

// Returns a pointer to the texel at left, top inside the whole picture, so the caller steps from
// row to row by the picture's width, not the rectangle's. Null means an unknown handle, a handle
// already locked, a rectangle outside the picture or pixels that cannot be had. Each successful
// lock needs an UnlockTexture, which is what starts the upload of changes.
DWORD* GlRenderer::LockTexture(HTEXTURE tex, bool readOnly, int left, int top, int width, int height)
{
    std::lock_guard<std::mutex> lock(texMutex_);
    Texture* t = FindTexture(tex);
    if (!t || t->locked) return nullptr;
    Image* image = t->image.get();
    // A size of 0 by 0 asks for the whole picture, whatever left and top say.
    if (width == 0 && height == 0) {
        left = top = 0;
        width = image->width;
        height = image->height;
    }
    if (left < 0 || top < 0 || width <= 0 || height <= 0 || left + width > image->width || top + height > image->height)
        return nullptr;
    if (!readOnly && t->image.use_count() > 1) {
        // Written to, the picture is this handle's own: the others keep the file's.
        auto own = std::make_shared<Image>();
        own->width = image->width;
        own->height = image->height;
        if (!image->pixels.empty()) {
            own->pixels = image->pixels;
        } else if (!ReadBackTexture(*image, own->pixels)) {
            return nullptr;
        }
        Recount(*own);
        // Only this handle moves to the copy; the old picture lives on through the others. The
        // handle's number does not change.
        t->image = std::move(own);
        image = t->image.get();
    } else if (!FillCpuCopy(*image)) {
        return nullptr;
    }
    // The key goes so that ShareTexture does not hand out a changed picture as the file's. The
    // file's bytes go because decoding them again would undo the changes.
    if (!readOnly) {
        // Written to, the picture is no longer the file's.
        if (!image->key.empty()) keyed_.erase(image->key);
        image->key.clear();
        std::vector<uint8_t>().swap(image->encoded);
        Recount(*image);
    }
    t->locked = true;
    t->lockReadOnly = readOnly;
    // Counted on the picture as well as on the handle: two handles can lock a shared picture for
    // reading at once, and its pixels must stay until both are done.
    ++image->locks;
    // In a picture 256 wide, left 10 and top 2 give texel 2 * 256 + 10 = 522.
    return image->pixels.data() + static_cast<size_t>(top) * image->width + left;
}

// Ends the lock of this handle; a handle that is not locked is ignored.
void GlRenderer::UnlockTexture(HTEXTURE tex)
{
    std::lock_guard<std::mutex> lock(texMutex_);
    Texture* t = FindTexture(tex);
    if (!t || !t->locked) return;
    Image& image = *t->image;
    t->locked = false;
    --image.locks;
    // A write makes the driver's copy and the saved alpha mask stale: BindTexture uploads the
    // pixels again, and TextureAlpha rebuilds the mask when asked.
    if (!t->lockReadOnly) {
        image.dirty = true;
        std::vector<uint8_t>().swap(image.alpha);
        Recount(image);
    }
    // Pixels fetched only for reading are given up at once when the driver has the picture;
    // changed ones stay until uploaded.
    DropCpuCopy(image);
}

// Gives the alpha of one texel from 0 to 255, or -1 for an unknown handle, a point outside or a
// picture that cannot be read.
int GlRenderer::TextureAlpha(HTEXTURE tex, int x, int y)
{
    std::lock_guard<std::mutex> lock(texMutex_);
    Image* image = FindImage(tex);
    if (!image || x < 0 || y < 0 || x >= image->width || y >= image->height) return -1;
    const size_t at = static_cast<size_t>(y) * image->width + x;
    DecodeAgain(*image);
    // What a target holds may change with every draw, so it is read back for each question and no
    // mask is kept.
    if (image->drawn) {
        std::vector<uint32_t> read;
        return ReadBackTexture(*image, read) ? static_cast<int>(read[at] >> 24) : -1;
    }
    if (!image->pixels.empty()) return static_cast<int>(image->pixels[at] >> 24);
    if (image->opaque) return 255;
    // The first question after the pixels are gone reads the whole picture once and keeps one byte
    // of its four per texel; later questions need no driver call.
    if (image->alpha.empty()) {
        std::vector<uint32_t> read;
        if (!ReadBackTexture(*image, read)) return -1;
        image->alpha.resize(read.size());
        for (size_t i = 0; i < read.size(); ++i) image->alpha[i] = static_cast<uint8_t>(read[i] >> 24);
        Recount(*image);
    }
    return image->alpha[at];
}

// Binds a texture for the next batch and uploads it if the driver has no current copy. It sets
// textured_ and textureOpaque_, from which the program and the blending are chosen; handle 0 or an
// unknown one leaves both false, so the batch is drawn in plain vertex colours. The old batch must
// be flushed before the call.
void GlRenderer::BindTexture(HTEXTURE tex)
{
    textured_ = false;
    textureOpaque_ = false;
    if (tex == 0) return;
    HTARGET target = 0;
    {
        // The lock ends with this block because EnsureTargetStorage may take the same mutex. The
        // picture is looked up again afterwards, since the pointer is not valid outside the lock.
        std::lock_guard<std::mutex> lock(texMutex_);
        Image* image = FindImage(tex);
        if (!image) return;
        if (image->drawn) target = image->target;
    }
    // A target drawn before anything was drawn into it shows transparent black.
    if (target) EnsureTargetStorage(target);
    std::lock_guard<std::mutex> lock(texMutex_);
    Image* image = FindImage(tex);
    if (!image) return;
    textured_ = true;
    if (image->drawn && !image->gl) {
        // A target whose storage the driver refused: nothing to sample.
        DriverCall driver;
        glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    DecodeAgain(*image);
    // A target's storage is made elsewhere, so only ordinary pictures count as an upload.
    const bool upload = !image->drawn && (!image->gl || image->dirty);
    {
        DriverCall driver;
        glActiveTexture(GL_TEXTURE0);
        if (!image->gl) {
            glGenTextures(1, &image->gl);
            glBindTexture(GL_TEXTURE_2D, image->gl);
            SampleRepeatedAndLinear();
            image->linear = true;
            image->clamped = false;
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                         image->pixels.empty() ? nullptr : image->pixels.data());
        } else {
            glBindTexture(GL_TEXTURE_2D, image->gl);
            // The size of a picture does not change, so new pixels go into the existing storage.
            if (image->dirty && !image->pixels.empty())
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image->width, image->height, GL_BGRA, GL_UNSIGNED_BYTE,
                                image->pixels.data());
        }
    }
    if (upload || (image->drawn && image->dirty)) {
        // The rows are examined now because the pixels may be gone a few lines below.
        // RenderCopyInBands uses the marks in later draws.
        if (!image->drawn)
            image->opaque = image->pixels.size() == static_cast<size_t>(image->width) * image->height &&
                            MarkOpaqueRows(image->pixels, image->width, image->height, image->opaqueRows);
        // Must come before DropCpuCopy, which keeps the pixels of a dirty picture.
        image->dirty = false;
        // The driver's copy is the picture from now on.
        std::vector<uint8_t>().swap(image->encoded);
        Recount(*image);
        DropCpuCopy(*image);
    }
    // A target's texture holds whatever was drawn into it.
    textureOpaque_ = image->opaque && !image->drawn;
}

// Changes the texture bound at the moment, so tex must be the one BindTexture bound last. The
// flags on the picture mirror the driver's settings and save the calls when nothing differs.
void GlRenderer::ApplySampling(HTEXTURE tex, bool copy)
{
    DriverCall driver;
    if (tex == 0) return;
    std::lock_guard<std::mutex> lock(texMutex_);
    Image* image = FindImage(tex);
    if (!image || !image->gl) return;
    // A texel copy takes the nearest texel even when filtering is on: each pixel falls on one
    // texel, and neighbours must not mix in.
    const bool linear = filter_ && !copy;
    if (image->linear != linear) {
        GLint f = linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        image->linear = linear;
    }
    if (image->clamped != copy) {
        GLint w = copy ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
        image->clamped = copy;
    }
}

void GlRenderer::ApplyBlend(int blend)
{
    DriverCall driver;
    // Either way the source is multiplied by its alpha; the alpha blend then fades what is below,
    // and the other mode adds to it in full.
    glBlendFunc(GL_SRC_ALPHA, (blend & BLEND_ALPHABLEND) ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
    // Read by UseProgram, which has a separate program for added colours.
    colorAdd_ = (blend & BLEND_COLORADD) != 0;
    glDepthMask((blend & BLEND_ZWRITE) ? GL_TRUE : GL_FALSE);
}

// Gives a target its texture storage, framebuffer and, if wanted, depth buffer, and clears the
// colour. It takes texMutex_, so callers must not hold it. In the middle of a scene it puts the
// scene's framebuffer back at the end.
bool GlRenderer::MakeTargetFramebuffer(Target& t)
{
    DriverCall driver;
    // The batch still to draw keeps its texture and its target.
    if (inScene_) Flush();
    {
        std::lock_guard<std::mutex> lock(texMutex_);
        Image* image = FindImage(t.tex);
        if (!image) return false;
        // A target that lost its texture gets a new name here, while its handle stays the same.
        if (!image->gl) glGenTextures(1, &image->gl);
        glBindTexture(GL_TEXTURE_2D, image->gl);
        SampleRepeatedAndLinear();
        image->linear = true;
        image->clamped = false;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        image->dirty = false;
        image->opaque = false;
        std::vector<uint32_t>().swap(image->pixels);
        Recount(*image);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, image->gl, 0);
    }
    if (t.zbuffer) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        // A new target starts transparent black, whatever clipping the scene has on.
        if (scissor_) glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        if (scissor_) glEnable(GL_SCISSOR_TEST);
    }
    // Counted even when the framebuffer is incomplete; DestroyTargetFramebuffer takes the same
    // amount off again. A target of 800 by 600 with depth counts as 800 * 600 * 4 * 2 = 3840000
    // bytes.
    if (!t.counted) {
        t.counted = static_cast<int64_t>(t.width) * t.height * 4 * (t.zbuffer ? 2 : 1);
        CountMemory(MemoryOwner::Targets, t.counted, 1);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // The binding of the scene's texture was lost above, so the next primitive has to bind it
    // again.
    curTexture_ = static_cast<HTEXTURE>(-1);
    if (inScene_) {
        Target& cur = curTarget_ ? targets_[curTarget_] : backBuffer_;
        glBindFramebuffer(GL_FRAMEBUFFER, cur.fbo);
    }
    return ok;
}

// Leaves the target's texture alone, which belongs to its picture. The zeroed names and count make
// a second call harmless.
void GlRenderer::DestroyTargetFramebuffer(Target& t)
{
    DriverCall driver;
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t.fbo = t.depth = 0;
    if (t.counted) CountMemory(MemoryOwner::Targets, -t.counted, -1);
    t.counted = 0;
}

// Checks the size and registers the target but makes no driver storage; EnsureTargetStorage does
// that at first use. Returns 0 for a size outside the limits or before Init has succeeded.
HTARGET GlRenderer::CreateTarget(int width, int height, bool zbuffer)
{
    if (!ready_ || width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_ ||
        (zbuffer && (width > maxRenderbufferSize_ || height > maxRenderbufferSize_)))
        return 0;
    Target t;
    t.width = width;
    t.height = height;
    t.zbuffer = zbuffer;
    t.tex = CreateDrawnTexture(width, height);
    HTARGET id = nextTarget_++;
    {
        std::lock_guard<std::mutex> lock(texMutex_);
        // The link back from the picture lets BindTexture and ReadBackTexture find the target from
        // a texture handle.
        FindImage(t.tex)->target = id;
    }
    targets_[id] = t;
    return id;
}

// The framebuffer name tells whether storage exists. After a failure the partial objects are
// deleted and the name is 0 again, so the next use tries anew.
bool GlRenderer::EnsureTargetStorage(HTARGET target)
{
    auto it = targets_.find(target);
    if (it == targets_.end()) return false;
    if (it->second.fbo) return true;
    if (MakeTargetFramebuffer(it->second)) return true;
    DestroyTargetFramebuffer(it->second);
    return false;
}

void GlRenderer::FreeTarget(HTARGET target)
{
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    // The waiting primitives are drawn while their framebuffer still exists.
    if (inScene_ && curTarget_ == target) Flush();
    DestroyTargetFramebuffer(it->second);
    // Copied before the erase, which destroys the entry that the iterator points to.
    HTEXTURE tex = it->second.tex;
    targets_.erase(it);
    std::lock_guard<std::mutex> lock(texMutex_);
    if (Texture* t = FindTexture(tex)) {
        ReleaseImage(*t->image);
        textures_.erase(tex);
    }
    if (curTexture_ == tex) curTexture_ = static_cast<HTEXTURE>(-1);
}

// The handle is valid from CreateTarget on, even before the target has storage.
HTEXTURE GlRenderer::TargetTexture(HTARGET target)
{
    auto it = targets_.find(target);
    return it == targets_.end() ? 0 : it->second.tex;
}

// Deletes the storage of the targets but keeps their handles and sizes, so callers can go on using
// them. The back buffer is not touched.
void GlRenderer::LoseTargets()
{
    DriverCall driver;
    if (!ready_) return;
    // Each target gets new, empty storage when it is next used.
    for (auto& [id, t] : targets_) {
        if (!t.fbo) continue;
        if (inScene_ && curTarget_ == id) Flush();
        DestroyTargetFramebuffer(t);
        std::lock_guard<std::mutex> lock(texMutex_);
        if (Image* image = FindImage(t.tex)) {
            if (image->gl) glDeleteTextures(1, &image->gl);
            image->gl = 0;
        }
        if (curTexture_ == t.tex) curTexture_ = static_cast<HTEXTURE>(-1);
    }
}

// Called from BeginScene, on the drawing thread. The list is swapped out under the lock and the
// driver is called after it, so that loaders need not wait for the deletions.
void GlRenderer::ProcessDeferredDeletes()
{
    DriverCall driver;
    std::vector<unsigned> pending;
    {
        std::lock_guard<std::mutex> lock(texMutex_);
        pending.swap(deferredDeletes_);
    }
    for (unsigned g : pending) glDeleteTextures(1, &g);
}

void GlRenderer::UseProgram()
{
    DriverCall driver;
    // Added colours go before the plain copy: without a texture the first program serves, then the
    // adding one, then the untinted one, and the tinting one for the rest. The three flags change
    // only after a flush, so the switch cannot affect a batch already gathered.
    const int kind = !textured_ ? 0 : colorAdd_ ? 2 : copy_ ? 3 : 1;
    Program& p = programs_[kind];
    if (kind != curProgram_) {
        glUseProgram(p.id);
        curProgram_ = kind;
    }
    // Each program keeps its own uniforms: it takes the screen and the transform when it is next used.
    if (p.uniformsVersion != uniformsVersion_) {
        glUniform2f(p.locScreen, static_cast<float>(curW_), static_cast<float>(curH_));
        glUniform3f(p.locRow0, transform_[0], transform_[1], transform_[2]);
        glUniform3f(p.locRow1, transform_[3], transform_[4], transform_[5]);
        p.uniformsVersion = uniformsVersion_;
    }
}

// Starts drawing into a target, or into the back buffer for 0, and sets the driver state that the
// batches rely on. Returns false when a scene is already open or the target's storage cannot be
// made; EndScene must then not be expected to draw.
bool GlRenderer::BeginScene(HTARGET target)
{
    DriverCall driver;
    if (!ready_ || inScene_) return false;
    Target* t = &backBuffer_;
    if (target) {
        // Comes first because making storage changes the framebuffer binding that is set below.
        if (!EnsureTargetStorage(target)) return false;
        t = &targets_.find(target)->second;
    }
    ProcessDeferredDeletes();
    if (core_) glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    glViewport(0, 0, t->width, t->height);
    // Clipping does not carry over from one scene to the next.
    glDisable(GL_SCISSOR_TEST);
    scissor_ = false;
    if (t->zbuffer)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    // A scene on the same target as the last one keeps its transform; the scales that Present uses
    // are reset along with it for the back buffer.
    if (target != curTarget_) {
        // A new target starts with no transform.
        const float identity[6] = {1, 0, 0, 0, 1, 0};
        std::memcpy(transform_, identity, sizeof(transform_));
        if (target == 0) bbScaleX_ = bbScaleY_ = 1;
    }
    curTarget_ = target;
    curW_ = t->width;
    curH_ = t->height;
    ++uniformsVersion_;
    // Another user of the context may have changed the program in use since the last scene.
    curProgram_ = -1;
    glEnable(GL_BLEND);
    blendOff_ = false;
    copy_ = false;
    // Neither value matches a real texture or blend mode, so the first primitive sets both in the
    // driver.
    curTexture_ = static_cast<HTEXTURE>(-1);
    curBlend_ = -1;
    primCount_ = 0;
    inScene_ = true;
    return true;
}

// Draws what is left in the batch. Without an open scene it does nothing.
void GlRenderer::EndScene()
{
    if (!inScene_) return;
    Flush();
    inScene_ = false;
}

// Called once a frame. It marks the end of this frame's commands and then waits for the mark of
// the frame before, so the driver stays at most about one frame behind.
void GlRenderer::EndFrame()
{
    if (!ready_) return;
    // Without the fence functions there is no waiting, but idle pictures are still dropped.
    if (!glFenceSync || !glClientWaitSync || !glDeleteSync) {
        ForgetIdlePictures();
        return;
    }
    DriverCall driver;
    // A program that draws faster than the software rasteriser would otherwise queue frame after frame in the
    // driver, each holding its binned geometry and state: a queue of hundreds of megabytes.
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (frameFence_) {
        // The flag sends waiting commands to the driver first, or the fence might never be
        // reached. The time limit keeps a stalled driver from holding the program here for good.
        glClientWaitSync(static_cast<GLsync>(frameFence_), GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNanoseconds);
        glDeleteSync(static_cast<GLsync>(frameFence_));
    }
    frameFence_ = fence;
    ForgetIdlePictures();
}

void GlRenderer::Clear(DWORD color)
{
    DriverCall driver;
    if (!inScene_) return;
    // Earlier primitives must reach the framebuffer before the clear: clipping may limit it, and
    // what lies outside has to remain.
    Flush();
    glClearColor(GETR(color) / 255.0f, GETG(color) / 255.0f, GETB(color) / 255.0f, GETA(color) / 255.0f);
    Target& t = curTarget_ ? targets_[curTarget_] : backBuffer_;
    GLbitfield bits = GL_COLOR_BUFFER_BIT;
    if (t.zbuffer) {
        // A clear obeys the depth mask, which the last blend mode may have turned off. Resetting
        // curBlend_ makes the next primitive set the mask again.
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
        curBlend_ = -1;
    }
    glClear(bits);
}

// Prepares the state for one more primitive and guarantees room for it; the caller then writes its
// vertices at primCount_ and raises the count. Each change of state is preceded by a flush, so the
// gathered vertices are drawn with the state they were made for.
void GlRenderer::EnsurePrimitive(int primType, HTEXTURE tex, int blend, bool opaqueColors, bool copy,
                                 bool opaqueTexels)
{
    // The primitive constants equal their vertex counts: 2 for lines, 3 for triangles, 4 for
    // quads. With 4000 quads waiting, (4000 + 1) * 4 = 16004 exceeds 16000 and the batch is drawn
    // first.
    int perPrim = primType;
    bool rebound = false;
    if (primType != primType_ || tex != curTexture_ || blend != curBlend_ ||
        (primCount_ + 1) * perPrim > kMaxVertices) {
        Flush();
        if (tex != curTexture_) {
            BindTexture(tex);
            curTexture_ = tex;
            rebound = true;
        }
        if (blend != curBlend_) {
            ApplyBlend(blend);
            curBlend_ = blend;
        }
        primType_ = primType;
    }
    // With a source alpha of 1 the alpha blend gives source * 1 + destination * 0, the source
    // itself, so blending can be off. An additive mode still needs the destination, hence the last
    // test.
    const bool blendOff = opaqueColors && (textureOpaque_ || (opaqueTexels && textured_)) && (blend & BLEND_ALPHABLEND);
    if (blendOff != blendOff_) {
        Flush();
        if (blendOff)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
        blendOff_ = blendOff;
    }
    copy = copy && textured_ && !colorAdd_;
    // The sampling settings travel with the texture, so a newly bound one is checked even when the
    // copy mode stays the same.
    if (rebound || copy != copy_) {
        Flush();
        ApplySampling(tex, copy);
        copy_ = copy;
    }
    UseProgram();
}

// Draws the gathered primitives with the state now in the driver and empties the batch. It must
// run before that state changes, and does nothing when the batch is empty.
void GlRenderer::Flush()
{
    DriverCall driver;
    if (primCount_ == 0) return;
    int perPrim = primType_;
    // A new store of the batch's own size: a store of the whole batch buffer for a few quads made the driver
    // take and give back a few hundred kilobytes at every flush.
    glBufferData(GL_ARRAY_BUFFER, sizeof(hgeVertex) * primCount_ * perPrim, vertices_.data(), GL_STREAM_DRAW);
    switch (primType_) {
    case HGEPRIM_QUADS:
        // The index buffer already holds the pattern for the largest batch, so 40 quads simply use
        // its first 240 indices.
        glDrawElements(GL_TRIANGLES, primCount_ * 6, GL_UNSIGNED_SHORT, nullptr);
        break;
    case HGEPRIM_TRIPLES:
        glDrawArrays(GL_TRIANGLES, 0, primCount_ * 3);
        break;
    case HGEPRIM_LINES:
        glDrawArrays(GL_LINES, 0, primCount_ * 2);
        break;
    }
    primCount_ = 0;
}

void GlRenderer::RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z)
{
    if (!inScene_) return;
    EnsurePrimitive(HGEPRIM_LINES, 0, BLEND_DEFAULT);
    hgeVertex* v = &vertices_[static_cast<size_t>(primCount_) * 2];
    // Lines sit on pixel centres, as the engine's lines always did.
    v[0] = {x1 + 0.5f, y1 + 0.5f, z, color, 0, 0};
    v[1] = {x2 + 0.5f, y2 + 0.5f, z, color, 0, 0};
    ++primCount_;
}

// The three vertices are copied as they are, so the caller's structure may be reused at once.
void GlRenderer::RenderTriple(const hgeTriple* triple)
{
    if (!inScene_ || !triple) return;
    EnsurePrimitive(HGEPRIM_TRIPLES, triple->tex, triple->blend);
    std::memcpy(&vertices_[static_cast<size_t>(primCount_) * 3], triple->v, sizeof(hgeVertex) * 3);
    ++primCount_;
}

void GlRenderer::RenderQuad(const hgeQuad* quad)
{
    if (!inScene_ || !quad) return;
    // Every blend mode multiplies by the vertex alpha: a quad transparent at all four corners changes no
    // pixel unless it writes depth. Full-screen fades at rest are such quads, every frame.
    if (!(quad->blend & BLEND_ZWRITE) && !((quad->v[0].col | quad->v[1].col | quad->v[2].col | quad->v[3].col) >> 24))
        return;
    // The AND keeps what the four corners share: a top byte of 0xFF means that all are opaque, and
    // 0xFFFFFFFF that all are opaque white, where the tint would multiply by one.
    const DWORD common = quad->v[0].col & quad->v[1].col & quad->v[2].col & quad->v[3].col;
    const bool opaqueColors = (common >> 24) == 0xFFu;
    const bool copy = common == 0xFFFFFFFFu && IsTexelCopy(*quad);
    // False means that nothing was drawn, and the quad goes on as a whole.
    if (copy && (quad->blend & BLEND_ALPHABLEND) && !(quad->blend & BLEND_ZWRITE) && RenderCopyInBands(*quad)) return;
    EnsurePrimitive(HGEPRIM_QUADS, quad->tex, quad->blend, opaqueColors, copy);
    std::memcpy(&vertices_[static_cast<size_t>(primCount_) * 4], quad->v, sizeof(hgeVertex) * 4);
    ++primCount_;
}

// Tells whether each pixel of the quad takes exactly one texel, so that filtering and wrapping
// make no difference. With a 64 by 32 texture, a quad of 32 by 16 pixels with coordinates from 0
// to 0.5 passes; at 33 pixels wide it is stretched and fails.
bool GlRenderer::IsTexelCopy(const hgeQuad& quad)
{
    if (quad.tex == 0 || (quad.blend & BLEND_COLORADD)) return false;
    // Only a whole-pixel shift of the drawing: any scale or turn resamples.
    if (transform_[0] != 1.0f || transform_[1] != 0.0f || transform_[3] != 0.0f || transform_[4] != 1.0f ||
        !NearWhole(transform_[2]) || !NearWhole(transform_[5]))
        return false;
    const hgeVertex* v = quad.v;
    // Corners clockwise from the top left, as a sprite lays them out, on whole pixels.
    if (v[0].y != v[1].y || v[2].y != v[3].y || v[0].x != v[3].x || v[1].x != v[2].x) return false;
    // The texture's edges must run along the quad's own. A mirrored quad passes here but fails at
    // the end, where its texel span is negative.
    if (v[0].tx != v[3].tx || v[1].tx != v[2].tx || v[0].ty != v[1].ty || v[2].ty != v[3].ty) return false;
    const float w = v[1].x - v[0].x, h = v[3].y - v[0].y;
    if (w <= 0 || h <= 0 || !NearWhole(v[0].x) || !NearWhole(v[0].y) || !NearWhole(w) || !NearWhole(h)) return false;
    // The size of the last texture is remembered, which saves the lock in a run of quads with the
    // same one. Sizes are fixed and handles are not reused, so it cannot go stale.
    if (quad.tex != sizeTex_) {
        std::lock_guard<std::mutex> lock(texMutex_);
        Image* image = FindImage(quad.tex);
        if (!image) return false;
        sizeTex_ = quad.tex;
        sizeW_ = image->width;
        sizeH_ = image->height;
    }
    // Texels one to a pixel, from a whole texel, inside the texture (so clamping changes nothing).
    const float u0 = v[0].tx * sizeW_, u1 = v[1].tx * sizeW_, t0 = v[0].ty * sizeH_, t1 = v[3].ty * sizeH_;
    return NearWhole(u0) && NearWhole(t0) && std::fabs(u1 - u0 - w) <= kWholeTolerance &&
           std::fabs(t1 - t0 - h) <= kWholeTolerance && u0 > -kWholeTolerance && t0 > -kWholeTolerance &&
           u1 < sizeW_ + kWholeTolerance && t1 < sizeH_ + kWholeTolerance;
}

// Splits a texel copy into runs of rows that are opaque and rows that are not, so the opaque ones
// are drawn without blending. With 100 rows, of which 10 to 89 are opaque, and the quad at y = 50,
// the cuts are 0, 10, 90 and 100 and the bands cover 50-60, 60-140 and 140-150. It returns false
// before drawing anything.
bool GlRenderer::RenderCopyInBands(const hgeQuad& quad)
{
    // IsTexelCopy has just looked up this texture's size.
    const int top = static_cast<int>(std::lround(quad.v[0].ty * sizeH_));
    const int bottom = static_cast<int>(std::lround(quad.v[3].ty * sizeH_));
    // Band i runs from cuts[i] up to but not including cuts[i + 1], hence the extra entry for the
    // end.
    int cuts[kMaxBands + 1];
    bool opaque[kMaxBands];
    int n = 0;
    {
        // The lock ends before the drawing, because EnsurePrimitive may take it again through
        // BindTexture.
        std::lock_guard<std::mutex> lock(texMutex_);
        const Image* t = FindImage(quad.tex);
        // Rows known only from an upload still to come tell nothing.
        if (!t || t->dirty || t->drawn || t->opaque || t->opaqueRows.size() != static_cast<size_t>(sizeH_) ||
            top < 0 || bottom > sizeH_ || top >= bottom)
            return false;
        for (int y = top; y < bottom;) {
            if (n == kMaxBands) return false;
            const bool o = t->opaqueRows[static_cast<size_t>(y)] != 0;
            cuts[n] = y;
            opaque[n++] = o;
            while (y < bottom && (t->opaqueRows[static_cast<size_t>(y)] != 0) == o) ++y;
        }
        cuts[n] = bottom;
    }
    // A single run that is not opaque would be drawn just like the whole quad.
    if (n == 1 && !opaque[0]) return false;
    const float y0 = quad.v[0].y;
    for (int i = 0; i < n; ++i) {
        EnsurePrimitive(HGEPRIM_QUADS, quad.tex, quad.blend, true, true, opaque[i]);
        hgeVertex* v = &vertices_[static_cast<size_t>(primCount_) * 4];
        std::memcpy(v, quad.v, sizeof(hgeVertex) * 4);
        // One row is one pixel, so a row's distance from the top is also its distance on the
        // screen, and neighbouring bands share an edge without a gap.
        const float bandTop = y0 + static_cast<float>(cuts[i] - top), bandBottom = y0 + static_cast<float>(cuts[i + 1] - top);
        const float texTop = static_cast<float>(cuts[i]) / sizeH_, texBottom = static_cast<float>(cuts[i + 1]) / sizeH_;
        v[0].y = v[1].y = bandTop;
        v[2].y = v[3].y = bandBottom;
        v[0].ty = v[1].ty = texTop;
        v[2].ty = v[3].ty = texBottom;
        ++primCount_;
    }
    return true;
}

// Lets the caller write vertices straight into the batch array. It may write up to maxPrim
// primitives and must then call FinishBatch with the number written, without other drawing in
// between. Null means no open scene or an unknown primitive type.
hgeVertex* GlRenderer::StartBatch(int primType, HTEXTURE tex, int blend, int* maxPrim)
{
    if (!inScene_ || (primType != HGEPRIM_LINES && primType != HGEPRIM_TRIPLES && primType != HGEPRIM_QUADS))
        return nullptr;
    Flush();
    // Makes EnsurePrimitive bind the texture again and upload any changes to it.
    curTexture_ = static_cast<HTEXTURE>(-1);
    EnsurePrimitive(primType, tex, blend);
    if (maxPrim) *maxPrim = kMaxVertices / primType;
    return vertices_.data();
}

void GlRenderer::FinishBatch(int nprim)
{
    // The primitives are drawn by the next flush. A negative number counts as none, and one too
    // large is cut to what the array holds.
    primCount_ = std::clamp(nprim, 0, kMaxVertices / primType_);
}

// The rectangle is in pixels of the current target, counted from its top, and the transform does
// not apply to it. A width or height of 0 turns clipping off.
void GlRenderer::SetClipping(int x, int y, int w, int h)
{
    DriverCall driver;
    if (!inScene_) return;
    Flush();
    if (w == 0 || h == 0) {
        glDisable(GL_SCISSOR_TEST);
        scissor_ = false;
        return;
    }
    // The far edges are taken before x and y are clamped: x = -10 with w = 50 ends at 40, and the
    // clip then runs from 0 to 40 rather than to 50.
    int x2 = std::min(x + w, curW_), y2 = std::min(y + h, curH_);
    x = std::max(x, 0);
    y = std::max(y, 0);
    glEnable(GL_SCISSOR_TEST);
    scissor_ = true;
    // A rectangle wholly outside gives a size of 0, where nothing is drawn; a negative size would
    // be an error to the driver.
    glScissor(x, y, std::max(0, x2 - x), std::max(0, y2 - y));
}

// Scales and turns the drawing about the point x, y and then moves it by dx, dy. With x = 100, no
// turn, scale 2 and no move, the first row is 2, 0, -100: the point 100 stays and 150 goes to 200.
void GlRenderer::SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale)
{
    // The waiting vertices are transformed only when drawn, so they must go out under the old
    // transform.
    Flush();
    // A vertical scale of 0 is the request for no transform at all.
    if (vscale == 0.0f) {
        const float identity[6] = {1, 0, 0, 0, 1, 0};
        std::memcpy(transform_, identity, sizeof(transform_));
    } else {
        float c = std::cos(rot), s = std::sin(rot);
        transform_[0] = hscale * c;
        transform_[1] = hscale * s;
        transform_[2] = hscale * (-x * c - y * s) + x + dx;
        transform_[3] = -vscale * s;
        transform_[4] = vscale * c;
        transform_[5] = vscale * (x * s - y * c) + y + dy;
    }
    // Present divides the screen's size by these factors. A mirrored drawing has a negative scale,
    // so the sign is dropped, and 0 is replaced by 1 to keep the division valid.
    if (curTarget_ == 0) {
        bbScaleX_ = vscale == 0.0f || hscale == 0.0f ? 1.0f : std::fabs(hscale);
        bbScaleY_ = vscale == 0.0f ? 1.0f : std::fabs(vscale);
    }
    ++uniformsVersion_;
}

// Copies a target, or the back buffer for 0, top row first as 0xAARRGGBB values, and sets the
// width and height. False means that the target does not exist or Init has not succeeded.
bool GlRenderer::ReadPixels(HTARGET target, std::vector<DWORD>& pixels, int& width, int& height)
{
    DriverCall driver;
    if (!ready_) return false;
    Target* t = &backBuffer_;
    if (target) {
        auto it = targets_.find(target);
        if (it == targets_.end()) return false;
        t = &it->second;
    }
    width = t->width;
    height = t->height;
    if (!t->fbo) {
        // Nothing was drawn into it yet.
        pixels.assign(static_cast<size_t>(width) * height, 0);
        return true;
    }
    // Without this the picture would lack the primitives still waiting in the batch.
    if (inScene_ && curTarget_ == target) Flush();
    GLint prev = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    pixels.resize(static_cast<size_t>(width) * height);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(prev));
    // The screen is opaque whatever blending left in its alpha; targets keep theirs.
    if (!target)
        for (DWORD& p : pixels) p |= 0xFF000000u;
    return true;
}

// Copies the back buffer to the window, as large as fits without distortion, centred between black
// bars. It does not swap the window's buffers. If dest is given, it receives the picture's place
// in the window as left, top, width and height.
void GlRenderer::Present(int drawableWidth, int drawableHeight, int dest[4])
{
    DriverCall driver;
    if (!ready_ || drawableWidth <= 0 || drawableHeight <= 0) return;
    // The proportions come from the picture before its scaling. A 1600 by 1200 back buffer drawn
    // at scale 2 counts as 800 by 600; in a window of 1920 by 1080 the scale is 1.8, which gives
    // 1440 by 1080 with bars 240 wide.
    const float pictureW = screenW_ / bbScaleX_, pictureH = screenH_ / bbScaleY_;
    const float scale = std::min(drawableWidth / pictureW, drawableHeight / pictureH);
    // Rounding must not push the picture past the window, nor a tiny window shrink it to nothing.
    int w = std::min(drawableWidth, std::max(1, static_cast<int>(pictureW * scale + 0.5f)));
    int h = std::min(drawableHeight, std::max(1, static_cast<int>(pictureH * scale + 0.5f)));
    int x = (drawableWidth - w) / 2, y = (drawableHeight - h) / 2;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Clipping left on by a scene would limit both the clear and the copy.
    glDisable(GL_SCISSOR_TEST);
    scissor_ = false;
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The back buffer's first row is the screen's top; the window's first row is its bottom.
    glBlitFramebuffer(0, 0, screenW_, screenH_, x, y + h, x + w, y, GL_COLOR_BUFFER_BIT,
                      (w == screenW_ && h == screenH_) ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, backBuffer_.fbo);
    if (dest) {
        dest[0] = x;
        // y counts from the window's bottom and dest from its top. With a window 601 high and a
        // picture 600 high, y is 0 and the top is 1.
        dest[1] = drawableHeight - (y + h);
        dest[2] = w;
        dest[3] = h;
    }
}
