# Sourced by scripts/test, scripts/fuzz and .ci/run: the time of each step, printed as it ends and, when
# STEP_TIMES names a file, added to it (name, seconds, processor seconds, load average, status) for a summary.

# step <name> <command...>: runs the command; its exit status is the step's. The processor time beside the
# wall-clock time shows how much of the machine the step had (on a shared machine, less than its processors).
step() {
  local name=$1
  shift
  local start=$EPOCHREALTIME status=0
  cpu_ticks
  local cpu_start=$REPLY
  "$@" || status=$?
  cpu_ticks
  local seconds cpu load
  seconds=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", b - a }')
  cpu=$(( (REPLY - cpu_start) / clock_ticks ))
  load=$(cut -d' ' -f1 /proc/loadavg)
  echo "time: $name ${seconds}s (processor ${cpu}s, load average $load)$([ "$status" -eq 0 ] || echo ", failed with $status")"
  if [ -n "${STEP_TIMES:-}" ]; then
    printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$seconds" "$cpu" "$load" "$status" >>"$STEP_TIMES"
  fi
  return "$status"
}

# cpu_ticks: REPLY becomes the processor time of this shell's waited-for children, in clock ticks (read here,
# not in a subshell of its own, which would have no children).
cpu_ticks() {
  local stat
  read -r stat </proc/$BASHPID/stat
  stat=${stat##*) }
  local fields=($stat)
  REPLY=$((fields[13] + fields[14]))
}
clock_ticks=$(getconf CLK_TCK)

# quiet <command...>: the command without its standard output.
quiet() {
  "$@" >/dev/null
}

# slowest_tests <junit file> [count]: the slowest tests of a ctest run, slowest first.
slowest_tests() {
  python3 - "$1" "${2:-10}" <<'EOF'
import sys
import xml.etree.ElementTree as ET
try:
    cases = ET.parse(sys.argv[1]).getroot().iter("testcase")
except (OSError, ET.ParseError) as e:
    sys.exit(f"slowest tests: {e}")
# A parameterised case's name goes on with "  # GetParam() = ..." after its own.
times = sorted(((float(c.get("time", 0)), c.get("name", "?").split("  # ")[0], c.get("status", "")) for c in cases),
               reverse=True)
print(f"slowest {min(len(times), int(sys.argv[2]))} of {len(times)} tests:")
for seconds, name, status in times[: int(sys.argv[2])]:
    print(f"  {seconds:8.1f}s  {name}{'' if status in ('run', '') else '  (' + status + ')'}")
EOF
}
