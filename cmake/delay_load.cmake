# System DLLs that are not among Windows' KnownDLLs, imported the usual way,
# are looked for in the exe's folder first, before main can narrow the
# search: an iphlpapi.dll or winhttp.dll lying beside korrin.exe in
# Downloads would be run. These are bound at their first call instead, by
# then through the System32-only search that main sets (dll_search.hpp).
#
# korrin_delay_import_library(VAR name): VAR names a delay-import library for
# name.dll, made at configure time from the toolchain's import library (its
# functions; an export without code is data and cannot be delayed).
function(korrin_delay_import_library var name)
  find_library(KORRIN_IMPORT_LIB_${name} ${name} REQUIRED)
  set(folder ${CMAKE_BINARY_DIR}/delay-import)
  set(def ${folder}/${name}.def)
  set(lib ${folder}/lib${name}-delay.a)
  if(NOT EXISTS ${lib} OR ${KORRIN_IMPORT_LIB_${name}} IS_NEWER_THAN ${lib})
    file(MAKE_DIRECTORY ${folder})
    execute_process(COMMAND ${CMAKE_NM} ${KORRIN_IMPORT_LIB_${name}}
      OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "[0-9a-fA-F]+ T [A-Za-z_][A-Za-z0-9_@]*" functions "${symbols}")
    list(TRANSFORM functions REPLACE "^[0-9a-fA-F]+ T " "")
    list(REMOVE_DUPLICATES functions)
    list(LENGTH functions count)
    if(count EQUAL 0)
      message(FATAL_ERROR "${KORRIN_IMPORT_LIB_${name}} lists no functions to delay-load")
    endif()
    list(JOIN functions "\n  " exports)
    file(WRITE ${def} "LIBRARY ${name}.dll\nEXPORTS\n  ${exports}\n")
    # Run in its folder: dlltool names the library's symbols after the path given.
    execute_process(COMMAND ${CMAKE_DLLTOOL} --input-def ${name}.def --dllname ${name}.dll
      --output-delaylib lib${name}-delay.a WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(${var} ${lib} PARENT_SCOPE)
endfunction()
