/*
 * Saves updates that could not reach the store as a JSON file beside it, and reads such files
 * back. keepWrites encodes the key, merge and bounds of each update, then puts the file in place
 * through a synced partial file and a rename. findKeptWrites picks files by the same name mark and
 * decodes them with readUpdates, which reports bad content as PreferenceStoreError, so that one
 * bad file is set aside and the others still load. Both directions must agree on the field names,
 * the merge names and the hex form.
 */
#include "engine/platform/store_kept_writes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/platform/store_error.h"
#include "engine/platform/store_recovery.h"

namespace engine::store {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr const char* kKeptMark = ".kept-";

// Texts and keys as hex: a store's text may hold any bytes, which JSON text cannot.
std::string toHex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    // Unsigned, because a signed char of 0x80 or above would shift to a negative index.
    for (const unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

// Takes two digits per byte, lower case only as toHex writes them: "4a" gives 4 * 16 + 10 = 74. An
// odd length is refused first, since the loop reads digits in pairs.
std::string fromHex(const std::string& hex) {
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        throw PreferenceStoreError("a text that is not hex");
    };
    if (hex.size() % 2 != 0) throw PreferenceStoreError("a text that is not hex");
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) bytes += static_cast<char>(digit(hex[i]) * 16 + digit(hex[i + 1]));
    return bytes;
}

// The JSON shape carries the type: a bare number is an integer, null is no value, and an object's
// single key names the rest.
Json valueJson(const StoredValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    if (const auto* real = std::get_if<double>(&value)) return Json{{"real", *real}};
    if (const auto* text = std::get_if<std::string>(&value)) return Json{{"text", toHex(*text)}};
    if (const auto* blob = std::get_if<StoredBlob>(&value)) return Json{{"blob", toHex(blob->bytes)}};
    return nullptr;
}

StoredValue valueOf(const Json& json) {
    if (json.is_null()) return std::monostate{};
    if (json.is_number_integer()) return json.get<std::int64_t>();
    if (json.contains("real")) return json.at("real").get<double>();
    if (json.contains("text")) return fromHex(json.at("text").get<std::string>());
    // Anything unrecognised ends up here, where at() throws a Json exception that readUpdates
    // turns into its own error.
    return StoredBlob{fromHex(json.at("blob").get<std::string>())};
}

constexpr const char* kindName(StoreMerge::Kind kind) {
    switch (kind) {
        case StoreMerge::Kind::Replace: return "replace";
        case StoreMerge::Kind::Add: return "add";
        case StoreMerge::Kind::KeepLarger: return "keepLarger";
    }
    return "replace";
}

StoreMerge::Kind kindOf(const std::string& name) {
    // Searches through kindName, so both directions share one set of names. An unknown name
    // throws, because falling back to Replace would overwrite a number that was meant to be added
    // to.
    for (const auto kind : {StoreMerge::Kind::Replace, StoreMerge::Kind::Add, StoreMerge::Kind::KeepLarger})
        if (name == kindName(kind)) return kind;
    throw PreferenceStoreError("an unknown merge \"" + name + "\"");
}

std::vector<StoreUpdate> readUpdates(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened; an empty one passes here and fails in the parse
    // below.
    if (!in && !in.eof()) throw PreferenceStoreError("cannot be read");
    std::vector<StoreUpdate> updates;
    try {
        const Json document = Json::parse(text.str());
        for (const Json& entry : document.at("writes")) {
            updates.push_back({fromHex(entry.at("key").get<std::string>()),
                               {kindOf(entry.at("merge").get<std::string>()), valueOf(entry.at("value")),
                                entry.at("low").get<double>(), entry.at("high").get<double>()}});
        }
    } catch (const Json::exception& error) {
        throw PreferenceStoreError(error.what());
    }
    return updates;
}

}  // namespace

fs::path keepWrites(const fs::path& storeFile, const std::vector<StoreUpdate>& updates) {
    Json writes = Json::array();
    for (const StoreUpdate& update : updates)
        writes.push_back({{"key", toHex(update.key)},
                          {"merge", kindName(update.merge.kind)},
                          {"value", valueJson(update.merge.operand)},
                          {"low", update.merge.low},
                          {"high", update.merge.high}});
    const std::string text = Json{{"writes", writes}}.dump(1) + "\n";
    const fs::path file = storeFile.string() + kKeptMark + utcStamp() + "-" + std::to_string(::getpid()) + ".json";
    // Written under a name the next start does not read, synced, then renamed: a file of kept
    // writes is whole or absent.
    const fs::path partial = file.string() + ".partial";
    const int descriptor = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // A short write counts as a failure, and the sync comes before the rename so that the final
    // name does not appear ahead of the data.
    bool written = descriptor >= 0 && ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                   ::fsync(descriptor) == 0;
    // close() stands first in the condition so that it runs even after a failed write; its own
    // failure also counts.
    if (descriptor >= 0) written = ::close(descriptor) == 0 && written;
    std::error_code error;
    if (written) fs::rename(partial, file, error);
    if (!written || error) {
        fs::remove(partial, error);
        throw PreferenceStoreError("cannot write " + file.string());
    }
    return file;
}

std::vector<KeptWrites> findKeptWrites(const fs::path& storeFile) {
    std::vector<KeptWrites> found;
    const std::string prefix = storeFile.filename().string() + kKeptMark;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(storeFile.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        // The ending leaves out ".json.partial" files, which may be incomplete, and
        // ".json.damaged" ones already set aside.
        if (!name.starts_with(prefix) || !name.ends_with(".json")) continue;
        try {
            found.push_back({entry.path(), readUpdates(entry.path())});
        } catch (const PreferenceStoreError& fault) {
            const fs::path aside = entry.path().string() + ".damaged";
            std::error_code ignored;
            fs::rename(entry.path(), aside, ignored);
            std::fprintf(stderr, "preference store: the kept writes in %s cannot be read (%s); moved them to %s\n",
                         entry.path().c_str(), fault.what(), aside.c_str());
        }
    }
    // The stamp in the name orders them by time.
    std::sort(found.begin(), found.end(), [](const KeptWrites& a, const KeptWrites& b) { return a.file < b.file; });
    return found;
}

}  // namespace engine::store
