# Compresses a file as Debian wants its man pages and changelogs: best compression, and no name
# or time stamp in the header, so that the same input always gives the same bytes.
# cmake -DGZIP=gzip -DINPUT=file -DOUTPUT=file.gz -P gzip_file.cmake
execute_process(COMMAND ${GZIP} -9 -n -c ${INPUT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${GZIP} failed on ${INPUT} (${status})")
endif()
