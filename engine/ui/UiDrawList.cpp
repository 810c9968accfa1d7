#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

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

namespace {

// A rich-text split's working storage, kept by a list between builds.
struct RichTextScratch {
    std::vector<Look> stack, trial;
    std::string current;
};

// Splits into `runs`, rewriting the runs already there in place (their strings keep their
// storage) and dropping those left over.
void SplitRichTextInto(const std::string& text, const Color& color, float fontSize, float unit,
                       std::vector<TextRun>& runs, RichTextScratch& scratch) {
    const float baseScale = unit;
    std::vector<Look>& stack = scratch.stack;
    stack.clear();
    stack.push_back(Look{color, fontSize * unit});
    std::string& current = scratch.current;
    current.clear();
    size_t count = 0;
    auto flush = [&] {
        if (current.empty()) return;
        const Look& l = stack.back();
        if (count == runs.size()) runs.emplace_back();
        TextRun& run = runs[count++];
        run.text.assign(current);
        run.color = l.color;
        run.size = l.size;
        run.bold = l.bold;
        run.italic = l.italic;
        current.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string::npos) {
                scratch.trial.assign(stack.begin(), stack.end());
                if (ApplyTag(std::string_view(text).substr(i + 1, close - i - 1), scratch.trial, baseScale)) {
                    flush();
                    stack.swap(scratch.trial);
                    i = close + 1;
                    continue;
                }
            }
        }
        current += text[i++];
    }
    flush();
    runs.resize(count);
}

}  // namespace

std::vector<TextRun> SplitRichText(const std::string& text, const Color& color, float fontSize, float unit) {
    std::vector<TextRun> runs;
    RichTextScratch scratch;
    SplitRichTextInto(text, color, fontSize, unit, runs, scratch);
    return runs;
}

// The items of one canvas layer: a root canvas, or a nested one that sorts on its own.
// Its first `count` items are this build's; the rest wait with their storage.
struct UiDrawLayer {
    int order = 0;
    size_t count = 0;
    std::vector<UiDrawItem> items;

    UiDrawItem& Next() {
        if (count == items.size()) items.emplace_back();
        return items[count++];
    }
};

struct UiDrawScratch {
    std::vector<Canvas*> screen, world;
    std::vector<UiDrawLayer> layers;  // the first `layerCount` are this walk's
    size_t layerCount = 0;
    std::vector<size_t> layerOrder;
    RichTextScratch richText;

    size_t NewLayer(int order) {
        if (layerCount == layers.size()) layers.emplace_back();
        UiDrawLayer& l = layers[layerCount];
        l.order = order;
        l.count = 0;
        return layerCount++;
    }
};

namespace {

// Every field of a reused item set again; its strings and runs keep their storage.
void ResetDrawItem(UiDrawItem& item) {
    item.kind = UiDrawItem::Kind::Image;
    item.object = nullptr;
    item.worldSpace = false;
    item.canvasOrder = 0;
    item.color = Color::white();
    item.clipped = false;
    item.clip = Rect();
    item.hasHole = false;
    item.hole = Rect();
    item.selectable = false;
    item.state = Selectable::SelectionState::Normal;
    item.editing = false;
    item.sprite.clear();
    item.imageType = Image::Type::Simple;
    item.fillMethod = Image::FillMethod::Radial360;
    item.fillOrigin = 0;
    item.fillClockwise = true;
    item.fillAmount = 1.0f;
    item.alignment = TextAnchor::UpperLeft;
    item.lineSpacing = 1.0f;
}

struct Walker {
    UiDrawScratch& scratch;
    bool world = false;

    void Root(Canvas& c) {
        const size_t layer = scratch.NewLayer(c.sortingOrder());
        Node(c.gameObject().transform(), layer, &c, 1.0f, false, Rect(), nullptr);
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
                if (nested != root && nested->overrideSorting()) layer = scratch.NewLayer(nested->sortingOrder());
            } else if (kind & ui_detail::kFilter) {
                if (auto* m = dynamic_cast<Mask*>(comp)) mask = m;
                if (auto* cm = dynamic_cast<CutoutMask*>(comp); cm && cm->HasHole()) cutout = cm;
            } else if (!selectable) {
                selectable = dynamic_cast<Selectable*>(comp);
            }
        }
        if (graphic && rt && alpha > 0.0f && graphic->color().a > 0.0f && (!mask || mask->showMaskGraphic()))
            Emit(*graphic, *rt, scratch.layers[layer], alpha, clipped, clip, cutout, selectable);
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

    void Emit(Graphic& g, RectTransform& rt, UiDrawLayer& layer, float alpha, bool clipped, const Rect& clip,
              const CutoutMask* cutout, const Selectable* selectable) {
        UiDrawItem& item = layer.Next();
        ResetDrawItem(item);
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
            item.sprite.assign(image->sprite());
            item.imageType = image->type();
            item.fillMethod = image->fillMethod();
            item.fillOrigin = image->fillOrigin();
            item.fillClockwise = image->fillClockwise();
            item.fillAmount = image->fillAmount();
            item.runs.clear();
        } else if (auto* text = dynamic_cast<Text*>(&g)) {
            item.kind = UiDrawItem::Kind::Text;
            // One canvas unit in the corners' units, from the rectangle's drawn height.
            const Rect local = rt.rect();
            const Vector3 up = item.corners[1] - item.corners[0];
            const float unit = local.height > 0.0f ? up.magnitude() / local.height : 1.0f;
            const float fontSize = static_cast<float>(text->fontSize());
            if (text->supportRichText()) {
                SplitRichTextInto(text->text(), item.color, fontSize, unit, item.runs, scratch.richText);
            } else if (!text->text().empty()) {
                item.runs.resize(1);
                TextRun& run = item.runs[0];
                run.text.assign(text->text());
                run.color = item.color;
                run.size = fontSize * unit;
                run.bold = run.italic = false;
            } else {
                item.runs.clear();
            }
            for (TextRun& r : item.runs) {
                r.bold =
                    r.bold || text->fontStyle() == FontStyle::Bold || text->fontStyle() == FontStyle::BoldAndItalic;
                r.italic =
                    r.italic || text->fontStyle() == FontStyle::Italic || text->fontStyle() == FontStyle::BoldAndItalic;
            }
            item.alignment = text->alignment();
            item.lineSpacing = text->lineSpacing();
            if (item.runs.empty()) --layer.count;  // nothing to show: the slot waits for the next
        } else {
            item.kind = UiDrawItem::Kind::Image;
            item.runs.clear();
        }
    }
};

}  // namespace

UiDrawList BuildUiDrawList() {
    UiDrawList list;
    BuildUiDrawList(list);
    return list;
}

void BuildUiDrawList(UiDrawList& list) {
    if (!list.scratch) list.scratch = std::make_shared<UiDrawScratch>();
    UiDrawScratch& scratch = *list.scratch;
    size_t total = 0;
    list.screenItems = 0;
    Engine* engine = Engine::Current();
    if (!engine) {
        list.items.clear();
        return;
    }
    UiSystem& ui = UiSystem::Get();
    scratch.screen.clear();
    scratch.world.clear();
    for (Canvas* c : ui.canvases()) {
        if (!c || c->isDestroying() || !c->enabled() || !c->isRootCanvas()) continue;
        if (!c->gameObject().activeInHierarchy()) continue;
        (c->isScreenSpace() ? scratch.screen : scratch.world).push_back(c);
    }
    // Layers draw from the lowest sorting order up; among equals, in the order they came.
    // Items move into the list by swapping: each slot gets back the storage it lent the
    // last build, which held the same item in a steady frame.
    auto flatten = [&] {
        scratch.layerOrder.clear();
        for (size_t i = 0; i < scratch.layerCount; ++i) scratch.layerOrder.push_back(i);
        std::sort(scratch.layerOrder.begin(), scratch.layerOrder.end(), [&](size_t x, size_t y) {
            const int ox = scratch.layers[x].order, oy = scratch.layers[y].order;
            return ox != oy ? ox < oy : x < y;
        });
        size_t needed = total;
        for (size_t i = 0; i < scratch.layerCount; ++i) needed += scratch.layers[i].count;
        if (list.items.size() < needed) list.items.resize(needed);
        for (size_t index : scratch.layerOrder) {
            UiDrawLayer& l = scratch.layers[index];
            for (size_t k = 0; k < l.count; ++k) std::swap(list.items[total++], l.items[k]);
        }
        scratch.layerCount = 0;
    };
    Walker walker{scratch};
    scratch.layerCount = 0;
    for (Canvas* c : scratch.screen) walker.Root(*c);
    flatten();
    list.screenItems = static_cast<int>(total);
    walker.world = true;
    for (Canvas* c : scratch.world) walker.Root(*c);
    flatten();
    list.items.resize(total);
}

}  // namespace engine
