# Quitting from the main menu in the window ends the process in order: the
# quit panel's QUIT stops the run, the window closes, the save is written to
# its folder (exit 0), and a second run finds what the first one stored.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
execute_process(COMMAND ${SNIPER} --window --width 640 --height 360 --scenario ${SOURCE_DIR}/tests/scenarios/quit/quit_in_window.json
                        --data-dir ${WORK}/data
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the windowed run that quits: exit status ${status}\n--- stdout\n${out}\n--- stderr\n${err}")
endif()
foreach(text "\"event\":\"quit\"" "Application.Quit")
  string(FIND "${out}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the output lacks ${text}\n--- stdout\n${out}\n--- stderr\n${err}")
  endif()
endforeach()
execute_process(COMMAND ${SNIPER} --headless --scenario ${SOURCE_DIR}/tests/scenarios/quit/after_quit.json
                        --data-dir ${WORK}/data
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the save after quitting: exit status ${status}\n--- stdout\n${out}\n--- stderr\n${err}")
endif()
