#pragma once
// Where the program finds its content: moved, copied or installed builds find it relative to
// the program itself.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/content.h"

namespace app {

// No content folder was found; what() is the one line naming every place that was searched.
class ContentMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The places content may come from, in order of precedence. Empty means "not given".
struct ContentSources {
    std::string overrideDirs;             // $TUMBLEWAY_CONTENT: folders separated by ':'
    std::filesystem::path programFolder;  // the folder holding the executable
    std::string compiledDirs;             // the development build's own folders, compiled in

    // The override from the environment, the running program's folder and the compiled folders.
    static ContentSources fromEnvironment(const std::string& compiledDirs);
};

// The content folders to use: the override when given (and nothing else), else the first of
// <program>/content, <program>/../share/tumbleway and the compiled folders that holds a
// project.json. Throws ContentMissing naming where it looked.
engine::Content locateContent(const ContentSources& sources);

// The folders of `content` as a search path ("a:b"), for messages and the log.
std::string describeContent(const engine::Content& content);

}  // namespace app
