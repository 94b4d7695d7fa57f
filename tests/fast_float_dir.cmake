# The fast_float folder named with -DVALUEIO_FAST_FLOAT_DIR, as a build without the Debian
# package names it: a folder without the header stops the configure with a message that names
# the variable, and a folder that holds it is the one the library's sources see, also when it
# takes the place of another in the same build folder.
# Run with -DSOURCE_DIR, -DWORK_DIR and -DFAST_FLOAT_HEADERS (the folder that holds fast_float/).
include(${CMAKE_CURRENT_LIST_DIR}/run_step.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/empty ${WORK_DIR}/named)
file(COPY ${FAST_FLOAT_HEADERS}/fast_float DESTINATION ${WORK_DIR}/named)
set(configure ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -DCOUNTERSINK_BUILD_PROGRAM=OFF
              -DCOUNTERSINK_BUILD_TESTS=OFF -DCOUNTERSINK_BUILD_BENCHMARKS=OFF
              -DCOUNTERSINK_BUILD_FUZZERS=OFF)

execute_process(COMMAND ${configure} -DVALUEIO_FAST_FLOAT_DIR=${WORK_DIR}/empty
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX REPLACE "[ \n]+" " " out "${out}")  # CMake wraps its messages
if(status EQUAL 0 OR NOT out MATCHES "-DVALUEIO_FAST_FLOAT_DIR=")
  message(FATAL_ERROR "a folder without fast_float was taken, or its error names no variable:\n${out}")
endif()

foreach(folder ${FAST_FLOAT_HEADERS} ${WORK_DIR}/named)
  run(${configure} -DVALUEIO_FAST_FLOAT_DIR=${folder})
  file(REAL_PATH ${WORK_DIR}/build/valueio/third_party/fast_float seen)
  file(REAL_PATH ${folder}/fast_float wanted)
  if(NOT seen STREQUAL wanted)
    message(FATAL_ERROR "-DVALUEIO_FAST_FLOAT_DIR=${folder}: the sources see ${seen}")
  endif()
endforeach()
