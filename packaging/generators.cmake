# Read by CPack for each generator: what differs between them.
if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT CPACK_VALUEIO_SHARED)
    message(FATAL_ERROR "cpack -G DEB wants a build configured with -DBUILD_SHARED_LIBS=ON")
  endif()
  # One package a component; the licence is in each package's copyright file instead.
  set(CPACK_COMPONENTS_ALL program library development)
endif()
