// tumbleway-synth: renders every sound and music clip of the game into one folder: the effects as
// WAV files, the music as Ogg Vorbis.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/synth/clip_catalog.h"
#include "tools/synth/clip_levels.h"
#include "tools/synth/ogg_vorbis_file.h"
#include "tools/synth/wav_file.h"

namespace {

// Nothing may reach full scale: the loudest sample stays below -1 dBFS.
constexpr double kPeakCeilingDbfs = -1.0;

// Holds what the verbose report needs, so the samples themselves can be freed as soon as a clip is
// written.
struct Written {
    std::string name;
    double seconds = 0.0;
    synth::Levels levels;
};

Written renderAndWrite(const synth::ClipInfo& info, const std::filesystem::path& folder) {
    const synth::Clip clip = synth::renderClip(info.name);
    const std::vector<std::int16_t> pcm = synth::toPcm16(clip);
    // The peak is measured on the 16-bit samples that will be stored, and before any file is
    // opened, so a clip that is too loud writes nothing. A peak of exactly -1 dBFS passes.
    const synth::Levels levels = synth::measure(pcm);
    if (synth::toDbfs(levels.peak) > kPeakCeilingDbfs) {
        throw std::runtime_error(info.name + " peaks at " + std::to_string(synth::toDbfs(levels.peak)) + " dBFS");
    }
    const std::filesystem::path file = folder / (info.name + synth::fileExtensionOf(info.kind));
    // The channel count selects the format: two-channel kinds become Ogg Vorbis and the others
    // WAV.
    if (synth::channelsOf(info.kind) == 2) {
        synth::writeOggVorbis(file, pcm, clip.channels, clip.sampleRate);
        // Older builds wrote the music as WAV: left there, it would be installed beside the track.
        std::error_code ignored;
        // This overload reports through the error code instead of throwing, so a file that is
        // absent or cannot be removed does not fail the clip.
        std::filesystem::remove(folder / (info.name + ".wav"), ignored);
    } else {
        synth::writeWav(file, pcm, clip.channels, clip.sampleRate);
    }
    return {info.name, clip.seconds(), levels};
}

// Exit code 2 marks a wrong command line; failures while preparing the folder or rendering return
// 1.
int usage(const char* message) {
    std::fprintf(stderr, "tumbleway-synth: %s\nusage: tumbleway-synth [--verbose] OUTPUT_FOLDER\n", message);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool verbose = false;
    std::string folderArgument;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--verbose") {
            verbose = true;
        } else if (argument == "--help") {
            // Help ends the program as soon as it is reached, so later arguments are not checked.
            std::printf(
                "usage: tumbleway-synth [--verbose] OUTPUT_FOLDER\nWrites every game sound as WAV and every music track as Ogg Vorbis.\n");
            return 0;
        } else if (!argument.empty() && argument[0] == '-') {
            return usage(("unknown option " + argument).c_str());
        } else if (folderArgument.empty()) {
            folderArgument = argument;
        } else {
            return usage(("unexpected argument " + argument).c_str());
        }
    }
    if (folderArgument.empty()) return usage("missing OUTPUT_FOLDER");

    const std::filesystem::path folder(folderArgument);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A folder that already exists is not an error, so repeated runs can use the same one.
    if (error || !std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "tumbleway-synth: cannot create folder %s: %s\n", folder.string().c_str(),
                     error ? error.message().c_str() : "not a folder");
        return 1;
    }

    const auto started = std::chrono::steady_clock::now();
    const auto& catalog = synth::clipCatalog();
    // The vector gets its full size before the threads start. Each worker then writes only to the
    // slot of its own clip and needs no lock, provided that nothing resizes the vector. The
    // failure list does grow, so it has a mutex.
    std::vector<Written> written(catalog.size());
    std::vector<std::string> failures;
    std::mutex failuresLock;
    std::atomic<std::size_t> nextClip{0};
    // Longest clips first (the music is at the end of the catalog), so the threads finish together.
    auto worker = [&] {
        while (true) {
            // The atomic increment hands each number to one thread only. With 10 clips, n = 0
            // takes index 9 and n = 9 takes index 0; a thread that draws 10 or more stops.
            const std::size_t n = nextClip.fetch_add(1);
            if (n >= catalog.size()) return;
            const std::size_t index = catalog.size() - 1 - n;
            // An exception leaving a thread function would terminate the whole program. Catching
            // it here lets the remaining clips render and all such failures be reported together.
            try {
                written[index] = renderAndWrite(catalog[index], folder);
            } catch (const std::exception& e) {
                const std::lock_guard<std::mutex> lock(failuresLock);
                failures.push_back(catalog[index].name + ": " + e.what());
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, so at least one thread is used.
    // With 8 cores and 3 clips, 3 threads start.
    const unsigned threads =
        std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), static_cast<unsigned>(catalog.size())));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    // After the joins no worker is running, so the results and failures can be read without the
    // lock.
    for (std::thread& thread : pool) thread.join();

    for (const std::string& failure : failures) std::fprintf(stderr, "tumbleway-synth: %s\n", failure.c_str());
    // One failed clip fails the run, but files written for other clips stay in the folder.
    if (!failures.empty()) return 1;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (verbose) {
        // Slots follow the catalog, so the report has the same order whichever thread finished
        // first.
        for (const Written& clip : written) {
            std::printf("%-18s %7.2f s  peak %6.2f dBFS  rms %6.2f dBFS  offset %+.6f\n", clip.name.c_str(),
                        clip.seconds, synth::toDbfs(clip.levels.peak), synth::toDbfs(clip.levels.rms),
                        clip.levels.mean);
        }
    }
    std::printf("tumbleway-synth: wrote %zu clips to %s in %.2f s on %u threads\n", written.size(),
                folder.string().c_str(), elapsed, threads);
    return 0;
}
