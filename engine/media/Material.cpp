#include "engine/media/Material.h"

#include "engine/core/Debug.h"

namespace engine {

Material::Material(std::string name, std::string shader) : name_(std::move(name)), shader_(std::move(shader)) {
    colors_.emplace(kColor, Color::white());
    colors_.emplace(kEmissionColor, Color::black());
}

Material::Material(const Material& other)
    : name_(other.name_),
      shader_(other.shader_),
      colors_(other.colors_),
      floats_(other.floats_),
      textures_(other.textures_),
      keywords_(other.keywords_) {}

std::shared_ptr<Material> Material::Create(std::string name, Color color) {
    auto m = std::make_shared<Material>(std::move(name));
    m->SetColor(color);
    return m;
}

void Material::SetName(std::string name) {
    name_ = std::move(name);
    ++version_;
}

void Material::SetShaderName(std::string shader) {
    shader_ = std::move(shader);
    ++version_;
}

void Material::WarnMissing(std::string_view kind, std::string_view property) const {
    if (warned_.emplace(property).second)
        Debug::LogWarning("Material \"" + name_ + "\" has no " + std::string(kind) + " property \"" +
                          std::string(property) + "\"");
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    if (it != colors_.end()) return it->second;
    WarnMissing("colour", property);
    return Color::clear();
}

void Material::SetColor(std::string_view property, const Color& c) {
    auto it = colors_.find(property);
    if (it == colors_.end())
        colors_.emplace(std::string(property), c);
    else
        it->second = c;
    ++version_;
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    if (it != floats_.end()) return it->second;
    WarnMissing("float", property);
    return 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
    if (it == floats_.end())
        floats_.emplace(std::string(property), value);
    else
        it->second = value;
    ++version_;
}

std::string Material::GetTexture(std::string_view property) const {
    auto it = textures_.find(property);
    if (it != textures_.end()) return it->second;
    if (property != kMainTex) WarnMissing("texture", property);  // no main texture is normal
    return {};
}

std::string_view Material::mainTextureName() const {
    auto it = textures_.find(kMainTex);
    return it != textures_.end() ? std::string_view(it->second) : std::string_view();
}

void Material::SetTexture(std::string_view property, std::string texture) {
    auto it = textures_.find(property);
    if (it == textures_.end())
        textures_.emplace(std::string(property), std::move(texture));
    else
        it->second = std::move(texture);
    ++version_;
}

bool Material::HasProperty(std::string_view property) const {
    return colors_.count(property) || floats_.count(property) || textures_.count(property) ||
           property == kMainTex;
}

void Material::EnableKeyword(std::string_view keyword) {
    if (keywords_.emplace(keyword).second) ++version_;
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = keywords_.find(keyword);
    if (it == keywords_.end()) return;
    keywords_.erase(it);
    ++version_;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.count(keyword) > 0; }

}  // namespace engine
