/*
 * Shows how far the player has come on a map of level parts. Init fetches sprites, buttons and
 * markers; Open hands the requested part to SetCurrentPart, which sets start and end values for
 * the cloud and the marker. Update then moves both and finds the hovered part, and Render draws
 * the state these left behind. Parts are indexed from 0 in the places and buttons but numbered
 * from 1 in the markers, hence the "+ 1" at the lookups.
 */
#include "CGlobalMapDialog.h"

#include <cstdlib>

#include "CText.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "MainResources.h"
#include "Motion.h"
#include "PhysicsLevelList.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "SceneManager.h"
#include "SpriteDrawing.h"
#include "TextHelpers.h"
#include "Utilities.h"
#include "ViewTransform.h"
#include "XmlDocument.h"
#include "hgeResourceManager.h"

namespace {

struct PartPlace {
    float x, y;
    int direction;  // 0 slides left, 1 right, -1 stays
};

// Indexed by part. The sixth entry serves kLastPart, where no part is left to uncover; its
// direction of -1 keeps SetCurrentPart from starting a slide.
constexpr PartPlace kParts[] = {{230, 418, 0}, {581, 418, 1}, {65, 122, 0}, {390, 122, 0}, {730, 122, 1},
                                {230, 418, -1}};

// Kept for the program's run: the caption "scores_text" had when the first map was made.
std::string& SavedScoreCaption()
{
    static std::string caption;
    return caption;
}

hgeSprite* MainSprite(const char* name)
{
    return MainResources ? MainResources->GetSprite(name) : nullptr;
}

void SetChildText(CBaseGui* dialog, const char* name, const std::string& text)
{
    if (auto* label = dynamic_cast<CText*>(dialog->GetChild(name))) label->SetText(text.c_str());
}

// A missing or empty element gives 0, and so does text that does not begin with a number.
int ChildInt(const TiXmlElement& parent, const char* name)
{
    const TiXmlElement* child = parent.FirstChildElement(name);
    return child && child->GetText() ? std::atoi(child->GetText()) : 0;
}

void OnMapHelpClicked(void*, void*)
{
    // The level layout's general help, when it has one.
    if (auto* help = dynamic_cast<CXDialog*>(FindGuiControl(kLayoutPhysics, "help_global"))) help->Open();
}

void OnMapMenuClicked(void*, void*)
{
    SceneManager::RequestScene(kSceneMainMenu, false);
}

}  // namespace

bool CGlobalMapDialog::Init()
{
    CXDialog::Init();
    cloud_ = MainSprite("spt_cloud");
    point_ = MainSprite("spt_circle_point");
    smallPoint_ = MainSprite("spt_circle_point_tiny");
    if (CBaseGui* help = GetChild("Help")) GuiEventRegistry::Subscribe(0, kGuiClick, help, this, OnMapHelpClicked);
    if (CBaseGui* menu = GetChild("Menu")) GuiEventRegistry::Subscribe(0, kGuiClick, menu, this, OnMapMenuClicked);
    // Taken once, while the label still holds its layout text. Open later writes caption and score
    // into the same label, so reading it again could put an old score into the caption.
    if (SavedScoreCaption().empty())
        if (auto* caption = dynamic_cast<CText*>(GetChild("scores_text"))) SavedScoreCaption() = caption->GetText();
    panelBack_ = MainSprite("spt_completed_back");
    panelBlue_ = MainSprite("spt_completed_blue");
    panelRed_ = MainSprite("spt_completed_red");
    partButtons_.clear();
    // A missing button is stored as null to keep the index equal to the part; Update skips it.
    for (int i = 1; i <= kPartCount; ++i) partButtons_.push_back(GetChild(FormatString("b%d", i)));
    LoadLevelMarkers();
    return true;
}

void CGlobalMapDialog::LoadLevelMarkers()
{
    // Cleared before loading, so a failed load leaves no markers from an earlier one.
    markers_.clear();
    TiXmlDocument document;
    if (!LoadXmlFromVfs(kMarkersPath, &document)) return;
    const TiXmlElement* root = FindDocumentRoot(document, "MainMapLevels");
    if (!root) return;
    for (const TiXmlElement* level = root->FirstChildElement("level"); level;
         level = level->NextSiblingElement("level")) {
        Marker marker;
        marker.num = ChildInt(*level, "num");
        if (const TiXmlElement* coords = level->FirstChildElement("coords")) {
            marker.x = static_cast<float>(ChildInt(*coords, "x"));
            marker.y = static_cast<float>(ChildInt(*coords, "y"));
        }
        // File order within a part is the order of the path the marker follows.
        markers_[ChildInt(*level, "part")].push_back(marker);
    }
}

const std::vector<CGlobalMapDialog::Marker>& CGlobalMapDialog::PartMarkers(int partNumber) const
{
    // The result is a reference, so an unknown part needs an empty list that outlives the call.
    static const std::vector<Marker> none;
    const auto it = markers_.find(partNumber);
    return it == markers_.end() ? none : it->second;
}

void CGlobalMapDialog::Open()
{
    CXDialog::Open();
    cloudMoving_ = false;
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile()) {
        SetChildText(this, "name_text", profile->name);
        SetChildText(this, "rank_text", profile->rank_name);
        SetChildText(this, "scores_text",
                     FormatString("%s %s", SavedScoreCaption().c_str(), FormatThousands(profile->score).c_str()));
    }
    SetCurrentPart(requestedPart);
}

void CGlobalMapDialog::SetCurrentPart(int index)
{
    // A part out of range falls back to the first one; 5 is still allowed and means that all parts
    // are reached.
    currentPart_ = index < 0 || index > kLastPart ? 0 : index;
    const PartPlace& place = kParts[currentPart_];
    // Without a reveal the cloud waits far to the left, already past the end of a left slide.
    cloudX_ = reveal ? place.x : -1000.0f;
    cloudY_ = reveal ? place.y : 0.0f;
    cloudDirection_ = place.direction;
    markerMoving_ = true;
    cloudMoving_ = reveal && place.direction >= 0;
    const std::vector<Marker>& markers = PartMarkers(currentPart_ + 1);
    const float count = static_cast<float>(markers.size());
    // Progress is a marker index: seven markers give a target of 6. An empty part gives -1, which
    // Render does not use because it checks for markers first.
    progressTarget_ = count - 1.0f;
    progress_ = reveal ? 0.0f : count - 1.0f;
}

// Turns the running level's place into circles for the hovered part. With 60 plain levels a part
// has 12; level index 27 lies in part 2 with 3 levels before it there, so 3 / 12 * 14 = 3.5 gives
// 3 circles. Without a running level the previous count stays.
void CGlobalMapDialog::CountCompleted()
{
    if (!CurrentPhysicsLevel) return;
    const int level = PhysicsLevelList::IndexOf(CurrentPhysicsLevel, true);
    const int size = PhysicsLevelList::PlainCount() / kPartCount;
    // Fewer than five plain levels make no parts: no circles.
    if (size <= 0 || level < 0) {
        completedCount_ = 0;
        return;
    }
    const int part = level / size;
    // Parts before the running level's part count as complete.
    if (hoveredPart_ < part) {
        completedCount_ = kCirclesPerPart;
        return;
    }
    const float share = static_cast<float>(level - size * part) / static_cast<float>(size);
    completedCount_ = static_cast<int>(share * 100.0f * 0.14f);
    // Capped at 13, so the part in progress keeps a place for the red circle.
    if (completedCount_ >= kCirclesPerPart) completedCount_ = kCirclesPerPart - 1;
}

void CGlobalMapDialog::Update(float dt)
{
    CXDialog::Update(dt);
    if (cloudMoving_) {
        // Both ends lie well beyond the clouds' places, so the cloud slides out past the map
        // instead of stopping on it.
        const float end = cloudDirection_ == 1 ? kCloudRightEnd : kCloudLeftEnd;
        if (!MoveToward(&cloudX_, &end, kCloudSpeed)) cloudMoving_ = false;
    }
    if (markerMoving_ && !MoveToward(&progress_, &progressTarget_, kMarkerSpeed)) markerMoving_ = false;
    showPanel_ = false;
    float mx = 0, my = 0;
    GetVirtualMousePos(&mx, &my);
    // Buttons of covered parts are not tested. With currentPart_ at 5 the second condition ends
    // the loop at the last button.
    for (int i = 0; i <= currentPart_ && i < static_cast<int>(partButtons_.size()); ++i) {
        CBaseGui* button = partButtons_[static_cast<size_t>(i)];
        if (!button || !button->HitTest(mx, my)) continue;
        hoveredPart_ = i;
        showPanel_ = true;
        CountCompleted();
        break;
    }
}

void CGlobalMapDialog::Render()
{
    // The cloud sprite is required for the whole picture: without it the base dialog is not drawn
    // either.
    if (!cloud_) return;
    CXDialog::Render();
    // Parts after the current one stay covered; the moving cloud is drawn separately at its own
    // position.
    for (int i = currentPart_ + 1; i < kPartCount; ++i) DrawSprite(cloud_, kParts[i].x, kParts[i].y, 0.0f, 1.0f, 1.0f);
    DrawSprite(cloud_, cloudX_, cloudY_, 0.0f, 1.0f, 1.0f);
    // Marker parts count from 1, so this loop covers the finished parts: with currentPart_ 2 it
    // draws parts 1 and 2 in full, and part 3 follows by progress.
    if (smallPoint_)
        for (int part = 0; part <= currentPart_; ++part)
            for (const Marker& m : PartMarkers(part)) DrawSprite(smallPoint_, m.x, m.y, 0.0f, 1.0f, 1.0f);
    const std::vector<Marker>& current = PartMarkers(currentPart_ + 1);
    if (!current.empty()) {
        // The fraction is cut off: at progress 2.7 markers 0 to 2 show and the large point stands
        // on marker 2.
        const int reached = std::min(static_cast<int>(progress_), static_cast<int>(current.size()) - 1);
        if (smallPoint_)
            for (int i = 0; i <= reached; ++i) {
                const Marker& m = current[static_cast<size_t>(i)];
                DrawSprite(smallPoint_, m.x, m.y, 0.0f, 1.0f, 1.0f);
            }
        const Marker& at = current[static_cast<size_t>(reached)];
        if (point_) DrawSprite(point_, at.x, at.y, 0.0f, 1.0f, 1.0f);
    }
    if (!showPanel_ || !panelBack_ || !panelBlue_ || !panelRed_ || hoveredPart_ < 0 || hoveredPart_ >= kPartCount)
        return;
    const float x = kParts[hoveredPart_].x + kPanelDx, y = kParts[hoveredPart_].y + kPanelDy;
    DrawSprite(panelBack_, x, y, 0.0f, 1.0f, 1.0f);
    for (int i = 0; i < completedCount_; ++i)
        DrawSprite(panelBlue_, x + kCircleDx + kCircleStep * i, y + kCircleDy, 0.0f, 1.0f, 1.0f);
    // Marks the next circle after the blue ones; a full row has none.
    if (completedCount_ < kCirclesPerPart)
        DrawSprite(panelRed_, x + kCircleDx + kCircleStep * completedCount_, y + kCircleDy, 0.0f, 1.0f, 1.0f);
}
