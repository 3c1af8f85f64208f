# Where the jalv runs keep JACK's shared memory; sourced, not run.
#
# JACK keeps its servers' and clients' shared memory in /dev/shm, and there too JACK's metadata database,
# jack_db-<uid>, which every JACK server and client of the user opens as it starts and keeps open. A JACK server
# that ends removes the database, although another server of the user still has it open: that server's
# properties are gone for its new clients. A run keeps JACK's shared memory in a /dev/shm of its own wherever it
# can have a mount namespace: as root, or as another user inside a user namespace of its own, where the kernel
# allows it.

# The options of unshare that give a process a /dev/shm of its own; fails where none does here.
private_shm_options()
{
    local options
    for options in -m -rm; do
        if unshare "$options" mount -t tmpfs tmpfs /dev/shm 2>/dev/null; then
            echo "$options"
            return 0
        fi
    done
    return 1
}

# Runs the script that sources this file again with its arguments in a /dev/shm of its own, mounted empty, unless it
# already runs in one; a run that cannot have one here is skipped (77).
enter_private_shm()
{
    if [ -z "${KEL2_RUN_SHM:-}" ]; then
        local options
        options=$(private_shm_options) || { echo "SKIP: the run cannot have a /dev/shm of its own"; exit 77; }
        KEL2_RUN_SHM=own exec unshare "$options" "$BASH" "${BASH_SOURCE[-1]}" "$@"
    fi
    mount -t tmpfs -o mode=1777 tmpfs /dev/shm
}

# The processes, as "pid (name)", that have a file of the user's JACK metadata database in this /dev/shm open. A
# file is told by its device and inode, not by its name, which a file in another mount namespace's /dev/shm has
# too.
metadata_holders()
{
    local metadata files
    metadata=/dev/shm/jack_db-$(id -u)
    files=$(stat -c '%d:%i' "$metadata"/* 2>/dev/null) || return 0
    { find /proc/[0-9]*/fd -lname "$metadata/*" -exec stat -L -c '%d:%i %n' {} + 2>/dev/null || true; } |
        awk -v files="$files" 'BEGIN { split(files, f, "\n"); for (i in f) ours[f[i]] }
                               $1 in ours { split($2, path, "/"); print path[3] }' | sort -un |
        while read -r pid; do
            echo "$pid ($(cat "/proc/$pid/comm" 2>/dev/null))"
        done
}

# A run in the machine's /dev/shm while JACK of the user runs there would take the user's metadata away as its
# server ends: it skips (exit 77), saying why it has no /dev/shm of its own.
skip_beside_user_jack()
{
    local holders
    holders=$(metadata_holders | paste -sd ' ')
    [ -n "$holders" ] || return 0
    echo "SKIP: $1, and JACK of this user runs there with its metadata database /dev/shm/jack_db-$(id -u)" \
        "open ($holders): the run's JACK server would remove the database as it ends"
    exit 77
}
