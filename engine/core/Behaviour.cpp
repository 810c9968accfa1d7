#include "engine/core/Behaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/EngineImpl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

namespace engine {
namespace {
Scheduler& scheduler() { return Engine::Get().impl().scheduler; }
}  // namespace

Behaviour::Behaviour() = default;

Behaviour::~Behaviour() { Lifecycle::Forget(*this); }

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Lifecycle::RefreshDispatch(*this);
    Lifecycle::EnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::StartCoroutine(Routine routine) { return scheduler().Start(std::move(routine), this); }

void Behaviour::StopCoroutine(RoutineHandle handle) {
    if (handle) scheduler().Stop(handle.id);
}

void Behaviour::StopAllCoroutines() { scheduler().StopAll(this); }

void Behaviour::RegisterMethod(const std::string& name, std::function<void()> method) {
    methods_[name] = std::move(method);
}

const std::function<void()>* Behaviour::FindMethod(const std::string& name) const {
    auto it = methods_.find(name);
    return it == methods_.end() ? nullptr : &it->second;
}

void Behaviour::Invoke(const std::string& name, double delay) {
    if (!FindMethod(name)) {
        Debug::LogError("Trying to Invoke method: " + this->name() + "." + name + " couldn't be called.");
        return;
    }
    scheduler().AddInvoke(this, name, delay, 0.0);
}

void Behaviour::InvokeRepeating(const std::string& name, double delay, double repeatRate) {
    if (!FindMethod(name)) {
        Debug::LogError("Trying to Invoke method: " + this->name() + "." + name + " couldn't be called.");
        return;
    }
    if (repeatRate <= 0.0) {
        Debug::LogWarning("InvokeRepeating of " + name + " needs a repeat rate above 0; invoking once");
        repeatRate = 0.0;
    }
    scheduler().AddInvoke(this, name, delay, repeatRate);
}

void Behaviour::CancelInvoke() { scheduler().CancelInvokes(this, nullptr); }
void Behaviour::CancelInvoke(const std::string& name) { scheduler().CancelInvokes(this, &name); }
bool Behaviour::IsInvoking() const { return scheduler().HasInvokes(this, nullptr); }
bool Behaviour::IsInvoking(const std::string& name) const { return scheduler().HasInvokes(this, &name); }

}  // namespace engine
