# The game for the browser, built by Emscripten (the web preset; `make web`):
#   build/web/       the page: index.html, brackenmaw.js, brackenmaw.wasm, assets/ (the images, sounds
#                    and fonts in parts per density, web/pre.js fetches them), each with a .gz copy
#   build/web-test/  the same page with the browser test's hook (brackenmaw-webtest target)
# The libraries come from scripts/build-web-deps, the assets from the native build (artgen and
# soundgen run on the build machine).

set(BM_WEB_DEPS ${CMAKE_SOURCE_DIR}/build/web-deps CACHE PATH "SDL2 and friends built for the web")
set(BM_WEB_ASSETS ${CMAKE_SOURCE_DIR}/build/release/assets CACHE PATH "The generated assets to package")
set(BM_WEB_OUT ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the page goes")
set(BM_WEB_TEST_OUT ${CMAKE_SOURCE_DIR}/build/web-test CACHE PATH "Where the test build's page goes")

foreach(lib SDL2 SDL2_mixer SDL2_image SDL2_ttf freetype)
  if(NOT EXISTS ${BM_WEB_DEPS}/lib/lib${lib}.a)
    message(FATAL_ERROR "${BM_WEB_DEPS}/lib/lib${lib}.a is missing: run scripts/build-web-deps (make web does)")
  endif()
endforeach()

# The same target names as the desktop's packages, so src/ builds unchanged. The toolchain hides
# everything outside Emscripten's sysroot from find_package, so the files are named here.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${BM_WEB_DEPS}/include)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${BM_WEB_DEPS}/include/SDL2 ${BM_WEB_DEPS}/include)
# Order matters for static libraries: each before the ones it uses.
target_link_libraries(PkgConfig::SDL2 INTERFACE
  ${BM_WEB_DEPS}/lib/libSDL2_ttf.a ${BM_WEB_DEPS}/lib/libfreetype.a ${BM_WEB_DEPS}/lib/libSDL2_image.a
  ${BM_WEB_DEPS}/lib/libSDL2_mixer.a ${BM_WEB_DEPS}/lib/libSDL2.a)

# clang knows neither of the two GCC checks that bm_warnings turns off.
add_compile_options(-Wno-unknown-warning-option)

# The assets come ready from the native build; the package takes a copy with its PNGs recompressed.
set(BM_WEB_ASSET_STAMPS ${BM_WEB_ASSETS}/.art-generated ${BM_WEB_ASSETS}/Sound/.generated)
# The page's icons, drawn by the native build's artgen beside its assets.
get_filename_component(BM_WEB_ICONS ${BM_WEB_ASSETS}/../web-icons ABSOLUTE)
if(NOT EXISTS ${BM_WEB_ICONS}/icon-512.png)
  message(FATAL_ERROR "${BM_WEB_ICONS} is missing: draw the icons first (make web does)")
endif()
foreach(stamp ${BM_WEB_ASSET_STAMPS})
  if(NOT EXISTS ${stamp})
    message(FATAL_ERROR "${stamp} is missing: generate the assets first (make web does)")
  endif()
endforeach()
set(BM_WEB_PACKAGE_DIR ${CMAKE_BINARY_DIR}/assets)
set(BM_WEB_PARTS_DIR ${CMAKE_BINARY_DIR}/asset-parts)
set(BM_WEB_PACKAGE_STAMP ${CMAKE_BINARY_DIR}/assets.packed)
add_custom_command(OUTPUT ${BM_WEB_PACKAGE_STAMP}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-pack-assets ${BM_WEB_ASSETS} ${BM_WEB_PACKAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${BM_WEB_PARTS_DIR}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-split-assets ${BM_WEB_PACKAGE_DIR} ${BM_WEB_PARTS_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${BM_WEB_PACKAGE_STAMP}
  DEPENDS ${BM_WEB_ASSET_STAMPS} ${CMAKE_SOURCE_DIR}/scripts/web-pack-assets
    ${CMAKE_SOURCE_DIR}/scripts/web-split-assets
  COMMENT "Packing the assets for the web")
add_custom_target(assets DEPENDS ${BM_WEB_PACKAGE_STAMP})

add_subdirectory(src)

# Shared by the page and the test page.
set(BM_WEB_LINK_OPTIONS
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
  --js-library ${CMAKE_SOURCE_DIR}/web/library.js
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  # A self-built SDL needs two library functions that Emscripten's own SDL port would add. Their
  # names start with '$', which no shell may see: they come from a response file.
  @${CMAKE_SOURCE_DIR}/web/link-settings.rsp
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','FS','IDBFS','addRunDependency','removeRunDependency']")

function(bm_web_page target out)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME brackenmaw SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${out}
    LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js;${CMAKE_SOURCE_DIR}/web/library.js;${CMAKE_SOURCE_DIR}/web/link-settings.rsp;${BM_WEB_PACKAGE_STAMP}"
    # -O2 and above run Emscripten's JS optimizer, which needs Debian's acorn module.
    RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")
  target_link_options(${target} PRIVATE ${BM_WEB_LINK_OPTIONS})
  # Servers that send precompressed files find a gzip copy beside each (see the README).
  add_custom_command(OUTPUT ${out}/brackenmaw.wasm.gz
    COMMAND gzip -9 -k -f -n ${out}/brackenmaw.js ${out}/brackenmaw.wasm
    DEPENDS $<TARGET_FILE:${target}>)
  add_custom_command(OUTPUT ${out}/index.html
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${out}/assets ${out}/icons ${out}/brackenmaw.data
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${BM_WEB_PARTS_DIR} ${out}/assets
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${BM_WEB_ICONS} ${out}/icons
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${out}/manifest.webmanifest
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${out}/index.html
    COMMAND gzip -9 -k -f -n ${out}/index.html
    DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${BM_WEB_PACKAGE_STAMP}
      ${BM_WEB_ICONS}/icon-512.png)
  # The service worker knows the build's version and files: written once everything else is there.
  add_custom_command(OUTPUT ${out}/sw.js
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-service-worker ${CMAKE_SOURCE_DIR}/web/sw.js ${out}
    DEPENDS ${out}/index.html ${out}/brackenmaw.wasm.gz ${CMAKE_SOURCE_DIR}/web/sw.js
      ${CMAKE_SOURCE_DIR}/scripts/web-service-worker)
  add_custom_target(${target}-page ALL DEPENDS ${out}/index.html ${out}/brackenmaw.wasm.gz ${out}/sw.js)
endfunction()

# The page players get (the brackenmaw target from src/, with the game's own main).
bm_web_page(brackenmaw ${BM_WEB_OUT})

# The test page: the same game and page, with the dump hook.
add_executable(brackenmaw-webtest ${CMAKE_SOURCE_DIR}/web/TestMain.cpp ${CMAKE_SOURCE_DIR}/tools/sim/Dump.cpp
  ${CMAKE_SOURCE_DIR}/tools/sim/BattleDump.cpp ${CMAKE_SOURCE_DIR}/tools/sim/EnemyDump.cpp
  ${CMAKE_SOURCE_DIR}/tools/sim/ProfileView.cpp)
target_include_directories(brackenmaw-webtest PRIVATE ${CMAKE_SOURCE_DIR}/tools/sim ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(brackenmaw-webtest PRIVATE brackenmaw_core brackenmaw_sdl nlohmann_json::nlohmann_json)
add_dependencies(brackenmaw-webtest assets)
bm_warnings(brackenmaw-webtest)
bm_web_page(brackenmaw-webtest ${BM_WEB_TEST_OUT})
