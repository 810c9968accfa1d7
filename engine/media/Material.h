#pragma once
// A surface look: colour, emission, shader keywords, textures by name. Materials are
// shared by reference; a renderer hands out its own copy on first use of
// materials()/material() (see Renderer), so changing one object's look leaves the
// others that started from the same asset alone.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class Material {
public:
    explicit Material(std::string name = "New Material", std::string shader = "Standard");
    // A copy with the same name, properties and keywords.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    static std::shared_ptr<Material> Create(std::string name, Color color = Color::white());

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& shaderName() const { return shader_; }
    void SetShaderName(std::string shader);

    // "_Color" (white unless set) and "_EmissionColor" (black unless set).
    Color color() const { return GetColor(kColor); }
    void SetColor(const Color& c) { SetColor(kColor, c); }
    Color emissionColor() const { return GetColor(kEmissionColor); }
    void SetEmissionColor(const Color& c) { SetColor(kEmissionColor, c); }
    // Texture "_MainTex", by name; empty when none.
    std::string mainTexture() const { return GetTexture(kMainTex); }
    // The same without a copy, for readers every frame; good until the textures change.
    std::string_view mainTextureName() const;
    void SetMainTexture(std::string texture) { SetTexture(kMainTex, std::move(texture)); }

    // Named properties. Reading one that was never set logs one warning per name and
    // gives clear / 0 / "".
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& c);
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    std::string GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::string texture);
    bool HasProperty(std::string_view property) const;

    // Shader variants such as "_EMISSION".
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    std::vector<std::string> shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }

    // Grows with every change, so a front-end can tell when to upload again.
    std::uint64_t version() const { return version_; }

    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kEmissionColor = "_EmissionColor";
    static constexpr std::string_view kMainTex = "_MainTex";

private:
    void WarnMissing(std::string_view kind, std::string_view property) const;

    std::string name_;
    std::string shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::string, std::less<>> textures_;
    std::set<std::string, std::less<>> keywords_;
    std::uint64_t version_ = 0;
    mutable std::set<std::string, std::less<>> warned_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
