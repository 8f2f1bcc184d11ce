# One library per folder, under the include rule of DuctonLayers.cmake.

# ducton_library(NAME [QT] LIBS lib...): one static library from the *.cpp of the current folder.
function(ducton_library name)
  cmake_parse_arguments(L "QT" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_LIBS})
  if(L_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  ducton_layer(${name})
endfunction()
