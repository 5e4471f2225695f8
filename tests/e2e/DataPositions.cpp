/*
 * These functions turn names in the data files into screen places by reading the XML afresh on
 * each call, so a file changed by a test is seen by the next query. Load resolves the path for all
 * of them. Control lookups go through Find, which follows child layouts and sums their offsets,
 * and the dialog functions combine its boxes with places read from other files. A failed lookup is
 * reported by value, as -1 coordinates or an empty list, so callers must check before they click.
 */
#include "DataPositions.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <functional>
#include <sstream>

#include <tinyxml.h>

namespace {

// Accepts a null element, so callers can pass on a lookup that failed. A missing child, missing
// text and text that is no number all give 0, which cannot be told from a real 0.
int Int(const TiXmlElement* e, const char* child)
{
    const TiXmlElement* c = e ? e->FirstChildElement(child) : nullptr;
    return c && c->GetText() ? std::atoi(c->GetText()) : 0;
}

std::string Text(const TiXmlElement* e, const char* child)
{
    const TiXmlElement* c = e ? e->FirstChildElement(child) : nullptr;
    return c && c->GetText() ? c->GetText() : "";
}

std::string Lower(std::string text)
{
    // The cast matters for bytes above 127: where char is signed they would be negative, and
    // tolower is undefined for those.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Data paths are written in any letter case and either separator, as the game finds them.
bool Load(const std::string& data, const std::string& file, TiXmlDocument* doc)
{
    std::filesystem::path at = data;
    std::string slashed = file;
    for (char& c : slashed)
        if (c == '\\') c = '/';
    std::stringstream parts(slashed);
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty()) continue;
        std::filesystem::path next = at / part;
        // An exact spelling wins and the folder is scanned only without one. For "data\gui" on a
        // disk holding "Data/Gui", the first step finds "Data" and the second finds "Gui" inside
        // it.
        if (!std::filesystem::exists(next)) {
            // With the error code, a folder that cannot be opened gives an empty loop instead of
            // an exception. The path then stays as written and LoadFile reports the failure.
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(at, ec))
                if (Lower(entry.path().filename().string()) == Lower(part)) next = entry.path();
        }
        at = next;
    }
    return doc->LoadFile(at.string().c_str());
}

struct Found {
    Box box;
    std::map<std::string, std::string> members;  // the control's own text members
};

// Searches depth first in document order, and the first match wins. The origin ox, oy is the
// screen place of the layout being read: a dialog at (100, 50) whose child layout has a 40 by 10
// button at (20, 30) gives the box 120, 80, 160, 90. Nothing is written to out unless the result
// is true.
bool Find(const std::string& data, const std::string& file, int ox, int oy, const std::string& name,
          const std::string& parent, bool insideParent, Found* out)
{
    TiXmlDocument doc;
    if (!Load(data, file, &doc)) return false;
    const TiXmlElement* ctrls = doc.RootElement() ? doc.RootElement()->FirstChildElement("ctrls") : nullptr;
    for (const TiXmlElement* c = ctrls ? ctrls->FirstChildElement("ctrl") : nullptr; c;
         c = c->NextSiblingElement("ctrl")) {
        const TiXmlElement* pos = c->FirstChildElement("pos");
        int x = ox, y = oy;
        // Layouts keep a place in attributes of "pos", not in child elements, so Int does not
        // serve here. A missing attribute adds nothing to the origin.
        if (pos) {
            x += std::atoi(pos->Attribute("x") ? pos->Attribute("x") : "0");
            y += std::atoi(pos->Attribute("y") ? pos->Attribute("y") : "0");
        }
        const std::string own = Text(c, "name");
        if (own == name && (parent.empty() || insideParent)) {
            out->box = {x, y, x + Int(c, "width"), y + Int(c, "height")};
            for (const TiXmlElement* m = c->FirstChildElement(); m; m = m->NextSiblingElement())
                if (m->GetText()) out->members[m->ValueStr()] = m->GetText();
            return true;
        }
        const std::string ext = Text(c, "ext_path");
        // Child layouts are searched even outside the named parent, since the parent may lie
        // deeper. Once it is passed, insideParent stays true for every level below.
        if (!ext.empty() && Find(data, ext, x, y, name, parent, insideParent || own == parent, out)) return true;
    }
    return false;
}

}  // namespace

Point ControlCentre(const std::string& data, const std::string& layoutFile, const std::string& name,
                    const std::string& parent)
{
    Found found;
    if (!Find(data, layoutFile, 0, 0, name, parent, false, &found)) return {-1, -1};
    return {(found.box.left + found.box.right) / 2, (found.box.top + found.box.bottom) / 2};
}

Box ControlBox(const std::string& data, const std::string& layoutFile, const std::string& name,
               const std::string& parent)
{
    Found found;
    // The result can be ignored because a failed search leaves the box at its initial -1 values.
    Find(data, layoutFile, 0, 0, name, parent, false, &found);
    return found.box;
}

int ControlMember(const std::string& data, const std::string& layoutFile, const std::string& name,
                  const std::string& member)
{
    Found found;
    // The empty parent means the first control of that name anywhere in the layout is taken.
    if (!Find(data, layoutFile, 0, 0, name, std::string(), false, &found)) return -1;
    auto it = found.members.find(member);
    return it == found.members.end() ? -1 : std::atoi(it->second.c_str());
}

Point MapPlaceCentre(const std::string& data, const std::string& roomsFile, int n)
{
    TiXmlDocument doc;
    if (!Load(data, roomsFile, &doc) || !doc.RootElement()) return {-1, -1};
    const TiXmlElement* room = doc.RootElement()->FirstChildElement("Rooms");
    room = room ? room->FirstChildElement("room") : nullptr;
    const TiXmlElement* places = room ? room->FirstChildElement("location") : nullptr;
    for (const TiXmlElement* s = places ? places->FirstChildElement("sub") : nullptr; s; s = s->NextSiblingElement("sub")) {
        if (Int(s, "n") != n) continue;
        const TiXmlElement* pos = s->FirstChildElement("position");
        const TiXmlElement* rect = s->FirstChildElement("rect");
        // The rectangle is taken to start at the place's position, so half its right and bottom
        // edges lead to the centre: position (200, 100) with right 64 and bottom 48 gives (232,
        // 124).
        return {Int(pos, "x") + Int(rect, "right") / 2, Int(pos, "y") + Int(rect, "bottom") / 2};
    }
    return {-1, -1};
}

Point LocationPlaceCentre(const std::string& data, const std::string& roomFile, const std::string& location)
{
    TiXmlDocument doc;
    if (!Load(data, roomFile, &doc) || !doc.RootElement()) return {-1, -1};
    // Here "location" lies directly below the root, without the rooms level that MapPlaceCentre
    // goes through, and places are told apart by exact name.
    const TiXmlElement* places = doc.RootElement()->FirstChildElement("location");
    for (const TiXmlElement* s = places ? places->FirstChildElement("sub") : nullptr; s; s = s->NextSiblingElement("sub")) {
        if (Text(s, "name") != location) continue;
        const TiXmlElement* pos = s->FirstChildElement("position");
        const TiXmlElement* rect = s->FirstChildElement("rect");
        return {Int(pos, "x") + Int(rect, "right") / 2, Int(pos, "y") + Int(rect, "bottom") / 2};
    }
    return {-1, -1};
}

namespace {

// The first element of that name anywhere below the root of a loaded document; null when none.
const TiXmlElement* FirstBelow(const TiXmlElement* e, const std::string& element)
{
    for (const TiXmlElement* c = e ? e->FirstChildElement() : nullptr; c; c = c->NextSiblingElement()) {
        // An element nested in an earlier sibling is found before a later sibling of the same
        // name. The pointer belongs to the document, which must outlive its use.
        if (c->ValueStr() == element) return c;
        if (const TiXmlElement* below = FirstBelow(c, element)) return below;
    }
    return nullptr;
}

}  // namespace

Box FindBox(const std::string& data, const std::string& file, const std::string& element)
{
    TiXmlDocument doc;
    if (!Load(data, file, &doc) || !doc.RootElement()) return {};
    const TiXmlElement* box = FirstBelow(doc.RootElement(), element);
    if (!box) return {};
    // A found element that lacks a member gets 0 for it; the -1 box is kept for a missing file or
    // element.
    return {Int(box, "left"), Int(box, "top"), Int(box, "right"), Int(box, "bottom")};
}

Point FindPoint(const std::string& data, const std::string& file, const std::string& element)
{
    TiXmlDocument doc;
    if (!Load(data, file, &doc) || !doc.RootElement()) return {-1, -1};
    const TiXmlElement* point = FirstBelow(doc.RootElement(), element);
    if (!point) return {-1, -1};
    return {Int(point, "x"), Int(point, "y")};
}

Point PromtControlCentre(const std::string& data, const std::string& layoutFile, const std::string& promtsFile,
                         const std::string& name)
{
    const Box dialog = ControlBox(data, layoutFile, "promt_dialog");
    const Point place = FindPoint(data, promtsFile, "position");
    const Point centre = ControlCentre(data, layoutFile, name, "promt_dialog");
    // Any negative value here counts as not found, so a dialog laid out beyond the left edge gives
    // (-1, -1) as well.
    if (dialog.left < 0 || place.x < 0 || centre.x < 0) return {-1, -1};
    // Takes the control's offset within the dialog and applies it to the new place: a dialog at
    // (300, 200), a control centre at (380, 290) and a place at (100, 50) give (180, 140).
    return {centre.x + place.x - dialog.left, centre.y + place.y - dialog.top};
}

Point LevelEndContinueCentre(const std::string& data, const std::string& layoutFile, bool bonusShown)
{
    const Box dialog = ControlBox(data, layoutFile, "exit_splash");
    const Box button = ControlBox(data, layoutFile, "button_ok", "exit_splash");
    const Point corner =
        FindPoint(data, "Data/Game_Param.xml", bonusShown ? "default_continue_pos" : "bonus_continue_pos");
    if (dialog.left < 0 || button.left < 0 || corner.x < 0) return {-1, -1};
    // Only the button's size is used, not its place in the layout. A dialog at (200, 100), a
    // corner at (150, 300) and an 80 by 40 button give (390, 420).
    return {dialog.left + corner.x + (button.right - button.left) / 2,
            dialog.top + corner.y + (button.bottom - button.top) / 2};
}

std::vector<SceneObject> SceneObjects(const std::string& data, const std::string& sceneFile)
{
    std::vector<SceneObject> out;
    TiXmlDocument doc;
    if (!Load(data, sceneFile, &doc) || !doc.RootElement()) return out;
    // The lambda calls itself, which is why it is held in a std::function. Objects come out in
    // document order and are not searched for further objects.
    std::function<void(const TiXmlElement*, int)> walk = [&](const TiXmlElement* e, int field) {
        for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            if (c->ValueStr() == "object") {
                const TiXmlElement* pos = c->FirstChildElement("position");
                out.push_back({Text(c, "name"), {Int(pos, "x"), Int(pos, "y")}, field});
            } else {
                // A field's index goes down to everything below it until a nested field replaces
                // it; objects outside any field keep -1.
                walk(c, c->ValueStr() == "field" ? Int(c, "index") : field);
            }
        }
    };
    walk(doc.RootElement(), -1);
    return out;
}

std::vector<std::string> ListedFinds(const std::string& data, const std::string& location, int n, int game)
{
    std::vector<std::string> types;
    TiXmlDocument doc;
    if (!Load(data, "Data/Maps/" + location + "/main.xml", &doc) || !doc.RootElement()) return types;
    const TiXmlElement* subs = doc.RootElement()->FirstChildElement("Location");
    for (const TiXmlElement* s = subs ? subs->FirstChildElement("SubLocation") : nullptr; s;
         s = s->NextSiblingElement("SubLocation")) {
        if (Int(s, "n") != n) continue;
        const TiXmlElement* games = s->FirstChildElement("Games");
        const TiXmlElement* record = games ? games->FirstChildElement("Game") : nullptr;
        // Steps on from the first game, so 0 takes that one. If the list is too short, record
        // becomes null and nothing is added.
        for (int i = 0; i < game && record; ++i) record = record->NextSiblingElement("Game");
        const TiXmlElement* params = record ? record->FirstChildElement("game_params") : nullptr;
        for (const TiXmlElement* a = params ? params->FirstChildElement("action") : nullptr; a;
             a = a->NextSiblingElement("action")) {
            const std::string text = a->GetText() ? a->GetText() : "";
            if (text.rfind("finds:", 0) != 0) continue;
            std::stringstream pieces(text.substr(6));
            // Each piece is cut at its "#", or kept whole without one: "finds:rose#2|killer" gives
            // "rose" and "killer". Repeated types stay in the list.
            for (std::string piece; std::getline(pieces, piece, '|');) types.push_back(piece.substr(0, piece.find('#')));
        }
    }
    return types;
}

Point Match3BoardPlace::CellCentre(int column, int row) const
{
    // Counts from the middle of the board in half cells, with indices from 0. With 8 columns of
    // width 50, column 0 lies at -175 and column 7 at +175 from the centre. Multiplying before
    // halving keeps the half cell that an even count needs.
    return {centreX + (2 * column - columns + 1) * cellWidth / 2, centreY + (2 * row - rows + 1) * cellHeight / 2};
}

Match3BoardPlace Match3Board(const std::string& data, const std::string& descriptionFile)
{
    Match3BoardPlace board;
    TiXmlDocument doc;
    if (!Load(data, descriptionFile, &doc) || !doc.RootElement()) return board;
    const TiXmlElement* root = doc.RootElement();
    const TiXmlElement* puzzle = root->FirstChildElement("Puzzle");
    const TiXmlElement* field = puzzle ? puzzle->FirstChildElement("field_data") : nullptr;
    const TiXmlElement* position = field ? field->FirstChildElement("position") : nullptr;
    // The check is needed because Int would give 0 for a missing position, which looks like a real
    // place.
    board.centreX = position ? Int(position, "x") : -1;
    board.centreY = position ? Int(position, "y") : -1;
    board.columns = Int(root, "width");
    board.rows = Int(root, "height");
    board.cellWidth = Int(root, "width_segment");
    board.cellHeight = Int(root, "height_segment");
    return board;
}
