# Runs one scenario and checks the exit status; the output is shown on failure.
execute_process(COMMAND ${SNIPER} --headless --scenario ${SCENARIO}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT "${status}" STREQUAL "${EXPECTED}")
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECTED}\n--- stdout\n${out}\n--- stderr\n${err}")
endif()
