/*
 * Opens a folder or link with the system's opener. On Linux and BSD the program is found on PATH
 * here and argv is built before forking; the child starts a new session and forks a grandchild
 * that runs the program with the standard streams on /dev/null and every descriptor above 3
 * closed, while the child exits at once and is reaped here, so nobody in the host waits for the
 * program. A close-on-exec pipe carries the errno back when exec fails. Other platforms hand the
 * target to JUCE's process and browser launchers.
 */
#include "editor/OrvSystemOpener.h"

#if JUCE_LINUX || JUCE_BSD
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// Only absolute PATH entries are tried, so an empty or relative entry never means the current
// folder; the first executable regular file found wins.
juce::String findOnPath (const juce::String& program)
{
    for (const auto& folder :
         juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
    {
        const auto candidate =
            juce::File::isAbsolutePath (folder) ? juce::File (folder).getChildFile (program) : juce::File();

        if (candidate.existsAsFile() && access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate.getFullPathName();
    }

    return {};
}

// Uses close_range when the headers define it and the call succeeds, otherwise closes each
// descriptor below openMax one by one; both only make system calls, so they may run in the forked
// child.
void closeDescriptorsFrom (int first, int openMax)
{
#ifdef SYS_close_range
    if (syscall (SYS_close_range, (unsigned int) first, ~0u, 0u) == 0)
        return;
#endif

    for (int fd = first; fd < openMax; ++fd)
        close (fd);
}

// Everything the children need is made before the fork: between fork and exec a child of a threaded
// process may only make async-signal-safe calls.
bool launchDetached (const juce::StringArray& command)
{
    // No program on PATH means no fork at all.
    const auto program = findOnPath (command[0]);

    if (program.isEmpty())
        return false;

    // argv points into these strings, so both vectors must stay alive until execve; the forked
    // processes get their own copies of this memory.
    std::vector<std::string> arguments;

    for (const auto& argument : command)
        arguments.push_back (argument.toStdString());

    std::vector<char*> argv;

    for (auto& argument : arguments)
        argv.push_back (argument.data());

    argv.push_back (nullptr);
    const auto path = program.toStdString();

    rlimit limit {};
    // The soft descriptor limit bounds the fallback close loop, capped at 2^20 (1048576), with
    // 65536 when the limit is unlimited or cannot be read.
    const auto openMax = getrlimit (RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        ? (int) juce::jmin ((rlim_t) 1 << 20, limit.rlim_cur)
        : 65536;

    // The grandchild writes its errno here when exec fails; a successful exec closes the pipe.
    int status[2];

    // Both ends are close-on-exec, so no program started elsewhere in the host inherits them.
    if (pipe2 (status, O_CLOEXEC) != 0)
        return false;

    const auto child = fork();

    if (child == 0)
    {
        // A session of its own detaches the program from the host's terminal and process group.
        setsid();

        if (fork() == 0)
        {
            // The mask is inherited from the thread that forked; clearing it starts the program
            // with no blocked signals.
            sigset_t none;
            sigemptyset (&none);
            sigprocmask (SIG_SETMASK, &none, nullptr);

            // The status pipe is kept past the others; it closes itself on exec.
            const auto keep = dup2 (status[1], 3);
            // dup2 clears close-on-exec on the copy, so it is set again; a successful exec then
            // closes the pipe and the parent reads end-of-file.
            fcntl (keep, F_SETFD, FD_CLOEXEC);
            const auto devNull = open ("/dev/null", O_RDWR);

            for (int fd = 0; fd < 3; ++fd)
                dup2 (devNull, fd);

            // Descriptors 0 to 3 stay: the three on /dev/null and the status pipe.
            closeDescriptorsFrom (4, openMax);

            execve (path.c_str(), argv.data(), environ);
            // errno is taken at once, before any other call can change it; _exit skips the host's
            // exit handlers and buffered output.
            const auto error = errno;
            [[maybe_unused]] const auto written = write (keep, &error, sizeof (error));
            _exit (127);
        }

        // The middle child exits right away so the waitpid below returns quickly.
        _exit (0);
    }

    // The parent's write end is closed so the read below sees end-of-file once the grandchild has
    // exec'd or exited.
    close (status[1]);

    if (child < 0)
    {
        close (status[0]);
        return false;
    }

    int childStatus = 0;

    // Retried only when interrupted by a signal.
    while (waitpid (child, &childStatus, 0) < 0 && errno == EINTR)
    {
    }

    int execError = 0;
    ssize_t got = 0;

    // Blocks until the grandchild execs or exits: 0 bytes means the exec closed the pipe, a
    // positive count means an errno was written.
    while ((got = read (status[0], &execError, sizeof (execError))) < 0 && errno == EINTR)
    {
    }

    close (status[0]);
    // Success needs both the end-of-file and a middle child that exited with status 0.
    return got == 0 && WIFEXITED (childStatus) && WEXITSTATUS (childStatus) == 0;
}
}
#endif

// The target is passed as a separate argument, never joined into a command line.
juce::StringArray OrvSystemOpener::commandFor (const juce::String& target) { return { "xdg-open", target }; }

// An empty target opens nothing. Off Linux and BSD, an absolute path is started as a file and
// anything else is treated as a URL.
bool OrvSystemOpener::open (const juce::String& target)
{
    if (target.isEmpty())
        return false;

#if JUCE_LINUX || JUCE_BSD
    return launchDetached (commandFor (target));
#else
    if (juce::File::isAbsolutePath (target))
        return juce::File (target).startAsProcess();

    return juce::URL (target).launchInDefaultBrowser();
#endif
}

// A relative or empty setting is notSet; a path that is not an existing folder is notFound; only
// then is the opener run.
OrvSystemOpener::FolderOpening OrvSystemOpener::openFolder (const juce::String& folderSetting)
{
    if (! juce::File::isAbsolutePath (folderSetting))
        return FolderOpening::notSet;

    const juce::File folder (folderSetting);

    if (! folder.isDirectory())
        return FolderOpening::notFound;

    return open (folder.getFullPathName()) ? FolderOpening::opened : FolderOpening::failed;
}
