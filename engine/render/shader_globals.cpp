/*
 * Keeps the globally enabled shader keywords as a list of interned ids, in the order they were
 * enabled.
 */
#include "engine/render/shader_globals.h"

#include <algorithm>

namespace engine {

void ShaderGlobals::enableKeyword(std::string_view keyword) {
    ShaderValueId id = shaderValueId(keyword);
    // Each id is stored at most once, so one disable undoes repeated enables.
    if (std::find(keywords_.begin(), keywords_.end(), id) == keywords_.end()) keywords_.push_back(id);
}

void ShaderGlobals::disableKeyword(std::string_view keyword) {
    std::erase(keywords_, shaderValueId(keyword));
}

bool ShaderGlobals::isKeywordEnabled(std::string_view keyword) const {
    ShaderValueId id = shaderValueId(keyword);
    return std::find(keywords_.begin(), keywords_.end(), id) != keywords_.end();
}

}  // namespace engine
