# The web build (preset "web", scripts/build-web.sh): Emscripten, with the
# libraries built from Debian's sources into build/web-deps/ and Debian's
# header-only libraries seen through a folder of links (the whole of
# /usr/include would bring the host's C library in).
if(NOT SNIPER_WEB_DEPS OR NOT EXISTS "${SNIPER_WEB_DEPS}")
  message(FATAL_ERROR "the web build needs its libraries: run scripts/build-web.sh")
endif()
include("${SNIPER_WEB_DEPS}")

set(SNIPER_WEB_HEADERS "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${SNIPER_WEB_HEADERS}")
foreach(dir nlohmann glm stb fast_float)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing (scripts/build-web.sh installs it)")
  endif()
  if(NOT EXISTS "${SNIPER_WEB_HEADERS}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${SNIPER_WEB_HEADERS}/${dir}" SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM "${SNIPER_WEB_HEADERS}")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${SNIPER_WEB_SQLITE}/lib/libsqlite3.a"
                                                 INTERFACE_INCLUDE_DIRECTORIES "${SNIPER_WEB_SQLITE}/include")

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
set_target_properties(PkgConfig::BULLET PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${SNIPER_WEB_BULLET}/include/bullet")
foreach(lib BulletSoftBody BulletDynamics BulletCollision LinearMath)
  target_link_libraries(PkgConfig::BULLET INTERFACE "${SNIPER_WEB_BULLET}/lib/lib${lib}.a")
endforeach()

foreach(lib gtest gmock gtest_main)
  add_library(GTest::${lib} STATIC IMPORTED)
  set_target_properties(GTest::${lib} PROPERTIES IMPORTED_LOCATION "${SNIPER_WEB_GTEST}/lib/lib${lib}.a"
                                                 INTERFACE_INCLUDE_DIRECTORIES "${SNIPER_WEB_GTEST}/include")
endforeach()

# Debian's libstb, built here from its headers.
add_library(sniper_web_stb STATIC "${CMAKE_CURRENT_LIST_DIR}/web/stb.c")
foreach(var SNIPER_STB_LIBRARY SNIPER_STB_SDL_LIBRARY SNIPER_STB_TEST_LIBRARY SNIPER_STB_SDL_TEST_LIBRARY)
  set(${var} sniper_web_stb CACHE STRING "stb for the web build" FORCE)
endforeach()

# Emscripten's libc++ 13 has coroutines only as <experimental/coroutine>; the
# <coroutine> of Debian's libc++-14-dev serves (it names compare_three_way,
# which libc++ 13 lacks, once: the built-in <=> does the same there).
set(SNIPER_WEB_LIBCXX14 /usr/lib/llvm-14/include/c++/v1)
if(NOT EXISTS "${SNIPER_WEB_LIBCXX14}/coroutine")
  message(FATAL_ERROR "${SNIPER_WEB_LIBCXX14}/coroutine is missing (scripts/build-web.sh installs libc++-14-dev)")
endif()
file(GLOB sniper_web_coroutine RELATIVE "${SNIPER_WEB_LIBCXX14}" "${SNIPER_WEB_LIBCXX14}/coroutine"
     "${SNIPER_WEB_LIBCXX14}/__coroutine/*.h")
foreach(header ${sniper_web_coroutine})
  file(READ "${SNIPER_WEB_LIBCXX14}/${header}" text)
  string(REPLACE "compare_three_way()(__x.address(), __y.address())" "__x.address() <=> __y.address()" text "${text}")
  file(WRITE "${SNIPER_WEB_HEADERS}/${header}" "${text}")
endforeach()

# The game reports bad input through exceptions: catching them is on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# A routine hands control straight to the one it awaits (symmetric transfer),
# which WebAssembly does with tail calls: Chrome 112, Firefox 121, Safari 18.2
# and node 20 on.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# A program that runs under node (tests, the headless game): the real file
# system, memory that grows, and the exit status kept.
function(sniper_web_node target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                                        -sTOTAL_STACK=8MB -sENVIRONMENT=node)
endfunction()

# Content bundles are gzipped tar files.
if(SNIPER_WEB_LIBARCHIVE)
  add_library(ZLIB::ZLIB STATIC IMPORTED)
  set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION "${SNIPER_WEB_ZLIB}/lib/libz.a"
                                              INTERFACE_INCLUDE_DIRECTORIES "${SNIPER_WEB_ZLIB}/include")
  add_library(LibArchive::LibArchive STATIC IMPORTED)
  set_target_properties(LibArchive::LibArchive PROPERTIES
                        IMPORTED_LOCATION "${SNIPER_WEB_LIBARCHIVE}/lib/libarchive.a"
                        INTERFACE_INCLUDE_DIRECTORIES "${SNIPER_WEB_LIBARCHIVE}/include"
                        INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
  # find_package(LibArchive) finds these and keeps the target above.
  set(LibArchive_INCLUDE_DIR "${SNIPER_WEB_LIBARCHIVE}/include" CACHE PATH "" FORCE)
  set(LibArchive_LIBRARY "${SNIPER_WEB_LIBARCHIVE}/lib/libarchive.a" CACHE FILEPATH "" FORCE)
endif()
