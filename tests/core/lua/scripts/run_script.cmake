# Runs one conformance script: cmake -DRUNNER=... -DSCRIPT=... -DEXPECTED=... -P run_script.cmake
# Fails when the interpreter fails, or when EXPECTED exists and the output differs from it.
execute_process(COMMAND ${RUNNER} ${SCRIPT} RESULT_VARIABLE status OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed (${status}):\n${errors}")
endif()
if(EXISTS ${EXPECTED})
  file(READ ${EXPECTED} wanted)
  if(NOT output STREQUAL wanted)
    message(FATAL_ERROR "${SCRIPT} printed:\n${output}\nexpected:\n${wanted}")
  endif()
endif()
