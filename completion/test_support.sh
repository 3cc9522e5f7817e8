# What the completion tests share: the data sets they complete from (small, in the index
# file's fixed-width fields, with country names that need quoting on a command line), and the
# check of one case against what was expected.
#
# Sourced by completion_test.sh and readline_test.sh:   zem56_completion_fixture FOLDER,
# zem56_expect CASE EXPECTED GOT

# A data set in folder $1 with the years from $2 to $3, the variables in $4 and the countries
# that follow as code and name, in the index file's fixed-width fields.
write_data_set() {
  local folder=$1 first=$2 last=$3 variables countries=("${@:5}") i year line=0
  read -ra variables <<<"$4"
  mkdir -p "$folder"
  {
    printf '%d %d %d %d' $((${#countries[@]} / 2)) ${#variables[@]} $((last - first + 1)) "$first"
    printf '%3s%-14s' "${countries[@]}"
    printf '%-6s' "${variables[@]}"
    printf '\r\n'
  } >"$folder/ZEM56.IDX"
  for ((i = 1; i < ${#countries[@]}; i += 2)); do
    for ((year = first; year <= last; year++)); do
      line=$((line + 1))
      printf '%5d  "%s"  %d' "$line" "${countries[i]}" "$year"
      printf '  %d.0' "${!variables[@]}"
      printf '\r\n'
    done
  done >"$folder/zem56.asc"
}

# In folder $1: the data set data/ (with a folder and a file name holding a blank beside it,
# and a variable whose name would be a pattern), the data set other/, negative/, whose years
# begin before 0, backslash/, whose variables hold a backslash, and hostile/.
zem56_completion_fixture() {
  write_data_set "$1/data" 1990 1991 "POP GDPPC GDPGR EXP*" \
    2 "Korea, Rep." 14 "Costa Rica" 27 "Cote d'Ivoire" 130 Germany 131 Georgia
  write_data_set "$1/other" 2000 2000 "LABOR" 24 "Trinidad & Tob" 25 Tunisia
  write_data_set "$1/negative" -2 0 "POP" 5 Chad
  write_data_set "$1/backslash" 1990 1990 'A\* A\b' 3 Mali
  # Names that break a list or a terminal unless shown with care: a code page 437 letter
  # (0x93, o with a circumflex), a tab, a line feed, an escape sequence; two that share their
  # start with one holding a comma.
  write_data_set "$1/hostile" 1990 1990 "POP" 4 $'C\x93te d\'Ivoire' 5 $'Tab\there' \
    6 $'Line\nfeed' 7 $'x\e[2Jy' 2 "Korea, Rep." 3 "Romania" 8 "Russia"
  mkdir "$1/data/subsets"
  touch "$1/data/subsets/a.asc" "$1/data/notes file.txt"
}

# Counts a failure in failures and shows it when GOT ($3) is not EXPECTED ($2) for CASE ($1).
zem56_expect() {
  [ "$3" = "$2" ] && return 0
  echo "FAIL: $1"
  echo "  expected: $2"
  echo "  got:      $3"
  failures=$((failures + 1))
}
