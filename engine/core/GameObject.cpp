#include "engine/core/GameObject.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }

GameObject::GameObject(std::string name, std::unique_ptr<Transform> t) : name_(std::move(name)) {
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children are owned by the scene and destroyed in the same batch, deepest first.
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateInternal(std::move(name), parent, std::make_unique<Transform>());
}

GameObject* GameObject::CreateInternal(std::string name, Transform* parent, std::unique_ptr<Transform> t) {
    Scene& scene = parent && parent->gameObject().scene() ? *parent->gameObject().scene()
                                                          : SceneManager::GetActiveScene();
    std::unique_ptr<GameObject> obj(new GameObject(std::move(name), std::move(t)));
    GameObject* raw = obj.get();
    scene.Adopt(std::move(obj));
    if (parent) raw->transform_->SetParent(parent, false);
    return raw;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("A layer must be in 0..31; got " + std::to_string(layer) + " on " + name_);
        return;
    }
    if (layer_ == layer) return;
    layer_ = layer;
    if (transform_) transform_->NotifyWatchers();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = activeInHierarchy_;
    activeSelf_ = active;
    if (Transform* parent = transform_->parent()) parent->OnChildrenChanged();
    Lifecycle::RefreshActiveCache(*this);
    if (was == activeInHierarchy_) return;
    if (activeInHierarchy_)
        Lifecycle::HierarchyActivated(*this);
    else
        Lifecycle::HierarchyDeactivated(*this);
}

bool GameObject::Attach(std::unique_ptr<Component> c, unsigned frameCallbacks) {
    if (dynamic_cast<Transform*>(c.get())) {
        Debug::LogError("A GameObject has exactly one Transform: " + name_);
        return false;
    }
    c->gameObject_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    ++componentsVersion_;
    Lifecycle::Attached(ref, frameCallbacks);
    return true;
}

static GameObject* FindByPath(std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Scene* s : LoadedScenes())
        for (const auto& obj : s->objects()) {
            if (obj->isDestroying() || !obj->activeInHierarchy() || obj->name() != head) continue;
            if (slash == std::string_view::npos) return obj.get();
            if (obj->transform().parent()) continue;  // a path starts at a root
            if (Transform* t = obj->transform().Find(path.substr(slash + 1)))
                if (t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    return FindByPath(nameOrPath);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (Scene* s : LoadedScenes())
        for (const auto& obj : s->objects())
            if (!obj->isDestroying() && obj->activeInHierarchy() && obj->tag() == tag) return obj.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* s : LoadedScenes())
        for (const auto& obj : s->objects())
            if (!obj->isDestroying() && obj->activeInHierarchy() && obj->tag() == tag) out.push_back(obj.get());
    return out;
}

}  // namespace engine
