# nlohmann/json (header only) and GoogleTest, from Debian's packages. The
# cross build cannot take /usr/include as a whole (it holds the host's libc),
# so it gets a folder of its own with just the json headers in it.
add_library(korrin_json INTERFACE)
if(CMAKE_CROSSCOMPILING)
  set(_json_root ${CMAKE_BINARY_DIR}/_deps/include)
  if(NOT EXISTS ${_json_root}/nlohmann/json.hpp)
    file(COPY /usr/include/nlohmann DESTINATION ${_json_root})
  endif()
  target_include_directories(korrin_json SYSTEM INTERFACE ${_json_root})
else()
  find_package(nlohmann_json 3.10 REQUIRED)
  target_link_libraries(korrin_json INTERFACE nlohmann_json::nlohmann_json)
endif()

# Windows: zlib linked in, so the exe needs no zlib1.dll beside it.
if(WIN32)
  set(ZLIB_USE_STATIC_LIBS ON)
endif()
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)

if(KORRIN_BUILD_TESTS)
  if(CMAKE_CROSSCOMPILING)
    # Debian ships GoogleTest's sources; build them with the cross compiler.
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL SYSTEM)
  else()
    find_package(GTest REQUIRED)
  endif()
  include(GoogleTest)
endif()
