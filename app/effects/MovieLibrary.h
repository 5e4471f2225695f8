#pragma once
// The cut-scene movies of the game: the movie list and every movie file it names, read once at start-up;
// players are created by movie name and owned by their callers.
#include <memory>
#include <string_view>

#include "MovieFormat.h"
#include "MoviePlayer.h"

class MovieLibrary {
public:
    MovieLibrary() = delete;

    static constexpr const char* kListPath = "Data/Scripts/Objects/Varnel_Movie/Declared.xml";

    static bool LoadDefault();
    // False when the list cannot be read or its root is not "Movies". A movie file that cannot be read, has
    // another root or does not read completely is left out; a later entry of a name replaces an earlier one.
    static bool Load(const char* path);
    // A new player of the named movie; null for a null or unknown name.
    static std::unique_ptr<MoviePlayer> CreatePlayer(const char* name);

    static const TVarnelMovie* Find(std::string_view name);
    static const TMovieDescStr& List();
    static void Clear();  // tests
};
