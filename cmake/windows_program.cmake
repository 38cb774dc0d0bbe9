# The windowed program's Windows side: GUI subsystem (no console), the
# resources (version block, an icon drawn at build time, the manifest) and
# the release zip: korrin.exe with the worker's README beside it.
enable_language(RC)

set(KORRIN_GENERATED ${CMAKE_BINARY_DIR}/generated)
set(KORRIN_ICON ${KORRIN_GENERATED}/korrin.ico)
set(KORRIN_MANIFEST ${PROJECT_SOURCE_DIR}/src/app/resources/korrin_win32.manifest)
set(KORRIN_RC ${KORRIN_GENERATED}/korrin.rc)

add_custom_command(
  OUTPUT ${KORRIN_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KORRIN_GENERATED}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/make_icon.py ${KORRIN_ICON}
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/make_icon.py
  COMMENT "Drawing the program icon"
  VERBATIM)
configure_file(${PROJECT_SOURCE_DIR}/src/app/resources/korrin_win32.rc.in ${KORRIN_RC} @ONLY)
set_source_files_properties(${KORRIN_RC} PROPERTIES OBJECT_DEPENDS "${KORRIN_ICON};${KORRIN_MANIFEST}")
target_sources(korrin PRIVATE ${KORRIN_RC} ${KORRIN_ICON})
set_target_properties(korrin PROPERTIES WIN32_EXECUTABLE ON)
# What the linker kept and from where; bench/size.sh reads it.
target_link_options(korrin PRIVATE -Wl,-Map=${CMAKE_BINARY_DIR}/korrin.map)

set(KORRIN_RELEASE_DIR ${CMAKE_BINARY_DIR}/release)
set(KORRIN_RELEASE_EXE ${KORRIN_RELEASE_DIR}/korrin.exe)
set(KORRIN_RELEASE_ZIP ${KORRIN_RELEASE_DIR}/korrin-${PROJECT_VERSION}-windows-x64.zip)
add_custom_command(
  OUTPUT ${KORRIN_RELEASE_EXE} ${KORRIN_RELEASE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KORRIN_RELEASE_DIR}
  COMMAND ${CMAKE_STRIP} -o ${KORRIN_RELEASE_EXE} $<TARGET_FILE:korrin>
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/make_release.py
    ${KORRIN_RELEASE_ZIP} ${KORRIN_RELEASE_EXE} ${PROJECT_SOURCE_DIR}/cmake/release/README-ja.txt
  DEPENDS korrin ${PROJECT_SOURCE_DIR}/cmake/make_release.py ${PROJECT_SOURCE_DIR}/cmake/release/README-ja.txt
  COMMENT "Packing the release: korrin.exe and README-ja.txt"
  VERBATIM)
add_custom_target(release ALL DEPENDS ${KORRIN_RELEASE_ZIP})
