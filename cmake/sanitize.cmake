# PLANDESK_SANITIZE: every target of the tree is built with AddressSanitizer
# (leaks included) and UndefinedBehaviorSanitizer, and undefined behaviour
# halts the process instead of printing and carrying on, so that a test
# cannot pass over a finding. `./test --sanitize` builds such a tree with
# clang in a folder of its own and runs the whole suite there.
#
# With clang the code is also compiled with libFuzzer's coverage hooks
# (-fsanitize=fuzzer-no-link), so that fuzz targets linked with
# -fsanitize=fuzzer in the same tree see into the libraries they drive; the
# tests and programs link the same objects without libFuzzer.
option(PLANDESK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(PLANDESK_SANITIZE)
  set(plandesk_sanitizers -fsanitize=address,undefined)
  add_compile_options(${plandesk_sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(${plandesk_sanitizers})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link)
  else()
    message(STATUS "PLANDESK_SANITIZE without clang: no libFuzzer, so no fuzz targets")
  endif()
endif()
