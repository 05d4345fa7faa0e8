// The sound and music switches in the real game: clicked where they are drawn,
// on the main menu and on the pause menu, over the save file on disk; what they
// store, what the mixer does, how they look, and what the next boot finds.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/storage/SqliteStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "flow/AudioController.h"
#include "tests/flow/MenuScenario.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

constexpr int FADE_FRAMES = 40;  // a switch's half-second fade, and a margin

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "velmora-switches-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

class SoundSwitches : public ::testing::Test {
protected:
    void Boot() {
        game.reset();  // the previous game closes the file first
        game = std::make_unique<MenuScenario>(GameAppSettings{},
                                              std::make_unique<engine::SqliteStore>(dir.path));
        ASSERT_TRUE(game->booted);
        game->RunToIdleMenu();
    }
    float Db(const char* parameter) {
        float value = 99.f;
        EXPECT_TRUE(game->World().GetAudio().GetMixer().GetFloat(parameter, value)) << parameter;
        return value;
    }
    void Click(const engine::Handle<engine::Image>& toggle) {
        ASSERT_TRUE(toggle);
        game->Click(toggle->GetGameObject());
        game->Tick(FADE_FRAMES);
    }
    // Both copies of each switch: white when on, grey when off.
    void ExpectPictures(bool soundOn, bool musicOn) {
        UIHolder& ui = *game->UI();
        auto color = [](bool on) {
            return on ? AudioController::SWITCH_ON_COLOR : AudioController::SWITCH_OFF_COLOR;
        };
        EXPECT_EQ(ui.MainMenuSoundToggle->Color, color(soundOn));
        EXPECT_EQ(ui.SoundToggle->Color, color(soundOn));
        EXPECT_EQ(ui.MainMenuMusicToggle->Color, color(musicOn));
        EXPECT_EQ(ui.MusicToggle->Color, color(musicOn));
    }

    TempDir dir;
    std::unique_ptr<MenuScenario> game;
};

TEST_F(SoundSwitches, EverySwitchFlipsItsSettingAndTheNextBootFindsItAsLeft) {
    Boot();
    ExpectPictures(true, true);
    EXPECT_FLOAT_EQ(Db(AudioController::SOUNDS_PARAMETER), AudioController::SOUND_VOLUME);

    // The main menu's pair: both off.
    Click(game->UI()->MainMenuSoundToggle);
    EXPECT_EQ(game->Store().GetInt("Sounds", -1), 0);
    EXPECT_FLOAT_EQ(Db(AudioController::SOUNDS_PARAMETER), AudioController::SILENT);
    ExpectPictures(false, true);
    Click(game->UI()->MainMenuMusicToggle);
    EXPECT_EQ(game->Store().GetInt("Music", -1), 0);
    EXPECT_FLOAT_EQ(Db(AudioController::MUSIC_PARAMETER), AudioController::SILENT);
    ExpectPictures(false, false);

    // The pause menu's pair, in a stage: sound back on; music on (at the pause
    // level) and off again.
    game->ClickStart();
    game->PressReady();
    game->Tick(120);  // the HUD slides in
    ASSERT_TRUE(game->UI()->PauseButton);
    game->Click(game->UI()->PauseButton->GetGameObject());
    ASSERT_TRUE(game->UI()->SoundToggle->GetGameObject().ActiveInHierarchy()) << "the pause menu is up";
    ExpectPictures(false, false);
    Click(game->UI()->SoundToggle);
    EXPECT_EQ(game->Store().GetInt("Sounds", -1), 1);
    EXPECT_FLOAT_EQ(Db(AudioController::SOUNDS_PARAMETER), AudioController::SOUND_VOLUME);
    Click(game->UI()->MusicToggle);
    EXPECT_EQ(game->Store().GetInt("Music", -1), 1);
    EXPECT_FLOAT_EQ(Db(AudioController::MUSIC_PARAMETER), AudioController::MUSIC_VOLUME_PAUSE_MENU);
    ExpectPictures(true, true);
    Click(game->UI()->MusicToggle);
    EXPECT_EQ(game->Store().GetInt("Music", -1), 0);
    EXPECT_FLOAT_EQ(Db(AudioController::MUSIC_PARAMETER), AudioController::SILENT);
    ExpectPictures(true, false);

    // A new game over the same save file: sound on, music off, as left.
    Boot();
    EXPECT_EQ(game->Store().GetInt("Sounds", -1), 1);
    EXPECT_EQ(game->Store().GetInt("Music", -1), 0);
    EXPECT_FLOAT_EQ(Db(AudioController::SOUNDS_PARAMETER), AudioController::SOUND_VOLUME);
    EXPECT_FLOAT_EQ(Db(AudioController::MUSIC_PARAMETER), AudioController::SILENT);
    ExpectPictures(true, false);
}

}  // namespace
}  // namespace velmora::testing
