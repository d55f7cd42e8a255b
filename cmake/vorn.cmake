# vorn_module(NAME [DEPS target...] [PRIVATE_DEPS target...] [TEST_DEPS target...] [TEST_LABELS label...]
#             [SUBDIRS folder...])
#
# One library target `vorn_NAME` per module folder: every .cpp in the folder except the
# *_test.cpp files, public headers under include/ (the only headers other targets reach,
# and only by linking it); private headers stay beside the sources. The *_test.cpp files beside them form
# one GoogleTest executable `NAME_tests`, registered with CTest test by test. With SUBDIRS the
# sources and tests of those subfolders join the same library and test executable, and the
# module folder's own headers are on their include path (private to the module).
#
# Every test executable also takes the objects of internal/codec/testing/test_home.cpp, which
# points HOME and XDG_CONFIG_HOME at a temporary folder of the program's own before any test
# runs. They are objects rather than a static library: nothing refers to them by name, and the
# linker would leave such a member of an archive out.
add_library(vorn_test_home OBJECT ${PROJECT_SOURCE_DIR}/internal/codec/testing/test_home.cpp)
target_link_libraries(vorn_test_home PUBLIC GTest::gtest)

function(vorn_module name)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS;TEST_DEPS;TEST_LABELS;SUBDIRS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub IN LISTS M_SUBDIRS)
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(vorn_${name} STATIC ${sources})
  target_include_directories(vorn_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(vorn_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  if(M_SUBDIRS)
    target_include_directories(vorn_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  endif()

  list(TRANSFORM globs REPLACE "\\*\\.cpp$" "*_test.cpp")
  file(GLOB tests CONFIGURE_DEPENDS ${globs})
  if(tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE vorn_${name} ${M_TEST_DEPS} vorn_test_home
      GTest::gtest_main GTest::gmock)
    target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    # A module's tests carry its TEST_LABELS (e.g. `gl`) or else its name.
    set(label ${name})
    if(M_TEST_LABELS)
      set(label ${M_TEST_LABELS})
    endif()
    list(LENGTH label labelCount)
    if(labelCount EQUAL 1)
      gtest_discover_tests(${name}_tests
        DISCOVERY_MODE PRE_TEST
        TEST_PREFIX "${name}."
        PROPERTIES LABELS ${label} ENVIRONMENT "VORN_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    else()
      # gtest_discover_tests spreads a list-valued property into separate words, so several
      # labels are set by a script that CTest reads after the discovered tests.
      gtest_discover_tests(${name}_tests
        DISCOVERY_MODE PRE_TEST
        TEST_PREFIX "${name}."
        TEST_LIST ${name}_tests_found
        PROPERTIES ENVIRONMENT "VORN_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
      file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_tests_labels.cmake
        "foreach(t IN LISTS ${name}_tests_found)\n  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${label}\")\nendforeach()\n")
      set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}_tests_labels.cmake)
    endif()
  endif()
endfunction()

# vorn_bench(NAME LIBS target...): a benchmark program under bench/NAME that prints its figures.
function(vorn_bench name)
  cmake_parse_arguments(B "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(bench_${name} ${sources})
  set_target_properties(bench_${name} PROPERTIES OUTPUT_NAME ${name})
  target_link_libraries(bench_${name} PRIVATE ${B_LIBS})
endfunction()
