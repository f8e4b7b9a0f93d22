#pragma once
// Numbers kept as text in a recording's named values: written exactly (hexadecimal floating
// point, so that reading one back gives the same bits) and read back only when the whole text is
// one number.
#include <optional>
#include <string>

namespace game {

std::string exactNumberText(double value);
// The number the whole of `text` holds (decimal or hexadecimal), or nullopt.
std::optional<double> readExactNumber(const std::string& text);

}  // namespace game
