# The browser build's libraries: the same targets as the desktop's find_package() and pkg-config
# lookups, made from the prefix of scripts/web-deps (TUMBLEWAY_WEB_DEPS) and emscripten's own.
if(NOT TUMBLEWAY_WEB_DEPS OR NOT EXISTS ${TUMBLEWAY_WEB_DEPS}/.complete)
  message(FATAL_ERROR "TUMBLEWAY_WEB_DEPS must name the prefix that scripts/web-deps prints")
endif()
set(web_include ${TUMBLEWAY_WEB_DEPS}/include)
set(web_lib ${TUMBLEWAY_WEB_DEPS}/lib)

function(tumbleway_web_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDES;LIBS;LINK_OPTIONS")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(arg_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}")
  endif()
  if(arg_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${arg_LIBS}")
  endif()
  if(arg_LINK_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_OPTIONS "${arg_LINK_OPTIONS}")
  endif()
endfunction()

tumbleway_web_library(SDL2::SDL2 INCLUDES ${web_include}/SDL2 LIBS ${web_lib}/libSDL2.a)
tumbleway_web_library(glm::glm INCLUDES ${web_include})
tumbleway_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_include})
tumbleway_web_library(SQLite::SQLite3 INCLUDES ${web_include} LIBS ${web_lib}/libsqlite3.a)
# No threads in the page: it has to run from any static server, without cross-origin isolation.
tumbleway_web_library(Threads::Threads)
tumbleway_web_library(PkgConfig::BULLET INCLUDES ${web_include}/bullet
  LIBS ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)
tumbleway_web_library(PkgConfig::OPENAL LINK_OPTIONS -lopenal)
tumbleway_web_library(PkgConfig::STB INCLUDES ${web_include}/stb LIBS ${web_lib}/libstb.a)
tumbleway_web_library(PkgConfig::VORBISFILE INCLUDES ${web_include}
  LIBS ${web_lib}/libvorbisfile.a ${web_lib}/libvorbis.a ${web_lib}/libogg.a)
tumbleway_web_library(PkgConfig::VORBISENC INCLUDES ${web_include}
  LIBS ${web_lib}/libvorbisenc.a ${web_lib}/libvorbis.a ${web_lib}/libogg.a)
# WebGL 2 is OpenGL ES 3.0: the GL calls come from emscripten's own headers, no loader needed.
tumbleway_web_library(PkgConfig::EPOXY LINK_OPTIONS -sMAX_WEBGL_VERSION=2)
