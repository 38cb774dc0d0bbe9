# korrin_warnings_below(dir): the warning flags on every compiled target made
# in dir and in its subfolders inside this source tree. Folders from outside
# it (GoogleTest's sources) are left alone; resource files (windres) too.
set(KORRIN_WARNING_FLAGS -Wall -Wextra)
if(KORRIN_WERROR)
  list(APPEND KORRIN_WARNING_FLAGS -Werror)
endif()

function(korrin_warnings_below dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:C,CXX>:${KORRIN_WARNING_FLAGS}>")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${subdir} NORMALIZE inside)
    if(inside)
      korrin_warnings_below(${subdir})
    endif()
  endforeach()
endfunction()
