#pragma once
// The instruments a player places: one template per instrument body file (and per nested body), their display
// texts and the copies the player may still place, live prototypes, the building of instances with their child
// bodies and joints, and the resource set all instrument sprites come from.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BodyFormat.h"
#include "b2Body.h"
#include "b2ShapeDef.h"

class hgeResourceManager;
class hgeSprite;

inline constexpr const char* kInstrumentDescsPath = "Data/Scripts/Descriptions/InstrumentsDesc.xml";
inline constexpr const char* kInstrumentDescsRoot = "Objects";
// Where the library's prototypes stand, out of the player's way.
inline constexpr float kPrototypePosition = 3000.0f;
// Instrument trees are a few bodies deep; a body listed below itself must not recurse for ever.
inline constexpr int kMaxInstrumentDepth = 64;

struct InstrumentTemplate {
    BodyDef bodyDef;  // its name is the template's type_name
    TBodyDesc description;
    // The shape definitions bodyDef points at: slot i for shape i.
    b2CircleDef circleDefs[kMaxBodyShapes];
    b2PolyDef polyDefs[kMaxBodyShapes];
    int remainingCount = 0;  // copies the player may still place in this level
    std::string name;
    std::string displayName;      // "Name" of the descriptions file, in the display code page
    std::string descriptionText;  // "Desc", likewise
};

class InstrumentLibrary {
public:
    InstrumentLibrary();
    // Frees the templates and resources and schedules the prototypes still in the world for destruction.
    ~InstrumentLibrary();
    InstrumentLibrary(const InstrumentLibrary&) = delete;
    InstrumentLibrary& operator=(const InstrumentLibrary&) = delete;

    // Replaces the resource set by a new one on the script; a null path is ignored.
    void LoadResources(const char* path);
    // Null without resources or name.
    hgeSprite* GetSprite(const char* name) const;
    // Exact name; null for an empty or unknown one.
    InstrumentTemplate* FindTemplate(const std::string& name) const;
    // A template of that panel category still has copies to place.
    bool HasPlaceableOfCategory(int category) const;

    // The steps of LoadInstrumentLibrary. A missing list (or one without its root) loads nothing.
    bool LoadBodyList(const char* path);
    void LoadBodyFiles();
    void CreatePrototypes();
    void LoadInstrumentDescs(const char* path);

    std::vector<std::string> bodyFiles;
    std::map<std::string, std::unique_ptr<InstrumentTemplate>> templates;  // by name, walked in name order
    std::map<std::string, b2Body*> prototypes;  // may name bodies a world clear has removed

private:
    std::unique_ptr<hgeResourceManager> resources_;
};

// Made and deleted by the physics scene; null outside it. The operations below work on it.
extern InstrumentLibrary* g_InstrumentLibrary;

// The list, every body file it names, the prototypes (in a live world only) and the display texts.
void LoadInstrumentLibrary(const char* listPath);
// A body of the template with its child tree, joints and abilities, centred at (x, y); null for an unknown name
// or without a library or world.
b2Body* CreateBodyFromTemplate(const char* name, float x, float y, bool saved);
// Sets up a body already created from the template's body definition; returns it.
b2Body* InstantiateTemplate(InstrumentTemplate* bodyTemplate, float x, float y, b2Body* body);
// The body's saved mark and that of its whole childBodies tree.
void SetSavedTree(b2Body* body, bool saved);
