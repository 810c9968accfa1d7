#include "engine/ui/UiFactory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TouchPad.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {
RectTransform& RectOf(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }

void Stretch(RectTransform& rt) {
    rt.SetAnchors(Vector2(0, 0), Vector2(1, 1));
    rt.SetSizeDelta(Vector2(0, 0));
    rt.SetAnchoredPosition(Vector2(0, 0));
}

Text* Label(const std::string& name, Transform* parent, const std::string& text) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    Stretch(RectOf(go));
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetColor(Color(0.2f, 0.2f, 0.2f, 1.0f));
    t->SetRaycastTarget(false);
    return t;
}
}  // namespace

Canvas* UiFactory::CreateCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name);
    auto* c = go->AddComponent<Canvas>();
    c->SetSortingOrder(sortingOrder);
    return c;
}

RectTransform* UiFactory::CreateRect(const std::string& name, Transform* parent, Vector2 size, Vector2 anchoredPosition) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    RectTransform& rt = RectOf(go);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(anchoredPosition);
    return &rt;
}

RectTransform* UiFactory::CreateStretched(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    Stretch(RectOf(go));
    return &RectOf(go);
}

Image* UiFactory::CreatePanel(const std::string& name, Transform* parent) {
    RectTransform* rt = CreateStretched(name, parent);
    auto* img = rt->gameObject().AddComponent<Image>();
    img->SetColor(Color(1, 1, 1, 0.4f));
    return img;
}

Image* UiFactory::CreateImage(const std::string& name, Transform* parent, Vector2 size, const std::string& sprite) {
    RectTransform* rt = CreateRect(name, parent, size);
    auto* img = rt->gameObject().AddComponent<Image>();
    img->SetSprite(sprite);
    return img;
}

Text* UiFactory::CreateText(const std::string& name, Transform* parent, const std::string& text, Vector2 size) {
    RectTransform* rt = CreateRect(name, parent, size);
    auto* t = rt->gameObject().AddComponent<Text>();
    t->SetText(text);
    t->SetRaycastTarget(false);
    return t;
}

Button* UiFactory::CreateButton(const std::string& name, Transform* parent, const std::string& label, Vector2 size) {
    RectTransform* rt = CreateRect(name, parent, size);
    GameObject& go = rt->gameObject();
    auto* img = go.AddComponent<Image>();
    auto* b = go.AddComponent<Button>();
    b->targetGraphic.Reset(img);
    Label("Text", rt, label);
    return b;
}

Toggle* UiFactory::CreateToggle(const std::string& name, Transform* parent, const std::string& label, Vector2 size) {
    RectTransform* rt = CreateRect(name, parent, size);
    GameObject& go = rt->gameObject();
    auto* bg = go.AddComponent<Image>();
    auto* t = go.AddComponent<Toggle>();
    t->targetGraphic.Reset(bg);
    Image* check = CreateImage("Checkmark", rt, Vector2(size.y, size.y));
    check->SetRaycastTarget(false);
    t->graphic.Reset(check);
    check->SetEnabled(false);
    Label("Label", rt, label);
    return t;
}

Slider* UiFactory::CreateSlider(const std::string& name, Transform* parent, Vector2 size) {
    RectTransform* rt = CreateRect(name, parent, size);
    GameObject& go = rt->gameObject();
    go.AddComponent<Image>();
    RectTransform* fillArea = CreateStretched("Fill Area", rt);
    RectTransform* fill = CreateStretched("Fill", fillArea);
    fill->gameObject().AddComponent<Image>()->SetRaycastTarget(false);
    RectTransform* handleArea = CreateStretched("Handle Slide Area", rt);
    Image* handle = CreateImage("Handle", handleArea, Vector2(size.y, 0));
    handle->rectTransform()->SetAnchors(Vector2(0, 0), Vector2(0, 1));
    auto* s = go.AddComponent<Slider>();
    s->fillRect.Reset(fill);
    s->handleRect.Reset(handle->rectTransform());
    s->targetGraphic.Reset(handle);
    s->SetValueWithoutNotify(s->minValue());
    return s;
}

Dropdown* UiFactory::CreateDropdown(const std::string& name, Transform* parent, const std::vector<std::string>& options,
                                    Vector2 size) {
    RectTransform* rt = CreateRect(name, parent, size);
    GameObject& go = rt->gameObject();
    auto* img = go.AddComponent<Image>();
    auto* d = go.AddComponent<Dropdown>();
    d->targetGraphic.Reset(img);
    d->captionText.Reset(Label("Label", rt, ""));
    d->AddOptions(options);
    return d;
}

InputField* UiFactory::CreateInputField(const std::string& name, Transform* parent, Vector2 size,
                                        const std::string& placeholder) {
    RectTransform* rt = CreateRect(name, parent, size);
    GameObject& go = rt->gameObject();
    auto* img = go.AddComponent<Image>();
    auto* f = go.AddComponent<InputField>();
    f->targetGraphic.Reset(img);
    Text* hint = Label("Placeholder", rt, placeholder);
    f->placeholder.Reset(hint);
    f->textComponent.Reset(Label("Text", rt, ""));
    return f;
}

ScrollRect* UiFactory::CreateScrollView(const std::string& name, Transform* parent, Vector2 size) {
    RectTransform* rt = CreateRect(name, parent, size);
    GameObject& go = rt->gameObject();
    go.AddComponent<Image>();
    RectTransform* viewport = CreateStretched("Viewport", rt);
    viewport->gameObject().AddComponent<Mask>()->SetShowMaskGraphic(false);
    viewport->gameObject().AddComponent<Image>();
    GameObject* contentGo = GameObject::CreateWith<RectTransform>("Content", viewport);
    RectTransform& content = RectOf(contentGo);
    content.SetAnchors(Vector2(0, 1), Vector2(1, 1));
    content.SetPivot(Vector2(0, 1));
    content.SetSizeDelta(Vector2(0, size.y));
    content.SetAnchoredPosition(Vector2(0, 0));
    auto* s = go.AddComponent<ScrollRect>();
    s->viewport.Reset(viewport);
    s->content.Reset(&content);
    return s;
}

RectTransform* UiFactory::CreateStickArea(const std::string& name, Transform* parent, Vector2 areaSize, float baseSize,
                                          float handleSize, RectTransform*& background, RectTransform*& handle) {
    RectTransform* area = CreateRect(name, parent, areaSize);
    area->gameObject().AddComponent<Image>()->SetColor(Color::clear());
    Image* base = CreateImage("Background", area, Vector2(baseSize, baseSize));
    base->SetRaycastTarget(false);
    Image* knob = CreateImage("Handle", base->rectTransform(), Vector2(handleSize, handleSize));
    knob->SetRaycastTarget(false);
    background = base->rectTransform();
    handle = knob->rectTransform();
    return area;
}

Joystick* UiFactory::CreateJoystick(const std::string& name, Transform* parent, Vector2 areaSize, float baseSize,
                                    float handleSize) {
    return CreateJoystickAs<Joystick>(name, parent, areaSize, baseSize, handleSize);
}

TouchPad* UiFactory::CreateTouchPad(const std::string& name, Transform* parent) {
    RectTransform* rt = CreateStretched(name, parent);
    rt->gameObject().AddComponent<Image>()->SetColor(Color::clear());
    return rt->gameObject().AddComponent<TouchPad>();
}

}  // namespace engine
