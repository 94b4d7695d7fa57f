# After CPack makes the source tarball: the tarball made again, reproducibly, from exactly the
# files of the commit (git archive) or, in a tree unpacked from a tarball, from the files it
# holds, with the commit's time in SOURCE_DATE_EPOCH beside them: GNU tar with names sorted,
# owner and group 0, every time that epoch, and gzip -9n, which keeps no name and no time.
if(NOT CPACK_PACKAGE_FILE_NAME STREQUAL CPACK_SOURCE_PACKAGE_FILE_NAME)
  return()  # a binary package
endif()
if(NOT CPACK_SOURCE_DATE_EPOCH)
  message(FATAL_ERROR "the source tarball wants the commit's time: make it from a git clone, or "
                      "from an unpacked tarball, which holds it in SOURCE_DATE_EPOCH")
endif()
set(name ${CPACK_SOURCE_PACKAGE_FILE_NAME})
set(work ${CPACK_TOPLEVEL_DIRECTORY}/reproducible)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/${name})
if(CPACK_SOURCE_GIT)
  execute_process(COMMAND ${CPACK_SOURCE_GIT} -C ${CPACK_SOURCE_TREE} archive --format=tar HEAD
                  COMMAND tar -x -C ${work}/${name} COMMAND_ERROR_IS_FATAL ANY)
else()
  execute_process(COMMAND tar -c -C ${CPACK_SOURCE_TREE} --exclude=./build* .
                  COMMAND tar -x -C ${work}/${name} COMMAND_ERROR_IS_FATAL ANY)
endif()
file(WRITE ${work}/${name}/SOURCE_DATE_EPOCH "${CPACK_SOURCE_DATE_EPOCH}\n")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(
    COMMAND tar -c -C ${work} --sort=name --owner=0 --group=0 --numeric-owner
            --mtime=@${CPACK_SOURCE_DATE_EPOCH} --mode=go-w,a+rX --format=gnu ${name}
    COMMAND gzip -9n OUTPUT_FILE ${package} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(REMOVE_RECURSE ${work})
