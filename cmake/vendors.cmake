# The IEEE registry of MAC address prefixes, from Debian's ieee-data
# package, packed into the vendor table of korrin_core at build time.
# korrin_vendor_table(OUT FUNCTION CSV...) generates one such table; tests
# build a second one from a small fixture.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(KORRIN_IEEE_DATA /usr/share/ieee-data CACHE PATH "Folder of the IEEE registry files (Debian package ieee-data)")
set(KORRIN_IEEE_FILES ${KORRIN_IEEE_DATA}/oui.csv ${KORRIN_IEEE_DATA}/mam.csv ${KORRIN_IEEE_DATA}/oui36.csv)
foreach(_file IN LISTS KORRIN_IEEE_FILES)
  if(NOT EXISTS ${_file})
    message(FATAL_ERROR "The IEEE registry file ${_file} is missing: install the Debian package ieee-data "
      "(scripts/setup does) or point KORRIN_IEEE_DATA at a folder holding oui.csv, mam.csv and oui36.csv.")
  endif()
endforeach()

function(korrin_vendor_table out function)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/vendor_table.py ${out} ${function} ${ARGN}
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/vendor_table.py ${ARGN}
    COMMENT "Packing the vendor table ${function}"
    VERBATIM)
endfunction()

set(KORRIN_VENDOR_TABLE ${CMAKE_BINARY_DIR}/generated/vendor_table.cpp)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
korrin_vendor_table(${KORRIN_VENDOR_TABLE} embedded_vendor_table ${KORRIN_IEEE_FILES})
