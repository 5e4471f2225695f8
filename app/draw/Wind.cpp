/*
 * Turns wind records read from XML into layers of drifting sprites, then steps and draws them.
 * LoadWindDeclarations fills a map shared by the whole process; CreateWind looks a name up there,
 * loads the pictures, copies the record and scatters the particles. After that UpdateWind moves,
 * fades, wraps and turns the particles, and RenderWind draws the state it left. Positions are
 * stored in world units but the limits are in screen units, so values are scaled by the zoom
 * wherever the two meet. WindSlot passes a finished wind between threads with an atomic pointer
 * and a count of users.
 */
#include "Wind.h"

#include <map>
#include <numbers>
#include <string>
#include <thread>

#include "EngineGlobal.h"
#include "ImageTools.h"
#include "Motion.h"
#include "SpriteDrawing.h"
#include "VfsInterface.h"
#include "ViewTransform.h"
#include "XmlDocument.h"

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// The transparent comparator std::less<> lets Find search with a string_view without building a
// std::string.
std::map<std::string, TWindStruct, std::less<>>& Declarations()
{
    static std::map<std::string, TWindStruct, std::less<>> declarations;
    return declarations;
}

float RandomFloat(float min, float max)
{
    // Without an engine the result is the lower bound, so callers still get a value inside their
    // range.
    return g_Hge ? g_Hge->Random_Float(min, max) : min;
}

// Screen and world units differ by the view's zoom, the camera taken at the origin.
float Zoom()
{
    // The result is used as a divisor, so a zoom of 0 is replaced by 1.
    return ViewTransform::zoom != 0.0f ? ViewTransform::zoom : 1.0f;
}

// The picture's vertical limits in screen units.
void VerticalLimits(const TWindStruct& d, float* top, float* bottom)
{
    if (d.nostandart) {
        *top = static_cast<float>(d.rect.top);
        *bottom = static_cast<float>(d.rect.bottom);
    } else {
        *top = 0.0f;
        *bottom = ViewTransform::worldHeight;
    }
}

}  // namespace

Wind::~Wind()
{
    ClearWind();
}

void Wind::AddSprite(const std::string& file)
{
    if (!g_Vfs || !g_Vfs->LoadFile) return;
    DWORD size = 0;
    void* bytes = g_Vfs->LoadFile(file.c_str(), &size);
    if (!bytes) return;
    ImageInfo info;
    HTEXTURE texture = CreateTextureFromMemory(bytes, static_cast<int>(size), &info);
    // The file bytes are released before the texture is checked, so a picture that fails to decode
    // does not leak them.
    if (g_Vfs->FreeFile) g_Vfs->FreeFile(&bytes);
    if (!texture) return;
    OwnedSprite owned;
    owned.texture = texture;
    owned.sprite = std::make_unique<hgeSprite>(texture, 0.0f, 0.0f, static_cast<float>(info.Width),
                                               static_cast<float>(info.Height));
    sprites_.push_back(std::move(owned));
}

void Wind::PlaceParticles()
{
    particles_.clear();
    const TWindStruct& d = declaration_;
    float left = 0.0f, right = ViewTransform::widthCopy;
    if (d.nostandart) {
        left = static_cast<float>(d.rect.left);
        right = static_cast<float>(d.rect.right);
    }
    float top = 0.0f, bottom = 0.0f;
    VerticalLimits(d, &top, &bottom);
    const float zoom = Zoom();
    for (const OwnedSprite& owned : sprites_) {
        // Density counts per picture, not per wind: 3 pictures with a density of 50 give 150
        // particles. A density of 0 or less gives none.
        for (int i = 0; i < d.density; ++i) {
            WindParticle p;
            p.sprite = owned.sprite.get();
            p.turnPositive = g_Hge && g_Hge->Random_Int(0, 1) != 0;
            float y;
            // Falling particles of an ordinary wind start up to one picture height above the top
            // and drift in; a kind with its own rectangle starts them spread inside it.
            if (gravity_.y >= 0.0f)
                y = d.nostandart ? RandomFloat(top, bottom) : RandomFloat(-ViewTransform::worldHeight, 0.0f);
            else
                y = RandomFloat(bottom, 2.0f * bottom);  // below the picture
            const float x = RandomFloat(left, right);
            p.x = x / zoom;
            p.y = y / zoom;
            particles_.push_back(p);
        }
    }
}

void Wind::UpdateWind(float)
{
    const TWindStruct& d = declaration_;
    float top = 0.0f, bottom = 0.0f;
    VerticalLimits(d, &top, &bottom);
    const float zoom = Zoom();
    for (WindParticle& p : particles_) {
        hgeVector position(p.x, p.y);
        // The target is rebuilt from the current position at each update, so it gives a direction
        // rather than a place to arrive at. The sideways part is random, the vertical part is
        // gravity.
        const hgeVector target(p.x + RandomFloat(-kWindDriftX, kWindDriftX), p.y + gravity_.y);
        MovePointToward(&position, &target, RandomFloat(kWindStepSpeedMin, kWindStepSpeedMax));
        p.x = position.x;
        p.y = position.y;

        const float screenY = p.y * zoom;
        MoveToward(&p.alpha, &d.max_alpha, kWindFadeInSpeed);
        // The test is in screen units and the new position is divided back into world units. With
        // a bottom of 600 and a zoom of 2, a falling particle wraps once its world y reaches 310,
        // which is 620 on screen.
        if (gravity_.y > 0.0f && screenY >= bottom + kWindWrapMargin) {
            if (d.nostandart) {
                p.y = RandomFloat(top + kWindWrapMargin, top - kWindWrapMargin) / zoom;
                // The particle reappears around the top edge of the rectangle, possibly in view,
                // so it fades in again instead of popping up.
                p.alpha = 0.0f;
            } else {
                p.y = RandomFloat(-bottom, 0.0f) / zoom;  // above the picture, still visible
            }
        } else if (gravity_.y < 0.0f && screenY <= 0.0f) {
            p.y = RandomFloat(bottom, 2.0f * bottom) / zoom;
        }

        // The targets of 10 and -10 lie outside the range the angle is kept in, so the wrap below
        // comes first and the sprite goes on turning one way. An angle of 6.30, for example,
        // becomes about 0.017.
        const float turnTarget = p.turnPositive ? kWindTurnTarget : -kWindTurnTarget;
        if (!MoveToward(&p.angle, &turnTarget, RandomFloat(kWindTurnSpeedMin, kWindTurnSpeedMax)))
            p.turnPositive = !p.turnPositive;
        if (p.angle > kTwoPi)
            p.angle -= kTwoPi;
        else if (p.angle < 0.0f)
            p.angle += kTwoPi;
    }
}

void Wind::RenderWind()
{
    for (const WindParticle& p : particles_) {
        const int alpha = p.alpha < 0.0f ? 0 : p.alpha > 255.0f ? 255 : static_cast<int>(p.alpha);
        DrawSpriteAtWorld(p.sprite, p.x, p.y, p.angle, 1.0f, 1.0f, static_cast<DWORD>(alpha) << 24 | 0x00FFFFFFu);
    }
}

void Wind::ClearWind()
{
    // Particles hold plain pointers to the sprites, so they go first; each sprite then goes before
    // the texture it draws from. A second call finds both lists empty.
    particles_.clear();
    for (OwnedSprite& owned : sprites_) {
        owned.sprite.reset();
        if (owned.texture && g_Hge) g_Hge->Texture_Free(owned.texture);
    }
    sprites_.clear();
}

bool LoadWindDeclarations(const char* path)
{
    TDeclarations list;
    if (!LoadXmlDocument(path, "Declarations", &list)) return false;
    for (const TDeclaration& entry : list.declaration_array) {
        TiXmlDocument document;
        if (!LoadXmlFile(entry.Dir.c_str(), &document)) continue;
        const TiXmlElement* root = FindDocumentRoot(document, "Wind");
        TWindStruct wind;
        // Only a complete record makes a kind.
        if (!root || !ReadDataFileInto(entry.Dir.c_str(), *root, &wind)) continue;
        if (wind.density > kMaxWindDensity) {
            if (g_Hge)
                g_Hge->System_Log("%s: a density of %d is more than the %d particles a picture a wind may have; "
                                  "it has %d",
                                  entry.Dir.c_str(), wind.density, kMaxWindDensity, kMaxWindDensity);
            wind.density = kMaxWindDensity;
        }
        // A name that is already present has its record overwritten. Live winds are unaffected
        // because CreateWind gave them a copy.
        Declarations()[entry.Name] = std::move(wind);
    }
    return true;
}

std::unique_ptr<Wind> CreateWind(std::string_view name)
{
    const TWindStruct* declaration = WindDeclarations::Find(name);
    if (!declaration) return nullptr;
    auto wind = std::make_unique<Wind>();
    for (const std::string& file : declaration->Sprites) wind->AddSprite(file);
    // Gravity and the record must be set before PlaceParticles, which reads the fall direction,
    // limits and density from them. The sprites must be loaded by then too, since it makes
    // particles per sprite.
    wind->gravity_ = declaration->gravity;
    wind->declaration_ = *declaration;
    wind->PlaceParticles();
    return wind;
}

bool WindDeclarations::LoadDefault()
{
    return LoadWindDeclarations(kWindDeclarationsPath);
}

const TWindStruct* WindDeclarations::Find(std::string_view name)
{
    auto& declarations = Declarations();
    auto it = declarations.find(name);
    return it == declarations.end() ? nullptr : &it->second;
}

void WindDeclarations::Clear()
{
    Declarations().clear();
}

void WindSlot::Replace(std::unique_ptr<Wind> wind)
{
    std::unique_ptr<Wind> previous(wind_.exchange(wind.release()));
    // A drawing pass that took the previous wind before the exchange has raised the count before reading the
    // slot, so it is seen here (both sides use sequentially consistent order); wait for it to finish.
    while (users_.load() != 0) std::this_thread::yield();
    if (previous) previous->ClearWind();
}

WindSlot::Use::Use(WindSlot& slot) : slot_(slot)
{
    // The count must rise before the pointer is read. The other way round, Replace could see a
    // count of 0 between the two steps and destroy the wind this pass is about to use.
    slot_.users_.fetch_add(1);
    wind_ = slot_.wind_.load();
}

WindSlot::Use::~Use()
{
    slot_.users_.fetch_sub(1);
}
