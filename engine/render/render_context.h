#pragma once
// Everything one engine draws with: the device, the render assets, the global shader values and
// keywords, the screen, blits, screen-space pictures and the overlay passes (the interface
// canvas) drawn after the cameras.
#include <cstdint>
#include <functional>
#include <unordered_map>

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/batch2d.h"
#include "engine/render/draw_list.h"
#include "engine/render/material_warm_up.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_device.h"
#include "engine/render/render_registry.h"
#include "engine/render/shader_globals.h"

namespace engine {

class Behaviour;
class Camera;

class RenderContext {
public:
    RenderContext(std::unique_ptr<RenderDevice> device, ContentFinder finder);
    ~RenderContext();

    RenderDevice& device() { return *device_; }
    bool isNull() const { return device_->isNull(); }
    RenderAssets& assets() { return assets_; }
    ShaderGlobals& globals() { return globals_; }
    const ShaderGlobals& globals() const { return globals_; }

    // The window's drawable as a render texture; resized at the start of every frame.
    RenderTexture& screen() { return *screen_; }
    std::shared_ptr<RenderTexture> screenShared() { return screen_; }
    void beginFrame(int drawableWidth, int drawableHeight);

    // Draws into `target` from now on (and remembers it for drawTexture and overlays).
    void setTarget(RenderTexture& target);
    RenderTexture& target() { return *target_; }

    // Copies `source` into `destination` through `material` (nullptr: a plain copy). The
    // material's shader gets the source as "_MainTex" and "_MainTex_TexelSize" = (1/w, 1/h, w, h).
    void blit(Texture& source, RenderTexture& destination, const Material* material = nullptr);
    // Draws a texture over a rectangle of the current target, in pixels from the top left.
    void drawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture, const glm::vec4& colour = glm::vec4(1.0f));

    // 2D batches on the current target (the interface draws through this).
    Batch2D& batch2d() { return *batch_; }
    // The material the 2D batch uses by default (texture x vertex colour, alpha blended).
    std::shared_ptr<Material> spriteMaterial() const { return spriteMaterial_; }

    // A pass drawn over the whole screen after every camera, lower `order` first. Returns an id
    // for removeOverlayPass.
    using OverlayPass = std::function<void(Batch2D& batch)>;
    int addOverlayPass(OverlayPass pass, int order = 0);
    void removeOverlayPass(int id);
    void renderOverlays();

    // The pixels of the screen as drawn so far, rows from the top.
    Image readScreen();

    // The cameras, lights and renderers that draw in this engine.
    RenderRegistry& registry() { return registry_; }

    // Where the screen size comes from each frame (the window's drawable size).
    void setScreenSizeSource(std::function<glm::ivec2()> source) { screenSize_ = std::move(source); }
    glm::ivec2 screenSize() const;

    // A render texture for the rest of this frame (image effect chains); distinct on every call.
    RenderTexture& temporary(int width, int height, int depthBits = 24);
    // Makes one temporary texture, or all of them, free for reuse.
    void releaseTemporary(RenderTexture& texture);
    void releaseTemporaries();

    // Built-in materials for renderers that were given none, by name ("engine/particle", "engine/text").
    std::shared_ptr<Material> builtInMaterial(const std::string& name);

    // How much of the window's size the cameras draw the world at (0.5 to 1): a camera that
    // clears the screen draws into a smaller picture, stretched over the screen before its
    // overlays; the interface is drawn at the full size whatever the scale.
    void setRenderScale(float scale);
    float renderScale() const { return renderScale_; }
    // The size a camera clearing the screen draws at.
    glm::ivec2 scaledScreenSize() const;

    // The draw list a camera fills, emptied: one for every camera in turn, so that its buffers
    // keep their room from frame to frame.
    DrawList& emptyDrawList() {
        drawList_.clear();
        return drawList_;
    }

    // Lists the frame's drawing fills anew every frame, kept here so that their room stays.
    struct FrameLists {
        std::vector<Camera*> cameras;           // the live ones, in drawing order
        std::vector<Behaviour*> imageEffects;   // of the camera being drawn
    };
    FrameLists& frameLists() { return frameLists_; }

    // Materials drawn once before the next camera clears, so that their programs are ready.
    MaterialWarmUp& materialWarmUp() { return warmUp_; }

    // The frame number last drawn (so the frame is drawn once however many scenes ask).
    std::int64_t lastFrameDrawn = -1;

private:
    std::unique_ptr<RenderDevice> device_;
    RenderAssets assets_;
    ShaderGlobals globals_;
    std::shared_ptr<RenderTexture> screen_;
    RenderTexture* target_ = nullptr;
    std::shared_ptr<Mesh> quad_;
    std::shared_ptr<Material> copyMaterial_;
    std::shared_ptr<Material> spriteMaterial_;
    std::unique_ptr<Batch2D> batch_;
    ShaderValues blitValues_;
    struct Overlay {
        int id;
        int order;
        OverlayPass pass;
    };
    std::vector<Overlay> overlays_;
    std::vector<int> overlayWalk_;  // the ids renderOverlays walks, kept between frames
    FrameLists frameLists_;
    int nextOverlayId_ = 1;
    RenderRegistry registry_;
    std::function<glm::ivec2()> screenSize_;
    struct Temporary {
        std::shared_ptr<RenderTexture> texture;
        bool inUse = false;
    };
    std::vector<Temporary> temporaries_;
    std::unordered_map<std::string, std::shared_ptr<Material>> builtInMaterials_;
    DrawList drawList_;
    MaterialWarmUp warmUp_;
    float renderScale_ = 1.0f;
};

// A shared pointer to a texture that may or may not be owned by one (textures handed over by
// reference): the owner's pointer when there is one, else a non-owning one for the call.
std::shared_ptr<Texture> borrowTexture(Texture& texture);

}  // namespace engine
