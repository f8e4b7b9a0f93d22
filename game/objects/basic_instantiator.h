#pragma once
// BasicInstantiator: makes a number of copies of a template, at its own creation or before its
// first frame, either as its children or standing free at the template's own position.
#include <tuple>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace game {

class BasicInstantiator : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> obj;  // the template
    int number = 10;
    bool onAwake = true;     // clone at creation; otherwise before the first frame
    bool setParent = false;  // copies become children, the template's position taken as local

    static constexpr auto fields() {
        using engine::field;
        using B = BasicInstantiator;
        return std::tuple{field("obj", &B::obj), field("number", &B::number), field("onAwake", &B::onAwake),
                          field("setParent", &B::setParent)};
    }

    void onCreate() override;
    void onStart() override;

private:
    void spawn();
};

}  // namespace game
