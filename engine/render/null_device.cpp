/*
 * Keeps draw statistics in place of drawing, and marks meshes as uploaded just as a device with
 * memory of its own would.
 */
#include "engine/render/null_device.h"

namespace engine {

void NullDevice::setTarget(RenderTexture&) { ++stats_.targetChanges; }

void NullDevice::noteUpload(const Mesh& mesh) {
    GpuResource* held = mesh.gpu().get();
    // The record lives in the mesh and belongs to one device, so a mesh last drawn by another
    // device gets a new one.
    if (!held || held->deviceId != deviceId_) {
        auto made = std::make_unique<GpuResource>();
        made->deviceId = deviceId_;
        held = made.get();
        mesh.gpu().reset(std::move(made));
    }
    if (held->uploadedVersion == mesh.version()) return;
    held->uploadedVersion = mesh.version();
    ++stats_.meshUploads;
    if (!mesh.dynamic()) ++stats_.staticMeshUploads;
}

void NullDevice::draw(const DrawCall& call) {
    if (!call.mesh) return;
    noteUpload(*call.mesh);
    ++stats_.drawCalls;
    stats_.instances += call.instanceCount;
    // An indexCount of 0 means the whole mesh: 36 indices with 10 instances add 120 triangles.
    std::size_t indices = call.indexCount ? call.indexCount : call.mesh->indices().size();
    stats_.triangles += static_cast<long long>(indices / 3) * call.instanceCount;
}

Image NullDevice::readPixels(RenderTexture& target) {
    Image image;
    image.width = target.width();
    image.height = target.height();
    image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
    return image;
}

}  // namespace engine
