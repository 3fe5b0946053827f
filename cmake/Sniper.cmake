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

# Our static libraries are always linked whole, also when they arrive
# through another library, so one link line never mixes the two ways.
function(sniper_wrap_deps out)
  set(result "")
  foreach(dep ${ARGN})
    set(wrapped ${dep})
    if(TARGET ${dep})
      get_target_property(kind ${dep} TYPE)
      if(kind STREQUAL "STATIC_LIBRARY" AND dep MATCHES "^sniper_")
        set(wrapped "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
      endif()
    endif()
    list(APPEND result ${wrapped})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(sniper_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(sniper_${name} STATIC ${A_SOURCES})
  target_include_directories(sniper_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  sniper_wrap_deps(deps ${A_DEPS})
  sniper_wrap_deps(pdeps ${A_PRIVATE_DEPS})
  target_link_libraries(sniper_${name} PUBLIC ${deps} PRIVATE ${pdeps})
  target_compile_definitions(sniper_${name} PUBLIC SNIPER_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  sniper_warnings(sniper_${name})
endfunction()

# Links libraries whole (keeps the self-registering objects).
function(sniper_link_whole target)
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

function(sniper_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE sniper_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  sniper_link_whole(${name} ${A_LIBS})
  sniper_warnings(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()

function(sniper_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark)
  sniper_link_whole(${name} ${A_LIBS})
  sniper_warnings(${name})
endfunction()
