// The first day played by the real game, killed with SIGKILL at instants drawn from a
// fixed seed, then started again: every restart reaches the game world, and what it
// finds agrees (the profile's cash and XP with the warehouse bought and the
// submissions judged, the rack shelves with the racks of the bought items).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/ItemSavingProps.h"
#include "core/PlayerData.h"
#include "core/SerializationManager.h"
#include "engine/core/Debug.h"
#include "engine/storage/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/TempDir.h"
#include "warehouse/WarehouseManager.h"

extern char** environ;

namespace {

#ifdef SORTLINE_MAIN_JOB
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKills = 50;
constexpr int kAtOnce = 5;
// The first day's starting profile, the warehouse's price and its XP.
constexpr long kStartCash = 6000;
constexpr long kStartXp = 10;
constexpr long kWarehousePrice = 1500;
constexpr long kPurchaseXp = 20;

// A child `sortline` with its output in `log`.
class Child {
public:
    Child(const std::vector<std::string>& args, const fs::path& log) {
        std::vector<char*> argv;
        std::vector<std::string> all = {SORTLINE_MAIN_JOB};
        all.insert(all.end(), args.begin(), args.end());
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    bool started() const { return pid_ > 0; }
    // Never with a pid of -1 or 0: that would signal every process, or the test's group.
    void Kill() {
        if (pid_ > 0 && !status_) ::kill(pid_, SIGKILL);
    }
    // The exit code, or 128 + the signal; -1 for a child that never started.
    int Wait() {
        if (pid_ <= 0) return -1;
        if (status_) return *status_;
        int st = 0;
        while (::waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
        }
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return *status_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

std::vector<std::string> FirstDay(const fs::path& data) {
    return {"--headless", "--scenario", std::string(SORTLINE_SOURCE_DIR) + "/scenarios/first-day", "--seed", "1",
            "--data-dir", data.string()};
}
// The main job up to the live game world, then stopped (which saves again).
std::vector<std::string> Restart(const fs::path& data) {
    return {"--headless", "--data-dir", data.string(), "--frames", "400"};
}

// What disagrees in the records and preferences of `data`; empty when they agree.
std::string Disagreement(const fs::path& data, int* boughtSeen = nullptr) {
    engine::Application::SetPersistentDataPath(data.string());
    engine::PlayerPrefs::Reload();
    engine::LogCapture quiet;
    using game::SerializationManager;
    const auto player = SerializationManager::LoadFile<game::PlayerData>("Player");
    if (!player) return "no profile";
    const auto warehouse = SerializationManager::LoadFile<game::WarehouseSavableData>("_WarehouseData");
    const auto bought = SerializationManager::LoadFile<game::PurchasedItemsData>("PurchasedItems");
    std::string why;
    // The day's money and XP move at the warehouse's purchase and at the gates, and the
    // warehouse record counts both (no level is reached within the day).
    const bool purchased = warehouse && warehouse->isWarehousePurchased;
    if (boughtSeen) *boughtSeen += purchased;
    const long right = warehouse ? warehouse->allTimeValidSubmission : 0;
    const long wrong = warehouse ? warehouse->allTimeInvalidSubmission : 0;
    const long cash = kStartCash - (purchased ? kWarehousePrice : 0) + 5 * right - 2 * wrong;
    const long xp = kStartXp + (purchased ? kPurchaseXp : 0) + 2 * right;
    if (player->playerCash != cash || player->playerXP != xp)
        why += "profile has $" + std::to_string(player->playerCash) + " and " + std::to_string(player->playerXP) +
               " XP, the warehouse record (bought " + std::to_string(purchased) + ", " + std::to_string(right) +
               " right, " + std::to_string(wrong) + " wrong) says $" + std::to_string(cash) + " and " +
               std::to_string(xp) + " XP; ";
    // Shelves only of racks the bought items hold, and the counter above them.
    std::set<int> racks;
    if (bought)
        for (const auto& r : bought->savedItems)
            if (r && r->rackId > 0) racks.insert(r->rackId);
    for (const std::string& key : engine::PlayerPrefs::KeysWithPrefix("Sortline:SHELF:")) {
        const std::string id = key.substr(std::string("Sortline:SHELF:").size(), key.find(':', 15) - 15);
        if (id != "RackUNK" && !racks.count(std::atoi(id.c_str()))) why += "shelf of no rack: " + key + "; ";
    }
    if (!racks.empty() && engine::PlayerPrefs::GetInt(game::WarehouseManager::NextIdKey, 1) <= *racks.rbegin())
        why += "rack id counter not above the racks; ";
    for (const char* left : {"save.journal", "save.journal.tmp"})
        if (fs::exists(data / "Quillane" / left)) why += std::string(left) + " left; ";
    return why;
}

std::string Tail(const fs::path& log) {
    const std::string text = testsupport::ReadFile(log);
    return text.size() > 1500 ? text.substr(text.size() - 1500) : text;
}

TEST(KillRestartTest, TheFirstDayKilledAtRandomInstantsRestartsInAgreement) {
    testsupport::TempDir root("sortline-kill");
    const std::string previous = engine::Application::persistentDataPath();

    // A whole day first: how long one takes here, and that its end agrees too.
    const auto start = Clock::now();
    {
        Child whole(FirstDay(root / "whole"), root / "whole.log");
        ASSERT_TRUE(whole.started());
        ASSERT_EQ(whole.Wait(), 0) << Tail(root / "whole.log");
    }
    const double daySeconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_EQ(Disagreement(root / "whole"), "");

    // The instants, drawn in the kills' order; then five kills at a time, each slot going
    // on to its next one as soon as its restart is checked, so none waits for the
    // others' later instants. Each child is killed that long after its own start.
    std::mt19937 random(26);
    std::uniform_real_distribution<double> instant(0.0, daySeconds);
    std::vector<double> killAfter(kKills);
    for (double& t : killAfter) t = instant(random);
    std::mutex checking;  // the records are read through the engine's one data folder
    int boughtSeen = 0;
    auto slot = [&](int first) {
        for (int i = first; i < kKills; i += kAtOnce) {
            const fs::path data = root / ("kill-" + std::to_string(i));
            const fs::path log = root / ("kill-" + std::to_string(i) + ".log");
            SCOPED_TRACE(data.filename().string() + " killed after " + std::to_string(killAfter[i]) + " s");
            {
                Child day(FirstDay(data), log);
                ASSERT_TRUE(day.started());
                std::this_thread::sleep_for(std::chrono::duration<double>(killAfter[i]));
                day.Kill();
                day.Wait();
            }
            if (!fs::exists(data)) continue;  // killed before it made its folder
            // Killed before the day's starting profile was written: the restart begins a
            // new player's profile, which the day's figures do not describe.
            bool begun = false;
            {
                const std::lock_guard<std::mutex> lock(checking);
                engine::Application::SetPersistentDataPath(data.string());
                begun = fs::exists(game::SerializationManager::CurrentPath("Player"));
            }
            const fs::path restartLog = log.string() + ".restart";
            Child restart(Restart(data), restartLog);
            ASSERT_TRUE(restart.started());
            EXPECT_EQ(restart.Wait(), 0) << Tail(restartLog);
            const std::string out = testsupport::ReadFile(restartLog);
            EXPECT_NE(out.find("game started: HUD live"), std::string::npos) << Tail(restartLog);
            const std::lock_guard<std::mutex> lock(checking);
            if (begun) {
                EXPECT_EQ(Disagreement(data, &boughtSeen), "");
            }
        }
    };
    std::vector<std::thread> slots;
    for (int s = 0; s < kAtOnce; ++s) slots.emplace_back(slot, s);
    for (std::thread& t : slots) t.join();
    EXPECT_GT(boughtSeen, 0) << "no restart found the warehouse bought: the kills came too early to test much";
    engine::Application::SetPersistentDataPath(previous);
    engine::PlayerPrefs::Reload();
}
#endif

}  // namespace
