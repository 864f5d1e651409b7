# Writes OUT, a header defining NAME as a 64-bit hash of the files in FILES (a list), so that code
# can tell which version of those sources it was built from. The header is rewritten only when the
# hash changes, so what includes it is rebuilt only then.
#   cmake -DOUT=hash.h -DNAME=WS_X_HASH -DFILES="a.cpp;b.h" -P source_hash.cmake
set(all "")
list(SORT FILES)
foreach(f ${FILES})
  file(SHA256 "${f}" h)
  get_filename_component(n "${f}" NAME)
  string(APPEND all "${n}:${h};")
endforeach()
string(SHA256 h "${all}")
string(SUBSTRING "${h}" 0 16 h)
set(text "#pragma once\n#define ${NAME} 0x${h}ull\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
