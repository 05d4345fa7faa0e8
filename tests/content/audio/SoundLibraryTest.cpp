/*
 * Exercises the sound library from three sides: the clips it hands out by id and by name, the WAV
 * files written from them, and the samples made in one batch against those made one at a time. The
 * lookup and export checks go through the shared library, while the batch check builds two
 * libraries of its own so that neither can borrow finished clips from the other. Exported files
 * are read back as raw bytes and compared with the clip they came from. Failures are provoked on
 * purpose, and the captured log is searched for the reason.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/audio/SoundEffects.h"
#include "content/audio/SoundLibrary.h"
#include "engine/util/Log.h"

using namespace velmora;

namespace {

// Each byte passes through uint8_t first, because a signed char of 0x80 or more would fill the
// upper bits with ones. The lowest byte comes first: 80 BB 00 00 reads as 0xBB80, which is 48000.
// The index is unchecked, so at + 3 must lie inside the buffer.
uint32_t Read32(const std::vector<char>& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t Read16(const std::vector<char>& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// Clears leftovers and returns the path without creating it. The process id keeps test processes
// that run at the same time out of each other's folders.
std::filesystem::path TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

}  // namespace

TEST(SoundLibraryTest, ClipsByUIClipAndByName) {
    SoundLibrary& library = SoundLibrary::Shared();
    std::vector<engine::AudioClipPtr> clips = library.UIClips();
    // Stops the test on a mismatch, since the loop indexes clips up to UI_CLIP_COUNT.
    ASSERT_EQ(clips.size(), static_cast<size_t>(UI_CLIP_COUNT));
    for (int i = 0; i < UI_CLIP_COUNT; ++i) {
        auto id = static_cast<UIClipsEnum>(i);
        ASSERT_TRUE(clips[static_cast<size_t>(i)]);
        EXPECT_EQ(clips[static_cast<size_t>(i)], library.UIClip(id));  // made once, then shared
        EXPECT_EQ(clips[static_cast<size_t>(i)]->Name(), SoundEffects::UIName(id));
        EXPECT_GT(clips[static_cast<size_t>(i)]->Frames(), 0);
        EXPECT_EQ(clips[static_cast<size_t>(i)]->SampleRate(), 48000);
        EXPECT_EQ(clips[static_cast<size_t>(i)]->Channels(), SoundEffects::UIStereo(id) ? 2 : 1);
    }
    // An id outside the enum must give null, not an index before the first clip.
    EXPECT_EQ(library.UIClip(static_cast<UIClipsEnum>(-1)), nullptr);

    for (std::string_view name : SoundLibrary::WorldSoundNames()) {
        engine::AudioClipPtr clip = library.WorldSound(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->Length(), 0.05f) << name;
    }
    EXPECT_TRUE(SoundLibrary::IsLooping(SoundLibrary::SPEAR_TRAVEL));
    EXPECT_FALSE(SoundLibrary::IsLooping(SoundLibrary::FIREBALL_EXPLOSION));
    EXPECT_TRUE(library.WorldSound(SoundLibrary::CRYSTAL_SHATTER));

    engine::LogCapture log;
    EXPECT_EQ(library.WorldSound("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("No world sound named Nope"));
}

TEST(SoundLibraryTest, ExportWritesEveryClipAsWav) {
    auto dir = TempDir("velmora-sounds");
    // Neither "nested" nor its parent exists yet, so the export has to create both levels.
    ASSERT_TRUE(ExportSoundsToWav((dir / "nested").string()));
    size_t files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir / "nested"))
        files += entry.path().extension() == ".wav";
    // New UI clips and world sounds move this total by themselves; a file from outside those two
    // lists needs the constant changed.
    EXPECT_EQ(files, static_cast<size_t>(UI_CLIP_COUNT) + SoundLibrary::WorldSoundNames().size() + 2);

    for (auto clip :
         {SoundLibrary::Shared().UIClip(UIClipsEnum::Click), SoundLibrary::Shared().MenuMusic()}) {
        std::ifstream in(dir / "nested" / (clip->Name() + ".wav"), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A missing file reads as an empty vector and stops here, before the fixed header offsets
        // are read.
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
        EXPECT_EQ(std::string(bytes.data() + 8, 4), "WAVE");
        EXPECT_EQ(Read16(bytes, 20), 1);  // PCM
        EXPECT_EQ(Read16(bytes, 22), clip->Channels());
        EXPECT_EQ(Read32(bytes, 24), 48000u);
        EXPECT_EQ(Read16(bytes, 34), 16);
        uint32_t data = Read32(bytes, 40);
        // Two bytes per 16-bit sample: 100 stereo frames give 400 data bytes, a file of 444 and a
        // RIFF size of 436, which leaves out the first 8 bytes.
        EXPECT_EQ(data, static_cast<uint32_t>(clip->Frames() * clip->Channels() * 2));
        EXPECT_EQ(bytes.size(), 44u + data);
        EXPECT_EQ(Read32(bytes, 4), 36u + data);
    }
    std::filesystem::remove_all(dir);
}

TEST(SoundLibraryTest, ExportIntoAFileFailsAndSaysWhy) {
    auto dir = TempDir("velmora-sounds-blocked");
    std::filesystem::create_directories(dir);
    // A plain file now stands where the export needs a folder. The temporary stream closes at the
    // end of this statement, so the file is on disk before the export starts.
    std::ofstream(dir / "file") << "x";
    engine::LogCapture log;
    EXPECT_FALSE(ExportSoundsToWav((dir / "file" / "sounds").string()));
    bool said = false;
    for (const std::string& line : log.Lines())
        said = said || line.rfind("Could not create the sound folder", 0) == 0;
    EXPECT_TRUE(said);
    std::filesystem::remove_all(dir);
}

// Clips made side by side by PrepareAll are the very samples each recipe makes alone.
TEST(SoundLibraryTest, PreparingAllAtOnceMakesTheSameSamplesAsOneByOne) {
    SoundLibrary together, alone;
    together.PrepareAll();
    std::vector<engine::AudioClipPtr> made = together.AllClips();
    std::vector<engine::AudioClipPtr> reference = alone.AllClips();
    ASSERT_EQ(made.size(), reference.size());
    for (size_t i = 0; i < made.size(); ++i) {
        // Only the reference clips are loaded here, one by one; the others are compared just as
        // PrepareAll left them.
        reference[i]->Load();
        EXPECT_EQ(made[i]->Name(), reference[i]->Name());
        EXPECT_TRUE(made[i]->Samples() == reference[i]->Samples()) << made[i]->Name();
    }
}
