#pragma once
// Runs the game program headless on a data folder and reads what it left behind.
#include <map>
#include <string>
#include <vector>

#include "ImageDecoder.h"

// A fresh copy of sample-data/ that a test may change; removed with the object, together with the user data
// folder of its runs (UserDataFor).
class DataCopy {
public:
    DataCopy();
    ~DataCopy();
    const std::string& Path() const { return path_; }
    std::string UserData() const;
    void Remove(const std::string& relative);
    void Write(const std::string& relative, const std::string& text);

private:
    std::string path_;
};

struct GameRun {
    int exitCode = -1000;
    std::vector<std::string> trace;  // the lines of GAME_TRACE
    std::string errors;              // what the program wrote to standard error
};

// The user data folder the runs on a data folder use unless the test names one: beside the data folder, so
// the program never reaches the real home folder.
std::string UserDataFor(const std::string& data);

// Runs `program` (default: the built game) with GAME_HEADLESS=1, GAME_DATA=data, GAME_USER_DATA=UserDataFor(data)
// and the given variables.
GameRun RunGame(const std::string& data, const std::map<std::string, std::string>& env,
                const std::string& program = std::string(), const std::vector<std::string>& args = {});

// The frame of the first trace line "<frame> <event> <details>", -1 when none.
int TraceFrame(const GameRun& run, const std::string& event, const std::string& details);

// A capture written by the run.
ImageArgb ReadPng(const std::string& path);
// Compares with tests/fixtures/e2e/<name> within a per-channel tolerance; GAME_UPDATE_REFERENCES=1 writes it, and
// GAME_FAILED_CAPTURES=<folder> keeps a capture that differs there, to look at.
void ExpectMatchesReference(const ImageArgb& image, const std::string& name, int tolerance = 8);

std::string TempPath(const std::string& name);
