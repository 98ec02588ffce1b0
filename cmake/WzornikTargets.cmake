# Helpers shared by every folder of the build.

# Adds the folder if it already holds a CMakeLists.txt.
function(wzornik_add_subdirectory_if_present dir)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
        add_subdirectory(${dir})
    endif()
endfunction()

# Adds every subfolder of `dir` that holds a CMakeLists.txt, in name order.
function(wzornik_add_subdirectories dir)
    file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*")
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
            file(RELATIVE_PATH rel "${CMAKE_CURRENT_SOURCE_DIR}" "${child}")
            add_subdirectory("${rel}")
        endif()
    endforeach()
endfunction()

# Warnings on, and clean: every project target calls this.
function(wzornik_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
        -Wno-sign-conversion -Werror=return-type)
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
endfunction()

# A GoogleTest program registered with CTest, one test per case. Widget tests run on
# Qt's offscreen platform; tests/support/QtTestMain.cpp gives them a QApplication.
#   wzornik_add_test(NAME name SOURCES ... LIBS ... [QT_MAIN] [LABELS label])
function(wzornik_add_test)
    cmake_parse_arguments(T "QT_MAIN" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    wzornik_warnings(${T_NAME})
    if(T_QT_MAIN)
        target_link_libraries(${T_NAME} PRIVATE wzornik_test_support GTest::gtest GTest::gmock)
    else()
        target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main GTest::gmock)
    endif()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
    target_compile_definitions(${T_NAME} PRIVATE
        WZORNIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" WZORNIK_BINARY_DIR="${PROJECT_BINARY_DIR}")
    # Each property takes one value here: a list would be split into further property names.
    set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(T_LABELS)
        list(APPEND properties LABELS "${T_LABELS}")
    endif()
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
endfunction()

# A libFuzzer target. It is always built as a replay program that runs the committed corpus
# as an ordinary test (fuzz/ReplayMain.cpp); with WZORNIK_FUZZ it is also built for libFuzzer.
#   wzornik_add_fuzzer(NAME name SOURCES ... LIBS ... CORPUS dir)
function(wzornik_add_fuzzer)
    cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
    add_executable(${F_NAME}_replay ${F_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
    target_link_libraries(${F_NAME}_replay PRIVATE ${F_LIBS})
    add_test(NAME ${F_NAME}_replay COMMAND ${F_NAME}_replay ${F_CORPUS})
    set_tests_properties(${F_NAME}_replay PROPERTIES LABELS fuzz
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(WZORNIK_FUZZ)
        add_executable(${F_NAME} ${F_SOURCES})
        target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
        target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
        target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    endif()
endfunction()

# A Google Benchmark program (never run by the tests).
function(wzornik_add_benchmark)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${B_NAME} ${B_SOURCES})
    wzornik_warnings(${B_NAME})
    target_link_libraries(${B_NAME} PRIVATE benchmark::benchmark ${B_LIBS})
    target_compile_definitions(${B_NAME} PRIVATE
        WZORNIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" WZORNIK_BINARY_DIR="${PROJECT_BINARY_DIR}")
endfunction()
