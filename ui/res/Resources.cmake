# The resources of the two deliverables, for ui/CMakeLists.txt:
#
#   include(res/Resources.cmake)
#   lapwatch_resources(lapwatch standard)
#   lapwatch_resources(lapwatch-large large)
#
# Each call adds the build's top-level resource script (lapwatch.rc or lapwatch-large.rc) to
# the executable target. The scripts are UTF-8 and are compiled with windres --codepage=65001;
# the pictures they name are committed next to them (drawn by scripts/make-pictures.py), so the
# build runs no generator.

# Must run at file scope, in the directory of the targets or above.
enable_language(RC)

function(lapwatch_resources target build)
  if(build STREQUAL "standard")
    set(script lapwatch.rc)
  elseif(build STREQUAL "large")
    set(script lapwatch-large.rc)
  else()
    message(FATAL_ERROR "lapwatch_resources(${target} ${build}): build must be standard or large")
  endif()

  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  # windres tells the build tool nothing about the files a script includes or names, so they
  # are listed here to rebuild the resources when one of them changes.
  set(inputs
    ${dir}/resources.rc ${dir}/main-dialog.rc ${dir}/about-dialog.rc ${dir}/rules-dialog.rc
    ${dir}/resource.h ${dir}/version.h ${dir}/build-standard.h ${dir}/build-large.h
    ${dir}/lapwatch.ico ${dir}/start.ico ${dir}/logo.bmp ${dir}/logo-large.bmp
    ${dir}/lapwatch.manifest)

  target_sources(${target} PRIVATE ${dir}/${script})
  set_source_files_properties(${dir}/${script} TARGET_DIRECTORY ${target} PROPERTIES
    COMPILE_OPTIONS "--codepage=65001"
    INCLUDE_DIRECTORIES "${dir}"
    OBJECT_DEPENDS "${inputs}")
endfunction()
