# cadhost tessellate RECIPE OUT, then the file read back and measured with one ray per facet.
execute_process(COMMAND ${CADHOST} tessellate ${RECIPE} ${OUT} -sag 0.01 -step 4 RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cadhost failed (${rc}): ${out}${err}")
endif()
# The wall of the tube is R - r = 4, within the two surfaces' chordal deviation.
execute_process(COMMAND ${ANALYZE} ${OUT} 4 0.02 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "tvgeom_analyze failed (${rc}): ${out}${err}")
endif()
execute_process(COMMAND ${CADHOST} tessellate /nonexistent.recipe ${OUT}.x RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(rc EQUAL 0)
    message(FATAL_ERROR "cadhost accepted a missing part")
endif()
