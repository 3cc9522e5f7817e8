#!/usr/bin/env bash
# The completion script in bash: for each command line of the table below, the words are set
# as bash sets them (COMP_WORDS, COMP_CWORD), the completion function is called, and what it
# offers (COMPREPLY, in any order) must be the completions expected. The program is the one
# built; the data sets are the small ones of test_support.sh, with names that need quoting.
#
#   completion/completion_test.sh PROGRAM COMPLETION_SCRIPT
set -uo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
script=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zem56-completion-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

. "$(dirname "$0")/test_support.sh"
zem56_completion_fixture "$scratch"

# A program whose help has a job and options that the built one has not: the completion knows
# what the help it finds says.
cat >"$scratch/later-zem56" <<'EOF'
#!/bin/sh
case "$*" in
  --help)
    printf 'Usage: zem56\n       zem56 merge A B\n       zem56 convert INPUT\n'
    printf '       zem56 convert --log FILE INPUT\n' ;;
  "convert --help")
    printf 'Usage: zem56 convert [--format csv|tsv] INPUT [-o FILE]\n'
    printf '       zem56 convert --format csv|tsv --log FILE\n'
    printf '                     INPUT [-o FILE]\n\n'
    printf '      --format csv|tsv  the table format\n'
    printf '      --log FILE        where the log goes\n'
    printf '      --no-header       no header line\n'
    printf '  -o, --output FILE     the file to write\n' ;;
esac
EOF
chmod +x "$scratch/later-zem56"

# Programs that do not answer: one whose lists never come (a data set on a file that blocks),
# one whose help never comes either. The completion waits about a second for each call.
cat >"$scratch/stuck-list-zem56" <<EOF
#!/bin/sh
case "\$1" in
  list) exec sleep 60 ;;
esac
exec "$program" "\$@"
EOF
cat >"$scratch/stuck-zem56" <<'EOF'
#!/bin/sh
exec sleep 60
EOF
chmod +x "$scratch/stuck-list-zem56" "$scratch/stuck-zem56"

# Splits a command line as bash does for completion: words at blanks outside quotes, quotes
# and backslashes kept, '=' a word of its own, an empty last word after a final blank. The
# cursor is at the end, or after the word that a '|' ends. Sets words and cword.
split_line() {
  local line=$1 i char quote= word= started=
  words=() cword=
  for ((i = 0; i < ${#line}; i++)); do
    char=${line:i:1}
    if [ -z "$quote" ]; then
      case $char in
        ' ')
          [ -n "$started" ] && words+=("$word")
          word= started=
          continue
          ;;
        '|')
          cword=${#words[@]}
          continue
          ;;
        =)
          [ -n "$started" ] && words+=("$word")
          words+=(=)
          word= started=
          continue
          ;;
        \\)
          i=$((i + 1))
          char+=${line:i:1}
          ;;
        \' | \") quote=$char ;;
      esac
    elif [ "$char" = "$quote" ]; then
      quote=
    fi
    word+=$char started=1
  done
  if [ -n "$started" ] || [ "${line: -1}" = ' ' ]; then words+=("$word"); fi
  [ -n "$cword" ] || cword=$((${#words[@]} - 1))
}

# Each case: the folder it runs in (after @ the locale, else C.UTF-8), the command line, and
# after => the completions, separated by ' ; ' in any order or by ' < ' in the order offered
# (none: nothing after =>). "zem56" stands for the program. No case may write to standard
# error, and none may take long (a case is stopped after 10 seconds).
cases=$(
  cat <<'EOF'
data   zem56  => convert ; list ; subset
data   zem56 li => list
data   zem56 -- => --dir ; --help ; --version
.      zem56 -d o => other
.      zem56 --dir=o => other
.      zem56 -d other  =>
data   zem56 list  => countries ; variables ; years
data   zem56 list y => years
data   zem56 list years  =>
data   zem56 list - => --count ; --countries ; --dir ; --help ; --variables ; --years ; -c ; -d ; -h ; -v ; -y
data   zem56 list countries -c ge => Georgia ; Germany
data   zem56 list countries --count -c 'Korea, R => Korea, Rep.
data   zem56 list years -y 1990- => 1990-1990 ; 1990-1991
data   zem56 list variables -d ../other -v  => LABOR ; all
data   zem56 list countries -c Germany  =>
data   zem56 subset --co => --countries
data   zem56 subset --h => --header ; --help
data   zem56 convert --s => --separator
data   zem56 subset -c  => 'Costa Rica' < 'Cote d'\''Ivoire' < Georgia < Germany < 'Korea, Rep.' < all
data   zem56 subset -c ge => Georgia ; Germany
data   zem56 subset -c K => 'Korea, Rep.'
data   zem56 subset --countries G => Georgia ; Germany
data   zem56 subset --coun G => Georgia ; Germany
data   zem56 subset --countries=Ger => Germany
data   zem56 subset -c 13 => 130 ; 131
data   zem56 subset -c al => all
data   zem56 subset -c Germany,al =>
data   zem56 subset -c Germany,co => Germany,'Costa Rica' ; Germany,'Cote d'\''Ivoire'
data   zem56 subset -c Germany,14,Geo => Germany,14,Georgia
data   zem56 subset -c 'Korea, Rep.',Germ => 'Korea, Rep.',Germany
data   zem56 subset -c Costa\ R => 'Costa Rica'
data   zem56 subset -c 'Korea, R => Korea, Rep.
data   zem56 subset -c "Cote => Cote d'Ivoire
data   zem56 subset -c Germany,'Korea, R => Korea, Rep.
data   zem56 subset -c Nowhere =>
data   zem56 subset -y  => 1990 ; 1991 ; all
data   zem56 subset -y 1990- => 1990-1990 ; 1990-1991
data   zem56 subset -y 1990,1991-1990,199 => 1990,1991-1990,1990 ; 1990,1991-1990,1991
negative zem56 subset -y - => -1 ; -2
negative zem56 subset -y -2- => -2--1 ; -2--2 ; -2-0
negative zem56 subset -y -2-- => -2--1 ; -2--2
negative zem56 subset -y 0,- => 0,-1 ; 0,-2
data   zem56 subset -v gdp => GDPGR ; GDPPC
data   zem56 subset -v pop,GDPP => pop,GDPPC
data   zem56 subset -c Germany -v POP -y 1990 --header -v  => 'EXP[*]' ; GDPGR ; GDPPC ; POP ; all
data   zem56 subset -v POP,e => POP,'EXP[*]'
backslash zem56 subset -v a => 'A\\[*]' ; 'A\b' ; all
data   zem56 subset -d ../other -c T => 'Trinidad & Tob' ; Tunisia
data   zem56 subset -c T| -d ../other => 'Trinidad & Tob' ; Tunisia
data   zem56 subset --dir=../other -v  => LABOR ; all
data   zem56 subset -d ../nowhere -c  => all
.      zem56 subset -c  => all
.      zem56 list -d o => other
.      zem56 subset --dir d => data
data   zem56 subset -o s => subsets
data   zem56 subset -o n => notes file.txt
data   zem56 subset -o subsets/ => subsets/a.asc
data   zem56 subset --header  =>
data   zem56 convert z => zem56.asc
data   zem56 convert zem56.asc  =>
data   zem56 convert --separator  => spaces ; spaces=1 ; spaces=2 ; spaces=3 ; spaces=4 ; spaces=5 ; spaces=6 ; spaces=7 ; tab
data   zem56 convert --separator t => tab
data   zem56 convert --separator=t => tab
data   zem56 convert --separator spaces=  => 1 ; 2 ; 3 ; 4 ; 5 ; 6 ; 7
data   zem56 convert --sep=spaces=6 => 6
data   zem56 convert --quotes n => none
data   zem56 convert --missing  =>
data   zem56 convert -o zem56.asc Z => ZEM56.IDX
data   zem56 convert -- - =>
data   later-zem56  => convert ; merge
data   later-zem56 convert -- => --format ; --log ; --no-header ; --output
data   later-zem56 convert --format  => csv ; tsv
data   later-zem56 convert --log n => notes file.txt
data   later-zem56 convert n => notes file.txt
data   later-zem56 convert zem56.asc  =>
data   stuck-list-zem56 subset -c  => all
data   stuck-list-zem56 subset -c Ger =>
data   stuck-zem56 subset -c  =>
data   stuck-zem56 li =>
hostile zem56 subset -c  => 'Côte d'\''Ivoire' < 'Korea, Rep.' < 'Line\nfeed' < Romania < Russia < 'Tab\there' < all < 'x\x1B[[]2Jy'
hostile zem56 subset -c cô => 'Côte d'\''Ivoire'
hostile zem56 subset -c "T => Tab\there
hostile zem56 subset -c L => 'Line\nfeed'
hostile zem56 subset -c Romania,x => Romania,'x\x1B[[]2Jy'
hostile@C zem56 subset -c C => 'C\x93te d'\''Ivoire'
hostile@C zem56 subset -c 'C\x93 => C\x93te d'Ivoire
hostile zem56 subset -c 'Korea, R => Korea, Rep. < Korea, Romania < Korea, Russia
hostile zem56 subset -c "Korea,  Ru => Korea,  Russia
hostile zem56 subset -c Korea,\ Ro => Korea,\ Romania
hostile zem56 subset -c $' =>
hostile zem56 subset -c $'Kor =>
hostile zem56 subset -c Romania,$'Ru =>
hostile zem56 subset -c "$(echo K)" =>
hostile zem56 subset -c `echo =>
hostile zem56 subset -c 'x$'Ko =>
EOF
)

failures=0
while IFS= read -r case; do
  folder=${case%% *}
  line=${case#"$folder"}
  locale=C.UTF-8
  [[ $folder == *@* ]] && locale=${folder#*@} folder=${folder%@*}
  line=${line#"${line%%[! ]*}"}
  expected=${line#*=>}
  expected=${expected# }
  line=${line%%=>*}
  split_line "${line% }"
  if [ "${words[0]}" = zem56 ]; then words[0]=$program; else words[0]=$scratch/${words[0]}; fi
  # In a bash of its own, so that the locale is the case's from the start and a completion
  # that hangs is stopped.
  (
    cd "$scratch/$folder" && export LC_ALL=$locale &&
      timeout 10 bash -c '. "$1"; eval "COMP_WORDS=($2)"; COMP_CWORD=$3; COMPREPLY=()
        _zem56 && printf "%s\n" "${COMPREPLY[@]}"' _ "$script" "${words[*]@Q}" "$cword"
  ) >"$scratch/offered" 2>"$scratch/errors"
  status=$?
  if [[ $expected == *" < "* ]]; then
    offered=$(sed '/^$/d' "$scratch/offered" | paste -sd '<' | sed 's/</ < /g')
  else
    offered=$(LC_ALL=C sort "$scratch/offered" | sed '/^$/d' | paste -sd ';' | sed 's/;/ ; /g')
  fi
  zem56_expect "in $folder/: $line" "$expected" "$offered"
  zem56_expect "in $folder/: $line: status" 0 "$status"
  zem56_expect "in $folder/: $line: standard error" "" "$(cat "$scratch/errors")"
done <<<"$cases"
count=$(wc -l <<<"$cases")
echo "$((count - failures)) of $count command lines complete as expected"
[ "$failures" = 0 ]
