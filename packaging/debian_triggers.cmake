# After CPack makes the Debian packages: CPack gives a package that holds a shared library
# maintainer scripts that call ldconfig; Debian asks for dpkg's ldconfig trigger instead, which
# the package's control files hold already (packaging/debian/triggers). The package is made
# again without those scripts, by dpkg-deb, from the same files.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(unpacked ${package}.d)
  file(REMOVE_RECURSE ${unpacked})
  execute_process(COMMAND dpkg-deb -R ${package} ${unpacked} COMMAND_ERROR_IS_FATAL ANY)
  if(EXISTS ${unpacked}/DEBIAN/postinst OR EXISTS ${unpacked}/DEBIAN/postrm)
    file(REMOVE ${unpacked}/DEBIAN/postinst ${unpacked}/DEBIAN/postrm)
    execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build ${unpacked} ${package}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(REMOVE_RECURSE ${unpacked})
endforeach()
