/*
 * Sells inventions read from a description file and draws the bought ones. LoadDescription gives
 * effects_ the length of the invention list, so one index serves both. RefreshStrip offers what
 * the profile may buy, Update turns the active strip item into selected_, and a click on the buy
 * button reaches Purchase, which charges the profile and starts an effect. Render advances that
 * effect and, once it has finished, lets the picture of an ordinary invention stand in its place.
 */
#include "CLaboratoryDialog.h"

#include <algorithm>

#include "CInventory.h"
#include "CMultiElement.h"
#include "CText.h"
#include "EngineGlobal.h"
#include "GuiEventRegistry.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "GuiSound.h"
#include "InventoryStrip.h"
#include "MainResources.h"
#include "ParticleRegistry.h"
#include "ParticleSystem.h"
#include "PlayerBlockIndex.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "ProfilePurchase.h"
#include "SpriteDrawing.h"
#include "SpriteEffect.h"
#include "TextHelpers.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

namespace {

// The constant particles add their light to what lies under them.
constexpr int kLabParticleBlend = BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE;

// Null without a current profile; the callers then count the money as 0 and nothing as owned.
ProfileProgress* CurrentProgress()
{
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    return profile ? &profile->progress : nullptr;
}

// Whether the progress owns every invention the invention depends on, and may buy it (once, unless an artefact).
bool MayBuy(const ProfileProgress& p, const TLabDesc& invention)
{
    // The presence of the name is what counts, not the number stored with it.
    const auto owned = [&p](std::string_view name) { return p.owned_items.count(std::string(name)) != 0; };
    return invention.IsOfferedTo(owned);
}

}  // namespace

CLaboratoryDialog::CLaboratoryDialog() = default;

CLaboratoryDialog::~CLaboratoryDialog()
{
    // Init subscribed this dialog as a listener; left in the registry, the pointer would let a
    // later click call OnBuy on a destroyed object.
    GuiEventRegistry::RemoveListener(this);
    ReleaseDescription();
}

// The order follows who uses what: the effects were built with the inventions' pictures, and the
// pictures come from the resource set, so the effects go first and the set goes last.
void CLaboratoryDialog::ReleaseDescription()
{
    for (std::unique_ptr<CScaleFadeEffect>& effect : effects_)
        if (effect) effect->Release();
    effects_.clear();
    for (TLabDesc& invention : description_.Objects_Descs)
        for (TParticleConst& particle : invention.const_particles) {
            ParticleRegistry::ReleaseParticleEffect(particle.system);
            particle.system = nullptr;
        }
    description_ = TLaboratoryDesc();
    selected_ = -1;
    resources_.reset();
}

bool CLaboratoryDialog::Init()
{
    CXDialog::Init();
    LoadDescription(kLaboratoryPath);
    // The controls are found by name and kept; each pointer may be null and is tested before it is
    // used.
    buyButton_ = GetChild("button_buy");
    if (buyButton_) GuiEventRegistry::Subscribe(kControlEventChannel, kGuiClick, buyButton_, this, OnBuy);
    moneyText_ = dynamic_cast<CText*>(GetChild("money_text"));
    priceText_ = dynamic_cast<CText*>(GetChild("money_need_text"));
    strip_ = dynamic_cast<CMultiElement*>(GetChild("shoping"));
    back_ = MainResources ? MainResources->GetSprite(kLaboratoryBackSprite) : nullptr;
    return true;
}

void CLaboratoryDialog::LoadDescription(const char* path)
{
    ReleaseDescription();
    if (!LoadLaboratoryDesc(path, &description_)) {
        if (g_Hge) g_Hge->System_Log("The laboratory %s was not read: it offers nothing", path);
        return;
    }
    // The set has to be open before the loop, which takes both sprites of each invention from it.
    resources_ = std::make_unique<hgeResourceManager>(description_.Resources.c_str());
    // The slots start empty. Render reads the slot of each invention without a range check, so the
    // two lengths must stay equal.
    effects_.resize(description_.Objects_Descs.size());
    int id = kLabConstParticleFirstId;
    for (TLabDesc& invention : description_.Objects_Descs) {
        invention.icon = resources_->GetSprite(invention.icon_spt.c_str());
        invention.picture = resources_->GetSprite(invention.element_spt.c_str());
        if ((!invention.icon || !invention.picture) && g_Hge)
            g_Hge->System_Log("The laboratory %s: a sprite of \"%s\" is missing from %s", path, invention.name.c_str(),
                              description_.Resources.c_str());
        for (TParticleConst& particle : invention.const_particles) {
            // The ids run on from one invention to the next: if the first has two particles, the
            // second one's first particle gets kLabConstParticleFirstId + 2.
            particle.system = ParticleRegistry::CreateParticleEffect(particle.particle_constantly.c_str(), this, id++, false);
            if (particle.system && particle.system->info.sprite) particle.system->info.sprite->SetBlendMode(kLabParticleBlend);
        }
    }
}

bool CLaboratoryDialog::Owns(std::string_view name) const
{
    const ProfileProgress* progress = CurrentProgress();
    return progress && progress->owned_items.count(std::string(name)) != 0;
}

void CLaboratoryDialog::Open()
{
    CXDialog::Open();
    RefreshStrip();
}

void CLaboratoryDialog::RefreshStrip()
{
    const auto owned = [this](std::string_view name) { return Owns(name); };
    // The flags are brought up to date before the strip is tested, so the bought pictures appear
    // even in a layout without a strip.
    for (TLabDesc& invention : description_.Objects_Descs)
        if (invention.IsBoughtBy(owned)) invention.bought = true;
    if (!strip_) return;
    const int remembered = strip_->GetCurrent();
    strip_->RemoveAllItems();
    for (const TLabDesc& invention : description_.Objects_Descs) {
        if (!invention.IsOfferedTo(owned)) continue;
        StripSegment icon;
        icon.sprite = invention.icon;
        icon.captionDx = kLabIconDx;
        icon.captionDy = kLabIconDy;
        strip_->AddItem(icon, invention.name, -1, "", "");
    }
    // The rebuilt strip may be shorter: with place 4 remembered and 3 items left, the result is 2.
    // With no items the inner minimum is -1, and the maximum lifts it to 0.
    strip_->SetCurrentItem(std::max(0, std::min(remembered, strip_->GetItemCount() - 1)));
}

const CScaleFadeEffect* CLaboratoryDialog::GetEffect(size_t invention) const
{
    return invention < effects_.size() ? effects_[invention].get() : nullptr;
}

void CLaboratoryDialog::Update(float dt)
{
    CXDialog::Update(dt);
    const ProfileProgress* progress = CurrentProgress();
    const int money = progress ? progress->money : 0;
    if (moneyText_) moneyText_->SetText(FormatString("%d", money));
    if (priceText_) priceText_->SetText("");

    const StripItem* active = strip_ ? strip_->GetActiveItem() : nullptr;
    // The choice is worked out afresh at each update, so a change of money or of the strip's
    // active item takes effect without any notice from elsewhere.
    selected_ = -1;
    const TLabDesc* shown = nullptr;
    // The strip item is matched to its invention by name. One that is too dear still shows its
    // price but leaves selected_ at -1, which disables the button: with 400 in hand and a price of
    // 500, the player sees 500 and cannot buy.
    for (size_t i = 0; active && i < description_.Objects_Descs.size(); ++i) {
        const TLabDesc& invention = description_.Objects_Descs[i];
        if (invention.name != active->name) continue;
        if (!shown) shown = &invention;
        if (selected_ < 0 && invention.money <= money) selected_ = static_cast<int>(i);
    }
    if (buyButton_) buyButton_->SetEnabled(selected_ >= 0);
    if (shown && priceText_) {
        priceText_->SetText(FormatString("%d", shown->money));
        priceText_->SelectFont(shown->money <= money);
    }

    for (TLabDesc& invention : description_.Objects_Descs) {
        // being_bought counts as well, so the particles already run while the purchase effect is
        // playing.
        if (!invention.bought && !invention.being_bought) continue;
        for (TParticleConst& particle : invention.const_particles) {
            if (!particle.system) continue;
            // An age of -2 is how an HGE particle system marks that it is not running; firing it
            // then starts it the first time and restarts it when its lifetime ends.
            if (particle.system->GetAge() == -2.0f) particle.system->Fire();
            particle.system->Update(dt);
        }
    }
}

void CLaboratoryDialog::OnBuy(void*, void* listener)
{
    static_cast<CLaboratoryDialog*>(listener)->Purchase();
}

void CLaboratoryDialog::Purchase()
{
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    // selected_ dates from the last update, so it is checked against the list again before it
    // serves as an index.
    if (selected_ < 0 || static_cast<size_t>(selected_) >= description_.Objects_Descs.size() || !profile) return;
    const size_t index = static_cast<size_t>(selected_);
    TLabDesc& invention = description_.Objects_Descs[index];
    // One copy of the block serves both the writing of the artefact and the reading of its count
    // further down.
    const int32_t block = CurrentPlayerIndex;
    // The money is checked again, and the offer: an ordinary invention is bought once, after what it needs.
    const bool paid = CommitProgressChange(*profile, [&invention, block](ProfileProgress& p) {
        // The offer is tested before the payment, so a refused invention takes no money.
        if (!MayBuy(p, invention) || !PayMoney(p, invention.money)) return false;
        AddOwnedItem(p, invention.name, 1);
        // An artefact is recorded twice, among the owned items and in the inventory of the block.
        if (invention.artefact) ++p.GetLocationRecord(block).inventory[invention.name];
        return true;
    });
    // Cleared whether or not the purchase went through, so a second click before the next update
    // buys nothing.
    selected_ = -1;
    if (!paid) {
        RefreshStrip();
        return;
    }
    if (!invention.artefact && strip_) strip_->RemoveItem(invention.name);

    // Holds the still picture back until Render sees the end of the effect.
    invention.being_bought = true;
    // The effect starts at the invention's position. For an ordinary invention that is also the
    // target, so it stays in place, while an artefact travels to the fixed point.
    const hgeVector target = invention.artefact ? hgeVector(kLabArtefactTargetX, kLabArtefactTargetY) : invention.position;
    // An artefact can be bought again while its earlier effect still exists, so that one is
    // released before the slot is reused.
    if (effects_[index]) effects_[index]->Release();
    effects_[index] = std::make_unique<CScaleFadeEffect>(
        invention.picture, invention.artefact ? kLabArtefactEffectScale : kLabEffectScale, kLabEffectSpeed,
        kLabEffectSecondSpeed, invention.particle.c_str(), this, &target,
        invention.artefact ? kLabArtefactEffectPulse : kLabEffectPulse, kLabEffectAlpha, invention.particle_delta.x,
        invention.particle_delta.y);
    effects_[index]->worldCoordinates = false;
    effects_[index]->position = invention.position;

    if (invention.artefact) {
        if (auto* inventory = dynamic_cast<CInventory*>(FindGuiControl(kLayoutHiding, kInventoryStripName))) {
            const int32_t count = profile->progress.GetLocationRecord(block).inventory[invention.name];
            // The count is read after the purchase, so 1 means the block had none before and a new
            // entry is needed; with 2 or more the entry is there and just its number changes.
            if (count == 1)
                inventory->AddObject(invention.name, count, -1);
            else
                inventory->UpdateObject(invention.name, count);
            inventory->RebuildKeepSelection();
        }
        PlayGuiSound(kLabBuyArtefactSound);
    } else {
        PlayGuiSound(kLabBuySound);
        invention.bought = true;
    }
    RefreshStrip();
}

void CLaboratoryDialog::Render()
{
    // Drawing goes from back to front: the background, then the effects, pictures and particles,
    // and the dialog's own controls last, on top of them.
    if (back_) DrawSprite(back_, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFF);
    const float dt = g_Hge ? g_Hge->Timer_GetDelta() : 0.0f;
    // Update leaves the effects alone; they advance here by the engine's frame time.
    for (std::unique_ptr<CScaleFadeEffect>& effect : effects_)
        if (effect) effect->Update(dt);
    for (size_t i = 0; i < description_.Objects_Descs.size(); ++i) {
        TLabDesc& invention = description_.Objects_Descs[i];
        if (CScaleFadeEffect* effect = effects_[i].get()) {
            effect->Render(effect->position.x, effect->position.y, 0.0f, nullptr, 1.0f);
            // The flag falls before the test below, so the still picture is drawn in the same
            // frame in which the effect reports its end.
            if (effect->IsFinished()) invention.being_bought = false;
        }
        if (invention.bought && !invention.being_bought && invention.picture)
            DrawSprite(invention.picture, invention.position.x, invention.position.y, 0.0f, 1.0f, 1.0f);
        if (!invention.bought && !invention.being_bought) continue;
        for (TParticleConst& particle : invention.const_particles) {
            if (!particle.system) continue;
            particle.system->MoveTo(particle.particle_constantly_pos.x, particle.particle_constantly_pos.y);
            particle.system->Render();
        }
    }
    CXDialog::Render();
}
