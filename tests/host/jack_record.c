/* A JACK client that records the MIDI events reaching its input port without losing one, however loaded the
   machine is: the process callback writes each event, with the frame it came at, into a buffer allocated (and
   touched) before the client starts, large enough for many minutes of the tests' patterns, and the main thread
   writes out what the callback wrote. An event that finds the buffer full is counted as lost and reported.
   Usage: kel2_jack_record NAME SOURCE_PORT
   It opens a client NAME with an input port "in" and writes "active" once jack_activate has returned; then it asks
   JACK to connect SOURCE_PORT to its input until JACK accepts, which it does only once both clients are active,
   and writes "connected". Then, for each event,
       "<frame>: <bytes in hex> @<transport frame>"
   where the frame is counted from the client's first cycle, as jack_midi_dump -a counts it, and the transport
   frame is the transport's position at the event; and for each cycle in which the transport does not go on from
   the cycle before (a start, a stop, a stand or a locate),
       "transport <frame> <stopped|rolling|starting|other> <transport frame>".
   At the end it writes "recorded <events> events, lost <events>", and "lost <events>" at once when it first loses
   one. It ends at the end of its input, or on SIGINT, SIGTERM or SIGHUP (jack_ending.h). */
#include "jack_ending.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/transport.h>

#include <errno.h>
#include <inttypes.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum
{
    capacity = 1 << 20,
    maxBytes = 3,
    kindEvent = 0,
    kindTransport = 1
};

typedef struct
{
    uint64_t frame;
    jack_nframes_t transportFrame;
    uint8_t kind, size, state;
    uint8_t bytes[maxBytes];
} Record;

static Record* records;
static atomic_size_t written;
static atomic_uint_least64_t lost;
static jack_client_t* client;
static jack_port_t* port;
static uint64_t cycleStart;
static jack_transport_state_t lastState = (jack_transport_state_t) -1;
static jack_nframes_t nextFrame;

static Record* claim (void)
{
    const size_t n = atomic_load_explicit (&written, memory_order_relaxed);
    return n < capacity ? &records[n] : NULL;
}

static void publish (void)
{
    atomic_store_explicit (&written, atomic_load_explicit (&written, memory_order_relaxed) + 1, memory_order_release);
}

static int process (jack_nframes_t frames, void* arg)
{
    (void) arg;
    jack_position_t position;
    const jack_transport_state_t state = jack_transport_query (client, &position);
    const int goesOn = state == lastState && position.frame == (state == JackTransportRolling ? nextFrame : position.frame);
    if (! goesOn)
    {
        Record* record = claim();
        if (record == NULL)
            atomic_fetch_add (&lost, 1);
        else
        {
            record->kind = kindTransport;
            record->frame = cycleStart;
            record->transportFrame = position.frame;
            record->state = (uint8_t) state;
            record->size = 0;
            publish();
        }
    }
    lastState = state;
    nextFrame = position.frame + frames;

    void* buffer = jack_port_get_buffer (port, frames);
    const jack_nframes_t count = jack_midi_get_event_count (buffer);
    for (jack_nframes_t i = 0; i < count; ++i)
    {
        jack_midi_event_t event;
        if (jack_midi_event_get (&event, buffer, i) != 0)
            continue;
        Record* record = claim();
        if (record == NULL)
        {
            atomic_fetch_add (&lost, 1);
            continue;
        }
        record->kind = kindEvent;
        record->frame = cycleStart + event.time;
        record->transportFrame = position.frame + event.time;
        record->size = event.size > 255 ? 255 : (uint8_t) event.size;
        memcpy (record->bytes, event.buffer, event.size < maxBytes ? event.size : maxBytes);
        publish();
    }
    cycleStart += frames;
    return 0;
}

static const char* stateName (uint8_t state)
{
    switch (state)
    {
        case JackTransportStopped: return "stopped";
        case JackTransportRolling: return "rolling";
        case JackTransportStarting: return "starting";
        default: return "other";
    }
}

static size_t shown, events;
static int lossShown;

static void show (void)
{
    const size_t n = atomic_load_explicit (&written, memory_order_acquire);
    for (; shown < n; ++shown)
    {
        const Record* record = &records[shown];
        if (record->kind == kindTransport)
        {
            printf ("transport %" PRIu64 " %s %" PRIu32 "\n", record->frame, stateName (record->state),
                    record->transportFrame);
            continue;
        }
        ++events;
        printf ("%7" PRIu64 ":", record->frame);
        for (int i = 0; i < record->size && i < maxBytes; ++i)
            printf (" %02x", record->bytes[i]);
        if (record->size > maxBytes)
            printf (" (%d bytes)", record->size);
        printf (" @%" PRIu32 "\n", record->transportFrame);
    }
    const uint64_t missed = atomic_load (&lost);
    if (missed > 0 && ! lossShown)
    {
        printf ("lost %" PRIu64 "\n", missed);
        lossShown = 1;
    }
    fflush (stdout);
}

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf (stderr, "usage: %s NAME SOURCE_PORT\n", argv[0]);
        return 2;
    }

    const int signals = takeEndingSignals();
    if (signals < 0)
        return 1;

    records = calloc (capacity, sizeof (Record));
    if (records == NULL)
    {
        fprintf (stderr, "no memory\n");
        return 1;
    }
    memset (records, 0xff, capacity * sizeof (Record));

    client = jack_client_open (argv[1], JackNoStartServer, NULL);
    if (client == NULL)
    {
        fprintf (stderr, "no JACK server\n");
        return 1;
    }
    port = jack_port_register (client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (port == NULL || jack_set_process_callback (client, process, NULL) != 0 || jack_activate (client) != 0)
    {
        fprintf (stderr, "cannot activate\n");
        jack_client_close (client);
        return 1;
    }
    printf ("active\n");
    fflush (stdout);

    int done = 0, connected = 0;
    while (! done && ! connected)
    {
        const int result = jack_connect (client, argv[2], jack_port_name (port));
        connected = result == 0 || result == EEXIST;
        if (connected)
            printf ("connected %s\n", argv[2]);
        else
            done = ending (signals, 50);
    }
    while (! done)
    {
        show();
        done = ending (signals, 20);
    }

    jack_client_close (client);
    show();
    printf ("recorded %zu events, lost %" PRIu64 "\n", events, atomic_load (&lost));
    return 0;
}
