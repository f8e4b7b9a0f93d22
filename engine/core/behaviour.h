#pragma once
// Behaviour: a component with an enabled switch and the engine's lifecycle hooks.
//
// The hook contract. "Live" means the object is in a scene (not a template) and active in the
// hierarchy; a behaviour receives no hook while its object is not live.
//   onCreate      once, when the object is first live (at creation, at activation if it was
//                 created inactive, and for every clone). Other components of the object exist;
//                 other objects of a template clone exist and their refs are remapped.
//   onEnable      each time the behaviour becomes live and enabled (after onCreate).
//   onStart       once, before the behaviour's first physics step or frame while live and
//                 enabled. Every object created in the same frame has had its onCreate.
//   onPhysicsStep each fixed step, before the simulation. deltaTime() is the fixed step here.
//   onFrame       each rendered frame, after the frame's physics steps.
//   onDisable     each time it stops being live and enabled (also before onDestroy).
//   onDestroy     once, when its object or the behaviour is removed (end of frame), if onCreate ran.
//   onApplicationQuit  once, when the program ends (window closed, signal, run limit), before
//                 anything is torn down; the engine's services still exist.
//   onContact*    after the simulation, for contacts of a body on this object (physics layer).
//   onTrigger*    after the simulation, for trigger volumes this object's colliders touch.
//   onPointer*    interface events delivered to the topmost element under the finger.
//   onPreRender / onRenderImage / onPostRender   camera hooks on the camera's object.
// Routines started by a behaviour stop when its object stops being live or is removed.
// Hooks may create and destroy objects; removal only takes effect at the end of the frame.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {

struct Contact;
class Collider;
struct PointerEvent;
class RenderTexture;

class Behaviour : public Component {
public:
    Behaviour() : Component(BehaviourKind{}) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Live, enabled, and its object active in the hierarchy: it receives hooks.
    bool isActiveAndEnabled() const { return running_; }

    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onPhysicsStep() {}
    virtual void onFrame() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}

    virtual void onContactEnter(const Contact&) {}
    virtual void onContactStay(const Contact&) {}
    virtual void onContactExit(const Contact&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}

    virtual void onPreRender() {}
    // Image effects: a behaviour on a camera's object that wants the picture answers true and
    // gets it in onRenderImage, writing the result into dst.
    virtual bool wantsRenderImage() const { return false; }
    virtual void onRenderImage(RenderTexture& src, RenderTexture& dst) { (void)src; (void)dst; }
    virtual void onPostRender() {}

    // Starts a routine now: it runs to its first wait at once, then the engine resumes it.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

private:
    friend class Scene;
    friend class GameObject;
    bool enabled_ = true;
    bool running_ = false;     // receiving hooks right now
    bool created_ = false;     // onCreate has run
    bool started_ = false;     // onStart has run
    bool startQueued_ = false;
    std::size_t listIndex_ = static_cast<std::size_t>(-1);  // place in the scene's behaviour list
};

}  // namespace engine
