# Debian's hardening flags, as dpkg-buildflags gives them to a package build:
# checked string and memory calls, stack protection, and a relocation table
# bound at start and then made read-only. Not under the sanitizers, which
# wrap those calls themselves; _FORTIFY_SOURCE only in the optimised builds,
# since without optimisation it does nothing but warn.
if(NOT PLANDESK_SANITIZE)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_compile_options(-fstack-protector-strong)
  if(WIN32)
    # mingw's checked calls and stack guard live in libssp; the executables
    # get address randomisation (64-bit) and a non-executable stack and heap.
    add_link_options(-fstack-protector-strong LINKER:--dynamicbase LINKER:--nxcompat LINKER:--high-entropy-va)
  else()
    add_link_options(LINKER:-z,relro LINKER:-z,now)
  endif()
endif()
