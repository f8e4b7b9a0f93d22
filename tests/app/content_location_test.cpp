// Where the program looks for its content, in which order, and what it says when none is there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/content_location.h"

namespace {

namespace fs = std::filesystem;

// A scratch tree with a program folder and the places content may sit around it.
class ContentPlaces : public ::testing::Test {
protected:
    ContentPlaces() {
        fs::remove_all(root);
        fs::create_directories(root / "prefix" / "bin");
    }
    ~ContentPlaces() override { fs::remove_all(root); }

    fs::path withProject(const fs::path& folder) {
        fs::create_directories(folder);
        std::ofstream(folder / "project.json") << "{}";
        return folder;
    }
    app::ContentSources sources() const {
        app::ContentSources s;
        s.programFolder = root / "prefix" / "bin";
        s.compiledDirs = (root / "compiled-build").string() + ":" + (root / "compiled-source").string();
        return s;
    }
    std::string firstRoot(const app::ContentSources& s) { return app::locateContent(s).roots().front().string(); }

    fs::path root = fs::temp_directory_path() / ("tumbleway_content_places_" + std::to_string(::getpid()));
};

TEST_F(ContentPlaces, NextToTheProgramThenShareThenTheCompiledFolders) {
    const fs::path compiled = withProject(root / "compiled-source");
    EXPECT_EQ(app::locateContent(sources()).roots().size(), 2u) << "the compiled list is kept whole";
    EXPECT_EQ(app::locateContent(sources()).roots().back(), compiled);

    const fs::path shared = withProject(root / "prefix" / "share" / "tumbleway");
    EXPECT_EQ(firstRoot(sources()), shared.string());

    const fs::path beside = withProject(root / "prefix" / "bin" / "content");
    EXPECT_EQ(firstRoot(sources()), beside.string());

    // The override wins over all of them.
    const fs::path chosen = withProject(root / "elsewhere");
    app::ContentSources s = sources();
    s.overrideDirs = "/no/such/folder:" + chosen.string();
    EXPECT_EQ(app::locateContent(s).roots().back(), chosen);
}

TEST_F(ContentPlaces, MissingContentNamesWhereItLooked) {
    fs::create_directories(root / "prefix" / "bin" / "content");  // a folder without project.json is not content
    try {
        app::locateContent(sources());
        FAIL() << "found content in an empty tree";
    } catch (const app::ContentMissing& missing) {
        const std::string message = missing.what();
        EXPECT_EQ(message.find('\n'), std::string::npos);
        for (const fs::path& place : {root / "prefix" / "bin" / "content", root / "prefix" / "share" / "tumbleway",
                                      root / "compiled-source"})
            EXPECT_NE(message.find(place.string()), std::string::npos) << message;
    }
    // A wrong override is reported as such, even when content lies elsewhere.
    withProject(root / "prefix" / "bin" / "content");
    app::ContentSources s = sources();
    s.overrideDirs = (root / "nothing").string();
    EXPECT_THROW(
        {
            try {
                app::locateContent(s);
            } catch (const app::ContentMissing& missing) {
                EXPECT_NE(std::string(missing.what()).find("TUMBLEWAY_CONTENT=" + s.overrideDirs), std::string::npos);
                throw;
            }
        },
        app::ContentMissing);
}

}  // namespace
