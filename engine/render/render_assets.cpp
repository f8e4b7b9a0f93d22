/*
 * Turns content names into shaders, materials, textures and meshes, loading each at its first
 * request and handing out the same shared object afterwards. A RenderAssets method looks in its
 * cache; on a miss a load function checks the name, finds or makes the asset and returns it.
 * Materials fetch their shader and textures through MaterialSources, which leads back into the
 * same caches. A texture file wins over the built-in texture of its name, while a built-in mesh
 * wins over a file. Bad content is reported as a ContentError, and a load that throws leaves
 * nothing in the cache.
 */
#include "engine/render/render_assets.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/file_system.h"
#include "engine/render/mesh_shapes.h"

namespace engine {

namespace {

using nlohmann::json;

// Names come from content: they must stay inside their content folder.
void checkName(std::string_view kind, std::string_view name) {
    std::filesystem::path p{std::string(name)};
    // Compared part by part: "props/../box" is refused, while "props/box" and "a..b" pass.
    bool bad = name.empty() || p.is_absolute() || std::any_of(p.begin(), p.end(), [](const auto& part) { return part == ".."; });
    if (bad) throw ContentError(std::string(name), "", std::string(kind) + " name is not a plain content name");
}

std::string readFile(const std::filesystem::path& path) {
    std::optional<std::string> bytes = FileSystem::read(path);
    if (!bytes) throw ContentError(path.string(), "", "cannot be read");
    // Moves the text out of the optional, which a plain return of *bytes would copy.
    return std::move(*bytes);
}

// Being noreturn lets pick end without a value, and lets callers use what they checked on the very
// next line.
[[noreturn]] void fail(const std::string& file, const std::string& path, const std::string& what) {
    throw ContentError(file, path, what);
}

// Finds the text among the choices, matching case exactly, and gathers the names it passes on the
// way. The gathered list is complete only when nothing matched, which is when the message needs
// it: "'glow' is not one of back, front, off".
template <typename T>
T pick(const json& value, const std::string& file, const std::string& path,
       std::initializer_list<std::pair<const char*, T>> choices) {
    if (!value.is_string()) fail(file, path, "expected a text");
    std::string got = value.get<std::string>();
    std::string names;
    for (const auto& [name, result] : choices) {
        if (got == name) return result;
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    fail(file, path, "'" + got + "' is not one of " + names);
}

// Reads a list into a vec4 that starts as (0, 0, 0, 1), so [0.5, 0.2] becomes (0.5, 0.2, 0, 1).
// The length is checked before the loop, since a fifth number would be written past the vector's
// end.
glm::vec4 vectorOf(const json& value, const std::string& file, const std::string& path) {
    if (!value.is_array() || value.size() < 2 || value.size() > 4) fail(file, path, "expected a number or 2 to 4 numbers");
    glm::vec4 v(0.0f, 0.0f, 0.0f, 1.0f);  // missing parts: 0, and an opaque alpha
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The path names the element, counted from 0: a text as third part of "tint" is reported
        // at "/values/tint/2".
        if (!value[i].is_number()) fail(file, path + "/" + std::to_string(i), "expected a number");
        v[static_cast<int>(i)] = value[i].get<float>();
    }
    return v;
}

}  // namespace

// The library lives only for this call; sharing between callers comes from the cache in
// RenderAssets. It reports failure with a null pointer and a text, turned here into the exception
// the other loaders throw.
std::shared_ptr<Shader> loadShaderFile(std::string_view name, const ContentFinder& finder) {
    checkName("shader", name);
    ShaderLibrary library(finder);
    std::string error;
    std::shared_ptr<Shader> s = library.load(name, &error);
    if (!s) throw ContentError("shaders/" + std::string(name) + ".glsl", "", error);
    return s;
}

std::shared_ptr<Material> loadMaterialFile(std::string_view name, const ContentFinder& finder, const MaterialSources& sources) {
    checkName("material", name);
    const std::string relative = "materials/" + std::string(name) + ".json";
    // A finder that is not set counts as one that finds nothing.
    std::optional<std::filesystem::path> path = finder ? finder(relative) : std::nullopt;
    if (!path) throw ContentError(relative, "", "no such material file");
    // The full path goes along for the error messages, while the material itself keeps its short
    // content name.
    return parseMaterial(readFile(*path), path->string(), std::string(name), sources);
}

// Builds a material from JSON text. The shader is fetched first because the material is
// constructed with it; the other keys may then stand in any order. An unknown key is an error, so
// that a misspelt one does not quietly leave a default in place. Any throw on the way drops the
// unfinished material, so callers get a complete one or none.
std::shared_ptr<Material> parseMaterial(std::string_view text, const std::string& file, std::string name, const MaterialSources& sources) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        fail(file, "", std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) fail(file, "", "expected an object");
    if (!doc.contains("shader")) fail(file, "/shader", "missing (the shader's name)");
    if (!doc["shader"].is_string()) fail(file, "/shader", "expected a text");
    std::shared_ptr<Shader> s;
    try {
        s = sources.shader(doc["shader"].get<std::string>());
    } catch (const ContentError& e) {
        // Reported again under the material's file and key, with the shader's own message inside,
        // so the reader sees which material asked for it.
        fail(file, "/shader", e.what());
    }
    auto material = std::make_shared<Material>(s, std::move(name));
    // Modes are gathered here and set together after the loop, so a key left out keeps its
    // default.
    RenderModes modes;
    for (const auto& [key, value] : doc.items()) {
        const std::string path = "/" + key;
        if (key == "shader") continue;
        if (key == "values") {
            if (!value.is_object()) fail(file, path, "expected an object of named values");
            for (const auto& [valueName, v] : value.items()) {
                const std::string vpath = path + "/" + valueName;
                // The JSON type picks the setter: 0.5 sets a float, [1, 0, 0] the vector (1, 0, 0,
                // 1) and "noise" a texture. A list of one number is refused by vectorOf.
                if (v.is_number()) {
                    material->setFloat(valueName, v.get<float>());
                } else if (v.is_array()) {
                    material->setVector(valueName, vectorOf(v, file, vpath));
                } else if (v.is_string()) {
                    try {
                        material->setTexture(valueName, sources.texture(v.get<std::string>()));
                    } catch (const ContentError& e) {
                        fail(file, vpath, e.what());
                    }
                } else {
                    fail(file, vpath, "expected a number, 2 to 4 numbers, or a texture name");
                }
            }
        } else if (key == "keywords") {
            if (!value.is_array()) fail(file, path, "expected a list of keyword names");
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (!value[i].is_string()) fail(file, path + "/" + std::to_string(i), "expected a text");
                material->enableKeyword(value[i].get<std::string>());
            }
        } else if (key == "blend") {
            modes.blend = pick<BlendMode>(value, file, path,
                                          {{"opaque", BlendMode::Opaque}, {"alpha", BlendMode::Alpha}, {"additive", BlendMode::Additive},
                                           {"premultiplied", BlendMode::Premultiplied}, {"multiply", BlendMode::Multiply}});
        } else if (key == "cull") {
            modes.cull = pick<CullMode>(value, file, path, {{"back", CullMode::Back}, {"front", CullMode::Front}, {"off", CullMode::Off}});
        } else if (key == "depthTest") {
            modes.depthTest = pick<DepthTest>(value, file, path,
                                              {{"less", DepthTest::Less}, {"lequal", DepthTest::LessEqual}, {"always", DepthTest::Always}});
        } else if (key == "depthWrite") {
            if (!value.is_boolean()) fail(file, path, "expected true or false");
            modes.depthWrite = value.get<bool>();
        } else if (key == "queue") {
            // A whole number is used as it stands, so a queue between the named ones is possible.
            // The parser holds 2000.0 as a float, which goes on to pick and fails there for not
            // being a text.
            if (value.is_number_integer()) {
                material->setRenderQueue(value.get<int>());
            } else {
                material->setRenderQueue(pick<int>(value, file, path,
                                                   {{"background", render_queue::kBackground}, {"geometry", render_queue::kGeometry},
                                                    {"alphatest", render_queue::kAlphaTest}, {"transparent", render_queue::kTransparent},
                                                    {"overlay", render_queue::kOverlay}}));
            }
        } else {
            fail(file, path, "unknown key (expected shader, values, keywords, blend, cull, depthTest, depthWrite, queue)");
        }
    }
    material->setModes(modes);
    return material;
}

// A file found under "textures/" comes first, so content can replace a built-in such as "white".
// The built-in names are tried only when the finder gives no path: a file that is found but yields
// no image is an error, not a reason to fall back.
std::shared_ptr<Texture> loadTextureFile(std::string_view name, const ContentFinder& finder) {
    checkName("texture", name);
    std::shared_ptr<Texture> t;
    const std::string relative = "textures/" + std::string(name) + ".png";
    if (std::optional<std::filesystem::path> path = finder ? finder(relative) : std::nullopt) {
        std::string error;
        Image image = readImageFile(*path, &error);
        if (image.empty()) throw ContentError(path->string(), "", error);
        t = Texture::fromImage(image, std::string(name));
        t->setMipmaps(true);
    } else if (name == "white") {
        t = Texture::solid(255, 255, 255, 255, "white");
    } else if (name == "black") {
        t = Texture::solid(0, 0, 0, 255, "black");
    } else if (name == "grey") {
        t = Texture::solid(128, 128, 128, 255, "grey");
    } else if (name == "noise") {
        t = Texture::noise(128, 8, 1u, "noise");
    } else if (name == "noise_coarse") {
        t = Texture::noise(128, 3, 2u, "noise_coarse");
    } else if (name == "noise_fine") {
        t = Texture::noise(512, 24, 3u, "noise_fine");
    } else if (name == "noise_course") {
        // The course's bump (rgb, as coarse as noise_coarse at a third of its scale) and grain
        // (alpha, as noise_fine), so that a course pixel reads one texture for both.
        t = Texture::noise(512, {10, 10, 10, 24}, 4u, "noise_course");
    } else {
        throw ContentError(relative, "", "no such texture (nor a built-in one: white, black, grey, noise, noise_coarse, noise_fine, noise_course)");
    }
    return t;
}

// Built-in shapes come first, so a file named "box.json" is not read. Otherwise the JSON names a
// shape and its measures, read by the small helpers below. A measure left out takes its default,
// and keys the shape does not use are passed over, unlike in a material.
std::shared_ptr<Mesh> loadMeshFile(std::string_view name, const ContentFinder& finder) {
    checkName("mesh", name);
    std::shared_ptr<Mesh> m = shapes::builtIn(name);
    if (!m) {
        const std::string relative = "meshes/" + std::string(name) + ".json";
        std::optional<std::filesystem::path> path = finder ? finder(relative) : std::nullopt;
        if (!path) throw ContentError(relative, "", "no such mesh (nor a built-in shape)");
        const std::string file = path->string();
        json doc;
        try {
            doc = json::parse(readFile(*path));
        } catch (const json::parse_error& e) {
            fail(file, "", std::string("not valid JSON: ") + e.what());
        }
        // The tests run left to right, so doc["shape"] is looked up only in an object that has it.
        if (!doc.is_object() || !doc.contains("shape") || !doc["shape"].is_string()) fail(file, "/shape", "expected the shape's name");
        const std::string shape = doc["shape"].get<std::string>();
        auto number = [&](const char* key, float fallback) {
            if (!doc.contains(key)) return fallback;
            if (!doc[key].is_number()) fail(file, std::string("/") + key, "expected a number");
            return doc[key].get<float>();
        };
        // Counts are read as floats and cut, not rounded: 12.9 segments give 12.
        auto count = [&](const char* key, int fallback) { return static_cast<int>(number(key, static_cast<float>(fallback))); };
        // Missing parts are filled by vectorOf, not by the fallback: [2, 3] gives (2, 3, 0). A
        // fourth number is checked, then dropped.
        auto size = [&](glm::vec3 fallback) {
            if (!doc.contains("size")) return fallback;
            glm::vec4 v = vectorOf(doc["size"], file, "/size");
            return glm::vec3(v);
        };
        // "smooth" is a number too, with anything but 0 meaning smooth normals; a JSON true is
        // refused. Hills are clamped because their triangles grow with the square of cells times
        // steps: 64 and 16 make 1024 quads a side, about 2.1 million triangles. The lower limit of
        // 1 also matters, as periodicHills divides by steps. An unknown shape ends in fail, so m
        // is set when the chain is done.
        if (shape == "box") m = shapes::box(size(glm::vec3(1.0f)));
        else if (shape == "chamfered_box") m = shapes::chamferedBox(size(glm::vec3(1.0f)), number("chamfer", 0.05f));
        else if (shape == "sphere") m = shapes::sphere(number("radius", 0.5f), count("subdivisions", 2), number("smooth", 0.0f) != 0.0f);
        else if (shape == "cylinder") m = shapes::cylinder(number("radius", 0.5f), number("height", 1.0f), count("segments", 12));
        else if (shape == "pipe_straight") m = shapes::pipeStraight(number("radius", 0.5f), number("length", 1.0f), count("segments", 12));
        else if (shape == "pipe_turn")
            m = shapes::pipeTurn(number("radius", 0.5f), number("bendRadius", 2.0f), count("segments", 12), count("steps", 8));
        else if (shape == "road_straight")
            m = shapes::roadStraight(number("width", 1.0f), number("length", 1.0f), number("curbHeight", 0.15f), number("curbWidth", 0.1f),
                                     number("thickness", 0.2f));
        else if (shape == "road_turn")
            m = shapes::roadTurn(number("width", 1.0f), number("bendRadius", 2.0f), number("curbHeight", 0.15f), number("curbWidth", 0.1f),
                                 number("thickness", 0.2f), count("steps", 8));
        else if (shape == "gem") m = shapes::gem(count("sides", 6));
        else if (shape == "belt_loop")
            m = shapes::beltLoop(number("width", 1.0f), number("length", 4.0f), number("radius", 0.2f), count("steps", 6));
        else if (shape == "hills")
            m = shapes::periodicHills(std::clamp(count("cells", 8), 1, 64), number("cellSize", 10.0f), std::clamp(count("steps", 4), 1, 16),
                                      number("height", 1.0f));
        else fail(file, "/shape", "'" + shape + "' is not a known shape");
        // Replaces the name the shape function gave, such as "hills", with the content name.
        // Built-in meshes skip this.
        m->setName(std::string(name));
    }
    return m;
}

RenderAssets::RenderAssets(ContentFinder finder) : finder_(std::move(finder)) {}

namespace {

// Returns the cached asset, or loads it and keeps it. The entry is made only after load() has
// returned, so a load that throws is tried again at the next request. Callers share one object: a
// change made to a material through one pointer shows for everyone who asked for that name.
template <class T, class Load>
std::shared_ptr<T> cached(std::unordered_map<std::string, std::shared_ptr<T>>& cache, std::string_view name, Load&& load) {
    auto found = cache.find(std::string(name));
    if (found != cache.end()) return found->second;
    std::shared_ptr<T> asset = load();
    cache.emplace(std::string(name), asset);
    return asset;
}

}  // namespace

std::shared_ptr<Shader> RenderAssets::shader(std::string_view name) {
    return cached(shaders_, name, [&] { return loadShaderFile(name, finder_); });
}

std::shared_ptr<Material> RenderAssets::material(std::string_view name) {
    // Loading can call shader() and texture() and so add to their caches, but it does not touch
    // materials_ until cached() stores the result.
    return cached(materials_, name, [&] { return loadMaterialFile(name, finder_, sources()); });
}

std::shared_ptr<Texture> RenderAssets::texture(std::string_view name) {
    return cached(textures_, name, [&] { return loadTextureFile(name, finder_); });
}

std::shared_ptr<Mesh> RenderAssets::mesh(std::string_view name) {
    // Built-in shapes are cached as well, so two requests for "box" give the same mesh, which lets
    // renderers that share it be drawn as instances.
    return cached(meshes_, name, [&] { return loadMeshFile(name, finder_); });
}

// Both functions hold this, so the result must not outlive the RenderAssets that made it.
// material() needs it only while one file is parsed; the finished material keeps the shader and
// textures, not the sources.
MaterialSources RenderAssets::sources() {
    return {[this](const std::string& n) { return shader(n); }, [this](const std::string& n) { return texture(n); }};
}

}  // namespace engine
