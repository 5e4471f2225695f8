/*
 * Reads resource scripts and fills the resource manager with descriptors, without loading the
 * resources themselves. RScript::Parse takes the text from a host and walks its top level; for
 * each resource it picks a kind, an optional base to copy and a block of parameters. The block
 * loop hands each parameter to the code of that kind, which reads the values from the same parser.
 * All of them share one position in the text and one token of put-back, so each routine must leave
 * the next unread token where its caller expects it. Errors are logged and parsing goes on at the
 * next usable word.
 */
#include "ResourceScript.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <limits>

#include "EngineGlobal.h"
#include "hgeResourceManager.h"

namespace {

// Matching is case-sensitive: "Texture" opens a resource while "texture" is a parameter. A word
// that begins with another one must stand before it, as ALPHABLEND and ALPHAADD stand before
// ALPHA, or the shorter one would take its start.
struct Keyword {
    const char* text;
    ResToken token;
};

// Searched in this order; the first keyword that is a prefix of the remaining text wins.
constexpr Keyword kKeywords[] = {
    {"=", ResToken::Equals},
    {":", ResToken::Colon},
    {",", ResToken::Comma},
    {"{", ResToken::OpenBrace},
    {"}", ResToken::CloseBrace},
    {"true", ResToken::Bool},
    {"false", ResToken::Bool},

    {"Include", ResToken::Include},
    {"Resource", ResToken::Resource},
    {"Texture", ResToken::Texture},
    {"Sound", ResToken::Sound},
    {"Music", ResToken::Music},
    {"Stream", ResToken::Stream},
    {"Target", ResToken::Target},
    {"Sprite", ResToken::Sprite},
    {"Animation", ResToken::Animation},
    {"Font", ResToken::Font},
    {"Particle", ResToken::Particle},
    {"Distortion", ResToken::Distortion},
    {"StringTable", ResToken::StringTable},

    {"filename", ResToken::Filename},
    {"resgroup", ResToken::Resgroup},
    {"mipmap", ResToken::Mipmap},
    {"amplify", ResToken::Amplify},
    {"size", ResToken::Size},
    {"zbuffer", ResToken::Zbuffer},
    {"texture", ResToken::TextureParam},
    {"rect", ResToken::Rect},
    {"hotspot", ResToken::Hotspot},
    {"blendmode", ResToken::Blendmode},
    {"color", ResToken::Color},
    {"zorder", ResToken::Zorder},
    {"flip", ResToken::Flip},
    {"scale", ResToken::Scale},
    {"proportion", ResToken::Proportion},
    {"rotation", ResToken::Rotation},
    {"frames", ResToken::Frames},
    {"fps", ResToken::Fps},
    {"mode", ResToken::Mode},
    {"tracking", ResToken::Tracking},
    {"spacing", ResToken::Spacing},
    {"sprite", ResToken::SpriteParam},
    {"mesh", ResToken::Mesh},
    {"min_limit", ResToken::MinLimit},
    {"max_limit", ResToken::MaxLimit},

    {"COLORMUL", ResToken::ColorMul},
    {"COLORADD", ResToken::ColorAdd},
    {"ALPHABLEND", ResToken::AlphaBlend},
    {"ALPHAADD", ResToken::AlphaAdd},
    {"ZWRITE", ResToken::ZWrite},
    {"NOZWRITE", ResToken::NoZWrite},
    {"FORWARD", ResToken::Forward},
    {"REVERSE", ResToken::Reverse},
    {"PINGPONG", ResToken::PingPong},
    {"NOPINGPONG", ResToken::NoPingPong},
    {"LOOP", ResToken::Loop},
    {"NOLOOP", ResToken::NoLoop},
    {"CIRCLE", ResToken::Circle},
    {"RECT", ResToken::RectConst},
    {"ALPHA", ResToken::Alpha},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexLetter(char c) { return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Connects the parser to the engine: files come from its resource loader and messages go to its
// log.
class EngineHost final : public ScriptHost {
public:
    bool Load(const char* name, std::string& text) override
    {
        if (!g_Hge || !name) return false;
        DWORD size = 0;
        void* data = g_Hge->Resource_Load(name, &size);
        if (!data) return false;
        // Copies by size, so the data needs no terminating zero, and the engine's buffer can be
        // released at once.
        text.assign(static_cast<const char*>(data), size);
        g_Hge->Resource_Free(data);
        return true;
    }
    void Log(const char* line) override
    {
        // The line is passed as an argument, not as the format, because names from a script may
        // contain percent signs.
        if (g_Hge) g_Hge->System_Log("%s", line);
    }
};

}  // namespace

ScriptHost& EngineScriptHost()
{
    static EngineHost host;
    return host;
}

bool IsResourceKeyword(ResToken t)
{
    // Works by range, so the resource tokens must stay together in ResToken with Include first and
    // StringTable last.
    return t >= ResToken::Include && t <= ResToken::StringTable;
}

bool IsParameterKeyword(ResToken t)
{
    // The same holds for the parameter tokens, from Filename to MaxLimit; one declared outside
    // that range would be skipped as part of an unsupported parameter.
    return t >= ResToken::Filename && t <= ResToken::MaxLimit;
}

// Takes an optional sign and the digits up to the first other character: "12.7" gives 12, and text
// without leading digits gives 0.
int ScriptInt(std::string_view s)
{
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        // Saturates: a value beyond the integer range is not a value any script means.
        if (v < std::numeric_limits<int>::max()) v = v * 10 + (s[i] - '0');
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<int>::max()) v = std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) v = std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

float ScriptFloat(std::string_view s)
{
    size_t i = 0;
    // from_chars takes a minus sign but no plus, so a plus is stepped over first.
    if (i < s.size() && s[i] == '+') ++i;
    float v = 0;
    // from_chars reads the leading number whatever the process locale says about decimal points.
    auto [ptr, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v, std::chars_format::general);
    (void)ptr;
    // Text that does not start with a number, or a number a float cannot hold, reads as 0.
    if (ec != std::errc()) return 0;
    return v;
}

bool ScriptBool(std::string_view s)
{
    // Only the first letter counts, so "1" and "yes" are false.
    return !s.empty() && (s[0] == 't' || s[0] == 'T');
}

// Shifts in four bits per character, so "FF8000" gives 0x00FF8000 with alpha 0, and of more than
// eight characters the last eight remain. Letters after F count as 15; other characters count as 0
// but still take a place.
uint32_t ScriptColor(std::string_view s)
{
    uint32_t v = 0;
    for (char c : s) {
        uint32_t digit = 0;
        if (IsDigit(c))
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if ((c >= 'G' && c <= 'Z') || (c >= 'g' && c <= 'z'))
            digit = 15;
        v = (v << 4) | digit;
    }
    return v;
}

// The script ends at its first zero byte; without one, find returns npos and substr keeps the
// whole text.
ResScriptParser::ResScriptParser(std::string scriptName, std::string_view text, ScriptHost& host)
    : name_(std::move(scriptName)), script_(text.substr(0, text.find('\0'))), host_(host)
{
}

// Reads one token and leaves its kind in token_ and its text in text_. The branches are tried in
// order: number, quoted string, keyword, plain word. At the end of the text it returns End with
// empty text, again on each further call.
ResToken ResScriptParser::GetToken()
{
    const size_t n = script_.size();
    for (;;) {
        while (pos_ < n && IsBlank(script_[pos_])) {
            if (script_[pos_] == '\n') ++line_;
            ++pos_;
        }
        // A comment runs to the end of its line. The line break is left for the blank loop, which
        // counts it, and the outer loop copes with several comment lines in a row.
        if (pos_ < n && script_[pos_] == ';') {
            while (pos_ < n && script_[pos_] != '\r' && script_[pos_] != '\n') ++pos_;
            continue;
        }
        break;
    }
    // Taken after blanks and comments, so putting a token back does not count the line breaks
    // before it a second time.
    tokenStart_ = pos_;
    text_.clear();
    auto take = [&](size_t from, size_t to) {
        size_t len = to - from;
        // Cuts the stored text at the limit while pos_ still moves past the whole token, so the
        // rest of a long name is not read as a token of its own.
        text_.assign(script_.substr(from, len < kMaxTokenText ? len : kMaxTokenText));
    };
    if (pos_ >= n) {
        token_ = ResToken::End;
        return token_;
    }
    char c = script_[pos_];
    // A plus sign does not start a number here: "+5" comes out as a plain word, whose text
    // ScriptInt and ScriptFloat still convert.
    if (IsDigit(c) || c == '-' || c == '.') {
        size_t start = pos_;
        token_ = ResToken::Number;
        while (pos_ < n && (IsDigit(script_[pos_]) || script_[pos_] == '-' || script_[pos_] == '.')) ++pos_;
        if (pos_ < n && IsHexLetter(script_[pos_])) {
            token_ = ResToken::String;
            while (pos_ < n && IsHexLetter(script_[pos_])) ++pos_;
        }
        take(start, pos_);
        return token_;
    }
    if (c == '"') {
        // Quotes keep blanks, separators and keywords as plain text. A name that begins with a
        // keyword needs them, since the keyword would otherwise be split off as a token.
        size_t start = ++pos_;
        while (pos_ < n && script_[pos_] != '"' && script_[pos_] != '\r' && script_[pos_] != '\n') ++pos_;
        take(start, pos_);
        if (pos_ < n) ++pos_;
        token_ = ResToken::String;
        return token_;
    }
    std::string_view rest = script_.substr(pos_);
    for (const Keyword& k : kKeywords) {
        std::string_view kw(k.text);
        // Compares the start of the remaining text and does not ask for a word end after it, which
        // is how "size=" yields the keyword and then the equals sign.
        if (rest.substr(0, kw.size()) == kw) {
            token_ = k.token;
            text_.assign(kw);
            pos_ += kw.size();
            return token_;
        }
    }
    size_t start = pos_;
    // The first character is neither blank nor separator, as those were handled above, so the word
    // has at least one character and the reading loops move forward.
    while (pos_ < n) {
        char d = script_[pos_];
        if (IsBlank(d) || d == ',' || d == ':' || d == '=' || d == '{' || d == '}') break;
        ++pos_;
    }
    take(start, pos_);
    token_ = ResToken::String;
    return token_;
}

// Goes back one token. token_ and text_ keep their values, so an error posted afterwards can still
// quote the token; a second call in a row changes nothing.
void ResScriptParser::PutBack()
{
    pos_ = tokenStart_;
}

void ResScriptParser::PostError(const char* prefix, const char* suffix)
{
    std::string line = name_ + ", line " + std::to_string(line_) + ": " + prefix + "'" +
                       (text_.empty() ? std::string("<EOF>") : text_) + "'" + suffix;
    host_.Log(line.c_str());
}

// The text is converted whatever kind the token has, so a word where an integer is due reads as 0.
int ResScriptParser::TokenInt() const { return ScriptInt(text_); }
float ResScriptParser::TokenFloat() const { return ScriptFloat(text_); }
bool ResScriptParser::TokenBool() const { return ScriptBool(text_); }
uint32_t ResScriptParser::TokenColor() const { return ScriptColor(text_); }

namespace {

// One separator token (meant as "=" or ",") is read whatever it is, then the value.
void NextValue(ResScriptParser& p)
{
    p.GetToken();
    p.GetToken();
}
int ReadInt(ResScriptParser& p)
{
    NextValue(p);
    return p.TokenInt();
}
float ReadFloat(ResScriptParser& p)
{
    NextValue(p);
    return p.TokenFloat();
}
bool ReadBool(ResScriptParser& p)
{
    NextValue(p);
    return p.TokenBool();
}
uint32_t ReadColor(ResScriptParser& p)
{
    NextValue(p);
    return p.TokenColor();
}
std::string ReadName(ResScriptParser& p)
{
    NextValue(p);
    return p.TokenText();
}

}  // namespace

// False when the block has ended; true when the current token is the next parameter (or, with ignore, after
// skipping an unsupported one).
bool SkipToNextParameter(ResScriptParser& p, bool ignore)
{
    // With ignore set, the current token is a parameter the kind refused. It is reported once, its
    // values are skipped, and the next parameter, brace or resource word is left unread for the
    // following call.
    bool report = ignore;
    // Puts the refused word back so that the loop reads it again and the message quotes it, not
    // one of its values.
    if (ignore) p.PutBack();
    for (;;) {
        ResToken t = p.GetToken();
        if (t == ResToken::CloseBrace) {
            if (ignore) {
                p.PutBack();
                return true;
            }
            return false;
        }
        if (IsResourceKeyword(t) || t == ResToken::End) {
            // A resource word or the end of the text inside a block means the brace is absent. The
            // token is put back so that the top level can go on with that resource.
            p.PutBack();
            if (ignore) return true;
            p.PostError("'}' missed, ", " encountered.");
            return false;
        }
        if (report) {
            p.PostError("Unsupported resource parameter ", ".");
            report = false;
            // Steps over the separators and values of the refused parameter: for "foo = 1, 2" all
            // tokens up to the next keyword of either group or the closing brace.
            do {
                t = p.GetToken();
            } while (!IsParameterKeyword(t) && !IsResourceKeyword(t) && t != ResToken::CloseBrace &&
                     t != ResToken::End);
            p.PutBack();
            continue;
        }
        if (ignore) p.PutBack();
        return true;
    }
}

namespace {

// A word of a flag list and the bit it sets or clears.
struct FlagWord {
    ResToken word;
    int bit;
    bool set;
};

// Reads "= word, word ...", each word setting or clearing its bit of flags.
void ParseFlagList(ResScriptParser& p, int& flags, std::initializer_list<FlagWord> words)
{
    for (;;) {
        // A token that is neither an equals sign nor a comma ends the list and is put back, since
        // it already belongs to the next parameter or closes the block.
        ResToken t = p.GetToken();
        if (t != ResToken::Equals && t != ResToken::Comma) {
            p.PutBack();
            return;
        }
        const ResToken word = p.GetToken();
        const auto found = std::find_if(words.begin(), words.end(), [&](const FlagWord& w) { return w.word == word; });
        // An unknown word is reported and passed over; the words after it still count.
        if (found == words.end())
            p.PostError("Unsupported value ", ".");
        else if (found->set)
            flags |= found->bit;
        else
            flags &= ~found->bit;
    }
}

}  // namespace

// Starts from the flags already in the descriptor, so bits no word mentions keep the default or
// the base's value. From 2, "= COLORADD, ZWRITE" gives 2 | 1 | 4 = 7, and a following ALPHAADD
// clears bit 2 and leaves 5.
void ParseBlendMode(ResScriptParser& p, int& blend)
{
    ParseFlagList(p, blend,
                  {{ResToken::ColorMul, 1, false}, {ResToken::ColorAdd, 1, true}, {ResToken::AlphaBlend, 2, true},
                   {ResToken::AlphaAdd, 2, false}, {ResToken::ZWrite, 4, true}, {ResToken::NoZWrite, 4, false}});
}

namespace {

// Works like the blend flags with its own bits: from 0, "= REVERSE, LOOP" gives 1 | 4 = 5.
void ParseAnimationMode(ResScriptParser& p, int& mode)
{
    ParseFlagList(p, mode,
                  {{ResToken::Forward, 1, false}, {ResToken::Reverse, 1, true}, {ResToken::PingPong, 2, true},
                   {ResToken::NoPingPong, 2, false}, {ResToken::Loop, 4, true}, {ResToken::NoLoop, 4, false}});
}

// A new descriptor of kind T: a copy of the base when there is one, else the kind's defaults.
template <class T>
std::unique_ptr<T> NewDescriptor(const std::string& name, ResDesc* base)
{
    // The cast holds because the base was looked up under the same kind as T.
    std::unique_ptr<T> d = base ? std::make_unique<T>(static_cast<const T&>(*base)) : std::make_unique<T>();
    d->name = name;
    // The base may already have made its object. Keeping its handle would let two descriptors
    // release the same one, so the copy starts with none.
    d->handle = 0;
    return d;
}

// Runs the block loop: accept(token) reads the values of an accepted parameter and returns true.
template <class Accept>
void ParseBlock(ResScriptParser& p, Accept accept)
{
    // The opening brace has been read by now. The loop ends at the closing brace or where the
    // block breaks off, and a refused token is skipped together with its values.
    while (SkipToNextParameter(p, false)) {
        if (!accept(p.Token())) SkipToNextParameter(p, true);
    }
}

// Handles the two parameters the file-based kinds share. False means that nothing was read, so the
// block loop can still report the token.
bool ParseFileParams(ResScriptParser& p, ResToken t, ResDesc& d, std::string& filename)
{
    if (t == ResToken::Filename) {
        filename = ReadName(p);
        return true;
    }
    if (t == ResToken::Resgroup) {
        d.resgroup = ReadInt(p);
        return true;
    }
    return false;
}

void ReadRect(ResScriptParser& p, float& x, float& y, float& w, float& h)
{
    // Separate statements keep the reads in the script's order; as arguments of one call they
    // could be evaluated in any order. Each read takes a separator and a value, as in "= 0, 0, 64,
    // 32".
    x = ReadFloat(p);
    y = ReadFloat(p);
    w = ReadFloat(p);
    h = ReadFloat(p);
}

}  // namespace

void ParseSpriteParameters(ResScriptParser& p, RSprite& d, bool animation)
{
    // The flag must be true only for a real RAnimation, as the downcast is not checked;
    // ParseResource passes it that way.
    RAnimation* anim = animation ? static_cast<RAnimation*>(&d) : nullptr;
    ParseBlock(p, [&](ResToken t) {
        switch (t) {
        case ResToken::TextureParam: d.texture = ReadName(p); return true;
        case ResToken::Rect: ReadRect(p, d.tx, d.ty, d.w, d.h); return true;
        case ResToken::Hotspot:
            d.hotx = ReadFloat(p);
            d.hoty = ReadFloat(p);
            return true;
        case ResToken::Blendmode: ParseBlendMode(p, d.blend); return true;
        case ResToken::Color: d.color = ReadColor(p); return true;
        case ResToken::Zorder: d.z = ReadFloat(p); return true;
        case ResToken::Flip:
            d.flipX = ReadBool(p);
            d.flipY = ReadBool(p);
            return true;
        case ResToken::Resgroup: d.resgroup = ReadInt(p); return true;
        default: break;
        }
        // For a plain sprite the animation parameters count as unsupported and are reported.
        if (!anim) return false;
        switch (t) {
        case ResToken::Frames: anim->frames = ReadInt(p); return true;
        case ResToken::Fps: anim->fps = ReadFloat(p); return true;
        case ResToken::Mode: ParseAnimationMode(p, anim->mode); return true;
        case ResToken::MinLimit: anim->minDelay = ReadFloat(p); return true;
        case ResToken::MaxLimit: anim->maxDelay = ReadFloat(p); return true;
        default: return false;
        }
    });
}

namespace {

// A new descriptor of kind T read from its block, where accept(desc, token) reads the parameters T takes.
template <class T, class Accept>
void AddParsed(ResScriptParser& p, hgeResourceManager* rm, int kind, const std::string& name, ResDesc* base,
               Accept accept)
{
    // The descriptor is built fully before the manager receives it and takes ownership. It is
    // added even when its block held errors, with the values read up to then.
    auto d = NewDescriptor<T>(name, base);
    ParseBlock(p, [&](ResToken t) { return accept(*d, t); });
    rm->Add(kind, std::move(d));
}

// The kinds whose only parameters are their file and group.
template <class T>
void AddFileResource(ResScriptParser& p, hgeResourceManager* rm, int kind, const std::string& name, ResDesc* base)
{
    AddParsed<T>(p, rm, kind, name, base, [&](T& d, ResToken t) { return ParseFileParams(p, t, d, d.filename); });
}

// Expects the opening brace to be consumed. Each case names the descriptor type that belongs to
// the kind, and later lookups cast by that pairing, so the two must stay in step.
void ParseResource(ResScriptParser& p, hgeResourceManager* rm, int kind, const std::string& name, ResDesc* base)
{
    switch (kind) {
    case ResKind::Resource: AddFileResource<RResource>(p, rm, kind, name, base); break;
    case ResKind::Texture:
        AddParsed<RTexture>(p, rm, kind, name, base, [&](RTexture& d, ResToken t) {
            if (t == ResToken::Mipmap) {
                d.mipmap = ReadBool(p);
                return true;
            }
            return ParseFileParams(p, t, d, d.filename);
        });
        break;
    case ResKind::Sound: AddFileResource<REffect>(p, rm, kind, name, base); break;
    case ResKind::Music:
        AddParsed<RMusic>(p, rm, kind, name, base, [&](RMusic& d, ResToken t) {
            if (t == ResToken::Amplify) {
                d.amplify = ReadInt(p);
                return true;
            }
            return ParseFileParams(p, t, d, d.filename);
        });
        break;
    case ResKind::Stream: AddFileResource<RStream>(p, rm, kind, name, base); break;
    case ResKind::Target:
        AddParsed<RTarget>(p, rm, kind, name, base, [&](RTarget& d, ResToken t) {
            switch (t) {
            case ResToken::Resgroup: d.resgroup = ReadInt(p); return true;
            case ResToken::Size:
                d.width = ReadInt(p);
                d.height = ReadInt(p);
                return true;
            case ResToken::Zbuffer: d.zbuffer = ReadBool(p); return true;
            default: return false;
            }
        });
        break;
    // Sprites and animations do not go through AddParsed, because ParseSpriteParameters runs the
    // block loop itself.
    case ResKind::Sprite: {
        auto d = NewDescriptor<RSprite>(name, base);
        ParseSpriteParameters(p, *d, false);
        rm->Add(kind, std::move(d));
        break;
    }
    case ResKind::Animation: {
        auto d = NewDescriptor<RAnimation>(name, base);
        ParseSpriteParameters(p, *d, true);
        rm->Add(kind, std::move(d));
        break;
    }
    case ResKind::Font:
        AddParsed<RFont>(p, rm, kind, name, base, [&](RFont& d, ResToken t) {
            switch (t) {
            case ResToken::Mipmap: d.mipmap = ReadBool(p); return true;
            case ResToken::Blendmode: ParseBlendMode(p, d.blend); return true;
            case ResToken::Color: d.color = ReadColor(p); return true;
            case ResToken::Zorder: d.z = ReadFloat(p); return true;
            case ResToken::Scale: d.scale = ReadFloat(p); return true;
            case ResToken::Proportion: d.proportion = ReadFloat(p); return true;
            case ResToken::Rotation: d.rotation = ReadFloat(p); return true;
            case ResToken::Tracking: d.tracking = ReadFloat(p); return true;
            case ResToken::Spacing: d.spacing = ReadFloat(p); return true;
            // What is not a font setting is offered to the shared file parameters, which refuse
            // the rest.
            default: return ParseFileParams(p, t, d, d.filename);
            }
        });
        break;
    case ResKind::Particle:
        AddParsed<RParticle>(p, rm, kind, name, base, [&](RParticle& d, ResToken t) {
            if (t == ResToken::SpriteParam) {
                d.sprite = ReadName(p);
                return true;
            }
            return ParseFileParams(p, t, d, d.filename);
        });
        break;
    case ResKind::Distortion:
        AddParsed<RDistort>(p, rm, kind, name, base, [&](RDistort& d, ResToken t) {
            switch (t) {
            case ResToken::TextureParam: d.texture = ReadName(p); return true;
            case ResToken::Rect: ReadRect(p, d.tx, d.ty, d.w, d.h); return true;
            case ResToken::Blendmode: ParseBlendMode(p, d.blend); return true;
            case ResToken::Color: d.color = ReadColor(p); return true;
            case ResToken::Zorder: d.z = ReadFloat(p); return true;
            case ResToken::Mesh:
                d.cols = ReadInt(p);
                d.rows = ReadInt(p);
                return true;
            case ResToken::Resgroup: d.resgroup = ReadInt(p); return true;
            default: return false;
            }
        });
        break;
    case ResKind::StringTable: AddFileResource<RStringTable>(p, rm, kind, name, base); break;
    default: break;
    }
}

// Plain subtraction works only while the tokens after Include stand in the same order as the
// numbers in ResKind; a new kind has to be inserted at the same place in both.
int KindOf(ResToken t)
{
    return static_cast<int>(t) - static_cast<int>(ResToken::Include);  // Resource is 1 ... StringTable is 12
}

// Skips to the next resource word, Include among them, and puts it back so that the top-level loop
// reads it as a fresh start. The end of the text is put back too and simply read again.
void Recover(ResScriptParser& p)
{
    ResToken t;
    do {
        t = p.GetToken();
    } while (!IsResourceKeyword(t) && t != ResToken::End);
    p.PutBack();
}

}  // namespace

// Parses one script and, by recursion, those it includes. The including parser is null for the
// outermost script; when there is one, load errors are posted through it and so carry the line of
// the include.
void RScript::Parse(hgeResourceManager* rm, ResScriptParser* including, const char* name)
{
    if (!rm) return;
    std::string scriptName = name ? name : "";
    // A script is read once per manager, even if several others include it.
    if (rm->Find(ResKind::Script, scriptName)) {
        if (including) including->PostError("Script ", " already has been parsed.");
        return;
    }
    ScriptHost& host = rm->Host();
    std::string text;
    if (!host.Load(scriptName.c_str(), text)) {
        if (including) {
            including->PostError("Script ", " not found.");
        } else {
            std::string line = "Script '" + scriptName + "' not found.";
            host.Log(line.c_str());
        }
        return;
    }
    auto record = std::make_unique<RScript>();
    record->name = scriptName;
    // Recorded before its text is parsed, which ends circular includes: if A includes B and B
    // includes A, the second visit to A finds the record and returns. A script that failed to load
    // has no record and can be tried again.
    rm->Add(ResKind::Script, std::move(record));

    ResScriptParser p(scriptName, text, host);
    ResToken t = p.GetToken();
    while (t != ResToken::End) {
        if (t == ResToken::Include) {
            p.GetToken();
            std::string included = p.TokenText();
            // The included script is read to its end before this one goes on, so its resources can
            // serve as bases further down.
            Parse(rm, &p, included.c_str());
        } else if (IsResourceKeyword(t)) {
            int kind = KindOf(t);
            p.GetToken();
            std::string resName = p.TokenText();
            // Names are unique within a kind only, so a texture and a sprite may share one. The
            // first definition stays and the repeated block is skipped.
            if (rm->Find(kind, resName)) {
                p.PostError("Resource ", " of the same type already has been defined.");
                Recover(p);
            } else {
                ResDesc* base = nullptr;
                t = p.GetToken();
                if (t == ResToken::Colon) {
                    p.GetToken();
                    // A base must be of the same kind and defined earlier. If it is not found, the
                    // error is logged and the resource is still read, starting from the defaults.
                    base = rm->Find(kind, p.TokenText());
                    if (!base) p.PostError("Base resource ", " is not defined.");
                    t = p.GetToken();
                }
                if (t == ResToken::OpenBrace) {
                    ParseResource(p, rm, kind, resName, base);
                } else {
                    p.PostError("Illegal resource syntax, ", " found; '{' expected.");
                    Recover(p);
                }
            }
        } else {
            p.PostError("Unrecognized resource specificator ", ".");
            Recover(p);
        }
        // Reads the next top-level token after every outcome, which is why Recover puts back the
        // word it stopped at.
        t = p.GetToken();
    }
}
