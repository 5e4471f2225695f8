#pragma once
// PLACEHOLDER until the level hint walkthrough is built: the record of a level's instrument walkthrough, which
// the level session hands to StartPlacementHint when the level starts. Nothing fills it yet.
struct PlacementHint {
    bool operator==(const PlacementHint&) const = default;
};
