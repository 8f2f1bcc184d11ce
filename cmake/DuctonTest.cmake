# ducton_add_test(NAME SOURCES src... LIBS lib... [QT])
# A GoogleTest executable, or a QtTest one with QT; Qt tests run on the offscreen platform.
function(ducton_add_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
    # QtTest's QSKIP("why") leaves its variadic part empty, which clang's -Wpedantic flags.
    target_compile_options(${name} PRIVATE
      $<$<CXX_COMPILER_ID:Clang>:-Wno-gnu-zero-variadic-macro-arguments>)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;DUCTON_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}"
    TIMEOUT 300)
endfunction()

# Runs a built Qt test again on each small screen that the large windows must fit, as Qt's
# offscreen platform makes them.
function(ducton_add_screen_runs name)
  foreach(screen 1280x900 1366x768)
    string(REPLACE "x" ";" size ${screen})
    list(GET size 0 width)
    list(GET size 1 height)
    set(config ${CMAKE_CURRENT_BINARY_DIR}/${name}_screen_${screen}.json)
    file(WRITE ${config} "{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": ${width}, \"height\": ${height}, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
    add_test(NAME ${name}_${screen} COMMAND ${name} -platform offscreen:configfile=${config})
    set_tests_properties(${name}_${screen} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;DUCTON_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}"
      TIMEOUT 300)
  endforeach()
endfunction()
