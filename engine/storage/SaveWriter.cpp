#include "engine/storage/SaveWriter.h"

#include <exception>
#include <utility>

namespace engine {
namespace {

// The files the main thread left to encode here, from the snapshots they own.
SaveFiles::Outcome EncodeLateFiles(std::vector<SaveFiles::StagedFile>& files) {
    for (SaveFiles::StagedFile& f : files) {
        if (!f.encode) continue;
        f.bytes = f.encode();
        f.encode = nullptr;  // the snapshot goes as soon as it is encoded
        if (f.bytes.empty()) return SaveFiles::Outcome{false, "Cannot encode " + f.name + "; nothing of this save was written", {}};
    }
    return {};
}

}  // namespace

SaveWriter& SaveWriter::Get() {
    // Made first, so it outlives the writer that uses it at exit.
    SaveFiles::SystemFileOps();
    static SaveWriter writer;
    return writer;
}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // The worker writes what it was given before it stops: the last save always lands.
    if (thread_.joinable()) thread_.join();
}

SaveWriter::Ticket SaveWriter::Submit(std::filesystem::path folder, std::vector<SaveFiles::StagedFile> files) {
    Ticket ticket;
    {
        std::lock_guard lock(mutex_);
        ticket = next_++;
        queue_.push_back(Job{ticket, std::move(folder), std::move(files), ops_});
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
    return ticket;
}

bool SaveWriter::Done(Ticket ticket) {
    std::lock_guard lock(mutex_);
    return outcomes_.count(ticket) > 0;
}

std::optional<SaveFiles::Outcome> SaveWriter::TryCollect(Ticket ticket) {
    std::lock_guard lock(mutex_);
    auto it = outcomes_.find(ticket);
    if (it == outcomes_.end()) return std::nullopt;
    SaveFiles::Outcome out = std::move(it->second);
    outcomes_.erase(it);
    return out;
}

SaveFiles::Outcome SaveWriter::Collect(Ticket ticket) {
    std::unique_lock lock(mutex_);
    if (ticket == 0 || ticket >= next_) return SaveFiles::Outcome{false, "no such save", {}};
    finished_.wait(lock, [&] { return outcomes_.count(ticket) > 0; });
    auto it = outcomes_.find(ticket);
    SaveFiles::Outcome out = std::move(it->second);
    outcomes_.erase(it);
    return out;
}

void SaveWriter::WaitIdle() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return queue_.empty() && writing_ == 0; });
}

void SaveWriter::SetFileOps(SaveFiles::FileOps* ops) {
    std::lock_guard lock(mutex_);
    ops_ = ops;
}

void SaveWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left to write
        Job job = std::move(queue_.front());
        queue_.pop_front();
        writing_ = job.ticket;
        lock.unlock();
        SaveFiles::Outcome outcome;
        try {
            outcome = EncodeLateFiles(job.files);
            if (outcome.ok)
                outcome = SaveFiles::CommitFiles(job.folder, job.files, job.ops ? *job.ops : SaveFiles::SystemFileOps());
        } catch (const std::exception& e) {
            outcome = SaveFiles::Outcome{false, std::string("The save was interrupted: ") + e.what(), {}};
        } catch (...) {
            outcome = SaveFiles::Outcome{false, "The save was interrupted", {}};
        }
        job.files.clear();  // the bytes go with the worker's hold on them
        lock.lock();
        outcomes_[job.ticket] = std::move(outcome);
        writing_ = 0;
        finished_.notify_all();
    }
}

}  // namespace engine
