# Helpers shared by every folder.
#
#   sniper_library(core SOURCES a.cpp b.cpp DEPS sniper_glm ...)
#       -> static library target sniper_core, include root = repository root
#   sniper_test(core_tests SOURCES ... LIBS sniper_core ...)
#       -> gtest binary registered with CTest (gtest_discover_tests)
#   sniper_bench(core_bench SOURCES ... LIBS ...)
#
# Component types register themselves from static objects, so every game or
# platform library is linked whole into executables (WHOLE_ARCHIVE).

function(sniper_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT A_SOURCES)
    # A folder whose sources are still to come: headers only for now.
    add_library(sniper_${name} INTERFACE)
    target_include_directories(sniper_${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(sniper_${name} INTERFACE ${A_DEPS})
    return()
  endif()
  add_library(sniper_${name} STATIC ${A_SOURCES})
  target_include_directories(sniper_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(sniper_${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  target_compile_definitions(sniper_${name} PUBLIC SNIPER_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  sniper_warnings(sniper_${name})
endfunction()

# Every sniper_* static library an executable reaches, directly or through
# other libraries.
function(sniper_collect out)
  set(seen "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    get_target_property(kind ${item} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY" AND item MATCHES "^sniper_")
      list(APPEND seen ${item})
      get_target_property(deps ${item} INTERFACE_LINK_LIBRARIES)
      if(deps)
        list(APPEND queue ${deps})
      endif()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Links libraries, and every sniper library among them whole: component
# types register themselves from static objects that nothing else references.
# An archive included whole once adds nothing when it appears again later.
function(sniper_link_whole target)
  target_link_libraries(${target} PRIVATE ${ARGN})
  sniper_collect(libs ${ARGN})
  foreach(lib ${libs})
    target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
  endforeach()
endfunction()

function(sniper_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT A_SOURCES)
    message(STATUS "${name}: no test sources yet")
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  sniper_link_whole(${name} ${A_LIBS} sniper_test_support)
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  sniper_warnings(${name})
  if(EMSCRIPTEN)
    sniper_web_node(${name})
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()

function(sniper_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT A_SOURCES)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark)
  sniper_link_whole(${name} ${A_LIBS})
  sniper_warnings(${name})
endfunction()
