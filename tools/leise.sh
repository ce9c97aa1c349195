# Quiet builds for tools/test and tools/demo/run (sourced; needs $wurzel and $jobs).
#
# baue <ordner> <cmake-argumente...>: configures and builds into <ordner>, the full
# output going to <ordner>/konfiguration.log and <ordner>/bau.log. On a terminal one
# line shows the progress; otherwise a line at the end says it is done. Warnings are
# shown after the build; a failure shows what failed and the log's place.
# Extra arguments for the build itself (such as --target x) go in $bau_ziele.

baue() {
  local ordner=$1; shift
  mkdir -p "$ordner"
  local konf=$ordner/konfiguration.log log=$ordner/bau.log
  if ! cmake -S "$wurzel" -B "$ordner" -G Ninja "$@" >"$konf" 2>&1; then
    cat "$konf"
    echo "configure failed ($konf)"
    return 1
  fi
  if grep -q "CMake Warning" "$konf"; then cat "$konf"; fi
  local status=0
  # shellcheck disable=SC2086
  cmake --build "$ordner" -j "$jobs" ${bau_ziele:-} 2>&1 | _fortschritt "$log" "$ordner" || status=$?
  if [ $status -ne 0 ]; then
    # Ninja marks each failed step with "FAILED:"; show from the first one on.
    if grep -q "^FAILED:" "$log"; then
      sed -n '/^FAILED:/,$p' "$log" | head -200
    else
      tail -60 "$log"
    fi
    echo "build failed ($log)"
    return 1
  fi
  echo "build $ordner: done (log: $log)"
  grep -E "warning:" "$log" | sort -u | head -50 || true
}

# Copies the build's output into the log; on a terminal, shows "[n/m]" in one line.
_fortschritt() {
  local log=$1 ordner=$2
  : >"$log"
  if [ -t 1 ]; then
    local zeile
    while IFS= read -r zeile; do
      printf '%s\n' "$zeile" >>"$log"
      if [[ $zeile =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
        printf '\r\033[Kbuild %s: %s/%s' "$ordner" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
      fi
    done
    printf '\r\033[K'
  else
    cat >>"$log"
  fi
}
