#pragma once
// The laboratory ("laboratory_dialog" of the hidden-object layout): inventions bought for money. The strip
// "shoping" offers what the player may buy now (an invention needs the ones it depends on first); an ordinary
// invention is bought once and from then on stands in the laboratory picture with its particles, while an
// artefact can be bought again and again, each time into the inventory of the current player block. Money and
// purchases are the current profile's, and each purchase is saved at once.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CXDialog.h"
#include "LaboratoryFormat.h"

class CMultiElement;
class CScaleFadeEffect;
class CText;
class hgeResourceManager;
class hgeSprite;

class CLaboratoryDialog : public CXDialog {
public:
    CLaboratoryDialog();
    ~CLaboratoryDialog() override;

    bool Init() override;
    // Opens with the strip built from the profile.
    void Open() override;
    void Update(float dt) override;
    void Render() override;

    // Reads the description, opens its resource set and makes the constant particles, in place of what it held.
    void LoadDescription(const char* path);
    // The strip again from the profile, its current place kept (within the items).
    void RefreshStrip();
    // Buys the selected invention; nothing without one.
    void Purchase();

    const std::vector<TLabDesc>& GetInventions() const { return description_.Objects_Descs; }
    // The invention chosen in the strip that the money covers, as its index; -1 for none.
    int GetSelected() const { return selected_; }
    // The purchase effect of the invention while it flies, null otherwise.
    const CScaleFadeEffect* GetEffect(size_t invention) const;

private:
    static void OnBuy(void* source, void* listener);
    void ReleaseDescription();
    bool Owns(std::string_view name) const;

    TLaboratoryDesc description_;
    std::unique_ptr<hgeResourceManager> resources_;
    std::vector<std::unique_ptr<CScaleFadeEffect>> effects_;  // one slot per invention
    int selected_ = -1;
    hgeSprite* back_ = nullptr;
    CBaseGui* buyButton_ = nullptr;
    CText* moneyText_ = nullptr;
    CText* priceText_ = nullptr;
    CMultiElement* strip_ = nullptr;
};

inline constexpr const char* kLaboratoryBackSprite = "spt_back_lab";
// The strip's icon stands this far from its slot.
inline constexpr float kLabIconDx = -15.0f;
inline constexpr float kLabIconDy = 20.0f;
// The purchase effect: peak scales, speeds and pulse depths of an ordinary invention and of an artefact, and
// where an artefact flies.
inline constexpr float kLabEffectScale = 1.0f;
inline constexpr float kLabArtefactEffectScale = 1.1f;
inline constexpr float kLabEffectSpeed = 350.0f;
inline constexpr float kLabEffectSecondSpeed = 500.0f;
inline constexpr float kLabEffectPulse = 0.0f;
inline constexpr float kLabArtefactEffectPulse = 10.0f;
inline constexpr float kLabEffectAlpha = 255.0f;
inline constexpr float kLabArtefactTargetX = 1124.0f;
inline constexpr float kLabArtefactTargetY = 868.0f;
inline constexpr const char* kLabBuySound = "buy_shop";
inline constexpr const char* kLabBuyArtefactSound = "buy_shop_artefact";
