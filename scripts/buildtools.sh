# Sourced by the build scripts (after setting root): how they configure, how many jobs they run,
# and run_step, which keeps a step's output in a log and prints the end of it when the step fails.
# Every configuration has a build folder of its own: build/ (GCC: the demo, the tests, the
# pictures), build-asan/, build-clang/ and build-windows/; all are configured by cmake_build.

jobs="$(bash "$root/scripts/jobs.sh")"
# Ninja and ccache where installed (scripts/install-deps.sh installs both); the cache lives under
# ~/.cache, and paths below the source tree and the build folder's own are hashed relative to it,
# so checkouts in other places share it.
cmake_options=(-G "Unix Makefiles")
if command -v ninja >/dev/null; then
  cmake_options=(-G Ninja)
fi
if command -v ccache >/dev/null; then
  export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}"
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
  cmake_options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# The options of build/, which scripts/build.sh and scripts/run-demo.sh share.
program_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)

# A build folder configured with another generator is configured afresh (CMake refuses a switch).
forget_other_generator() {
  local cache="$1/CMakeCache.txt" generator="${cmake_options[1]}"
  if [ -f "$cache" ] && ! grep -qx "CMAKE_GENERATOR:INTERNAL=$generator" "$cache"; then
    rm -rf "$cache" "$1/CMakeFiles"
  fi
}

# run_step NAME LOG COMMAND...: runs COMMAND with its output appended to LOG; on failure prints
# the end of LOG and returns the command's status.
run_step() {
  local name="$1" log="$2" status=0
  shift 2
  mkdir -p "$(dirname "$log")"
  "$@" >>"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$name failed (status $status); the end of $log:" >&2
    tail -n 60 "$log" >&2
  fi
  return "$status"
}

# cmake_build NAME BUILD_FOLDER [--target TARGET...] [--] CMAKE_ARGUMENTS...: configures and
# builds (everything, or the targets named) with $jobs jobs, the output in BUILD_FOLDER/build.log.
cmake_build() {
  local name="$1" build="$2" targets=()
  shift 2
  if [ "${1:-}" = --target ]; then
    shift
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
      targets+=("$1")
      shift
    done
    shift || true
  fi
  local log="$build/build.log"
  forget_other_generator "$build"
  mkdir -p "$build"
  : >"$log"
  echo "$name: building into ${build#"$root"/} with $jobs jobs (${cmake_options[1]}); log: $log"
  run_step "configuring $name" "$log" cmake -S "$root" -B "$build" "${cmake_options[@]}" "$@"
  run_step "building $name" "$log" cmake --build "$build" -j"$jobs" \
    ${targets[@]+--target "${targets[@]}"}
}
