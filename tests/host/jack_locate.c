/* A JACK client that locates the rolling transport at given frames, as jack_transport's locate does, but in the
   cycle in which the transport reaches them, so that a locate a few cycles back lands the same in every run; and
   that may be the transport's timebase master with a tempo map of its own.
   Usage: kel2_jack_locate [--meter BEATS TYPE] [--tempo BPM [FRAME BPM]] [TO AT ...]
   With --tempo it is the timebase master, in 4/4 or the meter --meter gives: the song runs at the first tempo up to
   the transport frame FRAME and at the second from there, each counting notes of the meter's beat as JACK's does,
   and each cycle is given the bar, beat and tick of its frame in that song (ticks of a billionth of a beat, so that
   the beat within the bar is exact to a float's precision). Unlike jack_transport's
   master, whose tempo change retimes the whole timeline from frame 0, the song before the change keeps its beats.
   Once the transport rolls at frame AT or later, it is located to frame TO; each pair in turn. It writes "active"
   once jack_activate has returned, and for each locate, once the transport rolls on,
   "stood at <frame> after <frame the transport had rolled on to> for <cycles> periods".
   It ends at the end of its input, or on SIGINT, SIGTERM or SIGHUP (jack_ending.h). */
#include "jack_ending.h"

#include <jack/jack.h>
#include <jack/transport.h>

#include <math.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum
{
    maxLocates = 16
};

static jack_nframes_t targets[maxLocates], triggers[maxLocates];
static int locateCount;

static jack_nframes_t stoodAt[maxLocates], ranOnTo[maxLocates];
static int periods[maxLocates];
static atomic_int requested, stands;
static jack_client_t* client;
static jack_nframes_t rolledOnTo;
static int standing;

static double firstTempo, secondTempo, beatsPerBar = 4.0, beatType = 4.0;
static jack_nframes_t tempoChange = (jack_nframes_t) -1;
static const double ticksPerBeat = 1.0e9;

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

// The song's position at the cycle's frame, whatever the transport did before.
static void timebase (jack_transport_state_t state, jack_nframes_t frames, jack_position_t* position, int newPosition,
                      void* arg)
{
    (void) state;
    (void) frames;
    (void) newPosition;
    (void) arg;
    // The position JACK hands the master for a locate carries only the frame.
    const double rate = jack_get_sample_rate (client), frame = position->frame;
    double beats, tempo;
    if (position->frame < tempoChange)
    {
        tempo = firstTempo;
        beats = frame * firstTempo / (60.0 * rate);
    }
    else
    {
        tempo = secondTempo;
        beats = tempoChange * firstTempo / (60.0 * rate) + (frame - tempoChange) * secondTempo / (60.0 * rate);
    }
    const double bars = floor (beats / beatsPerBar), wholeBeats = floor (beats);
    position->valid = JackPositionBBT;
    position->beats_per_bar = (float) beatsPerBar;
    position->beat_type = (float) beatType;
    position->ticks_per_beat = ticksPerBeat;
    position->beats_per_minute = tempo;
    position->bar = (int32_t) bars + 1;
    position->beat = (int32_t) (wholeBeats - bars * beatsPerBar) + 1;
    position->tick = (int32_t) floor ((beats - wholeBeats) * ticksPerBeat);
    position->bar_start_tick = bars * beatsPerBar * ticksPerBeat;
}

static int usage (const char* name)
{
    fprintf (stderr, "usage: %s [--meter BEATS TYPE] [--tempo BPM [FRAME BPM]] [TO AT ...]\n", name);
    return 2;
}

int main (int argc, char** argv)
{
    int first = 1, master = 0;
    if (argc > 3 && strcmp (argv[1], "--meter") == 0)
    {
        beatsPerBar = strtod (argv[2], NULL);
        beatType = strtod (argv[3], NULL);
        first = 4;
        if (! (beatsPerBar >= 1.0 && beatType >= 1.0))
            return usage (argv[0]);
    }
    if (argc > first + 1 && strcmp (argv[first], "--tempo") == 0)
    {
        master = 1;
        firstTempo = secondTempo = strtod (argv[first + 1], NULL);
        first += 2;
        if (argc > first + 1 && strchr (argv[first], '-') == NULL)
        {
            tempoChange = (jack_nframes_t) strtoul (argv[first], NULL, 10);
            secondTempo = strtod (argv[first + 1], NULL);
            first += 2;
        }
        if (! (firstTempo > 0.0 && secondTempo > 0.0))
            return usage (argv[0]);
    }
    if ((argc - first) % 2 != 0 || argc - first > 2 * maxLocates)
        return usage (argv[0]);
    for (int i = first; i < argc; i += 2)
    {
        targets[locateCount] = (jack_nframes_t) strtoul (argv[i], NULL, 10);
        triggers[locateCount] = (jack_nframes_t) strtoul (argv[i + 1], NULL, 10);
        ++locateCount;
    }

    const int signals = takeEndingSignals();
    if (signals < 0)
        return 1;

    client = jack_client_open ("kel2-locate", JackNoStartServer, NULL);
    if (client == NULL)
    {
        fprintf (stderr, "no JACK server\n");
        return 1;
    }
    if (jack_set_process_callback (client, process, NULL) != 0
        || (master && jack_set_timebase_callback (client, 0, timebase, NULL) != 0) || jack_activate (client) != 0)
    {
        fprintf (stderr, "cannot become the timebase master or activate\n");
        jack_client_close (client);
        return 1;
    }
    printf ("active\n");
    fflush (stdout);

    int written = 0;
    for (int done = 0; ! done;)
    {
        for (const int stood = atomic_load (&stands); written < stood; ++written)
            printf ("stood at %u after %u for %d periods\n", stoodAt[written], ranOnTo[written], periods[written]);
        fflush (stdout);
        done = ending (signals, 10);
    }

    jack_client_close (client);
    return 0;
}
