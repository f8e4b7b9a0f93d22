#pragma once
// A texture the device draws into, with an optional depth buffer. The screen itself is also
// presented as a render texture (isScreen) so that image effects can write to it like any other.
#include "engine/render/texture.h"

namespace engine {

class RenderTexture : public Texture {
public:
    // depthBits: 0 (none), 16 or 24.
    RenderTexture(int width, int height, int depthBits = 16);

    int depthBits() const { return depthBits_; }
    bool isScreen() const { return screen_; }
    bool isRenderTarget() const override { return true; }
    // Changes the size (the device re-allocates at next use).
    void resize(int width, int height);
    // Marks the contents as not needed: the device may skip keeping them.
    void discardContents() { discarded_ = true; }
    bool takeDiscarded() { bool d = discarded_; discarded_ = false; return d; }

    // The render texture standing for the window's drawable (made by the render context).
    static std::shared_ptr<RenderTexture> makeScreen(int width, int height);

private:
    int depthBits_ = 16;
    bool screen_ = false;
    bool discarded_ = false;
};

}  // namespace engine
