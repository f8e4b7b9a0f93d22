#pragma once
// Where the running program's executable lives, so that a moved or installed build finds the
// files it ships beside itself.
#include <filesystem>

namespace engine {

// The folder of the executable; empty when the platform cannot say.
std::filesystem::path programFolder();

}  // namespace engine
