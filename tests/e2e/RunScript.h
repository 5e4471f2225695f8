#pragma once
// What the scripted runs of the hidden-object scene share: input scripts built click by click from the main
// menu, the details of trace events, and the fields of a progress file as the profile writes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "DataPositions.h"
#include "GameRun.h"

namespace e2e {

namespace fs = std::filesystem;

inline constexpr const char* kMenuLayout = "Data/Gui/Authorize/AuthorizeInterface.xml";
inline constexpr const char* kHidingLayout = "Data/Gui/Hiding/main.xml";

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An input script built click by click.
class Script {
public:
    Script& At(int frame)
    {
        frame_ = frame;
        return *this;
    }
    Script& Wait(int frames)
    {
        frame_ += frames;
        return *this;
    }
    Script& Click(Point p)
    {
        EXPECT_GE(p.x, 0) << "a place the data does not give";
        text_ += Line("move " + std::to_string(p.x) + " " + std::to_string(p.y)) + Line("press left", 2) +
                 Line("release left", 4);
        frame_ += 12;
        return *this;
    }
    Script& RightClick(Point p)
    {
        EXPECT_GE(p.x, 0) << "a place the data does not give";
        text_ += Line("move " + std::to_string(p.x) + " " + std::to_string(p.y)) + Line("press right", 2) +
                 Line("release right", 4);
        frame_ += 12;
        return *this;
    }
    // The mouse moved there and the left button pressed, held until a later release.
    Script& Press(Point p)
    {
        EXPECT_GE(p.x, 0) << "a place the data does not give";
        text_ += Line("move " + std::to_string(p.x) + " " + std::to_string(p.y)) + Line("press left", 2);
        frame_ += 4;
        return *this;
    }
    // The mouse moved there, no button pressed.
    Script& Move(Point p)
    {
        text_ += Line("move " + std::to_string(p.x) + " " + std::to_string(p.y));
        frame_ += 2;
        return *this;
    }
    // Pressed at `from`, carried to `to` in a few steps, released there.
    Script& Drag(Point from, Point to)
    {
        EXPECT_GE(from.x, 0) << "a place the data does not give";
        EXPECT_GE(to.x, 0) << "a place the data does not give";
        text_ += Line("move " + std::to_string(from.x) + " " + std::to_string(from.y)) + Line("press left", 2);
        constexpr int kSteps = 8;
        for (int i = 1; i <= kSteps; ++i)
            text_ += Line("move " + std::to_string(from.x + (to.x - from.x) * i / kSteps) + " " +
                              std::to_string(from.y + (to.y - from.y) * i / kSteps),
                          2 + 2 * i);
        text_ += Line("release left", 4 + 2 * kSteps);
        frame_ += 12 + 2 * kSteps;
        return *this;
    }
    // The mouse onto the point, then wheel notches there.
    Script& Wheel(Point p, int notches)
    {
        text_ += Line("move " + std::to_string(p.x) + " " + std::to_string(p.y));
        if (notches != 0) text_ += Line("wheel " + std::to_string(notches), 10);
        frame_ += 20;
        return *this;
    }
    Script& Key(const char* key)
    {
        text_ += Line(std::string("keydown ") + key) + Line(std::string("keyup ") + key, 2);
        frame_ += 6;
        return *this;
    }
    // Typed characters: one reaches the game a frame.
    Script& Type(const std::string& text)
    {
        text_ += Line("text " + text);
        frame_ += static_cast<int>(text.size()) + 4;
        return *this;
    }
    int Frame() const { return frame_; }
    const std::string& Text() const { return text_; }

private:
    std::string Line(const std::string& event, int delay = 0) const
    {
        return std::to_string(frame_ + delay) + " " + event + "\n";
    }
    int frame_ = 0;
    std::string text_;
};

// Past the splash, then "Play" (or "FreePlay"), and the time-limit offer's answer for a new player.
inline Script StartFromTheMenu(const std::string& data, const char* button, const char* offerAnswer)
{
    Script s;
    s.At(5).Key("Escape");
    s.At(60).Click(ControlCentre(data, kMenuLayout, button));
    if (offerAnswer) s.At(120).Click(ControlCentre(data, kMenuLayout, offerAnswer, "offer_dialog"));
    return s;
}

// The details of the trace lines of one event, in order.
inline std::vector<std::string> Details(const GameRun& run, const std::string& event)
{
    std::vector<std::string> out;
    for (const std::string& line : run.trace) {
        const size_t space = line.find(' ');
        if (space == std::string::npos || line.compare(space + 1, event.size(), event) != 0) continue;
        const size_t rest = space + 1 + event.size();
        if (rest < line.size() && line[rest] != ' ') continue;
        out.push_back(rest < line.size() ? line.substr(rest + 1) : "");
    }
    return out;
}

// The fields of a progress file that the playthrough checks, read as the profile writes them.
struct SavedProgress {
    bool read = false;
    std::string lastLocation;
    int32_t money = 0;
    bool freePlay = false;  // "FreePlay" is open
    std::map<std::string, int32_t> foundTypeCounts;
    std::map<std::string, int32_t> ownedItems;
    struct Planting {
        std::string name;
        int32_t x = 0, y = 0, field = 0;
        bool operator==(const Planting&) const = default;
    };
    std::vector<Planting> garden;
    std::map<int32_t, std::map<std::string, int32_t>> inventories;  // by player block
    int32_t totalScore = 0;
};

class SaveReader {
public:
    explicit SaveReader(std::string bytes) : bytes_(std::move(bytes)) {}
    int32_t Int()
    {
        int32_t v = 0;
        if (at_ + 4 <= bytes_.size()) std::memcpy(&v, bytes_.data() + at_, 4);
        at_ += 4;
        return v;
    }
    uint8_t Byte() { return at_ < bytes_.size() ? static_cast<uint8_t>(bytes_[at_++]) : 0; }
    std::string Str()
    {
        const int32_t n = Int();
        std::string s = n > 0 && at_ + static_cast<size_t>(n) <= bytes_.size() ? bytes_.substr(at_, static_cast<size_t>(n)) : "";
        at_ += n > 0 ? static_cast<size_t>(n) : 0;
        return s;
    }
    bool Ok() const { return at_ <= bytes_.size(); }

private:
    std::string bytes_;
    size_t at_ = 0;
};

inline SavedProgress ReadProgress(const fs::path& file)
{
    SavedProgress p;
    SaveReader r(ReadBytes(file));
    if (r.Str() != "3.0") return p;
    p.lastLocation = r.Str();
    p.money = r.Int();
    r.Int();  // play time
    r.Int();  // player index
    p.freePlay = r.Byte() != 0;
    r.Byte();
    for (int field = 8; field <= 12; ++field) r.Int();
    for (int32_t n = r.Int(), i = 0; i < n; ++i) {
        std::string type = r.Str();
        p.foundTypeCounts[type] = r.Int();
    }
    for (int32_t n = r.Int(), i = 0; i < n; ++i) r.Int();             // tutorial pages
    for (int32_t n = r.Int(), i = 0; i < n; ++i) r.Str();             // tutorial hints
    for (int32_t n = r.Int(), i = 0; i < n; ++i) r.Str();             // spare names
    for (int32_t n = r.Int(), i = 0; i < n; ++i) {
        std::string item = r.Str();
        p.ownedItems[item] = r.Int();
    }
    for (int32_t n = r.Int(), i = 0; i < n; ++i) {
        SavedProgress::Planting g;
        g.name = r.Str();
        g.x = r.Int();
        g.y = r.Int();
        g.field = r.Int();
        p.garden.push_back(g);
    }
    for (int32_t n = r.Int(), i = 0; i < n; ++i) r.Str();             // help keys
    for (int32_t n = r.Int(), i = 0; i < n; ++i) r.Str();             // seen keys
    for (int32_t n = r.Int(), i = 0; i < n; ++i) {                    // location records
        const int32_t id = r.Int();
        for (int k = 1; k < 6; ++k) r.Int();
        for (int32_t m = r.Int(), j = 0; j < m; ++j) {
            std::string item = r.Str();
            p.inventories[id][item] = r.Int();
        }
    }
    for (int32_t n = r.Int(), i = 0; i < n; ++i) r.Str();             // found type names
    for (int32_t n = r.Int(), i = 0; i < n; ++i) r.Str(), r.Byte();   // item flags
    p.totalScore = r.Int();
    p.read = r.Ok();
    return p;
}

// A point of the scene far from every object of it, where a click finds nothing.
inline Point EmptySpot(const std::vector<SceneObject>& objects)
{
    for (int y = 100; y < 600; y += 20)
        for (int x = 200; x < 900; x += 20) {
            bool clear = true;
            for (const SceneObject& o : objects)
                clear &= std::abs(o.position.x - x) > 64 || std::abs(o.position.y - y) > 64;
            if (clear) return {x, y};
        }
    return {-1, -1};
}

inline Point Offset(Point p, int dx, int dy)
{
    return {p.x + dx, p.y + dy};
}

}  // namespace e2e
