# cpack -G DEB from a build of the static library alone stops with one line that names the
# configure that makes the packages, and leaves no package behind: the shared library's
# package would hold no library. Nothing needs to be built for it to stop.
# Run with -DSOURCE_DIR, -DWORK_DIR and -DCXX.
include(${CMAKE_CURRENT_LIST_DIR}/../run_step.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=/usr -DCOUNTERSINK_BUILD_TESTS=OFF -DCMAKE_CXX_COMPILER=${CXX})
execute_process(COMMAND cpack -G DEB WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB debs ${WORK_DIR}/*.deb)
string(REGEX MATCHALL "[^\n]*-DBUILD_SHARED_LIBS=ON[^\n]*" naming "${out}")
list(LENGTH naming lines)
if(status EQUAL 0 OR debs OR NOT lines EQUAL 1)
  message(FATAL_ERROR "cpack -G DEB from a static build (status ${status}) made [${debs}]:\n"
          "${out}")
endif()
