# The page: built by Vite from ui/ into this build's own folder, then
# compressed into the generated asset table (korrin_assets). The shell of
# this platform is korrin_shell. Needs ui/node_modules (scripts/setup).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(KORRIN_NPM npm REQUIRED)

set(KORRIN_UI_DIR ${PROJECT_SOURCE_DIR}/ui)
set(KORRIN_UI_DIST ${CMAKE_BINARY_DIR}/ui-dist)
set(KORRIN_ASSET_TABLE ${CMAKE_BINARY_DIR}/generated/asset_table.cpp)
file(GLOB_RECURSE KORRIN_UI_SOURCES CONFIGURE_DEPENDS
  ${KORRIN_UI_DIR}/src/* ${KORRIN_UI_DIR}/public/*)

add_custom_command(
  OUTPUT ${KORRIN_ASSET_TABLE}
  COMMAND ${KORRIN_NPM} run --silent build -- --outDir ${KORRIN_UI_DIST} --emptyOutDir --logLevel warn
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/embed_assets.py ${KORRIN_UI_DIST} ${KORRIN_ASSET_TABLE}
  WORKING_DIRECTORY ${KORRIN_UI_DIR}
  DEPENDS ${KORRIN_UI_SOURCES}
    ${KORRIN_UI_DIR}/index.html ${KORRIN_UI_DIR}/package.json ${KORRIN_UI_DIR}/package-lock.json
    ${KORRIN_UI_DIR}/vite.config.ts ${KORRIN_UI_DIR}/tsconfig.json ${PROJECT_SOURCE_DIR}/cmake/embed_assets.py
  COMMENT "Building the page and its asset table"
  VERBATIM)

add_library(korrin_assets STATIC ${KORRIN_ASSET_TABLE})
target_link_libraries(korrin_assets PUBLIC korrin_core)

if(WIN32)
  add_library(korrin_shell STATIC src/app/shell_webview2.cpp src/app/environment_webview2.cpp
    src/app/window_webview2.cpp src/app/runtime_discovery_webview2.cpp)
  target_link_libraries(korrin_shell PUBLIC korrin_core ole32 shlwapi shell32 user32 gdi32 uuid advapi32)
  target_compile_definitions(korrin_shell PRIVATE KORRIN_VERSION="${PROJECT_VERSION}")
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(KORRIN_WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1 gtk+-3.0)
  add_library(korrin_shell STATIC src/app/shell_gtk.cpp)
  target_link_libraries(korrin_shell PUBLIC korrin_core PkgConfig::KORRIN_WEBKIT)
endif()
