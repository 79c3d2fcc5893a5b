# Every fuzz target of fuzz/run-target.sh, each briefly under ASan and UBSan (CTest label "fuzz").
# Where clang++ is found they are targets of the build (fuzz/build-target.sh compiles them into
# fuzz-TARGET/ of the build folder, linking the build's libraries, again only when one of their
# sources, headers or libraries changed); the tests only run them, and skip without clang.
find_program(RV_FUZZ_CXX clang++)
# What a target's list may source.
file(GLOB RV_FUZZ_LISTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*/target.sh ${CMAKE_SOURCE_DIR}/fuzz/support/*.sh)
if(RV_FUZZ_CXX)
  message(STATUS "Fuzz smoke targets: built with ${RV_FUZZ_CXX}")
else()
  message(STATUS "Fuzz smoke targets: clang++ not found, their tests will skip")
endif()

function(rv_fuzz_smoke target seconds)
  set(dir ${CMAKE_BINARY_DIR}/fuzz-${target})
  if(RV_FUZZ_CXX)
    execute_process(COMMAND sh ${CMAKE_SOURCE_DIR}/fuzz/build-target.sh --libs ${target}
                    OUTPUT_VARIABLE libs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(libs)
    set(lib_targets)
    foreach(lib IN LISTS libs)
      list(APPEND lib_targets $<TARGET_NAME_IF_EXISTS:${lib}>)
    endforeach()
    file(MAKE_DIRECTORY ${dir})
    add_custom_command(OUTPUT ${dir}/fuzz
      COMMAND ${CMAKE_COMMAND} -E env RV_BUILD_DIR=${CMAKE_BINARY_DIR} RV_FUZZ_BUILD_DIR=${dir}
              CXX_FUZZ=${RV_FUZZ_CXX} "RV_FUZZ_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}"
              ${CMAKE_SOURCE_DIR}/fuzz/build-target.sh ${target} ${dir}/fuzz.d
      DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/build-target.sh ${RV_FUZZ_LISTS} ${lib_targets}
      DEPFILE ${dir}/fuzz.d
      COMMENT "Building the ${target} fuzz target with clang"
      VERBATIM)
    add_custom_target(${target}_fuzz ALL DEPENDS ${dir}/fuzz)
  endif()
  add_test(NAME ${target}_fuzz_smoke COMMAND ${CMAKE_SOURCE_DIR}/fuzz/run-target.sh ${target} ${seconds})
  set_tests_properties(${target}_fuzz_smoke PROPERTIES
    LABELS fuzz
    TIMEOUT 300
    SKIP_RETURN_CODE 77
    ENVIRONMENT "RV_FUZZ_PREBUILT=1;RV_FUZZ_BUILD_DIR=${dir}")
endfunction()

rv_fuzz_smoke(image 15)
rv_fuzz_smoke(raw 15)
rv_fuzz_smoke(decodechannel 10)
rv_fuzz_smoke(history 15)
rv_fuzz_smoke(look 15)
rv_fuzz_smoke(lookpack 15)
rv_fuzz_smoke(batchoptions 10)
rv_fuzz_smoke(workspace 10)
rv_fuzz_smoke(maskfile 10)
rv_fuzz_smoke(layercontent 10)
rv_fuzz_smoke(pluginbundle 10)
rv_fuzz_smoke(console 10)
rv_fuzz_smoke(mirrorpoint 10)
rv_fuzz_smoke(500px 15)
rv_fuzz_smoke(decodeworker 10)
# The package reader in its three forms.
rv_fuzz_smoke(package 30)
# The property-list, zip and LUT readers.
rv_fuzz_smoke(plist 30)
rv_fuzz_smoke(zip 30)
rv_fuzz_smoke(lut 30)
