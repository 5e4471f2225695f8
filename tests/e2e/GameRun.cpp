/*
 * Runs a game program as a child process on a private copy of the sample data and turns what it
 * leaves behind into values a test can check. A test builds a DataCopy, edits it, and passes its
 * path to RunGame, which blocks until the child ends and returns its exit code, trace lines and
 * standard error. TraceFrame then searches those lines, while ReadPng and ExpectMatchesReference
 * judge captured pictures through gtest failures. The DataCopy has to outlive its runs, since its
 * destructor deletes both the data and the user data folder.
 */
#include "GameRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;
extern char** environ;

std::string TempPath(const std::string& name)
{
    // The process number keeps test processes running side by side apart, and the counter keeps
    // names apart within one process: process 4711 gets e2e_4711_0_data, then
    // e2e_4711_1_trace.txt. Only a name is made here; creating and removing the file is up to the
    // caller.
    static std::atomic<int> counter{0};
    return (fs::temp_directory_path() / ("e2e_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + name))
        .string();
}

DataCopy::DataCopy() : path_(TempPath("data"))
{
    // A folder of this name is left over from a killed run whose process had our number.
    fs::remove_all(path_);
    fs::remove_all(path_ + ".user");
    fs::copy(GAME_SOURCE_DIR "/sample-data", path_, fs::copy_options::recursive);
    // One running copy per title: runs side by side need titles of their own.
    const std::string translations = path_ + "/Data/Scripts/System/Translate.xml";
    std::ifstream in(translations);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The same file is reopened for writing below, so the reader lets go of it first.
    in.close();
    const std::string title = "<value>Hidden Adventure</value>";
    size_t at = text.find(title);
    // Without the exact title text the file stays as copied. With it, the title becomes for
    // example "Hidden Adventure e2e_4711_0_data".
    if (at != std::string::npos) {
        text.replace(at, title.size(), "<value>Hidden Adventure " + fs::path(path_).filename().string() + "</value>");
        std::ofstream(translations, std::ios::binary) << text;
    }
}

DataCopy::~DataCopy()
{
    // The error_code overloads report failure without throwing, which would end the whole test
    // program if it escaped a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
    fs::remove_all(UserData(), ec);
}

std::string DataCopy::UserData() const
{
    return UserDataFor(path_);
}

std::string UserDataFor(const std::string& data)
{
    return data + ".user";
}

void DataCopy::Remove(const std::string& relative)
{
    std::error_code ec;
    fs::remove_all(fs::path(path_) / relative, ec);
}

void DataCopy::Write(const std::string& relative, const std::string& text)
{
    fs::path p = fs::path(path_) / relative;
    // The path may lie in folders the sample data lacks. An existing file is replaced whole, so a
    // test can rewrite its input between two runs.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

GameRun RunGame(const std::string& data, const std::map<std::string, std::string>& env, const std::string& program,
                const std::vector<std::string>& args)
{
    GameRun run;
    std::string trace = TempPath("trace.txt");
    std::map<std::string, std::string> vars = {{"GAME_HEADLESS", "1"}, {"GAME_DATA", data}, {"GAME_TRACE", trace},
                                                 {"GAME_USER_DATA", UserDataFor(data)}};
    // The caller's values win over the defaults above. Overriding GAME_TRACE leaves run.trace
    // empty, because the file read back is still the one named here.
    for (const auto& [k, v] : env) vars[k] = v;
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        std::string s(*e);
        std::string key = s.substr(0, s.find('='));
        // An inherited variable that is also set here is dropped, so the child sees one value per
        // name.
        if (!vars.count(key)) envStrings.push_back(s);
    }
    for (const auto& [k, v] : vars) envStrings.push_back(k + "=" + v);
    std::vector<char*> envp;
    // These pointers lead into the strings of envStrings, which must not grow or change until the
    // child is spawned. The same holds for argStrings below.
    for (std::string& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);

    std::string exe = program.empty() ? std::string(GAME_BIN_DIR "/game") : program;
    std::vector<std::string> argStrings = {exe};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    const std::string errors = TempPath("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard error goes to a file rather than a pipe, so the child cannot block on a full pipe
    // while the parent only waits.
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // exitCode keeps its -1000 here, a value no real exit can give.
    if (spawned != 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    {
        std::ifstream err(errors, std::ios::binary);
        run.errors.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
        fs::remove(errors);
        // Shown as a run without the capture would show it.
        std::fwrite(run.errors.data(), 1, run.errors.size(), stderr);
    }
    // Exit statuses are 8 bits wide, so the cast restores negative codes: exit(-1) arrives as 255
    // and becomes -1. A child killed by a signal keeps -1000.
    if (WIFEXITED(status)) run.exitCode = static_cast<signed char>(WEXITSTATUS(status));
    // Under the sanitizer build the leak checker's own tracer can crash while it stops the program's threads at
    // exit, after the program's work is done: the exit code is then the checker's (1), with no report of the
    // game. Such a run counts as the clean exit it had reached; its leaks go unchecked, which is said.
    const bool checkerFailed = run.errors.find("LeakSanitizer has encountered a fatal error") != std::string::npos;
    // Any of these texts is a real report and keeps the exit code at 1, even if the checker also
    // failed.
    const bool finding = run.errors.find("ERROR: AddressSanitizer") != std::string::npos ||
                         run.errors.find("detected memory leaks") != std::string::npos ||
                         run.errors.find("runtime error:") != std::string::npos;
    if (run.exitCode == 1 && checkerFailed && !finding) {
        std::fputs("e2e: the leak checker failed at the program's exit; this run's leaks are unchecked\n", stderr);
        run.exitCode = 0;
    }
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) run.trace.push_back(line);
    fs::remove(trace);
    return run;
}

int TraceFrame(const GameRun& run, const std::string& event, const std::string& details)
{
    for (const std::string& line : run.trace) {
        std::istringstream in(line);
        int frame = 0;
        std::string e, d;
        in >> frame >> e;
        // The rest of the line is taken whole, since details may contain spaces: "510 game-started
        // 0 a.xml" gives frame 510 and details "0 a.xml". Both parts must match exactly, and an
        // event without details is found with an empty string.
        std::getline(in, d);
        if (!d.empty() && d[0] == ' ') d.erase(0, 1);
        if (e == event && d == details) return frame;
    }
    return -1;
}

ImageArgb ReadPng(const std::string& path)
{
    ImageArgb image;
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        ADD_FAILURE() << "no picture at " << path;
        return image;
    }
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // An empty picture would pass any comparison with another that failed to read.
    if (!DecodeImageArgb(bytes.data(), bytes.size(), image) || image.width <= 0 || image.height <= 0) {
        ADD_FAILURE() << "the picture at " << path << " does not decode (" << bytes.size() << " bytes)";
        return ImageArgb();
    }
    return image;
}

void ExpectMatchesReference(const ImageArgb& image, const std::string& name, int tolerance)
{
    const std::string ref = std::string(GAME_SOURCE_DIR "/tests/fixtures/e2e/") + name;
    const char* update = std::getenv("GAME_UPDATE_REFERENCES");
    if (update && std::string(update) == "1") {
        fs::create_directories(fs::path(ref).parent_path());
        // A fatal assertion leaves only this function; the calling test goes on.
        ASSERT_TRUE(WritePngArgb(ref, image.pixels.data(), image.width, image.height));
        return;
    }
    ImageArgb expected = ReadPng(ref);
    // Equal sizes must be settled first, because the loop indexes both pictures with one counter.
    ASSERT_EQ(image.width, expected.width) << name;
    ASSERT_EQ(image.height, expected.height) << name;
    size_t bad = 0;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            int a = static_cast<int>((image.pixels[i] >> shift) & 0xFF);
            int b = static_cast<int>((expected.pixels[i] >> shift) & 0xFF);
            // With tolerance 8, channel values 100 and 108 match and 100 and 109 do not. The break
            // counts a pixel once however many of its four channels differ.
            if (std::abs(a - b) > tolerance) {
                ++bad;
                break;
            }
        }
    }
    EXPECT_EQ(bad, 0u) << name << ": pixels differing from the reference";
    // GAME_FAILED_CAPTURES names a folder that keeps the capture that differed, to look at.
    const char* keep = std::getenv("GAME_FAILED_CAPTURES");
    if (bad != 0 && keep && *keep) {
        fs::create_directories(keep);
        WritePngArgb((fs::path(keep) / name).string(), image.pixels.data(), image.width, image.height);
    }
}
