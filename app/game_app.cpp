#include "app/game_app.h"

#include <optional>
#include <string>

#include "app/content_location.h"
#include "app/game_session.h"
#include "app/run_recording.h"
#include "app/registration.h"
#include "app/scripted_input.h"
#include "engine/platform/log_file.h"
#include "engine/platform/quit_signals.h"

#ifndef TUMBLEWAY_CONTENT_DIRS
#define TUMBLEWAY_CONTENT_DIRS "content"
#endif

namespace app {

int GameApp::run() {
    engine::QuitSignals::install();
    registerComponents();
    // A bad script stops the program before any window opens.
    std::optional<ScriptedInput> script;
    if (options_.input) script = ScriptedInput::load(*options_.input);
    const engine::Content content = locateContent(ContentSources::fromEnvironment(TUMBLEWAY_CONTENT_DIRS));
    auto note = [this](const std::string& line) {
        if (log_) log_->line(line);
    };
    note("content: " + describeContent(content));

    // A replay takes its launch from the recording; a bad one stops the program before anything opens.
    std::optional<engine::InputRecording> replay;
    if (options_.replay) replay = loadReplay(*options_.replay, content);
    const RunSeed runSeed = replay ? adoptRecording(*replay, options_) : chooseRunSeed(options_);
    GameSession session(content, options_, std::move(script), note, std::move(replay), runSeed);
    session.attachServices();
    if (!session.openWindow()) return 1;
    session.startScene();
    session.runLoop();
    session.finish();
    return 0;
}

}  // namespace app
