/*
 * Keeps parsed movies by name and builds players from them. Load reads the list, then parses each
 * file it names into a new shared record; CreatePlayer hands that record to a MoviePlayer. All
 * functions work on one static library.
 */
#include "MovieLibrary.h"

#include <map>
#include <string>

#include "XmlDocument.h"

namespace {

// Players share their movie's description, so a reload never pulls one from under a playing movie.
struct Library {
    TMovieDescStr list;
    std::map<std::string, std::shared_ptr<const TVarnelMovie>, std::less<>> movies;
};

Library& TheLibrary()
{
    static Library library;
    return library;
}

}  // namespace

bool MovieLibrary::LoadDefault()
{
    return Load(kListPath);
}

bool MovieLibrary::Load(const char* path)
{
    Library& library = TheLibrary();
    TMovieDescStr list;
    if (!LoadXmlDocument(path, "Movies", &list)) return false;
    // The list is replaced only after it was read, so a failed load changes nothing. The movies
    // map is not emptied: names missing from the new list stay available.
    library.list = list;
    for (const TMovieDesc& entry : list.Movies_array) {
        TiXmlDocument document;
        if (!LoadXmlFile(entry.Dir.c_str(), &document)) continue;
        const TiXmlElement* root = FindDocumentRoot(document, "Scene");
        // A new record is made rather than the old one refilled, because existing players may
        // still be reading that one.
        auto movie = std::make_shared<TVarnelMovie>();
        if (!root || !ReadDataFileInto(entry.Dir.c_str(), *root, movie.get())) continue;
        library.movies[entry.Name] = std::move(movie);
    }
    return true;
}

std::unique_ptr<MoviePlayer> MovieLibrary::CreatePlayer(const char* name)
{
    if (!name) return nullptr;
    Library& library = TheLibrary();
    auto it = library.movies.find(std::string_view(name));
    if (it == library.movies.end()) return nullptr;
    return std::make_unique<MoviePlayer>(it->second);
}

const TVarnelMovie* MovieLibrary::Find(std::string_view name)
{
    Library& library = TheLibrary();
    auto it = library.movies.find(name);
    return it == library.movies.end() ? nullptr : it->second.get();
}

const TMovieDescStr& MovieLibrary::List()
{
    return TheLibrary().list;
}

void MovieLibrary::Clear()
{
    Library& library = TheLibrary();
    library.list = TMovieDescStr();
    library.movies.clear();
}
