# The browser build's libraries: built once by scripts/web into WS_WEB_PREFIX, plus the toolchain's
# own OpenAL and WebGL. Each gets the target name the native build finds through pkg-config, so
# the modules link the same names in both builds.
set(WS_WEB_PREFIX "" CACHE PATH "Folder of the libraries built for the browser (scripts/web)")
if(NOT EXISTS "${WS_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "WS_WEB_PREFIX does not hold the browser libraries; build with scripts/web")
endif()
set(web_inc "${WS_WEB_PREFIX}/include")

# Exceptions carry content errors to the screen, so they are caught in the browser too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The desktop's loop stays compiled in the host but the page runs its own (web_host.cpp).
add_compile_options(-Wno-unused-function)
# The toolchain's clang: coroutines through the experimental header (platform/core/coroutine.h),
# and a warning about a Microsoft ABI the browser does not have.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-mismatched-tags)
# Headers the toolchain lacks or has in part (web_include/): OpenAL's extensions, std::bit_cast.
include_directories(SYSTEM BEFORE ${CMAKE_CURRENT_LIST_DIR}/web_include)

function(ws_web_lib name)
  cmake_parse_arguments(L "" "" "LIBS;INCLUDES;DEFS;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${L_LIBS})
    list(APPEND libs "${WS_WEB_PREFIX}/lib/lib${l}.a")
  endforeach()
  target_link_libraries(${name} INTERFACE ${libs} ${L_LINK})
  target_include_directories(${name} SYSTEM INTERFACE ${L_INCLUDES})
  target_compile_definitions(${name} INTERFACE ${L_DEFS})
endfunction()

ws_web_lib(Threads::Threads)
ws_web_lib(SDL2::SDL2 LIBS SDL2 INCLUDES ${web_inc}/SDL2)
ws_web_lib(CLI11::CLI11 INCLUDES ${web_inc})
# WebGL 2 is OpenGL ES 3.0; the render code's GL header picks it under the toolchain.
ws_web_lib(PkgConfig::EPOXY LINK -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
ws_web_lib(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath INCLUDES ${web_inc}/bullet)
ws_web_lib(PkgConfig::OPENAL LINK -lopenal)
ws_web_lib(PkgConfig::SQLITE LIBS sqlite3 INCLUDES ${web_inc})
ws_web_lib(PkgConfig::FREETYPE LIBS freetype INCLUDES ${web_inc}/freetype2)
ws_web_lib(PkgConfig::GLM INCLUDES ${web_inc})
ws_web_lib(PkgConfig::NLOHMANN INCLUDES ${web_inc})
# zlib is the toolchain's own port, flagged at compile time too for its header.
add_compile_options(-sUSE_ZLIB=1)
ws_web_lib(ZLIB::ZLIB LINK -sUSE_ZLIB=1)
ws_web_lib(Recast LIBS Recast INCLUDES ${web_inc}/recastnavigation)
ws_web_lib(Detour LIBS Detour INCLUDES ${web_inc}/recastnavigation)
ws_web_lib(DetourCrowd LIBS DetourCrowd INCLUDES ${web_inc}/recastnavigation)
