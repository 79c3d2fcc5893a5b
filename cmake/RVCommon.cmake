# Shared build helpers: warnings, sanitizers, tests.

# Debug sections are kept compressed in objects and executables: each test executable links most of
# the libraries, and uncompressed the two builds CI makes do not fit its disk.
add_compile_options(-gz)
add_link_options(-gz)

# The vptr check is left out: Qt's guarded pointers (QPointer<T>) cast the object they guard to T
# while it is being destroyed, which every event filter watching a widget subclass then trips on.
# Instrumented at -O2 with full debug information, a test file with many lambdas takes 3 GB and over
# two minutes to compile; -O1 with line tables (all a sanitizer report needs) takes 2.2 GB and half
# the time.
if(RV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  foreach(lang C CXX)
    set(CMAKE_${lang}_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
  endforeach()
endif()

# Processes on the virtual X display load Mesa, which unloads its GL driver before LeakSanitizer
# looks: the driver's leaks could then not be told from ours nor matched by the suppression file.
# In the sanitizer build those processes keep the driver loaded.
set(RV_DISPLAY_TEST_ENVIRONMENT "")
if(RV_SANITIZE)
  find_file(RV_MESA_SOFTWARE_DRIVER swrast_dri.so
            PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib/dri NO_DEFAULT_PATH)
  if(RV_MESA_SOFTWARE_DRIVER)
    set(RV_DISPLAY_TEST_ENVIRONMENT "LD_PRELOAD=${RV_MESA_SOFTWARE_DRIVER}"
        "ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0")
  endif()
endif()

# Warnings are errors in our own code only; third-party headers come in as SYSTEM.
function(rv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter)
  if(RV_SANITIZE)
    # GCC 12's may-be-uninitialized analysis misfires on sanitizer-instrumented code (member-function
    # pointers in lambdas); the plain build keeps the warning as an error.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
endfunction()

# Adds each listed folder that has a CMakeLists.txt, so the tree builds while parts are still missing.
function(rv_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_BINARY_DIR}/${dir})
    endif()
  endforeach()
endfunction()

# rv_add_test(NAME name SOURCES ... LIBS ... [QT_GUI])
# A GoogleTest executable registered with CTest; QT_GUI tests get a QApplication on the offscreen platform.
function(rv_add_test)
  cmake_parse_arguments(T "QT_GUI;QT_CORE" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  rv_warnings(${T_NAME})
  if(T_QT_GUI)
    target_link_libraries(${T_NAME} PRIVATE rv_test_main_gui)
  elseif(T_QT_CORE)
    target_link_libraries(${T_NAME} PRIVATE rv_test_main_core)
  else()
    target_link_libraries(${T_NAME} PRIVATE rv_test_main_plain)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gmock rv_test_support)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # Instrumented code runs several times slower.
  if(RV_SANITIZE)
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 3")
  endif()
  set(labels "")
  if(T_LABELS)
    set(labels LABELS "${T_LABELS}")
  endif()
  # The environment (fixture folders, bundle, offscreen platform) is set by the test mains from
  # compiled-in paths: gtest_discover_tests cannot pass a list-valued ENVIRONMENT in CMake 3.25.
  # NO_PRETTY_VALUES: named parameters would otherwise carry their printed bytes into the test name.
  # PRE_TEST: the test lists are read when CTest runs, so a loaded machine cannot fail the build.
  gtest_discover_tests(${T_NAME}
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT} ${labels})
endfunction()
