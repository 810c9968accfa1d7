#include "tutorial/TutorialCatalogue.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/json/Json.h"
#include "engine/storage/Resources.h"

namespace game {
namespace {

using engine::Json;

// Reads the members of one JSON object into the fields it names; anything else is reported.
class Members {
public:
    Members(const Json& object, std::string where) : object_(object), where_(std::move(where)) {}

    void Text(const char* name, std::string& out) {
        used_.push_back(name);
        if (const Json* v = Find(name)) {
            if (v->is_string())
                out = v->get<std::string>();
            else
                Warn(std::string(name) + " is not a text");
        }
    }
    void Flag(const char* name, bool& out) {
        used_.push_back(name);
        if (const Json* v = Find(name)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Warn(std::string(name) + " is not true or false");
        }
    }
    const Json* List(const char* name) {
        used_.push_back(name);
        const Json* v = Find(name);
        if (v && !v->is_array()) {
            Warn(std::string(name) + " is not a list");
            return nullptr;
        }
        return v;
    }
    template <class T>
    void Object(const char* name, engine::Ref<T>& out, const TutorialObjectResolver& resolve) {
        std::string objectName;
        Text(name, objectName);
        if (objectName.empty()) return;
        engine::GameObject* go = resolve ? resolve(objectName) : nullptr;
        if (!go) {
            // Targets of parts of the world not built yet; the step shows less guidance.
            engine::Debug::Log("Tutorial catalogue: " + where_ + ": " + name + " names no scene object: " + objectName);
            return;
        }
        if constexpr (std::is_same_v<T, engine::Transform>)
            out.Reset(&go->transform());
        else
            out.Reset(go);
    }
    void ReportUnknown() const {
        for (const auto& [key, value] : object_.items()) {
            bool known = false;
            for (const std::string& u : used_) known = known || u == key;
            if (!known) Warn("unknown member " + key);
        }
    }

private:
    const Json* Find(const char* name) const {
        auto it = object_.find(name);
        return it == object_.end() ? nullptr : &*it;
    }
    void Warn(const std::string& what) const { engine::Debug::LogWarning("Tutorial catalogue: " + where_ + ": " + what); }

    const Json& object_;
    std::string where_;
    std::vector<std::string> used_;
};

// An entry's id for messages; "?" when it has none.
std::string IdOf(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : "?";
}

TutorialSubTask ReadSubTask(const Json& j, const std::string& where, const TutorialObjectResolver& resolve) {
    TutorialSubTask s;
    Members m(j, where);
    m.Text("subTaskId", s.subTaskId);
    m.Text("actionBtnId", s.actionBtnId);
    m.Text("taskInstruction", s.taskInstruction);
    m.Text("questHeading", s.questHeading);
    m.Text("questInstruction", s.questInstruction);
    m.Text("overlayTapInstruction", s.overlayTapInstruction);
    m.Flag("subTaskComplete", s.subTaskComplete);
    m.Flag("displayNavigationToTarget", s.displayNavigationToTarget);
    m.Flag("displayUIOverlayScreen", s.displayUIOverlayScreen);
    m.Flag("enableScreenTap", s.enableScreenTap);
    m.Flag("fadeOverlayScreen", s.fadeOverlayScreen);
    m.Flag("displayOverlayInstruction", s.displayOverlayInstruction);
    m.Flag("updateQuestInstruction", s.updateQuestInstruction);
    m.Flag("displayQuestOnTop", s.displayQuestOnTop);
    m.Flag("displayHandAnim", s.displayHandAnim);
    m.Flag("isTapPressedAnim", s.isTapPressedAnim);
    m.Flag("unchildhandAnim", s.unchildhandAnim);
    m.Flag("delayCutOut", s.delayCutOut);
    m.Flag("delayNavigate", s.delayNavigate);
    m.Text("dynamicBtnId", s.dynamicBtnId);
    m.Text("dynamicItemId", s.dynamicItemId);
    m.Text("dynamicParcelId", s.dynamicParcelId);
    m.Object("taskTarget", s.taskTarget, resolve);
    m.Object("btnToBeCutOut", s.btnToBeCutOut, resolve);
    m.Object("subTaskUIObject", s.subTaskUIObject, resolve);
    m.Object("subTaskObject", s.subTaskObject, resolve);
    m.ReportUnknown();
    return s;
}

TutorialTask ReadTask(const Json& j, const std::string& where, const TutorialObjectResolver& resolve) {
    TutorialTask t;
    Members m(j, where);
    m.Text("taskId", t.taskId);
    m.Text("taskHeading", t.taskHeading);
    m.Flag("taskComplete", t.taskComplete);
    if (const Json* subs = m.List("subTasks"))
        for (const Json& s : *subs)
            if (s.is_object()) t.subTasks.push_back(ReadSubTask(s, where + "/" + IdOf(s, "subTaskId"), resolve));
    m.ReportUnknown();
    return t;
}

AreaTutorials ReadArea(const Json& j, const TutorialObjectResolver& resolve) {
    AreaTutorials a;
    const std::string where = IdOf(j, "areadId");
    Members m(j, where);
    m.Text("areadId", a.areadId);
    m.Text("tutorialHeading", a.tutorialHeading);
    m.Flag("areaTutorialComplete", a.areaTutorialComplete);
    m.Flag("canShowAreaTutorial", a.canShowAreaTutorial);
    m.Flag("isActionDependentTutorial", a.isActionDependentTutorial);
    if (const Json* tasks = m.List("tutorialTasks"))
        for (const Json& t : *tasks)
            if (t.is_object()) a.tutorialTasks.push_back(ReadTask(t, where + "/" + IdOf(t, "taskId"), resolve));
    m.ReportUnknown();
    return a;
}

}  // namespace

std::optional<std::vector<AreaTutorials>> ParseTutorialCatalogue(std::string_view text,
                                                                 const TutorialObjectResolver& resolve) {
    auto doc = engine::ParseJson(text, "Tutorial catalogue");
    if (!doc) return std::nullopt;
    const Json* areas = nullptr;
    if (doc->is_object()) {
        auto it = doc->find("areas");
        if (it != doc->end() && it->is_array()) areas = &*it;
    }
    if (!areas) {
        engine::Debug::LogError("Tutorial catalogue: no list of areas");
        return std::nullopt;
    }
    std::vector<AreaTutorials> out;
    for (const Json& a : *areas)
        if (a.is_object()) out.push_back(ReadArea(a, resolve));
    return out;
}

std::vector<AreaTutorials> LoadTutorialCatalogue(const TutorialObjectResolver& resolve, const std::string& path) {
    auto text = engine::Resources::LoadText(path);
    if (!text) return {};
    auto areas = ParseTutorialCatalogue(*text, resolve);
    return areas ? std::move(*areas) : std::vector<AreaTutorials>{};
}

}  // namespace game
