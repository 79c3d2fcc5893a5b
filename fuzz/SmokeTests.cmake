# The fuzz targets of fuzz/run-target.sh, each briefly under ASan and UBSan (CTest label "fuzz"):
# built by clang in a folder of their own beside the main build, whose libraries they link;
# skipped without clang.
function(rv_fuzz_smoke target seconds)
  add_test(NAME ${target}_fuzz_smoke COMMAND ${CMAKE_SOURCE_DIR}/fuzz/run-target.sh ${target} ${seconds})
  set_tests_properties(${target}_fuzz_smoke PROPERTIES
    LABELS fuzz
    TIMEOUT 300
    SKIP_RETURN_CODE 77
    ENVIRONMENT "RV_BUILD_DIR=${CMAKE_BINARY_DIR};RV_FUZZ_BUILD_DIR=${CMAKE_BINARY_DIR}/fuzz-${target}")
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
