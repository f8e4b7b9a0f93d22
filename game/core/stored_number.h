#pragma once
// Numbers the game keeps in the preference store, checked for kind and range before use: a store
// edited by hand, damaged, or written by another version may hold text, the other numeric kind,
// an infinity or a value far outside what the game can show.
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/stored_value.h"

namespace engine {
class PreferenceStore;
}

namespace game {

// The stored number when it is finite and within [min, max] (text and either numeric kind
// count); nullopt otherwise. Pure, so that store merges may use it.
std::optional<double> checkedNumber(const engine::StoredValue& value, double min, double max);

// The number under key when it lies within [min, max]; nullopt when there is no store or no such
// key, and, after one line naming the key (and the fallback the caller uses), when the value is
// no number or outside the range.
std::optional<double> readStoredNumber(const engine::PreferenceStore* store, std::string_view key, double min, double max,
                                       double fallback);
// A number as the store's lines show it: whole numbers in full, up to the 64-bit limit.
std::string shown(double number);
// The text under key; the fallback when there is no store or no such key, and, with one line
// naming the key, when it holds something else (a number, a blob).
std::string readStoredText(const engine::PreferenceStore* store, std::string_view key, std::string_view fallback);

// The number under key within [min, max]; the fallback when there is no store or no such key,
// and, with one line naming the key, when the value is no number or outside the range.
float readStoredFloat(const engine::PreferenceStore* store, std::string_view key, float fallback, float min, float max);
// The same for an int; a fractional value is rounded to the nearest.
int readStoredInt(const engine::PreferenceStore* store, std::string_view key, int fallback, int min, int max);

}  // namespace game
