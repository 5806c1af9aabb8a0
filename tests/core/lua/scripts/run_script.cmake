# Runs the interpreter once:
#   cmake -DRUNNER=... [-DOPTIONS=a;b] [-DSCRIPT=...] [-DARGS=a;b] [-DINPUT=file]
#         [-DEXPECTED=file | -DEXPECTED_OUTPUT=text] [-DEXPECTED_ERROR=text] [-DQUIET=ON]
#         -P run_script.cmake
# The command line is RUNNER OPTIONS SCRIPT ARGS, with INPUT (if given) as standard input.
# Fails when the interpreter fails, or when the expected output (the file EXPECTED if it exists,
# or the text EXPECTED_OUTPUT) differs from what it printed. With EXPECTED_ERROR the run must
# fail instead, with that text in its error output. With QUIET the error output must be empty.
set(input_option)
if(DEFINED INPUT)
  set(input_option INPUT_FILE ${INPUT})
endif()
execute_process(COMMAND ${RUNNER} ${OPTIONS} ${SCRIPT} ${ARGS} ${input_option} RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE errors)
set(run "${OPTIONS} ${SCRIPT} ${ARGS}")
if(DEFINED EXPECTED_ERROR)
  string(FIND "${errors}" "${EXPECTED_ERROR}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "${run} should fail with \"${EXPECTED_ERROR}\"; status ${status}:\n${errors}")
  endif()
  return()
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${run} failed (${status}):\n${errors}")
endif()
if(QUIET AND NOT errors STREQUAL "")
  message(FATAL_ERROR "${run} should write no errors; it wrote:\n${errors}")
endif()
if(DEFINED EXPECTED AND EXISTS ${EXPECTED})
  file(READ ${EXPECTED} EXPECTED_OUTPUT)
endif()
if(DEFINED EXPECTED_OUTPUT AND NOT output STREQUAL EXPECTED_OUTPUT)
  message(FATAL_ERROR "${run} printed:\n${output}\nexpected:\n${EXPECTED_OUTPUT}")
endif()
