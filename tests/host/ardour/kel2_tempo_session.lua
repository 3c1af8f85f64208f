-- Plays ORV-KEL2's LV2 and VST3 side by side in a headless Ardour session through tempo maps of Ardour's own
-- and writes the MIDI each sends, with the sample at which Ardour's map puts every sixteenth.
-- ardour7-lua kel2_tempo_session.lua SESSION_FOLDER BUFFER_SIZE LV2_URI EVENTS_FILE GRID_FILE
--   steps: 100 BPM, 180 BPM from beat 16, 100 BPM again from beat 32;
--   ramps: 100 BPM rising to 180 BPM at beat 16, falling back to 100 BPM at beat 32, then steady.
-- Each map is played from the start to a sixteenth past beat 40 with the plug-ins' defaults.
-- Each events line: run (map and format, "steps-LV2"), timeline sample, status, data 1, data 2.
-- Each grid line: map, sixteenth, its timeline sample.

local kel2 = dofile ((debug.getinfo (1, "S").source:match ("^@(.*/)") or "") .. "kel2_ardour.lua")
local fail = kel2.fail

local folder, buffer_size, lv2_uri, events_file, grid_file = arg[1], tonumber (arg[2]), arg[3], arg[4], arg[5]
local RATE, NAME = 48000, "kel2-tempo"
local SOURCE = ARDOUR.TransportRequestSource.TRS_UI
local FORMATS = { { name = "LV2", kind = ARDOUR.PluginType.LV2, id = lv2_uri },
	{ name = "VST3", kind = ARDOUR.PluginType.VST3, id = "ORV-KEL2" } }
-- Each point: beat, BPM, whether the section from it ramps to the next point's tempo.
local MAPS = { { name = "steps", beats = 40, points = { { 0, 100, false }, { 16, 180, false }, { 32, 100, false } } },
	{ name = "ramps", beats = 40, points = { { 0, 100, true }, { 16, 180, true }, { 32, 100, false } } } }

kel2.start_fast_dummy (buffer_size)

if not create_session (folder, NAME, RATE) then fail ("no session in %s", folder) end
if Session:get_block_size () ~= buffer_size then
	fail ("buffer size %d, not %d", Session:get_block_size (), buffer_size)
end

local taps = {}
for _, format in ipairs (FORMATS) do
	local _, shm = kel2.add_track ("kel2-" .. format.name, format.name, format.kind, format.id)
	taps[format.name] = shm
end
kel2.run_without_latency ()

local function at_beat (beat)
	return Temporal.timepos_t.from_ticks (math.floor (Temporal.ticks_per_beat * beat + 0.5))
end

local function set_map (map)
	local tm = Temporal.TempoMap.fetch_writable ()
	local points = {}
	for k, p in ipairs (map.points) do points[k] = tm:set_tempo (Temporal.Tempo (p[2], p[2], 4), at_beat (p[1])) end
	for k, p in ipairs (map.points) do tm:set_ramped (points[k], p[3]) end
	Temporal.TempoMap.update (tm)
end

local events, grid = io.open (events_file, "w"), io.open (grid_file, "w")

local function play (map)
	set_map (map)
	local tm = Temporal.TempoMap.read ()
	for k = 0, 4 * map.beats do
		grid:write (string.format ("%s\t%d\t%d\n", map.name, k, tm:sample_at (at_beat (k / 4))))
	end
	grid:flush ()
	-- Rolls on to the sixteenth after the last, past all that is judged of the last one.
	local stop = tm:sample_at (at_beat (map.beats + 0.25))

	Session:request_locate (0, false, ARDOUR.LocateTransportDisposition.MustStop, SOURCE)
	local waited = 0
	while (Session:transport_sample () ~= 0 or Session:transport_rolling ()) and waited < 10 do
		sleep (0.05)
		waited = waited + 0.05
	end
	for _, shm in pairs (taps) do shm:clear () end
	Session:request_roll (SOURCE)
	while Session:transport_sample () < stop and waited < 60 do sleep (0.01); waited = waited + 0.01 end
	Session:request_stop (false, false, SOURCE)
	while Session:transport_rolling () and waited < 70 do sleep (0.02); waited = waited + 0.02 end
	if Session:transport_sample () < stop then fail ("the %s run stopped before sample %d", map.name, stop) end

	for _, format in ipairs (FORMATS) do kel2.write_events (events, map.name .. "-" .. format.name, taps[format.name]) end
	events:flush ()
end

for _, map in ipairs (MAPS) do play (map) end

events:close ()
grid:close ()
close_session ()
quit ()
