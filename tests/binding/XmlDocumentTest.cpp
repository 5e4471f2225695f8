// Document loading (disk first, then the file-system module; root compared exactly) and saving.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "PackWriter.h"
#include "TestRecords.h"
#include "VfsInterface.h"
#include "VfsModule.h"
#include "XmlTestUtil.h"

namespace {

// Shaped like the first members of the game parameters.
struct TParams {
    std::string name;
    bool global_map = true;
    float black_alpha = 128.0f;
};

}  // namespace

// The order of these calls is the order in which elements are expected in the file. When
// black_alpha comes first there, the two members declared before it are passed over, and an
// element that turns up too late is not looked for again.
void DeclareSchema(MemberTiXmlBinding<TParams>& schema)
{
    schema.AddMember("default_player_name", &TParams::name).SetOptional();
    schema.AddMember("global_map", &TParams::global_map).SetOptional();
    schema.AddMember("black_alpha", &TParams::black_alpha).SetOptional();
}

namespace {

std::string ParamsText(float alpha, const char* root = "Game_Params")
{
    std::ostringstream s;
    s << "<?xml version=\"1.0\" ?>\n<" << root << ">\n    <default_player_name>disk</default_player_name>\n"
      << "    <global_map>0</global_map>\n    <black_alpha>" << alpha << "</black_alpha>\n</" << root << ">\n";
    return s.str();
}

// Makes the parent folders one prefix at a time, because mkdir creates a single level:
// "DATA/Mixed/Case.XML" leads to "DATA", then "DATA/Mixed". The results of mkdir are ignored,
// since a folder that already exists also reports failure.
void WriteFile(const std::string& path, const std::string& bytes)
{
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
        std::string dir;
        size_t start = 0;
        while (true) {
            size_t next = path.find('/', start);
            if (next == std::string::npos || next > slash) break;
            dir = path.substr(0, next);
            mkdir(dir.c_str(), 0755);
            start = next + 1;
        }
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::set<std::string> ListFolder(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

// Every test of this file runs in a fresh folder holding a pack, with the real file-system module loaded.
class DocumentTest : public ::testing::Test {
protected:
    // Runs once for the suite, so files written by one test stay for the next. The order counts:
    // the working directory changes before relative paths are written, and the pack is complete
    // before the module is opened.
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/docs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        s_folder = pattern;
        ASSERT_EQ(chdir(s_folder.c_str()), 0);
        // The declaration line, the root line and the indentation take 41 characters, so the cut
        // at 60 falls inside the opening tag of default_player_name: the root has begun, but no
        // member is complete.
        const std::string truncated = ParamsText(1).substr(0, 60);
        // Disk copies.
        WriteFile("Data/both.xml", ParamsText(1));
        WriteFile("Data/truncated.xml", truncated);
        WriteFile("Data/truncated_only.xml", truncated);
        WriteFile("Data/lower_root.xml", ParamsText(1, "game_params"));
        // Shares its first eleven characters with the right root, so a comparison limited to the
        // length of the expected name would accept it.
        WriteFile("Data/longer_root.xml", ParamsText(1, "Game_Params2"));
        // On a file system that tells letter case apart, DATA stands beside Data. Both match the
        // first part of "data/mixed/case.xml", but Data has no Mixed folder, so the search must
        // also try DATA.
        WriteFile("DATA/Mixed/Case.XML", ParamsText(3));
        WriteFile("Data/empty.xml", "");
        WriteFile("Data/out_of_order.xml",
                  "<Game_Params><black_alpha>5</black_alpha><global_map>1</global_map></Game_Params>");
        mkdir("Data/folder.xml", 0755);
        // The length is given because a string built from the literal alone would stop at the zero
        // byte: 55 characters of XML, the zero and the four of "junk" make 60.
        WriteFile("Data/zero_tail.xml", std::string("<Game_Params><black_alpha>7</black_alpha></Game_Params>\0junk", 60));
        // A cut UTF-8 sequence before a zero byte, then deep nesting: nothing after the zero is parsed.
        std::string zeroDeep("<?xml version=\"1.0\" ?><Game_Params><x>\xC3\0", 40);
        // The 40 bytes so far leave Game_Params and x open and end in the zero, so the text before
        // it is incomplete and the load has to fail without reaching these tags.
        for (int i = 0; i < 200000; ++i) zeroDeep += "<a>";
        WriteFile("Data/zero_deep.xml", zeroDeep);
        // Pack copies.
        mkdir("Packs", 0755);
        // Pack copies carry alpha 2 where the disk's both.xml carries 1, so the loaded value tells
        // which copy was read.
        ASSERT_TRUE(WritePack("Packs/pack.dat", {{"Data/both.xml", ParamsText(2)},
                                                 {"Data/pack_only.xml", ParamsText(2)},
                                                 {"Data/truncated.xml", ParamsText(2)},
                                                 {"Data/folder.xml", ParamsText(2)},
                                                 {"Data/empty.xml", ParamsText(2)},
                                                 {"Data/pack_broken.xml", "<Game_Params><black_alpha>"}}));
        ASSERT_TRUE(OpenVfsModule(s_module));
        ASSERT_TRUE(g_Vfs->IsPackMode());
        // Reached only when no assertion above has failed, because a failed ASSERT returns from
        // this function at once.
        s_ready = true;
    }

    static void TearDownTestSuite()
    {
        CloseVfsModule(s_module);
        if (chdir("/") == 0 && !s_folder.empty()) std::filesystem::remove_all(s_folder);
    }

    // A failed suite set-up must fail each test, not skip it.
    void SetUp() override { ASSERT_TRUE(s_ready) << "document fixture set-up failed"; }

    static std::string s_folder;
    static bool s_ready;
    static void* s_module;
};

std::string DocumentTest::s_folder;
bool DocumentTest::s_ready = false;
void* DocumentTest::s_module = nullptr;

struct LoaderCase {
    const char* what;
    const char* path;
    bool loads;
    float alpha;  // the record starts at 128
};

// The expected alpha also marks the source: 1 is a whole disk copy, 2 the pack copy, 3 the
// mixed-case file, 5 and 7 the special disk texts, and 128 an untouched record.
const LoaderCase kLoaderCases[] = {
    {"disk copy is preferred over the pack copy", "Data/both.xml", true, 1},
    {"pack copy when there is no disk copy", "Data/pack_only.xml", true, 2},
    {"truncated disk copy falls back to the pack copy", "Data/truncated.xml", true, 2},
    {"empty disk copy falls back to the pack copy", "Data/empty.xml", true, 2},
    {"a folder of that name falls back to the pack copy", "Data/folder.xml", true, 2},
    {"truncated disk copy without pack copy fails", "Data/truncated_only.xml", false, 128},
    {"broken pack copy fails", "Data/pack_broken.xml", false, 128},
    {"neither copy keeps the defaults", "Data/missing.xml", false, 128},
    {"root differing in letter case fails", "Data/lower_root.xml", false, 128},
    {"root with a longer name fails", "Data/longer_root.xml", false, 128},
    {"disk path found without regard to letter case", "data/mixed/case.xml", true, 3},
    {"backslashes separate folders", "Data\\both.xml", true, 1},
    {"out-of-order members still load", "Data/out_of_order.xml", true, 5},
    {"the text ends at a zero byte", "Data/zero_tail.xml", true, 7},
    {"nothing after a zero byte is parsed", "Data/zero_deep.xml", false, 128},
    {"path leaving the data folder is refused", "../docs/Data/both.xml", false, 128},
};

}  // namespace

TEST_F(DocumentTest, LoaderPrefersDiskThenPackAndComparesTheRootExactly)
{
    for (const LoaderCase& k : kLoaderCases) {
        SCOPED_TRACE(k.what);
        TParams params;
        EXPECT_EQ(LoadGameParams(k.path, &params), k.loads);
        EXPECT_EQ(params.black_alpha, k.alpha);
        if (!k.loads) {
            EXPECT_EQ(params.name, "");
            EXPECT_TRUE(params.global_map);
        }
    }
}

// The file holds black_alpha 5, then global_map 1. The first two members of the schema meet
// black_alpha, do not match it and are cleared rather than left alone, so "keep?" becomes "" and
// the default true becomes false. Then black_alpha matches, and no member remains for global_map.
TEST_F(DocumentTest, OutOfOrderMembersAreReadByTheMemberRules)
{
    TParams params;
    params.name = "keep?";
    ASSERT_TRUE(LoadGameParams("Data/out_of_order.xml", &params));
    EXPECT_EQ(params.name, "");           // "black_alpha" stands in its place
    EXPECT_FALSE(params.global_map);      // likewise; the later "global_map" element is never reached
    EXPECT_EQ(params.black_alpha, 5.0f);
}

TEST_F(DocumentTest, RoomLoadersUseTheirRootNames)
{
    WriteFile("Data/room.xml", "<Room><a>4</a></Room>");
    WriteFile("Data/rooms.xml", "<map><a>5</a></map>");
    TThreeOptional room, rooms;
    EXPECT_TRUE(LoadRoomFile("Data/room.xml", &room));
    EXPECT_EQ(room.a, 4);
    EXPECT_FALSE(LoadRoomFile("Data/rooms.xml", &room));
    EXPECT_TRUE(LoadMapRoomsFile("Data/rooms.xml", &rooms));
    EXPECT_EQ(rooms.a, 5);
    EXPECT_FALSE(LoadMapRoomsFile("Data/room.xml", &rooms));
}

// The disk copy of both.xml has alpha 1, yet "2" is expected: unlike LoadGameParams, this function
// takes the file from the module without trying the disk first.
TEST_F(DocumentTest, LoadXmlFromVfsReadsThePackCopy)
{
    TiXmlDocument document;
    EXPECT_FALSE(LoadXmlFromVfs(nullptr, &document));
    EXPECT_FALSE(LoadXmlFromVfs("Data/missing.xml", &document));
    ASSERT_TRUE(LoadXmlFromVfs("Data/both.xml", &document));
    ASSERT_NE(FindDocumentRoot(document, "Game_Params"), nullptr);
    EXPECT_STREQ(document.RootElement()->FirstChildElement("black_alpha")->GetText(), "2");
    // The module had the file, so the call succeeds; the broken text leaves no root.
    ASSERT_TRUE(LoadXmlFromVfs("Data/pack_broken.xml", &document));
    EXPECT_EQ(document.RootElement(), nullptr);
}

TEST_F(DocumentTest, SaveXmlFileReplacesTheFileWhole)
{
    WriteFile("Saves/state.xml", "old");
    TThreeOptional record{7, 8, 9};
    ASSERT_TRUE(SaveXmlDocument("saves/STATE.xml", "Scene", record));  // the existing file, in any letter case
    EXPECT_EQ(ListFolder("Saves"), std::set<std::string>{"state.xml"});  // no temporary file left
    const std::string saved = ReadFile("Saves/state.xml");
    EXPECT_EQ(saved, WriteRecordText(record, "Scene"));

    ASSERT_TRUE(SaveXmlDocument("saves/new.xml", "Scene", record));  // a new file in the existing folder
    EXPECT_EQ(ListFolder("Saves"), (std::set<std::string>{"new.xml", "state.xml"}));

    TThreeOptional back{0, 0, 0};
    ASSERT_TRUE(LoadXmlDocument("Saves/new.xml", "Scene", &back));
    EXPECT_EQ(back, record);

    // A missing folder is not created, a path may not climb out with ".." or be absolute, and the
    // listing afterwards confirms that the refused saves left nothing in Saves.
    EXPECT_FALSE(SaveXmlDocument("NoSuchFolder/x.xml", "Scene", record));
    EXPECT_FALSE(SaveXmlDocument("../x.xml", "Scene", record));
    EXPECT_FALSE(SaveXmlDocument("/tmp/x.xml", "Scene", record));
    EXPECT_FALSE(SaveXmlDocument("Saves", "Scene", record));  // a folder is not replaced
    EXPECT_EQ(ListFolder("Saves"), (std::set<std::string>{"new.xml", "state.xml"}));
}

TEST_F(DocumentTest, SaveDocumentToBufferGivesTheBytesOfASavedFile)
{
    // Taken before the first save so that the final comparison catches a stray file from any of
    // the texts; saved.xml is removed inside the loop for the same reason.
    const std::set<std::string> before = ListFolder(".");
    std::vector<std::string> texts = {
        WriteRecordText(TThreeOptional{}, "Scene"),
        ParamsText(1),
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><a>text<b>x</b>tail<c/>more</a>",  // mixed content
        "<a><![CDATA[x<y]]></a><!--after--><b x='\"q\"' y=\"&amp;\"/>",
        "\xEF\xBB\xBF<a>byte order mark</a>",
        "<a><b>  spaced   text </b><c></c></a>",
    };
    for (const std::string& source : texts) {
        SCOPED_TRACE(source);
        TiXmlDocument document;
        document.Parse(source.c_str());
        ASSERT_FALSE(document.Error());
        ASSERT_TRUE(document.SaveFile("saved.xml"));
        const std::string file = ReadFile("saved.xml");
        std::remove("saved.xml");

        char* text = nullptr;
        int length = -1;
        ASSERT_TRUE(SaveDocumentToBuffer(document, &text, &length));
        ASSERT_NE(text, nullptr);
        // The length leaves out the closing zero, which still has to follow the text. The caller
        // owns the buffer and releases it with delete[].
        EXPECT_EQ(std::string(text, static_cast<size_t>(length)), file);
        EXPECT_EQ(text[length], '\0');
        delete[] text;
    }
    EXPECT_EQ(ListFolder("."), before);  // nothing written to the working directory, no "temp"
}

TEST_F(DocumentTest, SaveDocumentToBufferTextShape)
{
    TiXmlDocument document;
    BuildXmlDocument(&document, "Serialize", std::vector<int>{1, 2});
    char* text = nullptr;
    int length = 0;
    ASSERT_TRUE(SaveDocumentToBuffer(document, &text, &length));
    const std::string s(text);
    EXPECT_EQ(static_cast<int>(s.size()), length);
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a "begins with" check. Below, "</Serialize>" and its newline make the 13 characters
    // compared.
    EXPECT_EQ(s.rfind("<?xml version=\"1.0\" ?>\n", 0), 0u);
    EXPECT_EQ(s.substr(s.size() - 13), "</Serialize>\n");
    delete[] text;

    // A known non-null address serves as a marker that the refused call must leave alone. It
    // points at length, not at heap memory, so it is not deleted.
    char* untouched = reinterpret_cast<char*>(&length);
    EXPECT_FALSE(SaveDocumentToBuffer(document, nullptr, &length));
    EXPECT_FALSE(SaveDocumentToBuffer(document, &untouched, nullptr));
    EXPECT_EQ(untouched, reinterpret_cast<char*>(&length));
}

namespace {

// A module that serves texts from memory and counts its calls.
std::map<std::string, std::string> g_fakeFiles;
int g_fakeLoads = 0;
int g_fakeFrees = 0;

// Counts the call before the lookup, so a miss counts too although it allocates nothing to free.
// The path must not be null, because the lookup builds a std::string from it.
void* FakeLoad(const char* path, DWORD* size)
{
    ++g_fakeLoads;
    auto it = g_fakeFiles.find(path);
    if (it == g_fakeFiles.end()) return nullptr;
    // One byte beyond the reported size holds a closing zero. An empty file therefore still gives
    // a non-null buffer, which keeps it distinct from a missing one.
    char* buffer = new char[it->second.size() + 1];
    std::copy(it->second.begin(), it->second.end(), buffer);
    buffer[it->second.size()] = 0;
    if (size) *size = static_cast<DWORD>(it->second.size());
    return buffer;
}

// Pairs with the new char[] in FakeLoad. A second call on the same pointer would delete null
// without harm but still raise the count, so the tests would notice it.
void FakeFree(void** buffer)
{
    ++g_fakeFrees;
    delete[] static_cast<char*>(*buffer);
    *buffer = nullptr;
}

VfsInterface g_fakeVfs = {FakeLoad, nullptr, FakeFree, nullptr, nullptr, nullptr, nullptr};

// The global g_Vfs is put back after each test, even one that set it to null. Loaders try the disk
// first, so the names used here must not exist under the current working directory.
class FakeVfsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fakeFiles.clear();
        g_fakeLoads = g_fakeFrees = 0;
        previous_ = g_Vfs;
        g_Vfs = &g_fakeVfs;
    }
    void TearDown() override { g_Vfs = previous_; }
    VfsInterface* previous_ = nullptr;
};

}  // namespace

TEST_F(FakeVfsTest, NullPathsFailWithoutTouchingTheFileSystem)
{
    TThreeOptional record;
    TiXmlDocument document;
    EXPECT_FALSE(LoadRoomFile(nullptr, &record));
    EXPECT_FALSE(LoadMapRoomsFile(nullptr, &record));
    EXPECT_FALSE(LoadGameParams(nullptr, &record));
    EXPECT_FALSE(LoadXmlFromVfs(nullptr, &document));
    EXPECT_EQ(g_fakeLoads, 0);
    EXPECT_EQ(record, TThreeOptional{});
}

TEST_F(FakeVfsTest, ModuleBufferIsFreedOnceWhateverItHolds)
{
    g_fakeFiles["Data/good.xml"] = "<Room><b>6</b></Room>";
    g_fakeFiles["Data/bad.xml"] = "<Room><b>6</b>";
    g_fakeFiles["Data/none.xml"] = "";
    TThreeOptional record;
    EXPECT_TRUE(LoadRoomFile("Data/good.xml", &record));
    // The first value is 0 because the "b" element stands in the place of "a", while the last
    // stays 3: no element is left when its turn comes.
    EXPECT_EQ(record, (TThreeOptional{0, 6, 3}));
    TThreeOptional untouched;
    EXPECT_FALSE(LoadRoomFile("Data/bad.xml", &untouched));
    EXPECT_FALSE(LoadRoomFile("Data/none.xml", &untouched));
    EXPECT_EQ(untouched, TThreeOptional{});
    EXPECT_EQ(g_fakeLoads, 3);
    EXPECT_EQ(g_fakeFrees, 3);

    g_Vfs = nullptr;  // no module: no fallback
    EXPECT_FALSE(LoadRoomFile("Data/good.xml", &untouched));
}

// TinyXML parses child elements by recursion, so 200000 open tags could exhaust the stack. The
// depth has to be judged before the parser runs.
TEST_F(FakeVfsTest, DeeplyNestedDocumentIsRefusedNotParsed)
{
    std::string deep = "<Room>";
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    g_fakeFiles["Data/deep.xml"] = deep;
    // Tags a careless count would take for nesting or miss: in a comment, in a quoted value.
    std::string hidden = "<Room><!-- <b> --><c v=\"<d>\"/>";
    for (int i = 0; i < 200000; ++i) hidden += "<a>";
    g_fakeFiles["Data/hidden.xml"] = hidden;
    // A hundred closed levels must still load, so a limit on depth has to lie between this and the
    // 200000 of the refused texts.
    std::string fine = "<Room>";
    for (int i = 0; i < 100; ++i) fine += "<a>";
    for (int i = 0; i < 100; ++i) fine += "</a>";
    g_fakeFiles["Data/fine.xml"] = fine + "<b>1</b></Room>";

    TThreeOptional record;
    EXPECT_FALSE(LoadRoomFile("Data/deep.xml", &record));
    EXPECT_FALSE(LoadRoomFile("Data/hidden.xml", &record));
    EXPECT_EQ(record, TThreeOptional{});
    EXPECT_TRUE(LoadRoomFile("Data/fine.xml", &record));
    EXPECT_EQ(record.a, 0);  // the nested "a" elements hold no text
    EXPECT_EQ(record.b, 1);
    EXPECT_EQ(g_fakeFrees, g_fakeLoads);
}
