#pragma once
// Authored data shipped with the game, loaded by folder path under one root (the
// content data folder by default). Paths are relative to the root, use "/" and may
// not climb out of it. Main thread only.
//
//   for (const auto& asset : Resources::LoadAllText("DataLoad/Products")) ...
//   auto levels = Resources::LoadText("levels.json");
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

namespace engine {

struct TextAsset {
    std::string name;  // file name without its ".json" extension
    std::string text;
};

class Resources {
public:
    // Larger files are refused as damaged.
    static constexpr std::uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;

    // An explicit root (tests, tools); empty restores the built-in content folder.
    static void SetRoot(const std::string& path);
    static std::string root();
    static std::string defaultRoot();

    // Every data file (".json") directly in <root>/<folderPath>/, by file name (byte
    // order). Sub-folders and other files are left out. A missing folder gives nothing
    // and one warning; an oversized or unreadable file is skipped with a logged error.
    static std::vector<TextAsset> LoadAllText(const std::string& folderPath);

    // One file, any extension, path as given. Missing: nothing and a warning;
    // oversized or unreadable: nothing and a logged error.
    static std::optional<std::string> LoadText(const std::string& path);
    // An authored list: the JSON array in the file, or nothing with `problem` set to
    // "could not be loaded", "not valid JSON (why)" or "holds <kind>, not a list of <items>".
    static std::optional<Json> LoadJsonList(const std::string& path, std::string_view items, std::string& problem);
};

}  // namespace engine
