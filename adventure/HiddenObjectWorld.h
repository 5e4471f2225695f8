#pragma once
// The hidden-object world: the fields of the current scene with the objects placed in them, the sets through
// which objects leave the scene, and what the current location has loaded (object descriptions, their
// resource sets, the global objects). One instance for the whole program.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CWorldObject.h"
#include "GlobalObjectFormat.h"
#include "ObjectDescFormat.h"
#include "SceneFormat.h"

class CXDialog;
class hgeResourceManager;
class hgeSprite;

using WorldObjectSet = std::set<CWorldObject*, WorldObjectIdentityOrder>;

struct WorldField {
    int left = 0, top = 0, right = 0, bottom = 0;  // world units, every bound inside the field
    int index = 0;
    WorldObjectSet objects;  // owned by the world
};

class HiddenObjectWorld {
public:
    // The render order of the GUI object that draws the close-up window among the objects, and the bucket of
    // every object of a close-up window, drawn above it.
    static constexpr int kCloseUpWindowOrder = 50;
    static constexpr int kCloseUpObjectsOrder = 51;
    // A revealed secret fades out over its last seconds.
    static constexpr float kSecretFadeSeconds = 3.0f;
    static constexpr float kSecretFadeDelay = 0.2f;

    static constexpr const char* kLocationListFormat = "%s%s/%s";
    static constexpr const char* kMapsFolder = "data/Maps/";
    static constexpr const char* kLocationObjectList = "Objects.xml";
    static constexpr const char* kLocationResources = "Objects.res";

    static HiddenObjectWorld& Instance();

    HiddenObjectWorld();
    ~HiddenObjectWorld();
    HiddenObjectWorld(const HiddenObjectWorld&) = delete;
    HiddenObjectWorld& operator=(const HiddenObjectWorld&) = delete;

    // --- Placement and fields ---
    // Gets or makes the field of that index with the record's rectangle; objects it held are destroyed.
    WorldField* AddLayer(const TWorldField& field);
    WorldField* FieldRectAt(float x, float y);
    // The field of that index; null when the scene has none.
    WorldField* FindField(int index);
    // Types 0 to 2 need a registered description; 3 takes a movie name, 4 any name. Null when nothing is made.
    CWorldObject* CreateWorldObject(const char* name, int type, WorldField* field, int layer, bool loop);
    CWorldObject* CreateSpriteObjectAt(const char* name, float x, float y);
    void ReassignObjectField(CWorldObject* object);

    // --- Queries ---
    CWorldObject* FindObject(const CWorldObject* object) const;
    bool ContainsObject(const CWorldObject* object) const { return FindObject(object) != nullptr; }
    bool HasMarkedObject(const CWorldObject* object) const;
    CWorldObject* FindByHideMutexSecret(int n) const;
    CWorldObject* FindByReceiverMutex(int n) const;
    void CollectByHideObjectMutex(int n, WorldObjectSet* out) const;
    void CollectRevealedSecrets(WorldObjectSet* out) const;
    bool CollectObjectsByType(const std::string& typeName, std::vector<CWorldObject*>* out) const;
    bool CollectObjectsByDescription(const THidingObjectDesc* description, std::vector<CWorldObject*>* out) const;
    const std::map<int, WorldField>& Fields() const { return fields_; }
    const WorldObjectSet& FadingObjects() const { return fading_; }

    // --- Removal ---
    void RemoveObject(CWorldObject* object);
    void RemoveObjectWithEffect(CWorldObject* object);
    void ScheduleDelete(CWorldObject* object);
    // Drawn once more after every field by the next Render (a match-3 piece that breaks or leaves stands above
    // its neighbours), then forgotten.
    void DrawOnTop(CWorldObject* object);
    void RemoveCollectedObjects(const std::map<std::string, std::set<std::string>>& collected);
    void DeleteObject(CWorldObject* object);
    void DeleteRevealedSecrets();
    void ClearFields();

    // --- Per frame ---
    void Update(float dt);
    // From the sprite draw queue's flush.
    void Render();
    // x, y in virtual-screen units (the mouse).
    CWorldObject* ObjectAtPoint(float x, float y);
    // The close-up window open during the current draw, null outside a draw or when none is open.
    CXDialog* DrawnCloseUpWindow() const { return drawnWindow_; }

    bool glassView = false;  // objects of hide type 1 are drawn while set

    // --- Descriptions, resources and global objects ---
    void SwitchLocation(const char* listPath, const char* scriptPath);
    void LoadInstruments();
    void ReleaseLocation();
    bool LoadObjectList(const char* path, bool instruments);
    void LoadDescriptions(const std::vector<std::string>& paths, bool instruments);
    bool LoadHidingObjectDesc(const char* path, THidingObjectDesc* description);
    bool LoadGlobalObjects(const char* path);
    THidingObjectDesc* GetDescription(const char* name) const;
    THidingObjectDesc* GetDescriptionByType(const char* type) const;
    // By name, in name order (the scene editor's list).
    const std::map<std::string, std::unique_ptr<THidingObjectDesc>>& Descriptions() const { return byName_; }
    const std::map<std::string, std::unique_ptr<THidingObjectDesc>>& InstrumentDescriptions() const
    {
        return instruments_;
    }
    hgeSprite* GetSprite(const char* name) const;
    hgeSprite* GetInstrumentSprite(const char* name) const;
    const TGlobalObject* GetGlobalObjectOf(const CWorldObject* object) const;
    const std::vector<TGlobalObject>& GlobalObjects() const { return globalObjects_; }
    const std::string& CurrentObjectList() const { return currentObjectList_; }

    // Everything destroyed and emptied, as at program start (tests).
    void ResetForTesting();

private:
    WorldField* FieldOf(const CWorldObject* object);
    // Takes the object out of its field and every set, then deletes it.
    void Destroy(CWorldObject* object);
    void ClearStaleLinks();
    void DestroyLeavingObjects();
    // Whether the update walk destroyed the object since its copy of the set was taken.
    bool DestroyedInWalk(const CWorldObject* object) const;
    template <class Visit>
    void ForEachPlaced(Visit visit) const;

    WorldObjectSet overlay_;
    std::map<std::string, std::unique_ptr<THidingObjectDesc>> byName_;
    std::map<std::string, THidingObjectDesc*> byType_;
    std::map<std::string, std::unique_ptr<THidingObjectDesc>> instruments_;
    std::unique_ptr<hgeResourceManager> objectResources_;
    std::unique_ptr<hgeResourceManager> instrumentResources_;
    std::map<int, WorldField> fields_;
    WorldObjectSet removal_;
    WorldObjectSet deferred_;
    WorldObjectSet fading_;
    std::vector<TGlobalObject> globalObjects_;
    std::map<std::string, std::string> partOwners_;
    std::string currentObjectList_;
    WorldObjectSet marked_;

    CXDialog* drawnWindow_ = nullptr;
    // Kept from frame to frame so that drawing and updating allocate nothing.
    std::vector<CWorldObject*> walk_;
    std::vector<const CWorldObject*> destroyedInWalk_;
    bool walking_ = false;
    std::map<int, std::vector<CWorldObject*>> buckets_;
    WorldObjectSet after_;
};

// Start-up: hands the world's Render to the shell's draw queue.
void InstallHiddenObjectWorldDrawing();
