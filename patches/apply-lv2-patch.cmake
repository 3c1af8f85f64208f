# Writes KEL2_LV2_PATCHED, a copy of JUCE's LV2 wrapper KEL2_LV2_CLIENT with KEL2_LV2_PATCH applied, or stops
# with a message naming the patch. Included by the project, or run with -P and the three set with -D.
#
# Exact context only: a wrapper changed around the patch's lines stops the configure rather than being patched
# where the lines merely look alike.
find_program(KEL2_PATCH_PROGRAM patch REQUIRED)
get_filename_component(kel2_patched_folder "${KEL2_LV2_PATCHED}" DIRECTORY)
file(MAKE_DIRECTORY "${kel2_patched_folder}")
execute_process(
    COMMAND "${KEL2_PATCH_PROGRAM}" --forward --fuzz=0 --reject-file=- -o "${KEL2_LV2_PATCHED}"
            "${KEL2_LV2_CLIENT}" "${KEL2_LV2_PATCH}"
    RESULT_VARIABLE kel2_patch_result OUTPUT_VARIABLE kel2_patch_output ERROR_VARIABLE kel2_patch_output)
if(NOT kel2_patch_result EQUAL 0)
    message(FATAL_ERROR "${KEL2_LV2_PATCH} does not apply to the installed JUCE's ${KEL2_LV2_CLIENT} "
                        "(JUCE ${JUCE_VERSION}): ${kel2_patch_output}")
endif()
