#pragma once
// Offscreen GL set-up shared by the picture tests: a small hidden window on SDL's offscreen
// driver, an engine with the real content and the render layer attached.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_context.h"
#include "engine/render/render_setup.h"
#include "engine/render/render_system.h"

namespace render_test {

inline engine::Content testContent() { return engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS); }

class OffscreenTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    void SetUp() override {
        static bool registered = [] {
            engine::registerRenderComponents();
            return true;
        }();
        (void)registered;
        engine::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.offscreen = true;
        options.hidden = true;
        std::string error;
        window = engine::Window::create(options, &error);
        ASSERT_NE(window, nullptr) << error;
        game = std::make_unique<engine::Engine>(testContent(), engine::ProjectSettings{});
        context = &engine::attachRenderer(*game, window.get());
    }
    void TearDown() override {
        game.reset();  // before the window: its GL context must outlive every GL object
        window.reset();
    }

    // An object with a camera at `position` looking along +z.
    engine::Camera& addCamera(const glm::vec3& position = glm::vec3(0.0f)) {
        engine::GameObject& object = game->scene().createObject("Camera");
        object.transform().setPosition(position);
        return object.addComponent<engine::Camera>();
    }
    // A mesh renderer of a built-in shape with a material.
    engine::MeshRenderer& addShape(const std::string& mesh, const std::shared_ptr<engine::Material>& material, const glm::vec3& position,
                                   const glm::vec3& scale = glm::vec3(1.0f)) {
        engine::GameObject& object = game->scene().createObject(mesh);
        object.transform().setPosition(position);
        object.transform().setLocalScale(scale);
        auto& renderer = object.addComponent<engine::MeshRenderer>();
        renderer.setMesh(context->assets().mesh(mesh));
        renderer.setSharedMaterial(material);
        return renderer;
    }
    // A plain lit material of one colour (its own, so tests do not share changes).
    std::shared_ptr<engine::Material> litMaterial(const glm::vec4& colour) {
        auto material = std::make_shared<engine::Material>(context->assets().shader("course/unlit"), "test colour");
        material->setColor("_Color", colour);
        return material;
    }
    // Draws one frame and reads it back.
    engine::Image frame() {
        engine::renderFrame(*game, *context);
        return context->readScreen();
    }
    // Writes a picture for looking at, into the folder named by TUMBLEWAY_TEST_PICTURES (if set).
    static void keep(const engine::Image& image, const std::string& name) {
        if (const char* folder = std::getenv("TUMBLEWAY_TEST_PICTURES")) image.writePng(std::string(folder) + "/render_test_" + name + ".png");
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Engine> game;
    engine::RenderContext* context = nullptr;
};

// Share of pixels of `image` within `tolerance` (per channel) of `colour`, in a region.
inline float shareNear(const engine::Image& image, const glm::vec3& colour, float tolerance, int x0, int y0, int x1, int y1) {
    int near = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            glm::vec3 p = glm::vec3(image.pixel(x, y));
            ++all;
            if (glm::all(glm::lessThanEqual(glm::abs(p - colour), glm::vec3(tolerance)))) ++near;
        }
    return all ? static_cast<float>(near) / static_cast<float>(all) : 0.0f;
}

}  // namespace render_test
