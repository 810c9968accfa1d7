#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/storage/SaveTransaction.h"
#include "engine/storage/SaveWriter.h"
#include "support/TempDir.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using engine::SaveFiles::FileOps;
using engine::SaveFiles::StagedFile;
using testsupport::ReadFile;
using testsupport::WriteFile;

struct Killed : std::runtime_error {
    Killed() : std::runtime_error("killed") {}
};

// The system's calls until step `killAt` (counted from 0), where the process "dies":
// a write is cut halfway, a rename or removal never happens.
class KillingOps final : public FileOps {
public:
    explicit KillingOps(int killAt) : killAt_(killAt) {}
    int steps = 0;

    int WriteSynced(const fs::path& p, std::span<const std::uint8_t> bytes) override {
        if (Due()) {
            engine::SaveFiles::SystemFileOps().WriteSynced(p, bytes.first(bytes.size() / 2));
            throw Killed();
        }
        return engine::SaveFiles::SystemFileOps().WriteSynced(p, bytes);
    }
    int Rename(const fs::path& from, const fs::path& to) override {
        if (Due()) throw Killed();
        return engine::SaveFiles::SystemFileOps().Rename(from, to);
    }
    int Remove(const fs::path& p) override {
        if (Due()) throw Killed();
        return engine::SaveFiles::SystemFileOps().Remove(p);
    }
    int SyncFolder(const fs::path& f) override {
        if (Due()) throw Killed();
        return engine::SaveFiles::SystemFileOps().SyncFolder(f);
    }

private:
    bool Due() { return steps++ == killAt_; }
    int killAt_;
};

// One step answers with an error instead of doing its work.
class FailingOps final : public FileOps {
public:
    FailingOps(int failAt, int err) : failAt_(failAt), err_(err) {}
    int WriteSynced(const fs::path& p, std::span<const std::uint8_t> b) override {
        return Due() ? err_ : engine::SaveFiles::SystemFileOps().WriteSynced(p, b);
    }
    int Rename(const fs::path& a, const fs::path& b) override {
        return Due() ? err_ : engine::SaveFiles::SystemFileOps().Rename(a, b);
    }
    int Remove(const fs::path& p) override { return Due() ? err_ : engine::SaveFiles::SystemFileOps().Remove(p); }
    int SyncFolder(const fs::path& f) override {
        return Due() ? err_ : engine::SaveFiles::SystemFileOps().SyncFolder(f);
    }

private:
    bool Due() { return steps_++ == failAt_; }
    int steps_ = 0;
    int failAt_;
    int err_;
};

std::vector<StagedFile> SavePoint(const std::string& tag) {
    std::vector<StagedFile> files;
    for (const char* name : {"Player.meta", "_gameData.meta", "PurchasedItems.meta"})
        files.push_back({name, std::vector<std::uint8_t>(tag.begin(), tag.end())});
    // Of another length each time, so a cut file cannot pass for a whole one.
    files.back().bytes.insert(files.back().bytes.end(), 100 + tag.size(), '#');
    return files;
}

std::string Content(const StagedFile& f) { return std::string(f.bytes.begin(), f.bytes.end()); }

// Which save point the folder's three files are from: "A", "B", or "mixed".
std::string SavePointIn(const fs::path& dir) {
    const auto a = SavePoint("A"), b = SavePoint("B");
    bool allA = true, allB = true;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string now = fs::exists(dir / a[i].name) ? ReadFile(dir / a[i].name) : "(missing)";
        allA = allA && now == Content(a[i]);
        allB = allB && now == Content(b[i]);
    }
    return allA ? "A" : allB ? "B" : "mixed";
}

std::vector<std::string> Leftovers(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (!name.ends_with(".meta")) out.push_back(name);
    }
    return out;
}

// A kill at every step of a three-file save, each write also cut halfway: after the
// restart's recovery the folder holds one save point whole, and only the kills after
// the journal became current give the new one.
TEST(SaveTransactionTest, AKillAtAnyStepLeavesOneSavePointAfterRecovery) {
    KillingOps counter(-1);
    {
        testsupport::TempDir dir;
        ASSERT_TRUE(engine::SaveFiles::CommitFiles(dir.path(), SavePoint("B"), counter).ok);
    }
    const int steps = counter.steps;
    ASSERT_GE(steps, 9);  // three writes, the journal, three renames, the syncs
    int newOnes = 0;
    for (int killAt = 0; killAt < steps; ++killAt) {
        SCOPED_TRACE("killed at step " + std::to_string(killAt));
        testsupport::TempDir dir;
        ASSERT_TRUE(engine::SaveFiles::CommitFiles(dir.path(), SavePoint("A")).ok);
        KillingOps ops(killAt);
        EXPECT_THROW(engine::SaveFiles::CommitFiles(dir.path(), SavePoint("B"), ops), Killed);

        const auto recovered = engine::SaveFiles::RecoverSave(dir.path());
        EXPECT_TRUE(recovered.ok) << recovered.error;
        const std::string point = SavePointIn(dir.path());
        EXPECT_NE(point, "mixed");
        newOnes += point == "B";
        EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{}) << "journal and staged files are gone";
        // Recovery is done: a second start changes nothing.
        EXPECT_TRUE(engine::SaveFiles::RecoverSave(dir.path()).notes.empty());
        EXPECT_EQ(SavePointIn(dir.path()), point);
    }
    EXPECT_GT(newOnes, 0);
    EXPECT_LT(newOnes, steps);
}

// A save that fails with an error (full disk, a folder in the way) before its commit
// point leaves the current files and no staged ones; the next save goes through.
TEST(SaveTransactionTest, AFailedSaveLeavesTheCurrentFilesAlone) {
    struct Case {
        const char* name;
        int failAt;
    };
    const Case cases[] = {{"first write", 0}, {"third write", 2}, {"folder sync", 3}, {"journal write", 4},
                          {"journal rename", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        ASSERT_TRUE(engine::SaveFiles::CommitFiles(dir.path(), SavePoint("A")).ok);
        // The first steps are the recovery's folder look, which makes no call: step 0 is the first write.
        FailingOps ops(c.failAt, ENOSPC);
        const auto out = engine::SaveFiles::CommitFiles(dir.path(), SavePoint("B"), ops);
        EXPECT_FALSE(out.ok);
        EXPECT_NE(out.error.find("No space left on device"), std::string::npos) << out.error;
        EXPECT_EQ(SavePointIn(dir.path()), "A");
        EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
        EXPECT_TRUE(engine::SaveFiles::CommitFiles(dir.path(), SavePoint("B")).ok);
        EXPECT_EQ(SavePointIn(dir.path()), "B");
    }

    testsupport::TempDir dir;
    ASSERT_TRUE(engine::SaveFiles::CommitFiles(dir.path(), SavePoint("A")).ok);
    fs::remove(dir / "_gameData.meta");
    fs::create_directories(dir / "_gameData.meta" / "x");
    const auto out = engine::SaveFiles::CommitFiles(dir.path(), SavePoint("B"));
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.error.find("a folder is in the way"), std::string::npos) << out.error;
    EXPECT_EQ(ReadFile(dir / "Player.meta"), Content(SavePoint("A")[0])) << "nothing was made current";
}

// Journals that are not a commit (cut short, not ours) drop their save; a journal whose
// files are gone cannot be finished and says so.
TEST(SaveTransactionTest, RecoveryDropsWhatWasNeverCommitted) {
    const auto b = SavePoint("B");
    struct Case {
        const char* name;
        std::string journal;  // empty: none
        bool ok;
        std::string point;
    };
    const std::string whole = "sortline save journal 1\n" + std::to_string(b[0].bytes.size()) + " " +
                              [&] {
                                  char hex[17];
                                  std::snprintf(hex, sizeof hex, "%016llx",
                                                static_cast<unsigned long long>(engine::SaveFiles::Checksum(b[0].bytes)));
                                  return std::string(hex);
                              }() +
                              " Player.meta\nend 1\n";
    const Case cases[] = {
        {"no journal", "", true, "A"},
        {"journal cut short", whole.substr(0, whole.size() - 3), true, "A"},
        {"journal of something else", "hello\n", true, "A"},
        {"whole journal", whole, true, "mixed"},  // only Player.meta was in that save
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        ASSERT_TRUE(engine::SaveFiles::CommitFiles(dir.path(), SavePoint("A")).ok);
        for (const StagedFile& f : b) WriteFile(dir / (f.name + ".pending"), Content(f));
        if (!c.journal.empty()) WriteFile(dir / "save.journal", c.journal);
        const auto out = engine::SaveFiles::RecoverSave(dir.path());
        EXPECT_EQ(out.ok, c.ok) << out.error;
        EXPECT_EQ(SavePointIn(dir.path()), c.point);
        if (c.point == "mixed") {
            EXPECT_EQ(ReadFile(dir / "Player.meta"), Content(b[0]));
        }
        EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
        EXPECT_EQ(out.notes.size(), 1u);
    }

    testsupport::TempDir dir;
    ASSERT_TRUE(engine::SaveFiles::CommitFiles(dir.path(), SavePoint("A")).ok);
    WriteFile(dir / "save.journal", whole);  // its staged Player.meta is gone, the current one is older
    const auto out = engine::SaveFiles::RecoverSave(dir.path());
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.error.find("could not be finished"), std::string::npos) << out.error;
    EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{}) << "later saves are not blocked";
    EXPECT_TRUE(engine::SaveFiles::CommitFiles(dir.path(), SavePoint("B")).ok);
}

// The worker writes saves in the order they were handed over: the last one lands.
TEST(SaveWriterTest, SavesLandInOrderAndEachGetsItsOutcome) {
    testsupport::TempDir dir;
    auto& writer = engine::SaveWriter::Get();
    std::vector<engine::SaveWriter::Ticket> tickets;
    for (int i = 0; i < 20; ++i) {
        const std::string text = "save " + std::to_string(i);
        tickets.push_back(writer.Submit(dir.path(), {{"Player.meta", std::vector<std::uint8_t>(text.begin(), text.end())}}));
    }
    tickets.push_back(writer.Submit(dir.path() / "missing", {{"Player.meta", {1, 2, 3}}}));
    for (std::size_t i = 0; i + 1 < tickets.size(); ++i) EXPECT_TRUE(writer.Collect(tickets[i]).ok) << i;
    const auto failed = writer.Collect(tickets.back());
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.error.find("missing"), std::string::npos) << failed.error;
    EXPECT_EQ(ReadFile(dir / "Player.meta"), "save 19");
    EXPECT_FALSE(writer.TryCollect(tickets[0])) << "an outcome is collected once";
}

}  // namespace
}  // namespace test
