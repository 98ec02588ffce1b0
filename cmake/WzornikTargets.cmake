# Helpers shared by every folder of the build.

# Adds the listed subfolders of the current folder (of its subfolder IN, if given), in the order
# given. A listed folder that is missing stops the configuration, and so does a subfolder with a
# CMakeLists.txt that is not listed: a tree that lost or gained a folder never builds fewer
# tests without a word.
#   wzornik_add_subdirectories([IN folder] first second ...)
function(wzornik_add_subdirectories)
    cmake_parse_arguments(A "" "IN" "" ${ARGN})
    set(base "${CMAKE_CURRENT_SOURCE_DIR}")
    set(prefix "")
    if(A_IN)
        set(base "${base}/${A_IN}")
        set(prefix "${A_IN}/")
    endif()
    file(GLOB present RELATIVE "${base}" CONFIGURE_DEPENDS "${base}/*/CMakeLists.txt")
    list(TRANSFORM present REPLACE "/CMakeLists.txt$" "")
    foreach(dir IN LISTS A_UNPARSED_ARGUMENTS)
        if(NOT dir IN_LIST present)
            message(FATAL_ERROR "${base}/${dir}/CMakeLists.txt is missing")
        endif()
        list(REMOVE_ITEM present "${dir}")
        add_subdirectory("${prefix}${dir}")
    endforeach()
    if(present)
        list(JOIN present ", " unlisted)
        message(FATAL_ERROR "${CMAKE_CURRENT_LIST_FILE} does not add ${unlisted} of ${base}: "
            "list every subfolder that holds a CMakeLists.txt")
    endif()
endfunction()

# Warnings on, and clean: every project target calls this.
function(wzornik_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
        -Wno-sign-conversion -Werror=return-type)
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
endfunction()

# How long listing a test program's cases may take, in seconds: CMake's default of 5 is too short
# for a cross-built program started under Wine on a busy 2-core machine.
set(WZORNIK_DISCOVERY_TIMEOUT 120)

# A GoogleTest program registered with CTest, one test per case. Widget tests run on
# Qt's offscreen platform; tests/support/QtTestMain.cpp gives them a QApplication, and
# GuiTestMain.cpp a QGuiApplication to those that must link no widgets.
#   wzornik_add_test(NAME name SOURCES ... LIBS ... [QT_MAIN | GUI_MAIN] [LABELS label])
function(wzornik_add_test)
    cmake_parse_arguments(T "QT_MAIN;GUI_MAIN" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    wzornik_warnings(${T_NAME})
    if(T_GUI_MAIN)
        target_link_libraries(${T_NAME} PRIVATE wzornik_gui_test_support GTest::gtest GTest::gmock)
    elseif(T_QT_MAIN)
        target_link_libraries(${T_NAME} PRIVATE wzornik_test_support GTest::gtest GTest::gmock)
    else()
        target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main GTest::gmock)
    endif()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
    target_compile_definitions(${T_NAME} PRIVATE
        WZORNIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" WZORNIK_BINARY_DIR="${PROJECT_BINARY_DIR}")
    # GoogleTest's and Qt's headers come parsed once for all the test programs.
    target_precompile_headers(${T_NAME} REUSE_FROM wzornik_test_headers)
    # Each property takes one value here: a list would be split into further property names.
    set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(T_LABELS)
        list(APPEND properties LABELS "${T_LABELS}")
    endif()
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT ${WZORNIK_DISCOVERY_TIMEOUT} PROPERTIES ${properties})
endfunction()

# A libFuzzer target. It is always built as a replay program that runs the committed corpus
# as an ordinary test (fuzz/ReplayMain.cpp); with WZORNIK_FUZZ it is also built for libFuzzer.
# SEEDS are source files the corpus starts from as well: they are copied at configure time (and
# again whenever they change) into the build tree's corpus/<name of CORPUS>/, which the replay
# test and tools/fuzz.sh read beside the committed corpus, so no copy is kept by hand.
#   wzornik_add_fuzzer(NAME name SOURCES ... LIBS ... CORPUS dir [SEEDS file ...])
function(wzornik_add_fuzzer)
    cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS;SEEDS" ${ARGN})
    if(NOT IS_DIRECTORY "${F_CORPUS}")
        message(FATAL_ERROR "${F_NAME}: its corpus ${F_CORPUS} is missing")
    endif()
    set(corpora "${F_CORPUS}")
    if(F_SEEDS)
        get_filename_component(corpus_name "${F_CORPUS}" NAME)
        set(seeds "${CMAKE_CURRENT_BINARY_DIR}/corpus/${corpus_name}")
        foreach(seed IN LISTS F_SEEDS)
            get_filename_component(seed_name "${seed}" NAME)
            configure_file("${seed}" "${seeds}/${seed_name}" COPYONLY)
        endforeach()
        list(APPEND corpora "${seeds}")
    endif()
    add_executable(${F_NAME}_replay ${F_SOURCES})
    target_link_libraries(${F_NAME}_replay PRIVATE wzornik_fuzz_replay_main ${F_LIBS})
    add_test(NAME ${F_NAME}_replay COMMAND ${F_NAME}_replay ${corpora})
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
