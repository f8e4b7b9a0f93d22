#pragma once
// LogFile: one log per run in the user's state folder, the last few runs kept. While it is
// open, what the program writes through stderr and std::cerr also goes into it.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <streambuf>
#include <string>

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
    // oldest logs so that `kept` remain, and copies standard error into it: the stderr stream and
    // std::cerr write to both at once, so that nothing waits in between when the process dies. Nothing (and the
    // reason in `error`) when the folder or file cannot be made: the game runs on without a log.
    static std::unique_ptr<LogFile> start(const std::filesystem::path& folder, int kept, std::string* error);

    // Puts stderr and std::cerr back and closes the log.
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // A line for the log only (not shown on standard error).
    void line(const std::string& text);

private:
    LogFile(std::filesystem::path path, std::FILE* file);
    bool teeStandardError();
    // Text written to standard error: to the terminal, then into the log.
    void copy(const char* data, std::size_t size);

    // std::cerr's stand-in: every write goes through copy().
    class TeeBuffer : public std::streambuf {
    public:
        explicit TeeBuffer(LogFile& log) : log_(log) {}

    protected:
        int overflow(int c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;

    private:
        LogFile& log_;
    };

    std::filesystem::path path_;
    std::FILE* file_;
    std::mutex lock_;
    // Used only where C's stderr can be redirected (glibc).
    [[maybe_unused]] std::FILE* originalStderr_ = nullptr;  // restored when the log closes
    [[maybe_unused]] std::FILE* teeStderr_ = nullptr;
    [[maybe_unused]] std::streambuf* originalCerr_ = nullptr;
    std::unique_ptr<TeeBuffer> cerrBuffer_;
};

}  // namespace engine
