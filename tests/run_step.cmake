# run(COMMAND...): runs one step of a script test, stops the test with the step's output when
# it fails, and leaves that output in `out` for the caller when it does not.
function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGV} failed:\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()
