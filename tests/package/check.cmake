# The library as its users take it, from a fresh build of the source tree:
#   MODE=shared|static: installed into a prefix, then used through its CMake package and
#     through pkg-config (and, static, by the README's blocks and linked into a user's shared
#     library); a shared library
#     has its SONAME and exports only valueio's own API;
#   MODE=subproject: added with add_subdirectory to a parent project that sets nothing, which
#     gets the library alone, keeps its build type and installs nothing of it.
#   MODE=shared|static also builds the program itself against the install, as a client of the
#     installed contract alone (app/ configured on its own), and, given -DPROGRAM_TEST (the
#     program's process tests, tests/program/program_test.cpp), runs every row of them on it.
# Run with -DMODE, -DSOURCE_DIR, -DWORK_DIR, -DCXX, -DPKG_CONFIG and -DNM.
include(${CMAKE_CURRENT_LIST_DIR}/../run_step.cmake)

function(expect_consumer_output program)
  file(WRITE ${WORK_DIR}/answers "\n0.004\n")
  execute_process(COMMAND ${program} INPUT_FILE ${WORK_DIR}/answers
                  RESULT_VARIABLE status OUTPUT_VARIABLE out)
  set(want "Holes to countersink [12] ? Feed rate [0.002 in/rev] ? \nHoles = 12\nFeed = 0.004 in\nSpindle = 1,234.5 rpm\n|      12|0.004 in  |\nCountersink [0.5 in] ? 5/8\nCountersink = 0.625 in\n")
  if(NOT status EQUAL 0 OR NOT out STREQUAL want)
    message(FATAL_ERROR "${program} wrote (status ${status}):\n[${out}]\nwanted:\n[${want}]")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(quick -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release)

if(MODE STREQUAL "subproject")
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/package/parent -B ${WORK_DIR}/build
      -DVALUEIO_SOURCE_DIR=${SOURCE_DIR} -DCMAKE_CXX_COMPILER=${CXX})
  file(STRINGS ${WORK_DIR}/build/CMakeCache.txt build_type REGEX "^CMAKE_BUILD_TYPE:")
  if(NOT build_type MATCHES "^CMAKE_BUILD_TYPE:[A-Z]*=$")
    message(FATAL_ERROR "the subproject set the parent's build type: ${build_type}")
  endif()
  run(${CMAKE_COMMAND} --build ${WORK_DIR}/build -j 4)
  expect_consumer_output(${WORK_DIR}/build/parent_consumer)
  run(${CMAKE_COMMAND} --install ${WORK_DIR}/build --prefix ${prefix})
  file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
  if(NOT installed STREQUAL "bin/parent_consumer")
    message(FATAL_ERROR "the parent's install installed more than its own program: ${installed}")
  endif()
  return()
endif()

if(MODE STREQUAL "shared")
  set(shared ON)
else()
  set(shared OFF)
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build ${quick} -DBUILD_SHARED_LIBS=${shared}
    -DCOUNTERSINK_BUILD_TESTS=OFF -DCOUNTERSINK_BUILD_BENCHMARKS=OFF
    -DCOUNTERSINK_BUILD_FUZZERS=OFF)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build -j 4)
run(${CMAKE_COMMAND} --install ${WORK_DIR}/build --prefix ${prefix})

string(REGEX MATCH "^[0-9]+" major "${VERSION}")
set(major_library lib/libvalueio.so.${major})
set(library lib/libvalueio.a)
if(shared)
  set(library ${major_library})
endif()
foreach(file bin/countersink include/valueio/valueio.h include/valueio/detail/format.h
             include/valueio/detail/config.h include/valueio/detail/destination.h
             include/valueio/detail/entry_points.h include/valueio/fmt.h
             include/valueio/printf_text.h include/valueio/arithmetic.h ${library}
             share/man/man1/countersink.1 lib/pkgconfig/valueio.pc share/doc/valueio/LICENSE
             lib/cmake/valueio/valueioConfig.cmake)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "cmake --install did not install ${file}")
  endif()
endforeach()

if(shared)
  run(${CMAKE_OBJDUMP} -p ${prefix}/${library})
  if(NOT out MATCHES "SONAME +libvalueio\\.so\\.${major}\n")
    message(FATAL_ERROR "${library} has not the SONAME libvalueio.so.${major}:\n${out}")
  endif()
  # Every strong symbol it exports is valueio's, in the inline namespace of its major version
  # (valueio::v3::), and none of valueio::detail; the standard
  # library's weak instantiations may stay, and so may the unique ("u") statics of its inline
  # functions, which the loader merges as it merges weak symbols.
  run(${NM} -D --defined-only -C ${prefix}/${library})
  string(REPLACE "\n" ";" symbols "${out}")
  set(exported 0)
  foreach(symbol IN LISTS symbols)
    if(NOT symbol MATCHES "^[0-9a-f]+ ([A-Za-z]) (.*)$")
      continue()
    endif()
    set(type ${CMAKE_MATCH_1})
    set(name "${CMAKE_MATCH_2}")
    if(name MATCHES "^valueio::" AND NOT name MATCHES "^valueio::v${major}::")
      message(FATAL_ERROR "${library} exports a symbol outside valueio::v${major}: ${name}")
    endif()
    if(name MATCHES "^valueio::v${major}::detail::")
      message(FATAL_ERROR "${library} exports a symbol of valueio::detail: ${name}")
    endif()
    if(type STREQUAL "u" AND name MATCHES "^std::")
      continue()
    endif()
    if(NOT type MATCHES "^[WVwv]$" AND NOT name MATCHES "^valueio::")
      message(FATAL_ERROR "${library} exports a strong symbol outside valueio: ${type} ${name}")
    endif()
    if(name MATCHES "^valueio::")
      math(EXPR exported "${exported} + 1")
    endif()
  endforeach()
  if(exported EQUAL 0)
    message(FATAL_ERROR "${library} exports nothing of valueio")
  endif()
  # The entry points the program takes beside the header's templates, by name.
  foreach(entry "printf_fixed(double, int, char*)" "printf_general(double, char*)")
    string(FIND "${out}" " T valueio::v${major}::${entry}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${library} does not export valueio::v${major}::${entry}")
    endif()
  endforeach()
  set(ENV{LD_LIBRARY_PATH} ${prefix}/lib)
endif()

# Through the CMake package.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/consumer -B ${WORK_DIR}/consumer
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
expect_consumer_output(${WORK_DIR}/consumer/consumer)

# Through pkg-config, as a Makefile would.
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
run(${PKG_CONFIG} --modversion valueio)
string(STRIP "${out}" version)
if(NOT version STREQUAL VERSION)
  message(FATAL_ERROR "valueio.pc gives version ${version}, not ${VERSION}")
endif()
run(${PKG_CONFIG} --cflags --libs valueio fmt)
separate_arguments(flags UNIX_COMMAND "${out}")
run(${CXX} -std=c++20 ${SOURCE_DIR}/examples/consumer/main.cpp ${flags}
    -o ${WORK_DIR}/pkg-config-consumer)
expect_consumer_output(${WORK_DIR}/pkg-config-consumer)

# The program, built from app/ alone against this install: the shared library where that is
# the form installed (so that the exports it calls are held to it), the archive otherwise; its
# process tests' prepared inputs give the same bytes and statuses as the tree's own build.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/app -B ${WORK_DIR}/program ${quick}
    -DCMAKE_PREFIX_PATH=${prefix} -DBUILD_SHARED_LIBS=${shared})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/program -j 4)
set(program ${WORK_DIR}/program/countersink)
run(${CMAKE_OBJDUMP} -p ${program})
if(shared AND NOT out MATCHES "NEEDED +libvalueio\\.so\\.${major}\n")
  message(FATAL_ERROR "${program} is not linked to libvalueio.so.${major}:\n${out}")
elseif(NOT shared AND out MATCHES "NEEDED +libvalueio")
  message(FATAL_ERROR "${program} is linked to a shared valueio:\n${out}")
endif()
if(DEFINED PROGRAM_TEST)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env COUNTERSINK_PROGRAM=${program} ${PROGRAM_TEST}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the process tests failed on ${program}:\n${out}")
  endif()
endif()

# The README's C++ block, built against this install as its CMake block and its pkg-config line
# say, writes what its comments show (tests/readme/check.sh library): the static library, as
# the README's install gives it.
if(NOT shared)
  set(ENV{VALUEIO_PREFIX} ${prefix})
  run(bash ${SOURCE_DIR}/tests/readme/check.sh library ${SOURCE_DIR} ${WORK_DIR}/readme)
endif()

# A user's shared library takes the static archive in.
if(NOT shared)
  run(${CXX} -std=c++20 -shared -fPIC ${SOURCE_DIR}/tests/package/plugin.cpp ${flags}
      -o ${WORK_DIR}/libplugin.so)
  run(${CXX} ${SOURCE_DIR}/tests/package/plugin_main.cpp -L${WORK_DIR} -lplugin
      -Wl,-rpath,${WORK_DIR} -o ${WORK_DIR}/plugin_main)
  run(${WORK_DIR}/plugin_main)
  if(NOT out STREQUAL "Feed = 1,234.5 in\n")
    message(FATAL_ERROR "the plugin wrote [${out}]")
  endif()
endif()
