# The tests that a verbose ctest log shows as skipped, each with the reason it printed.
/: Skipped$/ { want[$1] = 1; next }
want[$1] == 1 { r = $0; sub(/^[0-9]+: /, "", r); why[$1] = r; want[$1] = 0; next }
/\[  SKIPPED \] .* \([0-9]+ ms\)$/ {
  n = $0; sub(/^[0-9]+: \[  SKIPPED \] /, "", n); sub(/ \([0-9]+ ms\)$/, "", n)
  print "   " n ": " why[$1]
}
