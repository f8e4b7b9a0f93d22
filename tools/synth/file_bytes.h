#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace synth {

// Writes the bytes to path, replacing it; throws std::runtime_error naming the path on failure.
void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace synth
