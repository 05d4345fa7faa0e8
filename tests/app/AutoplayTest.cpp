// The autoplay bot: the built program playing stages on a fresh profile, the
// bot in-process casting the spells a profile has bought, and giving up on a
// game that stops moving.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameApp.h"
#include "app/InputModeEnum.h"
#include "app/PurchasePolicy.h"
#include "app/StageRecord.h"
#include "core/SpellTable.h"
#include "engine/input/InputState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/SqliteStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"
#include "flow/GameController.h"
#include "flow/UIHolder.h"
#include "loot/GameOverSummaryScript.h"
#include "loot/UIChest.h"
#include "menus/SpellCard.h"
#include "menus/UpgradeMenuController.h"
#include "profile/ProfileKeys.h"
#include "profile/SkinStore.h"
#include "spells/GroundTraceProjectile.h"
#include "spells/ProjectileScript.h"

namespace velmora {
namespace {

// Tests the bot at two levels. The first runs the built program in a child process with its own
// data directory, then checks the exit code, the printed stage lines and the profile left on disk.
// The others run the bot inside the test on an in-memory profile, where a frame hook can watch the
// projectiles and a short guard time can force a failure. The program is looked for in
// VELMORA_BUILD_DIR, or in the working directory when that is not set.
std::filesystem::path Binary() {
    const char* dir = std::getenv("VELMORA_BUILD_DIR");
    return std::filesystem::path(dir ? dir : ".") / "velmora";
}

struct ProgramRun {
    // Stays -1 when the program could not be started through a pipe or did not exit normally, for
    // instance when a signal ended it.
    int ExitCode = -1;
    std::string Output;  // standard output only
    std::string Errors;
};

ProgramRun RunVelmora(const std::string& arguments, const std::filesystem::path& errorFile) {
    ProgramRun run;
    // Only standard output comes through the pipe, so errors are redirected to a file. The quotes
    // keep a path with spaces in one piece.
    std::string command = Binary().string() + " " + arguments + " 2>'" + errorFile.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.Output.append(buffer.data(), n);
    // Waits for the program to end and returns a wait status, not the exit code, which has to be
    // unpacked from it. The error file is complete only after this.
    int status = pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errors(errorFile);
    run.Errors.assign(std::istreambuf_iterator<char>(errors), {});
    return run;
}

// Keeps the lines that begin with "stage ", so other output of the program does not disturb the
// count.
std::vector<std::string> StageLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("stage ", 0) == 0) lines.push_back(line);
    return lines;
}

class AutoplayProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(Binary())) << "no velmora binary at " << Binary();
        dataDir =
            std::filesystem::temp_directory_path() / ("velmora-autoplay-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    std::filesystem::path dataDir;
};

TEST_F(AutoplayProgram, WinsTheFirstStageOfAFreshProfileWithItsMissiles) {
    auto began = std::chrono::steady_clock::now();
    ProgramRun run =
        RunVelmora("--headless --autoplay --stages 3 --seed 3 --data-dir '" + dataDir.string() + "'",
                   dataDir.string() + ".err");
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::filesystem::remove(dataDir.string() + ".err");
    ASSERT_EQ(run.ExitCode, 0) << run.Output << run.Errors;
    RecordProperty("seconds", std::to_string(took));

    std::vector<std::string> lines = StageLines(run.Output);
    ASSERT_EQ(lines.size(), 3u) << run.Output;
    const std::regex format(
        R"(stage (\d+): (victory|defeat) kills=(\d+) gold=(\d+) mana=(\d+) seconds=(\d+\.\d) bought=(\S+))");
    int expectedStage = 1;
    for (const std::string& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, format)) << line;
        EXPECT_EQ(std::stoi(m[1].str()), expectedStage)
            << "a victory advances the stage, a defeat keeps it: " << line;
        EXPECT_GT(std::stoi(m[3].str()), 0) << "the missiles kill: " << line;
        EXPECT_GT(std::stod(m[6].str()), 2.0) << "the waves begin two seconds after ready: " << line;
        if (m[2].str() == "victory") ++expectedStage;
    }
    EXPECT_EQ(lines[0].rfind("stage 1: victory", 0), 0u) << lines[0];

    // The won stages were stored, with the gold and mana.
    engine::SqliteStore store(dataDir);
    ASSERT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("Stage", 1), expectedStage);
    EXPECT_GT(store.GetInt("Gold", 0), 0);
    EXPECT_TRUE(store.HasKey("Mana"));
}

struct StageLine {
    int Stage = 0;
    bool Won = false;
    int Gold = 0;
    std::string Bought;
};

std::vector<StageLine> ParseStageLines(const std::string& output) {
    const std::regex format(
        R"(stage (\d+): (victory|defeat) kills=\d+ gold=(\d+) mana=\d+ seconds=\S+ bought=(\S+))");
    std::vector<StageLine> parsed;
    for (const std::string& line : StageLines(output)) {
        std::smatch m;
        if (!std::regex_match(line, m, format)) continue;
        parsed.push_back({std::stoi(m[1].str()), m[2].str() == "victory", std::stoi(m[3].str()), m[4].str()});
    }
    return parsed;
}

// Each purchase of a stage line's bought= list was said once in the log, in the
// same order, between the previous stage's line and this one; and the bot
// opened the upgrade menu once before each stage.
void ExpectOneLogLinePerPurchase(const std::string& output) {
    std::map<std::string, std::string> longNames = {{"health", "max health"}};
    for (int s = 0; s < SKILL_COUNT; ++s) {
        Purchase spell;
        spell.Skill = static_cast<SkillEnum>(s);
        spell.Level = 1;
        std::string name = spell.Name();
        longNames[Spell(spell.Skill).BalanceKey] =
            name.substr(0, name.size() - std::string(" level 1").size());
    }
    std::vector<std::string> said;
    int menuVisits = 0;
    int stages = 0;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        size_t at = line.find("autoplay: buy ");
        if (at != std::string::npos) {
            std::string rest = line.substr(at + std::string("autoplay: buy ").size());
            said.push_back(rest.substr(0, rest.find(" for ")));
            continue;
        }
        if (line.find("autoplay: open Upgrades with ") != std::string::npos) ++menuVisits;
        if (line.rfind("stage ", 0) != 0) continue;
        ++stages;
        EXPECT_EQ(menuVisits, stages) << "one visit of the upgrade menu before each stage: " << line;
        std::string list = line.substr(line.find("bought=") + 7);
        std::vector<std::string> listed;
        if (list != "-") {
            std::istringstream items(list);
            for (std::string item; std::getline(items, item, ',');) {
                size_t colon = item.find(':');
                ASSERT_NE(colon, std::string::npos) << item;
                ASSERT_TRUE(longNames.count(item.substr(0, colon))) << item;
                listed.push_back(longNames[item.substr(0, colon)] + " level " + item.substr(colon + 1));
            }
        }
        EXPECT_EQ(said, listed) << "before " << line;
        said.clear();
    }
    EXPECT_GT(stages, 0);
}

// The stage where a bot that never spent lost again and again (archers from
// stage 5 on): buying between stages carries a fresh profile past it. Then the
// same profile goes on where it stopped, with its stage and its gold.
TEST_F(AutoplayProgram, PassesStageFiveOfAFreshProfileByBuyingAndGoesOnFromTheSavedProfile) {
    ProgramRun first =
        RunVelmora("--headless --autoplay --stages 7 --seed 2 --log --data-dir '" + dataDir.string() + "'",
                   dataDir.string() + ".err");
    ASSERT_EQ(first.ExitCode, 0) << first.Output << first.Errors;
    std::vector<StageLine> lines = ParseStageLines(first.Output);
    ASSERT_EQ(lines.size(), 7u) << first.Output;
    bool passedFive = false, boughtBefore = false;
    for (const StageLine& line : lines) {
        if (line.Stage == 5 && line.Won) passedFive = true;
        if (!passedFive && line.Bought != "-") boughtBefore = true;
    }
    EXPECT_TRUE(passedFive) << first.Output;
    EXPECT_TRUE(boughtBefore) << "nothing was bought on the way to stage 5:\n" << first.Output;
    EXPECT_NE(first.Output.find("autoplay: open Upgrades with "), std::string::npos);
    ExpectOneLogLinePerPurchase(first.Output);

    int stage = 0, gold = 0;
    {
        engine::SqliteStore store(dataDir);
        stage = store.GetInt("Stage", 1);
        gold = store.GetInt("Gold", 0);
    }
    const StageLine& last = lines.back();
    EXPECT_EQ(stage, last.Won ? last.Stage + 1 : last.Stage);

    ProgramRun again =
        RunVelmora("--headless --autoplay --stages 1 --seed 2 --log --data-dir '" + dataDir.string() + "'",
                   dataDir.string() + ".err");
    std::filesystem::remove(dataDir.string() + ".err");
    ASSERT_EQ(again.ExitCode, 0) << again.Output << again.Errors;
    std::vector<StageLine> next = ParseStageLines(again.Output);
    ASSERT_EQ(next.size(), 1u) << again.Output;
    EXPECT_EQ(next[0].Stage, stage) << again.Output;
    EXPECT_NE(again.Output.find("autoplay: open Upgrades with " + std::to_string(gold) + " gold"),
              std::string::npos)
        << "the saved gold " << gold << " is what the bot shops with:\n"
        << again.Output;
}

// The tags of a page open and close in order (void elements aside).
bool TagsBalance(const std::string& page, std::string& problem) {
    const std::set<std::string> voids = {"meta", "br", "hr", "img", "input", "link", "!DOCTYPE"};
    std::vector<std::string> open;
    const std::regex tag(R"(<(/?)([!A-Za-z][A-Za-z0-9]*)[^>]*?(/?)>)");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), tag); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        std::string name = m[2].str();
        if (voids.count(name) || m[3].length() > 0) continue;
        if (m[1].length() == 0) {
            open.push_back(name);
        } else if (open.empty() || open.back() != name) {
            problem =
                "</" + name + "> closes " + (open.empty() ? std::string("nothing") : "<" + open.back() + ">");
            return false;
        } else {
            open.pop_back();
        }
    }
    if (!open.empty()) problem = "<" + open.back() + "> is never closed";
    return open.empty();
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Three seeds, two processes at a time, each on its own stored profile: every
// child's stage lines come back and every stage is a row of the one page, whose
// plots draw the seeds' median and range.
TEST_F(AutoplayProgram, ReportOfThreeSeedsIsOneSelfContainedPageWithTheirPlotsAndStages) {
    std::filesystem::path profiles = dataDir / "profiles";
    std::filesystem::path page = dataDir / "report.html";
    std::filesystem::create_directories(dataDir);
    ProgramRun run = RunVelmora("--headless --autoplay --stages 2 --seed 7 --seeds 3 --jobs 2 --data-dir '" +
                                    profiles.string() + "' --report '" + page.string() + "'",
                                dataDir.string() + ".err");
    std::filesystem::remove(dataDir.string() + ".err");
    ASSERT_EQ(run.ExitCode, 0) << run.Output << run.Errors;

    std::ifstream in(page);
    std::string html((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u) << html.substr(0, 200);
    std::string problem;
    EXPECT_TRUE(TagsBalance(html, problem)) << problem;
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("src="), std::string::npos) << "nothing is loaded from outside";
    EXPECT_EQ(html.find("href="), std::string::npos);
    EXPECT_EQ(html.find("url("), std::string::npos);
    for (const char* plot : {"<svg id=\"stage-by-time\"", "<svg id=\"gold-by-stage\"",
                             "<svg id=\"health-by-stage\"", "<svg id=\"damage-by-stage\""})
        EXPECT_EQ(Count(html, plot), 1u) << plot;
    // Several seeds: a median line with its range band in each plot.
    EXPECT_GE(Count(html, "class=\"range\""), 3u);
    EXPECT_GE(Count(html, "class=\"median\""), 3u);

    // Each seed played in its own process on its own profile, and each of its
    // stage lines is a row of its table with the same result, kills and gold.
    const std::regex format(R"(seed (\d+): stage (\d+): (victory|defeat) kills=(\d+) gold=(\d+) .*)");
    std::map<int, int> linesOfSeed, reachedOfSeed;
    std::istringstream lines(run.Output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, format)) continue;
        int seed = std::stoi(m[1].str());
        ++linesOfSeed[seed];
        reachedOfSeed[seed] = std::stoi(m[2].str()) + (m[3].str() == "victory" ? 1 : 0);
        const std::string row =
            "<tr class=\"" + std::string(m[3].str() == "victory" ? "won" : "lost") + "\"><td>\\d+</td><td>" +
            m[2].str() + "</td><td>" + m[3].str() + "</td><td>[^<]*</td><td>[^<]*</td><td>" + m[4].str() +
            "</td>(<td>\\d+</td>){" + std::to_string(2 * KillTally::KINDS) + "}<td>" + m[5].str() + "</td>";
        EXPECT_TRUE(std::regex_search(html, std::regex(row))) << "no row for " << line;
    }
    EXPECT_EQ(linesOfSeed, (std::map<int, int>{{7, 2}, {8, 2}, {9, 2}})) << run.Output;
    EXPECT_EQ(Count(html, "<tr class=\"won\">") + Count(html, "<tr class=\"lost\">"), 6u);
    for (int seed : {7, 8, 9}) {
        EXPECT_NE(html.find("seed " + std::to_string(seed) + ": 2 stages played"), std::string::npos);
        std::filesystem::path own = profiles / ("seed-" + std::to_string(seed));
        ASSERT_TRUE(std::filesystem::exists(own)) << own;
        engine::SqliteStore store(own);
        EXPECT_EQ(store.GetInt("Stage", 1), reachedOfSeed[seed]) << "seed " << seed;
    }
}

// A profile that has bought the fireball and the bolt fall: the bot casts both,
// through the HUD's buttons and the play field like a player. The bolt waits for
// a crowd at the crystal, and on the first stages the missiles keep every enemy
// away from it: stage 4, with a crystal strong enough to hold it.
TEST(AutoplayBot, ThrowsFireballsSpearsAndCallsTheBoltFallOnceTheyAreBought) {
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("SpellDamage_1", 1);
    store->SetInt("SpellDamage_2", 1);
    store->SetInt("SpellDamage_3", 1);
    store->SetInt(profile_keys::STAGE, 4);
    store->SetInt(profile_keys::MAX_HP_LEVEL, 6);
    GameApp app(GameAppSettings{.Seed = 5}, std::move(store));
    ASSERT_TRUE(app.Boot());
    std::set<std::string> flown;
    app.World().BeforeFrame.push_back([&flown](engine::World& world) {
        engine::GameObject* pooled = world.Find("PoolObjectsHolder");
        if (!pooled) return;
        for (ProjectileScript* projectile : pooled->GetComponentsInChildren<ProjectileScript>())
            if (projectile->InFlight()) flown.insert(projectile->GetGameObject().Name());
        if (!pooled->GetComponentsInChildren<GroundTraceProjectile>().empty()) flown.insert("spearhead");
    });
    Autoplay bot(app, AutoplaySettings{.Stages = 1});
    std::ostringstream out, err;
    ASSERT_EQ(bot.Run(out, err), 0) << err.str();
    ASSERT_TRUE(bot.LastResult());
    EXPECT_TRUE(bot.LastResult()->Won) << out.str();
    EXPECT_TRUE(flown.count("Fireball")) << "no fireball was thrown";
    EXPECT_TRUE(flown.count("Bolt")) << "no bolt fell";
    EXPECT_TRUE(flown.count("spearhead")) << "no spear was launched";
    // The kills are credited to the spells that made them, and add up to the stage's.
    ASSERT_EQ(bot.Records().size(), 1u);
    const StageRecord& record = bot.Records().front();
    int credited = 0;
    for (int kills : record.KillsBySpell)
        credited += kills;
    // (A creature the tally never saw alive, killed in the frame it came, is not credited.)
    EXPECT_LE(credited, record.Kills);
    EXPECT_GE(credited, record.Kills * 9 / 10);
    EXPECT_GT(record.KillsBySpell[static_cast<size_t>(SkillEnum::MagicMissile)], 0);
    // Every spell that was cast dealt damage, counted where it landed; the damage
    // is the health taken, so a stage's is at least what its kills had to lose
    // (every creature has one point at least) and each spell's is whole blows.
    for (SkillEnum spell :
         {SkillEnum::MagicMissile, SkillEnum::FireBall, SkillEnum::MagicSpear, SkillEnum::BoltFall})
        EXPECT_GT(record.DamageBySpell[static_cast<size_t>(spell)], 0) << static_cast<int>(spell);
    int dealt = 0;
    for (int damage : record.DamageBySpell)
        dealt += damage;
    EXPECT_GE(dealt, record.Kills);
}

// By touch the bot plays the same game as with the mouse: the same stages, its
// fireballs and spears held and dragged by a finger, every chest of the summary
// opened by a tap, and not one press of a mouse button.
TEST(AutoplayBot, ByTouchPlaysTheSameStagesAndOpensTheChestsWithoutTheMouse) {
    struct Played {
        std::string Lines;
        int MousePresses = 0, Touches = 0, ChestsOpened = 0, ChestTaps = 0;
    };
    auto play = [](InputModeEnum input) {
        Played played;
        auto store = std::make_unique<engine::MemoryStore>();
        for (int s = 1; s < SKILL_COUNT; ++s)
            store->SetInt("SpellDamage_" + std::to_string(s), 1);
        GameApp app(GameAppSettings{.Seed = 4}, std::move(store));
        EXPECT_TRUE(app.Boot());
        engine::Handle<UIChest> lastOpened;
        app.World().BeforeFrame.push_back([&](engine::World& world) {
            const engine::InputState& state = world.GetInput();
            for (auto button :
                 {engine::MouseButton::Left, engine::MouseButton::Right, engine::MouseButton::Middle})
                played.MousePresses += state.GetMouseButtonDown(button) ? 1 : 0;
            for (const engine::Touch& touch : state.Touches())
                played.Touches += touch.phase == engine::TouchPhase::Began ? 1 : 0;
            engine::GameObject* object = world.Find("GameController");
            GameController* flow = object ? object->GetComponent<GameController>() : nullptr;
            UIHolder* ui = flow ? flow->UI.Get() : nullptr;
            GameOverSummaryScript* summary = ui ? ui->GameOverSummaryScript.Get() : nullptr;
            if (summary && summary->SelectedChest && !(summary->SelectedChest == lastOpened)) {
                lastOpened = summary->SelectedChest;
                ++played.ChestsOpened;
            }
        });
        engine::LogCapture log;
        // A chest that does not open is a stuck game, not a long wait.
        Autoplay bot(app, AutoplaySettings{.Stages = 3, .StuckSeconds = 300.0, .Input = input});
        std::ostringstream out, err;
        EXPECT_EQ(bot.Run(out, err), 0) << err.str();
        played.Lines = out.str();
        played.ChestTaps = static_cast<int>(
            std::count(log.Lines().begin(), log.Lines().end(), std::string("autoplay: open a chest")));
        return played;
    };
    Played touch = play(InputModeEnum::Touch);
    Played mouse = play(InputModeEnum::Mouse);
    EXPECT_EQ(touch.Lines, mouse.Lines);
    EXPECT_NE(touch.Lines.find("stage 3: "), std::string::npos) << touch.Lines;
    EXPECT_EQ(touch.MousePresses, 0);
    EXPECT_GT(touch.Touches, 100);
    EXPECT_EQ(mouse.Touches, 0);
    EXPECT_GT(touch.ChestTaps, 0) << "the won stages drop chests";
    EXPECT_EQ(touch.ChestsOpened, touch.ChestTaps) << "each tap on a chest opened it";
    EXPECT_EQ(mouse.ChestsOpened, mouse.ChestTaps);
}

// Between stages the bot goes through the menus' own buttons: it claims and
// selects a complete skin set, combines a full set of fragments and spends its
// gold by the policy, and says each choice in the log.
TEST(AutoplayBot, ClaimsASkinCombinesFragmentsAndBuysThroughTheMenus) {
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("Gold", 3000);
    store->SetInt("SpellCardFragments_0", 100);
    const auto skin = static_cast<MagicMissileSkinsEnum>(1);
    store->SetInt("MagicMissileSkinCards_1", SkinStore().GetSkin(skin).CardsRequired);
    engine::MemoryStore* profile = store.get();
    GameApp app(GameAppSettings{.Seed = 6}, std::move(store));
    ASSERT_TRUE(app.Boot());
    engine::LogCapture log;
    Autoplay bot(app, AutoplaySettings{.Stages = 1});
    std::ostringstream out, err;
    ASSERT_EQ(bot.Run(out, err), 0) << err.str();

    auto said = [&log](const std::string& start) {
        for (const std::string& line : log.Lines())
            if (line.rfind(start, 0) == 0) return true;
        return false;
    };
    std::string choices;
    for (const std::string& line : log.Lines())
        if (line.rfind("autoplay: ", 0) == 0) choices += line + "\n";
    EXPECT_TRUE(said("autoplay: claim the complete set of the skin")) << out.str() << choices;
    EXPECT_TRUE(said("autoplay: select the skin"));
    EXPECT_EQ(profile->GetInt("MagicMissileSkin", 0), 1);
    EXPECT_TRUE(said("autoplay: combine 100 magic missile fragments into a bonus"));
    EXPECT_EQ(profile->GetInt("SpellBonusUnlock_0", 0), 1);
    EXPECT_TRUE(said("autoplay: buy ")) << choices;
    ASSERT_EQ(bot.Records().size(), 1u);
    const StageRecord& record = bot.Records().front();
    EXPECT_FALSE(record.Purchases.empty());
    EXPECT_GT(record.GoldSpent, 0);
    EXPECT_NE(out.str().find("bought=" + record.Purchases), std::string::npos) << out.str();
}

// What stands in the way of the upgrade menu's buttons for its first frames.
enum class ObstacleEnum { None, GlassPane, NotInteractable, SwitchedOff };

// Puts the obstacle on (or takes it off) the open upgrade menu: a pane with
// nothing on it laid over the whole menu, every button made dead, or the
// purchase buttons switched off. Each is lifted back to what it was.
class MenuObstacle {
public:
    explicit MenuObstacle(ObstacleEnum kind) : kind(kind) {}

    void Set(engine::World& world, UpgradeMenuController& menu, bool on) {
        if (on == placed && kind != ObstacleEnum::NotInteractable) return;
        if (!on && !placed) return;
        placed = on;
        switch (kind) {
            case ObstacleEnum::None:
                break;
            case ObstacleEnum::GlassPane:
                if (!pane) {
                    pane = world.CreateGameObject("GlassPane", &menu.GetGameObject().GetTransform());
                    pane->AddComponent<engine::RectTransform>()->Stretch();
                    pane->AddComponent<engine::Image>()->Color = {0.f, 0.f, 0.f, 0.f};
                }
                pane->GetTransform().SetAsLastSibling();
                pane->SetActive(on);
                break;
            case ObstacleEnum::NotInteractable:
                // Cards are made and shown as the menu opens: kill what turns up too.
                if (on)
                    for (engine::Button* button :
                         menu.GetGameObject().GetComponentsInChildren<engine::Button>(true))
                        if (button->Interactable()) {
                            button->SetInteractable(false);
                            deadButtons.push_back(engine::Handle<engine::Button>(button));
                        }
                if (!on)
                    for (auto& button : deadButtons)
                        if (button) button->SetInteractable(true);
                break;
            case ObstacleEnum::SwitchedOff:
                if (on) {
                    hidden.clear();
                    std::vector<engine::GameObject*> buttons;
                    if (menu.HealthUpgradeButton)
                        buttons.push_back(&menu.HealthUpgradeButton->GetGameObject());
                    for (auto& card : menu.SpellCards)
                        if (card && card->UpgradeButton)
                            buttons.push_back(&card->UpgradeButton->GetGameObject());
                    for (engine::GameObject* button : buttons)
                        if (button->ActiveSelf())
                            hidden.push_back(engine::Handle<engine::GameObject>(button));
                }
                for (auto& button : hidden)
                    if (button) button->SetActive(!on);
                break;
        }
    }

private:
    ObstacleEnum kind;
    bool placed = false;
    engine::GameObject* pane = nullptr;
    std::vector<engine::Handle<engine::Button>> deadButtons;
    std::vector<engine::Handle<engine::GameObject>> hidden;
};

struct ObstacleCase {
    const char* Name;
    ObstacleEnum Kind;
};

void PrintTo(const ObstacleCase& c, std::ostream* os) {
    *os << c.Name;
}

class AutoplayMenuObstacle : public ::testing::TestWithParam<ObstacleCase> {};

// The bot buys the way a person does: while a pane lies over the upgrade menu,
// its buttons are dead or switched off, nothing is bought; once they can be
// pressed again it buys. Without an obstacle it buys well within that time.
TEST_P(AutoplayMenuObstacle, BuysOnlyThroughButtonsAPersonCouldPress) {
    constexpr int OBSTRUCTED_FRAMES = 300;
    constexpr int GOLD = 3000;
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("Gold", GOLD);
    engine::MemoryStore* profile = store.get();
    GameApp app(GameAppSettings{.Seed = 9}, std::move(store));
    ASSERT_TRUE(app.Boot());

    MenuObstacle obstacle(GetParam().Kind);
    int openFrames = 0;
    int firstSpendFrame = -1;
    int goldSpentWhileBlocked = 0;
    app.World().BeforeFrame.push_back([&](engine::World& world) {
        engine::GameObject* object = world.Find("GameController");
        auto* flow = object ? object->GetComponent<GameController>() : nullptr;
        UpgradeMenuController* menu = flow ? flow->UpgradeMenuController.Get() : nullptr;
        if (!menu || !menu->GetGameObject().ActiveInHierarchy()) return;
        bool blocked = openFrames < OBSTRUCTED_FRAMES;
        int gold = profile->GetInt("Gold", 0);
        if (gold < GOLD && firstSpendFrame < 0) firstSpendFrame = openFrames;
        if (blocked) goldSpentWhileBlocked = std::max(goldSpentWhileBlocked, GOLD - gold);
        obstacle.Set(world, *menu, blocked);
        ++openFrames;
    });
    Autoplay bot(app, AutoplaySettings{.Stages = 1, .MaxFrames = 4000});
    std::ostringstream out, err;
    ASSERT_EQ(bot.Run(out, err), 0) << err.str();

    ASSERT_GE(firstSpendFrame, 0) << "nothing was bought in " << openFrames << " frames of the open menu";
    if (GetParam().Kind == ObstacleEnum::None) {
        EXPECT_LT(firstSpendFrame, OBSTRUCTED_FRAMES);
    } else {
        EXPECT_EQ(goldSpentWhileBlocked, 0);
        EXPECT_GE(firstSpendFrame, OBSTRUCTED_FRAMES);
    }
}

INSTANTIATE_TEST_SUITE_P(Obstacles, AutoplayMenuObstacle,
                         ::testing::Values(ObstacleCase{"NothingInTheWay", ObstacleEnum::None},
                                           ObstacleCase{"GlassPaneOverTheMenu", ObstacleEnum::GlassPane},
                                           ObstacleCase{"DeadButtons", ObstacleEnum::NotInteractable},
                                           ObstacleCase{"PurchaseButtonsSwitchedOff",
                                                        ObstacleEnum::SwitchedOff}),
                         [](const ::testing::TestParamInfo<ObstacleCase>& info) { return info.param.Name; });

// The menu opens on the page it was left on, and its arrows do not wrap round:
// from the last page the bot turns left to reach the magic missile's card.
TEST(AutoplayBot, TurnsBackToTheFirstPageWhenTheMenuWasLeftOnTheLast) {
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt("Gold", 3000);
    GameApp app(GameAppSettings{.Seed = 9}, std::move(store));
    ASSERT_TRUE(app.Boot());
    bool leftOnLastPage = false;
    app.World().BeforeFrame.push_back([&](engine::World& world) {
        engine::GameObject* object = world.Find("GameController");
        auto* flow = object ? object->GetComponent<GameController>() : nullptr;
        UpgradeMenuController* menu = flow ? flow->UpgradeMenuController.Get() : nullptr;
        if (leftOnLastPage || !menu || menu->GetGameObject().ActiveInHierarchy()) return;
        menu->Tab = static_cast<UpgradeMenuTabEnum>(menu->Tabs.size() - 1);
        leftOnLastPage = true;
    });
    engine::LogCapture log;
    Autoplay bot(app, AutoplaySettings{.Stages = 1, .MaxFrames = 4000});
    std::ostringstream out, err;
    ASSERT_EQ(bot.Run(out, err), 0) << err.str();
    ASSERT_TRUE(leftOnLastPage);
    bool turnedLeft = false, boughtMissile = false;
    for (const std::string& line : log.Lines()) {
        if (line == "autoplay: turn the page left") turnedLeft = true;
        if (line.rfind("autoplay: buy magic missile level ", 0) == 0) boughtMissile = true;
    }
    EXPECT_TRUE(turnedLeft);
    EXPECT_TRUE(boughtMissile);
}

TEST(AutoplayBot, GivesUpOnAGameThatMakesNoProgress) {
    GameApp app(GameAppSettings{.Seed = 5}, std::make_unique<engine::MemoryStore>());
    ASSERT_TRUE(app.Boot());
    // Far shorter than a stage lasts: the wait for its outcome trips the guard.
    Autoplay bot(app, AutoplaySettings{.Stages = 1, .StuckSeconds = 8.0});
    std::ostringstream out, err;
    EXPECT_EQ(bot.Run(out, err), 1);
    // No stage was finished, so no result line may appear; the error text alone says what the bot
    // was waiting for.
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("stuck"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("the stage's outcome"), std::string::npos) << err.str();
    EXPECT_EQ(bot.StagesPlayed(), 0);
}

}  // namespace
}  // namespace velmora
