#!/usr/bin/env python3
"""Writes the second level, "rush", from the default level's files.

Rush shares the default level's models, sounds, icons, finish, HUD, feedback and sound parts
(they live in this folder, and a level reads nothing outside its own folder) and differs in
layout and tuning: sets of three closets or gates instead of two, livelier patrols, wider gate
rates, a faster runner, the default level's hazards moved into the new gaps, and an ironing board half
as long again with its garments spread along it.

    python3 levels/default/make_rush.py      # writes rush.json, parts/rush_track.json,
                                              # parts/rush_ironing.json

Run it again after a change to the default level's track, ironing or base to carry the change
over; afterwards the rush files are ordinary level files to tune by hand or in the level editor.
"""
import json
import re
from pathlib import Path

HERE = Path(__file__).resolve().parent

# The obstacle spawner's sets: slot offsets along z and the gap after each set.
SLOTS = [0, 7, 14]
SPACING = 30
FIRST_SET = 20
SKIP = (227, 250)        # the ironing station's stretch, kept clear by the default level too
SKIP_MARGIN = 10         # sets do not start this close to a skip zone
LAST_SET = 480
BOARD_STRETCH = 1.5


def load(name):
    return json.loads((HERE / name).read_text())


def dump(name, doc):
    text = json.dumps(doc, indent=1, ensure_ascii=False)
    # Short lists of numbers or strings on one line, as the hand-written files have them.
    text = re.sub(r"\[\s+([^\[\]{}]*?)\s+\]", lambda m: "[" + re.sub(r",\s+", ", ", m.group(1)) + "]", text)
    (HERE / name).write_text(text + "\n")


def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
        found = find(o.get("children", []), name)
        if found:
            return found
    return None


def component(obj, kind):
    return next(c for c in obj["components"] if c["type"] == kind)


def set_bases():
    period = SLOTS[-1] + SPACING
    base = FIRST_SET
    while base < LAST_SET:
        if not (SKIP[0] - SKIP_MARGIN < base < SKIP[1] + SKIP_MARGIN):
            yield base
        base += period


def rush_track():
    track = load("parts/track.json")
    for name in ("Closet", "WhiteCloset"):
        c = component(find(track["templates"], name), "Closet")
        c.update({"moveSpeed": 2.6, "maxZMove": 2.5, "moveSpeedZ": 3})
    gate = component(find(track["templates"], "Gate"), "Multiplier")
    gate.update({"minRate": -0.5, "maxRate": 1.4, "moveSpeed": 2.2})

    spawner = find(track["objects"], "ObstacleSpawner")
    sc = component(spawner, "SpawnController")
    sc.update({"spacing": SPACING, "initialOffset": [0, 0, FIRST_SET], "maxSpawnDis": LAST_SET})
    layout = find(spawner["children"], "Layout")
    layout["children"] = [{"name": f"Slot{i}", "position": [0, 0, z]} for i, z in enumerate(SLOTS)]

    # One hazard in the gap after each set, late enough to be seen past the set's last slot and
    # early enough to steer back before the next set; none near the station. Each keeps the
    # default level's rules for where its draw may put it (its HazardPlacer), in the same order.
    hazards = find(track["objects"], "Hazards")
    spots = []
    for base in set_bases():
        z = base + SLOTS[-1] + SPACING * 0.5
        if SKIP[0] - SKIP_MARGIN < z < SKIP[1] + SKIP_MARGIN or z > LAST_SET:
            continue
        spots.append(z)
    kept = hazards["children"][: len(spots)]
    for hazard, z in zip(kept, spots):
        hazard["position"][2] = z
    hazards["children"] = kept
    return track


def rush_ironing():
    ironing = load("parts/ironing.json")
    station = find(ironing["objects"], "Ironing")
    area = component(station, "InteractionArea")
    entry_z = area["playerEntryPt"][2]
    exit_z = area["playerExitPt"][2]
    area["playerExitPt"][2] = entry_z + (exit_z - entry_z) * BOARD_STRETCH
    board = find(station["children"], "Board")
    board["position"][2] *= BOARD_STRETCH
    board["scale"] = [1, 1, BOARD_STRETCH]
    for name in ("Shirt", "Dress", "Skirt"):
        g = find(station["children"], name)
        g["position"][2] *= BOARD_STRETCH
        g["position"][0] = -g["position"][0]  # the other lanes: steering decides again
    return ironing


def rush_base():
    base = load("level.json")
    base["include"] = [
        {"parts/track.json": "parts/rush_track.json", "parts/ironing.json": "parts/rush_ironing.json"}.get(p, p)
        for p in base["include"]
    ]
    runner = component(find(base["objects"], "Runner"), "PlayerMovement")
    runner.update({"horSpeed": runner["horSpeed"] * 1.15})
    # Its own best score; three closets a set raise what the stars ask.
    score = component(find(base["objects"], "Score"), "ScoreKeeper")
    score.update({"levelId": "rush", "starScores": [2800, 3900]})
    return base


if __name__ == "__main__":
    dump("parts/rush_track.json", rush_track())
    dump("parts/rush_ironing.json", rush_ironing())
    dump("rush.json", rush_base())
