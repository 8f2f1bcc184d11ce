# The include rule: the sources of a library or program include headers only of their own
# folder and of the libraries they link, directly or through others. Since links point down
# the layers, an upward include fails the `include_layers` test.

# Puts a program's folder under the rule too (libraries are put there by ducton_library).
function(ducton_layer target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES DUCTON_FOLDER ${folder})
  set_property(GLOBAL APPEND PROPERTY DUCTON_LIBRARIES ${target})
endfunction()

# The ducton libraries `target` links, directly or through others.
function(ducton_linked_libraries target out)
  set(found "")
  set(todo ${target})
  set(property LINK_LIBRARIES)  # a program's links are private
  while(todo)
    list(POP_FRONT todo current)
    get_target_property(links ${current} ${property})
    set(property INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS links)
      if(lib MATCHES "^ducton_" AND NOT lib IN_LIST found)
        list(APPEND found ${lib})
        list(APPEND todo ${lib})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Writes one line per library, "folder=allowed;folders", and adds the test that reads it.
function(ducton_add_layer_test)
  get_property(libraries GLOBAL PROPERTY DUCTON_LIBRARIES)
  set(lines "")
  foreach(lib IN LISTS libraries)
    get_target_property(folder ${lib} DUCTON_FOLDER)
    ducton_linked_libraries(${lib} linked)
    set(allowed "")
    foreach(other IN LISTS linked)
      get_target_property(otherFolder ${other} DUCTON_FOLDER)
      if(otherFolder)  # not for the targets Qt makes, such as the resources' object library
        list(APPEND allowed ${otherFolder})
      endif()
    endforeach()
    string(APPEND lines "${folder}=${allowed}\n")
  endforeach()
  set(layers ${PROJECT_BINARY_DIR}/ducton_layers.txt)
  file(WRITE ${layers} "${lines}")
  add_test(NAME include_layers
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DLAYERS=${layers}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake)
  # The same folders use the slots' names.
  add_test(NAME slot_names
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DLAYERS=${layers}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckSlotNames.cmake)
endfunction()
