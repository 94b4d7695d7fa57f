# The release files as a user takes them, made from fresh builds of the source tree:
#   the Debian packages, made by the README's own release commands: lintian finds no error and
#     no warning; a maintainer given to cpack reaches all three; unpacked into a folder of their
#     own (never the machine's /usr), the program runs the default dialogue and needs nothing
#     from the build tree, every file of the -dev package is of the one version, and
#     examples/consumer builds against them through CMake and pkg-config;
#   the source tarball: the same bytes when made twice, the commit's files and its time, and
#     from the unpacked tarball the program builds and the tarball comes out the same again;
#   the Windows zip: unpacked, its program runs the dialogue under wine; its texts end lines in
#     CR LF.
# Run with -DSOURCE_DIR, -DWORK_DIR, -DCXX, -DVERSION, -DLINTIAN, -DPKG_CONFIG, -DREADELF and,
# for the zip, -DWINE, -DTOOLCHAIN and, where it is made, -DWINDOWS_BUILD.
string(REGEX MATCH "^[0-9]+" major "${VERSION}")  # the library's major version names its packages
include(${CMAKE_CURRENT_LIST_DIR}/../run_step.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
# The other builds are configured as the README's release commands are: with the tests, which a
# shared build links both to the shared library and, reaching inside it, to the archive.
set(release -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON)
set(dialogue_in "\n\n\n")
set(dialogue_out "COUNTERSINK COMPUTATIONS\n\nIncluded angle of countersink [60 deg] ? Drilled hole diameter [0.5 in] ? Desired countersink diameter [0.6 in] ? \nDepth from initial contact with drilled hole = 0.0866 in\nDepth from surface of work = 0.5196 in")
file(WRITE ${WORK_DIR}/answers "${dialogue_in}")

function(expect_dialogue program)
  execute_process(COMMAND ${ARGN} ${program} INPUT_FILE ${WORK_DIR}/answers
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\r\n" "\n" plain "${out}")
  if(NOT status EQUAL 0 OR NOT plain STREQUAL dialogue_out)
    message(FATAL_ERROR "${program} wrote (status ${status}):\n[${out}]\n${err}")
  endif()
endfunction()

function(expect_equal what got want)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "${what}: [${got}], not [${want}]")
  endif()
endfunction()

# ---- The Debian packages ----
# Made by the README's release commands themselves, as its text gives them, on a fresh copy of
# the tree (tests/readme/check.sh, which also holds the four files they make and the default
# Maintainer); what follows is held to their build.
find_program(BASH bash REQUIRED)
execute_process(COMMAND ${BASH} ${SOURCE_DIR}/tests/readme/check.sh release ${SOURCE_DIR}
                        ${WORK_DIR}/readme
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the README's release commands:\n${out}")
endif()
set(source ${WORK_DIR}/readme/tree)
set(linux ${source}/build-release)
# A newcomer is told what to do, not what a probe found wanting, and warned of nothing.
file(READ ${WORK_DIR}/readme/release.out made)
if(made MATCHES "CMake Warning|Failed|not found|warning:")
  message(FATAL_ERROR "the README's release commands say:\n${made}")
endif()
# The library's tables run against the shared library, as a consumer's program does.
run(${READELF} -d ${linux}/tests/valueio_test)
if(NOT out MATCHES "Shared library: \\[libvalueio\\.so\\.${major}\\]")
  message(FATAL_ERROR "the release build's valueio_test does not use the shared library")
endif()
# With a real maintainer, as a release names one.
set(maintainer "Ada Lathe <ada@machinist.example>")
execute_process(COMMAND cpack -G DEB -D "CPACK_DEBIAN_PACKAGE_MAINTAINER=${maintainer}"
                WORKING_DIRECTORY ${linux} RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack -G DEB failed:\n${out}")
endif()
if(out MATCHES "CMake Warning")
  message(FATAL_ERROR "cpack -G DEB warned:\n${out}")
endif()
set(packages countersink libvalueio${major} libvalueio-dev)
set(debs "")
foreach(package IN LISTS packages)
  set(deb ${linux}/${package}_${VERSION}_amd64.deb)
  if(NOT EXISTS ${deb})
    message(FATAL_ERROR "cpack made no ${deb}")
  endif()
  list(APPEND debs ${deb})
  run(dpkg-deb -f ${deb} Version)
  string(STRIP "${out}" version)
  expect_equal("${package}'s version" "${version}" "${VERSION}")
  run(dpkg-deb -f ${deb} Maintainer)
  string(STRIP "${out}" package_maintainer)
  expect_equal("${package}'s maintainer" "${package_maintainer}" "${maintainer}")
endforeach()
run(dpkg-deb -f ${linux}/libvalueio-dev_${VERSION}_amd64.deb Depends)
string(STRIP "${out}" depends)
expect_equal("libvalueio-dev's Depends" "${depends}" "libvalueio${major} (= ${VERSION})")
run(dpkg-deb -I ${linux}/libvalueio${major}_${VERSION}_amd64.deb triggers)
string(STRIP "${out}" triggers)
expect_equal("libvalueio${major}'s triggers" "${triggers}" "activate-noawait ldconfig")

run(${LINTIAN} --fail-on error,warning --no-tag-display-limit ${debs})
if(out MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian:\n${out}")
endif()

set(root ${WORK_DIR}/root)
foreach(deb IN LISTS debs)
  run(dpkg-deb -x ${deb} ${root})
endforeach()
# The program needs no file from the build tree: no run path, and only the C library's.
run(${READELF} -d ${root}/usr/bin/countersink)
if(out MATCHES "RPATH|RUNPATH")
  message(FATAL_ERROR "the packaged program has a run path:\n${out}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${out}")
foreach(library IN LISTS needed)
  if(NOT library MATCHES "\\[(libc\\.so\\.6|libm\\.so\\.6|ld-linux-x86-64\\.so\\.2)\\]")
    message(FATAL_ERROR "the packaged program needs ${library}")
  endif()
endforeach()
file(REMOVE_RECURSE ${linux}/app ${linux}/valueio)  # nothing of the build tree to lean on
expect_dialogue(${root}/usr/bin/countersink)

# Every file of the -dev package says the one version.
set(libdir ${root}/usr/lib/x86_64-linux-gnu)
file(STRINGS ${root}/usr/include/valueio/valueio.h header REGEX "#define VALUEIO_VERSION_")
string(REGEX REPLACE "[^;]*_MAJOR ([0-9]+);[^;]*_MINOR ([0-9]+);[^;]*_PATCH ([0-9]+)"
       "\\1.\\2.\\3" header_version "${header}")
expect_equal("the header's version" "${header_version}" "${VERSION}")
file(STRINGS ${libdir}/pkgconfig/valueio.pc pc_version REGEX "^Version: ")
expect_equal("valueio.pc's version" "${pc_version}" "Version: ${VERSION}")
file(STRINGS ${libdir}/cmake/valueio/valueioConfigVersion.cmake cmake_version
     REGEX "set\\(PACKAGE_VERSION \"[0-9]")
expect_equal("the CMake package's version" "${cmake_version}" "set(PACKAGE_VERSION \"${VERSION}\")")
file(READ_SYMLINK ${libdir}/libvalueio.so link)
expect_equal("libvalueio.so's link" "${link}" "libvalueio.so.${major}")
file(READ_SYMLINK ${libdir}/libvalueio.so.${major} link)
expect_equal("libvalueio.so.${major}'s link" "${link}" "libvalueio.so.${VERSION}")

# examples/consumer against the unpacked packages, through CMake and through pkg-config.
set(consumer_out "Holes to countersink [12] ? Feed rate [0.002 in/rev] ? \nHoles = 12\nFeed = 0.002 in\nSpindle = 1,234.5 rpm\n|      12|0.002 in  |\nCountersink [0.5 in] ? 5/8\nCountersink = 0.625 in\n")
function(expect_consumer program)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${program}
                  INPUT_FILE ${WORK_DIR}/answers RESULT_VARIABLE status OUTPUT_VARIABLE out)
  if(NOT status EQUAL 0 OR NOT out STREQUAL consumer_out)
    message(FATAL_ERROR "${program} wrote (status ${status}):\n[${out}]")
  endif()
  run(${READELF} -d ${program})
  if(NOT out MATCHES "libvalueio\\.so\\.${major}")
    message(FATAL_ERROR "${program} does not use the shared library:\n${out}")
  endif()
endfunction()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/consumer -B ${WORK_DIR}/consumer
    -DCMAKE_PREFIX_PATH=${root}/usr -DCMAKE_CXX_COMPILER=${CXX})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
expect_consumer(${WORK_DIR}/consumer/consumer)
# The .pc file says its folders plainly, under the prefix the packages install into; read from
# the unpacked tree with that prefix redefined. (pkg-config's --define-prefix takes the folder
# above pkgconfig's for the library folder, which a multiarch folder is not.)
file(STRINGS ${libdir}/pkgconfig/valueio.pc pc_folders REGEX "^(prefix|includedir|libdir)=")
expect_equal("valueio.pc's folders" "${pc_folders}"
             "prefix=/usr;includedir=\${prefix}/include;libdir=\${prefix}/lib/x86_64-linux-gnu")
set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
run(${PKG_CONFIG} --define-variable=prefix=${root}/usr --cflags --libs valueio fmt)
if(NOT out MATCHES "-I${root}/usr/include .*-L${libdir} ")
  message(FATAL_ERROR "pkg-config gives the unpacked tree's folders otherwise: ${out}")
endif()
separate_arguments(flags UNIX_COMMAND "${out}")
run(${CXX} -std=c++20 ${SOURCE_DIR}/examples/consumer/main.cpp ${flags}
    -o ${WORK_DIR}/pkg-config-consumer)
expect_consumer(${WORK_DIR}/pkg-config-consumer)

# ---- The source tarball ----
set(tarball countersink-${VERSION}.tar.gz)
run(cpack --config CPackSourceConfig.cmake WORKING_DIRECTORY ${linux})
if(out MATCHES "CMake Warning")
  message(FATAL_ERROR "cpack --config CPackSourceConfig.cmake warned:\n${out}")
endif()
file(RENAME ${linux}/${tarball} ${WORK_DIR}/first.tar.gz)
run(cpack --config CPackSourceConfig.cmake WORKING_DIRECTORY ${linux})
run(${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/first.tar.gz ${linux}/${tarball})
if(EXISTS ${source}/.git)
  run(git -C ${source} ls-tree -r --name-only HEAD)
  string(REGEX REPLACE "\n$" "" tracked "${out}")
  string(REPLACE "\n" ";" tracked "${tracked}")
  list(APPEND tracked SOURCE_DATE_EPOCH)
  list(SORT tracked)
  run(tar -tzf ${linux}/${tarball})
  string(REGEX REPLACE "\n$" "" held "${out}")
  string(REPLACE "\n" ";" held "${held}")
  list(FILTER held EXCLUDE REGEX "/$")
  list(TRANSFORM held REPLACE "^countersink-${VERSION}/" "")
  list(SORT held)
  expect_equal("the tarball's files" "${held}" "${tracked}")
  run(git -C ${source} log -1 --format=%ct)
  string(STRIP "${out}" epoch)
  run(tar -xzOf ${linux}/${tarball} countersink-${VERSION}/SOURCE_DATE_EPOCH)
  string(STRIP "${out}" kept)
  expect_equal("the epoch in the tarball" "${kept}" "${epoch}")
endif()
set(unpacked ${WORK_DIR}/unpacked)
file(MAKE_DIRECTORY ${unpacked})
run(tar -xzf ${WORK_DIR}/first.tar.gz -C ${unpacked})
set(tree ${unpacked}/countersink-${VERSION})
run(${CMAKE_COMMAND} -S ${tree} -B ${tree}/build ${release} -DCMAKE_CXX_COMPILER=${CXX})
run(${CMAKE_COMMAND} --build ${tree}/build -j 4 --target countersink)
expect_dialogue(${tree}/build/countersink)
run(cpack --config CPackSourceConfig.cmake WORKING_DIRECTORY ${tree}/build)
run(${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/first.tar.gz ${tree}/build/${tarball})

# ---- The Windows zip ----
if(NOT WINE OR NOT TOOLCHAIN)
  return()
endif()
# Packed from WINDOWS_BUILD where test.sh's Windows stage has made it, as this build is
# configured and without a warning (that stage's check), and found made here; otherwise built here.
set(zipped ${WORK_DIR}/zipped)
if(WINDOWS_BUILD)
  set(windows ${WINDOWS_BUILD})
  get_filename_component(toolchain_name ${TOOLCHAIN} NAME)
  file(STRINGS ${windows}/CMakeCache.txt configured
       REGEX "^(CMAKE_BUILD_TYPE:STRING|BUILD_SHARED_LIBS:BOOL|CMAKE_TOOLCHAIN_FILE:[A-Z]+)=")
  list(SORT configured)
  list(TRANSFORM configured REPLACE "^(CMAKE_TOOLCHAIN_FILE):[A-Z]+=(.*/)?" "\\1=")
  expect_equal("the Windows build's configuration" "${configured}"
    "BUILD_SHARED_LIBS:BOOL=ON;CMAKE_BUILD_TYPE:STRING=Release;CMAKE_TOOLCHAIN_FILE=${toolchain_name}")
  run(${CMAKE_COMMAND} --build ${windows} -j 4)
  if(out MATCHES "Building|Linking")
    message(FATAL_ERROR "the Windows build was not made:\n${out}")
  endif()
else()
  set(windows ${WORK_DIR}/windows)
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${windows} ${release} -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
  run(${CMAKE_COMMAND} --build ${windows} -j 4)
  if(out MATCHES "warning:")
    message(FATAL_ERROR "the Windows release build warns:\n${out}")
  endif()
endif()
run(cpack -G ZIP -B ${zipped} WORKING_DIRECTORY ${windows})
set(zip_name countersink-${VERSION}-windows-x86_64)
file(MAKE_DIRECTORY ${WORK_DIR}/zip)
run(${CMAKE_COMMAND} -E tar xf ${zipped}/${zip_name}.zip WORKING_DIRECTORY ${WORK_DIR}/zip)
set(zip ${WORK_DIR}/zip/${zip_name})
foreach(file bin/countersink.exe bin/libvalueio.dll lib/libvalueio.dll.a lib/libvalueio.a
             include/valueio/valueio.h LICENSE README.txt countersink.txt)
  if(NOT EXISTS ${zip}/${file})
    message(FATAL_ERROR "the zip holds no ${file}")
  endif()
endforeach()
foreach(text README.txt countersink.txt LICENSE)
  file(READ ${zip}/${text} bytes HEX)  # as bytes: a text read drops the CRs
  string(REGEX REPLACE "(..)" " \\1" bytes "${bytes}")
  string(FIND "${bytes}" " 0d 0a" first_crlf)
  string(REPLACE " 0d 0a" "" rest "${bytes}")
  string(FIND "${rest}" " 0a" bare_lf)
  if(first_crlf EQUAL -1 OR NOT bare_lf EQUAL -1)
    message(FATAL_ERROR "${text} in the zip does not end its lines in CR LF")
  endif()
endforeach()
# The manual's text keeps its symbols: the formulas and the degree sign whole.
file(READ ${zip}/countersink.txt manual_text)
foreach(line "depth from initial contact = ((csk − hole) ÷ 2) ÷ tan(θ ÷ 2)"
             "depth from surface = (csk ÷ 2) ÷ tan(θ ÷ 2)" "90° tool")
  string(FIND "${manual_text}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "countersink.txt in the zip has no line [${line}]:\n${manual_text}")
  endif()
endforeach()
# Nothing of the build tree to lean on: this one's removed, or the Windows stage's put aside
# for the run (its readme_windows shares a lock with this test) and put back.
if(WINDOWS_BUILD)
  file(RENAME ${windows} ${windows}.aside)
  execute_process(COMMAND ${WINE} ${zip}/bin/countersink.exe INPUT_FILE ${WORK_DIR}/answers
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(RENAME ${windows}.aside ${windows})
  string(REPLACE "\r\n" "\n" plain "${out}")
  if(NOT status EQUAL 0 OR NOT plain STREQUAL dialogue_out)
    message(FATAL_ERROR "${zip}/bin/countersink.exe wrote (status ${status}):\n[${out}]\n${err}")
  endif()
else()
  file(REMOVE_RECURSE ${windows})
  expect_dialogue(${zip}/bin/countersink.exe ${WINE})
endif()
