#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// A folder's path where a signal handler reads it: written before it is held, and kept while it is.
struct FolderSlot
{
    std::atomic<bool> taken { false }, held { false };
    char path[PATH_MAX];
};

// The handler reads the flags; an atomic that locks would not be safe there.
static_assert (std::atomic<bool>::is_always_lock_free);

// A folder that goes where a hangup, an interrupt or a termination signal ends the process, as it goes with its owner
// where the process ends otherwise: a test tool run by hand and killed leaves nothing in the temporary folder. The
// handler may interrupt any code of any thread, so it reads only paths written out before and calls only what is
// safe in a signal handler: rm in a child of its own, then the signal again, now with its default action. A signal the
// process was started ignoring stays ignored, and a child the process forked ends by it as it would have.
class RemovedOnSignal
{
public:
    RemovedOnSignal() = default;
    ~RemovedOnSignal()
    {
        if (slot != nullptr)
        {
            slot->held.store (false);
            slot->taken.store (false);
        }
    }

    void hold (const juce::File& folder)
    {
        const auto path = folder.getFullPathName();
        if ((size_t) path.getNumBytesAsUTF8() >= sizeof (FolderSlot::path))
            throw std::runtime_error ("a path too long to remove on a signal: " + path.toStdString());

        installHandler();
        for (auto& s : slots)
            if (auto expected = false; s.taken.compare_exchange_strong (expected, true))
            {
                std::strcpy (s.path, path.toRawUTF8());
                s.held.store (true);
                slot = &s;
                return;
            }
        throw std::runtime_error ("more folders to remove on a signal than the handler holds");
    }

private:
    // The process's own private homes at once: its run's and a test's.
    static constexpr size_t maxFolders = 4;
    static constexpr int signalsHandled[] = { SIGHUP, SIGINT, SIGTERM };
    static constexpr const char* rm = "/bin/rm";
    static constexpr size_t rmOptions = 3;
    // What a shell's child exits with where its command cannot run.
    static constexpr int cannotRun = 127;

    static inline std::array<FolderSlot, maxFolders> slots;
    static inline pid_t owner = 0;

    static void installHandler()
    {
        static std::once_flag installed;
        std::call_once (installed,
                        []
                        {
                            owner = getpid();
                            for (const auto signal : signalsHandled)
                            {
                                struct sigaction action = {};
                                if (sigaction (signal, nullptr, &action) != 0 || action.sa_handler != SIG_DFL)
                                    continue;
                                action.sa_handler = removeAndEnd;
                                action.sa_flags = (int) SA_RESETHAND;
                                sigemptyset (&action.sa_mask);
                                sigaction (signal, &action, nullptr);
                            }
                        });
    }

    static void removeAndEnd (int signal)
    {
        if (getpid() == owner)
        {
            const char* arguments[rmOptions + maxFolders + 1] = { "rm", "-rf", "--" };
            auto count = rmOptions;
            for (const auto& s : slots)
                if (s.held.load())
                    arguments[count++] = s.path;
            arguments[count] = nullptr;

            if (count > rmOptions)
            {
                // _Fork, unlike fork, runs no handlers registered with pthread_atfork, and is safe here.
                if (const auto child = _Fork(); child == 0)
                {
                    char* const noEnvironment[] = { nullptr };
                    execve (rm, const_cast<char* const*> (arguments), noEnvironment);
                    _exit (cannotRun);
                }
                else if (child > 0)
                {
                    while (waitpid (child, nullptr, 0) < 0 && errno == EINTR)
                    {
                    }
                }
            }
        }
        raise (signal);
    }

    FolderSlot* slot = nullptr;

    JUCE_DECLARE_NON_COPYABLE (RemovedOnSignal)
};
