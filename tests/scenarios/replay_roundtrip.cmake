cmake_minimum_required(VERSION 3.25)
# Round trips of sniper --record: a run is recorded, then its recording is
# replayed headless and must print the same event lines (log, analytics,
# preference writes, scene loads) in the same frames, and pass its own
# end-state expectations.
#   MODE=window    the scripted run plays in a window (SDL's offscreen driver)
#   MODE=headless  the scripted run plays headless
#   MODE=tampered  one recorded input is changed: the replay must diverge and
#                  fail its end-state expectation (exit 1)
#   MODE=used_store  replayed into a save-data folder: the first time into an
#                  empty one, then again into the same (now used) folder, which
#                  it must refuse (exit 2) and leave as it was
# SNIPER, SCENARIO (the scripted run) and OUT (a scratch folder) are given.
file(MAKE_DIRECTORY ${OUT})
set(recording ${OUT}/${MODE}.replay.json)
file(REMOVE ${recording})

function(events text var)
  string(REGEX MATCHALL "{\"event\":\"(log|analytics|pref|scene)\"[^\n]*" lines "${text}")
  set(${var} "${lines}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "window")
  set(where --window)
else()
  set(where --headless)
endif()
execute_process(COMMAND ${SNIPER} ${where} --scenario ${SCENARIO} --record ${recording}
                RESULT_VARIABLE status OUTPUT_VARIABLE recorded_out ERROR_VARIABLE recorded_err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the recorded run exited ${status}\n--- stdout\n${recorded_out}\n--- stderr\n${recorded_err}")
endif()
if(NOT EXISTS ${recording})
  message(FATAL_ERROR "no recording written\n${recorded_err}")
endif()
file(READ ${recording} text)
if(MODE STREQUAL "window" AND NOT text MATCHES "\"frame_times\": \\[")
  message(FATAL_ERROR "a windowed recording keeps its frame lengths:\n${text}")
endif()
# The calendar time it started at, so the chest and the daily rewards replay the same.
if(NOT text MATCHES "\"wall_clock\": \"[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9:]+(Z|[+-][0-9][0-9]:[0-9][0-9])\"")
  message(FATAL_ERROR "a recording notes its wall clock:\n${text}")
endif()

if(MODE STREQUAL "tampered")
  # The last shot aimed at a guard already down instead of the last one.
  string(REPLACE "Wave0/Enemy 3/Head" "Wave0/Enemy 1/Head" tampered "${text}")
  if(tampered STREQUAL text)
    message(FATAL_ERROR "nothing to tamper with in:\n${text}")
  endif()
  file(WRITE ${recording} "${tampered}")
endif()

if(MODE STREQUAL "used_store")
  set(data ${OUT}/used_store.data)
  file(REMOVE_RECURSE ${data})
  file(MAKE_DIRECTORY ${data})
  execute_process(COMMAND ${SNIPER} --headless --scenario ${recording} --data-dir ${data}
                  RESULT_VARIABLE status OUTPUT_VARIABLE first_out ERROR_VARIABLE first_err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the replay into an empty folder exited ${status}\n${first_out}\n${first_err}")
  endif()
  file(SHA256 ${data}/prefs.db before)
  execute_process(COMMAND ${SNIPER} --headless --scenario ${recording} --data-dir ${data}
                  RESULT_VARIABLE status OUTPUT_VARIABLE again_out ERROR_VARIABLE again_err)
  file(SHA256 ${data}/prefs.db after)
  if(NOT status EQUAL 2 OR NOT again_err MATCHES "replay.json: /prefs: the save data in use is not empty")
    message(FATAL_ERROR "the replay into a used folder exited ${status}, expected 2 with the reason\n${again_out}\n${again_err}")
  endif()
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "the refused replay changed the save data")
  endif()
  return()
endif()

execute_process(COMMAND ${SNIPER} --headless --scenario ${recording}
                RESULT_VARIABLE status OUTPUT_VARIABLE replay_out ERROR_VARIABLE replay_err)
events("${recorded_out}" want)
events("${replay_out}" got)
list(LENGTH want n)
if(n LESS 20)
  message(FATAL_ERROR "too few event lines in the recorded run (${n}):\n${recorded_out}")
endif()

if(MODE STREQUAL "tampered")
  if(NOT status EQUAL 1)
    message(FATAL_ERROR "the tampered replay exited ${status}, expected 1\n--- stdout\n${replay_out}\n--- stderr\n${replay_err}")
  endif()
  if(NOT replay_out MATCHES "\"ok\":false,[^\n]*\"what\":\"LevelsController.isLevelComplete eq true\"")
    message(FATAL_ERROR "the tampered replay did not fail on the level's result:\n${replay_out}")
  endif()
  if(got STREQUAL want)
    message(FATAL_ERROR "the tampered replay printed the same events as the recorded run")
  endif()
  return()
endif()

if(NOT status EQUAL 0)
  message(FATAL_ERROR "the replay exited ${status}\n--- stdout\n${replay_out}\n--- stderr\n${replay_err}\n--- recording\n${text}")
endif()
if(NOT got STREQUAL want)
  string(REPLACE ";{" "\n{" want_lines "${want}")
  string(REPLACE ";{" "\n{" got_lines "${got}")
  file(WRITE ${OUT}/${MODE}.recorded.events "${want_lines}\n")
  file(WRITE ${OUT}/${MODE}.replayed.events "${got_lines}\n")
  message(FATAL_ERROR "the replay's events differ from the recorded run's: compare ${OUT}/${MODE}.recorded.events and ${OUT}/${MODE}.replayed.events")
endif()
