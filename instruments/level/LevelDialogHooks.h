#pragma once
// What the level session hands to the physics layout's dialogs before it opens them: the level-end dialog's
// score, bonus and time, the level-parts map's part and whether that part was just reached, and the body the
// level editor's body-role dialog edits. The dialogs
// lie above the puzzle mode, so they install these at start-up (RegisterPhysicsDialogs); until then the
// dialogs open with what they had.
class CBaseGui;
struct b2Body;

struct LevelDialogHooks {
    void (*setLevelEndResults)(CBaseGui* dialog, int scores, int bonus, float seconds) = nullptr;
    void (*setMapProgress)(CBaseGui* dialog, int part, bool reveal) = nullptr;
    void (*setBodyDialogBody)(CBaseGui* dialog, b2Body* body) = nullptr;
};

void InstallLevelDialogHooks(const LevelDialogHooks& hooks);
void SetLevelEndResults(CBaseGui* dialog, int scores, int bonus, float seconds);
void SetMapProgress(CBaseGui* dialog, int part, bool reveal);
void SetBodyDialogBody(CBaseGui* dialog, b2Body* body);
