# Build helpers shared by every folder.

# wxWidgets as imported targets: wxBase alone (no display) and the GUI set.
function(halvarind_wx_target name)
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${name} INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(${name} INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(${name} INTERFACE ${wxWidgets_LIBRARIES} Threads::Threads)
endfunction()

find_package(wxWidgets 3.2 REQUIRED COMPONENTS base net)
halvarind_wx_target(halvarind_wxbase)
find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base net xml xrc html adv)
halvarind_wx_target(halvarind_wxgui)

# halvarind_library(<target> [DEPS <targets>...] [SYSTEM_INCLUDES <dirs>...] [NO_GUI])
# One static library from every .cpp in the calling folder (shared with
# HALVARIND_SHARED_LIBS, which keeps a sanitizer build of the many test
# programs from copying every library into each of them).
#
# The layering is part of the build: a library's include root holds links to
# its own folder's headers only, and it reaches other headers only through
# the include roots of the libraries it links, so an include of a folder it
# does not depend on does not compile. NO_GUI compiles the library with
# wxUSE_GUI=0: it can use wxBase (strings, threads, files, sockets) but no
# window, device context or other part of the GUI library.
function(halvarind_library target)
  cmake_parse_arguments(ARG "NO_GUI" "" "DEPS;SYSTEM_INCLUDES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    if(HALVARIND_SHARED_LIBS)
      add_library(${target} SHARED ${sources})
    else()
      add_library(${target} STATIC ${sources})
    endif()
    set(scope PUBLIC)
    if(ARG_NO_GUI)
      target_compile_definitions(${target} PRIVATE wxUSE_GUI=0)
    endif()
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include_roots/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
  if(ARG_SYSTEM_INCLUDES)
    target_include_directories(${target} SYSTEM ${scope} ${ARG_SYSTEM_INCLUDES})
  endif()
  target_link_libraries(${target} ${scope} ${ARG_DEPS})
endfunction()

# halvarind_tests(LIBS <targets>... [LABELS <labels>...] [GUI] [SERIAL <stems>...])
# SERIAL names test files (without .cpp) whose tests must run alone, such as
# those that move the real pointer of the shared virtual X server.
# One test program per *_test.cpp in the calling folder, so that one file's
# failure to build never hides the others.
function(halvarind_tests)
  cmake_parse_arguments(ARG "GUI" "" "LIBS;LABELS;SERIAL" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  set(labels ${ARG_LABELS} ${prefix})
  if(ARG_GUI)
    list(APPEND labels gui)
  endif()
  # The folder carries the labels for every test in it: a list given to
  # gtest_discover_tests(PROPERTIES) keeps only its first entry.
  set_property(DIRECTORY APPEND PROPERTY LABELS ${labels})
  foreach(src IN LISTS tests)
    get_filename_component(stem ${src} NAME_WE)
    set(exe test_${prefix}_${stem})
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${exe} PRIVATE HALVARIND_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
    if(stem IN_LIST ARG_SERIAL)
      gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST PROPERTIES RUN_SERIAL TRUE)
    else()
      gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST)
    endif()
  endforeach()
endfunction()

# halvarind_fuzzer(<name> SOURCE <file> LIBS <targets>...)
# A libFuzzer target; its seed corpus lives in fuzz/corpus/<name>/.
function(halvarind_fuzzer name)
  cmake_parse_arguments(ARG "" "SOURCE" "LIBS" ${ARGN})
  set(exe fuzz_${name})
  add_executable(${exe} ${ARG_SOURCE})
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS})
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
endfunction()

# halvarind_benchmark(<name> SOURCE <file> LIBS <targets>...)
function(halvarind_benchmark name)
  cmake_parse_arguments(ARG "" "SOURCE" "LIBS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCE})
  target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  # Benchmarks share the tests' data helpers.
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
