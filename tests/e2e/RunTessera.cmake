# Runs the tessera program under xvfb-run with a scripted user (TESSERA_E2E_SCRIPT) and
# checks what the export wrote. Inputs: TESSERA (the program), XVFB_RUN, WORK_DIR.
foreach(var TESSERA XVFB_RUN WORK_DIR)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/tmp)
set(screenshot ${WORK_DIR}/screenshot.png)

# The stored HTMLFileName lies in the temporary directory, which $TMPDIR moves here; an
# alias file that does not exist leaves the demo database as the only one.
set(ENV{TMPDIR} ${WORK_DIR}/tmp)
set(ENV{TESSERA_ALIASES} ${WORK_DIR}/no-aliases.ini)
set(ENV{QT_QPA_PLATFORM} xcb)
set(ENV{TESSERA_E2E_SCRIPT}
  "wait 300; choose dbcombo DEMO; choose Tablecombo countries; wait 300; press FlatSpdBtn2; wait 300; grab ${screenshot}; quit")

execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${TESSERA}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output
  TIMEOUT 150)
message(STATUS "tessera said:\n${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tessera under xvfb-run ended with ${result}")
endif()

set(html ${WORK_DIR}/tmp/HTM1.htm)
if(NOT EXISTS ${html})
  message(FATAL_ERROR "GenerateHTML wrote no ${html}")
endif()
file(READ ${html} document)
foreach(expected "<TABLE" "</TABLE>" "</HTML>")
  string(FIND "${document}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${html} holds no ${expected}")
  endif()
endforeach()

# Pictures are named after the document, in lower case: htm1_<record>.bmp.
file(GLOB pictures ${WORK_DIR}/tmp/*.bmp)
list(LENGTH pictures picture_count)
if(picture_count EQUAL 0)
  message(FATAL_ERROR "GenerateHTML wrote no picture files beside ${html}")
endif()
foreach(picture IN LISTS pictures)
  get_filename_component(name ${picture} NAME)
  string(FIND "${document}" "${name}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${html} does not refer to ${name}")
  endif()
  file(READ ${picture} magic LIMIT 2)
  if(NOT magic STREQUAL "BM")
    message(FATAL_ERROR "${picture} is not a Windows bitmap")
  endif()
endforeach()

if(NOT EXISTS ${screenshot})
  message(FATAL_ERROR "no screenshot was taken")
endif()
message(STATUS "HTML document and ${picture_count} pictures written; screenshot at ${screenshot}")
