# Sourced by the tests' scripts once they define cleanup: it runs however the script ends, and a signal ends the
# script with the shell's exit code for that signal.
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP
