#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKinds.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

bool ParseHexColor(std::string_view v, Color& out) {
    if (v.empty() || v.front() != '#') return false;
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size() / 2; ++i) {
        unsigned byte = 0;
        auto [p, ec] = std::from_chars(v.data() + 2 * i, v.data() + 2 * i + 2, byte, 16);
        if (ec != std::errc() || p != v.data() + 2 * i + 2) return false;
        c[i] = static_cast<float>(byte) / 255.0f;
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

bool ParseColorValue(std::string_view v, Color& out) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (ParseHexColor(v, out)) return true;
    static const std::pair<std::string_view, Color> kNamed[] = {{"red", Color::red()},
                                                                {"green", Color(0, 0.5f, 0, 1)},
                                                                {"blue", Color::blue()},
                                                                {"white", Color::white()},
                                                                {"black", Color::black()},
                                                                {"yellow", Color(1, 1, 0, 1)},
                                                                {"cyan", Color::cyan()},
                                                                {"magenta", Color(1, 0, 1, 1)},
                                                                {"grey", Color(0.5f, 0.5f, 0.5f, 1)},
                                                                {"gray", Color(0.5f, 0.5f, 0.5f, 1)},
                                                                {"orange", Color(1, 0.65f, 0, 1)},
                                                                {"lime", Color::green()}};
    for (const auto& [name, c] : kNamed)
        if (v == name) {
            out = c;
            return true;
        }
    return false;
}

struct Look {
    Color color;
    float size;
    bool bold = false;
    bool italic = false;
};

// Applies a tag to the look stack; false when the tag is not one the text widget knows.
bool ApplyTag(std::string_view tag, std::vector<Look>& stack, float baseScale) {
    const bool closing = !tag.empty() && tag.front() == '/';
    if (closing) tag.remove_prefix(1);
    size_t nameEnd = 0;
    while (nameEnd < tag.size() && std::isalpha(static_cast<unsigned char>(tag[nameEnd]))) ++nameEnd;
    std::string name(tag.substr(0, nameEnd));
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::string_view value = tag.substr(nameEnd);
    if (name != "b" && name != "i" && name != "size" && name != "color") return false;
    if (closing) {
        if (stack.size() > 1) stack.pop_back();
        return true;
    }
    Look next = stack.back();
    if (name == "b") next.bold = true;
    if (name == "i") next.italic = true;
    if ((name == "size" || name == "color") && (value.empty() || value.front() != '=')) return false;
    if (!value.empty()) value.remove_prefix(1);
    if (name == "size") {
        float s = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
        if (ec != std::errc() || !(s > 0)) return false;
        next.size = s * baseScale;
    }
    if (name == "color" && !ParseColorValue(value, next.color)) return false;
    stack.push_back(next);
    return true;
}

}  // namespace

std::vector<TextRun> SplitRichText(const std::string& text, const Color& color, float fontSize, float unit) {
    std::vector<TextRun> runs;
    const float baseScale = unit;
    std::vector<Look> stack{{color, fontSize * unit}};
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        const Look& l = stack.back();
        runs.push_back(TextRun{std::move(current), l.color, l.size, l.bold, l.italic});
        current.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string::npos) {
                std::vector<Look> trial = stack;
                if (ApplyTag(std::string_view(text).substr(i + 1, close - i - 1), trial, baseScale)) {
                    flush();
                    stack = std::move(trial);
                    i = close + 1;
                    continue;
                }
            }
        }
        current += text[i++];
    }
    flush();
    return runs;
}

namespace {

// The items of one canvas layer: a root canvas, or a nested one that sorts on its own.
struct Layer {
    int order = 0;
    std::vector<UiDrawItem> items;
};

struct Walker {
    std::vector<Layer>& layers;
    bool world = false;

    void Root(Canvas& c) {
        layers.push_back(Layer{c.sortingOrder(), {}});
        Node(c.gameObject().transform(), layers.size() - 1, &c, 1.0f, false, Rect(), nullptr);
    }

    void Node(Transform& t, size_t layer, const Canvas* root, float alpha, bool clipped, Rect clip,
              const CutoutMask* cutout) {
        GameObject& go = t.gameObject();
        auto* rt = RectTransform::From(&t);
        Graphic* graphic = nullptr;
        const Mask* mask = nullptr;
        const Selectable* selectable = nullptr;
        for (const auto& c : go.components()) {
            Component* comp = c.get();
            if (comp == &t || comp->isDestroying()) continue;
            const unsigned kind = ui_detail::KindOf(*comp);
            if (kind & ui_detail::kBehaviour && !static_cast<Behaviour*>(comp)->enabled()) continue;
            if (kind & ui_detail::kGraphic) {
                if (!graphic) graphic = static_cast<Graphic*>(comp);
            } else if (kind & ui_detail::kCanvasGroup) {
                auto* group = static_cast<CanvasGroup*>(comp);
                alpha = group->ignoreParentGroups() ? group->alpha() : alpha * group->alpha();
            } else if (kind & ui_detail::kCanvas) {
                auto* nested = static_cast<Canvas*>(comp);
                if (!nested->enabled()) return;
                if (nested != root && nested->overrideSorting()) {
                    layers.push_back(Layer{nested->sortingOrder(), {}});
                    layer = layers.size() - 1;
                }
            } else if (kind & ui_detail::kFilter) {
                if (auto* m = dynamic_cast<Mask*>(comp)) mask = m;
                if (auto* cm = dynamic_cast<CutoutMask*>(comp); cm && cm->HasHole()) cutout = cm;
            } else if (!selectable) {
                selectable = dynamic_cast<Selectable*>(comp);
            }
        }
        if (graphic && rt && alpha > 0.0f && graphic->color().a > 0.0f && (!mask || mask->showMaskGraphic()))
            Emit(*graphic, *rt, layers[layer], alpha, clipped, clip, cutout, selectable);
        if (mask && rt && !world) {
            const Rect r = rt->screenRect();
            clip = clipped ? Intersect(clip, r) : r;
            clipped = true;
        }
        for (Transform* child : t.children()) {
            GameObject& cg = child->gameObject();
            if (!cg.activeSelf() || cg.isDestroying()) continue;
            Node(*child, layer, root, alpha, clipped, clip, cutout && cutout->hole() != child ? cutout : nullptr);
        }
    }

    static Rect Intersect(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
        const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
    }

    void Emit(Graphic& g, RectTransform& rt, Layer& layer, float alpha, bool clipped, const Rect& clip,
              const CutoutMask* cutout, const Selectable* selectable) {
        UiDrawItem item;
        item.object = &g.gameObject();
        item.worldSpace = world;
        item.canvasOrder = layer.order;
        if (world) {
            rt.GetWorldCorners(item.corners);
        } else {
            Vector2 c[4];
            rt.GetScreenCorners(c);
            for (int i = 0; i < 4; ++i) item.corners[i] = Vector3(c[i].x, c[i].y, 0.0f);
        }
        item.color = g.color();
        item.color.a *= alpha;
        item.clipped = clipped;
        item.clip = clip;
        if (cutout && cutout->gameObject().GetComponent<Graphic>() == &g) {
            item.hasHole = true;
            item.hole = cutout->holeScreenRect();
        }
        if (selectable) {
            item.selectable = true;
            item.state = selectable->currentSelectionState();
            if (auto* field = dynamic_cast<const InputField*>(selectable)) item.editing = field->isFocused();
        }
        if (auto* image = dynamic_cast<Image*>(&g)) {
            item.kind = UiDrawItem::Kind::Image;
            item.sprite = image->sprite();
            item.imageType = image->type();
            item.fillMethod = image->fillMethod();
            item.fillOrigin = image->fillOrigin();
            item.fillClockwise = image->fillClockwise();
            item.fillAmount = image->fillAmount();
        } else if (auto* text = dynamic_cast<Text*>(&g)) {
            item.kind = UiDrawItem::Kind::Text;
            // One canvas unit in the corners' units, from the rectangle's drawn height.
            const Rect local = rt.rect();
            const Vector3 up = item.corners[1] - item.corners[0];
            const float unit = local.height > 0.0f ? up.magnitude() / local.height : 1.0f;
            const float fontSize = static_cast<float>(text->fontSize());
            if (text->supportRichText())
                item.runs = SplitRichText(text->text(), item.color, fontSize, unit);
            else if (!text->text().empty())
                item.runs.push_back(TextRun{text->text(), item.color, fontSize * unit, false, false});
            for (TextRun& r : item.runs) {
                r.bold =
                    r.bold || text->fontStyle() == FontStyle::Bold || text->fontStyle() == FontStyle::BoldAndItalic;
                r.italic =
                    r.italic || text->fontStyle() == FontStyle::Italic || text->fontStyle() == FontStyle::BoldAndItalic;
            }
            item.alignment = text->alignment();
            item.lineSpacing = text->lineSpacing();
            if (item.runs.empty()) return;
        } else {
            item.kind = UiDrawItem::Kind::Image;
        }
        layer.items.push_back(std::move(item));
    }
};

}  // namespace

UiDrawList BuildUiDrawList() {
    UiDrawList list;
    Engine* engine = Engine::Current();
    if (!engine) return list;
    UiSystem& ui = UiSystem::Get();
    std::vector<Canvas*> screen, world;
    for (Canvas* c : ui.canvases()) {
        if (!c || c->isDestroying() || !c->enabled() || !c->isRootCanvas()) continue;
        if (!c->gameObject().activeInHierarchy()) continue;
        (c->isScreenSpace() ? screen : world).push_back(c);
    }
    // Layers draw from the lowest sorting order up; among equals, in the order they came.
    auto flatten = [&list](std::vector<Layer>& layers) {
        std::stable_sort(layers.begin(), layers.end(),
                         [](const Layer& x, const Layer& y) { return x.order < y.order; });
        for (Layer& l : layers)
            list.items.insert(list.items.end(), std::make_move_iterator(l.items.begin()),
                              std::make_move_iterator(l.items.end()));
    };
    std::vector<Layer> layers;
    Walker walker{layers};
    for (Canvas* c : screen) walker.Root(*c);
    flatten(layers);
    list.screenItems = static_cast<int>(list.items.size());
    layers.clear();
    walker.world = true;
    for (Canvas* c : world) walker.Root(*c);
    flatten(layers);
    return list;
}

}  // namespace engine
