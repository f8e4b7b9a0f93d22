/*
 * Runs the calls that content binds to control events. One program-wide table maps method names to
 * functions; invokeCalls looks up each name there and runs the function on the call's target. The
 * wrappers made by the UiActions::add templates use the uiValueAs conversions to fit the value to
 * the method's parameter. Names are looked up when the event fires, so a method must be registered
 * by then, not when the content loads.
 */
#include "engine/ui/ui_call.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <cstdlib>

namespace engine {

namespace {

std::map<std::string, UiActions::Action, std::less<>>& actions() {
    // Built on first use, so registrations made during static initialisation work in whatever
    // order they run. The transparent std::less<> lets find search by string_view without building
    // a string.
    static std::map<std::string, UiActions::Action, std::less<>> registry;
    return registry;
}

}  // namespace

void FieldCodec<UiCallArgument>::read(const Json& json, UiCallArgument& value, LoadContext& context) {
    if (json.is_null()) value.value = std::monostate{};
    else if (json.is_boolean()) value.value = json.get<bool>();
    else if (json.is_number_integer()) value.value = json.get<int>();
    else if (json.is_number()) value.value = json.get<float>();
    else if (json.is_string()) value.value = json.get<std::string>();
    else context.fail("expected null, true/false, a number or a text");
}

Json FieldCodec<UiCallArgument>::write(const UiCallArgument& value, const AssetStore*) {
    return std::visit([](const auto& v) -> Json {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) return nullptr;
        else return v;
    }, value.value);
}

bool uiValueAsBool(const UiCallValue& value) {
    if (auto* b = std::get_if<bool>(&value)) return *b;
    if (auto* i = std::get_if<int>(&value)) return *i != 0;
    if (auto* f = std::get_if<float>(&value)) return *f != 0.0f;
    // Only these two spellings are true; "True" or "yes" gives false.
    if (auto* s = std::get_if<std::string>(&value)) return *s == "true" || *s == "1";
    return false;
}

int uiValueAsInt(const UiCallValue& value) {
    if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    if (auto* i = std::get_if<int>(&value)) return *i;
    // Rounds to nearest with halves away from zero, so 2.5 gives 3 and -2.5 gives -3. NaN and
    // infinity become 0.
    if (auto* f = std::get_if<float>(&value)) return std::isfinite(*f) ? static_cast<int>(std::lround(*f)) : 0;
    // Reads leading digits, so "12px" gives 12 and text without a leading number gives 0.
    if (auto* s = std::get_if<std::string>(&value)) return std::atoi(s->c_str());
    return 0;
}

float uiValueAsFloat(const UiCallValue& value) {
    if (auto* b = std::get_if<bool>(&value)) return *b ? 1.0f : 0.0f;
    if (auto* i = std::get_if<int>(&value)) return static_cast<float>(*i);
    if (auto* f = std::get_if<float>(&value)) return *f;
    if (auto* s = std::get_if<std::string>(&value)) return std::strtof(s->c_str(), nullptr);
    return 0.0f;
}

std::string uiValueAsString(const UiCallValue& value) {
    if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    // Prints six decimals: 0.5 becomes "0.500000".
    if (auto* f = std::get_if<float>(&value)) return std::to_string(*f);
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    return {};
}

// Adding a name again replaces its earlier action.
void UiActions::add(std::string name, Action action) { actions().insert_or_assign(std::move(name), std::move(action)); }

// Returns null for an unknown name. The pointer stays valid while other names are added, since map
// entries do not move.
const UiActions::Action* UiActions::find(std::string_view name) {
    auto it = actions().find(name);
    return it == actions().end() ? nullptr : &it->second;
}

void UiActions::reportMissingComponent(const GameObject& target) {
    std::fprintf(stderr, "ui: call target '%s' lacks the component of the bound method\n", target.name().c_str());
}

void invokeCalls(const std::vector<UiCall>& calls, const GameObject& source, const UiCallValue& eventValue) {
    // Copies, so that a call that changes the control's own list finishes this round as it began.
    const std::vector<UiCall> current = calls;
    for (const UiCall& call : current) {
        GameObject* target = call.target.get();
        const UiActions::Action* action = UiActions::find(call.method);
        // When both are missing, the message reports the method.
        if (!target || !action) {
            std::fprintf(stderr, "ui: '%s' skips call '%s': %s\n", source.name().c_str(), call.method.c_str(),
                         !action ? "no such method is registered" : "its target is gone");
            continue;
        }
        // An authored null counts as no argument, so the event's value is passed instead.
        const bool authored = !std::holds_alternative<std::monostate>(call.argument.value);
        (*action)(*target, authored ? call.argument.value : eventValue);
    }
}

}  // namespace engine
