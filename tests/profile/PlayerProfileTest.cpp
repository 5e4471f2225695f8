// The profile record: its settings file written and read back, short and broken files, the defaults of a new
// profile, and settings taking effect on the music and the cursor.
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineGlobal.h"
#include "GameParamsFormat.h"
#include "PlayerProfile.h"
#include "ProfileFile.h"
#include "ProfileManager.h"
#include "ProfileTestUtil.h"
#include "RecordingSoundDevice.h"
#include "SoundManager.h"
#include "ToneWav.h"

namespace fs = std::filesystem;

namespace {

// Startup loads the ranks these tests rely on: reading a settings file ranks the profile by its
// score, so a stored rank name need not survive the read.
class PlayerProfileTest : public ProfileFolderTest {
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        ProfileManager::Startup();  // the folders and the ranks
    }
    // A profile read from the bytes put in Ann's folder; false when the read fails.
    bool ReadAnn(const std::string& bytes, PlayerProfile* profile)
    {
        PutProfile("Ann", "Ann.prf", bytes);
        // Prf gives the path PutProfile has just written, so what the profile reads is the bytes
        // passed in, and a test can look at the same file afterwards.
        return profile->ReadProfileFile(Prf("Ann").c_str());
    }
};

// The two volumes differ and the switches are mixed, so fields swapped between writing and reading
// are likely to show. The layout test also relies on these exact values.
ProfileSettings Unusual()
{
    ProfileSettings s;
    s.music_volume = 100;
    s.sound_volume = 1;
    s.full_screen = true;
    s.custom_cursor = true;
    s.relax_mode = true;
    s.play_back = true;
    s.jigsaw_difficulty = 3;
    s.jigsaw_image = false;
    s.jigsaw_picture = true;
    s.jigsaw_cells = false;
    s.jigsaw_extra = false;
    return s;
}

}  // namespace

TEST_F(PlayerProfileTest, ANewProfileHasTheDefaultSettingsOfTheGameParameters)
{
    PlayerProfile profile;
    ASSERT_TRUE(profile.InitProfile("Ann", "Seeker"));
    ProfileSettings expected;
    // The volumes and full_screen come from the game parameters the fixture sets; the other fields
    // keep what a fresh ProfileSettings holds.
    expected.music_volume = 35;
    expected.sound_volume = 65;
    expected.full_screen = true;
    EXPECT_EQ(profile.settings, expected);
    EXPECT_TRUE(fs::is_regular_file(Prf("Ann")));
    EXPECT_FALSE(profile.InitProfile(nullptr, "Seeker"));
    EXPECT_FALSE(profile.InitProfile("Ann", nullptr));
}

TEST_F(PlayerProfileTest, SettingsWrittenThenReadBackAreTheSame)
{
    PlayerProfile written;
    written.name = "Ann";
    // Stored as "Seeker", yet read back as "Novice": the score is 0 and reading ranks the profile
    // by it.
    written.rank_name = "Seeker";
    written.settings = Unusual();
    ASSERT_TRUE(written.WriteProfileFile());

    PlayerProfile read;
    ASSERT_TRUE(read.ReadProfileFile(Prf("Ann").c_str()));
    EXPECT_EQ(read.name, "Ann");
    EXPECT_EQ(read.rank_name, "Novice") << "ranked by its score";
    EXPECT_EQ(read.settings, written.settings);
    EXPECT_EQ(read.score, 0);
}

TEST_F(PlayerProfileTest, TheFileLayoutPutsTheDifficultyBeforeTheEightSettingBytes)
{
    PlayerProfile profile;
    profile.name = "Ann";
    profile.rank_name = "Expert";
    profile.settings = Unusual();
    ASSERT_TRUE(profile.WriteProfileFile());
    const std::string bytes = ReadBytes(Prf("Ann"));
    // Name 4 + 3, rank 4 + 6, three numbers of 4 bytes and eight single bytes: 7 + 10 + 12 + 8 =
    // 37.
    ASSERT_EQ(bytes.size(), 37u);
    // The length is given because the literal contains zero bytes, at which a plain C string would
    // end.
    EXPECT_EQ(bytes.substr(0, 17), std::string("\x03\0\0\0Ann\x06\0\0\0Expert", 17));
    // Music volume 100 (0x64), sound volume 1 and difficulty 3, each with its lowest byte first,
    // at offsets 17, 21 and 25.
    EXPECT_EQ(bytes.substr(17, 12), std::string("\x64\0\0\0\x01\0\0\0\x03\0\0\0", 12));
    EXPECT_EQ(bytes[29], 1) << "full_screen";
    // In order: custom_cursor, relax_mode, play_back, jigsaw_image, jigsaw_picture, jigsaw_cells
    // and jigsaw_extra, as Unusual sets them.
    EXPECT_EQ(bytes.substr(30), std::string("\x01\x01\x01\x00\x01\x00\x00", 7));
}

TEST_F(PlayerProfileTest, AShortFileLoadsWhatItHoldsAndIsCompletedOnDisk)
{
    const std::string full = SettingsFileBytes("Ann", "Novice", std::string(
        "\x0a\0\0\0\x14\0\0\0\x02\0\0\0\x01\x01\x01\x01\x00\x00\x00\x00", 20));
    // Both texts with their counts: 4 + 3 for "Ann" and 4 + 6 for "Novice". The cuts below are
    // counted from here.
    const size_t texts = 17;
    ProfileSettings defaults;
    defaults.music_volume = 35;
    defaults.sound_volume = 65;
    defaults.full_screen = true;
    struct Case {
        size_t fieldBytes;  // of the 20 after the texts
        ProfileSettings expected;
    };
    std::vector<Case> cases;
    // s is carried from case to case and gains just the fields that the longer cut newly covers,
    // while the rest stay at their defaults.
    ProfileSettings s = defaults;
    cases.push_back({0, s});
    cases.push_back({2, s});  // a cut field keeps its value
    s.music_volume = 10;
    cases.push_back({4, s});
    s.sound_volume = 20;
    cases.push_back({8, s});
    s.jigsaw_difficulty = 2;
    cases.push_back({12, s});
    // Already true by default, so of the two bytes added here only custom_cursor changes what is
    // expected.
    s.full_screen = true;
    s.custom_cursor = true;
    cases.push_back({14, s});
    s.relax_mode = true;
    s.play_back = true;
    s.jigsaw_image = false;
    cases.push_back({17, s});
    s.jigsaw_picture = s.jigsaw_cells = s.jigsaw_extra = false;
    cases.push_back({20, s});

    for (const Case& c : cases) {
        PlayerProfile profile;
        ASSERT_TRUE(ReadAnn(full.substr(0, texts + c.fieldBytes), &profile)) << c.fieldBytes;
        EXPECT_EQ(profile.settings, c.expected) << c.fieldBytes;
        const std::string rewritten = ReadBytes(Prf("Ann"));
        // 28 fixed bytes, made up of two counts of 4 and the 20 of the settings, plus the 3 and 6
        // letters of the texts. Even the file cut right after its texts is brought to this full
        // length.
        EXPECT_EQ(rewritten.size(), 28u + 3 + 6) << c.fieldBytes;
        PlayerProfile again;
        ASSERT_TRUE(again.ReadProfileFile(Prf("Ann").c_str()));
        EXPECT_EQ(again.settings, c.expected) << "the completed file holds the same" << c.fieldBytes;
    }
}

TEST_F(PlayerProfileTest, AFileCutOrBrokenInsideItsTextsIsNotRead)
{
    // The full file has 37 bytes. Cut to 5 it holds one letter of the name, and cut to 12 one
    // letter of the rank name, since the rank's count ends at 11.
    const std::string full = SettingsFileBytes("Ann", "Novice", std::string(20, '\0'));
    const std::string cases[] = {
        full.substr(0, 5),                                    // inside the name
        full.substr(0, 12),                                   // inside the rank name
        std::string("\xff\xff\xff\xff", 4) + full.substr(4),  // a negative count
        std::string("\0\0\0\x10", 4) + full.substr(4),        // a count far past the end
        SettingsFileBytes("", "Novice", std::string(20, '\0')),  // no name to give its folder
    };
    for (const std::string& bytes : cases) {
        PlayerProfile profile;
        EXPECT_FALSE(ReadAnn(bytes, &profile)) << bytes.size();
        // Unlike a file cut among its settings, one whose texts do not read is not completed on
        // disk.
        EXPECT_EQ(ReadBytes(Prf("Ann")), bytes) << "left as it was";
    }
    PlayerProfile profile;
    EXPECT_FALSE(profile.ReadProfileFile(nullptr));
    EXPECT_FALSE(profile.ReadProfileFile((Profiles() + "/missing.prf").c_str()));
}

TEST_F(PlayerProfileTest, AnEmptyFileStillNamesNoProfile)
{
    // Reading past the end of a file is no failure in itself, so here it is the name left empty
    // that makes the read fail.
    PlayerProfile profile;
    EXPECT_FALSE(ReadAnn("", &profile)) << "an empty name cannot become a folder";
}

TEST_F(PlayerProfileTest, SettingsTakeEffectOnTheMusicAndTheCursor)
{
    // The cursor setting is checked through the engine's own state, so a real engine object is
    // needed, and it is released again at the end.
    g_Hge = hgeCreate(HGE_VERSION);
    RecordingSoundDevice device;
    vfs_->Add(kSoundSettingsPath,
              "<Settings><Item><Name>DefaultBackMusic</Name><Value>music.wav</Value></Item>"
              "<Item><Name>click</Name><Value>click.wav</Value></Item></Settings>");
    vfs_->Add("music.wav", MakeToneWav({{220, 0.2f}}, ToneShape{}));
    vfs_->Add("click.wav", MakeToneWav({{880, 0.05f}}, ToneShape{}));
    // The device and the sound files must be there before this call: right after it the background
    // music already has a channel, which at(0) below takes.
    SoundManager::Init();
    const SoundId music = SoundManager::GetBackgroundMusicId();
    ASSERT_GE(music, 0);
    const int musicChannel = device.ChannelsOf(music).at(0);

    PlayerProfile profile;
    ProfileSettings settings;
    settings.music_volume = 40;
    settings.custom_cursor = true;
    profile.SetSettings(settings);
    EXPECT_EQ(profile.settings, settings);
    const RecordingSoundDevice::Channel* channel = device.Find(musicChannel);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->status, SQUALL_CHANNEL_STATUS_PLAY);
    EXPECT_TRUE(channel->loop);
    // A volume v above zero is played at v / 2 + 50, so 40 gives 70.
    EXPECT_EQ(channel->volume, 40 / 2 + 50);
    EXPECT_FALSE(g_Hge->System_GetState(HGE_HIDEMOUSE)) << "the system cursor at once";

    settings.custom_cursor = false;
    settings.music_volume = 0;
    profile.SetSettings(settings);
    // Zero stays zero and does not become 0 / 2 + 50 = 50, so the music can really be silenced.
    EXPECT_EQ(device.Find(musicChannel)->volume, 0);
    EXPECT_TRUE(g_Hge->System_GetState(HGE_HIDEMOUSE)) << "the sprite cursors";

    // While the settings dialog's controls move, the volumes change and the profile does not.
    const int click = SoundManager::Play(SoundManager::GetSoundId("click"), false, 100);
    // These two setters reach only the playing channels: music at 80 sounds at 90 and effects at
    // 20 at 60, while the stored settings still say music 0.
    profile.SetMusicVolume(80);
    profile.SetEffectsVolume(20);
    EXPECT_EQ(device.Find(musicChannel)->volume, 80 / 2 + 50);
    ASSERT_NE(device.Find(click), nullptr);
    EXPECT_EQ(device.Find(click)->volume, 20 / 2 + 50);
    EXPECT_EQ(profile.settings, settings);

    // Sound is shut down while the engine still exists. The global pointer is then cleared so that
    // no later test finds the released object.
    SoundManager::Shutdown();
    g_Hge->Release();
    g_Hge = nullptr;
}
