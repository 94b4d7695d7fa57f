# Before CPack makes the Debian packages, in each component's staging folder: the package's
# copyright file and changelog, and its manual pages compressed as Debian's policy wants them
# (gzip -9n: neither a name nor a time inside).
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  set(root ${CPACK_TEMPORARY_DIRECTORY}/${component}${CPACK_PACKAGING_INSTALL_PREFIX})
  set(doc ${root}/share/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  file(MAKE_DIRECTORY ${doc})
  file(COPY ${CPACK_DEBIAN_DOC_DIR}/copyright DESTINATION ${doc})
  execute_process(COMMAND gzip -9n -c ${CPACK_DEBIAN_DOC_DIR}/changelog
                  OUTPUT_FILE ${doc}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE pages ${root}/share/man/*.[1-9])
  foreach(page IN LISTS pages)
    execute_process(COMMAND gzip -9n ${page} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endforeach()
