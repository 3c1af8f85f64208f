# Helpers for the scripts that start processes and wait for them; sourced, not run.

# Whether a process runs; one that ended is a zombie until it is waited for, and a zombie holds nothing any more.
running()
{
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}

ended()
{
    ! running "$1"
}

# Waits up to a number of tenths of a second for a condition to hold; fails when it never does.
within()
{
    local tenths=$1
    shift
    until "$@"; do
        [ "$tenths" -gt 0 ] || return 1
        tenths=$((tenths - 1))
        sleep 0.1
    done
}
