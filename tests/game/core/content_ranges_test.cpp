// Authored numbers outside their valid ranges are content faults, checked on the real templates.
#include <gtest/gtest.h>

#include <string>

#include "core_world.h"
#include "engine/core/content_error.h"
#include "engine/core/load_context.h"
#include "engine/core/object_loader.h"

namespace {

// Feeds small scene entries, each with a number or list outside its limits, through the real
// object loader and checks that the ContentError names the file, the path inside the entry and the
// fault. A case holds bare pointers, so its text has to outlive the test run; string literals do,
// and the one generated entry is kept in a static string.
struct RangeCase {
    const char* entry;
    const char* path;
    const char* words;
};

// A shop far longer than a player could scroll through: each entry costs a button laid out every frame.
const std::string& tooManyShopItems() {
    // Built on first use and kept until the program ends, because the case list stores only the
    // c_str() pointer of this string.
    static const std::string entry = [] {
        std::string items;
        // 1001 entries, SKIN_0 to SKIN_1000, one more than the limit of 1000. Each entry but the
        // first is preceded by a comma, which keeps the JSON valid.
        for (int i = 0; i < 1001; ++i) items += std::string(i ? "," : "") + R"({"name":"SKIN_)" + std::to_string(i) + R"(","price":1})";
        return R"({"name":"Shop","components":[{"type":"MainMenuManager","playerButtons":[)" + items + "]}]}";
    }();
    return entry;
}

class ContentRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ContentRanges, AreReportedWithFileAndPath) {
    const RangeCase& c = GetParam();
    coretest::World world;
    // The file name serves only as the label expected in the message; the content itself is parsed
    // from the case's text.
    engine::LoadContext context("scenes/odd.json", world.engine->assets(), &world.engine->templates());
    engine::ObjectLoader loader(context, &world.engine->project());
    try {
        auto object = loader.build(engine::Json::parse(c.entry));
        context.addRoot(*object);
        // The object stays alive through the deferred work, so a fault may be reported while
        // building or only here. If neither throws, FAIL() ends the test with the entry's text.
        context.runDeferred();
        FAIL() << "no error for " << c.entry;
    } catch (const engine::ContentError& error) {
        const std::string message = error.what();
        // This is a substring match, so a short path such as /components/0 would also accept a
        // message that names a field below it.
        EXPECT_NE(message.find(std::string("scenes/odd.json: ") + c.path), std::string::npos) << message;
        EXPECT_NE(message.find(c.words), std::string::npos) << message;
    }
}

// Where two numbers contradict each other, as with a minimum of 50 above a maximum of 10, the path
// stops at the component, since neither field is wrong alone. A list left out altogether is
// reported just like an empty one, with 0 entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentRanges,
    ::testing::Values(
        RangeCase{R"({"template":"Segments/GridMeadow","components":[{"type":"PlatformInstantiator","maxZNumber":2000000000}]})",
                  "/components/0/maxZNumber", "outside 1 to 1000"},
        RangeCase{R"({"template":"Segments/GridMeadow","components":[{"type":"PlatformInstantiator","minZNumber":50,"maxZNumber":10}]})",
                  "/components/0", "minZNumber (50) is above maxZNumber (10)"},
        RangeCase{R"({"template":"Segments/GridMeadow","components":[{"type":"PlatformInstantiator","GemIntervalMin":-3}]})",
                  "/components/0/GemIntervalMin", "outside"},
        RangeCase{R"({"template":"Course/Tile","components":[{"type":"BoxCollider","size":[2,-1,2]}]})",
                  "/components/0/size", "value -1 outside 0"},
        RangeCase{R"({"name":"Sparks","components":[{"type":"ParticleSystem","maxParticles":1000000000}]})",
                  "/components/0/maxParticles", "outside 0 to 100000"},
        RangeCase{R"({"name":"Sparks","components":[{"type":"ParticleSystem","bursts":[{"time":0,"count":-5}]}]})",
                  "/components/0/bursts/0/count", "outside"},
        RangeCase{R"({"name":"Voice","components":[{"type":"AudioSource","minDistance":9,"maxDistance":2}]})",
                  "/components/0", "minDistance (9) is above maxDistance (2)"},
        RangeCase{R"({"name":"Course","components":[{"type":"PlatformManager","platformList":[]}]})",
                  "/components/0/platformList", "0 entries; expected at least 1"},
        RangeCase{R"({"name":"Course","components":[{"type":"PlatformManager"}]})", "/components/0/platformList",
                  "0 entries; expected at least 1"},
        RangeCase{R"({"template":"Course/Tile","components":[{"type":"SphereCollider","radius":0}]})",
                  "/components/0/radius", "value 0 outside 0.001"},
        RangeCase{R"({"name":"Shop","components":[{"type":"MainMenuManager","BGButtons":[{"name":"Meadow","price":-100}]}]})",
                  "/components/0/BGButtons/0/price", "value -100 outside 0"},
        RangeCase{tooManyShopItems().c_str(), "/components/0/playerButtons", "1001 entries; expected at least 0 and at most 1000"}));

}  // namespace
