/* A stand-in for the ALSA sequencer, preloaded into Qtractor where the machine has none (no /dev/snd/seq): a
   client with no other client to see, whose ports and queue take every call and whose input never holds an event.
   Qtractor needs the sequencer to start; the test's MIDI never passes through it. */
#include <alsa/asoundlib.h>

#include <errno.h>
#include <string.h>

/* Any address serves as the handle: no call reads through it. */
static int standin;

/* Every open succeeds and hands back the address of standin, so every caller gets the same handle
   whatever name, streams or mode it asks for. */
int snd_seq_open (snd_seq_t** handle, const char* name, int streams, int mode)
{
    (void) name, (void) streams, (void) mode;
    *handle = (snd_seq_t*) &standin;
    return 0;
}

int snd_seq_close (snd_seq_t* seq) { (void) seq; return 0; }
int snd_seq_set_client_name (snd_seq_t* seq, const char* name) { (void) seq, (void) name; return 0; }
/* Reports the same client id, 128, for every handle. */
int snd_seq_client_id (snd_seq_t* seq) { (void) seq; return 128; }

/* Each new port gets the next number, counting from 0 across every handle; deleting a port gives
   no number back. */
int snd_seq_create_simple_port (snd_seq_t* seq, const char* name, unsigned int caps, unsigned int type)
{
    (void) seq, (void) name, (void) caps, (void) type;
    static int next;
    return next++;
}

int snd_seq_delete_simple_port (snd_seq_t* seq, int port) { (void) seq, (void) port; return 0; }
/* Every queue asked for is queue 0, and freeing or controlling it does nothing. */
int snd_seq_alloc_queue (snd_seq_t* seq) { (void) seq; return 0; }
int snd_seq_free_queue (snd_seq_t* seq, int q) { (void) seq, (void) q; return 0; }

int snd_seq_control_queue (snd_seq_t* seq, int q, int type, int value, snd_seq_event_t* ev)
{
    (void) seq, (void) q, (void) type, (void) value, (void) ev;
    return 0;
}

int snd_seq_drain_output (snd_seq_t* seq) { (void) seq; return 0; }
int snd_seq_drop_input (snd_seq_t* seq) { (void) seq; return 0; }
int snd_seq_drop_output (snd_seq_t* seq) { (void) seq; return 0; }
/* The input never holds an event: the event pointer is set to NULL and -EAGAIN is returned, as
   from a nonblocking read with nothing pending. */
int snd_seq_event_input (snd_seq_t* seq, snd_seq_event_t** ev) { (void) seq; *ev = NULL; return -EAGAIN; }
int snd_seq_event_input_pending (snd_seq_t* seq, int fetch) { (void) seq, (void) fetch; return 0; }
int snd_seq_event_output (snd_seq_t* seq, snd_seq_event_t* ev) { (void) seq, (void) ev; return 0; }
int snd_seq_event_output_direct (snd_seq_t* seq, snd_seq_event_t* ev) { (void) seq, (void) ev; return 0; }

/* No client and no port can be found, so a lookup by address fails with -ENOENT. */
int snd_seq_get_any_client_info (snd_seq_t* seq, int client, snd_seq_client_info_t* info)
{
    (void) seq, (void) client, (void) info;
    return -ENOENT;
}

int snd_seq_get_any_port_info (snd_seq_t* seq, int client, int port, snd_seq_port_info_t* info)
{
    (void) seq, (void) client, (void) port, (void) info;
    return -ENOENT;
}

/* Reports success but leaves the info as the caller passed it. */
int snd_seq_get_port_info (snd_seq_t* seq, int port, snd_seq_port_info_t* info)
{
    (void) seq, (void) port, (void) info;
    return 0;
}

int snd_seq_set_port_info (snd_seq_t* seq, int port, snd_seq_port_info_t* info)
{
    (void) seq, (void) port, (void) info;
    return 0;
}

int snd_seq_get_queue_status (snd_seq_t* seq, int q, snd_seq_queue_status_t* status)
{
    (void) seq, (void) q;
    /* Clears the status, using the library's own size for it, so that every field the caller reads
       from it is zero. */
    memset (status, 0, snd_seq_queue_status_sizeof());
    return 0;
}

int snd_seq_get_queue_tempo (snd_seq_t* seq, int q, snd_seq_queue_tempo_t* tempo)
{
    (void) seq, (void) q;
    /* Cleared in the same way as the queue status, so the caller reads zero from every field of
       the tempo. */
    memset (tempo, 0, snd_seq_queue_tempo_sizeof());
    return 0;
}

int snd_seq_set_queue_tempo (snd_seq_t* seq, int q, snd_seq_queue_tempo_t* tempo)
{
    (void) seq, (void) q, (void) tempo;
    return 0;
}

int snd_seq_set_queue_timer (snd_seq_t* seq, int q, snd_seq_queue_timer_t* timer)
{
    (void) seq, (void) q, (void) timer;
    return 0;
}

/* With no descriptors to give, a caller that polls the sequencer has nothing of it to wait on. */
int snd_seq_poll_descriptors_count (snd_seq_t* seq, short events) { (void) seq, (void) events; return 0; }

int snd_seq_poll_descriptors (snd_seq_t* seq, struct pollfd* pfds, unsigned int space, short events)
{
    (void) seq, (void) pfds, (void) space, (void) events;
    return 0;
}

/* Enumeration ends at once: there is no next client or port. */
int snd_seq_query_next_client (snd_seq_t* seq, snd_seq_client_info_t* info) { (void) seq, (void) info; return -ENOENT; }
int snd_seq_query_next_port (snd_seq_t* seq, snd_seq_port_info_t* info) { (void) seq, (void) info; return -ENOENT; }

int snd_seq_query_port_subscribers (snd_seq_t* seq, snd_seq_query_subscribe_t* subs)
{
    (void) seq, (void) subs;
    return -ENOENT;
}

/* Removing events and subscribing or unsubscribing ports succeed without any effect. */
int snd_seq_remove_events (snd_seq_t* seq, snd_seq_remove_events_t* rmp) { (void) seq, (void) rmp; return 0; }
int snd_seq_subscribe_port (snd_seq_t* seq, snd_seq_port_subscribe_t* sub) { (void) seq, (void) sub; return 0; }
int snd_seq_unsubscribe_port (snd_seq_t* seq, snd_seq_port_subscribe_t* sub) { (void) seq, (void) sub; return 0; }
