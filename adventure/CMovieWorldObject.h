#pragma once
// A world object that plays a cut-scene movie of the movie library at its position; never hit.
#include <memory>
#include <string>

#include "CWorldObject.h"

class MoviePlayer;

class CMovieWorldObject : public CWorldObject {
public:
    CMovieWorldObject();
    ~CMovieWorldObject() override;

    // Opens the movie of that name; false when the library does not know it.
    bool InitByName(const char* name) override;
    bool InitFromDescription(THidingObjectDesc* description) override;
    void Release() override;
    void Render() override;
    void Update(float dt) override;
    bool HitTest(float x, float y) override;
    void GetName(std::string* name) const override;

    void SetLoop(bool loop) { loop_ = loop; }
    MoviePlayer* GetPlayer() const { return player_.get(); }

private:
    std::unique_ptr<MoviePlayer> player_;
    THidingObjectDesc ownDescription_;
    std::string movieName_;
    bool loop_ = false;
};
