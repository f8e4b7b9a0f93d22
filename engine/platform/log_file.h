#pragma once
// LogFile: one log per run in the user's state folder, the last few runs kept. While it is
// open, everything written to standard error also goes into it.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// Where the log folder may come from; empty means "not set".
struct LogFolderSources {
    std::string xdgStateHome;  // $XDG_STATE_HOME
    std::string home;          // $HOME

    static LogFolderSources fromEnvironment();
};

class LogFile {
public:
    // Logs kept in the folder, this run's included.
    static constexpr int kKeptRuns = 5;

    // $XDG_STATE_HOME/tumbleway (when absolute), else $HOME/.local/state/tumbleway; empty when
    // neither is set.
    static std::filesystem::path folderFor(const LogFolderSources& sources);

    // Creates the folder and a new log named after the local time and process, removes the
    // oldest logs so that `kept` remain, and copies standard error into it. Nothing (and the
    // reason in `error`) when the folder or file cannot be made: the game runs on without a log.
    static std::unique_ptr<LogFile> start(const std::filesystem::path& folder, int kept, std::string* error);

    // Puts standard error back and closes the log.
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // A line for the log only (not shown on standard error).
    void line(const std::string& text);

private:
    LogFile(std::filesystem::path path, std::FILE* file);
    bool teeStandardError();
    void copyPipe();

    std::filesystem::path path_;
    std::FILE* file_;
    std::mutex lock_;
    int savedStderr_ = -1;  // the real standard error, while the pipe stands in for it
    int pipeRead_ = -1;
    std::thread copier_;
};

}  // namespace engine
