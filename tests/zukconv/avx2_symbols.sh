#!/bin/sh
# The objects built for AVX2 or AVX-512 define no external symbol but their kernels (AVX2_, AVX512_): an inline function or
# template instance with external linkage compiled there could be the one copy the linker keeps for
# the whole program, and then run AVX2 or AVX-512 instructions in other code on a processor without them.
# Arguments: the conversion library's object files.
status=0
found=0
for obj in "$@"; do
  case "$obj" in */avx2/* | */avx512/*) ;; *) continue ;; esac
  found=1
  bad=$(nm --defined-only "$obj" | awk '$2 ~ /^[A-TV-Zuvw]$/ && $2 != "t" && $2 != "d" && $2 != "b" && $2 != "r" && !($2 == "T" && $3 ~ /^AVX(2|512)_/) { print }')
  if [ -n "$bad" ]; then
    echo "$obj defines external symbols besides its kernels:"
    echo "$bad"
    status=1
  fi
done
[ "$found" = 1 ] || { echo "no AVX2 objects given"; exit 1; }
exit $status
