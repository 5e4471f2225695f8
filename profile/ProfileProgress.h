#pragma once
// How far the player has come: money, play time, the records of the player blocks, the game results of the
// sub-locations, achievements, garden, what was shown once and the flags of the story. The game flow, the
// games and the dialogs read and change it on the current profile; the progress file NAME.save keeps it.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameResult.h"

inline constexpr const char* kProgressFileVersion = "3.0";

// The record of one player block.
struct LocationRecord {
    int32_t id = 0;  // the player-block index it is stored under
    int32_t active_sub_location = -1;  // the sub-location in progress, -1 after its last game
    int32_t time_left = 0;             // the block's time budget
    std::map<std::string, int32_t> inventory;  // name -> count
    int32_t map_room = 0;
    int32_t mood = 70;
    int32_t match3_choice = -1;  // 0 to 4 once the match-3 game stores one

    bool operator==(const LocationRecord&) const = default;
};

// An item planted in the garden.
struct GardenPlacement {
    std::string name;
    float x = 0.0f;
    float y = 0.0f;
    int32_t field_id = 0;
    int32_t spare = 0;  // always 0

    bool operator==(const GardenPlacement&) const = default;
};

// Default-constructed it is empty; the next-location scene puts a fresh one in place.
struct ProfileProgress {
    std::string last_location;  // TechName of the location of the last recorded result
    bool story_finished = false;  // "Play" is disabled while set
    std::set<std::string> seen_location_keys;
    std::set<std::string> spare_names;
    std::map<int32_t, GameResult> game_results;  // by sub-location number, with the copies' keys
    std::map<std::string, std::set<std::string>> global_object_parts;
    std::set<std::string> earned_achievements;
    std::set<std::string> shown_promt_keys;
    std::map<std::string, int32_t> found_type_counts;
    std::set<std::string> help_shown_keys;
    std::set<std::string> done_game_names;
    std::vector<int32_t> tutorial_pages_shown;
    std::vector<std::string> tutorial_hints_shown;
    bool free_play_unlocked = false;  // "FreePlay" is enabled while set
    int32_t player_index = 0;
    int32_t total_score = 0;  // the profile's score is set from it by every load and save
    std::map<int32_t, LocationRecord> location_records;  // by player-block index
    std::set<std::string> found_type_names;
    std::map<std::string, bool> item_flags;
    int32_t money = 0;
    float play_time = 0.0f;  // seconds
    std::map<std::string, int32_t> owned_items;
    std::vector<GardenPlacement> garden_placements;
    bool hints_enabled = true;
    bool lab_notice_shown = false;
    bool match3_kind5_seen = false;
    bool match3_kind4_seen = false;
    int32_t current_sub_location = 0;

    // Something of the story is kept: the story has begun (a damaged progress that lost its location too). The
    // physics levels write a progress of their own points and won levels alone, which leaves the player new to
    // the story.
    bool StoryStarted() const
    {
        return !last_location.empty() || !game_results.empty() || !location_records.empty() ||
               !done_game_names.empty() || !seen_location_keys.empty() || money != 0 || story_finished ||
               free_play_unlocked;
    }

    // The record of the player block, inserted with its initial values when there is none.
    LocationRecord& GetLocationRecord(int32_t playerIndex);

    bool operator==(const ProfileProgress&) const = default;
};
