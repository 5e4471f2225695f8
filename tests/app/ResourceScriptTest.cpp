// Resource scripts: a golden table of script snippets with the descriptors and log lines they give.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PresentTestUtil.h"
#include "ResourceScript.h"
#include "hgeResourceManager.h"

namespace {

// Gives null both for a name missing from the kind and for a descriptor of another class, so one
// ASSERT_TRUE on the result covers the two failures.
template <class T>
const T* Desc(const hgeResourceManager& rm, int kind, const char* name)
{
    return dynamic_cast<const T*>(rm.Find(kind, name));
}

// One snippet and what it must give. The log is compared whole and in order, so an empty list
// means that the script parses without a message.
struct ScriptCase {
    const char* what;
    std::map<std::string, std::string> files;  // "main.res" is parsed
    std::vector<std::string> log;
    std::function<void(const hgeResourceManager&)> check;
};

// The table is built at the first call and lives until the process ends, so the reference stays
// valid for the caller.
const std::vector<ScriptCase>& Cases()
{
    static const std::vector<ScriptCase> cases = {
        {"defaults of every kind",
         {{"main.res", "Resource r {}\nTexture t {}\nSound s {}\nMusic m {}\nStream st {}\nTarget tg {}\n"
                       "Sprite sp {}\nAnimation a {}\nFont f {}\nParticle p {}\nDistortion d {}\nStringTable x {}\n"}},
         {},
         [](const hgeResourceManager& rm) {
             // One block of each kind was declared, so every count is 1; a new kind added to
             // ResKind has to be added to this script too.
             for (int kind = ResKind::Resource; kind < ResKind::Count; ++kind) EXPECT_EQ(rm.Count(kind), 1u) << kind;
             // The script that was parsed does not remain as an entry of the finished set.
             EXPECT_EQ(rm.Count(ResKind::Script), 0u);
             auto* m = Desc<RMusic>(rm, ResKind::Music, "m");
             ASSERT_TRUE(m);
             EXPECT_EQ(m->amplify, 50);
             auto* tg = Desc<RTarget>(rm, ResKind::Target, "tg");
             ASSERT_TRUE(tg);
             EXPECT_EQ(tg->width, 256);
             EXPECT_EQ(tg->height, 256);
             EXPECT_FALSE(tg->zbuffer);
             auto* sp = Desc<RSprite>(rm, ResKind::Sprite, "sp");
             ASSERT_TRUE(sp);
             // Blend constants change this default instead of replacing it, which the later cases
             // build on.
             EXPECT_EQ(sp->blend, 2);
             EXPECT_EQ(sp->color, 0xFFFFFFFFu);
             EXPECT_FLOAT_EQ(sp->z, 0.5f);
             EXPECT_EQ(sp->w, 0.0f);
             auto* a = Desc<RAnimation>(rm, ResKind::Animation, "a");
             ASSERT_TRUE(a);
             EXPECT_EQ(a->frames, 1);
             EXPECT_FLOAT_EQ(a->fps, 12.0f);
             // The default mode is also a starting value: mode constants set and clear bits in it.
             EXPECT_EQ(a->mode, 4);
             EXPECT_EQ(a->minDelay, 0.0f);
             auto* f = Desc<RFont>(rm, ResKind::Font, "f");
             ASSERT_TRUE(f);
             EXPECT_FLOAT_EQ(f->scale, 1.0f);
             EXPECT_FLOAT_EQ(f->proportion, 1.0f);
             EXPECT_FLOAT_EQ(f->spacing, 1.0f);
             EXPECT_EQ(f->tracking, 0.0f);
             auto* d = Desc<RDistort>(rm, ResKind::Distortion, "d");
             ASSERT_TRUE(d);
             EXPECT_EQ(d->cols, 2);
             EXPECT_EQ(d->rows, 2);
         }},
        {"parameters of a sprite, comments and quoted names",
         {{"main.res", "; the sample\nSprite \"spt one\" { texture = \"tex a\" ; a comment\n"
                       "  rect = 1, 2.5, 30, 40 hotspot = 4, 5 blendmode = COLORADD, ALPHAADD, ZWRITE\n"
                       "  color = 80FFFFFF zorder = 0.25 flip = true, false resgroup = 7 }\n"}},
         {},
         [](const hgeResourceManager& rm) {
             auto* s = Desc<RSprite>(rm, ResKind::Sprite, "spt one");
             ASSERT_TRUE(s);
             // The quotes are dropped and the blank inside is kept. The semicolon after it opens a
             // comment that ends with the line, so rect on the next line is read again.
             EXPECT_EQ(s->texture, "tex a");
             EXPECT_FLOAT_EQ(s->tx, 1);
             EXPECT_FLOAT_EQ(s->ty, 2.5f);
             EXPECT_FLOAT_EQ(s->w, 30);
             EXPECT_FLOAT_EQ(s->h, 40);
             EXPECT_FLOAT_EQ(s->hotx, 4);
             EXPECT_FLOAT_EQ(s->hoty, 5);
             // Constants apply from left to right to the default 2: COLORADD sets 1 and gives 3,
             // ALPHAADD clears 2 and gives 1, ZWRITE sets 4 and gives 5.
             EXPECT_EQ(s->blend, 1 | 4);
             EXPECT_EQ(s->color, 0x80FFFFFFu);
             EXPECT_FLOAT_EQ(s->z, 0.25f);
             EXPECT_TRUE(s->flipX);
             EXPECT_FALSE(s->flipY);
             EXPECT_EQ(s->resgroup, 7);
         }},
        {"a colour whose letters are followed by digits splits",
         {{"main.res", "Sprite s {\n color = 8000FF00\n}\n"}},
         {"main.res, line 2: Unsupported resource parameter '00'."},
         [](const hgeResourceManager& rm) {
             auto* s = Desc<RSprite>(rm, ResKind::Sprite, "s");
             ASSERT_TRUE(s);
             // A word that begins with a digit ends where digits follow its letters, so the value
             // is 8000FF, read as 008000FF with zero alpha. The remaining 00 is then taken for a
             // parameter name and reported.
             EXPECT_EQ(s->color, 0x008000FFu);
         }},
        {"a colour that begins with a letter is one word",
         {{"main.res", "Sprite s { color = FF00FF00 }"}},
         {},
         [](const hgeResourceManager& rm) { EXPECT_EQ(Desc<RSprite>(rm, ResKind::Sprite, "s")->color, 0xFF00FF00u); }},
        {"a word that begins with a keyword splits after it",
         {{"main.res", "Target t { sizes = 64, 32 }\nTexture x { mipmap = trueish }"}},
         {"main.res, line 1: Unsupported resource parameter '32'.",
          "main.res, line 2: Unsupported resource parameter 'ish'."},
         [](const hgeResourceManager& rm) {
             // "s" is taken as the separator and "=" as the width.
             auto* t = Desc<RTarget>(rm, ResKind::Target, "t");
             ASSERT_TRUE(t);
             EXPECT_EQ(t->width, 0);
             // The 64 then stands where the comma belongs and the comma is read as the height,
             // giving 0 again; the 32 is left over and is the word the log names.
             EXPECT_EQ(t->height, 0);
             // The keyword true is taken off the front and applies; the rest, ish, becomes a word
             // of its own and is reported.
             EXPECT_TRUE(Desc<RTexture>(rm, ResKind::Texture, "x")->mipmap);
         }},
        {"truth values read the first letter only",
         {{"main.res", "Sprite a { flip = 1, 0 }\nSprite b { flip = true, True }"}},
         {},
         [](const hgeResourceManager& rm) {
             auto* a = Desc<RSprite>(rm, ResKind::Sprite, "a");
             auto* b = Desc<RSprite>(rm, ResKind::Sprite, "b");
             ASSERT_TRUE(a && b);
             // A value is true when it begins with T or t, so 1 counts as false just as 0 does.
             EXPECT_FALSE(a->flipX);
             EXPECT_FALSE(a->flipY);
             EXPECT_TRUE(b->flipX);
             EXPECT_TRUE(b->flipY);
         }},
        {"a rectangle without the equals sign misreads its values",
         {{"main.res", "Sprite s { rect 1, 2, 3, 4 }"}},
         // The last separator read is "4" and the last value the "}", so the block runs to the end.
         {"main.res, line 1: '}' missed, '<EOF>' encountered."},
         [](const hgeResourceManager& rm) {
             auto* s = Desc<RSprite>(rm, ResKind::Sprite, "s");
             // The number after rect is taken for the equals sign, which shifts each later read by
             // one token; a comma converts to 0.
             EXPECT_FLOAT_EQ(s->tx, 0);  // the value read was ","
             EXPECT_FLOAT_EQ(s->ty, 0);
             EXPECT_FLOAT_EQ(s->w, 0);
             EXPECT_FLOAT_EQ(s->h, 0);
         }},
        {"a base copies every field and the block overrides",
         {{"main.res", "Sprite a { texture = t rect = 1,2,3,4 hotspot = 5,6 blendmode = COLORADD color = 11223344\n"
                       " zorder = 0.1 flip = true, true resgroup = 9 }\nSprite b : a { zorder = 0.75 }\n"}},
         {},
         [](const hgeResourceManager& rm) {
             auto* b = Desc<RSprite>(rm, ResKind::Sprite, "b");
             ASSERT_TRUE(b);
             // Texture, rectangle, hotspot, blend, colour, flips and group come from the base, as
             // the block of b names zorder alone.
             EXPECT_EQ(b->texture, "t");
             EXPECT_FLOAT_EQ(b->tx, 1);
             EXPECT_FLOAT_EQ(b->h, 4);
             EXPECT_FLOAT_EQ(b->hotx, 5);
             EXPECT_FLOAT_EQ(b->hoty, 6);
             // COLORADD in the base added 1 to the default 2; the copy takes the finished value.
             EXPECT_EQ(b->blend, 3);
             EXPECT_EQ(b->color, 0x11223344u);
             EXPECT_FLOAT_EQ(b->z, 0.75f);
             EXPECT_TRUE(b->flipX && b->flipY);
             EXPECT_EQ(b->resgroup, 9);
             // The override changes the copy: the base keeps its own 0.1.
             EXPECT_FLOAT_EQ(Desc<RSprite>(rm, ResKind::Sprite, "a")->z, 0.1f);
         }},
        {"a base of another kind or not declared is reported",
         {{"main.res", "Texture a {}\nSprite b : a { zorder = 0.75 }"}},
         {"main.res, line 2: Base resource 'a' is not defined."},
         [](const hgeResourceManager& rm) {
             auto* b = Desc<RSprite>(rm, ResKind::Sprite, "b");
             ASSERT_TRUE(b);
             // The texture named a does not serve as a base for a sprite, since bases are looked
             // up within the kind. The sprite is still made, from the defaults, and its block
             // still applies.
             EXPECT_EQ(b->blend, 2);
             EXPECT_FLOAT_EQ(b->z, 0.75f);
         }},
        {"an animation takes frames, fps, mode and delays; a sprite refuses frames",
         {{"main.res", "Animation a { frames = 8 fps = 24 mode = REVERSE, PINGPONG, NOLOOP min_limit = 0.5 "
                       "max_limit = 2 }\nSprite s { frames = 8 zorder = 0.3 }"}},
         {"main.res, line 2: Unsupported resource parameter 'frames'."},
         [](const hgeResourceManager& rm) {
             auto* a = Desc<RAnimation>(rm, ResKind::Animation, "a");
             ASSERT_TRUE(a);
             EXPECT_EQ(a->frames, 8);
             EXPECT_FLOAT_EQ(a->fps, 24);
             // From the default 4, REVERSE adds 1, PINGPONG adds 2 and NOLOOP clears 4: 4, 5, 7,
             // 3.
             EXPECT_EQ(a->mode, 3);
             EXPECT_FLOAT_EQ(a->minDelay, 0.5f);
             EXPECT_FLOAT_EQ(a->maxDelay, 2.0f);
             // The refused parameter is skipped together with its value, so zorder after it is
             // still read.
             EXPECT_FLOAT_EQ(Desc<RSprite>(rm, ResKind::Sprite, "s")->z, 0.3f);
         }},
        {"an unknown constant is reported and the others apply",
         {{"main.res", "Font f { blendmode = COLORADD, RECT, ZWRITE }"}},
         {"main.res, line 1: Unsupported value 'RECT'."},
         [](const hgeResourceManager& rm) { EXPECT_EQ(Desc<RFont>(rm, ResKind::Font, "f")->blend, 7); }},
        {"a second definition in a kind is reported and the first stays",
         {{"main.res", "Sprite s { zorder = 0.1 }\nSprite s { zorder = 0.9 }\nTexture s {}"}},
         {"main.res, line 2: Resource 's' of the same type already has been defined."},
         [](const hgeResourceManager& rm) {
             // The second block is reported and its 0.9 has no effect on the first.
             EXPECT_FLOAT_EQ(Desc<RSprite>(rm, ResKind::Sprite, "s")->z, 0.1f);
             // Names are unique within a kind only, so a texture may share the sprite's name.
             EXPECT_TRUE(rm.Find(ResKind::Texture, "s"));
         }},
        {"a block without its closing brace at the end of the file",
         {{"main.res", "Sprite s { zorder = 0.2\n"}},
         {"main.res, line 2: '}' missed, '<EOF>' encountered."},
         [](const hgeResourceManager& rm) { EXPECT_FLOAT_EQ(Desc<RSprite>(rm, ResKind::Sprite, "s")->z, 0.2f); }},
        {"a block cut off by the next resource",
         {{"main.res", "Sprite s { zorder = 0.2\nTexture t { filename = a.png }"}},
         {"main.res, line 2: '}' missed, 'Texture' encountered."},
         [](const hgeResourceManager& rm) {
             // The sprite is kept with what was read before the cut. The word Texture that ended
             // it is not lost either: it opens the next resource, which is parsed in full.
             EXPECT_TRUE(rm.Find(ResKind::Sprite, "s"));
             EXPECT_EQ(Desc<RTexture>(rm, ResKind::Texture, "t")->filename, "a.png");
         }},
        {"unknown words and missing braces skip to the next resource",
         {{"main.res", "Bogus x { color = 1 }\nSprite s zorder = 1\nSprite ok { zorder = 0.4 }"}},
         {"main.res, line 1: Unrecognized resource specificator 'Bogus'.",
          "main.res, line 2: Illegal resource syntax, 'zorder' found; '{' expected."},
         [](const hgeResourceManager& rm) {
             // A header without its brace makes no resource. Reading goes on to the next resource
             // word, so one mistake does not take the rest of the script with it.
             EXPECT_FALSE(rm.Find(ResKind::Sprite, "s"));
             EXPECT_FLOAT_EQ(Desc<RSprite>(rm, ResKind::Sprite, "ok")->z, 0.4f);
         }},
        {"an include cycle is reported and each script read once",
         {{"main.res", "Include \"b.res\"\nSprite a {}"}, {"b.res", "Sprite b {}\n\nInclude main.res\nSprite c {}"}},
         {"b.res, line 3: Script 'main.res' already has been parsed."},
         [](const hgeResourceManager& rm) {
             // The refused include costs nothing else: b and c come from b.res, c standing after
             // the include, and a comes from main.res once b.res is done.
             EXPECT_EQ(rm.Count(ResKind::Sprite), 3u);
             EXPECT_EQ(rm.Count(ResKind::Script), 0u);
         }},
        {"a script including itself",
         {{"main.res", "Sprite a {}\nInclude main.res"}},
         {"main.res, line 2: Script 'main.res' already has been parsed."},
         [](const hgeResourceManager& rm) { EXPECT_EQ(rm.Count(ResKind::Sprite), 1u); }},
        {"a definition repeated in an included script",
         {{"main.res", "Sprite a { zorder = 0.1 }\nInclude more.res"}, {"more.res", "Sprite a { zorder = 0.9 }"}},
         {"more.res, line 1: Resource 'a' of the same type already has been defined."},
         [](const hgeResourceManager& rm) { EXPECT_FLOAT_EQ(Desc<RSprite>(rm, ResKind::Sprite, "a")->z, 0.1f); }},
        {"an include that cannot be loaded",
         {{"main.res", "\nInclude missing.res\nSprite a {}"}},
         {"main.res, line 2: Script 'missing.res' not found."},
         [](const hgeResourceManager& rm) { EXPECT_TRUE(rm.Find(ResKind::Sprite, "a")); }},
        {"a top-level script that cannot be loaded", {}, {"Script 'main.res' not found."},
         [](const hgeResourceManager& rm) { EXPECT_EQ(rm.Count(ResKind::Sprite), 0u); }},
        {"a parameter of another kind is skipped with its values",
         {{"main.res", "Particle p { filename = a.psi rect = 1, 2, 3, 4 sprite = dot }"}},
         {"main.res, line 1: Unsupported resource parameter 'rect'."},
         [](const hgeResourceManager& rm) {
             auto* p = Desc<RParticle>(rm, ResKind::Particle, "p");
             ASSERT_TRUE(p);
             // The skip covers the commas and all four numbers of rect, otherwise they would be
             // reported one by one. The lower-case sprite that follows is a parameter and does not
             // open a new resource, since words match by case.
             EXPECT_EQ(p->filename, "a.psi");
             EXPECT_EQ(p->sprite, "dot");
         }},
        {"tokens longer than the token text are cut",
         {{"main.res", "Sprite " + std::string(200, 'n') + " { texture = \"" + std::string(300, 't') + "\" }"}},
         {},
         [](const hgeResourceManager& rm) {
             // 127 characters are kept of a name of 200. The rest is dropped and does not come
             // back as a second token, as the empty log shows; a lookup has to use the cut name.
             auto* s = Desc<RSprite>(rm, ResKind::Sprite, std::string(127, 'n').c_str());
             ASSERT_TRUE(s);
             EXPECT_EQ(s->texture, std::string(127, 't'));
         }},
        {"other kinds read their own parameters",
         {{"main.res", "Music m { filename = m.ogg amplify = 80 }\nTarget t { size = 128, 64 zbuffer = true }\n"
                       "Distortion d { texture = x rect = 0,0,64,32 mesh = 8, 4 color = FF0000FF }\n"
                       "Font f { filename = f.fnt scale = 2 proportion = 0.5 rotation = 0.1 tracking = 1 spacing = 1.5 }"}},
         {},
         [](const hgeResourceManager& rm) {
             EXPECT_EQ(Desc<RMusic>(rm, ResKind::Music, "m")->amplify, 80);
             auto* t = Desc<RTarget>(rm, ResKind::Target, "t");
             EXPECT_EQ(t->width, 128);
             EXPECT_EQ(t->height, 64);
             EXPECT_TRUE(t->zbuffer);
             auto* d = Desc<RDistort>(rm, ResKind::Distortion, "d");
             EXPECT_EQ(d->cols, 8);
             EXPECT_EQ(d->rows, 4);
             EXPECT_FLOAT_EQ(d->w, 64);
             // FF0000FF has digits after letters but begins with a letter, so it is not split like
             // 8000FF00.
             EXPECT_EQ(d->color, 0xFF0000FFu);
             auto* f = Desc<RFont>(rm, ResKind::Font, "f");
             EXPECT_FLOAT_EQ(f->scale, 2);
             EXPECT_FLOAT_EQ(f->proportion, 0.5f);
             EXPECT_FLOAT_EQ(f->rotation, 0.1f);
             EXPECT_FLOAT_EQ(f->tracking, 1);
             EXPECT_FLOAT_EQ(f->spacing, 1.5f);
         }},
    };
    return cases;
}

// Runs each snippet with a host and a set of its own, so nothing declared in one case can be found
// in the next.
TEST(ResourceScript, GoldenSnippetsGiveTheirDescriptorsAndMessages)
{
    for (const ScriptCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        MemoryHost host;
        host.files = c.files;
        // The set is given the host by reference and is declared after it, so it is destroyed
        // first.
        hgeResourceManager rm("main.res", host);
        EXPECT_EQ(host.log, c.log);
        // A failed ASSERT inside a check returns from that lambda alone, and the remaining
        // snippets still run.
        c.check(rm);
    }
}

// Fixes the splitting rules that the golden snippets rest on, by reading tokens straight from the
// parser.
TEST(ResourceScript, TokensSplitAsTheTokeniserReadsThem)
{
    struct Case {
        const char* text;
        std::vector<std::pair<ResToken, std::string>> tokens;
    };
    // The rows show where a token ends. Keywords match as prefixes, and ALPHABLEND has to win over
    // ALPHA, or it would split into ALPHA and BLEND. Digits and dots form one number, even with
    // two dots. A semicolon opens a comment between tokens but not within a word, and a carriage
    // return ends that comment. An unclosed quote runs to the end, and a zero byte ends the text.
    const Case cases[] = {
        {"80FFFFFF 8000FF00", {{ResToken::String, "80FFFFFF"}, {ResToken::String, "8000FF"}, {ResToken::Number, "00"}}},
        {"-1.5.2 .5", {{ResToken::Number, "-1.5.2"}, {ResToken::Number, ".5"}}},
        {"sizes", {{ResToken::Size, "size"}, {ResToken::String, "s"}}},
        {"Spritesheet", {{ResToken::Sprite, "Sprite"}, {ResToken::String, "sheet"}}},
        {"ALPHABLEND ALPHA", {{ResToken::AlphaBlend, "ALPHABLEND"}, {ResToken::Alpha, "ALPHA"}}},
        {"\"open to the end", {{ResToken::String, "open to the end"}}},
        {"name:base{x=1,y}", {{ResToken::String, "name"}, {ResToken::Colon, ":"}, {ResToken::String, "base"},
                              {ResToken::OpenBrace, "{"}, {ResToken::String, "x"}, {ResToken::Equals, "="},
                              {ResToken::Number, "1"}, {ResToken::Comma, ","}, {ResToken::String, "y"},
                              {ResToken::CloseBrace, "}"}}},
        {"a ;comment\rb", {{ResToken::String, "a"}, {ResToken::String, "b"}}},
        {"a;b", {{ResToken::String, "a;b"}}},
        {"texture\0hidden", {{ResToken::TextureParam, "texture"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MemoryHost host;
        ResScriptParser p("t", c.text, host);
        for (const auto& [kind, text] : c.tokens) {
            // TokenText belongs to the latest GetToken, so the kind is read first and the text
            // after it.
            EXPECT_EQ(p.GetToken(), kind);
            EXPECT_EQ(p.TokenText(), text);
        }
        // Nothing may be left once the expected tokens are read, so a row cannot pass by matching
        // the front of its text.
        EXPECT_EQ(p.GetToken(), ResToken::End);
    }
}

TEST(ResourceScript, PutBackRereadsAQuotedTokenWhole)
{
    MemoryHost host;
    ResScriptParser p("t", "\"two words\" next", host);
    EXPECT_EQ(p.GetToken(), ResToken::String);
    // The position has to go back to before the opening quote. Going back by the length of the
    // text alone would start inside the quotes and split the two words.
    p.PutBack();
    EXPECT_EQ(p.GetToken(), ResToken::String);
    EXPECT_EQ(p.TokenText(), "two words");
    EXPECT_EQ(p.GetToken(), ResToken::String);
    EXPECT_EQ(p.TokenText(), "next");
}

TEST(ResourceScript, LineNumbersCountLineFeedsOnly)
{
    MemoryHost host;
    ResScriptParser p("s.res", "a\r\n;x\n\n  \"q\nb", host);
    // The count moves on when a line feed is skipped ahead of a token, so the one after a is not
    // yet included.
    p.GetToken();
    EXPECT_EQ(p.Line(), 1);
    // Three line feeds lie between a and the quote: the one after a, the one ending the comment
    // and the empty line, taking the count from 1 to 4.
    p.GetToken();  // "q, closed by the line feed, which is not counted
    EXPECT_EQ(p.Line(), 4);
    p.GetToken();
    EXPECT_EQ(p.TokenText(), "b");
    p.PostError("P ", " S");
    ASSERT_EQ(host.log.size(), 1u);
    // The message puts the current token between the two texts. By then b stands on the fifth
    // line, but the line feed that closed the quote is missing from the count, so 4 is reported.
    EXPECT_EQ(host.log[0], "s.res, line 4: P 'b' S");
}

TEST(ResourceScript, ValueConversionsOfTokenTexts)
{
    // Conversion stops at the first character that does not fit, so the fraction is dropped and
    // not rounded.
    EXPECT_EQ(ScriptInt("12.5"), 12);
    EXPECT_EQ(ScriptInt("-7x"), -7);
    // Text without a leading number gives 0 and no error, which is how misread separators end up
    // as zeros in the snippets above.
    EXPECT_EQ(ScriptInt("word"), 0);
    // A value too large for an int stays at the largest one and does not wrap.
    EXPECT_EQ(ScriptInt("99999999999999"), 2147483647);
    // The tokeniser lets 2.5.1 through as one number; the conversion then ends at the second dot.
    EXPECT_FLOAT_EQ(ScriptFloat("2.5.1"), 2.5f);
    EXPECT_FLOAT_EQ(ScriptFloat("-.25"), -0.25f);
    EXPECT_FLOAT_EQ(ScriptFloat("="), 0.0f);
    EXPECT_TRUE(ScriptBool("T"));
    EXPECT_FALSE(ScriptBool("1"));
    // Empty text has no first letter to test and counts as false.
    EXPECT_FALSE(ScriptBool(""));
    EXPECT_EQ(ScriptColor("ff00FF00"), 0xFF00FF00u);
    // Each digit moves the value up by four bits, so with nine digits the leading 1 falls out of
    // the 32 bits.
    EXPECT_EQ(ScriptColor("123456789"), 0x23456789u);  // only the last eight digits remain
    EXPECT_EQ(ScriptColor("FZ"), 0xFFu);               // a letter beyond F counts 15
}

}  // namespace

#include "BitmapFont.h"
#include "EngineGlobal.h"
#include "FrameAnimation.h"
#include "ParticleSystem.h"
#include "StringTable.h"

namespace {

// Loads the sample's own script on the real engine. The log has to stay empty until the deliberate
// miss near the end, so a broken resource in the data shows up here.
TEST(ResourceSet, SampleMainScriptMakesEveryResourceWithoutMessages)
{
    // The engine has to run before the set is made, since textures and fonts are created through
    // it.
    StartHeadless(64, 64);
    // The script and the files it names have relative paths, which resolve against the folder this
    // object switches to.
    InSampleData data;
    std::vector<std::string> log;
    g_Hge->System_SetLogSink([&](const char* line) { log.emplace_back(line); });
    {
        // Both sets live in this block, so they free their objects while the engine runs and the
        // sink is still in place.
        hgeResourceManager rm("Data/main.res");
        for (const char* name : {"spt_black", "spt_button", "spt_button_hot", "spt_star", "spt_particle"})
            EXPECT_TRUE(rm.GetSprite(name)) << name;
        // Sprites that name the same texture share one handle within a set; colour and rectangle
        // belong to the sprite, as the next line shows for the colour.
        EXPECT_EQ(rm.GetSprite("spt_button_hot")->GetTexture(), rm.GetSprite("spt_button")->GetTexture());
        EXPECT_EQ(rm.GetSprite("spt_button_hot")->GetColor(), 0xFFFFE0A0u);
        EXPECT_EQ(rm.GetSprite("spt_black")->GetTexture(), rm.GetSprite("spt_black_2")->GetTexture());
        EXPECT_TRUE(rm.GetAnimation("anm_coin"));
        EXPECT_TRUE(rm.GetFont("fnt_main"));
        EXPECT_TRUE(rm.GetParticleSystem("par_sparkle"));
        // A missing name and a null name both give null, so callers have to check before use.
        EXPECT_EQ(rm.GetSprite("spt_missing"), nullptr);
        EXPECT_EQ(rm.GetSprite(nullptr), nullptr);
        EXPECT_EQ(rm.GetFont("spt_button"), nullptr);  // names are looked up within their kind

        // Another set of the same script holds objects of its own.
        hgeResourceManager other("Data/main.res");
        // Releasing one set therefore cannot take away a sprite or a texture that the other still
        // uses.
        EXPECT_NE(other.GetSprite("spt_button"), rm.GetSprite("spt_button"));
        EXPECT_NE(other.GetTexture("tex_sheet"), rm.GetTexture("tex_sheet"));

        // An undeclared texture is the file of that name, kept under it; a file that is not there is 0.
        HTEXTURE byFile = rm.GetTexture("Data/Textures/particles.png", 3);
        EXPECT_NE(byFile, 0u);
        // The second call passes no group and still gets the same handle, so the file is not
        // loaded twice. The record keeps group 3 from the first call.
        EXPECT_EQ(rm.GetTexture("Data/Textures/particles.png"), byFile);
        auto* kept = dynamic_cast<const RTexture*>(rm.Find(ResKind::Texture, "Data/Textures/particles.png"));
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->resgroup, 3);
        // log.front() is evaluated only when the check fails, that is when the log has a line, so
        // it is not called on an empty vector.
        EXPECT_TRUE(log.empty()) << log.front();
        // A file that is not there is named in the log.
        EXPECT_EQ(rm.GetTexture("Data/Textures/none.png"), 0u);
        // A failed load leaves no record behind, so the name is not remembered as a texture with
        // handle 0.
        EXPECT_FALSE(rm.Find(ResKind::Texture, "Data/Textures/none.png"));
        // Exactly one line for one failed request; a second would mean that the miss is reported
        // twice.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("Data/Textures/none.png"), std::string::npos) << log[0];
    }
    // The engine outlives this test while log is a local, so the sink that refers to it is removed
    // before returning.
    g_Hge->System_SetLogSink(nullptr);
}

// Follows a string table from its declaration in a script to the file named there and on to a
// single string.
TEST(ResourceSet, StringTableResourceReadsItsFile)
{
    StartHeadless(64, 64);
    // The same host serves both the script and the table's file, so neither has to exist on disk.
    MemoryHost host;
    host.files["main.res"] = "StringTable words { filename = w.txt }";
    // The header line and the CRLF line ends are part of what is tested: the string must come back
    // without its quotes and without a carriage return.
    host.files["w.txt"] = "[HGESTRINGTABLE]\r\nyes = \"Yes\"\r\n";
    hgeResourceManager rm("main.res", host);
    StringTable* words = rm.GetStringTable("words");
    // ASSERT, because the next line goes through the pointer.
    ASSERT_TRUE(words);
    EXPECT_STREQ(words->GetString("yes"), "Yes");
}

}  // namespace
