#pragma once
// A data folder of the fuzz run's own: everything a target writes stays in one temp
// folder, emptied before each input so files kept aside do not pile up.
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/storage/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/TempDir.h"

namespace fuzzsupport {

class DataFolder {
public:
    DataFolder() : data_(temp_ / "data") {
        engine::Debug::SetSink(nullptr);
        std::filesystem::create_directories(data_);
        engine::Application::SetPersistentDataPath(data_.string());
        engine::PlayerPrefs::Reload();
    }
    const std::filesystem::path& data() const { return data_; }
    // The older save layout lives beside the data folder, so the whole temp folder is
    // emptied and the data folder made again.
    void Clear() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(temp_.path(), ec))
            std::filesystem::remove_all(entry.path(), ec);
        std::filesystem::create_directories(data_, ec);
    }
    void Write(std::string_view name, std::string_view bytes) const { testsupport::WriteFile(data_ / name, bytes); }

private:
    testsupport::TempDir temp_{"sortline-fuzz"};
    std::filesystem::path data_;
};

// One per process, made on first use.
inline const DataFolder& Folder() {
    static const DataFolder folder;
    return folder;
}

}  // namespace fuzzsupport
