#include "core/LevelTable.h"

#include "engine/core/Debug.h"
#include "engine/storage/Resources.h"

namespace game {
namespace {
void TableError(const std::string& path, const std::string& what) {
    engine::Debug::LogError("Level table: " + path + ": " + what);
}
}  // namespace

std::vector<LevelData> LoadLevelTable(const std::string& path) {
    std::string problem;
    auto json = engine::Resources::LoadJsonList(path, "rows", problem);
    if (!json) {
        TableError(path, problem + "; level-ups pay the built-in reward");
        return {};
    }
    // Rows are read by place, so a broken one stays as a zero row instead of vanishing.
    for (size_t i = 0; i < json->size(); ++i) {
        if ((*json)[i].is_object()) continue;
        TableError(path, "row " + std::to_string(i) + " is " + (*json)[i].type_name() + ", not a record");
        LevelData blank;
        blank.level = static_cast<std::int32_t>(i) + 1;
        (*json)[i] = engine::ToJsonValue(blank);
    }
    std::vector<LevelData> rows;
    engine::ReadJson(*json, rows, path);

    for (size_t i = 0; i < rows.size(); ++i) {
        LevelData& row = rows[i];
        const std::string where = "row " + std::to_string(i);
        if (row.level != static_cast<std::int32_t>(i) + 1)
            TableError(path, where + " is for level " + std::to_string(row.level) +
                                 "; rewards are paid by place (level " + std::to_string(i + 1) + ")");
        if (row.cashReward < 0 || row.blitzReward < 0) {
            TableError(path, where + " has a negative reward; read as 0");
            if (row.cashReward < 0) row.cashReward = 0;
            if (row.blitzReward < 0) row.blitzReward = 0;
        }
    }
    return rows;
}

}  // namespace game
