#pragma once
// Every clip the game plays: the 30 interface sounds (by UIClipsEnum), the sounds
// of the world (by name, e.g. "FireballExplosion"; WorldSoundNames() lists them)
// and the two music tracks. All are synthesised in code, the same on every run.
// A clip handed out is made on first use (engine::AudioClip's loader), so scenes
// and templates may hold them all for free; PrepareAll makes every one at once
// (the program's start-up, so nothing is made during play).
#include <string>
#include <string_view>
#include <vector>

#include "core/UIClipsEnum.h"
#include "engine/audio/AudioClip.h"

namespace velmora {

class SoundLibrary {
public:
    // World sound names, for templates that want a compile-time check.
    static constexpr std::string_view MAGIC_MISSILE_LAUNCH = "MagicMissileLaunch";
    static constexpr std::string_view MAGIC_MISSILE_FLIGHT = "MagicMissileFlight";  // loop
    static constexpr std::string_view MAGIC_MISSILE_IMPACT = "MagicMissileImpact";
    static constexpr std::string_view FIREBALL_LAUNCH = "FireballLaunch";
    static constexpr std::string_view FIREBALL_FLIGHT = "FireballFlight";  // loop
    static constexpr std::string_view FIREBALL_EXPLOSION = "FireballExplosion";
    static constexpr std::string_view SPEAR_LAUNCH = "SpearLaunch";
    static constexpr std::string_view SPEAR_TRAVEL = "SpearTravel";  // loop
    static constexpr std::string_view ICE_STRIKE = "IceStrike";
    static constexpr std::string_view BOLT_STRIKE = "BoltStrike";
    static constexpr std::string_view PROJECTILE_BOUNCE = "ProjectileBounce";
    static constexpr std::string_view GROUND_IMPACT = "GroundImpact";
    static constexpr std::string_view BARRIER_HIT = "BarrierHit";
    static constexpr std::string_view CRYSTAL_HIT = "CrystalHit";
    static constexpr std::string_view CRYSTAL_SHATTER = "CrystalShatter";
    static constexpr std::string_view TOWER_CAPTURE = "TowerCapture";
    static constexpr std::string_view TOWER_FIRE = "TowerFire";
    static constexpr std::string_view TOWER_COLLAPSE = "TowerCollapse";
    static constexpr std::string_view ENEMY_DEATH = "EnemyDeath";
    static constexpr std::string_view CHEST_DROP = "ChestDrop";
    static constexpr std::string_view CHEST_LAND = "ChestLand";
    static constexpr std::string_view CHEST_OPEN = "ChestOpen";
    static constexpr std::string_view CHEST_DISAPPEAR = "ChestDisappear";
    static constexpr std::string_view COIN_LAUNCH = "CoinLaunch";
    static constexpr std::string_view COIN_BOUNCE = "CoinBounce";
    static constexpr std::string_view COIN_PICKUP = "CoinPickup";
    static constexpr std::string_view MANA_BALL_LAUNCH = "ManaBallLaunch";
    static constexpr std::string_view MANA_PICKUP = "ManaPickup";

    // The program's library.
    static SoundLibrary& Shared();

    // The clip of a UI sound; null for a value outside UIClipsEnum.
    engine::AudioClipPtr UIClip(UIClipsEnum clip);
    // All 30, in UIClipsEnum order (the audio controller's clip list).
    std::vector<engine::AudioClipPtr> UIClips();
    // A world sound by name; null (and a log line) for a name it does not know.
    engine::AudioClipPtr WorldSound(std::string_view name);
    static std::vector<std::string_view> WorldSoundNames();
    // True for the world sounds made to loop (flight and travel sounds).
    static bool IsLooping(std::string_view name);
    engine::AudioClipPtr MenuMusic();
    engine::AudioClipPtr InGameMusic();

    // Synthesises every clip not made yet, on up to MAX_PREPARE_THREADS threads
    // (the clips share no state); returns how long that took in seconds.
    double PrepareAll();
    static constexpr unsigned MAX_PREPARE_THREADS = 8;
    // Every clip (not necessarily synthesised yet): UI sounds, world sounds, the two tracks.
    std::vector<engine::AudioClipPtr> AllClips();

private:
    std::vector<engine::AudioClipPtr> uiClips = std::vector<engine::AudioClipPtr>(UI_CLIP_COUNT);
    std::vector<engine::AudioClipPtr> worldClips;
    engine::AudioClipPtr menuMusic, inGameMusic;
};

// Writes every clip of the shared library as "<dir>/<clip name>.wav" (16-bit),
// creating the directory. False (with a log line) if any file fails.
bool ExportSoundsToWav(const std::string& dir);

}  // namespace velmora
