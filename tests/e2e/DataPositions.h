#pragma once
// Where the sample game puts what a scripted run clicks, read from its data files: a control's centre from a GUI
// layout (its child layouts included, their places relative to their control's), a map place's centre from a
// player block's rooms file, the objects of a scene file and the finds a game lists.
#include <string>
#include <utility>
#include <vector>

struct Point {
    int x = 0;
    int y = 0;
};

// A rectangle on the screen; all -1 when the data does not give it.
struct Box {
    int left = -1, top = -1, right = -1, bottom = -1;
};

// The centre of the first control of that name in the layout file or its child layouts, a path below the data
// folder; (-1, -1) when there is none. A named parent narrows the search to that control's child layout.
Point ControlCentre(const std::string& data, const std::string& layoutFile, const std::string& name,
                    const std::string& parent = std::string());
// The screen rectangle of that control, found as ControlCentre finds it.
Box ControlBox(const std::string& data, const std::string& layoutFile, const std::string& name,
               const std::string& parent = std::string());
// A whole-number member of that control ("height_step", ...); -1 when it has none.
int ControlMember(const std::string& data, const std::string& layoutFile, const std::string& name,
                  const std::string& member);
// The centre of place n of room 0 of a rooms file.
Point MapPlaceCentre(const std::string& data, const std::string& roomsFile, int n);
// The centre of the place of a location on the free-play map (a room file of root "Room").
Point LocationPlaceCentre(const std::string& data, const std::string& roomFile, const std::string& location);
// The members "left", "top", "right", "bottom" of the first element of that name anywhere below a file's root.
Box FindBox(const std::string& data, const std::string& file, const std::string& element);
// The members "x" and "y" of the first element of that name anywhere below a file's root; (-1, -1) when none.
Point FindPoint(const std::string& data, const std::string& file, const std::string& element);

// The centre of the level end's Continue ("button_ok" of "exit_splash"): the dialog puts its corner at the place
// Game_Param.xml gives ("default_continue_pos" while the bonus button shows, else "bonus_continue_pos"), whatever the
// layout says; its size comes from the layout. (-1, -1) when the data lacks either.
Point LevelEndContinueCentre(const std::string& data, const std::string& layoutFile, bool bonusShown = false);

// The centre of a control of the promt dialog of that layout once the dialog has moved to the place of the first
// promt of a promt file (the dialog moves; its controls keep their places within it).
Point PromtControlCentre(const std::string& data, const std::string& layoutFile, const std::string& promtsFile,
                         const std::string& name);

struct SceneObject {
    std::string name;
    Point position;
    int field = -1;  // the index of the field the object is placed in
};
std::vector<SceneObject> SceneObjects(const std::string& data, const std::string& sceneFile);
// The types of the "finds" parameter of a game (by its place, 0 first) of sub-location n of a location's "main.xml".
std::vector<std::string> ListedFinds(const std::string& data, const std::string& location, int n, int game = 0);

// The board of a match-3 description ("TWordsDesc"): its centre, columns and rows and the size of a cell.
struct Match3BoardPlace {
    int centreX = -1, centreY = -1;
    int columns = 0, rows = 0;
    int cellWidth = 0, cellHeight = 0;
    // The centre of a cell of the board at rest (unturned, scale 1).
    Point CellCentre(int column, int row) const;
};
Match3BoardPlace Match3Board(const std::string& data, const std::string& descriptionFile);
