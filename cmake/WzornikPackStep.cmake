# The pack step: wzornik-pack (TOOL, a target or a program) packs the documents CATALOGUE lists
# into the form resource OUTPUT. Only the tool reads the catalogue: its depfile lists every
# document the catalogue names, so a changed document makes the step run again, and a listed
# one that goes missing fails the build.
#   wzornik_pack_step(TOOL tool CATALOGUE file OUTPUT file)
function(wzornik_pack_step)
    cmake_parse_arguments(P "" "TOOL;CATALOGUE;OUTPUT" "" ${ARGN})
    get_filename_component(name "${P_OUTPUT}" NAME)
    add_custom_command(OUTPUT "${P_OUTPUT}"
        COMMAND ${P_TOOL} --depfile "${P_OUTPUT}.d" "${P_CATALOGUE}" "${P_OUTPUT}"
        DEPENDS ${P_TOOL} "${P_CATALOGUE}"
        DEPFILE "${P_OUTPUT}.d"
        COMMENT "Packing the documents into ${name}"
        VERBATIM)
endfunction()
