#!/usr/bin/env bash
# The completion in an interactive bash in a real terminal (tmux): for each line of the table
# below, the line is typed, Tab pressed once, and the line run; "zem56" then prints the words
# it was given, so the test sees what the shell reads from the completed line. This is what the
# table of completion_test.sh cannot show: how bash inserts what is offered (a quote the user
# opened closed, a word that bash splits at '=').
#
#   completion/readline_test.sh PROGRAM COMPLETION_SCRIPT
set -uo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
script=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
command -v tmux >/dev/null || { echo "no tmux: install the Debian package 'tmux'"; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zem56-readline-XXXXXX")
socket=$scratch/tmux
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$scratch"' EXIT

. "$(dirname "$0")/test_support.sh"
zem56_completion_fixture "$scratch"
# The zem56 on the PATH: the program for what the completion asks of it (its help, its
# lists), else it prints its words, each in brackets.
mkdir "$scratch/bin"
cat >"$scratch/bin/zem56" <<EOF
#!/bin/sh
case "\$1 \${2-}" in
  "list "* | "--help "* | *" --help") exec "$program" "\$@" ;;
esac
printf '[%s]' "\$@"
EOF
chmod +x "$scratch/bin/zem56"

# Each case: the line typed before Tab (and after <Tab> what is typed after it), and after =>
# the words the program gets. All in the data set's folder, in the C locale; each completion is
# the only one, but for --sep=spaces=, whose completions (spaces=1 to spaces=7) have no more in
# common than what is typed, and for 'Korea, R, where Tab completes what the three
# completions have in common.
cases=$(
  cat <<'EOF'
zem56 subset -c Kor => [subset][-c][Korea, Rep.]
zem56 subset -c germany,cos => [subset][-c][germany,Costa Rica]
zem56 subset -c Cote => [subset][-c][Cote d'Ivoire]
zem56 subset -c 'Korea, R => [subset][-c][Korea, Rep.]
zem56 subset -c "Cote => [subset][-c][Cote d'Ivoire]
zem56 subset -c Germany,'Cote => [subset][-c][Germany,Cote d'Ivoire]
zem56 subset -d ../other -c Tri => [subset][-d][../other][-c][Trinidad & Tob]
zem56 subset -y 1990,1991-1990,1991 -v gdpp => [subset][-y][1990,1991-1990,1991][-v][GDPPC]
zem56 subset -v pop,ex => [subset][-v][pop,EXP[*]]
zem56 convert --sep=t => [convert][--sep=tab]
zem56 convert --separator spaces=7 --quotes=n => [convert][--separator][spaces=7][--quotes=none]
zem56 convert --sep=spaces= => [convert][--sep=spaces=]
zem56 subset -o note => [subset][-o][notes file.txt]
zem56 convert subsets/ => [convert][subsets/a.asc]
zem56 subset -d ../hostile -c 'Korea, R<Tab>ussia' => [subset][-d][../hostile][-c][Korea, Russia]
zem56 subset -d ../hostile -c Ta => [subset][-d][../hostile][-c][Tab\there]
zem56 subset -d ../hostile -c "L => [subset][-d][../hostile][-c][Line\nfeed]
zem56 subset -d ../hostile -c C => [subset][-d][../hostile][-c][C\x93te d'Ivoire]
zem56 subset -d ../hostile -c Romania,x => [subset][-d][../hostile][-c][Romania,x\x1B[[]2Jy]
EOF
)

tmux -S "$socket" -f /dev/null new-session -d -x 200 -y 50 -c "$scratch/data" \
  env -i HOME="$scratch" HISTFILE=/dev/null TERM=screen PATH="$scratch/bin:/usr/bin:/bin" \
  bash --norc --noprofile
tmux -S "$socket" send-keys -l ". '$script'; bind 'set bell-style none'"
tmux -S "$socket" send-keys Enter

# The screen and its history, wrapped lines joined.
screen() {
  tmux -S "$socket" capture-pane -p -J -S - 2>/dev/null
}

failures=0 number=0
while IFS= read -r case; do
  number=$((number + 1))
  typed=${case%% => *}
  expected=${case#* => }
  after=
  [[ $typed == *"<Tab>"* ]] && after=${typed#*<Tab>} typed=${typed%%<Tab>*}
  # The end mark is printed as one word but typed as two, so only the output holds it whole.
  tmux -S "$socket" send-keys -l "$typed"
  tmux -S "$socket" send-keys Tab
  [ -n "$after" ] && tmux -S "$socket" send-keys -l "$after"
  tmux -S "$socket" send-keys -l "; echo '<end' '$number>'"
  tmux -S "$socket" send-keys Enter
  got=
  for ((wait = 0; wait < 100; wait++)); do
    got=$(screen | grep -F "<end $number>" | grep -v "echo '<end'" | tail -1)
    [ -n "$got" ] && break
    sleep 0.1
  done
  # A line left unfinished (an open quote) is dropped, so that the next case starts afresh.
  [ -n "$got" ] || tmux -S "$socket" send-keys C-c
  got=${got%"<end $number>"}
  zem56_expect "$typed<Tab>$after" "$expected" "$got"
done <<<"$cases"
if [ "$failures" != 0 ]; then
  echo "The terminal at the end:"
  screen | tail -30
fi
echo "$((number - failures)) of $number command lines complete in bash as expected"
[ "$failures" = 0 ]
