-- Plays ORV-KEL2's LV2 and VST3 side by side in a headless Ardour session, each step of the default pattern on
-- a key of its own, and writes the MIDI each sends with the samples at which Ardour's own map puts the
-- sixteenths each run must strike.
-- ardour7-lua kel2_song_session.lua SESSION_FOLDER BUFFER_SIZE LV2_URI EVENTS_FILE GRID_FILE RUN...
-- The maps of one call's runs have their points on the same beats: Ardour's Lua API moves and adds tempo and
-- meter points but removes none.
-- Each events line: run (name, buffer size and format, "inside-1024-LV2"), timeline sample, status, data 1,
-- data 2, in the order the tap met them.
-- Each grid line: run (name and buffer size), pass, sixteenth from the song's start, its timeline sample, how
-- near a note must come ("exact", "ramp", "after-ramp"), whether it must sound ("all") or sounds only
-- until a locate while rolling leaves ("until"), and the samples, early (-) or late, by which a note may lie
-- further off its place where a whole cycle before it played at a tempo Ardour reported for all of it.

local kel2 = dofile ((debug.getinfo (1, "S").source:match ("^@(.*/)") or "") .. "kel2_ardour.lua")
local fail = kel2.fail

local folder, buffer_size, lv2_uri, events_file, grid_file = arg[1], tonumber (arg[2]), arg[3], arg[4], arg[5]
local RATE, NAME, LOOP = 48000, "kel2-song", "kel2loop"
local SOURCE = ARDOUR.TransportRequestSource.TRS_UI
local FORMATS = { { name = "LV2", kind = ARDOUR.PluginType.LV2, id = lv2_uri },
	{ name = "VST3", kind = ARDOUR.PluginType.VST3, id = "ORV-KEL2" } }

-- Tempo points: beat (quarter notes from the start), notes a minute, whether the section from it ramps to the next
-- point's tempo; the notes are the map's `note` (4, quarter notes, where it gives none). Meter points: beat,
-- divisions per bar, note value.
local MAPS = {
	-- Beats 16 and 32 lie inside blocks at buffers of 32 samples and more.
	inside = { tempos = { { 0, 110 }, { 16, 170 }, { 32, 95 } } },
	steps = { tempos = { { 0, 100 }, { 16, 180 }, { 32, 90 } } },
	ramps = { tempos = { { 0, 100, true }, { 16, 180, true }, { 32, 100 } } },
	-- Down from 180 to 90 over beats 8 to 16; beat 12 is a bar line inside the ramp.
	rampdown = { tempos = { { 0, 180 }, { 8, 180, true }, { 16, 90 } } },
	meters = { tempos = { { 0, 120 }, { 8, 150 }, { 14, 90 }, { 21, 135 }, { 27, 100 } },
		meters = { { 0, 4, 4 }, { 8, 3, 4 }, { 14, 7, 8 }, { 21, 6, 8 }, { 27, 4, 4 } } },
	-- 180 BPM from bar 4; its 4/4 is a meter point, as the 3/2 played in the same session has one there.
	loop = { tempos = { { 0, 100 }, { 12, 180 } }, meters = { { 0, 4, 4 } } },
	-- 7/8 from bar 3 with no tempo point on it; the next tempo point lies inside a later bar.
	meteronly = { tempos = { { 0, 120 }, { 19, 150 } }, meters = { { 0, 4, 4 }, { 8, 7, 8 } } },
	-- Meters whose beat is a half note: a beat within the bar is two quarter notes.
	twotwo = { tempos = { { 0, 120 } }, meters = { { 0, 2, 2 } } },
	fourtwo = { tempos = { { 0, 100 } }, meters = { { 0, 4, 2 } } },
	-- 150 BPM from bar 3.
	threetwo = { tempos = { { 0, 110 }, { 12, 150 } }, meters = { { 0, 3, 2 } } },
	-- 240 eighths a minute (120 quarter notes), 340 from bar 6.
	sixeight = { note = 8, tempos = { { 0, 240 }, { 15, 340 } }, meters = { { 0, 6, 8 } } },
	-- 60 halves a minute (120 quarter notes), 85 from beat 16.
	halves = { note = 2, tempos = { { 0, 60 }, { 16, 85 } } },
	-- Ramps from 60 to 200 BPM over 16 beats, which move the song more than three times as far as their first tempo
	-- over a block near their ends.
	steep = { tempos = { { 0, 60, true }, { 16, 200 } } },
	steeplater = { tempos = { { 0, 60 }, { 8, 60, true }, { 24, 200 } } },
}

-- Each run plays its map from beat `from` until beat `to`; `locate` rolls to its first beat and locates onto
-- its second; `passes` loops from `from` to `to` that many times.
local RUNS = {
	inside = { map = "inside", from = 0, to = 40 },
	start16 = { map = "inside", from = 16, to = 24 },
	start37 = { map = "steps", from = 37, to = 45 },
	start22 = { map = "steps", from = 22, to = 30 },
	locate38 = { map = "steps", from = 20, to = 46, locate = { 21, 38 } },
	ramps = { map = "ramps", from = 0, to = 40 },
	ramp10 = { map = "ramps", from = 10, to = 40 },
	rampdown12 = { map = "rampdown", from = 12, to = 24 },
	rampdown10 = { map = "rampdown", from = 10, to = 24 },
	meters = { map = "meters", from = 0, to = 35 },
	loop = { map = "loop", from = 8, to = 20, passes = 4 },
	meteronly = { map = "meteronly", from = 0, to = 26 },
	twotwo = { map = "twotwo", from = 0, to = 24 },
	start5 = { map = "twotwo", from = 5, to = 13 },
	start7 = { map = "twotwo", from = 7, to = 15 },
	locate9 = { map = "twotwo", from = 0, to = 17, locate = { 1, 9 } },
	fourtwo = { map = "fourtwo", from = 0, to = 16 },
	threetwo = { map = "threetwo", from = 0, to = 24 },
	sixeight = { map = "sixeight", from = 0, to = 27 },
	start21 = { map = "sixeight", from = 21, to = 30 },
	halves = { map = "halves", from = 0, to = 28 },
	steep = { map = "steep", from = 0, to = 20 },
	steeplater = { map = "steeplater", from = 0, to = 28 },
}

-- The beats of a map's points.
local function point_beats (map)
	local beats = {}
	for _, p in ipairs (map.tempos) do beats[#beats + 1] = p[1] end
	for _, m in ipairs (map.meters or {}) do beats[#beats + 1] = "m" .. m[1] end
	return table.concat (beats, " ")
end

local runs = {}
for k = 6, #arg do
	local run = RUNS[arg[k]]
	if not run then fail ("no run %s", arg[k]) end
	if point_beats (MAPS[run.map]) ~= point_beats (MAPS[RUNS[arg[6]].map]) then
		fail ("the maps of %s and %s have points on other beats", arg[6], arg[k])
	end
	run.name = arg[k]
	runs[#runs + 1] = run
end
if #runs == 0 then fail ("no run given") end

kel2.start_fast_dummy (buffer_size)

if not create_session (folder, NAME, RATE) then fail ("no session in %s", folder) end

for _, format in ipairs (FORMATS) do kel2.add_track ("kel2-" .. format.name, format.name, format.kind, format.id) end
kel2.run_without_latency ()

-- The plug-in and the tap on each format's track.
local function inserts (format)
	local track = Session:route_by_name ("kel2-" .. format.name):to_track ()
	if track:isnil () then fail ("no %s track", format.name) end
	return kel2.inserts (track, format.name)
end

-- Blocks 1-4, which the default chainer plays a beat each in turn, give their four steps keys of their own: an
-- octave per block and two semitones per step, so that a note names its beat in the cycle and its sixteenth.
-- The value a step parameter takes, and its largest.
local function step_value (label)
	local block, row, step = label:match ("^Blk(%d) Step (%a+)(%d)$")
	block, step = tonumber (block), tonumber (step)
	if not block or block > 4 or step > 4 then return nil end
	if row == "Pitch" then return 2 * (step - 1), 11 end
	if row == "Oct" then return block - 1, 4 end
	return nil
end

local STEP_PARAMETERS = 32

local function give_each_step_a_key (format, plugin)
	local set = 0
	if format.name == "VST3" then
		-- Control inputs run 0..1.
		local p = plugin:plugin (0)
		for n = 0, 4000 do
			local id, found = p:nth_parameter (n, true)
			if not found[2] then break end
			local value, largest = step_value (p:parameter_label (id))
			if value and p:parameter_is_input (id) then
				if not ARDOUR.LuaAPI.set_processor_param (plugin, n, value / largest) then
					fail ("the VST3 refused %s", p:parameter_label (id))
				end
				set = set + 1
			end
		end
	else
		-- LV2 parameters are properties, found by their URIDs' automation controls.
		local automatable = plugin:to_automatable ()
		for urid = 1, 30000 do
			local control = automatable:automation_control (Evoral.Parameter (8, 0, urid), false)
			if not control:isnil () then
				local value = step_value (control:desc ().label)
				if value then
					control:set_value (value, PBD.GroupControlDisposition.NoGroup)
					set = set + 1
				end
			end
		end
	end
	if set ~= STEP_PARAMETERS then fail ("%d step parameters of the %s set, not %d", set, format.name, STEP_PARAMETERS) end
end

for _, format in ipairs (FORMATS) do give_each_step_a_key (format, (inserts (format))) end

local function at_beat (beat)
	return Temporal.timepos_t.from_ticks (math.floor (Temporal.ticks_per_beat * beat + 0.5))
end

local map

-- Meters first: a tempo point keeps its bar and beat when a meter before it changes.
local function set_map (name)
	map = MAPS[name]
	local tm = Temporal.TempoMap.fetch_writable ()
	for _, m in ipairs (map.meters or {}) do tm:set_meter (Temporal.Meter (m[2], m[3]), at_beat (m[1])) end
	local points = {}
	for k, p in ipairs (map.tempos) do
		points[k] = tm:set_tempo (Temporal.Tempo (p[2], p[2], map.note or 4), at_beat (p[1]))
	end
	for k, p in ipairs (map.tempos) do tm:set_ramped (points[k], p[3] == true) end
	Temporal.TempoMap.update (tm)
end

-- How near the note of a beat must come: through a ramp, to its end, as near as Ardour's report of the ramp
-- allows ("ramp"); after a ramp as near as the ticks Ardour rounds its positions to allow ("after-ramp");
-- elsewhere exactly ("exact").
local function nearness (beat)
	local near = "exact"
	for _, p in ipairs (map.tempos) do
		if p[1] < beat then
			if p[3] then near = "ramp" elseif near ~= "exact" then near = "after-ramp" end
		end
	end
	return near
end

-- Ardour 7.3's Lua API makes a range but no loop: the saved session's range becomes the loop, and the session
-- is loaded again.
for _, run in ipairs (runs) do
	if run.passes then
		-- Ardour places the range on the samples of the map it is made in.
		set_map (run.map)
		local range = Session:locations ():add_range (at_beat (run.from), at_beat (run.to))
		range:set_name (LOOP)
		if Session:save_state ("", false, false, false, false, false) ~= 0 then fail ("the session was not saved") end
		close_session ()
		local path = folder .. "/" .. NAME .. ".ardour"
		local file = io.open (path)
		local xml = file:read ("a")
		file:close ()
		local looped, n = xml:gsub ('(<Location [^>]-name="' .. LOOP .. '"[^>]-flags=")IsRangeMarker(")',
			"%1IsAutoLoop%2")
		if n ~= 1 then fail ("the saved session has no range %s", LOOP) end
		file = io.open (path, "w")
		file:write (looped)
		file:close ()
		if not load_session (folder, NAME) then fail ("the session did not load again") end
		if not Session:locations ():auto_loop_location () then fail ("the reloaded session has no loop") end
		break
	end
end
if Session:get_block_size () ~= buffer_size then
	fail ("buffer size %d, not %d", Session:get_block_size (), buffer_size)
end

local taps = {}
for _, format in ipairs (FORMATS) do
	local _, shm = inserts (format)
	taps[format.name] = shm
end

local events, grid = io.open (events_file, "a"), io.open (grid_file, "a")
local tm

local WAIT = 120
local waited

-- Waits, up to WAIT seconds in all of a run, until the condition holds.
local function wait_until (condition, what)
	while not condition () do
		if waited > WAIT then fail ("%s did not come", what) end
		sleep (0.01)
		waited = waited + 0.01
	end
end

-- A tempo point's tempo in quarter notes a minute.
local function quarters_a_minute (p) return p[2] * 4 / (map.note or 4) end

-- How far, and which way, a note may lie off its place because the cycle that struck it or passed it, of up to
-- a buffer, played at a tempo Ardour reported for all of it: inside a ramp, the ramp's first; in a cycle that
-- holds a tempo point, the tempo before it, as Ardour writes no position at a point inside a cycle unless a
-- beat falls in the cycle before it, which no point on a beat has; in a fresh plug-in's first cycle, the tempo
-- taken for quarter notes, before Ardour's next position shows what note it counts. The largest of them.
local function slack (beat, first_cycle)
	local at = at_beat (beat)
	local sample, actual = tm:sample_at (at), tm:quarters_per_minute_at (at)
	local most = 0
	local function widen (by) if math.abs (by) > math.abs (most) then most = by end end
	local function played_at (reported) widen (buffer_size * (1 - reported / actual)) end
	-- A cycle from `from` on, in which the sixteenth lies or which reached it early.
	local function played_from (from, reported)
		if sample - from < buffer_size * math.max (1, reported / actual) then played_at (reported) end
	end
	for k, p in ipairs (map.tempos) do
		local point = tm:sample_at (at_beat (p[1]))
		local before = map.tempos[k - 1]
		if p[1] <= beat and (k == #map.tempos or beat < map.tempos[k + 1][1]) then
			if p[3] then played_at (quarters_a_minute (p)) end
			if first_cycle then played_from (first_cycle, p[2]) end
		end
		if before and p[1] <= beat then
			if before[3] then
				played_from (point, quarters_a_minute (before))
			else
				local old = point + (beat - p[1]) * 60 * RATE / quarters_a_minute (before)
				if math.min (old, sample) - point < buffer_size then widen (old - sample) end
			end
		end
	end
	return math.floor (most + (most < 0 and -0.5 or 0.5))
end

local function write_grid (name, pass, from, to, need, first_cycle)
	for k = math.floor (4 * from + 0.5), math.floor (4 * to + 0.5) - 1 do
		grid:write (string.format ("%s\t%d\t%d\t%d\t%s\t%s\t%d\n", name, pass, k, tm:sample_at (at_beat (k / 4)),
			nearness (k / 4), need, slack (k / 4, first_cycle)))
	end
end

local function play (run, first)
	set_map (run.map)
	tm = Temporal.TempoMap.read ()
	local name = run.name .. "-" .. buffer_size
	local start = tm:sample_at (at_beat (run.from))
	-- The plug-ins' first cycle, where a tempo counts other notes than quarters.
	local first_cycle = first and (map.note or 4) ~= 4 and start or nil
	waited = 0
	-- A locate asked while the transport still declicks to a stop may be refused: it is asked again.
	local asked = -1
	wait_until (function ()
		if Session:transport_sample () == start and not Session:transport_rolling () then return true end
		if waited - asked >= 1 then
			Session:request_locate (start, false, ARDOUR.LocateTransportDisposition.MustStop, SOURCE)
			asked = waited
		end
		return false
	end, "the locate to " .. start)
	for _, shm in pairs (taps) do shm:clear () end

	if run.passes then
		for pass = 1, run.passes do write_grid (name, pass, run.from, run.to, "all", pass == 1 and first_cycle) end
		Session:request_play_loop (true, true)
		wait_until (function () return Session:transport_rolling () end, "the loop's roll")
		-- Counts the wraps until the last pass has ended.
		local wraps, last = 0, start
		wait_until (function ()
			local now = Session:transport_sample ()
			if now < last then wraps = wraps + 1 end
			last = now
			return wraps >= run.passes
		end, "the loop's last pass")
		Session:request_stop (false, false, SOURCE)
		wait_until (function () return not Session:transport_rolling () end, "the stop")
		Session:request_play_loop (false, false)
	else
		if run.locate then
			write_grid (name, 1, run.from, run.locate[2], "until", first_cycle)
			write_grid (name, 1, run.locate[2], run.to, "all")
		else
			write_grid (name, 1, run.from, run.to, "all", first_cycle)
		end
		Session:request_roll (SOURCE)
		if run.locate then
			local at, onto = tm:sample_at (at_beat (run.locate[1])), tm:sample_at (at_beat (run.locate[2]))
			wait_until (function () return Session:transport_sample () >= at end, "beat " .. run.locate[1])
			if Session:transport_sample () >= onto then
				fail ("the transport passed beat %g before the locate", run.locate[2])
			end
			Session:request_locate (onto, false, ARDOUR.LocateTransportDisposition.MustRoll, SOURCE)
			wait_until (function () return Session:last_transport_start () == onto end, "the locate")
		end
		-- Rolls on to a sixteenth past the last, past all that is judged of the last one.
		local past = tm:sample_at (at_beat (run.to + 0.25))
		wait_until (function () return Session:transport_sample () >= past end, "sample " .. past)
		Session:request_stop (false, false, SOURCE)
		wait_until (function () return not Session:transport_rolling () end, "the stop")
	end
	grid:flush ()

	for _, format in ipairs (FORMATS) do kel2.write_events (events, name .. "-" .. format.name, taps[format.name]) end
	events:flush ()
end

for k, run in ipairs (runs) do play (run, k == 1) end

events:close ()
grid:close ()
close_session ()
quit ()
