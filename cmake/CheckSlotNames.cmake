# cmake -DROOT=source -DLAYERS=file -P CheckSlotNames.cmake: fails on every DriverData or
# PipeData slot that product code gives by number instead of by its name (engine/design.h):
# an index (PipeData[3]), a number cast to a slot (static_cast<PipeSlot>(3)) or a number
# handed to a slot's function (PipeSlotEntry(3)). Tables hold slots as PipeSlot or DriverSlot,
# which a bare number does not convert to.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${LAYERS} lines)
set(faults 0)
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([^=]+)=" _ "${line}")
  file(GLOB sources ${ROOT}/${CMAKE_MATCH_1}/*.cpp ${ROOT}/${CMAKE_MATCH_1}/*.h)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} hits REGEX
      "(DriverData|PipeData)\\[[0-9]|<(Driver|Pipe)Slot>\\( *-?[0-9]|[A-Za-z]*Slot[A-Za-z]*\\( *-?[0-9]")
    foreach(hit IN LISTS hits)
      file(RELATIVE_PATH name ${ROOT} ${source})
      string(STRIP "${hit}" hit)
      message("${name}: ${hit}")
      math(EXPR faults "${faults} + 1")
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} slot(s) indexed by number")
endif()
