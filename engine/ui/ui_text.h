#pragma once
// UiText: a label on the canvas in one of the interface fonts, with size, alignment, colour and
// an optional outline.
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/fields.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

class Font;

class UiText : public Graphic {
public:
    UiText() { raycastTarget = false; }  // labels let presses through to their control

    std::string text;
    std::string font;                    // a face name ("Quicksand-Bold"); empty: the default
    float fontSize = 32.0f;              // local units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.5f};
    float outlineWidth = 0.0f;           // local units; 0 draws no outline

    static constexpr auto fields() {
        return std::tuple{field("text", &UiText::text), field("color", &UiText::color),
                          field("raycastTarget", &UiText::raycastTarget), field("font", &UiText::font),
                          field("fontSize", &UiText::fontSize), field("alignment", &UiText::alignment),
                          field("wrap", &UiText::wrap), field("lineSpacing", &UiText::lineSpacing),
                          field("outlineColor", &UiText::outlineColor),
                          field("outlineWidth", &UiText::outlineWidth)};
    }

    void setText(std::string value) { text = std::move(value); }
    // The face in use (the fallback when `font` names none that exists); may be null.
    std::shared_ptr<Font> resolvedFont();
    // The glyphs as laid out for a rect at a pixel density (kept while nothing changes).
    const TextLayout& layout(const UiRect& rect, float pixelsPerUnit);

    void populate(UiMesh& mesh, const GraphicDrawContext& context) override;

protected:
    bool takeLookChange() override;

private:
    // What the triangles were last built from, besides the rect and colour.
    struct Look {
        std::string text;
        std::string font;
        const Font* face = nullptr;
        std::uint64_t generation = 0;  // a fresh atlas moves every glyph
        float fontSize = 0.0f;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        bool wrap = true;
        float lineSpacing = 0.0f;
        glm::vec4 outlineColor{0.0f};
        float outlineWidth = 0.0f;
    } look_;
    std::shared_ptr<Font> font_;
    std::string fontName_;
    TextLayout layout_;
    struct Key {
        std::string text;
        UiRect rect;
        TextSettings settings;
        std::uint64_t generation = 0;
        const Font* font = nullptr;
    } key_;
    bool hasLayout_ = false;
};

// Alignments are authored by name: "UpperLeft" ... "MiddleCenter" ... "LowerRight".
template <>
struct FieldCodec<TextAnchor> {
    static void read(const Json& json, TextAnchor& value, LoadContext& context);
    static Json write(const TextAnchor& value, const AssetStore*);
    static void remap(TextAnchor&, const RemapTable&) {}
};

}  // namespace engine
