#!/bin/sh
# docs/packaging.md's recipe for a board's screen, as it is written there: its
# loop and its .profile line read as sh; its getty drop-in, beside Debian's own
# getty@.service, passes systemd-analyze verify, clears the screen and prints
# neither /etc/issue nor a login line (agetty(8)); the user's login is hushed; and
# the loop, in a tmux pane that already holds what a boot and a login wrote,
# clears it before each run, the first too, in the console's own colours.
#   check-board-recipe.sh SOURCE_DIR WORK_DIR
set -u
source_dir=$1
work=$2
. "$(dirname "$0")/../support/expect.sh"
for tool in tmux:tmux systemd-analyze:systemd; do
    command -v "${tool%%:*}" >/dev/null || { echo "FAILED: ${tool%%:*} is missing: apt-get install ${tool#*:}"; exit 1; }
done
getty_unit=/lib/systemd/system/getty@.service
[ -e "$getty_unit" ] || { echo "FAILED: $getty_unit is missing: apt-get install systemd"; exit 1; }
rm -rf "$work"
mkdir -p "$work/blocks" "$work/bin" "$work/units/getty@tty1.service.d" "$work/refused/getty@tty1.service.d"

# The section's fenced blocks, one file each, numbered, without the list's indent.
awk -v dir="$work/blocks" '/^## On a board/ { section = 1; next } /^## / { section = 0 }
    section && /^ *```/ { if (fence) fence = 0; else { fence = 1; count += 1 }; next }
    section && fence { sub(/^   /, ""); print > (dir "/" count) }' "$source_dir/docs/packaging.md"
block() { grep -l -e "$1" "$work"/blocks/* 2>/dev/null | head -1; }
loop=$(block '^#!/bin/sh')
profile=$(block 'exec entrevers-loop')
dropin=$(block '^\[Service\]')
user=$(block 'useradd')
expect "the recipe holds a loop, a .profile line, a getty drop-in and the user ($loop, $profile, $dropin, $user)" \
    "[ -n '$loop' ] && [ -n '$profile' ] && [ -n '$dropin' ] && [ -n '$user' ]"
[ "$failures" -eq 0 ] || exit "$failures"

expect "the loop reads as sh" "sh -n '$loop'"
expect "the .profile line reads as sh" "sh -n '$profile'"
expect "the user's login is hushed: no message of the day, no last login" "grep -q '^touch /home/show/.hushlogin$' '$user'"

# The drop-in beside Debian's own unit; a copy without its empty ExecStart=, which
# systemd must refuse, shows that the drop-in is read at all.
cp "$getty_unit" "$work/units/" && cp "$getty_unit" "$work/refused/"
cp "$dropin" "$work/units/getty@tty1.service.d/autologin.conf"
grep -v '^ExecStart=$' "$dropin" >"$work/refused/getty@tty1.service.d/autologin.conf"
expect "systemd-analyze verify reads the drop-in: without its empty ExecStart=, it refuses the unit" \
    "! systemd-analyze verify '$work/refused/getty@tty1.service' >'$work/refused.log' 2>&1"
expect "the drop-in passes systemd-analyze verify" \
    "systemd-analyze verify '$work/units/getty@tty1.service' >'$work/units.log' 2>&1 || { cat '$work/units.log'; false; }"
getty=$(sed -n 's/^ExecStart=-//p' "$dropin")
has() { case " $getty " in *" $1 "*) return 0 ;; esac; return 1; }
expect "the getty logs show in, clears the screen, and writes neither /etc/issue nor a login line ($getty)" \
    "has '--autologin show' && ! has --noclear && has --noissue && has --skip-login"

# The loop around a stand-in that writes a line and leaves the console blue, as the
# program does, and a pause of 1 s between runs for the recipe's 10 s: what is
# judged is what each run starts on.
cat >"$work/bin/entrevers" <<EOF
#!/bin/sh
runs=\$(( \$(cat '$work/runs' 2>/dev/null || echo 0) + 1 ))
echo \$runs >'$work/runs'
printf 'run %s\n\033[34m' "\$runs"
EOF
printf '#!/bin/sh\nexec /bin/sleep 1\n' >"$work/bin/sleep"
chmod 755 "$work/bin/entrevers" "$work/bin/sleep"
server=entrevers-recipe-$$
tmux -L "$server" new-session -d -s board -x 80 -y 24 \
    "printf '[    1.234567] a boot message\nLast login: on tty1\n'; PATH='$work/bin':\$PATH; export PATH; sh '$loop'"
# Returns once the pane shows the line `run N`, wherever it is, within 10 s.
until_run() {
    for _ in $(seq 100); do
        tmux -L "$server" capture-pane -p -t board | grep -qx "run $1" && return 0
        sleep 0.1
    done
    return 1
}
until_run 1
tmux -L "$server" capture-pane -p -t board >"$work/first-run"
until_run 2
tmux -L "$server" capture-pane -p -e -t board >"$work/second-run"
tmux -L "$server" kill-server
expect "the first run starts on an empty screen: nothing above it, nothing left below ($(tr '\n' '|' <"$work/first-run"))" \
    "[ \"\$(grep -c . '$work/first-run')\" -eq 1 ] && [ \"\$(head -1 '$work/first-run')\" = 'run 1' ]"
expect "the second run starts on an empty screen, in the console's own colours ($(tr '\n\033' '|^' <"$work/second-run"))" \
    "[ \"\$(grep -c . '$work/second-run')\" -eq 1 ] && [ \"\$(head -1 '$work/second-run')\" = 'run 2' ]"
exit "$failures"
