# Says in one line which Debian package is missing, instead of a page of CMake errors, and
# which script installs it: ./test.sh, unless another is named after what it is for.
function(zem56_require_package found_var debian_package what)
  if(NOT ${found_var})
    set(script ./test.sh)
    if(ARGC GREATER 3)
      set(script ${ARGV3})
    endif()
    # Not "sudo ...": a root shell in a new container has no sudo.
    message(FATAL_ERROR "Missing Debian package '${debian_package}' (${what}): ${script} "
                        "installs every missing package, or as root: "
                        "apt-get update && apt-get install -y ${debian_package}")
  endif()
endfunction()
