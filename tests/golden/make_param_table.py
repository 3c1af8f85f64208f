#!/usr/bin/env python3
"""Writes param_table.tsv: the plug-in's parameter table, one row per parameter index.

Run from anywhere: python3 tests/golden/make_param_table.py
Rows are appended in index order; the asserts pin every group to its first index.
"""

import os

STEPPED, CONTINUOUS = 1, 0
rows = []  # (id, name, end, interval, default)


def add(pid, name, end, interval, default):
    rows.append((pid, name, end, interval, default))


def add_numbered(count, pid, name, end, interval, default):
    for n in range(1, count + 1):
        add(f"{pid}{n}", f"{name}{n}", end, interval, default)


def starts_at(index):
    assert len(rows) == index, (len(rows), index)


# Step-sequencer blocks.
for b in range(1, 9):
    starts_at(76 * (b - 1))
    seq = "SEQ " if b == 1 else ""
    add(f"blk{b}_seqdir", f"Blk{b} SeqDir", 3, STEPPED, 0)
    add(f"blk{b}_seqdiv", f"{seq}Blk{b} Divide", 3, STEPPED, 0)
    add(f"blk{b}_seqsize", f"{seq}Blk{b} Size", 7, STEPPED, 3)
    add(f"blk{b}_snap", f"{seq}Blk{b} Snap", 7, STEPPED, 0)
    for pid, name, end, interval, default in [
        ("pitch", "Pitch", 11, STEPPED, 0),
        ("onoff", "OnOff", 1, STEPPED, 1),
        ("tie", "Tie", 1, STEPPED, 0),
        ("oct", "Oct", 4, STEPPED, 2),
        ("vel", "Velo", 1, CONTINUOUS, 0.945),
        ("gate", "Gate", 1, CONTINUOUS, 0.5),
        ("prob", "Prob", 1, CONTINUOUS, 1),
        ("shift", "Shift", 1, CONTINUOUS, 0.5),
        ("lock", "Lock", 1, STEPPED, 0),
    ]:
        add_numbered(8, f"blk{b}_{pid}_stp", f"Blk{b} Step {name}", end, interval, default)

# Scale quantiser, global values, transposer, MIDI trigger.
starts_at(608)
add("scaler_mode", "Scale Mode", 1, STEPPED, 0)
add("scaler_n_root", "Scale Norm Root", 11, STEPPED, 0)
add("scaler_n_shift", "Scale Norm Shift", 1, STEPPED, 0)
add("scaler_n_scale", "Scale Norm Scale", 25, STEPPED, 0)
add_numbered(12, "scaler_c_b", "Scaler Custom B", 1, STEPPED, 1)
starts_at(624)
add("global_oct", "Global Octave", 4, STEPPED, 2)
add("global_swg", "Global Swing", 2, CONTINUOUS, 1)
add("transp_miditp", "Transposer Midi OnOff", 1, STEPPED, 0)
add("transp_tp", "Transposer Transp", 24, STEPPED, 12)
add("transp_order", "Transposer Order", 1, STEPPED, 0)
add("mtrig_onoff", "Midi Trig OnOff", 1, STEPPED, 0)
add("mtrig_mode", "Midi Trig Mode", 1, STEPPED, 0)

# Block chainer.
starts_at(631)
add("bc_onoff", "BC OnOff", 1, STEPPED, 1)
for s in range(1, 65):
    add(f"bc_stpblk{s}", f"BC Step Blk{s}", 10, STEPPED, (s - 1) % 4)
add_numbered(64, "bc_stpsnap", "BC Step Snap", 8, STEPPED, 0)
add("bc_seqdir", "BC SEQ Dir", 5, STEPPED, 0)
add("bc_seqsize", "BC SEQ Size", 63, STEPPED, 7)
add("bc_seqspd", "BC SEQ Speed", 6, STEPPED, 0)
add("bc_seqsnap", "BC SEQ Snap", 7, STEPPED, 0)

# Modulator slots.
for m in range(1, 5):
    starts_at(764 + 142 * (m - 1))
    i, n = f"mod{m}_", f"Mod{m} "
    add(i + "activeeng", n + "Active Engine", 4, STEPPED, 0)
    add(i + "smth", n + "Smooth", 1, CONTINUOUS, 0)
    add(i + "lfo_wave", n + "LFO Wave", 7, STEPPED, 0)
    add(i + "lfo_rate", n + "LFO Rate", 1, CONTINUOUS, 0.5)
    add(i + "lfo_ratesync", n + "LFO RateSync", 1, STEPPED, 0)
    add(i + "lfo_ph", n + "LFO Phase", 1, CONTINUOUS, 0)
    add(i + "lfo_phinv", n + "LFO PhaseInv", 1, STEPPED, 0)
    add(i + "lfo_offst", n + "LFO Offset", 1, CONTINUOUS, 0.5)
    add(i + "lfo_jit", n + "LFO Jitter", 1, CONTINUOUS, 0)
    add(i + "lfo_sat", n + "LFO Saturetion", 1, STEPPED, 0)
    add(i + "lfo_squ", n + "LFO Square", 1, STEPPED, 0)
    add_numbered(8, i + "plfo_wp", n + "PLFO Prob", 1, CONTINUOUS, 0.5)
    add(i + "plfo_raterngonoff", n + "PLFO RRng", 1, STEPPED, 0)
    add(i + "plfo_raterngmin", n + "PLFO RRngMin", 1, CONTINUOUS, 0)
    add(i + "plfo_raterngmax", n + "PLFO RRngMax", 1, CONTINUOUS, 1)
    add(i + "plfo_phrngonoff", n + "PLFO PRng", 1, STEPPED, 0)
    add(i + "plfo_phrngmin", n + "PLFO PRngMin", 1, CONTINUOUS, 0)
    add(i + "plfo_phrngmax", n + "PLFO PRngMax", 1, CONTINUOUS, 1)
    add(i + "plfo_rate", n + "PLFO Rate", 1, CONTINUOUS, 0.5)
    add(i + "plfo_sync", n + "PLFO Sync", 1, STEPPED, 0)
    add(i + "plfo_ph", n + "PLFO Phase", 1, CONTINUOUS, 0)
    add(i + "plfo_phinv", n + "PLFO PhaseInv", 1, STEPPED, 0)
    add(i + "plfo_sat", n + "PLFO Saturetion", 1, STEPPED, 0)
    add(i + "plfo_squ", n + "PLFO Square", 1, STEPPED, 0)
    add(i + "slfo_wave", n + "SLFO Wave", 13, STEPPED, 13)
    add(i + "slfo_spd", n + "SLFO Spd", 24, STEPPED, 9)
    add(i + "slfo_start", n + "SLFO Start", 15, STEPPED, 0)
    add(i + "slfo_size", n + "SLFO Size", 15, STEPPED, 15)
    add(i + "slfo_swg", n + "SLFO Swg", 1, CONTINUOUS, 0.5)
    add(i + "slfo_stepratemode", n + "SLFO StepRate Mode", 1, STEPPED, 0)
    add_numbered(16, i + "slfo_w", n + "SLFO Wave", 12, STEPPED, 0)
    add_numbered(16, i + "slfo_vl", n + "SLFO Val", 1, CONTINUOUS, 0)
    add_numbered(16, i + "slfo_lk", n + "SLFO Lock", 1, STEPPED, 0)
    add_numbered(16, i + "slfo_on", n + "SLFO OnOff", 1, STEPPED, 1)
    add_numbered(16, i + "slfo_m1_r", n + "SLFO Mode1 Rate", 25, STEPPED, 0)
    add_numbered(16, i + "slfo_m2_r", n + "SLFO Mode2 Rate", 1, CONTINUOUS, 0.5)
    add(i + "gradix_frate", n + "Gradix Rate", 1, CONTINUOUS, 0.5)
    add(i + "gradix_srate", n + "Gradix SyncRate", 27, STEPPED, 12)
    add(i + "gradix_sync", n + "Gradix Sync", 1, STEPPED, 0)
    add(i + "sah_srcwave", n + "S&H Wave", 7, STEPPED, 0)
    add(i + "sah_srcrate", n + "S&H Src Rate", 1, CONTINUOUS, 0.5)
    add(i + "sah_srcsync", n + "S&H Src Sync", 1, STEPPED, 0)
    add(i + "sah_srcph", n + "S&H Src Ph", 1, CONTINUOUS, 0)
    add(i + "sah_dstrate", n + "S&H Dst Rate", 1, CONTINUOUS, 0.5)
    add(i + "sah_dstsync", n + "S&H Dst Sync", 1, STEPPED, 0)

# Modulation matrix.
for r in range(1, 9):
    starts_at(1332 + 5 * (r - 1))
    add(f"modmx{r}_src", f"ModMatrix{r} Source", 4, STEPPED, 0)
    add(f"modmx{r}_trg", f"ModMatrix{r} Target", 232, STEPPED, 0)
    add(f"modmx{r}_dep", f"ModMatrix{r} Depth", 1, CONTINUOUS, 0.5)
    add(f"modmx{r}_min", f"ModMatrix{r} Min", 1, CONTINUOUS, 0)
    add(f"modmx{r}_rng", f"ModMatrix{r} Range", 1, CONTINUOUS, 1)

# Recorder.
starts_at(1372)
add("record_leng", "Record Leng", 128, STEPPED, 0)
starts_at(1373)

assert len({r[0] for r in rows}) == len(rows) and len({r[1] for r in rows}) == len(rows)
assert sum(r[3] == STEPPED for r in rows) == 868

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "param_table.tsv")
with open(out, "w", newline="\n") as f:
    f.write("index\tid\tname\tend\tinterval\tdefault\n")
    for index, (pid, name, end, interval, default) in enumerate(rows):
        f.write(f"{index}\t{pid}\t{name}\t{end:.6g}\t{interval:.6g}\t{default:.6g}\n")
