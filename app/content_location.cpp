/*
 * Chooses the content folders by trying candidates in order and keeping the first that holds a
 * project.json. Gathering is kept apart from choosing: fromEnvironment reads the environment and
 * the program's folder, while locateContent works from the ContentSources it is given and the file
 * system.
 */
#include "app/content_location.h"

#include <cstdlib>
#include <system_error>

#include "engine/platform/program_folder.h"

namespace app {

namespace {

// A candidate is usable when one of its folders holds the project file.
bool holdsProject(const engine::Content& candidate) {
    for (const auto& root : candidate.roots()) {
        std::error_code error;
        // With the error_code overload a missing or unreadable folder counts as "no" instead of
        // throwing, so the search goes on.
        if (std::filesystem::is_regular_file(root / "project.json", error)) return true;
    }
    return false;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads the same as an empty one; a std::string must not be built from null.
    return value ? value : "";
}

}  // namespace

std::string describeContent(const engine::Content& content) {
    std::string text;
    for (const auto& root : content.roots()) {
        if (!text.empty()) text += ':';
        text += root.string();
    }
    return text;
}

ContentSources ContentSources::fromEnvironment(const std::string& compiledDirs) {
    ContentSources sources;
    sources.overrideDirs = environment("TUMBLEWAY_CONTENT");
    // The name the development build used before; still honoured.
    if (sources.overrideDirs.empty()) sources.overrideDirs = environment("TUMBLEWAY_CONTENT_DIRS");
    sources.programFolder = engine::programFolder();
    sources.compiledDirs = compiledDirs;
    return sources;
}

engine::Content locateContent(const ContentSources& sources) {
    if (!sources.overrideDirs.empty()) {
        // An override that fails ends the search, so a mistyped path is reported instead of hidden
        // by other content.
        engine::Content chosen = engine::Content::fromSearchPath(sources.overrideDirs);
        if (holdsProject(chosen)) return chosen;
        throw ContentMissing("no content (project.json) in TUMBLEWAY_CONTENT=" + sources.overrideDirs);
    }
    std::vector<engine::Content> candidates;
    if (!sources.programFolder.empty()) {
        const std::filesystem::path program = sources.programFolder.lexically_normal();
        candidates.emplace_back(std::vector<std::filesystem::path>{program / "content"});
        // A program in /opt/t/bin looks in /opt/t/share/tumbleway. The ".." is resolved in the
        // text alone, without following symbolic links.
        candidates.emplace_back(
            std::vector<std::filesystem::path>{(program / ".." / "share" / "tumbleway").lexically_normal()});
    }
    if (!sources.compiledDirs.empty()) candidates.push_back(engine::Content::fromSearchPath(sources.compiledDirs));
    std::string searched;
    for (const engine::Content& candidate : candidates) {
        if (holdsProject(candidate)) return candidate;
        if (!searched.empty()) searched += ", ";
        searched += describeContent(candidate);
    }
    // "nothing" appears when both the program's folder and the compiled folders are empty, as no
    // candidate was made.
    throw ContentMissing("no content folder found (looked in " + (searched.empty() ? "nothing" : searched) +
                         "; set TUMBLEWAY_CONTENT)");
}

}  // namespace app
