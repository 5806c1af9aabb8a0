#!/usr/bin/env bash
# tools/install-deps against a stand-in apt-get on PATH: a package is missing, and another
# install holds the package lock (the stand-in fails the way apt does while a lock file
# exists). The script waits and installs once the lock is free, gives up with a clear
# message when the lock stays held past its wait, and fails at once on other errors.
set -u
tools="$1"
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
mkdir -p "$fake/bin"

# Every package is missing.
cat > "$fake/bin/dpkg-query" <<'SH'
#!/usr/bin/env bash
echo -n "unknown ok not-installed"
SH
# apt-get: refuses as apt does while another install holds the lock: as many more times as
# $fake/lock says ("forever": always); fails as told by $fake/other-error; notes each call.
cat > "$fake/bin/apt-get" <<SH
#!/usr/bin/env bash
echo "\$*" >> "$fake/calls"
if [[ -e "$fake/lock" ]]; then
  left=\$(cat "$fake/lock")
  if [[ "\$left" == forever || "\$left" -gt 0 ]]; then
    [[ "\$left" == forever ]] || echo \$((left - 1)) > "$fake/lock"
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2
    exit 100
  fi
fi
if [[ -e "$fake/other-error" ]]; then
  echo "E: Unable to locate package nothing-such" >&2
  exit 100
fi
exit 0
SH
cat > "$fake/bin/sudo" <<'SH'
#!/usr/bin/env bash
exec "$@"
SH
chmod +x "$fake/bin/"*

failures=0
check() {  # check <condition> <case name>
  if ! eval "$1"; then
    echo "FAIL: $2 ($1)"; echo "--- output"; cat "$fake/out"; echo "--- apt-get calls"; cat "$fake/calls" 2>/dev/null
    failures=$((failures + 1))
  fi
}
run() {  # run <lock wait seconds>: install-deps with the stand-ins; its status in $status
  rm -f "$fake/calls"
  PATH="$fake/bin:$PATH" APT_LOCK_WAIT="$1" APT_LOCK_POLL=1 APT_LOCK_FILES="$fake/dpkg-lock" \
    bash "$tools/install-deps" > "$fake/out" 2>&1
  status=$?
}

# The other install ends after two refusals: install-deps waits, then updates and installs.
echo 2 > "$fake/lock"
run 60
rm -f "$fake/lock"
check '[[ $status -eq 0 ]]' "waits for a lock freed in time and succeeds"
check 'grep -q "waiting for it" "$fake/out"' "says that it waits"
check '[[ $(grep -c "update -qq" "$fake/calls") -eq 3 ]]' "asks again while the lock is held"
check 'grep -q -- "-o DPkg::Lock::Timeout=[0-9]* install -y" "$fake/calls"' "installs, with apt's own lock wait"
check 'grep -q "libsdl2-dev" "$fake/calls"' "installs the missing packages"

# The lock stays held: after its wait it fails, naming the cause and the holder.
echo forever > "$fake/lock"
start=$SECONDS
run 2
rm -f "$fake/lock"
check '[[ $status -ne 0 ]]' "fails when the lock stays held"
check '[[ $((SECONDS - start)) -ge 2 ]]' "waited its time before failing"
check 'grep -q "held the package lock for 2 s" "$fake/out"' "says why it failed"
check 'grep -q "held by process 4242" "$fake/out"' "shows who holds the lock"
check '! grep -q "install -y" "$fake/calls"' "does not go on to install"

# Any other failure ends it at once.
touch "$fake/other-error"
start=$SECONDS
run 60
rm -f "$fake/other-error"
check '[[ $status -ne 0 ]]' "fails on another error"
# Well under the 60 s it would wait, with room for a machine busy with other tests.
check '[[ $((SECONDS - start)) -lt 30 ]]' "does not wait on another error"
check 'grep -q "Unable to locate package" "$fake/out"' "shows apt's error"

# A real holder of a lock file (apt itself waits quietly under -qq): the wait is announced
# with the holder's process before apt is asked.
touch "$fake/dpkg-lock"
python3 -c '
import fcntl, sys, time
f = open(sys.argv[1], "w"); fcntl.lockf(f, fcntl.LOCK_EX); print("held", flush=True); time.sleep(60)
' "$fake/dpkg-lock" > "$fake/holder-ready" &
holder=$!
# Python may start slowly on a busy machine: wait up to 30 s for the lock to be held.
for _ in $(seq 300); do grep -q held "$fake/holder-ready" 2>/dev/null && break; sleep 0.1; done
run 60
kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null
check '[[ $status -eq 0 ]]' "goes on once apt has its lock"
check 'grep -q "(process $holder (python3)) holds the package lock; waiting" "$fake/out"' "names the process holding the lock"

if [[ $failures -gt 0 ]]; then echo "$failures failure(s)"; exit 1; fi
echo "install-deps lock cases pass"
