#pragma once
// Which folder the game plays, and whether that folder holds a game at all: a folder without the game's data
// is refused at start instead of running an empty game.
#include <string>

// The folder asked for (--data, else GAME_DATA) when one is; else the data installed beside the program
// when that folder exists; else the working directory ("").
std::string ChooseDataFolder(const std::string& asked, const std::string& installedFolder);

// "" when folder (empty: the working directory) holds the game's data: a folder "Data", or the pack
// "Packs/pack.dat" unless packAllowed is false, names found without regard to letter case. Otherwise the
// message that refuses it, naming the folder.
std::string CheckDataFolder(const std::string& folder, bool packAllowed);
