#pragma once
// The player's collection: a fixed board of pictures, one per collectable object type, read from
// "Data/Scripts/Global_Object/Global_Object.xml"; only the types the profile has ever found are drawn, as they
// were found by the time the dialog opens. Its "button_Menu" leaves for the main menu.
#include <vector>

#include "CXDialog.h"
#include "GlobalObjectFormat.h"

class CGlobalObjectDialog : public CXDialog {
public:
    bool Init() override;
    void Open() override;
    void Render() override;

    // Appends the board's pictures; nothing when the file cannot be read or has another root.
    void LoadImages(const char* path);

    const std::vector<TImage>& Images() const { return images_; }
    // The pictures drawn since the last opening, in board order.
    const std::vector<const TImage*>& Shown() const { return shown_; }

private:
    std::vector<TImage> images_;
    std::vector<const TImage*> shown_;
};
