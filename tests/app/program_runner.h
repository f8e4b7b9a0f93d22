#pragma once
// Runs the real program for the tests of this folder: its exit status and output, and the
// --stats line that ends it.
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace program_test {

struct Outcome {
    int status = -1;
    std::string output;  // standard output and error together
};

// `environment` is put before the command ("NAME=value ...").
inline Outcome runProgram(const std::string& arguments, const std::string& environment = "") {
    const std::string command = environment + " " TUMBLEWAY_EXECUTABLE " " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) outcome.output.append(buffer, n);
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// The last line of `output` as JSON (the --stats line); a discarded value when it is none.
inline nlohmann::json lastLineAsJson(std::string output) {
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return nlohmann::json::parse(output.substr(output.find_last_of('\n') + 1), nullptr, false);
}

}  // namespace program_test
