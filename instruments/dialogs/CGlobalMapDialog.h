#pragma once
// The level-parts map of the physics levels ("global_map_dialog"): the plain levels fall into five parts, each a
// region of the map picture; a path of level markers runs through them. Opened when the player reaches a level,
// it uncovers the part reached (its cloud slides away when the part was just reached) and moves the marker along
// the part's path; hovering a reached part's button shows how many of its levels are done as a row of circles.
// It also shows the player's name, rank and score, and offers "Help" and "Menu".
#include <map>
#include <string>
#include <vector>

#include "CXDialog.h"

class hgeSprite;

class CGlobalMapDialog : public CXDialog {
public:
    static constexpr const char* kMarkersPath = "Data/Gui/Dialogs/Global_Map_Dialog/MainMapLevels.xml";
    static constexpr int kPartCount = 5;      // the parts that have a button and a cloud
    static constexpr int kLastPart = 5;       // one past the last part: nothing covered
    static constexpr float kCloudSpeed = 100.0f;
    static constexpr float kMarkerSpeed = 50.0f;  // markers per second
    static constexpr float kCloudLeftEnd = -300.0f, kCloudRightEnd = 2000.0f;
    static constexpr int kCirclesPerPart = 14;
    static constexpr float kPanelDx = -115.0f, kPanelDy = 15.0f;
    static constexpr float kCircleDx = 33.0f, kCircleDy = 50.0f, kCircleStep = 28.0f;

    struct Marker {
        float x = 0.0f, y = 0.0f;
        int num = 0;
    };

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    void Open() override;

    void SetCurrentPart(int index);
    // The markers file through the file-system module; a missing file leaves every part empty.
    void LoadLevelMarkers();

    // Set by the level session before it opens the dialog.
    int requestedPart = 0;
    bool reveal = false;

    int CurrentPart() const { return currentPart_; }
    bool CloudMoving() const { return cloudMoving_; }
    bool MarkerMoving() const { return markerMoving_; }
    float CloudX() const { return cloudX_; }
    float Progress() const { return progress_; }
    int HoveredPart() const { return hoveredPart_; }
    int CompletedCount() const { return completedCount_; }
    bool PanelShown() const { return showPanel_; }
    const std::map<int, std::vector<Marker>>& Markers() const { return markers_; }

private:
    void CountCompleted();
    const std::vector<Marker>& PartMarkers(int partNumber) const;

    hgeSprite* cloud_ = nullptr;
    hgeSprite* point_ = nullptr;
    hgeSprite* smallPoint_ = nullptr;
    int currentPart_ = 0;
    bool cloudMoving_ = false;
    bool markerMoving_ = false;
    float cloudX_ = 0.0f, cloudY_ = 0.0f;
    int cloudDirection_ = 0;  // 0 left, 1 right, -1 none
    std::map<int, std::vector<Marker>> markers_;  // by part number, counted from 1
    float progress_ = 0.0f;
    float progressTarget_ = 0.0f;
    std::vector<CBaseGui*> partButtons_;
    bool showPanel_ = false;
    hgeSprite* panelBack_ = nullptr;
    hgeSprite* panelBlue_ = nullptr;
    hgeSprite* panelRed_ = nullptr;
    int hoveredPart_ = -1;
    int completedCount_ = -1;
};
