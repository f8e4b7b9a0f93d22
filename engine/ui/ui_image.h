#pragma once
// UiImage: a coloured shape on the canvas — rectangle, rounded rectangle or circle — optionally
// showing a sprite (a texture) inside that shape.
#include <memory>
#include <tuple>

#include "engine/core/fields.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {


enum class ImageShape { Rectangle, RoundedRect, Circle };

class UiImage : public Graphic {
public:
    std::shared_ptr<Texture> sprite;     // none: a plain colour
    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 12.0f;          // local units, for RoundedRect
    // Shrinks the drawn shape to the sprite's width:height ratio, centred in the rect.
    bool preserveAspect = false;

    static constexpr auto fields() {
        return std::tuple{field("color", &UiImage::color), field("raycastTarget", &UiImage::raycastTarget),
                          field("sprite", &UiImage::sprite), field("shape", &UiImage::shape),
                          field("cornerRadius", &UiImage::cornerRadius),
                          field("preserveAspect", &UiImage::preserveAspect)};
    }

    void populate(UiMesh& mesh, const GraphicDrawContext& context) override;
    // The part of the rect the shape covers (smaller than the rect with preserveAspect).
    UiRect shapeRect(const UiRect& rect) const;

protected:
    bool takeLookChange() override;

private:
    struct Look {
        const Texture* sprite = nullptr;
        int spriteWidth = 0, spriteHeight = 0;  // the shape follows them with preserveAspect
        ImageShape shape = ImageShape::Rectangle;
        float cornerRadius = 0.0f;
        bool preserveAspect = false;
        friend bool operator==(const Look&, const Look&) = default;
    } look_;
};

// Shapes are authored by name: "Rectangle", "RoundedRect", "Circle".
template <>
struct FieldCodec<ImageShape> {
    static void read(const Json& json, ImageShape& value, LoadContext& context);
    static Json write(const ImageShape& value, const AssetStore*);
    static void remap(ImageShape&, const RemapTable&) {}
};

}  // namespace engine
