# Runs the main analysis command's script in the host and checks what it printed.
execute_process(COMMAND ${CADHOST} run ${SCRIPT} WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(expected
    "SelectorList SelectorListEntity read-only\n      - PartBody\n"
    "Slider ResolutionSlider 0 "
    "CheckButton CkbSepAppl \\[ \\]\nHVNTVRTavrinCmd ended\n"
    "HVNTVRThicknessCheckerCmd ended\nHVNTVRTavrinCmd ended\nPart\n  Tavrin \\[I_HVNTVRTavrinRoot\\]\n    Tavrin.1 \\[I_HVNTVRTavrin\\]\n      ThicknessChecker.1")
foreach(e IN LISTS expected)
    if(NOT out MATCHES "${e}")
        message(FATAL_ERROR "cadhost run (${rc}) lacks \"${e}\":\n${out}${err}")
    endif()
endforeach()
# The cancelled run leaves no second analysis feature.
if(NOT rc EQUAL 0 OR out MATCHES "Tavrin.2")
    message(FATAL_ERROR "cadhost run (${rc}):\n${out}${err}")
endif()
