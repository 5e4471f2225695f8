#pragma once
// PLACEHOLDER until the level hint walkthrough is built: the record of a level's instrument walkthrough, which
// the level session hands to StartPlacementHint when the level starts, and the walkthrough's steps that the
// placement runs. Nothing fills the record yet.
struct PlacementHint {
    bool operator==(const PlacementHint&) const = default;
};

// PLACEHOLDER until the walkthrough is built: it starts no step, shows nothing and hears of no action.
inline bool StartPlacementHint(const PlacementHint&)
{
    return false;
}
inline bool PlacementHintRunning()
{
    return false;
}
inline void UpdatePlacementHint()
{
}
inline void PlacementHintActionUsed(int)
{
}
