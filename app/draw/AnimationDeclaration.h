#pragma once
// One declared animation: a resource script and the ordered names of its parts, each a frame animation of
// that script played one after the other. The resource set is opened the first time the declaration is used;
// its part animations are shared by every instance, which the animation manager swaps in and out of them.
#include <memory>
#include <string>
#include <vector>

class FrameAnimation;
class hgeResourceManager;

struct AnimationDeclaration {
    AnimationDeclaration();
    ~AnimationDeclaration();
    AnimationDeclaration(const AnimationDeclaration&) = delete;
    AnimationDeclaration& operator=(const AnimationDeclaration&) = delete;

    // Reads a declaration file through the file-system module: root "Animation", its "Resource" with the
    // script's "path", and a "part" with a "name" text per part. False when the file cannot be read, an
    // element or the path is missing, or no part is named.
    bool LoadFile(const char* path);

    // Creates the resource set, takes the frame rectangle from the parts found (the last one wins) and
    // starts them. Nothing once opened.
    void Open();
    // Deletes the resource set and with it the part animations.
    void Release();

    int PartCount() const { return static_cast<int>(partNames.size()); }
    // The part's animation; null before the set is opened, for an index out of range or a part the
    // script does not hold.
    FrameAnimation* Part(int index) const;

    std::string resourceScript;
    std::string name;
    bool opened = false;
    std::unique_ptr<hgeResourceManager> resources;
    std::vector<std::string> partNames;
    int currentPart = 0;
    // The texture rectangle of the first frame of the last part found; every part is drawn at this size.
    float frameX = 0, frameWidth = 0, frameY = 0, frameHeight = 0;
    bool forward = true;

private:
    std::vector<FrameAnimation*> parts_;  // looked up once when opened; owned by the resource set
};
