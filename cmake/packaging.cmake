# The release files, made by CPack from the one version the header declares:
#   cpack -G DEB          the Debian packages countersink, libvalueio<major> and libvalueio-dev, from
#                         a Linux build configured with -DBUILD_SHARED_LIBS=ON, which makes
#                         both forms of the library;
#   cpack -G ZIP          the zip, from a Windows build configured the same way;
#   cpack --config CPackSourceConfig.cmake
#                         the source tarball: the commit's tracked files, reproducibly.
set(CPACK_PACKAGE_NAME countersink)
set(CPACK_PACKAGE_VENDOR "The countersink and valueio authors")
set(CPACK_PACKAGE_CONTACT "countersink maintainers <maintainers@countersink.example>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(packaging ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${packaging})

# Debian: one package a component, each with its copyright file (machine-readable, MIT) and its
# changelog, compressed manual pages and no maintainer script: the shared library's package
# asks dpkg's ldconfig trigger instead (packaging/debian_files.cmake and debian_triggers.cmake).
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/generators.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE countersink)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# The shared library's package needs a shared library: a static-only build makes none, and
# packaging/generators.cmake stops cpack -G DEB there.
get_target_property(valueio_type valueio TYPE)
if(valueio_type STREQUAL "SHARED_LIBRARY")
  set(CPACK_VALUEIO_SHARED ON)
else()
  set(CPACK_VALUEIO_SHARED OFF)
endif()
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS library)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME countersink)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION utils)
# Each description's first line is its package's summary.
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION "feed depths of a countersink, for machine-shop work
The operator gives the included angle of a countersink tool, the drilled
hole diameter and the countersink diameter wanted at the surface; the
program prints the two feed depths, from first contact with the hole's
edge and from the surface of the work, with four decimals. It runs in a
terminal, on a yellow on green screen, with shown defaults, and refuses
with a short tone a countersink that is not larger than the hole.")

set(valueio_about "valueio shows a value of any of ten kinds from a printf-like format
text, chooses its decimals, writes engineering notation and groups
thousands, and prompts for a value with a shown default; it reads back
what it shows. Misused literal format texts are refused by the compiler.
The bytes are the same in every locale.")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libvalueio${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/triggers)
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION "value display and prompt library (shared library)
${valueio_about}
.
This package holds the shared library.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvalueio-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "value display and prompt library (development files)
${valueio_about}
.
This package holds the header, which is the library's manual, the
static archive, the link to the shared library, the CMake package and
the pkg-config file.")

set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/debian_files.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/debian_triggers.cmake)
set(CPACK_DEBIAN_DOC_DIR ${packaging}/debian)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  # The copyright file: the licence's words after its title and copyright line, as a
  # machine-readable copyright file indents them.
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
  list(REMOVE_AT license_lines 0 1 2)
  set(license_text "")
  foreach(line IN LISTS license_lines)
    if(line STREQUAL "")
      string(APPEND license_text " .\n")
    else()
      string(APPEND license_text " ${line}\n")
    endif()
  endforeach()
  string(REGEX REPLACE "^ \\.\n" "" license_text "${license_text}")
  string(REGEX REPLACE "\n$" "" license_text "${license_text}")
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in
                 ${packaging}/debian/copyright @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog ${packaging}/debian/changelog
                 COPYONLY)
endif()

# Windows: the zip holds everything the build installs, with the licence, a README.txt and the
# manual as plain text (UTF-8), all with CR LF line ends.
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-windows-x86_64)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${packaging}/README.txt
                 @ONLY NEWLINE_STYLE CRLF)
  set(windows_files ${packaging}/README.txt)
  find_program(GROFF groff)
  if(GROFF)
    # In UTF-8, which keeps the manual's symbols (the angle's theta, the division sign, the
    # degree sign) that plain ASCII has no glyph for; a troff warning is a symbol lost.
    execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -P-cbou
                            ${PROJECT_SOURCE_DIR}/docs/countersink.1
                    OUTPUT_VARIABLE manual ERROR_VARIABLE manual_warnings
                    COMMAND_ERROR_IS_FATAL ANY)
    if(NOT "${manual_warnings}" STREQUAL "")
      message(FATAL_ERROR "The manual's plain text for the zip lost text:\n${manual_warnings}")
    endif()
    file(WRITE ${packaging}/countersink.unix.txt "${manual}")
    configure_file(${packaging}/countersink.unix.txt ${packaging}/countersink.txt @ONLY
                   NEWLINE_STYLE CRLF)
    list(APPEND windows_files ${packaging}/countersink.txt)
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${packaging}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${windows_files} DESTINATION . COMPONENT program)
  install(FILES ${packaging}/LICENSE.txt DESTINATION . RENAME LICENSE COMPONENT program)
endif()

# The source tarball: what the commit holds, with every time the commit's, names sorted and
# owners fixed, so that it is the same bytes whenever it is made (packaging/source_tarball.cmake
# makes it; CPack's own does not sort). The time is kept inside, in SOURCE_DATE_EPOCH, so that a
# tarball made again from the unpacked tree is the same bytes too.
if(EXISTS ${PROJECT_SOURCE_DIR}/SOURCE_DATE_EPOCH)
  file(STRINGS ${PROJECT_SOURCE_DIR}/SOURCE_DATE_EPOCH CPACK_SOURCE_DATE_EPOCH LIMIT_COUNT 1)
else()
  find_package(Git QUIET)
  if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE CPACK_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
    set(CPACK_SOURCE_GIT ${GIT_EXECUTABLE})
  endif()
endif()
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION})
# A bracket for the dot: a backslash would reach CPack's own files as an escape it warns of.
set(CPACK_SOURCE_IGNORE_FILES "/build[^/]*/" "/[.]git/")
set(CPACK_SOURCE_TREE ${PROJECT_SOURCE_DIR})
list(APPEND CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/source_tarball.cmake)

include(CPack)
