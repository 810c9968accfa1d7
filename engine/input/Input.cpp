#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"

namespace engine {
namespace {
bool FiniteAxis(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Reading never creates the service: before any input there is nothing to read.
InputSystem* Reader() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<InputSystem>() : nullptr;
}

InputSystem* Feeder(const char* what) {
    if (!Engine::Current()) {
        Debug::LogError(std::string("Input: no engine is running; dropped ") + what);
        return nullptr;
    }
    return &Engine::Get().GetOrAddSystem<InputSystem>();
}

int Index(KeyCode k) { return static_cast<int>(k); }
bool ValidKey(KeyCode k) { return Index(k) > 0 && Index(k) < static_cast<int>(KeyCode::Count); }
KeyCode MouseKey(int button) { return static_cast<KeyCode>(Index(KeyCode::Mouse0) + button); }
}  // namespace

InputSystem& InputSystem::Get() { return Engine::Get().GetOrAddSystem<InputSystem>(); }

// --- frame ----------------------------------------------------------------------

void InputSystem::OnFrameStart() {
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    inputString_.clear();
    scroll_ = Vector2::zero();
    mouseDelta_ = Vector2::zero();
    framePointer_.clear();
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](const TouchState& t) { return t.ended; }),
                   touches_.end());
    for (TouchState& t : touches_) {
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = Vector2::zero();
    }
    for (Axis& a : axes_)
        if (a.perFrame) a.value = 0.0f;

    std::vector<Queued> batch;
    batch.swap(queue_);
    for (const Queued& q : batch) Apply(q);
}

void InputSystem::Apply(const Queued& q) {
    switch (q.kind) {
        case Queued::Kind::KeyDown: SetKey(q.key, true); break;
        case Queued::Kind::KeyUp: SetKey(q.key, false); break;
        case Queued::Kind::Text: inputString_ += q.text; break;
        case Queued::Kind::Scroll: scroll_ += q.scroll; break;
        case Queued::Kind::Pointer: ApplyPointer(q.pointer); break;
    }
}

void InputSystem::SetKey(KeyCode key, bool down) {
    const int i = Index(key);
    if (down) {
        if (held_[i]) return;  // repeats are not new presses
        held_[i] = true;
        down_[i] = true;
    } else {
        if (!held_[i]) return;
        held_[i] = false;
        up_[i] = true;
    }
}

void InputSystem::ApplyPointer(const PointerInputEvent& e) {
    using Kind = PointerInputEvent::Kind;
    if (e.pointerId < 0) {
        const int button = -1 - e.pointerId;
        if (e.kind != Kind::Cancel) {
            mouseDelta_ += e.position - mousePosition_;
            mousePosition_ = e.position;
        }
        if (button <= 2) {
            if (e.kind == Kind::Down) SetKey(MouseKey(button), true);
            if (e.kind == Kind::Up || e.kind == Kind::Cancel) SetKey(MouseKey(button), false);
        }
        framePointer_.push_back(e);
        return;
    }
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const TouchState& t) { return t.touch.fingerId == e.pointerId && !t.ended; });
    switch (e.kind) {
        case Kind::Down: {
            if (it != touches_.end()) {
                Debug::LogWarning("Input: touch " + std::to_string(e.pointerId) + " went down twice; ignored");
                return;
            }
            TouchState t;
            t.touch.fingerId = e.pointerId;
            t.touch.position = e.position;
            t.touch.phase = TouchPhase::Began;
            touches_.push_back(t);
            break;
        }
        case Kind::Move: {
            if (it == touches_.end()) return;  // a stray move of a lifted finger
            it->touch.deltaPosition += e.position - it->touch.position;
            it->touch.position = e.position;
            if (it->touch.phase != TouchPhase::Began) it->touch.phase = TouchPhase::Moved;
            break;
        }
        case Kind::Up:
        case Kind::Cancel: {
            if (it == touches_.end()) {
                if (e.kind == Kind::Up)
                    Debug::LogWarning("Input: touch " + std::to_string(e.pointerId) + " lifted without going down");
                return;
            }
            if (e.kind == Kind::Up) {
                it->touch.deltaPosition += e.position - it->touch.position;
                it->touch.position = e.position;
            }
            it->touch.phase = e.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            it->ended = true;
            break;
        }
    }
    framePointer_.push_back(e);
}

InputSystem::Axis* InputSystem::FindAxis(std::string_view name) {
    for (Axis& a : axes_)
        if (a.name == name) return &a;
    return nullptr;
}

InputSystem::Axis& InputSystem::AxisFor(std::string_view name, bool perFrame) {
    if (Axis* a = FindAxis(name)) return *a;
    axes_.push_back(Axis{std::string(name), 0.0f, perFrame});
    return axes_.back();
}

// --- reading ----------------------------------------------------------------------

bool Input::GetKey(KeyCode key) {
    InputSystem* s = Reader();
    return s && ValidKey(key) && s->held_[Index(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    InputSystem* s = Reader();
    return s && ValidKey(key) && s->down_[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    InputSystem* s = Reader();
    return s && ValidKey(key) && s->up_[Index(key)];
}

bool Input::anyKey() {
    InputSystem* s = Reader();
    return s && std::any_of(std::begin(s->held_), std::end(s->held_), [](bool b) { return b; });
}

bool Input::anyKeyDown() {
    InputSystem* s = Reader();
    return s && std::any_of(std::begin(s->down_), std::end(s->down_), [](bool b) { return b; });
}

bool Input::GetMouseButton(int button) { return button >= 0 && button <= 2 && GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return button >= 0 && button <= 2 && GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button <= 2 && GetKeyUp(MouseKey(button)); }

Vector3 Input::mousePosition() {
    InputSystem* s = Reader();
    return s ? Vector3(s->mousePosition_.x, s->mousePosition_.y, 0.0f) : Vector3(0.0f, 0.0f, 0.0f);
}

Vector2 Input::mouseScrollDelta() {
    InputSystem* s = Reader();
    return s ? s->scroll_ : Vector2::zero();
}

int Input::touchCount() {
    InputSystem* s = Reader();
    return s ? static_cast<int>(s->touches_.size()) : 0;
}

Touch Input::GetTouch(int index) {
    InputSystem* s = Reader();
    if (!s || index < 0 || index >= static_cast<int>(s->touches_.size())) {
        Debug::LogError("Input.GetTouch: no touch at index " + std::to_string(index));
        return Touch{};
    }
    return s->touches_[static_cast<size_t>(index)].touch;
}

const std::string& Input::inputString() {
    static const std::string empty;
    InputSystem* s = Reader();
    return s ? s->inputString_ : empty;
}

float Input::GetAxis(std::string_view name) {
    // Made here if need be, so an unknown name is reported even before any input.
    Engine* e = Engine::Current();
    InputSystem* s = e ? &e->GetOrAddSystem<InputSystem>() : nullptr;
    if (!s) return 0.0f;
    auto key = [&](KeyCode k) { return s->held_[Index(k)] ? 1.0f : 0.0f; };
    if (name == "Horizontal")
        return std::clamp(std::max(key(KeyCode::D), key(KeyCode::RightArrow)) -
                              std::max(key(KeyCode::A), key(KeyCode::LeftArrow)),
                          -1.0f, 1.0f);
    if (name == "Vertical")
        return std::clamp(std::max(key(KeyCode::W), key(KeyCode::UpArrow)) -
                              std::max(key(KeyCode::S), key(KeyCode::DownArrow)),
                          -1.0f, 1.0f);
    if (name == "Mouse X") return s->mouseDelta_.x * 0.1f;
    if (name == "Mouse Y") return s->mouseDelta_.y * 0.1f;
    if (name == "Mouse ScrollWheel") return s->scroll_.y * 0.1f;
    if (InputSystem::Axis* a = s->FindAxis(name)) return a->value;
    if (std::find(s->reportedUnknown_.begin(), s->reportedUnknown_.end(), name) == s->reportedUnknown_.end()) {
        s->reportedUnknown_.emplace_back(name);
        Debug::LogError("Input axis \"" + std::string(name) + "\" is not set up");
    }
    return 0.0f;
}

Vector2 Input::GetAxis2D(std::string_view name) {
    const std::string base(name);
    return Vector2(GetAxis(base + " X"), GetAxis(base + " Y"));
}

void Input::SetAxis(std::string_view name, float value) {
    if (!std::isfinite(value)) {
        Debug::LogError("Input axis \"" + std::string(name) + "\": value must be a number");
        return;
    }
    if (InputSystem* s = Feeder("an axis value")) s->AxisFor(name, false).value = value;
}

void Input::AddAxisDelta(std::string_view name, Vector2 delta) {
    if (!FiniteAxis(delta)) {
        Debug::LogError("Input axis \"" + std::string(name) + "\": delta must be finite");
        return;
    }
    InputSystem* s = Feeder("an axis delta");
    if (!s) return;
    const std::string base(name);
    s->AxisFor(base + " X", true).value += delta.x;
    s->AxisFor(base + " Y", true).value += delta.y;
}

void Input::ClearAxis2D(std::string_view name) {
    InputSystem* s = Reader();  // nothing to clear without the service
    if (!s) return;
    const std::string base(name);
    if (InputSystem::Axis* a = s->FindAxis(base + " X")) a->value = 0.0f;
    if (InputSystem::Axis* a = s->FindAxis(base + " Y")) a->value = 0.0f;
}

void Input::RegisterAxis2D(std::string_view name) {
    InputSystem* s = Feeder("an axis");
    if (!s) return;
    const std::string base(name);
    s->AxisFor(base + " X", true);
    s->AxisFor(base + " Y", true);
}

// --- feeding ----------------------------------------------------------------------

void Input::QueuePointer(PointerInputEvent::Kind kind, int id, Vector2 pos, PointerButton button, const char* what) {
    if (kind != PointerInputEvent::Kind::Cancel && !FiniteAxis(pos)) {
        Debug::LogError(std::string("Input: ") + what + " of pointer " + std::to_string(id) +
                        " has a non-finite position; dropped");
        return;
    }
    if (id < -3) {
        Debug::LogError("Input: pointer id " + std::to_string(id) + " is neither a touch nor a mouse button");
        return;
    }
    InputSystem* s = Feeder(what);
    if (!s) return;
    InputSystem::Queued q{};
    q.kind = InputSystem::Queued::Kind::Pointer;
    q.pointer = PointerInputEvent{kind, id, pos, id < 0 ? static_cast<PointerButton>(-1 - id) : button};
    s->queue_.push_back(std::move(q));
}

void Input::InjectPointerDown(int id, Vector2 pos, PointerButton button) {
    QueuePointer(PointerInputEvent::Kind::Down, id, pos, button, "a pointer down");
}
void Input::InjectPointerMove(int id, Vector2 pos) {
    QueuePointer(PointerInputEvent::Kind::Move, id, pos, PointerButton::Left, "a pointer move");
}
void Input::InjectPointerUp(int id, Vector2 pos) {
    QueuePointer(PointerInputEvent::Kind::Up, id, pos, PointerButton::Left, "a pointer up");
}
void Input::InjectPointerCancel(int id) {
    QueuePointer(PointerInputEvent::Kind::Cancel, id, Vector2::zero(), PointerButton::Left, "a pointer cancel");
}

void Input::InjectKeyDown(KeyCode key) {
    if (!ValidKey(key)) {
        Debug::LogError("Input: not a key: " + std::to_string(Index(key)));
        return;
    }
    if (InputSystem* s = Feeder("a key press")) {
        InputSystem::Queued q{};
        q.kind = InputSystem::Queued::Kind::KeyDown;
        q.key = key;
        s->queue_.push_back(std::move(q));
    }
}

void Input::InjectKeyUp(KeyCode key) {
    if (!ValidKey(key)) {
        Debug::LogError("Input: not a key: " + std::to_string(Index(key)));
        return;
    }
    if (InputSystem* s = Feeder("a key release")) {
        InputSystem::Queued q{};
        q.kind = InputSystem::Queued::Kind::KeyUp;
        q.key = key;
        s->queue_.push_back(std::move(q));
    }
}

void Input::InjectText(std::string_view utf8) {
    if (InputSystem* s = Feeder("typed text")) {
        InputSystem::Queued q{};
        q.kind = InputSystem::Queued::Kind::Text;
        q.text = std::string(utf8);
        s->queue_.push_back(std::move(q));
    }
}

void Input::InjectScroll(Vector2 delta) {
    if (!FiniteAxis(delta)) {
        Debug::LogError("Input: a scroll delta must be finite; dropped");
        return;
    }
    if (InputSystem* s = Feeder("a scroll")) {
        InputSystem::Queued q{};
        q.kind = InputSystem::Queued::Kind::Scroll;
        q.scroll = delta;
        s->queue_.push_back(std::move(q));
    }
}

void Input::ReleaseAll() {
    InputSystem* s = Reader();
    if (!s) return;
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        const auto k = static_cast<KeyCode>(i);
        if (!s->held_[i]) continue;
        if (k == KeyCode::Mouse0 || k == KeyCode::Mouse1 || k == KeyCode::Mouse2)
            InjectPointerCancel(-1 - (i - Index(KeyCode::Mouse0)));
        else
            InjectKeyUp(k);
    }
    for (const auto& t : s->touches_)
        if (!t.ended) InjectPointerCancel(t.touch.fingerId);
}

}  // namespace engine
