#pragma once
// The one error type of the audio layer: a clip that cannot be read, a device that cannot open.
#include <stdexcept>
#include <string>

namespace engine {

// Raised with a message that names the file or clip and what is wrong with it.
class AudioError : public std::runtime_error {
public:
    explicit AudioError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
