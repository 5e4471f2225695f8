#pragma once
// Character dialogues (documents named by a game's "dialog_before" and "dialog_after", root of any name) and the
// promts of a player block (root "Promts", which is itself the list).
#include <string>
#include <string_view>
#include <vector>

#include "BasicTypeBindings.h"
#include "GlobalObjectFormat.h"
#include "XmlBinding.h"

inline constexpr const char* kPromtsRoot = "Promts";

// Which text control shows a phrase, the values of "type"; any other value shows no text.
namespace ConversationType {
enum : int {
    Character = 0,  // "pers_text"
    All = 1,        // "all_text"
};
}

// One phrase. The file holds the members in the schema's order, not in this one.
struct TConversation {
    TImage image;  // drawn with its hot spot at "pos" while its dialogue plays; part_name is not used
    std::string speech;
    int type = ConversationType::Character;
    hgeVector talk_pos;  // where the chosen text control goes
    int time = 2;        // seconds the phrase stays unless the player clicks
    int align = 0;       // handed to both text controls

    bool operator==(const TConversation&) const = default;
};

struct TPersDialog {
    std::vector<TConversation> Conversations;

    bool operator==(const TPersDialog&) const = default;
};

// The root record of a dialogue document.
struct TPersDialogs {
    std::string Resources;  // the resource script of the phrases' pictures
    std::vector<TPersDialog> Dialogs;  // played one after another

    bool operator==(const TPersDialogs&) const = default;
};

// One promt, shown by its token.
struct TPromt {
    std::string token;
    std::string caption;
    std::string text;
    hgeVector position{50.0f, 50.0f};  // of the promt dialog

    bool operator==(const TPromt&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TConversation>& schema);
void DeclareSchema(MemberTiXmlBinding<TPersDialog>& schema);
void DeclareSchema(MemberTiXmlBinding<TPersDialogs>& schema);
void DeclareSchema(MemberTiXmlBinding<TPromt>& schema);

constexpr const char* VectorItemTag(VectorItem<TConversation>)
{
    return "Conversation";
}
constexpr const char* VectorItemTag(VectorItem<TPersDialog>)
{
    return "Dialog";
}
constexpr const char* VectorItemTag(VectorItem<TPromt>)
{
    return "promt";
}

// A dialogue document from disk, else from the file-system module; the root element is read whatever its name.
// False when neither has it; the record is then untouched.
bool LoadPersDialogs(const char* path, TPersDialogs* dialogs);

// A promts file from the file-system module only, root exactly "Promts", in place of what *promts held. A promt
// missing a required member is kept with what it read and ends the file. False, with no promts, when the file
// cannot be obtained or has another root.
bool LoadPromts(const char* path, std::vector<TPromt>* promts);

// The first promt whose token equals the key exactly, or null.
const TPromt* FindPromt(const std::vector<TPromt>& promts, std::string_view token);

// The key under which the profile keeps a promt as shown for one game: block name, sub-location number, game
// index and token joined by '_'.
std::string PromtShownKey(std::string_view blockName, int subLocation, int gameIndex, std::string_view token);
