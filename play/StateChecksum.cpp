#include "play/StateChecksum.h"

#include <bit>
#include <string_view>

#include "core/PlayerDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace play {
namespace {

// FNV-1a, 64 bits.
class Hash {
public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            value_ ^= p[i];
            value_ *= 0x100000001b3ULL;
        }
    }
    void Text(std::string_view s) {
        Bytes(s.data(), s.size());
        Int(static_cast<std::int64_t>(s.size()));
    }
    void Int(std::int64_t v) { Bytes(&v, sizeof v); }
    void Float(float f) { Int(f == 0.0f ? 0 : std::bit_cast<std::uint32_t>(f)); }  // -0 and 0 alike
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

}  // namespace

std::uint64_t StateChecksum() {
    Hash h;
    for (engine::Scene* scene : engine::LoadedScenes()) {
        h.Text(scene->name());
        for (const auto& obj : scene->objects()) {
            if (obj->isDestroying()) continue;
            h.Text(obj->name());
            h.Text(obj->tag());
            h.Int(obj->layer());
            h.Int(obj->activeSelf());
            const engine::Vector3 p = obj->transform().position();
            const engine::Quaternion q = obj->transform().rotation();
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h.Float(f);
        }
    }
    if (const game::PlayerData* profile = game::PlayerDataManager::Profile())
        for (std::int32_t v : {profile->playerCash, profile->playerBlitz, profile->playerXP, profile->playerHealth,
                               profile->playerLevel})
            h.Int(v);
    h.Int(engine::Time::frameCount());
    return h.value();
}

}  // namespace play
