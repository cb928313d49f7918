# Copies a folder another build generated into this one, leaving out the entries named in SKIP:
#   cmake -DFROM=DIR -DTO=DIR [-DSKIP=name,name] -P CopyGenerated.cmake
if(NOT IS_DIRECTORY "${FROM}")
  message(FATAL_ERROR "${FROM} is missing: build the assets there first (make assets PRESET=release)")
endif()
set(excludes)
string(REPLACE "," ";" SKIP "${SKIP}")
foreach(name ${SKIP})
  list(APPEND excludes PATTERN ${name} EXCLUDE)
endforeach()
file(MAKE_DIRECTORY "${TO}")
file(COPY "${FROM}/" DESTINATION "${TO}" ${excludes})
