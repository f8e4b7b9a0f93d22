#pragma once
// UiSystem: the interface of one scene — lays out every canvas for the screen, finds the topmost
// element under each finger and delivers pointer events to it, and builds the canvas triangles
// that are drawn over the 3D view.
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_system.h"
#include "engine/platform/screen_metrics.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class Canvas;
class Dropdown;
class EventSystem;
class Graphic;
class RectTransform;
class UiRenderer;

// The layout data of a rect transform as the layout maths takes it.
RectAnchors rectAnchorsOf(const RectTransform& element);

// A control that a finger could press now, and where it shows on the screen.
struct TappableElement {
    GameObject* object = nullptr;
    UiRect screenRect;  // screen pixels, the visible part when inside a scrolling list
    UiRect touchRect;   // screen pixels, where a press lands on it: grown to a fingertip
};

// A graphic as it is drawn now.
struct DrawnElement {
    GameObject* object = nullptr;
    UiRect screenRect;  // screen pixels, the part inside the screen and any scrolling list
};

class UiSystem : public SceneSystem, private PointerTargets {
public:
    explicit UiSystem(Scene& scene);
    ~UiSystem() override;

    // The interface of the scene an object lives in, or nullptr.
    static UiSystem* of(const GameObject& object);

    // Screen size in pixels. Unless set here it follows the input layer's screen (1280x720 without one).
    void setScreenSize(glm::vec2 pixels) { screenOverride_ = pixels; }
    glm::vec2 screenSize() const;
    // The platform's screen density and safe area (the baseline density and no insets without one).
    ScreenMetrics screenMetrics() const;
    // The part of the screen the interface keeps to, in screen pixels: everything but backdrops
    // stays inside it, clear of cut-outs and rounded corners.
    UiRect safeScreenRect() const;

    // Pointers given by hand (tests, tools), in screen pixels with y up. Each frame the input
    // layer's touches (the mouse is one of them) are fed the same way unless that is switched off.
    void pointerDown(int pointerId, glm::vec2 screenPoint, bool fromMouse = false);
    void pointerMove(int pointerId, glm::vec2 screenPoint);
    void pointerUp(int pointerId, glm::vec2 screenPoint);
    // Ends every press without clicks.
    void cancelPointers();
    // Off: the input layer's touches are not read (tests that feed pointers by hand).
    void setReadsInput(bool on) { readsInput_ = on; }
    // Live canvases and event systems announce themselves (on enable) and leave (on disable).
    void track(Canvas& canvas);
    void untrack(Canvas& canvas);
    void track(EventSystem& events);
    void untrack(EventSystem& events);
    void onTreeArrived(GameObject& root) override;
    // The press and drag state of every pointer (its drag threshold, for one).
    PointerRouter& router() { return router_; }

    // Places every element of every canvas for the current screen size. Moving an element through
    // its Transform updates its anchored position; setting the anchored position moves it.
    void updateLayout();
    // An element's rect in its own local space, from its parent's rect and its anchors.
    UiRect rectOf(const RectTransform& element) const;
    // Screen pixels per canvas unit of the canvas that `object` is on (1 when on none).
    float canvasScaleOf(const GameObject& object) const;
    // The side of a control's hit area at the least, in the units of an element drawn at
    // `pixelsPerUnit` on a canvas of `canvasScale`: a fingertip (kMinTouchTargetDp on this
    // screen), and never less than the kMinTouchTarget units the layout was designed with.
    float fingertipUnits(float canvasScale, float pixelsPerUnit) const;
    // The point on `element`'s plane under a screen point, in its local units, as last laid out
    // (pointer handlers always see a fresh layout); false when the element is seen edge-on.
    bool screenPointToLocalPoint(const RectTransform& element, glm::vec2 screenPoint, glm::vec2& local) const;
    // The topmost element that takes pointers under a screen point, or nullptr.
    GameObject* raycast(glm::vec2 screenPoint);
    // The controls that take input and would get a press at their centre now (nothing covers
    // them), in drawing order. The list is kept and refilled by the next call (a menu asks every
    // frame without allocating).
    const std::vector<TappableElement>& tappableElements();
    // Every graphic drawn now that shows on the screen, in drawing order.
    std::vector<DrawnElement> drawnElements();
    // The sort order of the canvas that the topmost element under a screen point is on, if any.
    std::optional<int> hitCanvasOrder(glm::vec2 screenPoint);

    // The triangles of every canvas as things stand now.
    const UiMesh& buildMesh();
    // How often buildMesh had to build triangles: those of single graphics, and the whole
    // canvas mesh put together from them (statistics and tests).
    struct MeshStats {
        std::uint64_t graphicsBuilt = 0;
        std::uint64_t canvasBuilds = 0;
    };
    const MeshStats& meshStats() const { return meshStats_; }
    // Root canvases laid out so far: one that nothing changed in is passed over.
    std::uint64_t canvasLayouts() const { return canvasLayouts_; }
    // Elements laid out so far: within a canvas, only those beneath which something changed.
    std::uint64_t elementLayouts() const { return elementLayouts_; }

    // A drop-down's open list, drawn above everything; it takes every press while open.
    void openPopup(Dropdown& dropdown);
    void closePopup(const Dropdown& dropdown);
    // The drop-down whose list is open, or nullptr.
    Dropdown* openedPopup() const;

    void beginFrame() override;
    void render() override;
    void onObjectRemoved(GameObject& object) override;

private:
    struct Element {
        GameObject* object = nullptr;
        Graphic* graphic = nullptr;     // none: the bare hit area of a control
        glm::mat4 drawToScreen{1.0f};   // with the press feedback of controls
        glm::mat4 layoutToScreen{1.0f}; // where it really is, for hits
        UiRect rect;
        float canvasScale = 1.0f;
        int canvasOrder = 0;
        bool touchTarget = false;       // a control: its hit area is at least a fingertip wide
        bool clipped = false;
        UiRect clip;
    };

    // PointerTargets
    ObjectId hitTest(glm::vec2 screenPoint) override;
    ObjectId pressHandler(ObjectId hit) override;
    ObjectId dragHandler(ObjectId hit) override;
    void send(PointerEventKind kind, ObjectId target, const PointerEvent& event) override;
    bool takesEvents(ObjectId target) override;

    // Every live root canvas of this scene, lowest sort order first (ties: in the order enabled),
    // in a list kept between frames.
    const std::vector<Canvas*>& rootCanvases();
    UiRect canvasRect(const GameObject& canvasObject) const;
    // The safe part of a root canvas's rect, which its elements are laid out in.
    UiRect safeCanvasRect(const GameObject& canvasObject) const;
    // The rect an element is laid out in: its parent's, reaching out to the screen's edges for a
    // backdrop.
    UiRect layoutParentRect(const GameObject& element, const UiRect& parentRect) const;
    // Where a press lands on a control, in its own local units.
    UiRect touchArea(const Element& element) const;
    void layoutCanvas(Canvas& canvas);
    void layoutChildren(GameObject& parent, const UiRect& parentRect);
    void collectElements();
    void collect(GameObject& object, const glm::mat4& adjust, const Canvas& canvas, bool clipped, UiRect clip,
                 const UiRect* parentRect);
    const Element* topElementAt(glm::vec2 screenPoint);
    // False when a canvas of another live scene (kept objects) lies over this one at the point.
    bool takesPressAt(glm::vec2 screenPoint);
    void readInput();

    Scene& scene_;
    PointerRouter router_;
    std::optional<glm::vec2> screenOverride_;
    bool readsInput_ = true;
    // What the layout last did with each element: the position it wrote, the rect it placed the
    // element in, and the element's layout version then.
    struct LaidOutElement {
        glm::vec2 position{0.0f};
        UiRect placedIn;
        std::uint64_t layoutVersion = 0;
    };
    std::unordered_map<ObjectId, LaidOutElement, ObjectIdHash> laidOut_;
    // What each root canvas was last laid out for: a canvas whose tree, screen, safe area and
    // scale are as they were comes out the same, and is left as it stands.
    struct CanvasLayoutInputs {
        ObjectId canvas;
        std::uint64_t layoutVersion = 0;
        glm::vec2 screen{0.0f};
        ScreenInsets insets;
        float scale = 0.0f;
        friend bool operator==(const CanvasLayoutInputs&, const CanvasLayoutInputs&) = default;
    };
    std::vector<CanvasLayoutInputs> canvasesLaidOut_;
    std::uint64_t canvasLayouts_ = 0;
    std::uint64_t elementLayouts_ = 0;
    std::vector<Element> elements_;
    UiMesh mesh_;
    std::vector<const Graphic*> drawn_;  // the graphics in mesh_, in order
    bool popupDrawn_ = false;
    MeshStats meshStats_;
    Ref<Dropdown> popup_;
    std::unique_ptr<UiRenderer> renderer_;
    std::vector<Ref<Canvas>> canvases_;             // in the order they were enabled
    std::vector<Canvas*> rootCanvases_;
    std::vector<Ref<EventSystem>> eventSystems_;
    std::vector<TappableElement> tappable_, tappableCandidates_;  // tappableElements()'s lists
};

}  // namespace engine
