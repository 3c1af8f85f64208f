-- What the session scripts here share: how they fail, the dummy back end, a session without latency, the tracks
-- that hold a plug-in with the MIDI tap after it, and the events the tap writes. A script loads it from its own folder:
--   local kel2 = dofile ((debug.getinfo (1, "S").source:match ("^@(.*/)") or "") .. "kel2_ardour.lua")

local kel2 = { TAP = "KEL2 MIDI Tap" }

function kel2.fail (...)
	print ("FAIL: " .. string.format (...))
	io.stdout:flush ()
	os.exit (1)
end

-- The dummy back end runs its clock ten times faster than real time; what a plug-in is handed per block
-- does not depend on it.
function kel2.start_fast_dummy (buffer_size)
	local backend = AudioEngine:set_backend ("None (Dummy)", "Unit-Test", "")
	if backend:set_driver ("10x Speed") ~= 0 then kel2.fail ("the dummy back end has no 10x speed") end
	AudioEngine:set_buffer_size (buffer_size)
end

-- How long Ardour may take to work the latencies out again once the outputs are gone.
local LATENCY_WAIT = 30

-- Disconnects the master's outputs, so that the tracks run without latency compensation: what a plug-in is handed
-- is the transport's own position. Ardour works the latencies out again on a thread of its own; a roll that begins
-- before that thread has run (as on a loaded machine) still prerolls a block for the old latency, and the plug-ins
-- are handed positions a block early for the whole run.
function kel2.run_without_latency ()
	Session:master_out ():output ():disconnect_all (nil)
	local function compensated ()
		if Session:worst_latency_preroll () ~= 0 then return true end
		for route in Session:get_routes ():iter () do
			if route:playback_latency (true) ~= 0 then return true end
		end
		return false
	end
	local waited = 0
	while compensated () do
		if waited > LATENCY_WAIT then kel2.fail ("Ardour kept a latency after the outputs were disconnected") end
		sleep (0.01)
		waited = waited + 0.01
	end
end

-- A new MIDI track that holds the plug-in and the MIDI tap after it, and the tap's shared memory; `what` names
-- the plug-in where this fails.
function kel2.add_track (name, what, kind, id)
	local info = ARDOUR.LuaAPI.new_plugin_info (id, kind)
	if info:isnil () then kel2.fail ("Ardour does not know the %s plug-in %s", what, id) end
	local tracks = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
		ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2), false, info, nil, nil, 1, name,
		ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
	if tracks:empty () then kel2.fail ("no %s track", what) end
	local tap = ARDOUR.LuaAPI.new_luaproc (Session, kel2.TAP)
	if tap:isnil () or tracks:front ():add_processor_by_index (tap, 1, nil, true) ~= 0 then
		kel2.fail ("no MIDI tap after the %s", what)
	end
	return tracks:front (), tap:to_insert ():plugin (0):to_luaproc ():shmem ()
end

-- The plug-in on a track and the shared memory of the MIDI tap after it.
function kel2.inserts (track, what)
	local plugin, tap
	for i = 0, 16 do
		local insert = track:nth_processor (i):to_insert ()
		if not insert:isnil () then
			if insert:plugin (0):name () == kel2.TAP then tap = insert elseif not plugin then plugin = insert end
		end
	end
	if not plugin or not tap then kel2.fail ("the %s track lacks the plug-in or the tap", what) end
	return plugin, tap:plugin (0):to_luaproc ():shmem ()
end

-- Writes the events the tap met since it was cleared, a line each: run, timeline sample, status, data 1, data 2.
function kel2.write_events (out, run, shm)
	local a = shm:to_int (0):array ()
	if a[2] ~= 0 then kel2.fail ("the %s tap overflowed", run) end
	for k = 0, a[1] - 1 do
		local at = 2 + k * 4
		out:write (string.format ("%s\t%d\t%d\t%d\t%d\n", run, a[at + 1], a[at + 2], a[at + 3], a[at + 4]))
	end
	print (string.format ("%s: %d MIDI events", run, a[1]))
end

return kel2
