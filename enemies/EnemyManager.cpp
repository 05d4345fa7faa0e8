/*
 * Runs a stage from its random make-up to its last kill. GetTypesForStage must come before Begin,
 * because it sets the stage number and makes the draws that the later counts rest on. Begin then
 * resets the counters and starts StartStage, which launches a Spawn coroutine per group and polls
 * two shared counters: WaveSpawnsInProgress for coroutines still spawning, and CreatureCount for
 * creatures alive. Each creature is handed a callback into DropEnemyLoot, which lowers
 * CreatureCount and so lets the wave end, and which also pays out chests and gold.
 */
#include "enemies/EnemyManager.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "core/GameEventBus.h"
#include "core/IGameFlow.h"
#include "core/events/CreatureKilledEvent.h"
#include "core/events/PlayerDefeatedEvent.h"
#include "core/events/StageDefeatedEvent.h"
#include "core/events/WaveCommencedEvent.h"
#include "crystal/Barrier.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyTower.h"
#include "enemies/StageBalance.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Container.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "profile/PlayerService.h"

namespace velmora {

namespace {
// Positions in runnerRacesToSpawn and shooterRacesToSpawn; the lists filled in for the scene must
// keep this order, or the counts are applied to the wrong creatures.
constexpr int RUNNER_SPEARMAN = 0;
constexpr int RUNNER_SWORDSMAN = 1;
constexpr int RUNNER_GRUNT = 2;
constexpr int SHOOTER_ARCHER = 0;
constexpr int SHOOTER_MAGE = 1;
}  // namespace

void EnemyManager::Inject(engine::Container& container) {
    // Kept beyond this call because Create injects every object it builds during play.
    _container = &container;
    _eventBus = &container.Resolve<GameEventBus>();
    _playerService = &container.Resolve<PlayerService>();
}

void EnemyManager::Start() {
    // The flag keeps a second Start from subscribing twice and tells OnDestroy whether there is a
    // subscription to take back.
    if (_eventBus && !subscribed) {
        _eventBus->On(this, &EnemyManager::OnPlayerDefeat);
        subscribed = true;
    }
    // The path markers are for building the scene; in play they are invisible.
    if (spawnsParent) {
        for (auto* renderer : spawnsParent->GetComponentsInChildren<engine::MeshRenderer>(true))
            renderer->SetEnabled(false);
        for (auto* line : spawnsParent->GetComponentsInChildren<engine::LineRenderer>(true))
            line->SetEnabled(false);
    }
}

void EnemyManager::OnDestroy() {
    if (_eventBus && subscribed) _eventBus->Off(this, &EnemyManager::OnPlayerDefeat);
    subscribed = false;
}

// ---- stage composition ------------------------------------------------------

int EnemyManager::GetSpearmanCountForStage() const {
    return StageBalance::SpearmanCount(StageIndex);
}
int EnemyManager::GetSwordsmanCountForStage() const {
    return StageBalance::SwordsmanCount(StageIndex);
}
int EnemyManager::GetGruntCountForStage() const {
    return StageBalance::GruntCount(StageIndex);
}
int EnemyManager::GetArcherCountForStage() const {
    return StageBalance::ArcherCount(StageIndex);
}
int EnemyManager::GetMageCountForStage() const {
    return StageBalance::MageCount(StageIndex);
}
int EnemyManager::GetWavesPerStage() const {
    return StageBalance::WavesPerStage(StageIndex);
}
// Depends on the shooter and conqueror draws, so it is meaningful only after GetTypesForStage.
int EnemyManager::GetTotalForStage() const {
    return StageBalance::TotalForStage(StageIndex, selectedShooter, conquerorCountInStage);
}
int EnemyManager::GetCountPerWave(int total) const {
    return StageBalance::CountPerWave(StageIndex, total);
}
int EnemyManager::DivideRoundUp(int dividend, int divisor) {
    return StageBalance::DivideRoundUp(dividend, divisor);
}

// Checks race, variant and template in that order, so a gap in the scene's lists gives a warning
// and an empty template instead of an out-of-range access. Callers skip an empty template, and the
// stage goes on with fewer creatures.
engine::Template EnemyManager::RaceTemplate(const std::vector<Race>& races, int raceIndex, int variant,
                                            const char* group) const {
    if (raceIndex < 0 || raceIndex >= static_cast<int>(races.size()) || variant < 0 ||
        variant >= static_cast<int>(races[raceIndex].RaceVariants.size()) ||
        !races[raceIndex].RaceVariants[variant]) {
        engine::Log::Warning("EnemyManager: " + std::string(group) + " race " + std::to_string(raceIndex) +
                             " has no template for variant " + std::to_string(variant) + "; none spawned");
        return {};
    }
    return races[raceIndex].RaceVariants[variant];
}

std::vector<engine::Template> EnemyManager::GetTypesForStage() {
    // The counts for the stage work from this copy, not from the player's live value.
    if (_playerService) StageIndex = _playerService->Stage;
    engine::Random& random = GetRandom();
    // The upper bound of Range is excluded, so each of these draws gives 0 or 1; a stage therefore
    // has either no conqueror or one per wave that reaches its threshold.
    selectedBoss = random.Range(0, 2);
    // Only boss race 1 has a drawn variant. For race 0 the old value stays in the field, which is
    // why its readers test selectedBoss first and use variant 0 otherwise.
    if (selectedBoss == 1) selectedBossVariant = random.Range(0, 2);
    selectedShooter = random.Range(0, 2);
    conquerorCountInStage = random.Range(0, 2);

    std::vector<engine::Template> types;
    auto add = [&](engine::Template t) {
        if (t) types.push_back(std::move(t));
    };
    if (GetSpearmanCountForStage() > 0) add(RaceTemplate(runnerRacesToSpawn, RUNNER_SPEARMAN, 0, "runner"));
    if (GetSwordsmanCountForStage() > 0) add(RaceTemplate(runnerRacesToSpawn, RUNNER_SWORDSMAN, 0, "runner"));
    if (GetGruntCountForStage() > 0) add(RaceTemplate(runnerRacesToSpawn, RUNNER_GRUNT, 0, "runner"));
    // Tests the same choice as SpawnShooters, so the type listed is the one the waves will use.
    if (StageBalance::UsesMages(StageIndex, selectedShooter)) {
        if (GetCountPerWave(GetMageCountForStage()) > 0)
            add(RaceTemplate(shooterRacesToSpawn, SHOOTER_MAGE, 0, "shooter"));
    } else if (GetCountPerWave(GetArcherCountForStage()) > 0) {
        add(RaceTemplate(shooterRacesToSpawn, SHOOTER_ARCHER, 0, "shooter"));
    }
    add(RaceTemplate(bossRacesToSpawn, selectedBoss, selectedBoss == 1 ? selectedBossVariant : 0, "boss"));
    return types;
}

void EnemyManager::Begin() {
    // Cleared first, so a failed lookup cannot leave the previous stage's crystal or barrier in
    // use.
    crystal.Reset();
    barrier.Reset();
    if (IGameFlow* flow = IGameFlow::From(gameController)) crystal = flow->HubCrystal();
    if (!crystal) {
        engine::Log::Error("EnemyManager: the scene has no hub crystal; the stage cannot begin");
        return;
    }
    engine::GameObject* barrierObject = crystal->Child(BARRIER_CHILD_INDEX);
    if (barrierObject) barrier = barrierObject->GetComponent<Barrier>();
    if (!barrier)
        engine::Log::Warning(
            "EnemyManager: the hub crystal has no Barrier at child 6; blows will not show on the shield");

    int total = GetTotalForStage();
    GoldForStage = StageBalance::GoldForStage(StageIndex, baseGoldPerStage);
    // The pool is what is still to be paid out; GoldForStage keeps the full sum.
    goldPool = GoldForStage;
    maxOneGoldDrop = StageBalance::MaxOneGoldDrop(GoldForStage, total);
    engine::Random& random = GetRandom();
    ChestDropsPending.clear();
    // Kill counts after which a chest falls, one early and one late. With a total of 30 the first
    // is drawn from 0 to 9 and the second from 15 to 26. DropEnemyLoot needs the kill count to be
    // above the threshold, so those chests fall on kills 1 to 10 and 16 to 27.
    ChestDropsPending.push_back(random.Range(0, total / 3));
    ChestDropsPending.push_back(random.Range(total / 2, total - 3));

    WaveIndex = 1;
    TotalSpawned = TotalKilled = WaveSpawnsInProgress = CreatureCount = 0;
    // StartStage ends at once unless this is set, and it clears the flag on entry, so it has to be
    // set before the routine starts.
    canGoToNextStage = true;
    stageRoutine = StartCoroutine(StartStage());
}

// ---- the stage routine ------------------------------------------------------

engine::Routine EnemyManager::StartStage() {
    if (!canGoToNextStage) co_return;
    canGoToNextStage = false;
    CreatureCount = 0;
    const int waves = GetWavesPerStage();

    while (WaveIndex <= waves) {
        _eventBus->Trigger(WaveCommencedEvent(WaveIndex, waves, StageIndex));
        RestoreTower();
        // With a total of 30 over 3 waves this draws 0 to 9, the share of one wave.
        spawnConquerorAfterSpawned = GetRandom().Range(0, GetTotalForStage() / waves);
        conqSpawned = false;
        SpawnRunners();
        SpawnShooters();

        // Needs Spawn to have raised WaveSpawnsInProgress by the time StartCoroutine returns;
        // otherwise this loop would be passed over and no conqueror could come. TotalSpawned runs
        // over the whole stage, hence the factor WaveIndex: a draw of 4 in wave 2 sends the
        // conqueror once more than 8 creatures have been spawned.
        while (WaveSpawnsInProgress > 0) {
            co_await engine::WaitForSeconds(WAVE_POLL_SECONDS);
            // Checked only while spawning goes on: a threshold not passed by then brings no conqueror.
            if (TotalSpawned > spawnConquerorAfterSpawned * WaveIndex && !conqSpawned) {
                SpawnConquerors();
                conqSpawned = true;
            }
        }
        // The boss joins the last wave when its spawning is over, without waiting for the field to
        // be empty.
        if (WaveIndex == waves) SpawnBosses();

        // Both counters are needed: the field can be empty between two spawns, and creatures live
        // on after the last spawn.
        while (CreatureCount > 0 || WaveSpawnsInProgress > 0)
            co_await engine::WaitForSeconds(WAVE_POLL_SECONDS);
        float waited = 0.f;
        // Waits in whole polls, so the pause is rounded up to a multiple of WAVE_POLL_SECONDS. It
        // also follows the last wave.
        while (waited < NextWaveDelay) {
            co_await engine::WaitForSeconds(WAVE_POLL_SECONDS);
            waited += WAVE_POLL_SECONDS;
        }
        ++WaveIndex;
    }

    while (CreatureCount > 0 || WaveSpawnsInProgress > 0)
        co_await engine::WaitForSeconds(STAGE_END_POLL_SECONDS);
    co_await engine::WaitForSeconds(STAGE_END_DELAY);
    _eventBus->Trigger(StageDefeatedEvent{});
}

void EnemyManager::RestoreTower() {
    for (auto& scene : GetWorld().GetScenes().LoadedScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            if (auto* tower = root->GetComponentInChildren<EnemyTower>()) {
                tower->RestoreTower(TOWER_RESTORE_SECONDS);
                return;
            }
    engine::Log::Warning("EnemyManager: the scene has no enemy tower to restore");
}

// ---- spawning ---------------------------------------------------------------

void EnemyManager::AddEnemiesToSpawnForWave(int raceIndex, const std::vector<Race>& racesToSpawn,
                                            int spawnCount, std::vector<engine::Template>& listToAddTo) {
    if (spawnCount <= 0) return;
    // The list is recognised by its address, so callers must pass the member itself. A copy of the
    // boss list would lose the drawn variant and be logged as "enemy".
    bool bossList = &racesToSpawn == &bossRacesToSpawn;
    int variant = bossList && selectedBoss == 1 ? selectedBossVariant : 0;
    const char* group = bossList                                  ? "boss"
                        : &racesToSpawn == &runnerRacesToSpawn    ? "runner"
                        : &racesToSpawn == &shooterRacesToSpawn   ? "shooter"
                        : &racesToSpawn == &conquerorRacesToSpawn ? "conqueror"
                                                                  : "enemy";
    engine::Template source = RaceTemplate(racesToSpawn, raceIndex, variant, group);
    if (!source) return;
    listToAddTo.insert(listToAddTo.end(), static_cast<size_t>(spawnCount), source);
}

void EnemyManager::ShuffleEnemyList(std::vector<engine::Template>& listToShuffle) {
    const int n = static_cast<int>(listToShuffle.size());
    engine::Random& random = GetRandom();
    // Swaps each place with one drawn from itself to the end. Range leaves out n, so the index
    // stays valid, and the last place swaps with itself.
    for (int i = 0; i < n; ++i)
        std::swap(listToShuffle[i], listToShuffle[random.Range(i, n)]);
}

// The three kinds share one list, so Spawn mixes them in a single shuffled stream with one
// interval.
void EnemyManager::SpawnRunners() {
    std::vector<engine::Template> list;
    AddEnemiesToSpawnForWave(RUNNER_SPEARMAN, runnerRacesToSpawn, GetCountPerWave(GetSpearmanCountForStage()),
                             list);
    AddEnemiesToSpawnForWave(RUNNER_SWORDSMAN, runnerRacesToSpawn,
                             GetCountPerWave(GetSwordsmanCountForStage()), list);
    AddEnemiesToSpawnForWave(RUNNER_GRUNT, runnerRacesToSpawn, GetCountPerWave(GetGruntCountForStage()),
                             list);
    StartCoroutine(Spawn(std::move(list), runnersRoot, RunnerSpawnInterval, false, false));
}

void EnemyManager::SpawnShooters() {
    std::vector<engine::Template> list;
    if (StageBalance::UsesMages(StageIndex, selectedShooter))
        AddEnemiesToSpawnForWave(SHOOTER_MAGE, shooterRacesToSpawn, GetCountPerWave(GetMageCountForStage()),
                                 list);
    else
        AddEnemiesToSpawnForWave(SHOOTER_ARCHER, shooterRacesToSpawn,
                                 GetCountPerWave(GetArcherCountForStage()), list);
    StartCoroutine(Spawn(std::move(list), shootersRoot, ShooterSpawnInterval, false, false));
}

void EnemyManager::SpawnBosses() {
    std::vector<engine::Template> list;
    AddEnemiesToSpawnForWave(selectedBoss, bossRacesToSpawn, 1, list);
    StartCoroutine(Spawn(std::move(list), bossesRoot, BossSpawnInterval, true, false));
}

void EnemyManager::SpawnConquerors() {
    std::vector<engine::Template> list;
    AddEnemiesToSpawnForWave(0, conquerorRacesToSpawn, conquerorCountInStage, list);
    StartCoroutine(Spawn(std::move(list), conquerorsRoot, ConquerorSpawnInterval, false, true));
}

// List and root are taken by value because the coroutine outlives the caller's locals; references
// would dangle after the first wait. An empty list still raises and lowers the counter, so the
// wave is not held up.
engine::Routine EnemyManager::Spawn(std::vector<engine::Template> enemyList,
                                    engine::Handle<engine::GameObject> creatureRoot, float spawnInterval,
                                    bool isBoss, bool isConqueror) {
    ++WaveSpawnsInProgress;
    ShuffleEnemyList(enemyList);
    for (const engine::Template& source : enemyList) {
        SpawnOne(source, creatureRoot, isBoss, isConqueror);
        // CreatureCount covers all groups, so a field filled by runners also holds back shooters.
        // The interval starts only after room has been made.
        while (CreatureCount >= CreatureOnScreenSpawnLimit)
            co_await engine::WaitForSeconds(SPAWN_LIMIT_POLL_SECONDS);
        co_await engine::WaitForSeconds(spawnInterval);
    }
    --WaveSpawnsInProgress;
}

void EnemyManager::SpawnOne(const engine::Template& source,
                            const engine::Handle<engine::GameObject>& creatureRoot, bool isBoss,
                            bool isConqueror) {
    engine::Transform* spawnPath = ChoosePath(isBoss, isConqueror);
    if (spawnPath && !creatureRoot)
        engine::Log::Warning("EnemyManager: no root node for " + source.Name() + "; none spawned");
    if (spawnPath && creatureRoot) {
        engine::GameObject* created =
            Create(source, &creatureRoot->GetTransform(), spawnPath->Position(), spawnPath->Rotation());
        Enemy* enemy = created ? created->GetComponent<Enemy>() : nullptr;
        if (enemy) {
            SetUpEnemy(*enemy, *spawnPath, isBoss);
            // Counted only when the creature exists and has its DropLoot callback, the one thing
            // that lowers CreatureCount during a stage.
            ++CreatureCount;
            ++TotalSpawned;
        } else if (created) {
            // Nothing could ever report its death, and the wave would never end.
            engine::Log::Error("EnemyManager: template " + source.Name() + " has no Enemy component");
            GetWorld().Destroy(created);
        }
    }
}

engine::Transform* EnemyManager::ChoosePath(bool isBoss, bool isConqueror) {
    const int count = spawnsParent ? spawnsParent->GetTransform().ChildCount() : 0;
    // Without a spawnsParent this object's own transform merely gives the reference something to
    // bind to: count is then 0, and every branch returns before using it.
    engine::Transform& paths = spawnsParent ? spawnsParent->GetTransform() : GetTransform();
    if (isConqueror) {
        engine::Transform* group =
            count > CONQUEROR_PATHS_INDEX ? paths.GetChild(CONQUEROR_PATHS_INDEX) : nullptr;
        if (!group || group->ChildCount() == 0) {
            engine::Log::Error(
                "EnemyManager: a conqueror needs spawn path group 3 with paths, but the scene has " +
                std::to_string(count) + " spawn paths; no conqueror spawned");
            return nullptr;
        }
        return group->GetChild(GetRandom().Range(0, group->ChildCount()));
    }
    if (isBoss) {
        if (count <= BOSS_PATH_INDEX) {
            engine::Log::Error("EnemyManager: the boss needs spawn path 1, but the scene has " +
                               std::to_string(count) + " spawn paths; no boss spawned");
            return nullptr;
        }
        return paths.GetChild(BOSS_PATH_INDEX);
    }
    if (count == 0) {
        engine::Log::Error("EnemyManager: the scene has no spawn paths; no enemy spawned");
        return nullptr;
    }
    // Leaves out the last child: with four children the draw is 0 to 2, which keeps ordinary
    // creatures off the conquerors' group 3.
    return paths.GetChild(GetRandom().Range(0, count - 1));
}

engine::GameObject* EnemyManager::Create(const engine::Template& source, engine::Transform* parent,
                                         glm::vec3 position, glm::quat rotation) {
    if (!source) return nullptr;
    engine::World& world = GetWorld();
    // Placed and injected before it wakes, so its first hooks see both.
    world.BeginConstruction();
    engine::GameObject* object = source.Build(world, parent);
    if (object) {
        object->GetTransform().SetPositionAndRotation(position, rotation);
        if (_container) _container->InjectHierarchy(*object);
    }
    // Reached even when Build returns null, so that each BeginConstruction is matched.
    world.EndConstruction();
    return object;
}

void EnemyManager::SetUpEnemy(Enemy& enemy, engine::Transform& spawnPath, bool isBoss) {
    enemy.SetPath(spawnPath);
    enemy.HealthBarsCanvas = healthBarsCanvas;
    enemy.HealthBarTemplate = healthBarTemplate;
    enemy.HitMaterial = hitMaterial;
    enemy.CrystalPos = crystal ? crystal->GetTransform().Position() : glm::vec3(0.f);
    enemy.CrystalBarrier = barrier;
    enemy.SetMaxHealth(StageIndex);
    enemy.SetDmg(StageIndex);
    engine::Handle<EnemyManager> self(this);
    // Holds a handle, not a bare pointer, because a creature may report its death after the
    // manager is gone.
    enemy.DropLoot = [self, isBoss](glm::vec3 position) {
        if (self) self->DropEnemyLoot(position, isBoss);
    };
}

// ---- deaths and loot ----------------------------------------------------------

void EnemyManager::DropEnemyLoot(glm::vec3 dropPos, bool isBoss) {
    --CreatureCount;
    ++TotalKilled;

    // A boss always leaves a chest and does not use up a pending threshold.
    bool dropChest = isBoss;
    if (!isBoss) {
        const int killed = TotalKilled;
        // Two thresholds passed by the same kill still give one chest.
        if (std::erase_if(ChestDropsPending, [killed](int threshold) { return threshold < killed; }) > 0)
            dropChest = true;
    }
    if (dropChest) DropChest(dropPos);

    CreatureKilledEvent killed;
    // The event is sent for every kill, with a reward of 0 when no gold falls.
    killed.GoldReward = GetGoldToDrop(isBoss);
    killed.Position = dropPos;
    _eventBus->Trigger(killed);
}

void EnemyManager::DropChest(glm::vec3 position) {
    if (DropChests.empty()) {
        engine::Log::Error("EnemyManager: a chest should drop but the scene has no chest templates");
        return;
    }
    const engine::Template& source = DropChests[GetRandom().Range(0, static_cast<int>(DropChests.size()))];
    Create(source, nullptr, position, glm::quat(1.f, 0.f, 0.f, 0.f));
}

int EnemyManager::GetGoldToDrop(bool isBoss) {
    int r = GetRandom().Range(0, 3);
    if (!isBoss && r != 0) return 0;  // one ordinary kill in three carries gold
    if (goldPool < 1) return 0;
    // A boss pays out all that is left, so later kills carry nothing. For others, a maxOneGoldDrop
    // of 30 draws 10 to 30, then is capped by the pool. The INT_MAX test avoids overflow in the +
    // 1.
    int amount = isBoss ? goldPool
                        : GetRandom().Range(maxOneGoldDrop / 3,
                                            maxOneGoldDrop < INT_MAX ? maxOneGoldDrop + 1 : INT_MAX);
    amount = std::min(amount, goldPool);
    goldPool -= amount;
    return amount;
}

// ---- clean-up and defeat ------------------------------------------------------

void EnemyManager::ClearRemainingEnemies() {
    // Handles are gathered before anything is removed, so the search never runs over a changing
    // tree, and an enemy that vanishes meanwhile is skipped. DestroySelf sends no death report: no
    // loot falls and CreatureCount is not lowered here.
    std::vector<engine::Handle<Enemy>> enemies;
    for (auto* root : {&runnersRoot, &shootersRoot, &bossesRoot, &conquerorsRoot})
        if (*root)
            for (Enemy* enemy : (*root)->GetComponentsInChildren<Enemy>())
                enemies.emplace_back(enemy);
    for (auto& enemy : enemies)
        if (enemy) enemy->DestroySelf();
}

void EnemyManager::ShowEnemyHealthbars(bool show) {
    if (healthBarsCanvas) healthBarsCanvas->SetActive(show);
}

// Only hides the shield and the bars; the stage routine is not stopped here.
void EnemyManager::OnPlayerDefeat(PlayerDefeatedEvent&) {
    if (barrier) barrier->GetGameObject().SetActive(false);
    if (healthBarsCanvas) healthBarsCanvas->SetActive(false);
}

}  // namespace velmora
