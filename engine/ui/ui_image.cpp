/*
 * Draws a plain or sprite-filled shape into a UI mesh and stores shape kinds in JSON by name.
 * populate fits the area with shapeRect and hands it to the matching shape builder, while
 * takeLookChange reports whether the shape or sprite settings differ from those it last saw.
 */
#include "engine/ui/ui_image.h"

#include <array>
#include <string_view>

#include "engine/render/texture.h"
#include "engine/ui/shape_mesh.h"

namespace engine {

namespace {

// Indexed by the enum's numeric value in both directions, so the order must match ImageShape.
constexpr std::array<std::string_view, 3> kShapeNames{"Rectangle", "RoundedRect", "Circle"};

}  // namespace

void FieldCodec<ImageShape>::read(const Json& json, ImageShape& value, LoadContext& context) {
    if (json.is_string())
        for (std::size_t i = 0; i < kShapeNames.size(); ++i)
            if (json.get<std::string>() == kShapeNames[i]) {
                value = static_cast<ImageShape>(i);
                return;
            }
    context.fail("expected a shape: \"Rectangle\", \"RoundedRect\" or \"Circle\"");
}

Json FieldCodec<ImageShape>::write(const ImageShape& value, const AssetStore*) {
    return std::string(kShapeNames[static_cast<std::size_t>(value)]);
}

UiRect UiImage::shapeRect(const UiRect& rect) const {
    // Without a usable ratio the whole rect is kept; the height test also guards the division
    // below.
    if (!preserveAspect || !sprite || sprite->width() <= 0 || sprite->height() <= 0 || rect.size.y <= 0.0f)
        return rect;
    const float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
    glm::vec2 size = rect.size;
    // A 200 x 100 sprite has aspect 2: a 300 x 100 rect shrinks to 200 x 100, a 100 x 100 rect to
    // 100 x 50.
    if (size.x / size.y > aspect) size.x = size.y * aspect;
    else size.y = size.x / aspect;
    return {rect.center() - size * 0.5f, size};
}

bool UiImage::takeLookChange() {
    // The size is compared besides the pointer, so the same texture with new dimensions counts as
    // a change.
    const Look now{sprite.get(), sprite ? sprite->width() : 0, sprite ? sprite->height() : 0,
                   shape, cornerRadius, preserveAspect};
    if (now == look_) return false;
    look_ = now;
    return true;
}

void UiImage::populate(UiMesh& mesh, const GraphicDrawContext& context) {
    const glm::vec4 c = drawColor();
    // A fully transparent image leaves the mesh and its state untouched.
    if (c.a <= 0.0f) return;
    mesh.setState(sprite, context.clipped, context.clip);
    const UiRect area = shapeRect(context.rect);
    switch (shape) {
        case ImageShape::Rectangle: addRoundedRect(mesh, context.localToScreen, area, 0.0f, c); break;
        case ImageShape::RoundedRect: addRoundedRect(mesh, context.localToScreen, area, cornerRadius, c); break;
        case ImageShape::Circle: addEllipse(mesh, context.localToScreen, area, c); break;
    }
}

}  // namespace engine
