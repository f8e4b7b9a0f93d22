/*
 * Copies a tree of game objects in two passes. The first, copyObject, walks the original parent
 * first, builds the copies and enters each original with its copy in a RemapTable. The second, in
 * cloneTree, goes over the listed component copies and passes each one that table to redirect its
 * references. It has to wait for the end of the walk, because a component may refer to an object
 * further on in the tree.
 */
#include "engine/core/cloning.h"

#include <stdexcept>
#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/outermost_pass.h"
#include "engine/core/rect_transform.h"

namespace engine {
namespace {

void copyTransform(const GameObject& from, GameObject& to) {
    const Transform& source = from.transform();
    Transform& target = to.transform();
    target.setLocalPosition(source.localPosition());
    target.setLocalRotation(source.localRotation());
    target.setLocalScale(source.localScale());
    if (from.hasRectTransform()) {
        copyFields(to.rectTransform<RectTransform>(), from.rectTransform<RectTransform>());
    }
}

std::unique_ptr<GameObject> copyObject(const GameObject& original, RemapTable& table,
                                       std::vector<std::pair<Component*, const ComponentType*>>& copied) {
    auto clone = GameObject::create(original.name(), original.hasRectTransform(), original.components().size());
    clone->setLayer(original.layer());
    clone->setActive(original.activeSelf());
    copyTransform(original, *clone);
    table.add(original, *clone);
    table.add(original.transform(), clone->transform());

    for (const auto& component : original.components()) {
        // The transform already has its copy and its table entry from above. A component awaiting
        // removal is left out, so the table holds no entry for it either.
        if (component.get() == &original.transform() || component->isBeingDestroyed()) continue;
        const Component& source = *component;
        const ComponentType* type = ComponentRegistry::of(source);
        if (!type)
            throw std::logic_error(std::string("cannot clone a component that is not registered: ") +
                                   typeid(source).name());
        std::unique_ptr<Component> copy = type->create();
        type->copyFields(*copy, *component);
        if (auto* behaviour = dynamic_cast<Behaviour*>(copy.get()))
            behaviour->setEnabled(static_cast<const Behaviour&>(*component).enabled());
        // Runs after the fields and the enabled flag are set, but before remapping: reference
        // fields in the copy still hold the original's targets here.
        copy->copyStateFrom(*component);
        table.add(*component, *copy);
        Component& attached = clone->attach(std::move(copy));
        copied.emplace_back(&attached, type);
    }
    clone->reserveChildren(original.children().size());
    for (const auto& child : original.children()) clone->addChild(copyObject(*child, table, copied));
    return clone;
}

}  // namespace

std::unique_ptr<GameObject> cloneTree(const GameObject& original) {
    // The table and the list are kept from clone to clone (a course builds hundreds of copies);
    // a clone made while one is under way (no component does so today) has its own.
    struct Lists {
        RemapTable table;
        std::vector<std::pair<Component*, const ComponentType*>> copied;
    };
    thread_local Lists kept;
    thread_local bool cloning = false;
    Lists nested;
    const OutermostPass pass(cloning);
    Lists& lists = pass.outermost() ? kept : nested;
    // Clearing on entry, not on exit, also drops entries left by an earlier clone that ended in an
    // exception.
    lists.table.clear();
    lists.copied.clear();
    std::unique_ptr<GameObject> clone = copyObject(original, lists.table, lists.copied);
    // Example: a component on the first child that refers to the second child could not be
    // remapped during the walk, as the second child had no copy yet.
    for (auto& [component, type] : lists.copied) type->remapFields(*component, lists.table);
    return clone;
}

}  // namespace engine
