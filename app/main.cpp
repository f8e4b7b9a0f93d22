// The tumbleway program: parses the command line and runs the game.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "app/output_files.h"
#include "app/scripted_input.h"
#include "engine/core/content_error.h"
#include "engine/input/input_recording.h"
#include "engine/platform/log_file.h"

#ifndef TUMBLEWAY_VERSION
#define TUMBLEWAY_VERSION "0.0.0"
#endif

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds: the session bus library keeps memory until exit that is not ours to free;
// without this its leak report would end windowed runs with a failure.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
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
    // One log per run in the state folder; what goes to standard error goes there too.
    std::string logProblem;
    const auto log = engine::LogFile::start(engine::LogFile::folderFor(engine::LogFolderSources::fromEnvironment()),
                                            engine::LogFile::kKeptRuns, &logProblem);
    if (log) {
        log->line("tumbleway " TUMBLEWAY_VERSION);
        log->line("log: " + log->path().string());
    } else {
        std::fprintf(stderr, "tumbleway: running without a log file: %s\n", logProblem.c_str());
    }
    try {
        return app::GameApp(options, log.get()).run();
    } catch (const engine::ContentError& error) {
        std::fprintf(stderr, "tumbleway: content error: %s\n", error.what());
        return 1;
    } catch (const app::CommandLineError& error) {
        std::fprintf(stderr, "tumbleway: %s (see --help)\n", error.what());
        return 2;
    } catch (const app::OutputError& error) {
        std::fprintf(stderr, "tumbleway: %s\n", error.what());
        return 2;
    } catch (const engine::RecordingError& error) {
        std::fprintf(stderr, "tumbleway: cannot replay %s\n", error.what());
        return 2;
    } catch (const app::ScriptError& error) {
        std::fprintf(stderr, "tumbleway: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tumbleway: %s\n", error.what());
        return 1;
    }
}
