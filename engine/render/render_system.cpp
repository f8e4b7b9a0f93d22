/*
 * Draws a frame: a light goes into the shader globals, the active cameras draw by depth, then the
 * overlays follow and the temporary textures are released. RenderSystem::render lets this happen
 * once per frame number; renderFrame has no such guard. For each camera, renderCamera picks a
 * target, gathers draws from the registered renderers, submits them around the sky and runs the
 * image effects. Cameras share the context's lists and current target, so they must draw one after
 * another.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

// A clip-space point is inside when x, y and z lie between -w and w, so each plane is the matrix's
// fourth row plus or minus another row, and inside points give zero or more. With an identity
// matrix planes[0] is (1, 0, 0, 1): x = -1 gives 0, x = -2 gives -1. Dividing by the normal's
// length makes the value a distance; the lower limit avoids dividing by zero.
void extractPlanes(const glm::mat4& viewProjection, glm::vec4 planes[6]) {
    const glm::mat4 m = glm::transpose(viewProjection);  // rows of the matrix as columns
    planes[0] = m[3] + m[0];
    planes[1] = m[3] - m[0];
    planes[2] = m[3] + m[1];
    planes[3] = m[3] - m[1];
    planes[4] = m[3] + m[2];
    planes[5] = m[3] - m[2];
    for (int i = 0; i < 6; ++i) planes[i] /= std::max(glm::length(glm::vec3(planes[i])), 1e-8f);
}

// With no active light nothing is set, so the globals keep the values they had.
void publishLight(RenderContext& context) {
    static const ShaderValueId direction = shaderValueId("_LightDir");
    static const ShaderValueId colour = shaderValueId("_LightColor");
    for (Light* light : context.registry().lights()) {
        if (!light->isActiveAndEnabled()) continue;
        context.globals().values().set(direction, glm::vec4(glm::normalize(light->transform().forward()), 0.0f));
        context.globals().values().set(colour, glm::vec4(glm::vec3(light->color) * light->intensity, 1.0f));
        return;  // one directional light: the first live one
    }
}

void drawSky(RenderContext& context, const ViewParams& view) {
    static std::shared_ptr<Mesh> quad = shapes::skyGrid();
    std::shared_ptr<Material> sky = context.builtInMaterial("engine/sky");
    RenderModes modes{BlendMode::Opaque, CullMode::Off, DepthTest::LessEqual, false};
    (void)view;
    DrawCall call;
    call.mesh = quad.get();
    call.material = sky.get();
    call.shader = sky->shader().get();
    call.modes = &modes;
    call.variant = call.shader->variantFor(context.globals().keywords(), sky->keywords());
    call.values = {nullptr, &sky->values(), &context.globals().values(), &call.shader->defaults()};
    context.device().draw(call);
}

}  // namespace

void RenderSystem::render() {
    Engine& engine = scene_.engine();
    auto* context = engine.service<RenderContext>();
    if (!context || context->lastFrameDrawn == engine.time().frameCount()) return;
    context->lastFrameDrawn = engine.time().frameCount();
    // The flag belongs to this system, so materials are queued on the first frame it draws itself;
    // those loaded later are not added here.
    if (!warmUpQueued_) {
        // Loading the scene loaded what its objects and templates draw with.
        engine.assets().forEachLoaded<Material>([context](std::shared_ptr<Material> m) { context->materialWarmUp().add(std::move(m)); });
        warmUpQueued_ = true;
    }
    renderFrame(engine, *context);
}

void renderFrame(Engine& engine, RenderContext& context) {
    (void)engine;
    const glm::ivec2 size = context.screenSize();
    context.beginFrame(size.x, size.y);
    publishLight(context);
    // Lowest depth first, cameras of equal depth in the order they were made.
    std::vector<Camera*>& cameras = context.frameLists().cameras;
    cameras.clear();
    // upper_bound inserts after cameras of equal depth: A 1, B 0, C 1 in the registry become B, A,
    // C.
    for (Camera* c : context.registry().cameras())
        if (c->isActiveAndEnabled())
            cameras.insert(std::upper_bound(cameras.begin(), cameras.end(), c,
                                            [](const Camera* a, const Camera* b) { return a->depth < b->depth; }),
                           c);
    if (cameras.empty()) {
        // Nothing looks at the world: show the background rather than last frame's leftovers.
        glm::vec4 grey(0.2f, 0.2f, 0.2f, 1.0f);
        context.setTarget(context.screen());
        context.device().clear(&grey, true);
    }
    // The list is already filled, so a camera disabled by an earlier one's hook still draws this
    // frame, and one enabled by it waits for the next.
    for (Camera* camera : cameras) {
        // A camera's hooks may remove objects; a removed camera is only marked until the frame ends.
        renderCamera(*camera, context);
    }
    context.renderOverlays();
    context.releaseTemporaries();
}

void renderCamera(Camera& camera, RenderContext& context) {
    GameObject& object = camera.gameObject();
    // Runs before the camera's settings are read, so a hook can still move it or change its target
    // and clear mode for this picture.
    object.forEachComponent<Behaviour>([&camera](Behaviour& b) {
        if (b.isActiveAndEnabled() && &b != &camera) b.onPreRender();
    });

    // A camera that clears the screen draws at the render scale and is stretched over it; one
    // that draws over another camera's picture keeps the full size, as it cannot clear it.
    const bool clearsAll = camera.clear == CameraClear::Sky || camera.clear == CameraClear::Colour;
    const bool scaled = !camera.targetTexture() && clearsAll && context.renderScale() < 1.0f;
    const glm::ivec2 scaledSize = context.scaledScreenSize();
    RenderTexture& finalTarget = camera.targetTexture() ? *camera.targetTexture()
                                 : scaled           ? context.temporary(scaledSize.x, scaledSize.y, 24)
                                                    : context.screen();
    // Kept by the context (one camera draws at a time); only this camera's effects are used below.
    std::vector<Behaviour*>& effects = context.frameLists().imageEffects;
    effects.clear();
    object.forEachComponent<Behaviour>([&effects](Behaviour& b) {
        if (b.isActiveAndEnabled() && b.wantsRenderImage()) effects.push_back(&b);
    });
    // An effect reads one texture while writing another, so with effects the world first goes into
    // a separate texture of the final size.
    RenderTexture& drawTarget = effects.empty() ? finalTarget : context.temporary(finalTarget.width(), finalTarget.height(), 24);
    context.setTarget(drawTarget);

    const float aspect = static_cast<float>(drawTarget.width()) / static_cast<float>(std::max(drawTarget.height(), 1));
    ViewParams params;
    params.view = camera.viewMatrix();
    params.projection = camera.projectionMatrix(aspect);
    params.cameraPosition = camera.transform().position();
    RenderDevice& device = context.device();
    device.setView(params);
    // Needs the target and view set above. Cameras that keep the colour already there are left
    // out, as the warm-up draws would stay in their picture.
    if (clearsAll && context.materialWarmUp().pending()) {
        // Tiny, just past the near plane; the clear below wipes it.
        const glm::mat4 placement = glm::scale(glm::translate(camera.transform().localToWorldMatrix(), glm::vec3(0.0f, 0.0f, camera.nearClip * 2.0f)),
                                               glm::vec3(camera.nearClip * 0.1f));
        context.materialWarmUp().drawPending(device, context.globals(), drawTarget, placement);
    }
    switch (camera.clear) {
        case CameraClear::Sky: {
            const glm::vec4 horizon = context.globals().getVector("_ColHor", camera.backgroundColor);
            device.clear(&horizon, true);
            break;
        }
        case CameraClear::Colour: device.clear(&camera.backgroundColor, true); break;
        case CameraClear::DepthOnly: device.clear(nullptr, true); break;
        case CameraClear::Nothing: break;
    }

    RenderView view;
    view.view = params.view;
    view.projection = params.projection;
    view.cameraPosition = params.cameraPosition;
    view.cameraRight = camera.transform().right();
    view.cameraUp = camera.transform().up();
    view.cameraForward = camera.transform().forward();
    extractPlanes(params.projection * params.view, view.planes);

    DrawList& list = context.emptyDrawList();
    for (Renderer* r : context.registry().renderers()) {
        if (!r->isActiveAndEnabled()) continue;
        const int layer = r->gameObject().layer();
        // Bit n stands for layer n: mask 5 keeps layers 0 and 2, while layer 1 gives 5 & 2 = 0 and
        // is skipped.
        if ((camera.cullingMask & (1 << layer)) == 0) continue;
        r->collectDraws(list, view, context);
    }
    // Opaque first, then the sky where nothing was drawn, then see-through things back to front.
    list.submit(device, context.globals(), -0x7fffffff, render_queue::kAlphaTest + 50);
    // See-through draws blend with what is already in the target, so the sky has to be there
    // before them.
    if (camera.clear == CameraClear::Sky) drawSky(context, params);
    list.submit(device, context.globals(), render_queue::kAlphaTest + 50, 0x7fffffff);

    RenderTexture* source = &drawTarget;
    // With three effects the picture goes from drawTarget through two temporaries to finalTarget.
    // Temporaries are distinct on each call, so source and destination differ. With no effects it
    // is already in finalTarget.
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const bool last = i + 1 == effects.size();
        RenderTexture& destination = last ? finalTarget : context.temporary(finalTarget.width(), finalTarget.height(), 24);
        effects[i]->onRenderImage(*source, destination);
        source = &destination;
    }
    // Comes after the effects, which therefore work at the reduced size too.
    if (scaled) context.blit(finalTarget, context.screen());
    // The camera's own texture, an effect or the blit may have left another target set; the
    // post-render hooks start from the screen.
    context.setTarget(context.screen());
    object.forEachComponent<Behaviour>([&camera](Behaviour& b) {
        if (b.isActiveAndEnabled() && &b != &camera) b.onPostRender();
    });
}

}  // namespace engine
