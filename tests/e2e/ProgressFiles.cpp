#include "ProgressFiles.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kVersion = "3.0";

fs::path ProgressPath(const std::string& userData, const std::string& profile)
{
    return fs::path(userData) / "Profiles" / profile / (profile + ".save");
}

class Writer {
public:
    Writer& Int(int32_t v)
    {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<char>((u >> shift) & 0xFF));
        return *this;
    }
    Writer& Bool(bool v)
    {
        bytes_.push_back(v ? 1 : 0);
        return *this;
    }
    Writer& Str(const std::string& s)
    {
        Int(static_cast<int32_t>(s.size()));
        bytes_ += s;
        return *this;
    }
    Writer& Empty(int collections)
    {
        for (int i = 0; i < collections; ++i) Int(0);
        return *this;
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

class Reader {
public:
    explicit Reader(std::string bytes) : bytes_(std::move(bytes)) {}
    int32_t Int()
    {
        int32_t v = 0;
        if (at_ + 4 <= bytes_.size()) std::memcpy(&v, bytes_.data() + at_, 4);
        at_ += 4;
        return v;
    }
    bool Bool() { return at_ < bytes_.size() ? bytes_[at_++] != 0 : (++at_, false); }
    std::string Str()
    {
        const int32_t n = Int();
        if (n <= 0 || at_ + static_cast<size_t>(n) > bytes_.size()) return {};
        std::string s = bytes_.substr(at_, static_cast<size_t>(n));
        at_ += static_cast<size_t>(n);
        return s;
    }
    // A collection of n elements, each read by `element`.
    template <class F>
    void Each(F element)
    {
        for (int32_t n = Int(), i = 0; i < n && Ok(); ++i) element();
    }
    void Strings()
    {
        Each([&] { Str(); });
    }
    bool Ok() const { return at_ <= bytes_.size(); }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::string bytes_;
    size_t at_ = 0;
};

}  // namespace

void WriteArrivalProgress(const std::string& userData, const std::string& profile, const std::string& location,
                          int32_t timeLeft)
{
    Writer w;
    w.Str(kVersion).Str(location).Int(0).Int(0).Int(0);  // money, play time, player index
    w.Bool(false).Bool(true);                              // free play, hints
    w.Int(0).Empty(4);                                     // current sub-location, four flags
    w.Empty(8);  // found counts, tutorial pages and hints, spare names, owned items, garden, help and seen keys
    // The location record of player block 0: no sub-location in progress, its budget, map room 0, mood 70, no
    // match-3 type chosen, an empty inventory.
    w.Int(1).Int(0).Int(-1).Int(timeLeft).Int(0).Int(70).Int(-1).Int(0);
    w.Empty(2).Int(0).Empty(2);  // found names, item flags, total score, achievements, promts
    w.Empty(3);                  // global object parts, done games, game results
    const fs::path path = ProgressPath(userData, profile);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << w.Bytes();
}

SavedProgress ReadSavedProgress(const std::string& userData, const std::string& profile)
{
    SavedProgress p;
    std::ifstream in(ProgressPath(userData, profile), std::ios::binary);
    Reader r(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    if (r.Str() != kVersion) return p;
    p.lastLocation = r.Str();
    r.Int(), r.Int(), r.Int(), r.Bool(), r.Bool();
    for (int i = 0; i < 5; ++i) r.Int();
    r.Each([&] { r.Str(), r.Int(); });                   // found counts
    r.Each([&] { r.Int(); });                            // tutorial pages
    r.Strings(), r.Strings();                            // tutorial hints, spare names
    r.Each([&] { r.Str(), r.Int(); });                   // owned items
    r.Each([&] { r.Str(), r.Int(), r.Int(), r.Int(); });  // garden
    r.Strings(), r.Strings();                            // help and seen keys
    r.Each([&] {                                         // location records
        for (int k = 0; k < 6; ++k) r.Int();
        r.Each([&] { r.Str(), r.Int(); });
    });
    r.Strings();                                         // found names
    r.Each([&] { r.Str(), r.Bool(); });                  // item flags
    r.Int();                                             // total score
    r.Strings(), r.Strings();                            // achievements, promts
    r.Each([&] { r.Str(), r.Strings(); });               // global object parts
    r.Strings();                                         // done games
    // A long state the file holds already stands as a reference to it: 0x01 and its place among them.
    std::vector<std::string> states;
    auto state = [&]() -> std::string {
        std::string s = r.Str();
        if (!s.empty() && s[0] == '\x01') {
            const size_t at = std::strtoul(s.c_str() + 1, nullptr, 10);
            return at < states.size() ? states[at] : std::string();
        }
        if (s.size() >= 256) states.push_back(s);
        return s;
    };
    r.Each([&] {
        SavedGameResult g;
        r.Str(), r.Str(), r.Bool();  // caption, name, sub-game
        r.Int(), r.Int();            // attentiveness, extra value
        g.score = r.Int();
        r.Int(), r.Int(), r.Bool(), r.Bool();  // elapsed time, hint charge, two flags
        g.subLocation = r.Int();
        g.game = r.Int();
        state(), state();  // scene and extra state
        g.gameState = state();
        state(), r.Str(), r.Bool(), r.Bool();  // sub-game state, progress text, two flags
        r.Strings();                           // achievements
        r.Each([&] { r.Str(), r.Int(); });     // found counts
        r.Each([&] { r.Int(); });              // linked games
        p.results.push_back(std::move(g));
    });
    p.read = r.AtEnd();
    return p;
}
