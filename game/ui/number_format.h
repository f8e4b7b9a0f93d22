#pragma once
// The number format of every score and counter on screen: whole numbers below a scale of 2,
// otherwise a fixed number of decimals (scale 100: two), halves rounded to even.
#include <string>

namespace game {

// `val` with `dec` = 1 (or below 2) as a whole number, 10 with one decimal, 100 with two...
std::string formatScaledNumber(float val, int dec);

}  // namespace game
