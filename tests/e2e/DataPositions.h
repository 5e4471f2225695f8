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

// The centre of the first control of that name in the layout file or its child layouts, a path below the data
// folder; (-1, -1) when there is none. A named parent narrows the search to that control's child layout.
Point ControlCentre(const std::string& data, const std::string& layoutFile, const std::string& name,
                    const std::string& parent = std::string());
// The centre of place n of room 0 of a rooms file.
Point MapPlaceCentre(const std::string& data, const std::string& roomsFile, int n);

struct SceneObject {
    std::string name;
    Point position;
    int field = -1;  // the index of the field the object is placed in
};
std::vector<SceneObject> SceneObjects(const std::string& data, const std::string& sceneFile);
// The types of the "finds" parameter of game 0 of sub-location n of a location's "main.xml".
std::vector<std::string> ListedFinds(const std::string& data, const std::string& location, int n);
