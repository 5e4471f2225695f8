#pragma once
// The drawable core of every control: a position with rotation, scale and alpha, a size rectangle, and image
// sets of sprite frames of which one set and one frame are current. The sprites belong to a resource set and
// are shared with every other user of the same name; this object only changes their texture rectangle, and sets
// it again before each draw, so controls of different sizes can show the same sprite.
#include <string>
#include <vector>

class hgeResourceManager;
class hgeSprite;

// A rectangle of whole units, as the layouts give sizes.
struct GuiRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct GuiFrame {
    hgeSprite* sprite = nullptr;  // of a resource set; never freed here
    // Where the sprite's own picture starts in its texture, taken when it became a frame: the sprite is shared and
    // resized by every control showing it, so it is cut from there again before each drawing (a sheet's sprite
    // would otherwise show the sheet's top-left corner).
    int textureX = 0;
    int textureY = 0;
};

struct GuiImageSet {
    std::vector<GuiFrame> frames;
    float frameDelay = 0.5f;  // seconds; frames are not advanced by the toolkit
};

constexpr float kGuiFrameDelay = 0.5f;

class CAnimObject {
public:
    CAnimObject() = default;
    virtual ~CAnimObject() = default;
    CAnimObject(const CAnimObject&) = delete;
    CAnimObject& operator=(const CAnimObject&) = delete;

    // Draws the current frame at (x, y); the drawn position is recorded even when nothing is drawn.
    virtual void Render();
    // Frames are not advanced: the current frame's sprite is given the object's size again.
    virtual void Update(float dt);
    virtual void SetPos(float x, float y);
    // What outside callers use to move a control, so that an override of SetPos takes effect.
    virtual void SetPos2(float x, float y);
    // Bounds included: x <= px <= x + width, y <= py <= y + height.
    virtual bool HitTest(float px, float py);
    virtual bool HitTestX(float px);
    virtual bool HitTestY(float py);
    // Removes every image set; the sprites stay with their resource set.
    virtual void Release();
    virtual void SetAlpha(int alpha);
    virtual void SetScale(float scale);

    void SetRect(int left, int top, int width, int height);
    // Null is ignored. The size becomes the sprite's texture rectangle and the sprite the only set (not selected).
    void SetSprite(hgeSprite* sprite);
    // As SetSprite, keeping the existing sets.
    void AddSprite(hgeSprite* sprite);
    // A one-frame set; -1 for null, else the new number of sets. The size is not touched.
    int AddImageSet(hgeSprite* sprite);
    // One set of the named sprites of the object's resource set (unknown names skipped; the set may be empty).
    int AddImageSetByNames(const std::vector<std::string>& names);
    // Selects set n with frame 0 and returns n; the current set, a negative n or one past the end changes
    // nothing and returns the current index.
    int SetImageSet(int n);
    // Sets the texture rectangle of every frame of the current set; returns that set's frame count.
    int SetTextureRect(float x, float y, float w, float h);
    // Null when no set or frame is selected.
    GuiImageSet* GetCurrentImageSet();
    GuiImageSet* GetFirstImageSet();

    float GetX() const { return x_; }
    float GetY() const { return y_; }
    float GetDrawnX() const { return drawnX_; }
    float GetDrawnY() const { return drawnY_; }
    int GetWidth() const { return rect_.right; }
    int GetHeight() const { return rect_.bottom; }
    void SetWidth(int width) { rect_.right = width; }
    void SetHeight(int height) { rect_.bottom = height; }
    const GuiRect& GetRect() const { return rect_; }
    const GuiRect& GetClientRect() const { return clientRect_; }
    void SetClientRect(const GuiRect& rect) { clientRect_ = rect; }
    float GetRotation() const { return rotation_; }
    void SetRotation(float rotation) { rotation_ = rotation; }
    int GetAlpha() const { return alpha_; }
    float GetScale() const { return scale_; }
    int GetImageSetIndex() const { return currentSet_; }
    int GetFrameIndex() const { return currentFrame_; }
    size_t GetImageSetCount() const { return imageSets_.size(); }
    const GuiImageSet* GetImageSet(int n) const;

    // Moves the position directly, past any override of SetPos: the layout passes add and take away the
    // layout's offset around each update and draw.
    void Place(float x, float y)
    {
        x_ = x;
        y_ = y;
    }
    hgeResourceManager* GetResources() const { return resources_; }
    void SetResources(hgeResourceManager* resources) { resources_ = resources; }

protected:
    // The sprite of the current frame, null when none is selected.
    hgeSprite* CurrentSprite() const;
    const GuiFrame* CurrentFrame() const;  // null when none is selected or it has no sprite

    GuiRect rect_;        // right = width, bottom = height; left and top: texture origin of SetSprite's sprite
    GuiRect clientRect_;  // the click box of buttons
    int currentSet_ = -1;
    int currentFrame_ = -1;
    float x_ = 0;
    float y_ = 0;
    float rotation_ = 0;
    std::vector<GuiImageSet> imageSets_;
    hgeResourceManager* resources_ = nullptr;  // the layout's; sprite names are looked up here
    int alpha_ = 255;
    float scale_ = 1.0f;
    float drawnX_ = 0;
    float drawnY_ = 0;
};
