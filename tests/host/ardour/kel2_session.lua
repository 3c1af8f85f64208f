-- Plays ORV-KEL2 in a headless Ardour session on the dummy back end and writes the MIDI it sends.
-- ardour7-lua kel2_session.lua create|reload SESSION_FOLDER BUFFER_SIZE LV2|VST3 PLUGIN_ID EVENTS_FILE
--   create: a new session with a MIDI track holding the plug-in and, after it, the MIDI tap; plays two
--           bars from the start with the plug-in's defaults, then sets "Global Octave" to 3 and saves.
--   reload: loads the saved session and plays two bars from the start again.
-- Each events line: run, timeline sample, status, data 1, data 2.

local kel2 = dofile ((debug.getinfo (1, "S").source:match ("^@(.*/)") or "") .. "kel2_ardour.lua")
local fail = kel2.fail

local mode, folder, buffer_size, format, plugin_id, events_file = arg[1], arg[2], tonumber (arg[3]), arg[4], arg[5], arg[6]
local RATE, BAR, NAME = 48000, 96000, "kel2"
local SOURCE = ARDOUR.TransportRequestSource.TRS_UI

AudioEngine:set_backend ("None (Dummy)", "Unit-Test", "")
AudioEngine:set_buffer_size (buffer_size)

local session = (mode == "create") and create_session (folder, NAME, RATE) or load_session (folder, NAME)
if not session then fail ("no session in %s", folder) end
if Session:get_block_size () ~= buffer_size then fail ("buffer size %d, not %d", Session:get_block_size (), buffer_size) end

local track
if mode == "create" then
	local kind = (format == "VST3") and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LV2
	track = kel2.add_track (NAME, format, kind, plugin_id)
	kel2.run_without_latency ()
else
	track = Session:route_by_name (NAME):to_track ()
	if track:isnil () then fail ("the reloaded session has no track %s", NAME) end
end

local plugin, shm = kel2.inserts (track, format)

-- "Global Octave": a VST3 control input runs 0..1 for octaves 0..4; an LV2 parameter is a property.
local function set_octave (octave)
	local p = plugin:plugin (0)
	for n = 0, 4000 do
		local id, found = p:nth_parameter (n, true)
		if not found[2] then break end
		if p:parameter_is_input (id) and p:parameter_label (id) == "Global Octave" then
			return ARDOUR.LuaAPI.set_processor_param (plugin, n, octave / 4)
		end
	end
	local automatable = plugin:to_automatable ()
	for urid = 1, 30000 do
		local control = automatable:automation_control (Evoral.Parameter (8, 0, urid), false)
		if not control:isnil () and control:desc ().label == "Global Octave" then
			control:set_value (octave, PBD.GroupControlDisposition.NoGroup)
			return true
		end
	end
	return false
end

local out = io.open (events_file, "a")

local function play (run, samples)
	Session:request_locate (0, false, ARDOUR.LocateTransportDisposition.MustStop, SOURCE)
	local waited = 0
	while (Session:transport_sample () ~= 0 or Session:transport_rolling ()) and waited < 10 do sleep (0.05); waited = waited + 0.05 end
	sleep (0.3)
	shm:clear ()
	Session:request_roll (SOURCE)
	while not Session:transport_rolling () and waited < 20 do sleep (0.01); waited = waited + 0.01 end
	local start = AudioEngine:processed_samples ()
	while AudioEngine:processed_samples () - start < samples and waited < 60 do sleep (0.01); waited = waited + 0.01 end
	Session:request_stop (false, false, SOURCE)
	while Session:transport_rolling () and waited < 70 do sleep (0.02); waited = waited + 0.02 end
	kel2.write_events (out, run, shm)
	out:flush ()
end

if mode == "create" then
	play ("create-" .. buffer_size, 2 * BAR + 3000)
	if not set_octave (3) then fail ("no 'Global Octave' parameter") end
	sleep (0.3)
	if Session:save_state ("", false, false, false, false, false) ~= 0 then fail ("the session was not saved") end
else
	play ("reload-" .. buffer_size, 2 * BAR + 3000)
end

out:close ()
close_session ()
quit ()
