# Smaller programs: the linker drops sections nothing refers to; release
# builds put every function and datum in a section of its own. Code that runs
# once per start or per page call (shell, runtime discovery, asset table,
# report texts, argument decoding) is optimised for size; elsewhere the
# runner and the parsers keep the build type's speed flags, except in the
# Windows release (below).
if(KORRIN_SANITIZE OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  return()
endif()

add_link_options(-Wl,--gc-sections)
if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  # Development builds only drop whole unused sections, so that their objects
  # stay the ones already compiled.
  return()
endif()
add_compile_options(-ffunction-sections -fdata-sections)
if(WIN32)
  # The shipped korrin.exe is optimised for size throughout: its time goes
  # into waiting for the tools, not into our code. The runner's read loop and
  # the output decoding keep full speed.
  add_compile_options(-Os)
  set_source_files_properties(src/system/process_win32.cpp src/system/text.cpp src/system/tool_text_win32.cpp
                              DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTIES COMPILE_OPTIONS -O3)
endif()

# No link-time optimisation: the cross compiler (mingw-w64 GCC 12) stops with
# an internal error in binds_to_current_def_p when it links the core that way.

set(KORRIN_COLD_SOURCES
  src/app/args.cpp
  src/app/assets.cpp
  src/app/health_check.cpp
  src/app/navigation.cpp
  src/app/page_message.cpp
  src/app/runtime_discovery.cpp
  src/app/runtime_discovery_webview2.cpp
  src/app/start.cpp
  src/app/shell_gtk.cpp
  src/app/shell_webview2.cpp
  src/report/evidence_mask.cpp
  src/report/ping_figures.cpp
  src/report/work_report.cpp
  src/report/work_report_input.cpp
  src/report/report_text.cpp
  src/report/saved_report.cpp
  src/report/report_file_posix.cpp
  src/report/report_file_win32.cpp
  src/system/local_time.cpp
  src/system/local_time_posix.cpp
  src/system/local_time_win32.cpp
  src/model/json_reason.cpp)
set_source_files_properties(${KORRIN_COLD_SOURCES} DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTIES COMPILE_OPTIONS -Os)
