# A build folder that a clone carries along when it is moved or copied: CMake's cache in it
# names the folders it was made for, and CMake stops on it in any other place. Such a cache
# is dropped, with one line saying so, and CMake configures the folder anew; the build then
# redoes what the new paths change. Files in the build folder that CMake did not make (the
# files written in build/try/) stay.
#
# Sourced by run.sh, test.sh and fuzz/run.sh:   zem56_build_folder SOURCE_FOLDER BUILD_FOLDER

zem56_build_folder() {
  local source=$1 build=$2 cache=$2/CMakeCache.txt made_for made_in
  [ -f "$cache" ] || return 0
  made_for=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
  made_in=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$cache")
  # The same folders (the same files, whatever the path), as CMake compares them.
  if [ -n "$made_for" ] && [ "$made_for" -ef "$source" ] &&
     [ -n "$made_in" ] && [ "$made_in" -ef "$build" ]; then
    return 0
  fi
  echo "zem56: $build was made for the sources in $made_for; configuring it anew for $source" >&2
  rm -rf "$cache" "$build/CMakeFiles"
}
