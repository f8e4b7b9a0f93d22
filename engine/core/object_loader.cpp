/*
 * Turns JSON entries into object trees, stopping at the first fault with the path where it lies.
 * An object starts as a template clone or an empty object, then the entry's keys are applied to it
 * in a fixed order. Children come from recursive builds and are attached when complete, while
 * overrides run the same steps on objects already in the tree. The context's path is kept in step
 * by scopes, which undo themselves when a fault is thrown.
 */
#include "engine/core/object_loader.h"

#include <set>
#include <utility>

#include "engine/core/cloning.h"
#include "engine/core/component_registry.h"
#include "engine/core/project_settings.h"
#include "engine/core/rect_transform.h"

namespace engine {
namespace {

// Every key an entry may hold; a new key must be added here or apply refuses it. "template" is
// listed although only build reads it, because build passes the whole entry on to apply.
const std::set<std::string, std::less<>> kEntryKeys = {"name",  "template", "active",     "layer",    "position", "rotation",
                                                       "scale", "rect",     "components", "children", "overrides"};

}  // namespace

std::unique_ptr<GameObject> ObjectLoader::build(const Json& entry) {
    if (!entry.is_object()) context_.fail("expected an object entry");
    std::unique_ptr<GameObject> object;
    if (auto t = entry.find("template"); t != entry.end()) {
        // Covers the cloning too, so a template that cannot be loaded is reported at the
        // "template" key. It ends before apply, whose paths start at the entry itself.
        LoadContext::Scope scope(context_, "template");
        if (!t->is_string()) context_.fail("expected a template name");
        object = cloneTree(context_.templateRoot(t->get<std::string>()));
    } else {
        auto name = entry.find("name");
        if (name == entry.end() || !name->is_string()) context_.fail("an object needs a \"name\" text");
        // The kind of transform is fixed at creation, so the mere presence of "rect" decides it
        // here; its values are read later by applyRect.
        object = GameObject::create(name->get<std::string>(), entry.contains("rect"));
    }
    // A clone's name comes from its template unless the entry has a "name", which apply then sets.
    apply(*object, entry, false);
    return object;
}

void ObjectLoader::apply(GameObject& object, const Json& entry, bool isOverride) {
    // All keys are checked before anything is changed, so a misspelt key is a fault rather than a
    // setting silently left out.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (!kEntryKeys.count(it.key())) {
            LoadContext::Scope scope(context_, it.key());
            context_.fail("unknown key '" + it.key() + "' of an object entry");
        }
        // An override changes an object that already exists, so it cannot choose a template, and
        // overrides do not nest: a deeper object is reached by a longer path instead.
        if (isOverride && (it.key() == "template" || it.key() == "overrides")) {
            LoadContext::Scope scope(context_, it.key());
            context_.fail("'" + it.key() + "' is not allowed in an override");
        }
    }
    if (auto name = entry.find("name"); name != entry.end()) {
        LoadContext::Scope scope(context_, "name");
        if (!name->is_string()) context_.fail("expected a text");
        object.setName(name->get<std::string>());
    }
    if (auto active = entry.find("active"); active != entry.end()) {
        LoadContext::Scope scope(context_, "active");
        bool value = true;
        FieldCodec<bool>::read(*active, value, context_);
        object.setActive(value);
    }
    if (auto layer = entry.find("layer"); layer != entry.end()) {
        LoadContext::Scope scope(context_, "layer");
        if (layer->is_string()) {
            // Without project settings no layer name is known, so every name fails and only
            // numbers can be used.
            auto number = project_ ? project_->layer(layer->get<std::string>()) : std::nullopt;
            if (!number) context_.fail("unknown layer name '" + layer->get<std::string>() + "'");
            object.setLayer(*number);
        } else {
            int value = 0;
            FieldCodec<int>::read(*layer, value, context_);
            if (value < 0 || value > 31) context_.fail("layer numbers are 0 to 31");
            object.setLayer(value);
        }
    }
    // Position, rotation and scale are local values, so they can be set before build's caller
    // gives the object a parent. Keys left out keep what the template or the new object has.
    Transform& t = object.transform();
    if (auto p = entry.find("position"); p != entry.end()) {
        LoadContext::Scope scope(context_, "position");
        glm::vec3 v;
        FieldCodec<glm::vec3>::read(*p, v, context_);
        t.setLocalPosition(v);
    }
    if (auto r = entry.find("rotation"); r != entry.end()) {
        LoadContext::Scope scope(context_, "rotation");
        glm::quat q;
        FieldCodec<glm::quat>::read(*r, q, context_);
        t.setLocalRotation(q);
    }
    if (auto s = entry.find("scale"); s != entry.end()) {
        LoadContext::Scope scope(context_, "scale");
        glm::vec3 v;
        FieldCodec<glm::vec3>::read(*s, v, context_);
        t.setLocalScale(v);
    }
    if (auto rect = entry.find("rect"); rect != entry.end()) {
        LoadContext::Scope scope(context_, "rect");
        applyRect(object, *rect);
    }
    if (auto components = entry.find("components"); components != entry.end()) {
        LoadContext::Scope scope(context_, "components");
        applyComponents(object, *components);
    }
    if (auto children = entry.find("children"); children != entry.end()) {
        LoadContext::Scope scope(context_, "children");
        if (!children->is_array()) context_.fail("expected an array of object entries");
        // Objects are built by recursion; a deeper tree is an authoring fault, not a crash.
        if (!children->empty() && depth_ >= kMaxObjectDepth)
            context_.fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        // Counts the level down again on every way out, also when a child's fault is thrown
        // through here.
        struct Level {
            int& depth;
            explicit Level(int& d) : depth(++d) {}
            ~Level() { --depth; }
        } level(depth_);
        for (std::size_t i = 0; i < children->size(); ++i) {
            LoadContext::Scope item(context_, i);
            // The child's whole subtree is built before it is attached, so siblings keep the order
            // of the array.
            object.addChild(build((*children)[i]));
        }
    }
    // Comes after the children, so a path can also reach objects this same entry has just added.
    if (auto overrides = entry.find("overrides"); overrides != entry.end()) {
        LoadContext::Scope scope(context_, "overrides");
        if (!overrides->is_object()) context_.fail("expected an object of child path to entry");
        for (auto it = overrides->begin(); it != overrides->end(); ++it) {
            LoadContext::Scope item(context_, it.key());
            // The path starts below this object: "Child/Path" is looked up from here, without the
            // object's own name. Names are compared as they are now, so an object renamed by one
            // override is found under its new name by the next.
            GameObject* target = object.find(it.key());
            if (!target) context_.fail("no object at '" + it.key() + "' in this template");
            if (!it->is_object()) context_.fail("expected an object entry");
            apply(*target, *it, true);
        }
    }
}

void ObjectLoader::applyRect(GameObject& object, const Json& rect) {
    if (!object.hasRectTransform()) context_.fail("this object has no rect transform (rect is set where it is made)");
    if (!rect.is_object()) context_.fail("expected an object");
    // Every key is checked before the first field is read, so an unknown one leaves the rect
    // unchanged.
    for (auto it = rect.begin(); it != rect.end(); ++it) {
        LoadContext::Scope scope(context_, it.key());
        if (!isField<RectTransform>(it.key())) context_.fail("unknown key '" + it.key() + "' of a rect");
    }
    readFields(rect, object.rectTransform<RectTransform>(), context_);
}

void ObjectLoader::applyComponents(GameObject& object, const Json& components) {
    if (!components.is_array()) context_.fail("expected an array of components");
    // Components the object already has (from its template) are changed by entries of their type,
    // each by one entry in order; other entries add components.
    std::vector<Component*> existing;
    // The list is taken before any entry is handled, so components added below are never matched
    // by later entries. The transform is left out: it is set by the entry's own keys. For an
    // object made without a template the list is empty and each entry adds a component.
    for (const auto& c : object.components())
        if (c.get() != &object.transform()) existing.push_back(c.get());
    for (std::size_t i = 0; i < components.size(); ++i) {
        LoadContext::Scope item(context_, i);
        const Json& entry = components[i];
        if (!entry.is_object()) context_.fail("expected a component object");
        auto typeName = entry.find("type");
        if (typeName == entry.end() || !typeName->is_string()) context_.fail("a component needs a \"type\" text");
        const ComponentType* type = ComponentRegistry::byName(typeName->get<std::string>());
        if (!type) {
            LoadContext::Scope scope(context_, "type");
            context_.fail("unknown component type '" + typeName->get<std::string>() + "'");
        }
        // An existing component of the type (from a template) is changed, otherwise one is added.
        Component* target = nullptr;
        // Types must match exactly; a component of a derived class is not taken for its base.
        for (Component*& c : existing)
            if (c && std::type_index(typeid(static_cast<const Component&>(*c))) == type->type) {
                // Clearing the slot keeps a component from being matched twice. If the clone has
                // one Spin and the array two Spin entries, the first changes it and the second
                // adds another.
                target = std::exchange(c, nullptr);
                break;
            }
        // The object owns the new component from here on, so a fault in one of its fields frees it
        // along with the tree.
        if (!target) target = &object.attach(type->create());
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (it.key() == "type") continue;
            LoadContext::Scope scope(context_, it.key());
            // Handled before readField because the switch belongs to Behaviour and not to the
            // fields of one type. Components that are not behaviours refuse it.
            if (it.key() == "enabled") {
                auto* behaviour = dynamic_cast<Behaviour*>(target);
                if (!behaviour) context_.fail("this component has no enabled switch");
                bool enabled = true;
                FieldCodec<bool>::read(*it, enabled, context_);
                behaviour->setEnabled(enabled);
                continue;
            }
            if (!type->readField(*target, it.key(), it.value(), context_))
                context_.fail("unknown field '" + it.key() + "' of " + type->name);
        }
        // Runs after all keys of the entry, so it sees the final values whatever their order, and
        // also for an entry that holds only a type.
        type->checkFields(*target, context_);
    }
}

}  // namespace engine
