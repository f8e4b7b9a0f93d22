#pragma once
// Authored calls: content binds a control's event to a method of a component by name, e.g.
//   "onClick": [ { "target": "Menu", "method": "MainMenuManager.changeMenu", "argument": 2 } ]
// Game code registers the methods that may be bound:
//   UiActions::add("MainMenuManager.changeMenu", &MainMenuManager::changeMenu);
// A call with an argument passes it; one without passes the event's own value (a slider's new
// value, a toggle's state), so "SettingsManager.ChangeSFXVolume" can follow a slider.
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/fields.h"

namespace engine {

using UiCallValue = std::variant<std::monostate, bool, int, float, std::string>;

// The authored argument of a call: null, true/false, a number or a text.
struct UiCallArgument {
    UiCallValue value;
};

template <>
struct FieldCodec<UiCallArgument> {
    static void read(const Json& json, UiCallArgument& value, LoadContext& context);
    static Json write(const UiCallArgument& value, const AssetStore*);
    static void remap(UiCallArgument&, const RemapTable&) {}
};

struct UiCall {
    Ref<GameObject> target;
    std::string method;        // "Component.method" as registered with UiActions
    UiCallArgument argument;

    static constexpr auto fields() {
        return std::tuple{field("target", &UiCall::target), field("method", &UiCall::method),
                          field("argument", &UiCall::argument)};
    }
};

// Conversions of a call's value to the parameter a method takes (numbers convert to each other).
bool uiValueAsBool(const UiCallValue& value);
int uiValueAsInt(const UiCallValue& value);
float uiValueAsFloat(const UiCallValue& value);
std::string uiValueAsString(const UiCallValue& value);

class UiActions {
public:
    using Action = std::function<void(GameObject& target, const UiCallValue& value)>;

    static void add(std::string name, Action action);
    // A method without parameters of the component T on the target object.
    template <class T>
    static void add(std::string name, void (T::*method)()) {
        add(std::move(name), [method](GameObject& target, const UiCallValue&) {
            if (T* component = componentOn<T>(target)) (component->*method)();
        });
    }
    // A method with one bool, int, float or string parameter.
    template <class T, class Arg>
    static void add(std::string name, void (T::*method)(Arg)) {
        add(std::move(name), [method](GameObject& target, const UiCallValue& value) {
            T* component = componentOn<T>(target);
            if (!component) return;
            using Plain = std::remove_cvref_t<Arg>;
            if constexpr (std::is_same_v<Plain, bool>) (component->*method)(uiValueAsBool(value));
            else if constexpr (std::is_integral_v<Plain>) (component->*method)(static_cast<Plain>(uiValueAsInt(value)));
            else if constexpr (std::is_floating_point_v<Plain>) (component->*method)(static_cast<Plain>(uiValueAsFloat(value)));
            else (component->*method)(uiValueAsString(value));
        });
    }
    static const Action* find(std::string_view name);

private:
    template <class T>
    static T* componentOn(GameObject& target) {
        T* component = target.getComponent<T>();
        if (!component) reportMissingComponent(target);
        return component;
    }
    static void reportMissingComponent(const GameObject& target);
};

// Makes the authored calls of an event raised on `source`, in order. Calls to a removed target or
// an unknown method are skipped with one line on standard error.
void invokeCalls(const std::vector<UiCall>& calls, const GameObject& source, const UiCallValue& eventValue);

}  // namespace engine
