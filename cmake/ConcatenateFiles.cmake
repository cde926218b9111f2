# cmake -DOUTPUT=file "-DINPUTS=a;b;c" -P ConcatenateFiles.cmake: writes the inputs one after the
# other into OUTPUT (only when that changes it, so what depends on OUTPUT is not redone for nothing).
set(content "")
foreach(input ${INPUTS})
  file(READ ${input} part)
  string(APPEND content "${part}\n")
endforeach()
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} current)
  if(current STREQUAL content)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${content}")
