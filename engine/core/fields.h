/*
 * Turns a type's list of authored members into code that reads, checks, copies, remaps and dumps
 * them, by running std::apply over the tuple from T::fields(). Data goes from JSON through
 * readFields to readField, where the member's type picks the FieldCodec, and the result is then
 * range-checked; checkFieldPairs is a separate call for when the fields are in. Codecs for lists,
 * arrays and records call the codecs of their items, so nested data takes the same path.
 * References by path are settled later through LoadContext::defer, so the object being read must
 * stay at its address until then.
 */
#pragma once
// Authored fields: each component lists once the members that content may set.
//
//   struct Spin : Behaviour {
//       float speed = 90.0f;
//       Ref<Transform> target;
//       static constexpr auto fields() {
//           return std::tuple{field("speed", &Spin::speed), field("target", &Spin::target)};
//       }
//   };
//
// The same list drives loading from JSON, copying into clones (with references into the
// template moved onto the clone) and debug dumps. FieldCodec<T> says how one value type is read,
// written and remapped; specialise it for a new type.
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/load_context.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

// A field may carry its valid range, written once in the table:
//   field("maxParticles", &P::maxParticles).range(0, 10000)
//   field("minZNumber", &G::minZNumber).atLeast(1).notAbove("maxZNumber")
//   field("platformList", &P::platformList).notEmpty()
//   field("playerButtons", &M::playerButtons).entries(0, 1000)
// A number outside the range (for vectors and lists: any of their numbers) is a content fault
// naming the file and JSON path; notAbove and a list's count of entries (notEmpty: one the
// component cannot do without, given or not) are checked once the whole component is read.
template <class Class, class Member>
struct Field {
    // Serves as the JSON key, as the path step in fault messages and as the name notAbove looks
    // up. Only the pointer is kept, so the text has to outlive the table, as a string literal
    // does.
    const char* name;
    Member Class::*member;
    // Infinite limits stand for "no range": each finite number passes checkRange.
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    const char* notAboveField = nullptr;
    // The counts apply to members with a size(), which takes in strings (their characters) as well
    // as lists and arrays. These defaults let every count through.
    std::size_t minEntries = 0;
    std::size_t maxEntries = std::numeric_limits<std::size_t>::max();

    // The builder methods change a copy and return it, so they chain inside a constexpr fields()
    // and leave the field they were called on as it was.
    constexpr Field range(double low, double high) const {
        Field f = *this;
        f.min = low;
        f.max = high;
        return f;
    }
    // Keeps the upper limit set so far: range(0, 10).atLeast(2) gives 2 to 10, whereas a range
    // call placed after atLeast replaces both limits.
    constexpr Field atLeast(double low) const { return range(low, max); }
    constexpr Field notAbove(const char* otherField) const {
        Field f = *this;
        f.notAboveField = otherField;
        return f;
    }
    constexpr Field entries(std::size_t low, std::size_t high) const {
        Field f = *this;
        f.minEntries = low;
        f.maxEntries = high;
        return f;
    }
    // Keeps the upper count set so far: entries(0, 5).notEmpty() allows 1 to 5.
    constexpr Field notEmpty() const { return entries(1, maxEntries); }
};

// Class and Member are deduced from the member pointer. For an inherited member, Class is the base
// that declares it, so one table can mix Field types of several classes.
template <class Class, class Member>
constexpr Field<Class, Member> field(const char* name, Member Class::*member) {
    return {name, member};
}

// Has no general definition, so a listed member whose type has no codec stops the build. Enable is
// the slot for enable_if, through which one specialisation serves a whole family of types.
template <class T, class Enable = void>
struct FieldCodec;

// Matches types with a static length() and an index operator, as glm's vectors have.
template <class T>
concept NumberVector = requires(const T& v) {
    T::length();
    v[0];
};
// Strings are ruled out by name, since char is arithmetic and their characters would otherwise be
// range-checked as numbers.
template <class T>
concept NumberList = !std::is_same_v<T, std::string> && requires(const T& v) {
    v.begin();
    v.end();
    typename T::value_type;
} && std::is_arithmetic_v<typename T::value_type>;

// The numbers of a value, for range checks: the value itself, a vector's components, a list's
// or array's items; nothing for other kinds.
template <class T>
void forEachNumber(const T& value, const auto& visit) {
    // The kind is chosen at compile time. Switches, enumerations, texts, references and records
    // match no branch, so a range on them has no effect; a record's own fields are checked when
    // its codec reads them.
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        visit(static_cast<double>(value));
    } else if constexpr (NumberVector<T>) {
        for (glm::length_t i = 0; i < T::length(); ++i) visit(static_cast<double>(value[i]));
    } else if constexpr (NumberList<T>) {
        for (const auto& item : value) visit(static_cast<double>(item));
    }
}

// Fails when a number of `value` lies outside the field's range.
template <class Class, class Member>
void checkRange(const Field<Class, Member>& f, const Member& value, LoadContext& context) {
    forEachNumber(value, [&](double number) {
        // Both limits are themselves allowed: with range(0, 10000), 10000 passes and 10001 fails
        // with "value 10001 outside 0 to 10000".
        if (number < f.min || number > f.max) {
            std::ostringstream message;
            message << "value " << number << " outside " << f.min << " to " << f.max;
            context.fail(message.str());
        }
    });
}

// Reads one field from JSON into `object` and checks its range.
template <class Class, class Member, class Object>
void readField(const Field<Class, Member>& f, const Json& json, Object& object, LoadContext& context) {
    // The value is stored first and checked second, so after a range fault the object already
    // holds the bad number. Object may be a class derived from Class, which is why it is a type
    // parameter of its own.
    FieldCodec<Member>::read(json, object.*(f.member), context);
    checkRange(f, object.*(f.member), context);
}

// Fails when a field marked notAbove holds more than the field it names.
template <class T>
void checkFieldPairs(const T& object, LoadContext& context) {
    // Finds a field's number by searching the table for its name. The result stays empty when no
    // arithmetic field has that name, and the pair is then not compared.
    const auto numberOf = [&](const char* name) {
        std::optional<double> result;
        std::apply(
            [&](const auto&... g) {
                (
                    [&] {
                        using Member = std::decay_t<decltype(object.*(g.member))>;
                        // The constexpr test has to come first: the cast to double would not
                        // compile for members that are not numbers.
                        if constexpr (std::is_arithmetic_v<Member>)
                            if (std::string_view(g.name) == name) result = static_cast<double>(object.*(g.member));
                    }(),
                    ...);
            },
            T::fields());
        return result;
    };
    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    // Compiled only for members that have a size(). The count is taken from the
                    // object, not from the JSON, so a list left out of the file is judged by its
                    // default content.
                    if constexpr (requires { (object.*(f.member)).size(); }) {
                        const std::size_t count = (object.*(f.member)).size();
                        if (count < f.minEntries || count > f.maxEntries) {
                            // The scope that readFields opened for this field has closed by now,
                            // so the name is put on the path again for the message.
                            LoadContext::Scope scope(context, f.name);
                            std::ostringstream message;
                            message << count << " entries; expected at least " << f.minEntries;
                            if (f.maxEntries != std::numeric_limits<std::size_t>::max()) message << " and at most " << f.maxEntries;
                            context.fail(message.str());
                        }
                    }
                    // Leaves only the lambda of this field; the fold goes on with the next one.
                    if (!f.notAboveField) return;
                    const std::optional<double> low = numberOf(f.name), high = numberOf(f.notAboveField);
                    // Equal values pass: with minZNumber notAbove maxZNumber, 5 and 5 is accepted,
                    // 6 and 5 fails.
                    if (low && high && *low > *high) {
                        std::ostringstream message;
                        message << f.name << " (" << *low << ") is above " << f.notAboveField << " (" << *high << ")";
                        context.fail(message.str());
                    }
                }(),
                ...);
        },
        T::fields());
}

// Tells records and components with a field list from other types; the record codec below is
// chosen by it.
template <class T>
concept HasFields = requires { T::fields(); };

// Copies every listed field of `from` into `to`.
template <HasFields T>
void copyFields(T& to, const T& from) {
    // Copied references still point where the original's do; remap afterwards moves those that
    // lead into the template onto the clone.
    std::apply([&](const auto&... f) { ((to.*(f.member) = from.*(f.member)), ...); }, T::fields());
}

// Whether `key` names one of T's fields.
template <HasFields T>
bool isField(std::string_view key) {
    // Compares text, not pointers, because key is a string_view.
    return std::apply([&](const auto&... f) { return ((key == f.name) || ...); }, T::fields());
}



// Reads every field of `object` named in `json`; other keys are left to the caller.
template <class T>
void readFields(const Json& json, T& object, LoadContext& context);

// Numbers, switches and enumerations.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>> {
    static void read(const Json& json, T& value, LoadContext& context) {
        // The JSON type is tested before each conversion, so that a wrong type is reported with
        // its JSON path. The code after a fail call relies on it not returning.
        if constexpr (std::is_same_v<T, bool>) {
            if (!json.is_boolean()) context.fail("expected true or false");
            value = json.get<bool>();
        } else if constexpr (std::is_enum_v<T>) {
            if (!json.is_number_integer()) context.fail("expected a whole number");
            checkFits<std::underlying_type_t<T>>(json, context);
            // Enumerations are stored in content as their underlying number, so renumbering the
            // enumerators changes what existing files mean.
            value = static_cast<T>(json.get<std::underlying_type_t<T>>());
        } else if constexpr (std::is_integral_v<T>) {
            // The JSON library counts 1.0 as a floating-point number, so a whole-number field
            // accepts 1 and refuses 1.0.
            if (!json.is_number_integer()) context.fail("expected a whole number");
            checkFits<T>(json, context);
            value = json.get<T>();
        } else {
            // Whole numbers are welcome here: 90 is as good as 90.0.
            if (!json.is_number()) context.fail("expected a number");
            value = json.get<T>();
            // JSON has no way to write infinity, but a number such as 1e39 fits a double and not a
            // float, and becomes infinite on conversion.
            if (!std::isfinite(value)) context.fail("expected a finite number");
        }
    }
    static Json write(const T& value, const AssetStore*) {
        if constexpr (std::is_enum_v<T>)
            return static_cast<std::underlying_type_t<T>>(value);
        else
            return value;
    }
    // Plain values refer to no object, so a clone's copy is already right; the other empty remaps
    // have the same reason.
    static void remap(T&, const RemapTable&) {}

    // A whole number the member's type cannot hold would be cut down silently (4294967297 to 1).
    template <class I>
    static void checkFits(const Json& json, LoadContext& context) {
        using Limits = std::numeric_limits<I>;
        // The library keeps non-negative numbers as unsigned and negative ones as signed. The
        // unsigned branch therefore compares with the maximum alone, without squeezing large
        // values into int64. In the signed branch the std::cmp functions compare by true value: -1
        // for an unsigned member is below its minimum 0 and fails, where a plain comparison would
        // turn -1 into a huge number.
        const bool fits = json.is_number_unsigned()
                              ? json.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max())
                              : std::cmp_greater_equal(json.get<std::int64_t>(), Limits::min()) &&
                                    std::cmp_less_equal(json.get<std::int64_t>(), Limits::max());
        if (!fits)
            context.fail("whole number out of range (" + std::to_string(Limits::min()) + " to " +
                         std::to_string(Limits::max()) + ")");
    }
};

template <>
struct FieldCodec<std::string> {
    static void read(const Json& json, std::string& value, LoadContext& context) {
        if (!json.is_string()) context.fail("expected a text");
        value = json.get<std::string>();
    }
    static Json write(const std::string& value, const AssetStore*) { return value; }
    static void remap(std::string&, const RemapTable&) {}
};

// glm vectors as arrays of numbers; colours (vec4) also as "#rrggbb" or "#rrggbbaa".
template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using Vector = glm::vec<N, float, glm::defaultp>;
    static void read(const Json& json, Vector& value, LoadContext& context) {
        // Only four-component vectors take the text form; a string given for a vec2 or vec3 falls
        // through to the array message.
        if constexpr (N == 4) {
            if (json.is_string()) {
                value = parseHexColour(json.get<std::string>(), context);
                return;
            }
        }
        if (!json.is_array() || json.size() != static_cast<std::size_t>(N))
            context.fail("expected an array of " + std::to_string(N) + " numbers");
        for (glm::length_t i = 0; i < N; ++i) {
            // Adds the index to the JSON path, so that a bad component is named by its position.
            LoadContext::Scope scope(context, static_cast<std::size_t>(i));
            FieldCodec<float>::read(json[static_cast<std::size_t>(i)], value[i], context);
        }
    }
    static Json write(const Vector& value, const AssetStore*) {
        Json out = Json::array();
        for (glm::length_t i = 0; i < N; ++i) out.push_back(value[i]);
        return out;
    }
    static void remap(Vector&, const RemapTable&) {}

    static glm::vec4 parseHexColour(const std::string& text, LoadContext& context) {
        // Has no return after the fail call, so fail must never come back to it.
        auto digit = [&](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            context.fail("expected a colour like #rrggbb or #rrggbbaa");
        };
        // The length is tested before any character is read. It also makes the digits after '#' an
        // even number, so text[i + 1] below stays inside the text.
        if (text.size() != 7 && text.size() != 9) context.fail("expected a colour like #rrggbb or #rrggbbaa");
        if (text[0] != '#') context.fail("expected a colour like #rrggbb or #rrggbbaa");
        // Starts at 1 so that alpha is opaque when the text has only six digits. For "#ff8000" the
        // loop reads the pairs at 1, 3 and 5: ff gives 255 / 255 = 1, 80 gives 128 / 255, about
        // 0.502, and 00 gives 0. A fourth pair, at 7, would set alpha.
        glm::vec4 colour(1.0f);
        for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel)
            colour[static_cast<glm::length_t>(channel)] = static_cast<float>(digit(text[i]) * 16 + digit(text[i + 1])) / 255.0f;
        return colour;
    }
};

// Rotations as Euler angles in degrees [x, y, z].
template <>
struct FieldCodec<glm::quat> {
    static void read(const Json& json, glm::quat& value, LoadContext& context) {
        glm::vec3 degrees;
        // Going through the vec3 codec gives rotations the same count, type and finiteness checks
        // as other vectors.
        FieldCodec<glm::vec3>::read(json, degrees, context);
        value = quatFromEuler(degrees);
    }
    static Json write(const glm::quat& value, const AssetStore* assets) {
        // Angles are worked out again from the quaternion. One rotation has many sets of Euler
        // angles, so a dump need not show the numbers that were authored.
        return FieldCodec<glm::vec3>::write(eulerFromQuat(value), assets);
    }
    static void remap(glm::quat&, const RemapTable&) {}
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const Json& json, std::vector<T>& value, LoadContext& context) {
        if (!json.is_array()) context.fail("expected an array");
        // Clearing first makes the items start from their defaults, so fields missing in a list of
        // records do not keep values of earlier items.
        value.clear();
        // The full size is set before any item is read. Path references keep the address of their
        // item until the deferred step, and growing the list item by item would move them.
        value.resize(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            LoadContext::Scope scope(context, i);
            FieldCodec<T>::read(json[i], value[i], context);
        }
    }
    static Json write(const std::vector<T>& value, const AssetStore* assets) {
        Json out = Json::array();
        for (const T& item : value) out.push_back(FieldCodec<T>::write(item, assets));
        return out;
    }
    // Passes through each item, so references inside lists, and inside records in lists, reach the
    // clone too.
    static void remap(std::vector<T>& value, const RemapTable& table) {
        for (T& item : value) FieldCodec<T>::remap(item, table);
    }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
    static void read(const Json& json, std::array<T, N>& value, LoadContext& context) {
        // An array has a fixed size, so the count must match exactly; there is no filling up with
        // defaults.
        if (!json.is_array() || json.size() != N) context.fail("expected an array of " + std::to_string(N) + " values");
        for (std::size_t i = 0; i < N; ++i) {
            LoadContext::Scope scope(context, i);
            FieldCodec<T>::read(json[i], value[i], context);
        }
    }
    static Json write(const std::array<T, N>& value, const AssetStore* assets) {
        Json out = Json::array();
        for (const T& item : value) out.push_back(FieldCodec<T>::write(item, assets));
        return out;
    }
    static void remap(std::array<T, N>& value, const RemapTable& table) {
        for (T& item : value) FieldCodec<T>::remap(item, table);
    }
};

// References: a path to an object of the same file ("Root/Child"), {"template": "Name"} for the
// root of a template, or null. For a component type the referenced object's component is taken.
template <class T>
struct FieldCodec<Ref<T>> {
    // An object always has itself and a transform to give; for other component types the result is
    // null when the object has none, which assign reports.
    static T* pick(GameObject& object) {
        if constexpr (std::is_same_v<T, GameObject>)
            return &object;
        else if constexpr (std::is_same_v<T, Transform>)
            return &object.transform();
        else
            return object.getComponent<T>();
    }
    static void read(const Json& json, Ref<T>& value, LoadContext& context) {
        if (json.is_null()) {
            value.reset();
            return;
        }
        GameObject* target = nullptr;
        // An object with further keys beside "template" is not taken as a template reference and
        // ends in the fault message below.
        if (json.is_object() && json.contains("template") && json.size() == 1) {
            if (!json["template"].is_string()) context.fail("expected a template name");
            // Template roots are looked up at once, while paths within the file wait for the
            // deferred step.
            target = &context.templateRoot(json["template"].get<std::string>());
            assign(value, *target, context, context.path());
            return;
        }
        if (!json.is_string()) context.fail("expected a path to an object, {\"template\": name} or null");
        // The named object may not exist yet while this one is being read, so the lookup waits.
        // The JSON path is captured by value because the scopes that built it will have closed;
        // value and context are captured by reference and must both still be in place when the
        // call runs.
        context.defer([&value, &context, objectPath = json.get<std::string>(), jsonPath = context.path()] {
            GameObject* found = context.resolve(objectPath);
            if (!found) context.failAt(jsonPath, "broken reference: no object at '" + objectPath + "'");
            assign(value, *found, context, jsonPath);
        });
    }
    static void assign(Ref<T>& value, GameObject& object, LoadContext& context, const std::string& jsonPath) {
        T* target = pick(object);
        if (!target)
            context.failAt(jsonPath, "broken reference: object '" + object.name() + "' has no component of the expected type");
        value = target;
    }
    static Json write(const Ref<T>& value, const AssetStore*) {
        // Writes the bare name rather than the path, so a dump does not tell apart two targets of
        // the same name.
        if (!value) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return value->name();
        else
            return value->gameObject().name();
    }
    static void remap(Ref<T>& value, const RemapTable& table) {
        // The table leads from an original's id to its clone. A target outside the copied tree is
        // not in it, and the reference stays on that same object.
        if (Object* clone = table.find(value.id())) value = static_cast<T*>(clone);
    }
};

// Shared assets by name through the asset store's loader for that type.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static void read(const Json& json, std::shared_ptr<T>& value, LoadContext& context) {
        if (json.is_null()) {
            value.reset();
            return;
        }
        if (!json.is_string()) context.fail("expected an asset name or null");
        try {
            // A loader's ContentError is turned into a fault of this field, so the message has
            // both the JSON path and the loader's reason. Other exceptions pass through.
            value = context.assets().load<T>(json.get<std::string>());
        } catch (const ContentError& error) {
            context.fail(std::string("cannot load asset '") + json.get<std::string>() + "': " + error.what());
        }
    }
    static Json write(const std::shared_ptr<T>& value, const AssetStore* assets) {
        if (!value) return nullptr;
        // Without a store there is nothing to look the name up in, so a marker is written instead.
        return assets ? assets->nameOf(value.get()) : std::string("<asset>");
    }
    // Assets are shared between a template and its clones, so the copied pointer stays as it is.
    static void remap(std::shared_ptr<T>&, const RemapTable&) {}
};

// Plain records with their own field lists, as JSON objects.
template <HasFields T>
struct FieldCodec<T> {
    static void read(const Json& json, T& value, LoadContext& context) {
        if (!json.is_object()) context.fail("expected an object");
        for (auto it = json.begin(); it != json.end(); ++it) {
            // Nested records are strict: a misspelt key is a fault here, whereas readFields by
            // itself passes over it. The scope puts the key on the reported path.
            if (!isField<T>(it.key())) {
                LoadContext::Scope scope(context, it.key());
                context.fail("unknown field '" + it.key() + "'");
            }
        }
        // The pair check comes second because it compares finished values, including defaults of
        // fields the JSON left out.
        readFields(json, value, context);
        checkFieldPairs(value, context);
    }
    static Json write(const T& value, const AssetStore* assets) {
        Json out = Json::object();
        std::apply([&](const auto&... f) { ((out[f.name] = FieldCodec<std::decay_t<decltype(value.*(f.member))>>::write(value.*(f.member), assets)), ...); },
                   T::fields());
        return out;
    }
    static void remap(T& value, const RemapTable& table) {
        std::apply([&](const auto&... f) { (FieldCodec<std::decay_t<decltype(value.*(f.member))>>::remap(value.*(f.member), table), ...); },
                   T::fields());
    }
};

template <class T>
void readFields(const Json& json, T& object, LoadContext& context) {
    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    // A field missing from the JSON keeps what the object already holds, normally
                    // its default, and is not range-checked. The return leaves only this field's
                    // lambda.
                    auto it = json.find(f.name);
                    if (it == json.end()) return;
                    LoadContext::Scope scope(context, f.name);
                    readField(f, *it, object, context);
                }(),
                ...);
        },
        T::fields());
}

// True when `name` is one of T's authored fields.
template <class T>
bool hasField(std::string_view name) {
    // Gives the same answer as isField; once a name has matched, || skips the remaining
    // comparisons.
    bool known = false;
    std::apply([&](const auto&... f) { ((known = known || name == f.name), ...); }, T::fields());
    return known;
}

}  // namespace engine
