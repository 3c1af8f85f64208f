/* A JACK client that locates the rolling transport at given frames, as jack_transport's locate does, but in the
   cycle in which the transport reaches them, so that a locate a few cycles back lands the same in every run.
   Usage: kel2_jack_locate TO AT [TO AT ...]: once the transport rolls at frame AT or later, it is located to
   frame TO; each pair in turn. For each locate it writes, once the transport rolls on,
   "stood at <frame> after <frame the transport had rolled on to> for <cycles> periods". Ends on SIGINT or
   SIGTERM. */
#include <jack/jack.h>
#include <jack/transport.h>

#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

enum
{
    maxLocates = 8
};

static jack_nframes_t targets[maxLocates], triggers[maxLocates];
static int locateCount;

static jack_nframes_t stoodAt[maxLocates], ranOnTo[maxLocates];
static int periods[maxLocates];
static atomic_int requested, stands;
static jack_client_t* client;
static jack_nframes_t rolledOnTo;
static int standing;
static volatile sig_atomic_t ending;

static int process (jack_nframes_t frames, void* arg)
{
    (void) arg;
    jack_position_t position;
    const jack_transport_state_t state = jack_transport_query (client, &position);
    const int done = atomic_load (&requested), stood = atomic_load (&stands);

    if (state != JackTransportRolling)
    {
        // A stand for the locate asked for: where the transport stands, and where it had rolled on to.
        if (stood < done && standing++ == 0)
        {
            stoodAt[stood] = position.frame;
            ranOnTo[stood] = rolledOnTo;
        }
        return 0;
    }

    if (standing > 0)
    {
        periods[stood] = standing;
        standing = 0;
        rolledOnTo = position.frame + frames;
        atomic_store (&stands, stood + 1);
        return 0;
    }

    if (done < locateCount && done == stood && position.frame >= triggers[done])
    {
        jack_transport_locate (client, targets[done]);
        atomic_store (&requested, done + 1);
    }
    rolledOnTo = position.frame + frames;
    return 0;
}

static void end (int signal)
{
    (void) signal;
    ending = 1;
}

int main (int argc, char** argv)
{
    if (argc < 3 || argc % 2 != 1 || argc - 1 > 2 * maxLocates)
    {
        fprintf (stderr, "usage: %s TO AT [TO AT ...]\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; i += 2)
    {
        targets[locateCount] = (jack_nframes_t) strtoul (argv[i], NULL, 10);
        triggers[locateCount] = (jack_nframes_t) strtoul (argv[i + 1], NULL, 10);
        ++locateCount;
    }

    signal (SIGINT, end);
    signal (SIGTERM, end);

    client = jack_client_open ("kel2-locate", JackNoStartServer, NULL);
    if (client == NULL)
    {
        fprintf (stderr, "no JACK server\n");
        return 1;
    }
    jack_set_process_callback (client, process, NULL);
    if (jack_activate (client) != 0)
    {
        fprintf (stderr, "cannot activate\n");
        jack_client_close (client);
        return 1;
    }

    int written = 0;
    while (! ending)
    {
        for (const int stood = atomic_load (&stands); written < stood; ++written)
            printf ("stood at %u after %u for %d periods\n", stoodAt[written], ranOnTo[written], periods[written]);
        fflush (stdout);
        usleep (10000);
    }

    jack_client_close (client);
    return 0;
}
