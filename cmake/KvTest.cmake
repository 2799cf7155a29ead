# kv_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One Qt Test executable, registered with CTest and run headless.
function(kv_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  # A home folder per test of this build: Qt's test-mode settings live under it, so that
  # suites run side by side (or other builds of the project) never share a settings file.
  set(home ${CMAKE_BINARY_DIR}/tests/home/${name})
  file(MAKE_DIRECTORY ${home})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};KV_DATA_DIR=${KV_DATA_DIR};KV_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/fixtures"
    TIMEOUT 300)
endfunction()

# kv_add_bench(NAME SOURCES a.cpp LIBS lib1)
function(kv_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${B_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
