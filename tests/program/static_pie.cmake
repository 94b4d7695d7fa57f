# The program configured with COUNTERSINK_STATIC_PIE, from a fresh build of the source tree: one
# position-independent file that names no interpreter and no shared library, and that passes
# the program's process tests.
# Run with -DSOURCE_DIR, -DWORK_DIR, -DCXX, -DOBJDUMP and -DPROGRAM_TEST.
include(${CMAKE_CURRENT_LIST_DIR}/../run_step.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -DCMAKE_CXX_COMPILER=${CXX}
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCOUNTERSINK_STATIC_PIE=ON
    -DCOUNTERSINK_BUILD_TESTS=OFF -DCOUNTERSINK_BUILD_BENCHMARKS=OFF
    -DCOUNTERSINK_BUILD_FUZZERS=OFF -DCOUNTERSINK_INSTALL=OFF)
run(${CMAKE_COMMAND} --build ${WORK_DIR} -j 4 --target countersink)
set(program ${WORK_DIR}/countersink)

run(${OBJDUMP} -p ${program})
if(out MATCHES "INTERP|NEEDED")
  message(FATAL_ERROR "${program} is not self-contained:\n${out}")
endif()
# Marked DF_1_PIE (bit 27 of FLAGS_1): the C library's start-up code relocates it wherever the
# kernel placed it.
set(pie 0)
if(out MATCHES "FLAGS_1 +(0x[0-9a-f]+)")
  math(EXPR pie "(${CMAKE_MATCH_1} >> 27) & 1")
endif()
if(NOT pie)
  message(FATAL_ERROR "${program} is not position-independent:\n${out}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env COUNTERSINK_PROGRAM=${program} ${PROGRAM_TEST}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the process tests failed on ${program}:\n${out}")
endif()
