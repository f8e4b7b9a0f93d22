#include "engine/platform/log_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <system_error>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "tumbleway";
constexpr const char* kPrefix = "tumbleway-";
constexpr const char* kSuffix = ".log";

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Decides what pruning may delete. The strict size test wants something between prefix and suffix,
// so "tumbleway-.log" does not count.
bool isLogName(const std::string& name) {
    const std::string prefix = kPrefix, suffix = kSuffix;
    return name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix);
}

// Names sort by time: tumbleway-YYYYMMDD-HHMMSS-PID.log.
std::string newLogName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string(kPrefix) + stamp + "-" + std::to_string(::getpid()) + kSuffix;
}

// Leaves room for one new log among `kept`: the oldest go first.
void removeOldLogs(const fs::path& folder, int kept) {
    std::vector<fs::path> logs;
    std::error_code error;
    // With the error code, a folder that cannot be listed gives an empty loop instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && isLogName(entry.path().filename().string())) logs.push_back(entry.path());
    std::sort(logs.begin(), logs.end());
    const std::size_t room = static_cast<std::size_t>(std::max(kept - 1, 0));
    // With kept = 5, room is 4: of 7 logs, indexes 0 to 2 go and 4 stay, the new log being the
    // fifth. Adding room to i avoids the unsigned wrap that size() - room would have with few
    // logs.
    for (std::size_t i = 0; i + room < logs.size(); ++i) fs::remove(logs[i], error);
}

// A write may take only part of the data, so this loops over the rest; an interrupted call is
// retried, any other failure drops what remains.
void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

}  // namespace

LogFolderSources LogFolderSources::fromEnvironment() {
    return {environmentValue("XDG_STATE_HOME"), environmentValue("HOME")};
}

fs::path LogFile::folderFor(const LogFolderSources& sources) {
    // A relative XDG_STATE_HOME is passed over in favour of HOME.
    if (!sources.xdgStateHome.empty() && fs::path(sources.xdgStateHome).is_absolute())
        return fs::path(sources.xdgStateHome) / kFolderName;
    if (!sources.home.empty()) return fs::path(sources.home) / ".local" / "state" / kFolderName;
    return {};
}

std::unique_ptr<LogFile> LogFile::start(const fs::path& folder, int kept, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        return std::unique_ptr<LogFile>();
    };
    if (folder.empty()) return fail("no log folder: HOME and XDG_STATE_HOME are not set");
    std::error_code code;
    fs::create_directories(folder, code);
    if (code || !fs::is_directory(folder, code)) return fail("cannot create the log folder " + folder.string());
    removeOldLogs(folder, kept);
    const fs::path path = folder / newLogName();
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return fail("cannot write the log " + path.string());
    std::unique_ptr<LogFile> log(new LogFile(path, file));
    if (!log->teeStandardError()) log->line("standard error could not be copied into this log");
    return log;
}

LogFile::LogFile(fs::path path, std::FILE* file) : path_(std::move(path)), file_(file) {}

bool LogFile::teeStandardError() {
#if defined(__GLIBC__)
    cookie_io_functions_t functions{};
    functions.write = [](void* cookie, const char* data, std::size_t size) -> ssize_t {
        static_cast<LogFile*>(cookie)->copy(data, size);
        return static_cast<ssize_t>(size);
    };
    teeStderr_ = ::fopencookie(this, "w", functions);
    if (!teeStderr_) return false;
    // Unbuffered, so each write reaches copy() at once.
    std::setvbuf(teeStderr_, nullptr, _IONBF, 0);
    // Text still buffered goes out before the swap, ahead of anything written later.
    std::fflush(stderr);
    std::cerr.flush();
    originalStderr_ = stderr;
    stderr = teeStderr_;
    cerrBuffer_ = std::make_unique<TeeBuffer>(*this);
    originalCerr_ = std::cerr.rdbuf(cerrBuffer_.get());
    return true;
#else
    // C's stderr can only be redirected through glibc's fopencookie; elsewhere it goes its own
    // way (a browser's console) and the log says so.
    return false;
#endif
}

void LogFile::copy(const char* data, std::size_t size) {
    // Uses the descriptor, since stderr is now the tee and writing to it would lead back here.
    writeAll(STDERR_FILENO, data, size);
    const std::lock_guard<std::mutex> guard(lock_);
    std::fwrite(data, 1, size, file_);
    std::fflush(file_);
}

int LogFile::TeeBuffer::overflow(int c) {
    // An eof argument carries no character; any value but eof reports success.
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    const char one = traits_type::to_char_type(c);
    log_.copy(&one, 1);
    return c;
}

std::streamsize LogFile::TeeBuffer::xsputn(const char* s, std::streamsize n) {
    if (n > 0) log_.copy(s, static_cast<std::size_t>(n));
    return n;
}

void LogFile::line(const std::string& text) {
    const std::lock_guard<std::mutex> guard(lock_);
    std::fprintf(file_, "%s\n", text.c_str());
    std::fflush(file_);
}

LogFile::~LogFile() {
#if defined(__GLIBC__)
    // Both streams are put back first, as cerrBuffer_ and the tee are about to go. file_ closes
    // last because copy() writes to it.
    if (teeStderr_) {
        std::cerr.rdbuf(originalCerr_);
        stderr = originalStderr_;
        std::fclose(teeStderr_);
    }
#endif
    std::fclose(file_);
}

}  // namespace engine
