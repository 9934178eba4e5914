# SPDX-License-Identifier: MIT
# Runs the asset generator twice into empty folders and fails unless every file matches byte for byte.
set(FILES blocks.bmp sprites.bmp back.bmp calyxlogo.bmp tessarinlogo.bmp
          audio/shoot.wav audio/explode.wav audio/launch.wav
          icons/tessarin-32.png icons/tessarin-48.png icons/tessarin-64.png icons/tessarin-128.png
          icons/tessarin-256.png icons/tessarin.xpm)
foreach(run a b)
  file(REMOVE_RECURSE ${WORK}/${run})
  file(MAKE_DIRECTORY ${WORK}/${run}/audio ${WORK}/${run}/icons)
  execute_process(COMMAND ${GENERATOR} ${WORK}/${run} ${SOURCES} RESULT_VARIABLE status)
  execute_process(COMMAND ${GENERATOR} --icons ${WORK}/${run}/icons ${SOURCES} RESULT_VARIABLE icons)
  if(NOT status EQUAL 0 OR NOT icons EQUAL 0)
    message(FATAL_ERROR "tessarin_assets failed (${status}, ${icons}) writing into ${WORK}/${run}")
  endif()
endforeach()
foreach(name ${FILES})
  if(NOT EXISTS ${WORK}/a/${name})
    message(FATAL_ERROR "${name} was not written")
  endif()
  file(SHA256 ${WORK}/a/${name} first)
  file(SHA256 ${WORK}/b/${name} second)
  if(NOT first STREQUAL second)
    message(FATAL_ERROR "${name} differs between two runs")
  endif()
endforeach()
