#pragma once
// Builds ready-made widgets with their usual children, for scene builders and tests.
// Every object is a RectTransform object; sizes are in canvas units. Labels made here
// take no hits (the widget under them does).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Button;
class Canvas;
class Dropdown;
class Image;
class InputField;
class Joystick;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Toggle;
class TouchPad;
class Transform;

class UiFactory {
public:
    // A root screen-space canvas.
    static Canvas* CreateCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
    // An empty rectangle centred in its parent.
    static RectTransform* CreateRect(const std::string& name, Transform* parent, Vector2 size = Vector2(100, 100),
                                     Vector2 anchoredPosition = Vector2(0, 0));
    // An empty rectangle filling its parent.
    static RectTransform* CreateStretched(const std::string& name, Transform* parent);
    // A full-parent image that takes hits: shown, it blocks what lies beneath.
    static Image* CreatePanel(const std::string& name, Transform* parent);
    static Image* CreateImage(const std::string& name, Transform* parent, Vector2 size = Vector2(100, 100),
                              const std::string& sprite = "");
    static Text* CreateText(const std::string& name, Transform* parent, const std::string& text,
                            Vector2 size = Vector2(160, 30));
    // Image + Button, label child "Text".
    static Button* CreateButton(const std::string& name, Transform* parent, const std::string& label,
                                Vector2 size = Vector2(160, 30));
    // Background image + Toggle, children "Checkmark" (the on graphic) and "Label".
    static Toggle* CreateToggle(const std::string& name, Transform* parent, const std::string& label,
                                Vector2 size = Vector2(160, 20));
    // Background image + Slider, children "Fill Area/Fill" and "Handle Slide Area/Handle".
    static Slider* CreateSlider(const std::string& name, Transform* parent, Vector2 size = Vector2(160, 20));
    // Image + Dropdown, caption child "Label".
    static Dropdown* CreateDropdown(const std::string& name, Transform* parent, const std::vector<std::string>& options,
                                    Vector2 size = Vector2(160, 30));
    // Image + InputField, children "Placeholder" and "Text".
    static InputField* CreateInputField(const std::string& name, Transform* parent, Vector2 size = Vector2(160, 30),
                                        const std::string& placeholder = "Enter text...");
    // Image + ScrollRect, child "Viewport" (a Mask) holding "Content" (top-anchored).
    static ScrollRect* CreateScrollView(const std::string& name, Transform* parent, Vector2 size = Vector2(200, 200));
    // A stick area (transparent image) with children "Background" (base) and
    // "Background/Handle" (knob).
    static Joystick* CreateJoystick(const std::string& name, Transform* parent, Vector2 areaSize, float baseSize = 200,
                                    float handleSize = 80);
    // The same for a stick type of its own (a Joystick subclass).
    template <class T>
    static T* CreateJoystickAs(const std::string& name, Transform* parent, Vector2 areaSize, float baseSize = 200,
                               float handleSize = 80) {
        RectTransform* background = nullptr;
        RectTransform* handle = nullptr;
        RectTransform* area = CreateStickArea(name, parent, areaSize, baseSize, handleSize, background, handle);
        T* j = area->gameObject().template AddComponent<T>();
        j->background.Reset(background);
        j->handle.Reset(handle);
        return j;
    }
    // A transparent drag area filling its parent.
    static TouchPad* CreateTouchPad(const std::string& name, Transform* parent);

private:
    static RectTransform* CreateStickArea(const std::string& name, Transform* parent, Vector2 areaSize, float baseSize,
                                          float handleSize, RectTransform*& background, RectTransform*& handle);
};

}  // namespace engine
