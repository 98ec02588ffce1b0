# cmake -DPROGRAM=path -P NoOwnEnvironment.cmake: fails when the program's bytes name an
# environment variable of the project's own (WZORNIK_...). The program keeps to none; hooks
# for timing live in the benchmark's own build of it.
if(NOT EXISTS "${PROGRAM}")
    message(FATAL_ERROR "no program at ${PROGRAM}")
endif()
file(STRINGS "${PROGRAM}" names REGEX "WZORNIK_[A-Z_]+")
if(names)
    message(FATAL_ERROR "${PROGRAM} names ${names}")
endif()
