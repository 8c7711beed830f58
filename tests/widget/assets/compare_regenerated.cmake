# Runs the picture generator into an empty folder and compares every picture with the committed one.
file(REMOVE_RECURSE "${OUTPUT}")
execute_process(COMMAND "${GENERATOR}" "${OUTPUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${result}")
endif()
foreach(file shape_mask.png face_background.png astronaut_animation.gif)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUTPUT}/${file}" "${COMMITTED}/${file}"
                  RESULT_VARIABLE different)
  if(NOT different EQUAL 0)
    message(FATAL_ERROR "${file}: a fresh run differs from the committed picture")
  endif()
endforeach()
