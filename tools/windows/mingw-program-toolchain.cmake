# The program's cross build: the toolchain Qt was built with, with packages (Qt, GoogleTest)
# also found straight from CMAKE_PREFIX_PATH, where the cache keeps them outside the MinGW root.
include("${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake")
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
