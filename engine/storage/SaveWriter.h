#pragma once
// The one writer of save files: the main thread encodes a save and hands its bytes
// over; a worker thread commits them (SaveFiles::CommitFiles) one save after another,
// in the order they were handed over, so a save asked for while another is being
// written waits its turn and the last one handed over is the last one on disk.
// The worker owns nothing but the bytes it was given.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/storage/SaveTransaction.h"

namespace engine {

class SaveWriter {
public:
    using Ticket = std::uint64_t;

    static SaveWriter& Get();
    ~SaveWriter();

    // Hands one save over and returns at once; collect its outcome with the ticket.
    Ticket Submit(std::filesystem::path folder, std::vector<SaveFiles::StagedFile> files);
    // The outcome once the save is on disk (taken: a second call gives nothing).
    std::optional<SaveFiles::Outcome> TryCollect(Ticket ticket);
    bool Done(Ticket ticket);
    // Waits for the save's outcome.
    SaveFiles::Outcome Collect(Ticket ticket);
    // Waits until every save handed over so far is on disk; outcomes stay for collecting.
    void WaitIdle();

    // Tests: the file operations of the saves handed over from now on (null: the system's).
    void SetFileOps(SaveFiles::FileOps* ops);

private:
    SaveWriter() = default;
    struct Job {
        Ticket ticket;
        std::filesystem::path folder;
        std::vector<SaveFiles::StagedFile> files;
        SaveFiles::FileOps* ops;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<Job> queue_;
    std::map<Ticket, SaveFiles::Outcome> outcomes_;
    Ticket next_ = 1;
    Ticket writing_ = 0;  // the save the worker holds, 0 for none
    bool stop_ = false;
    SaveFiles::FileOps* ops_ = nullptr;
    std::thread thread_;
};

}  // namespace engine
