# Runs the game's command line as a person would and checks what it says.
#   cmake -DSNIPER=path/to/sniper -DWORK=scratch/folder -P command_line_runs.cmake
function(run expected_status)
  execute_process(COMMAND ${SNIPER} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                  WORKING_DIRECTORY ${SOURCE_DIR})
  if(NOT "${status}" STREQUAL "${expected_status}")
    message(FATAL_ERROR "sniper ${ARGN}: exit status ${status}, expected ${expected_status}\n--- stdout\n${out}\n--- stderr\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_in text needle what)
  string(FIND "${text}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: no '${needle}' in\n${text}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# The help names the level range of each mode, the scenes of the ranges and
# the scenes of the build list.
run(0 --help)
expect_in("${out}" "sniper mode: levels 0 to 29" "--help")
expect_in("${out}" "assault mode: levels 0 to 29" "--help")
expect_in("${out}" "18-29 in \"Sniper Desert\"" "--help")
expect_in("${out}" "scenes (--scene): " "--help")
expect_in("${out}" "Sniper Forest" "--help")

# A level past the last one is refused with the range, and nothing is stored.
foreach(mode sniper assault)
  run(2 --mode ${mode} --level 30 --headless --data-dir ${WORK}/${mode})
  expect_in("${err}" "option '--level' takes 0 to 29 in ${mode} mode, got 30" "--level 30")
  if(EXISTS ${WORK}/${mode}/prefs.db)
    message(FATAL_ERROR "--mode ${mode} --level 30 wrote save data")
  endif()
endforeach()

# --log-level hides the lines below it; the last line stays the summary.
run(0 --mode sniper --level 0 --headless --seconds 1 --data-dir ${WORK}/plain)
expect_in("${out}" "\"level\":\"info\"" "a plain headless run")
run(0 --mode sniper --level 0 --headless --seconds 1 --data-dir ${WORK}/quiet --log-level warning)
string(FIND "${out}" "\"level\":\"info\"" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "--log-level warning still printed info lines:\n${out}")
endif()
string(STRIP "${out}" stripped)
string(REGEX MATCH "[^\n]*$" last "${stripped}")
if(NOT last MATCHES "^[0-9]+ passed, [0-9]+ failed$")
  message(FATAL_ERROR "the last line is not the summary: '${last}'")
endif()
run(2 --log-level loud)
expect_in("${err}" "option '--log-level' takes info, warning, error or none, got 'loud'" "--log-level loud")

# validate-catalogue takes the global options, refuses a plain run's, and says
# which have no effect on it.
run(0 validate-catalogue --help)
expect_in("${out}" "usage: sniper validate-catalogue [index file]" "validate-catalogue --help")
run(0 validate-catalogue --assets ${SOURCE_DIR}/assets --log-level error)
expect_in("${out}" "guns" "validate-catalogue --assets")
run(0 validate-catalogue --data-dir ${WORK}/catalogue --seed 3)
expect_in("${err}" "'--data-dir' has no effect on validate-catalogue" "validate-catalogue --data-dir")
if(EXISTS ${WORK}/catalogue/prefs.db)
  message(FATAL_ERROR "validate-catalogue --data-dir wrote save data")
endif()
run(2 validate-catalogue --window)
expect_in("${err}" "option '--window' does not apply to validate-catalogue" "validate-catalogue --window")
run(2 validate-catalogue --assets ${WORK}/no-such-assets)
