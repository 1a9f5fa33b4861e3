# Shared build rules: every library, program and test of ours goes through these,
# so warnings and sanitizers are set in one place.

find_program(VELMORA_LLD ld.lld DOC "lld, the linker for our programs when found")

function(velmora_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(VELMORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # Debug information compressed in objects and programs: a debug build with sanitizers is
  # about a third of the size on disk, and debuggers and sanitizer reports read it as before.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug,RelWithDebInfo>:-gz>)
  target_link_options(${target} PRIVATE $<$<CONFIG:Debug,RelWithDebInfo>:-gz>)
  # lld links a sanitized debug test program in about half the processor time of the default
  # linker (7 s against 16 s for the largest); scripts/setup installs it.
  if(VELMORA_LLD)
    target_link_options(${target} PRIVATE -fuse-ld=lld)
  endif()
  if(VELMORA_FUZZ)
    # Coverage for libFuzzer in every library; the fuzz targets add the fuzzer's main.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  elseif(VELMORA_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# velmora_include_root(TARGET SCOPE [RECURSE] dir...): the target's include root, a folder in the
# build tree holding a symbolic link to each of its headers (below each dir with RECURSE, else in
# it) under the header's path below src/. "engine/core/Engine.h" thus works for the target and
# for whoever links it, and a header of a library that is not linked cannot be found. Headers
# are linked one by one, not as folders, because a folder may hold another library's folder
# (src/ui holds src/ui/widgets): each header has exactly one path, so #pragma once holds.
function(velmora_include_root target scope)
  cmake_parse_arguments(ARG "RECURSE" "" "" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})  # no links left to headers that are gone
  foreach(dir ${ARG_UNPARSED_ARGUMENTS})
    if(ARG_RECURSE)
      file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/*.h)
    else()
      file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
    endif()
    foreach(header ${headers})
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${header})
      get_filename_component(folder ${root}/${rel} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(CREATE_LINK ${header} ${root}/${rel} SYMBOLIC)
    endforeach()
  endforeach()
  file(MAKE_DIRECTORY ${root})
  target_include_directories(${target} ${scope} ${root})
endfunction()

# velmora_library(NAME [DIRS dir...] DEPS ...): one static library, velmora_NAME, built from every
# .cpp below its folder (or in each of DIRS, not below them). Its headers are included by their
# path under src/, "folder/Header.h", by itself and by whoever links it (velmora_include_root).
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  if(ARG_DIRS)
    set(sources "")
    foreach(dir ${ARG_DIRS})
      file(GLOB dir_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
      list(APPEND sources ${dir_sources})
    endforeach()
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(ARG_DIRS)
    set(header_dirs ${ARG_DIRS})
  else()
    set(header_dirs RECURSE ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT sources)
    # A folder with headers only (or none yet) still links as a library.
    add_library(velmora_${name} INTERFACE)
    velmora_include_root(velmora_${name} INTERFACE ${header_dirs})
    target_link_libraries(velmora_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(velmora_${name} STATIC ${sources})
  velmora_include_root(velmora_${name} PUBLIC ${header_dirs})
  target_link_libraries(velmora_${name} PUBLIC ${ARG_DEPS})
  velmora_options(velmora_${name})
endfunction()

# velmora_tests(NAME folder-name DEPS ...): one test program per tests/ folder,
# built from every *_test.cpp in it, each test registered with CTest. Tests see the headers of
# the libraries they link and tests/ (the shared support headers), nothing else of src/.
function(velmora_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources} ${PROJECT_SOURCE_DIR}/tests/support/TestDefaults.cpp)
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  velmora_options(${name}_tests)
  # One variable only: a list here would be split into separate properties on its way to
  # the discovered tests. The other defaults are in tests/support/TestDefaults.cpp.
  gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VELMORA_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
endfunction()

# velmora_system_includes(TARGET IMPORTED...): a third-party library's headers, marked as system
# headers so their warnings are not ours.
function(velmora_system_includes target)
  foreach(lib ${ARGN})
    get_target_property(_inc ${lib} INTERFACE_INCLUDE_DIRECTORIES)
    target_include_directories(${target} SYSTEM PUBLIC ${_inc})
  endforeach()
endfunction()

# velmora_embed_files(TARGET HEADER NAMESPACE file...): builds the files into TARGET as the
# generated header HEADER (a path below the include root, "engine/render/ShaderSources.h"),
# one char array per file in NAMESPACE (cmake/EmbedFiles.cmake). Seen by TARGET only.
function(velmora_embed_files target header namespace)
  set(root ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(output ${root}/${header})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DNAMESPACE=${namespace} "-DSOURCES=${ARGN}"
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake
    DEPENDS ${ARGN} ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake
    COMMENT "Embedding ${header}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  target_include_directories(${target} PRIVATE ${root})
endfunction()

# velmora_test_costs(NAME SECONDS [NAME SECONDS ...]): tests of this folder that take long, with
# about how many seconds each takes on the debug build (two cores, three tests at once). CTest
# starts the costliest tests first, from the times it recorded in earlier runs; a fresh build
# has none, and these keep the longest from starting last and leaving the other cores idle
# while they end. Once CTest has its own times it uses those. Call after velmora_tests; CTest
# ignores a name that is no test.
function(velmora_test_costs)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/test_costs.cmake)
  set(text "")
  while(ARGN)
    list(POP_FRONT ARGN test seconds)
    string(APPEND text "set_tests_properties(\"${test}\" PROPERTIES COST ${seconds})\n")
  endwhile()
  file(WRITE ${file} "${text}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
