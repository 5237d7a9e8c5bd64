# cmake -DPROGRAM=... -DAWK=... -DCONVERTER=... -DSEE_ALSO=... -DOUTPUT=... -P HelpToManPage.cmake
# Writes OUTPUT, the manual page made from PROGRAM --help; a failing program
# fails the build rather than leave a page without its text.
execute_process(
  COMMAND ${PROGRAM} --help
  COMMAND ${AWK} -v "see_also=${SEE_ALSO}" -f ${CONVERTER}
  OUTPUT_FILE ${OUTPUT}.new
  RESULTS_VARIABLE results)
foreach(result IN LISTS results)
  if(NOT result EQUAL 0)
    file(REMOVE ${OUTPUT}.new)
    message(FATAL_ERROR "Cannot make ${OUTPUT} from ${PROGRAM} --help: ${results}")
  endif()
endforeach()
file(RENAME ${OUTPUT}.new ${OUTPUT})
