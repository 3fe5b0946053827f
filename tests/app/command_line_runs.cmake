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
# The player's own folders (save data, settings, state, cache) stay out of
# reach, also for the runs below that name no --data-dir.
set(ENV{XDG_DATA_HOME} ${WORK}/data)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(ENV{XDG_STATE_HOME} ${WORK}/state)
set(ENV{XDG_CACHE_HOME} ${WORK}/cache)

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

# The ads settings: a bad --ads word or settings file is refused with its
# place before anything is stored, and the file is left as it was.
foreach(case "nofill|'nofill' is not an ads setting" "fill=2:rewarded|'2' is outside 0 to 1"
             "no-fill:video|'video' is not an ad kind" "early-close:rewarded|'early-close' applies to every kind")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 word)
  list(GET parts 1 problem)
  run(2 --ads ${word} --headless --data-dir ${WORK}/ads_word)
  expect_in("${err}" "option '--ads': ${problem}" "--ads ${word}")
endforeach()
set(bad_ads "{\"latency\": 1, \"kinds\": {\"rewarded\": {\"fillRate\": \"none\"}}}")
file(WRITE ${WORK}/bad_ads.json "${bad_ads}")
run(2 --ads-file ${WORK}/bad_ads.json --headless --data-dir ${WORK}/ads_file)
expect_in("${err}" "${WORK}/bad_ads.json: /kinds/rewarded/fillRate: must be a number" "--ads-file bad_ads.json")
file(READ ${WORK}/bad_ads.json after)
if(NOT after STREQUAL bad_ads)
  message(FATAL_ERROR "a bad ads settings file was changed:\n${after}")
endif()
# The same file in the default place ($XDG_CONFIG_HOME/sniper/ads.json) is read by a plain run.
file(WRITE $ENV{XDG_CONFIG_HOME}/sniper/ads.json "${bad_ads}")
run(2 --headless --data-dir ${WORK}/ads_file)
expect_in("${err}" "$ENV{XDG_CONFIG_HOME}/sniper/ads.json: /kinds/rewarded/fillRate: must be a number" "the default ads.json")
file(REMOVE_RECURSE $ENV{XDG_CONFIG_HOME})
foreach(dir ads_word ads_file)
  if(EXISTS ${WORK}/${dir}/prefs.db)
    message(FATAL_ERROR "refused ads settings still wrote save data in ${dir}")
  endif()
endforeach()
# Good settings: the file first, then the words.
file(WRITE ${WORK}/ads.json "{\"latency\": 0.1, \"kinds\": {\"interstitial\": {\"showFailures\": true}}}")
run(0 --scenario tests/scenarios/ads_returning_player.json --ads-file ${WORK}/ads.json --ads video=9)
expect_in("${out}" "AdNetwork: initialising (latency 0.1 s, video 9 s, close after 3 s" "--ads-file and --ads")
expect_in("${out}" "interstitial show failures" "--ads-file")

# Analytics: a scenario without --data-dir keeps its events in memory (and
# in its output); with --data-dir they go there as one JSON line each.
run(0 --scenario tests/scenarios/ads_returning_player.json)
expect_in("${out}" "Splash_Scene" "a scenario's output")
if(EXISTS $ENV{XDG_STATE_HOME})
  message(FATAL_ERROR "a scenario without --data-dir wrote to $XDG_STATE_HOME")
endif()
run(0 --scenario tests/scenarios/ads_returning_player.json --data-dir ${WORK}/analytics)
file(STRINGS ${WORK}/analytics/analytics.jsonl lines)
list(LENGTH lines count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "analytics.jsonl holds ${count} lines, expected the one Splash_Scene:\n${lines}")
endif()
list(GET lines 0 line)
string(JSON event GET "${line}" event)
string(JSON when GET "${line}" t)
if(NOT event STREQUAL "Splash_Scene" OR NOT when GREATER 0)
  message(FATAL_ERROR "analytics line: ${line}")
endif()
if(EXISTS $ENV{XDG_STATE_HOME})
  message(FATAL_ERROR "a run with --data-dir wrote to $XDG_STATE_HOME")
endif()
# A plain run without --data-dir keeps them in $XDG_STATE_HOME/sniper/ (and
# its save data in $XDG_DATA_HOME/sniper/).
run(0 --scene _Splash --headless --seconds 0.2)
if(NOT EXISTS $ENV{XDG_STATE_HOME}/sniper/analytics.jsonl)
  message(FATAL_ERROR "a plain run kept no analytics file in $XDG_STATE_HOME/sniper/")
endif()
if(NOT EXISTS $ENV{XDG_DATA_HOME}/sniper/prefs.db)
  message(FATAL_ERROR "a plain run kept its save data somewhere else than $XDG_DATA_HOME/sniper/")
endif()
