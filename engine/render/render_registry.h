#pragma once
// The live cameras, lights and renderers of one engine (all its scenes), kept by the components
// themselves as they are enabled and disabled, so a frame never searches the scene.
#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class Light;
class Renderer;

class RenderRegistry {
public:
    void add(Renderer* r) { addTo(renderers_, r); }
    void remove(Renderer* r) { removeFrom(renderers_, r); }
    void add(Camera* c) { addTo(cameras_, c); }
    void remove(Camera* c) { removeFrom(cameras_, c); }
    void add(Light* l) { addTo(lights_, l); }
    void remove(Light* l) { removeFrom(lights_, l); }

    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }

private:
    template <class T>
    static void addTo(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void removeFrom(std::vector<T*>& list, T* item) {
        std::erase(list, item);
    }
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
};

}  // namespace engine
