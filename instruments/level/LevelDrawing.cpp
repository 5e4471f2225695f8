// What the level session draws in the physics scene's back pass: the goal markers bobbing over their bodies
// for the first seconds of a level, the rewind of a run (or, during a run, the recording of what was drawn),
// and the score line.
#include "CText.h"
#include "FrameRecording.h"
#include "Motion.h"
#include "PhysicsLevelSession.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "SpriteDrawing.h"
#include "TextHelpers.h"
#include "TranslationTable.h"
#include "Utilities.h"
#include "b2Body.h"
#include "hgeSprite.h"

void PhysicsLevelSession::Render()
{
    RenderMarkers();
    if (state == SessionState::Rewind) {
        if (rewindPosition >= 0.0f && rewindPosition < static_cast<float>(recording.BodyFrameCount()))
            DrawRecordedFrame(recording, static_cast<int>(rewindPosition));
    } else if (state == SessionState::Play && running && frameCounter == kRecordEveryFrames - 1) {
        RecordDrawFrame(&recording);
    }
    RenderScoreLine();
}

void PhysicsLevelSession::RenderMarkers()
{
    if (markerTime <= 0.0f) return;
    const float target = markerPhase == 0 ? -kMarkerBob : kMarkerBob;
    if (!MoveToward(&markerOffset, &target, kMarkerBobSpeed)) markerPhase = markerPhase == 0 ? 1 : 0;
    if (!markerSprite) return;
    const DWORD colour = markerTime < 1.0f ? (static_cast<DWORD>(markerTime * 255.0f) << 24) | 0x00FFFFFFu
                                           : 0xFFFFFFFFu;
    for (const GoalMarker& marker : goals.markers) {
        b2Vec2 at(marker.dx - kMarkerDx, marker.dy);
        if (marker.body.body) {
            b2Body* body = ValidateWorldBody(marker.body);
            if (!body) continue;  // its body is gone
            at += body->position;
        }
        DrawSpriteAtWorld(markerSprite, at.x, at.y + markerOffset, kMarkerRotation, 1.0f, 1.0f, colour);
    }
}

void PhysicsLevelSession::RenderScoreLine()
{
    auto* line = dynamic_cast<CText*>(scoreControl);
    const PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!line || !profile) return;
    const int score = static_cast<int>(shownScore) + profile->score;
    line->SetText(FormatString("%s: %s", TranslationTable::Translate("Score").c_str(), FormatThousands(score).c_str()));
}
