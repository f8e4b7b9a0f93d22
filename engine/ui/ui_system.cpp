#include "engine/ui/ui_system.h"

#include <algorithm>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/rect_transform.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/row_layout.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/selectable.h"
#include "engine/ui/shape_mesh.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_renderer.h"

namespace engine {

namespace {

GameObject* objectOf(ObjectId id) { return dynamic_cast<GameObject*>(Object::find(id)); }

// A disabled canvas counts as no canvas at all, so what lies below it belongs to the next enabled
// one above.
Canvas* ownCanvas(const GameObject& object) {
    Canvas* canvas = object.getComponent<Canvas>();
    return canvas && canvas->enabled() ? canvas : nullptr;
}

// A canvas below another canvas is just an element of the outer one.
bool isRootCanvas(const GameObject& object) {
    if (!ownCanvas(object)) return false;
    for (const GameObject* up = object.parent(); up; up = up->parent())
        if (ownCanvas(*up)) return false;
    return true;
}

// Part of the interface kit that only shows things: it never takes pointer events itself.
bool isPassive(const Component& c) {
    // Components that are not behaviours count as passive too. Controls do not, so a test for game
    // handlers also accepts an object that has only a control.
    return dynamic_cast<const Graphic*>(&c) || dynamic_cast<const Canvas*>(&c) ||
           dynamic_cast<const EventSystem*>(&c) || !dynamic_cast<const Behaviour*>(&c);
}

// Looks at each component's own switch, not at whether the object is active in its hierarchy;
// callers that care check that themselves.
bool hasEnabled(const GameObject& object, bool (*accept)(const Behaviour&)) {
    for (const auto& c : object.components()) {
        auto* b = dynamic_cast<const Behaviour*>(c.get());
        if (b && b->enabled() && !b->isBeingDestroyed() && accept(*b)) return true;
    }
    return false;
}

bool isControl(const Behaviour& b) { return dynamic_cast<const Selectable*>(&b) != nullptr; }
bool isDragger(const Behaviour& b) {
    return dynamic_cast<const ScrollList*>(&b) || dynamic_cast<const Slider*>(&b);
}
bool isGameHandler(const Behaviour& b) { return !isPassive(b); }

// Gives the upright box around the four transformed corners, so a rotated rect gets a larger one:
// a 100x100 square turned by 45 degrees yields about 141x141.
UiRect screenBounds(const glm::mat4& toScreen, const UiRect& rect) {
    const glm::vec2 corners[4] = {rect.min, {rect.max().x, rect.min.y}, rect.max(), {rect.min.x, rect.max().y}};
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec2& c : corners) {
        const glm::vec2 p = localPointToScreenPoint(toScreen, c);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

// Rects that do not meet give a size of zero, never a negative one: spans 0 to 10 and 20 to 30
// give a start of 20 and a width of 0.
UiRect intersect(const UiRect& a, const UiRect& b) {
    const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max(), b.max());
    return {lo, glm::max(hi - lo, glm::vec2(0.0f))};
}

// Stretched exactly over its parent, with no offset, scale or turn of its own.
bool coversParent(const GameObject& object) {
    if (!object.hasRectTransform()) return false;
    const auto& rt = object.rectTransform<RectTransform>();
    return rt.anchorMin() == glm::vec2(0.0f) && rt.anchorMax() == glm::vec2(1.0f) && rt.sizeDelta() == glm::vec2(0.0f) &&
           rt.anchoredPosition() == glm::vec2(0.0f) && rt.localScale() == glm::vec3(1.0f) &&
           rt.localRotation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Covers the whole safe area of its canvas, in canvas units.
bool coversSafeArea(const GameObject& object) {
    if (!coversParent(object)) return false;
    const GameObject* parent = object.parent();
    return parent && (isRootCanvas(*parent) || coversSafeArea(*parent));
}

// A picture or a dim behind the interface: it covers the safe area, draws, and is no control.
// It reaches out to the screen's edges, as the course picture behind it does; what stands on it
// keeps to the safe area only through its own anchors.
bool isBackdrop(const GameObject& object) {
    if (!coversSafeArea(object) || hasEnabled(object, isControl)) return false;
    bool draws = false;
    object.forEachComponent<Graphic>([&draws](const Graphic& graphic) { draws = draws || graphic.enabled(); });
    return draws;
}

UiRect shrunk(const UiRect& rect, const ScreenInsets& insets) {
    return {rect.min + glm::vec2(insets.left, insets.bottom),
            rect.size - glm::vec2(insets.left + insets.right, insets.bottom + insets.top)};
}

UiRect grown(const UiRect& rect, const ScreenInsets& insets) {
    return {rect.min - glm::vec2(insets.left, insets.bottom),
            rect.size + glm::vec2(insets.left + insets.right, insets.bottom + insets.top)};
}

ScreenInsets scaled(const ScreenInsets& insets, float factor) {
    return {insets.left * factor, insets.top * factor, insets.right * factor, insets.bottom * factor};
}

}  // namespace

RectAnchors rectAnchorsOf(const RectTransform& rt) {
    return {rt.anchorMin(), rt.anchorMax(), rt.pivot(), rt.anchoredPosition(), rt.sizeDelta()};
}

UiSystem::UiSystem(Scene& scene) : scene_(scene), router_(*this) {
    for (const auto& root : scene.engine().content().roots()) FontLibrary::addSearchDir(root / "fonts");
    // Makes the renderer at once if the render context already exists; otherwise later frames try
    // again.
    render();
}
// Defined here because the header only declares UiRenderer, and destroying the unique_ptr needs
// the whole type.
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::of(const GameObject& object) {
    Scene* scene = object.scene();
    return scene ? scene->system<UiSystem>() : nullptr;
}

glm::vec2 UiSystem::screenSize() const {
    if (screenOverride_) return *screenOverride_;
    if (const Input* input = scene_.engine().service<Input>()) return glm::vec2(input->screenSize());
    return kReferenceResolution;
}

ScreenMetrics UiSystem::screenMetrics() const {
    const ScreenMetrics* metrics = scene_.engine().service<ScreenMetrics>();
    return metrics ? *metrics : ScreenMetrics();
}

UiRect UiSystem::safeScreenRect() const {
    const glm::vec2 screen = screenSize();
    return shrunk({glm::vec2(0.0f), screen}, screenMetrics().safeInsetsPixels(screen));
}

// ---- layout ----

namespace {

template <class T>
void addOnce(std::vector<Ref<T>>& list, T& item) {
    // An item already in the list keeps its place, which matters because the order of the list
    // settles ties between canvases of equal sort order.
    for (const Ref<T>& known : list)
        if (known.get() == &item) return;
    list.emplace_back(item);
}

template <class T>
void removeWithDead(std::vector<Ref<T>>& list, T& item) {
    // References whose object has died are swept out on the same occasion.
    std::erase_if(list, [&item](const Ref<T>& known) { return !known || known.get() == &item; });
}

}  // namespace

void UiSystem::track(Canvas& canvas) { addOnce(canvases_, canvas); }
void UiSystem::untrack(Canvas& canvas) { removeWithDead(canvases_, canvas); }
void UiSystem::track(EventSystem& events) { addOnce(eventSystems_, events); }
void UiSystem::untrack(EventSystem& events) { removeWithDead(eventSystems_, events); }

// Picks up canvases and event systems that were already enabled when their tree came into this
// scene. Those that have announced themselves are not listed twice.
void UiSystem::onTreeArrived(GameObject& root) {
    for (Canvas* canvas : root.getComponentsInChildren<Canvas>())
        if (canvas->isActiveAndEnabled()) track(*canvas);
    for (EventSystem* events : root.getComponentsInChildren<EventSystem>())
        if (events->isActiveAndEnabled()) track(*events);
}

// Each call refills the one shared list, so code running inside a loop over the result must not
// call this again.
const std::vector<Canvas*>& UiSystem::rootCanvases() {
    rootCanvases_.clear();
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* canvas = ref.get();
        if (!canvas || canvas->scene() != &scene_ || !canvas->isActiveAndEnabled() || !isRootCanvas(canvas->gameObject()))
            continue;
        // After every canvas of the same order: a stable order without a sort's buffer.
        const auto place = std::upper_bound(rootCanvases_.begin(), rootCanvases_.end(), canvas->sortOrder,
                                            [](int order, const Canvas* other) { return order < other->sortOrder; });
        // With orders 0 and 5 in the list, another 0 goes between them, and so is drawn over the
        // first 0 and under the 5.
        rootCanvases_.insert(place, canvas);
    }
    return rootCanvases_;
}

void UiSystem::updateLayout() {
    const glm::vec2 screen = screenSize();
    const ScreenInsets insets = screenMetrics().safeInsetsPixels(screen);
    for (Canvas* canvas : rootCanvases()) {
        // The version before the pass: a pass that moves something is followed by one more,
        // which finds everything in place.
        const CanvasLayoutInputs inputs{canvas->gameObject().id(), canvas->transform().layoutVersion(), screen, insets,
                                        canvas->scaleFactorFor(screen)};
        auto known = std::find_if(canvasesLaidOut_.begin(), canvasesLaidOut_.end(),
                                  [&inputs](const CanvasLayoutInputs& last) { return last.canvas == inputs.canvas; });
        if (known != canvasesLaidOut_.end() && *known == inputs) continue;
        layoutCanvas(*canvas);
        ++canvasLayouts_;
        if (known != canvasesLaidOut_.end()) *known = inputs;
        else canvasesLaidOut_.push_back(inputs);
    }
}

void UiSystem::layoutCanvas(Canvas& canvas) {
    GameObject& object = canvas.gameObject();
    const glm::vec2 screen = screenSize();
    const float scale = canvas.scaleFactorFor(screen);
    // The canvas covers the screen with its centre in the middle; one unit is `scale` pixels,
    // so the world coordinates of everything on it are screen pixels.
    Transform& t = object.transform();
    const glm::vec3 position(screen * 0.5f, 0.0f);
    if (t.localPosition() != position) t.setLocalPosition(position);
    if (t.localScale() != glm::vec3(scale)) t.setLocalScale(glm::vec3(scale));
    if (t.localRotation() != glm::quat(1, 0, 0, 0)) t.setLocalRotation(glm::quat(1, 0, 0, 0));
    if (object.hasRectTransform()) {
        auto& rt = object.rectTransform<RectTransform>();
        rt.setAnchors(glm::vec2(0.5f));
        rt.setPivot(glm::vec2(0.5f));
        rt.setAnchoredPosition(glm::vec2(0.0f));
        rt.setSizeDelta(screen / scale);
    }
    layoutChildren(object, safeCanvasRect(object));
}

void UiSystem::layoutChildren(GameObject& parent, const UiRect& parentRect) {
    if (RowLayout* row = parent.getComponent<RowLayout>(); row && row->isActiveAndEnabled()) row->arrange();
    for (const auto& child : parent.children()) {
        if (!child->hasRectTransform()) {
            layoutChildren(*child, {});
            continue;
        }
        auto& rt = child->rectTransform<RectTransform>();
        // Read before this pass writes beneath the element: a pass that moves something there is
        // followed by one more, which finds everything in place.
        const std::uint64_t version = rt.layoutVersion();
        const glm::vec3 current = rt.localPosition();
        const UiRect placedIn = layoutParentRect(*child, parentRect);
        auto memory = laidOut_.find(child->id());
        // Nothing beneath it changed and its parent's rect is the one it was placed in: its
        // whole subtree stands as the last pass left it.
        if (memory != laidOut_.end() && memory->second.layoutVersion == version && memory->second.placedIn == placedIn)
            continue;
        if (memory != laidOut_.end() && glm::vec2(current) != memory->second.position)
            rt.setAnchoredPosition(anchoredPositionFor(placedIn, rectAnchorsOf(rt), glm::vec2(current)));
        const glm::vec2 target = layoutPivotPosition(placedIn, rectAnchorsOf(rt));
        if (glm::vec2(current) != target) rt.setLocalPosition({target, current.z});
        laidOut_[child->id()] = {target, placedIn, version};
        ++elementLayouts_;
        layoutChildren(*child, layoutLocalRect(placedIn, rectAnchorsOf(rt)));
    }
}

UiRect UiSystem::canvasRect(const GameObject& canvasObject) const {
    // The canvas is used without a null check, so the object must carry an enabled one. The rect
    // is centred on the origin, matching the pivot that layoutCanvas puts at the middle of the
    // screen.
    const glm::vec2 units = screenSize() / ownCanvas(canvasObject)->scaleFactorFor(screenSize());
    return {-units * 0.5f, units};
}

UiRect UiSystem::safeCanvasRect(const GameObject& canvasObject) const {
    const glm::vec2 screen = screenSize();
    const float scale = ownCanvas(canvasObject)->scaleFactorFor(screen);
    return shrunk(canvasRect(canvasObject), scaled(screenMetrics().safeInsetsPixels(screen), 1.0f / scale));
}

UiRect UiSystem::layoutParentRect(const GameObject& element, const UiRect& parentRect) const {
    if (!isBackdrop(element)) return parentRect;
    // The chain up to the canvas is unscaled, so the parent's units are the canvas's.
    const GameObject* canvas = element.parent();
    while (!isRootCanvas(*canvas)) canvas = canvas->parent();
    const glm::vec2 screen = screenSize();
    const float scale = ownCanvas(*canvas)->scaleFactorFor(screen);
    return grown(parentRect, scaled(screenMetrics().safeInsetsPixels(screen), 1.0f / scale));
}

UiRect UiSystem::rectOf(const RectTransform& element) const {
    const GameObject& object = element.gameObject();
    if (isRootCanvas(object)) return canvasRect(object);
    const GameObject* parent = object.parent();
    UiRect parentRect;  // under a plain transform: a point
    if (!parent) parentRect = {-screenSize() * 0.5f, screenSize()};
    else if (isRootCanvas(*parent)) parentRect = safeCanvasRect(*parent);
    else if (parent->hasRectTransform()) parentRect = rectOf(parent->rectTransform<RectTransform>());
    return layoutLocalRect(layoutParentRect(object, parentRect), rectAnchorsOf(element));
}

float UiSystem::canvasScaleOf(const GameObject& object) const {
    const Canvas* root = nullptr;
    // Goes on to the very top, so the last enabled canvas found, the outermost, sets the scale.
    for (const GameObject* o = &object; o; o = o->parent())
        if (Canvas* c = ownCanvas(*o)) root = c;
    return root ? root->scaleFactorFor(screenSize()) : 1.0f;
}

bool UiSystem::screenPointToLocalPoint(const RectTransform& element, glm::vec2 screenPoint, glm::vec2& local) const {
    return engine::screenPointToLocalPoint(element.localToWorldMatrix(), screenPoint, local);
}

// ---- elements in drawing order ----

void UiSystem::collectElements() {
    elements_.clear();
    // The interface shows only inside the safe area: what waits beyond its edge to slide in (an
    // offer) stays out of sight there as it does beyond the screen's. Backdrops are not clipped.
    const UiRect safe = safeScreenRect();
    const bool inset = safe != UiRect{glm::vec2(0.0f), screenSize()};
    for (Canvas* canvas : rootCanvases()) collect(canvas->gameObject(), glm::mat4(1.0f), *canvas, inset, safe, nullptr);
}

void UiSystem::collect(GameObject& object, const glm::mat4& adjust, const Canvas& canvas, bool clipped, UiRect clip,
                       const UiRect* parentRect) {
    if (!object.activeInHierarchy()) return;
    if (clipped && isBackdrop(object)) clipped = false;  // no list scrolls a backdrop: only the safe area clips it
    const glm::mat4& world = object.transform().localToWorldMatrix();
    // rectOf, with the parent's rect handed down (none: the root canvas) instead of worked out
    // again up the tree for every element.
    const bool rootCanvas = parentRect == nullptr;
    UiRect rect;
    if (object.hasRectTransform())
        rect = rootCanvas ? canvasRect(object)
                          : layoutLocalRect(layoutParentRect(object, *parentRect), rectAnchorsOf(object.rectTransform<RectTransform>()));
    // What the children are placed in: the safe area of a canvas, a rect, or a point under a plain transform.
    const UiRect childrenIn = rootCanvas ? safeCanvasRect(object) : object.hasRectTransform() ? rect : UiRect{};
    glm::mat4 childAdjust = adjust;
    bool control = false;
    object.forEachComponent<Selectable>([&](Selectable& selectable) {
        selectable.applyLook();
        control = control || selectable.isActiveAndEnabled();
        if (selectable.isPressed() && selectable.pressedScale != 1.0f) {
            // Shrinks the control and everything on it around its centre while it is held.
            const glm::vec3 centre(rect.center(), 0.0f);
            const glm::mat4 squeeze = glm::translate(glm::mat4(1.0f), centre) *
                                      glm::scale(glm::mat4(1.0f), glm::vec3(selectable.pressedScale, selectable.pressedScale, 1.0f)) *
                                      glm::translate(glm::mat4(1.0f), -centre);
            childAdjust = adjust * world * squeeze * glm::inverse(world);
        }
    });
    auto add = [&](Graphic* graphic) {
        Element e;
        e.object = &object;
        e.graphic = graphic;
        e.drawToScreen = childAdjust * world;
        e.layoutToScreen = world;
        e.rect = rect;
        e.canvasScale = canvas.scaleFactorFor(screenSize());
        e.canvasOrder = canvas.sortOrder;
        e.touchTarget = control;
        e.clipped = clipped;
        e.clip = clip;
        elements_.push_back(e);
    };
    bool drawn = false;
    object.forEachComponent<Graphic>([&](Graphic& graphic) {
        if (graphic.isActiveAndEnabled()) {
            add(&graphic);
            drawn = true;
        }
    });
    // A control without a graphic of its own (a slider made of child images) still takes
    // presses over its whole rect.
    if (control && !drawn && object.hasRectTransform()) add(nullptr);
    if (ScrollList* list = object.getComponent<ScrollList>(); list && list->isActiveAndEnabled()) {
        const UiRect own = screenBounds(childAdjust * world, rect);
        clip = clipped ? intersect(clip, own) : own;
        clipped = true;
    }
    for (const auto& child : object.children()) collect(*child, childAdjust, canvas, clipped, clip, &childrenIn);
}

// ---- pointers ----

float UiSystem::fingertipUnits(float canvasScale, float pixelsPerUnit) const {
    const float pixels = std::max(kMinTouchTargetDp * screenMetrics().pixelsPerDp(), kMinTouchTarget * canvasScale);
    return pixels / std::max(pixelsPerUnit, 1e-6f);
}

UiRect UiSystem::touchArea(const Element& element) const {
    if (!element.touchTarget) return element.rect;
    // Only the hit area grows; the control is drawn as it is.
    return element.rect.grownTo(glm::vec2(fingertipUnits(element.canvasScale, pixelsPerUnit(element.layoutToScreen))));
}

const UiSystem::Element* UiSystem::topElementAt(glm::vec2 screenPoint) {
    updateLayout();
    collectElements();
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        if (it->graphic && !it->graphic->raycastTarget) continue;
        if (it->clipped && !it->clip.contains(screenPoint)) continue;
        if (rectContainsScreenPoint(it->layoutToScreen, touchArea(*it), screenPoint)) return &*it;
    }
    return nullptr;
}

ObjectId UiSystem::hitTest(glm::vec2 screenPoint) {
    // An open list claims every point on the screen, wherever it is drawn.
    if (Dropdown* open = openedPopup()) return open->gameObject().id();
    const Element* top = topElementAt(screenPoint);
    return top ? top->object->id() : ObjectId{};
}

std::optional<int> UiSystem::hitCanvasOrder(glm::vec2 screenPoint) {
    // The highest possible order lets an open list win against the canvases of another scene.
    if (openedPopup()) return std::numeric_limits<int>::max();
    const Element* top = topElementAt(screenPoint);
    return top ? std::optional<int>(top->canvasOrder) : std::nullopt;
}

// Compares the canvas hit here with the one hit in the other live scene. When neither has anything
// at the point the answer is still true, so the router hears of presses on empty space as well.
bool UiSystem::takesPressAt(glm::vec2 screenPoint) {
    Engine& engine = scene_.engine();
    const std::optional<int> own = hitCanvasOrder(screenPoint);
    for (Scene* other : {&engine.scene(), &engine.keptScene()}) {
        UiSystem* ui = other == &scene_ ? nullptr : other->system<UiSystem>();
        const std::optional<int> theirs = ui ? ui->hitCanvasOrder(screenPoint) : std::nullopt;
        if (!theirs) continue;
        // The higher canvas wins; on a tie the loaded scene's canvas does.
        if (!own || *theirs > *own || (*theirs == *own && other == &engine.scene())) return false;
    }
    return true;
}

GameObject* UiSystem::raycast(glm::vec2 screenPoint) { return objectOf(hitTest(screenPoint)); }

const std::vector<TappableElement>& UiSystem::tappableElements() {
    updateLayout();
    collectElements();
    std::vector<TappableElement>& candidates = tappableCandidates_;
    candidates.clear();
    for (const Element& e : elements_) {
        if (!e.touchTarget) continue;
        bool takesInput = false;
        e.object->forEachComponent<Selectable>([&](Selectable& control) { takesInput = takesInput || control.isInteractable(); });
        if (!takesInput) continue;
        if (std::any_of(candidates.begin(), candidates.end(), [&](const TappableElement& t) { return t.object == e.object; }))
            continue;
        UiRect bounds = screenBounds(e.layoutToScreen, e.rect);
        if (e.clipped) bounds = intersect(bounds, e.clip);
        // Off the screen (an offer waiting outside it) is not on screen.
        bounds = intersect(bounds, UiRect{glm::vec2(0.0f), screenSize()});
        if (bounds.size.x <= 0.0f || bounds.size.y <= 0.0f) continue;
        candidates.push_back({e.object, bounds, screenBounds(e.layoutToScreen, touchArea(e))});
    }
    tappable_.clear();
    for (const TappableElement& candidate : candidates)
        if (pressHandler(hitTest(candidate.screenRect.center())) == candidate.object->id()) tappable_.push_back(candidate);
    return tappable_;
}

std::vector<DrawnElement> UiSystem::drawnElements() {
    updateLayout();
    collectElements();
    std::vector<DrawnElement> drawn;
    for (const Element& e : elements_) {
        if (!e.graphic) continue;
        UiRect bounds = intersect(screenBounds(e.drawToScreen, e.rect), UiRect{glm::vec2(0.0f), screenSize()});
        if (e.clipped) bounds = intersect(bounds, e.clip);
        if (bounds.size.x > 0.0f && bounds.size.y > 0.0f) drawn.push_back({e.object, bounds});
    }
    return drawn;
}

// Takes two full walks to the root, so a control higher up wins over a game behaviour nearer to
// the hit.
ObjectId UiSystem::pressHandler(ObjectId hit) {
    GameObject* object = objectOf(hit);
    if (!object) return {};
    if (Dropdown* open = openedPopup(); open && &open->gameObject() == object) return hit;
    // The nearest control above the hit takes the press; failing that, the nearest element with
    // a behaviour of the game (a joystick's touch area under its knob image).
    for (GameObject* o = object; o; o = o->parent())
        if (hasEnabled(*o, isControl)) return o->id();
    for (GameObject* o = object; o; o = o->parent())
        if (hasEnabled(*o, isGameHandler)) return o->id();
    return {};
}

// Drags are looked up apart from presses: on a button inside a scrolling list, the press goes to
// the button and the drag to the list. A button outside any list or slider gets no drag, and
// neither does an open drop-down.
ObjectId UiSystem::dragHandler(ObjectId hit) {
    GameObject* object = objectOf(hit);
    if (!object) return {};
    if (Dropdown* open = openedPopup(); open && &open->gameObject() == object) return {};
    for (GameObject* o = object; o; o = o->parent())
        if (hasEnabled(*o, isDragger)) return o->id();
    // A game element that is not a control gets its own drags.
    const ObjectId press = pressHandler(hit);
    GameObject* pressed = objectOf(press);
    return pressed && !hasEnabled(*pressed, isControl) ? press : ObjectId{};
}

void UiSystem::send(PointerEventKind kind, ObjectId target, const PointerEvent& event) {
    GameObject* object = objectOf(target);
    if (!object || !object->activeInHierarchy()) return;
    // The control acts last: its call may hide its own panel, and what else listens on the
    // object (the click's sound) must have heard the event by then.
    std::vector<Ref<Behaviour>> receivers;
    // The receivers are gathered as weak references before any handler runs, since a handler may
    // remove components and upset a loop over them.
    for (const bool controls : {false, true})
        for (const auto& c : object->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && isControl(*b) == controls) receivers.emplace_back(b);
    for (const Ref<Behaviour>& ref : receivers) {
        Behaviour* b = ref.get();
        if (!b || !b->isActiveAndEnabled()) continue;  // a handler before it may have removed it
        switch (kind) {
            case PointerEventKind::Down: b->onPointerDown(event); break;
            case PointerEventKind::Up: b->onPointerUp(event); break;
            case PointerEventKind::Click: b->onPointerClick(event); break;
            case PointerEventKind::BeginDrag: b->onBeginDrag(event); break;
            case PointerEventKind::Drag: b->onDrag(event); break;
            case PointerEventKind::EndDrag: b->onEndDrag(event); break;
        }
    }
}

bool UiSystem::takesEvents(ObjectId target) {
    GameObject* object = objectOf(target);
    return object && object->activeInHierarchy() && hasEnabled(*object, isGameHandler);
}

void UiSystem::pointerDown(int pointerId, glm::vec2 screenPoint, bool fromMouse) {
    router_.pointerDown(pointerId, screenPoint, fromMouse);
}
void UiSystem::pointerMove(int pointerId, glm::vec2 screenPoint) { router_.pointerMove(pointerId, screenPoint); }
void UiSystem::pointerUp(int pointerId, glm::vec2 screenPoint) { router_.pointerUp(pointerId, screenPoint); }
void UiSystem::cancelPointers() { router_.cancelAll(); }

void UiSystem::readInput() {
    const Input* input = scene_.engine().service<Input>();
    if (!input) return;
    // Presses are cancelled before this frame's touches are read, so a touch that begins in the
    // same frame is kept.
    for (const AppEvent event : input->appEvents())
        if (event == AppEvent::FocusLost || event == AppEvent::EnteredBackground) router_.cancelAll();
    for (const Touch& touch : input->touches()) {
        switch (touch.phase) {
            case TouchPhase::Began:
                // One finger presses one interface: the topmost canvas of the live scenes.
                if (takesPressAt(touch.position)) router_.pointerDown(touch.fingerId, touch.position, touch.fromMouse);
                break;
            // Only the start of a touch is weighed against other canvases; later phases reach the
            // router by finger id alone.
            case TouchPhase::Moved: router_.pointerMove(touch.fingerId, touch.position); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: router_.pointerUp(touch.fingerId, touch.position); break;
            case TouchPhase::Canceled: router_.cancel(touch.fingerId); break;
        }
    }
}

void UiSystem::beginFrame() {
    // The threshold is authored in reference units so that it feels the same on every screen.
    const EventSystem* settings = nullptr;
    // With several live event systems, the one tracked first gives the threshold.
    for (const Ref<EventSystem>& ref : eventSystems_)
        if (ref && ref->scene() == &scene_ && ref->isActiveAndEnabled()) {
            settings = ref.get();
            break;
        }
    const float threshold = settings ? settings->dragThreshold : EventSystem::kDefaultDragThreshold;
    // A threshold of 10 units at a screen factor of 1.5 becomes 15 pixels.
    router_.setDragThreshold(threshold * canvasScaleFactor(screenSize()));
    // Lost targets are forgotten before new input arrives, so this frame's touches are not matched
    // against them.
    router_.forgetLostTargets();
    if (readsInput_) readInput();
}

// ---- popups ----

void UiSystem::openPopup(Dropdown& dropdown) {
    // The other list is hidden while it is still the recorded one; the new one is recorded last,
    // so nothing done during hiding can clear it.
    if (Dropdown* other = openedPopup(); other && other != &dropdown) other->hide();
    popup_ = &dropdown;
}

void UiSystem::closePopup(const Dropdown& dropdown) {
    // A drop-down that closes late must not clear the record of another opened since.
    if (popup_.get() == &dropdown) popup_.reset();
}

Dropdown* UiSystem::openedPopup() const {
    Dropdown* open = popup_.get();
    // A drop-down that was disabled while open counts as closed, though the record still names it.
    return open && open->isActiveAndEnabled() ? open : nullptr;
}

// ---- drawing ----

const UiMesh& UiSystem::buildMesh() {
    updateLayout();
    collectElements();
    // Every graphic keeps its own triangles while what it shows stays the same; the canvas mesh
    // is put together again only when one of them was rebuilt or the drawn graphics changed.
    bool changed = false;
    // Counts along the graphics drawn last time to spot a new, missing or reordered one: after A,
    // B, C, a frame with A, C differs at the second place. If only the tail is gone, the
    // comparison of totals below finds it.
    std::size_t drawnCount = 0;
    for (const Element& e : elements_) {
        if (!e.graphic) continue;  // a bare hit area
        GraphicDrawContext context;
        context.localToScreen = e.drawToScreen;
        context.rect = e.rect;
        context.canvasScale = e.canvasScale;
        context.clipped = e.clipped;
        context.clip = e.clip;
        // Every graphic is updated even once a change is known, because the rebuild below copies
        // all the pieces and they must be current.
        if (e.graphic->updatePiece(context)) {
            changed = true;
            ++meshStats_.graphicsBuilt;
        }
        if (drawnCount >= drawn_.size() || drawn_[drawnCount] != e.graphic) changed = true;
        ++drawnCount;
    }
    Dropdown* open = openedPopup();
    // An open list is drawn anew every frame it shows, and once more when it has closed.
    if (drawnCount != drawn_.size() || open || popupDrawn_) changed = true;
    popupDrawn_ = open != nullptr;
    // Returning without a clear leaves the mesh version as it was, which tells the renderer to
    // keep what it has uploaded.
    if (!changed) return mesh_;
    drawn_.clear();
    mesh_.clear();
    for (const Element& e : elements_) {
        if (!e.graphic) continue;
        mesh_.append(e.graphic->piece());
        // The stored pointers serve only for comparison with the next frame's graphics and are not
        // followed, so a graphic may die in between.
        drawn_.push_back(e.graphic);
    }
    // The open list goes in last and so lies over every canvas.
    if (open) open->populatePopup(mesh_);
    ++meshStats_.canvasBuilds;
    return mesh_;
}

void UiSystem::render() {
    // The canvas draws as an overlay pass of the frame, after every camera; made as soon as the
    // engine has a render context.
    if (!renderer_)
        renderer_ = UiRenderer::create(scene_.engine(), [this](glm::vec2& screen) -> const UiMesh& {
            // The size is handed over together with the mesh so that the renderer scales the
            // positions by the screen they were laid out for.
            screen = screenSize();
            return buildMesh();
        });
}

void UiSystem::onObjectRemoved(GameObject& object) {
    laidOut_.erase(object.id());
    std::erase_if(canvasesLaidOut_, [&object](const CanvasLayoutInputs& last) { return last.canvas == object.id(); });
}

}  // namespace engine
