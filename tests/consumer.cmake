# Installs the build into a fresh prefix, then configures, builds and runs the consumer project
# against the installed package. Run with -DBUILD_DIR, -DSOURCE_DIR, -DWORK_DIR and -DCXX.
function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGV} failed:\n${out}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix)
foreach(installed bin/countersink include/valueio/valueio.h share/man/man1/countersink.1)
  if(NOT EXISTS ${WORK_DIR}/prefix/${installed})
    message(FATAL_ERROR "cmake --install did not install ${installed}")
  endif()
endforeach()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/consumer -B ${WORK_DIR}/build
    -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix -DCMAKE_CXX_COMPILER=${CXX})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)

file(WRITE ${WORK_DIR}/answers "\n0.004\n")
execute_process(COMMAND ${WORK_DIR}/build/consumer INPUT_FILE ${WORK_DIR}/answers
                RESULT_VARIABLE status OUTPUT_VARIABLE out)
set(want "Holes to countersink [12] ? Feed rate [0.002 in/rev] ? \nHoles = 12\nFeed = 0.004 in\nSpindle = 1,234.5 rpm\n")
if(NOT status EQUAL 0 OR NOT out STREQUAL want)
  message(FATAL_ERROR "consumer wrote (status ${status}):\n[${out}]\nwanted:\n[${want}]")
endif()
