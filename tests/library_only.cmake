# A build of the library alone (-DCOUNTERSINK_BUILD_PROGRAM=OFF) still has the library's tests
# and none of the program's: configured only, its test list names them.
# Run with -DSOURCE_DIR, -DWORK_DIR and -DCXX.
include(${CMAKE_CURRENT_LIST_DIR}/run_step.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -DCOUNTERSINK_BUILD_PROGRAM=OFF
    -DCOUNTERSINK_BUILD_TESTS=ON -DCMAKE_CXX_COMPILER=${CXX})
run(${CMAKE_COMMAND} -E chdir ${WORK_DIR} ctest -N)
foreach(test valueio_test valueio_internal_test refused_literal_1 package_static)
  if(NOT out MATCHES "Test +#[0-9]+: ${test}")
    message(FATAL_ERROR "the library alone has no test ${test}:\n${out}")
  endif()
endforeach()
if(out MATCHES "Test +#[0-9]+: (program|terminal|general|static_pie|release_files|manual_page)")
  message(FATAL_ERROR "the library alone has the program's tests:\n${out}")
endif()
