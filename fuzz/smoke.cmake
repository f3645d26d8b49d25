# Runs one fuzz target briefly over its corpus: every corpus file once, then
# mutations for SECONDS. Called by ctest with FUZZER, CORPUS, SCRATCH and
# SECONDS set; fails when the target finds a fault.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/new)
# A finding of UndefinedBehaviorSanitizer ends the run like a crash, unless
# the caller has chosen its own options.
if(NOT DEFINED ENV{UBSAN_OPTIONS})
  set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1")
endif()
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
    -print_final_stats=1 -artifact_prefix=${SCRATCH}/ ${SCRATCH}/new ${CORPUS}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} found a fault (exit ${result}); the input is in ${SCRATCH}")
endif()
