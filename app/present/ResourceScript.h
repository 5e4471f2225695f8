#pragma once
// Resource scripts (".res"): the tokeniser, the parser and the descriptors it fills a resource set with.
// Parsing only reads text and writes descriptors; objects are made by the descriptors' Get, so the parser
// runs without a drawing device (the fuzz target drives it alone through its own ScriptHost).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class hgeResourceManager;

// Index of a descriptor list in a resource set.
namespace ResKind {
enum : int {
    Script = 0,
    Resource = 1,
    Texture = 2,
    Sound = 3,
    Music = 4,
    Stream = 5,
    Target = 6,
    Sprite = 7,
    Animation = 8,
    Font = 9,
    Particle = 10,
    Distortion = 11,
    StringTable = 12,
    Count = 13,
};
}

enum class ResToken : int {
    End,
    Number,
    String,
    Bool,
    Equals,
    Colon,
    Comma,
    OpenBrace,
    CloseBrace,
    // Resource keywords.
    Include,
    Resource,
    Texture,
    Sound,
    Music,
    Stream,
    Target,
    Sprite,
    Animation,
    Font,
    Particle,
    Distortion,
    StringTable,
    // Parameter keywords.
    Filename,
    Resgroup,
    Mipmap,
    Amplify,
    Size,
    Zbuffer,
    TextureParam,
    Rect,
    Hotspot,
    Blendmode,
    Color,
    Zorder,
    Flip,
    Scale,
    Proportion,
    Rotation,
    Frames,
    Fps,
    Mode,
    Tracking,
    Spacing,
    SpriteParam,
    Mesh,
    MinLimit,
    MaxLimit,
    // Constant keywords.
    ColorMul,
    ColorAdd,
    AlphaBlend,
    AlphaAdd,
    ZWrite,
    NoZWrite,
    Forward,
    Reverse,
    PingPong,
    NoPingPong,
    Loop,
    NoLoop,
    Circle,
    RectConst,
    Alpha,
};

bool IsResourceKeyword(ResToken t);
bool IsParameterKeyword(ResToken t);

// Where scripts are read from and messages go: the engine's resource loading and log by default.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // The whole file as text; false when it cannot be loaded.
    virtual bool Load(const char* name, std::string& text) = 0;
    virtual void Log(const char* line) = 0;
};
ScriptHost& EngineScriptHost();

class ResScriptParser {
public:
    static constexpr size_t kMaxTokenText = 127;

    // text is read up to its first zero byte, as a script file is.
    ResScriptParser(std::string scriptName, std::string_view text, ScriptHost& host);

    ResToken GetToken();
    // Steps back to the start of the current token, so the next GetToken reads it again.
    void PutBack();
    // Logs "<script>, line <n>: <prefix>'<token>'<suffix>".
    void PostError(const char* prefix, const char* suffix);

    ResToken Token() const { return token_; }
    const std::string& TokenText() const { return text_; }
    int Line() const { return line_; }
    const std::string& ScriptName() const { return name_; }
    ScriptHost& Host() const { return host_; }

    int TokenInt() const;
    float TokenFloat() const;
    bool TokenBool() const;
    uint32_t TokenColor() const;

private:
    std::string name_;
    std::string_view script_;
    size_t pos_ = 0;
    size_t tokenStart_ = 0;
    ResToken token_ = ResToken::End;
    std::string text_;
    int line_ = 1;
    ScriptHost& host_;
};

// Value conversions of token texts, shared with the tests.
int ScriptInt(std::string_view s);
float ScriptFloat(std::string_view s);
bool ScriptBool(std::string_view s);
uint32_t ScriptColor(std::string_view s);

// A declared resource: its name and group, the object made at the first Get, freed by Free.
struct ResDesc {
    std::string name;
    int resgroup = 0;
    uintptr_t handle = 0;  // the created object (a pointer or an engine handle), 0 until the first Get

    ResDesc() = default;
    ResDesc(const ResDesc& other) : name(other.name), resgroup(other.resgroup) {}
    ResDesc& operator=(const ResDesc&) = delete;
    virtual ~ResDesc() = default;
    virtual uintptr_t Get(hgeResourceManager* rm) = 0;
    virtual void Free() = 0;
};

// Records that a script was parsed into the set.
struct RScript : ResDesc {
    uintptr_t Get(hgeResourceManager*) override { return 0; }
    void Free() override {}
    // Parses one script (and what it includes) into the set; failures are logged.
    static void Parse(hgeResourceManager* rm, ResScriptParser* including, const char* name);
};

struct RResource : ResDesc {
    std::string filename;
    uintptr_t Get(hgeResourceManager* rm) override;
    void Free() override;
};

struct RTexture : ResDesc {
    std::string filename;
    bool mipmap = false;
    uintptr_t Get(hgeResourceManager* rm) override;
    void Free() override;
};

struct REffect : ResDesc {
    std::string filename;
    uintptr_t Get(hgeResourceManager* rm) override;
    void Free() override;
};

struct RMusic : ResDesc {
    std::string filename;
    int amplify = 50;
    uintptr_t Get(hgeResourceManager* rm) override;
    void Free() override;
};

struct RStream : ResDesc {
    std::string filename;
    uintptr_t Get(hgeResourceManager* rm) override;
    void Free() override;
};

struct RTarget : ResDesc {
    int width = 256;
    int height = 256;
    bool zbuffer = false;
    uintptr_t Get(hgeResourceManager* rm) override;
    void Free() override;
};

struct RSprite : ResDesc {
    std::string texture;
    float tx = 0, ty = 0, w = 0, h = 0;
    float hotx = 0, hoty = 0;
    int blend = 2;
    uint32_t color = 0xFFFFFFFF;
    float z = 0.5f;
    bool flipX = false, flipY = false;
    uintptr_t Get(hgeResourceManager* rm) override;
    void Free() override;
};

struct RAnimation : RSprite {
    int frames = 1;
    float fps = 12.0f;
    int mode = 4;
    float minDelay = 0, maxDelay = 0;
    uintptr_t Get(hgeResourceManager* rm) override;
    void Free() override;
};

struct RFont : ResDesc {
    std::string filename;
    bool mipmap = false;
    int blend = 2;
    uint32_t color = 0xFFFFFFFF;
    float z = 0.5f;
    float scale = 1.0f, proportion = 1.0f, tracking = 0.0f, spacing = 1.0f, rotation = 0.0f;
    uintptr_t Get(hgeResourceManager* rm) override;
    void Free() override;
};

struct RParticle : ResDesc {
    std::string filename;
    std::string sprite;
    uintptr_t Get(hgeResourceManager* rm) override;
    void Free() override;
};

struct RDistort : ResDesc {
    std::string texture;
    float tx = 0, ty = 0, w = 0, h = 0;
    int cols = 2, rows = 2;
    int blend = 2;
    uint32_t color = 0xFFFFFFFF;
    float z = 0.5f;
    uintptr_t Get(hgeResourceManager* rm) override;
    void Free() override;
};

struct RStringTable : ResDesc {
    std::string filename;
    uintptr_t Get(hgeResourceManager* rm) override;
    void Free() override;
};
