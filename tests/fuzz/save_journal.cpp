// Any bytes as the save journal, beside staged files: recovery never crashes, never
// leaves the journal or a staged file behind, and a record it made current is exactly
// the staged copy the journal listed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzFolder.h"
#include "engine/storage/SaveTransaction.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& folder = fuzzsupport::Folder();
    folder.Clear();
    const std::filesystem::path dir = folder.data();
    folder.Write("Player.meta", "current");
    folder.Write("Player.meta.pending", "staged");
    folder.Write("_gameData.meta.pending", "staged too");
    folder.Write(engine::SaveFiles::kJournalName, std::string_view(reinterpret_cast<const char*>(data), size));

    engine::SaveFiles::RecoverSave(dir);
    for (const char* left : {engine::SaveFiles::kJournalName, "Player.meta.pending", "_gameData.meta.pending"})
        if (std::filesystem::exists(dir / left)) std::abort();
    const std::string player = testsupport::ReadFile(dir / "Player.meta");
    if (player != "current" && player != "staged") std::abort();
    return 0;
}
