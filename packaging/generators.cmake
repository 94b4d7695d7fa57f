# Read by CPack for each generator: what differs between them.
if(CPACK_GENERATOR STREQUAL "DEB")
  # One package a component; the licence is in each package's copyright file instead.
  set(CPACK_COMPONENTS_ALL program library development)
endif()
