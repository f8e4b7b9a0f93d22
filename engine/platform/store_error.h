#pragma once

#include <stdexcept>

namespace engine {

// The preference store cannot be opened or used at all: the folder is missing or not writable,
// the disk fails, another process holds it locked too long. A damaged store file is never
// reported this way: it is kept aside and a fresh store is started instead.
class PreferenceStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
