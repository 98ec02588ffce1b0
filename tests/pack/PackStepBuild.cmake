# cmake -DPACK=tool -DSOURCE_DIR=dir -DWORK=dir -DGENERATOR=name -DMAKE_PROGRAM=path -P this
# A small project built with the real pack step rule: it builds, stays built, packs again when
# a document changes, fails while a listed document is missing, and builds once it is back.
set(sheets "${WORK}/src/sheets")
set(missing "${sheets}/Prąd stały.rtf")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${sheets}")
file(WRITE "${sheets}/catalogue.txt" "Dane\tFale\tFale.rtf\nDane\tPrąd stały\tPrąd stały.rtf\n")
file(WRITE "${sheets}/Fale.rtf" "{\\rtf1 fale}")
file(WRITE "${missing}" "{\\rtf1 prad}")
file(WRITE "${WORK}/src/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(pack_step NONE)
include(\"${SOURCE_DIR}/cmake/WzornikPackStep.cmake\")
wzornik_pack_step(TOOL \"${PACK}\" CATALOGUE \"\${CMAKE_SOURCE_DIR}/sheets/catalogue.txt\"
    OUTPUT \"\${CMAKE_BINARY_DIR}/MenuGL.form\")
add_custom_target(form ALL DEPENDS \"\${CMAKE_BINARY_DIR}/MenuGL.form\")
")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${WORK}/src" -B "${WORK}/build" -G "${GENERATOR}"
    "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" RESULT_VARIABLE result OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring failed:\n${out}")
endif()

# Builds; `expect` is "packs", "nothing" or "fails".
function(build step expect)
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}/build" RESULT_VARIABLE result
        OUTPUT_VARIABLE out ERROR_VARIABLE out)
    string(FIND "${out}" "documents packed" packed)
    if(expect STREQUAL "fails")
        string(FIND "${out}" "Prąd stały.rtf" named)
        if(result EQUAL 0 OR named EQUAL -1 OR EXISTS "${WORK}/build/MenuGL.form")
            message(FATAL_ERROR "${step}: expected a failure naming the file, no form:\n${out}")
        endif()
    elseif(NOT result EQUAL 0)
        message(FATAL_ERROR "${step}: the build failed:\n${out}")
    elseif(expect STREQUAL "packs" AND packed EQUAL -1)
        message(FATAL_ERROR "${step}: the documents were not packed:\n${out}")
    elseif(expect STREQUAL "nothing" AND NOT packed EQUAL -1)
        message(FATAL_ERROR "${step}: packed again with nothing changed:\n${out}")
    endif()
endfunction()

build("first build" packs)
build("nothing changed" nothing)
file(WRITE "${missing}" "{\\rtf1 prad zmieniony}")
build("a document changed" packs)
file(REMOVE "${missing}")
build("a listed document missing" fails)
build("still missing" fails)
file(WRITE "${missing}" "{\\rtf1 prad}")
build("the document back" packs)
