# Runs one conformance script:
#   cmake -DRUNNER=... -DSCRIPT=... [-DEXPECTED=file] [-DARGS=a;b] [-DEXPECTED_ERROR=text] -P run_script.cmake
# Fails when the interpreter fails, or when EXPECTED exists and the output differs from it.
# With EXPECTED_ERROR the run must fail instead, with that text in its error output.
execute_process(COMMAND ${RUNNER} ${SCRIPT} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
if(DEFINED EXPECTED_ERROR)
  string(FIND "${errors}" "${EXPECTED_ERROR}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "${SCRIPT} should fail with \"${EXPECTED_ERROR}\"; status ${status}:\n${errors}")
  endif()
  return()
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed (${status}):\n${errors}")
endif()
if(EXISTS ${EXPECTED})
  file(READ ${EXPECTED} wanted)
  if(NOT output STREQUAL wanted)
    message(FATAL_ERROR "${SCRIPT} printed:\n${output}\nexpected:\n${wanted}")
  endif()
endif()
