// The tumbleway program: parses the command line and runs the game.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "app/scripted_input.h"
#include "engine/core/content_error.h"

#ifndef TUMBLEWAY_VERSION
#define TUMBLEWAY_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
    app::LaunchOptions options;
    try {
        options = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const app::CommandLineError& error) {
        std::fprintf(stderr, "tumbleway: %s (see --help)\n", error.what());
        return 2;
    }
    if (options.help) {
        std::fputs(app::usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tumbleway %s\n", TUMBLEWAY_VERSION);
        return 0;
    }
    try {
        return app::GameApp(options).run();
    } catch (const engine::ContentError& error) {
        std::fprintf(stderr, "tumbleway: content error: %s\n", error.what());
        return 1;
    } catch (const app::CommandLineError& error) {
        std::fprintf(stderr, "tumbleway: %s (see --help)\n", error.what());
        return 2;
    } catch (const app::ScriptError& error) {
        std::fprintf(stderr, "tumbleway: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tumbleway: %s\n", error.what());
        return 1;
    }
}
