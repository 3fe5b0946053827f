# Runs one scenario and checks the exit status; the output is shown on failure.
# A file NAME.expected beside the scenario lists texts (one a line) that the
# output (stdout and stderr) must hold, so a case fails for the reason it names.
execute_process(COMMAND ${SNIPER} --headless --scenario ${SCENARIO}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT "${status}" STREQUAL "${EXPECTED}")
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECTED}\n--- stdout\n${out}\n--- stderr\n${err}")
endif()
string(REGEX REPLACE "\\.json$" ".expected" expected_file "${SCENARIO}")
if(EXISTS "${expected_file}")
  file(STRINGS "${expected_file}" wanted)
  foreach(text IN LISTS wanted)
    string(FIND "${out}${err}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the output lacks: ${text}\n--- stdout\n${out}\n--- stderr\n${err}")
    endif()
  endforeach()
endif()
