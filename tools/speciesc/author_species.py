#!/usr/bin/env python3
"""One-off authoring helper: writes content/species/species.json from the family table below.
The JSON file is the source the build compiles; this script only produced its first version."""
import json, os, random, sys

EARTH, WATER, ICE, AIR, FIRE, ARCANE, ELECTRIC = range(7)
EL = {"E": EARTH, "W": WATER, "I": ICE, "A": AIR, "F": FIRE, "R": ARCANE, "L": ELECTRIC, "-": -1}

NAMES = """No Creature|Dandylion|Purrpetal|Vioness|Flofox|Wintail|Cyclonine|Pandemite|Pandora|Pandorum|Niptune|Aquanine|Carnivice|Racket|Ratchet|Racruel|Chipmunkey|Chopmunk|Moxtail|Vextail|Thrashtail|Tomaling|Tomahawk|Dragonfry|Dragonflare|Lotis|Mantislash|Mothball|Fluster|Motharch|Equinair|Equiness|Glaceleap|Frostsaut|Scuda|Predacuda|Leviacuda|Alistinker|Fouligator|Chib Chib|Chibken|Chibmera|Snozo|Serpquin|Cobrozo|Chicklit|Roaster|Caleaf|Bisoak|Chompie|Chomper|Strutwing|Strutwind|Bananteater|Bananivore|Brak|Bufflow|Peamato|Monstrosipea|Tomatopea|Ripemare|Wolvus|Maulverine|Coralpie|Tidalhorn|Hydra|Vaporse|Tortipous|Tortitank|Krabken|Clawbster|Clawlossal|Lotheo|Hytheo|Lothea|Hythea|Flater|Flaqua|Hymingo|Flarmian|Firmitaur|Firenaught|Sootimander|Sootiraptor|Sootragon|Flaffee|Igniraffe|Scorchling|Cinduck|Ignitler|Flamoose|Manticub|Manteri|Amperor|Ampint|Gorillamp|Joltermite|Voltermite|Gekowatt|Gazolt|Volteer|Riffin|Riffindor|Shino|Rhiyew|Sappress|Oaklore|Swinx|Sonax|Shriken|Jastrike|Hoodwink|Robbinghood|Vilewing|Yantis|Buntis|Hootenant|Generowl|Soarphin|Halophin|Snowyrm|Ragewyrm|Oarion|Ursnobal|Ursicle|Urstorm|Yeticrab|Yeticlaw|Yetiking|Turanom|Pendrill|Chillbeak|Octicute|Tentapulse|Oddcat|Pinclaw|Quirkat|Grynn|Heckyll|Cackyll|Staria|Celestail|Celestroah|Spoompkin|Foxpaw|Pranktail|Jestar|Peachic|Peacane|Peaqueen|Dozer|Pyrodilus|Electrosaurus|Galavannis|Sharkuit|Sharkbyte|Makowatt|Electripine|Sporkupine|Torqupine|Magmeleon|Megameleon|Vulcaleon|Spooflit|Droflit|Petaflit|Embeflit|Glacerin|Aquarin|Shadowmare|Zenthibull|Ruvurori|Galanyx|Suleyk|Robogator|Magicaneo|Mechadozer|Darkdozer|Narwhalite""".split("|")
assert len(NAMES) == 179

# Families: first id, stage count, elements per stage ("E" or "EF" = primary, secondary), body plan,
# look features, kind ("normal", "single", "legend", "item": evolves by item), theme sentence.
# Features: ears, tail, horns, spikes, wings, mane, pattern, ornament, eyes.
FAM = [
 (1, 3, ["E", "E", "EA"], "quadruped", dict(ears="round", tail="leaf", mane="petal", ornament="leaf"), "normal",
  "A lion cub whose mane is a ring of soft yellow petals."),
 (4, 3, ["F", "FA", "FA"], "quadruped", dict(ears="pointed", tail="flame", ornament="flame"), "normal",
  "A quick little fox whose tail flickers like a candle."),
 (7, 3, ["R", "R", "RE"], "biped", dict(ears="round", pattern="patches", ornament="star"), "normal",
  "A sleepy panda that hums strange songs and glows faintly at night."),
 (10, 3, ["W", "W", "WI"], "quadruped", dict(ears="floppy", tail="fin", pattern="belly", ornament="bubbles"), "normal",
  "A loyal pup of the shore that paddles before it can walk."),
 (13, 3, ["L", "L", "LE"], "quadruped", dict(ears="round", tail="bolt", pattern="stripes", ornament="bolt"), "normal",
  "A noisy raccoon that chews through cables for the tingle."),
 (16, 2, ["E", "E"], "biped", dict(ears="round", tail="bushy", pattern="stripes"), "normal",
  "A cheeky chipmunk that hoards nuts in every hollow it finds."),
 (18, 3, ["R", "R", "RF"], "quadruped", dict(ears="pointed", tail="curl", spikes=1, ornament="star"), "normal",
  "A ferret with a hooked tail and a fondness for mischief."),
 (21, 2, ["A", "AE"], "bird", dict(tail="feather", pattern="belly", eyes="angry"), "normal",
  "A fledgling hawk with a cry much bigger than itself."),
 (23, 2, ["F", "FA"], "insect", dict(wings=True, tail="flame", ornament="flame"), "normal",
  "A dragonfly whose wings leave trails of warm sparks."),
 (25, 1, ["WE"], "blob", dict(ears="none", mane="petal", ornament="leaf"), "single",
  "A floating lotus that drifts on still ponds and hums when it is happy."),
 (26, 1, ["E"], "insect", dict(horns=1, ornament="claws", eyes="angry"), "single",
  "A mantis with scythe arms that it keeps polished to a shine."),
 (27, 3, ["A", "A", "AR"], "insect", dict(wings=True, ears="long", pattern="spots"), "normal",
  "A round, fuzzy moth that bumbles from lamp to lamp."),
 (30, 2, ["A", "AL"], "quadruped", dict(ears="pointed", tail="bushy", mane="hair", wings=True), "normal",
  "A foal with little wings that gallops faster than the wind."),
 (32, 2, ["I", "IE"], "quadruped", dict(ears="long", tail="thin", horns=1, ornament="crystal"), "normal",
  "A springy ice fawn that leaps from floe to floe."),
 (34, 3, ["W", "W", "WR"], "fish", dict(tail="fin", spikes=1, eyes="angry"), "normal",
  "A barracuda pup with a grin full of needle teeth."),
 (37, 2, ["E", "EW"], "quadruped", dict(tail="thin", spikes=2, pattern="spots"), "normal",
  "A little swamp lizard famous for a smell that clears the riverbank."),
 (39, 3, ["A", "A", "AF"], "bird", dict(tail="feather", pattern="none"), "normal",
  "A fluffy chick that never stops chirping its own name."),
 (42, 3, ["E", "E", "ER"], "serpent", dict(pattern="stripes", horns=0), "normal",
  "A sleepy snake that coils up in warm sand."),
 (45, 2, ["F", "F"], "bird", dict(tail="flame", ornament="flame"), "normal",
  "A chick that keeps itself warm with its own glowing comb."),
 (47, 2, ["E", "E"], "quadruped", dict(ears="floppy", horns=2, ornament="leaf", pattern="spots"), "normal",
  "A calf with buds for horns that turn into branches as it grows."),
 (49, 2, ["W", "WE"], "fish", dict(tail="fin", eyes="angry"), "normal",
  "A round fish that bites at anything that moves."),
 (51, 2, ["A", "A"], "bird", dict(tail="feather", mane="crest"), "normal",
  "A proud long-legged bird that struts before it flies."),
 (53, 2, ["E", "E"], "quadruped", dict(ears="round", tail="bushy", pattern="stripes"), "normal",
  "An anteater with a taste for bananas and a very long tongue."),
 (55, 2, ["W", "WE"], "quadruped", dict(horns=2, ears="floppy", pattern="belly"), "normal",
  "A marsh buffalo calf that wallows in brackish pools."),
 (57, 2, ["E", "E"], "blob", dict(ornament="leaf", pattern="spots"), "normal",
  "A pod of peas that grew a face and learned to hop."),
 (59, 2, ["E", "ER"], "blob", dict(ornament="leaf", eyes="angry"), "normal",
  "A tomato that ripened in moonlight and woke up grumpy."),
 (61, 2, ["I", "IE"], "quadruped", dict(ears="pointed", tail="bushy", pattern="stripes", eyes="angry"), "normal",
  "A wolverine cub that sleeps in snowdrifts."),
 (63, 2, ["W", "W"], "fish", dict(horns=1, spikes=1, ornament="bubbles"), "normal",
  "A little reef fish with a coral crown."),
 (65, 1, ["WR"], "serpent", dict(horns=2, spikes=3, eyes="angry"), "single",
  "A many-frilled sea serpent of old sailors' tales."),
 (66, 1, ["WA"], "quadruped", dict(mane="hair", tail="bushy", ornament="bubbles"), "single",
  "A horse of mist that canters over lakes at dawn."),
 (67, 2, ["W", "WE"], "quadruped", dict(pattern="shell", tail="thin"), "normal",
  "A small turtle with a shell like a wet pebble."),
 (69, 3, ["W", "W", "WE"], "insect", dict(ornament="claws", eyes="angry", pattern="shell"), "normal",
  "A hermit crab that swaps shells whenever it sees a nicer one."),
 (72, 2, ["R", "RA"], "biped", dict(mane="hair", ears="pointed", ornament="star"), "normal",
  "A wise little lion spirit that watches over temples."),
 (74, 2, ["R", "RW"], "biped", dict(mane="hair", ears="round", ornament="star", pattern="belly"), "normal",
  "A gentle lioness spirit that guards springs and wells."),
 (76, 2, ["W", "W"], "fish", dict(tail="fin", pattern="spots"), "normal",
  "A flat fish that lies hidden on the sea floor."),
 (78, 2, ["A", "AF"], "bird", dict(tail="feather", mane="crest"), "normal",
  "A pink wading bird that sings while it stands on one leg."),
 (80, 2, ["F", "FE"], "biped", dict(horns=2, ears="floppy", tail="flame", ornament="flame", eyes="angry"), "normal",
  "A hot-headed bull that snorts smoke when it is cross."),
 (82, 3, ["F", "F", "FA"], "quadruped", dict(tail="flame", spikes=1, ornament="flame", pattern="spots"), "normal",
  "A sooty salamander that naps in chimneys."),
 (85, 2, ["F", "F"], "quadruped", dict(ears="round", horns=2, pattern="spots", tail="thin"), "normal",
  "A giraffe calf with glowing ember spots."),
 (87, 3, ["F", "F", "FA"], "bird", dict(tail="flame", ornament="flame"), "normal",
  "A little bird of ash that hatches from a cooling ember."),
 (90, 1, ["F"], "quadruped", dict(horns=3, ears="floppy", ornament="flame", tail="thin"), "single",
  "A great moose whose antlers burn without ever burning down."),
 (91, 2, ["F", "FR"], "quadruped", dict(mane="hair", tail="curl", spikes=2, wings=True, eyes="angry"), "normal",
  "A winged lion cub with a scorpion's curled tail."),
 (93, 1, ["LI"], "bird", dict(pattern="belly", mane="crest", ornament="bolt"), "single",
  "A stately penguin that crackles with static in cold air."),
 (94, 2, ["L", "LE"], "biped", dict(ears="round", pattern="belly", ornament="bolt", eyes="angry"), "normal",
  "A small ape that drums sparks out of its chest."),
 (96, 2, ["L", "LE"], "insect", dict(horns=1, ornament="bolt"), "normal",
  "A termite that chews wires and glows when it is full."),
 (98, 3, ["L", "L", "LA"], "quadruped", dict(tail="bolt", ears="long", horns=0, ornament="bolt"), "normal",
  "A gecko that sticks to walls with a tiny electric charge."),
 (101, 2, ["A", "AE"], "bird", dict(tail="feather", ears="pointed", mane="crest", ornament="claws"), "normal",
  "A griffin chick, half eagle and half lion, all talons."),
 (103, 2, ["E", "EA"], "quadruped", dict(horns=1, ears="round", pattern="shell"), "normal",
  "A stubborn rhino calf that charges at its own shadow."),
 (105, 2, ["E", "E"], "biped", dict(ornament="leaf", pattern="bark", mane="leaves"), "normal",
  "A sapling that pulled up its roots and went for a walk."),
 (107, 2, ["A", "AR"], "bird", dict(ears="pointed", tail="feather", ornament="star"), "normal",
  "A swift little sphinx-bird that asks riddles in squeaks."),
 (109, 2, ["A", "A"], "bird", dict(tail="feather", mane="crest", eyes="angry"), "normal",
  "A shrike that pins its snacks on thorns to save for later."),
 (111, 2, ["R", "RA"], "bird", dict(mane="hood", tail="feather"), "normal",
  "A robin in a little hood that steals shiny things for others."),
 (113, 1, ["RA"], "bird", dict(ears="pointed", eyes="angry", tail="thin", spikes=2), "single",
  "A bat-winged bird that hunts under the new moon."),
 (114, 2, ["E", "EA"], "insect", dict(horns=1, wings=True, ornament="claws"), "normal",
  "A young mantis that grows big enough to ride."),
 (116, 2, ["A", "AR"], "bird", dict(ears="pointed", pattern="belly", eyes="sleepy"), "normal",
  "A serious young owl that salutes everything it meets."),
 (118, 2, ["W", "WA"], "fish", dict(tail="fin", pattern="belly", wings=True), "normal",
  "A dolphin calf that leaps so high it seems to fly."),
 (120, 2, ["I", "IR"], "serpent", dict(horns=1, spikes=2, ornament="crystal"), "normal",
  "A snow wyrm that tunnels under glaciers."),
 (122, 1, ["W"], "fish", dict(tail="fin", mane="crest", spikes=3), "single",
  "A long silver oarfish seen only on stormy nights."),
 (123, 3, ["I", "I", "IA"], "biped", dict(ears="round", pattern="belly", ornament="crystal"), "normal",
  "A polar bear cub that rolls itself into snowballs."),
 (126, 3, ["I", "IW", "IE"], "biped", dict(ornament="claws", pattern="shell", mane="hair"), "normal",
  "A furry crab of the ice caves with surprisingly warm claws."),
 (129, 1, ["ER"], "insect", dict(spikes=2, ornament="claws", pattern="stripes", eyes="angry"), "single",
  "A big hairy spider whose bite makes you dream strange dreams."),
 (130, 2, ["I", "IW"], "bird", dict(pattern="belly", horns=0, ornament="crystal"), "normal",
  "A penguin chick with a beak hard enough to drill ice."),
 (132, 2, ["W", "WL"], "blob", dict(tail="tentacles", ornament="bubbles", pattern="spots"), "normal",
  "A tiny octopus with big eyes and sticky hugs."),
 (134, 3, ["R", "R", "RE"], "quadruped", dict(ears="pointed", tail="curl", pattern="stripes"), "normal",
  "An odd little cat that stares at things nobody else can see."),
 (137, 3, ["R", "R", "RE"], "quadruped", dict(ears="round", tail="bushy", pattern="spots", eyes="angry"), "normal",
  "A grinning hyena pup that laughs at its own jokes."),
 (140, 3, ["R", "RA", "RA"], "serpent", dict(ornament="star", horns=0, mane="crest"), "normal",
  "A little star that fell to earth and grew a tail."),
 (143, 1, ["RE"], "blob", dict(ornament="leaf", eyes="angry", pattern="stripes"), "single",
  "A pumpkin that a wandering spirit moved into."),
 (144, 3, ["R", "R", "RA"], "quadruped", dict(ears="long", tail="bushy", ornament="star"), "normal",
  "A fox cub that plays tricks and then hides behind its paws."),
 (147, 3, ["A", "AR", "AR"], "bird", dict(tail="fan", mane="crest", pattern="spots"), "normal",
  "A peachick whose tail feathers shimmer with every colour."),
 (150, 1, ["E"], "biped", dict(horns=2, spikes=3, tail="thin", pattern="stripes"), "item",
  "A bulldozer of a dinosaur that clears forests by walking through them."),
 (151, 1, ["FE"], "biped", dict(spikes=3, tail="flame", ornament="flame", eyes="angry"), "single",
  "A crocodile-headed dinosaur that breathes smoke."),
 (152, 1, ["L"], "biped", dict(spikes=4, tail="bolt", ornament="bolt", eyes="angry"), "single",
  "A towering dinosaur with spines that spark in the rain."),
 (153, 1, ["RE"], "quadruped", dict(tail="thin", spikes=3, ornament="star", pattern="spots"), "single",
  "A monitor lizard with scales like the night sky."),
 (154, 3, ["W", "WL", "WL"], "fish", dict(tail="fin", spikes=1, ornament="bolt", eyes="angry"), "normal",
  "A shark pup with glowing lines along its sides like a circuit board."),
 (157, 1, ["L"], "quadruped", dict(spikes=5, ornament="bolt", ears="round"), "single",
  "A porcupine whose quills hum with electricity."),
 (158, 1, ["E"], "quadruped", dict(spikes=5, ornament="leaf", ears="round"), "single",
  "A porcupine whose quills are forks of hard wood."),
 (159, 1, ["F"], "quadruped", dict(spikes=5, ornament="flame", ears="round"), "single",
  "A porcupine whose quills glow like torches."),
 (160, 3, ["F", "F", "FE"], "quadruped", dict(tail="curl", horns=1, spikes=1, ornament="flame", eyes="round"), "normal",
  "A chameleon that turns the colour of lava when it is excited."),
 (163, 1, ["R"], "insect", dict(wings=True, ears="long", ornament="star"), "single",
  "A fairy moth that flits through haunted halls."),
 (164, 1, ["W"], "insect", dict(wings=True, ears="long", ornament="bubbles"), "single",
  "A fairy moth that rides raindrops."),
 (165, 1, ["E"], "insect", dict(wings=True, ears="long", ornament="leaf"), "single",
  "A fairy moth that sleeps in flower petals."),
 (166, 1, ["F"], "insect", dict(wings=True, ears="long", ornament="flame"), "single",
  "A fairy moth that dances around campfires."),
 (167, 1, ["IW"], "fish", dict(tail="fin", mane="crest", ornament="crystal"), "single",
  "A sea sprite of frozen bays with fins like frost."),
 (168, 1, ["W"], "fish", dict(tail="fin", mane="crest", ornament="bubbles"), "single",
  "A sea sprite of warm lagoons with fins like glass."),
 (169, 1, ["RA"], "quadruped", dict(mane="hair", tail="bushy", ornament="star", eyes="angry", horns=1), "legend",
  "A horse of living shadow said to carry bad dreams away."),
 (170, 1, ["EL"], "quadruped", dict(horns=2, mane="hair", ornament="bolt", pattern="stripes", eyes="angry"), "legend",
  "A golden bull whose stamp once minted the first coins of the land."),
 (171, 1, ["RF"], "biped", dict(horns=3, spikes=4, wings=True, ornament="flame", tail="flame", eyes="angry"), "boss",
  "An ancient guardian that sleeps beneath the village and wakes in fury."),
 (172, 1, ["RA"], "quadruped", dict(ears="pointed", tail="bushy", wings=True, ornament="star"), "legend",
  "A lynx of the stars that appears at the edge of comets."),
 (173, 1, ["WI"], "serpent", dict(horns=2, spikes=4, mane="crest", ornament="crystal"), "legend",
  "A sea serpent of the deep cold currents."),
 (174, 1, ["LW"], "quadruped", dict(spikes=4, tail="thin", ornament="bolt", pattern="stripes", eyes="angry"), "single",
  "An alligator built of brass plates and humming coils."),
 (175, 1, ["R"], "biped", dict(mane="hair", ornament="star", ears="pointed", tail="curl"), "single",
  "A lion in a conjuror's cloak that pulls tricks out of thin air."),
 (176, 1, ["LE"], "biped", dict(horns=2, spikes=4, tail="bolt", ornament="bolt", pattern="stripes"), "single",
  "A dozer-dinosaur rebuilt with steel plates and pistons."),
 (177, 1, ["RE"], "biped", dict(horns=3, spikes=4, tail="thin", ornament="star", eyes="angry"), "single",
  "A dozer-dinosaur gone dark in the deepest caves."),
 (178, 1, ["IW"], "fish", dict(horns=1, tail="fin", pattern="spots", ornament="crystal"), "single",
  "A narwhal whose tusk is a spear of clear ice."),
]

STAGE_LINE = {
 (1, 2): "Young and curious, it follows anyone who shares a snack.",
 (1, 3): "Young and brave, it will take on creatures twice its size.",
 (2, 2): "Its features have sharpened and it trains every day.",
 (2, 3): "It has grown strong and protects younger creatures nearby.",
 (3, 3): "Fully grown, it is a fearsome sight at the head of its family.",
 "single": "It is rarely seen and never in groups.",
 "item": "Scientists say a burst of zenthi energy could change it completely.",
 "legend": "Few have seen it and fewer still have caught it.",
 "boss": "Only the bravest tamer should ever wake it.",
}

HABITATS = {
 EARTH: ["Dart Forest", "Greenway", "Long Reach", "Dittisham Peak", "Kingsbridge fields"],
 WATER: ["Greenway Docks", "Salcombe shore", "Kingsbridge estuary", "Dart Forest lakes"],
 ICE: ["Dittisham Peak", "Kings Cave", "Ashburton glacier", "frozen lakes"],
 AIR: ["Long Reach cliffs", "Dittisham Peak", "Bowden skies", "Alvington hills"],
 FIRE: ["Dittisham Cave", "Ashburton hot springs", "Blackhawton vents", "volcanic ridges"],
 ARCANE: ["Alvington Maze", "Central Library", "Jamestown ruins", "moonlit graveyards"],
 ELECTRIC: ["Science Lab", "Jamestown power lines", "Blackhawton storms", "Bowden mills"],
}
FOODS = {EARTH: "Apples, seeds", WATER: "Fish, seaweed", ICE: "Ice cubes, ice lollies", AIR: "Seeds, candyfloss",
         FIRE: "Chili, magma", ARCANE: "Starsweets, chocolate", ELECTRIC: "Batteries, copper balls"}

# Stat profiles by body plan: weights for hp, mAtk, mDef, rAtk, rDef, speed, special, accuracy, agility
PROFILE = {
 "biped":     [1.1, 1.2, 1.0, 0.9, 0.9, 0.9, 1.0, 1.0, 0.9],
 "quadruped": [1.0, 1.1, 1.0, 0.9, 0.9, 1.1, 0.9, 1.0, 1.1],
 "serpent":   [1.0, 1.0, 0.9, 1.0, 1.0, 1.0, 1.1, 1.0, 1.0],
 "bird":      [0.9, 0.9, 0.8, 1.1, 0.9, 1.3, 1.0, 1.1, 1.2],
 "fish":      [1.0, 1.0, 0.9, 1.1, 1.0, 1.1, 1.0, 1.0, 1.0],
 "insect":    [0.8, 1.0, 1.0, 1.0, 1.0, 1.1, 1.0, 1.1, 1.2],
 "blob":      [1.2, 0.8, 1.1, 1.0, 1.1, 0.8, 1.2, 0.9, 0.9],
}
STATS = ["hp", "meleeAttack", "meleeDefense", "rangeAttack", "rangeDefense", "speed", "spAttack", "accuracy", "agility"]

def load_moves(root):
    with open(os.path.join(root, "content/moves/moves.json")) as f:
        return json.load(f)["moves"]

def learn_list(rng, moves, els, stage, kind):
    """Moves of the creature's elements, weak to strong, a new one every few levels."""
    prim = els[0]
    sec = els[1] if len(els) > 1 else -1
    def pool(el):
        return sorted([m for m in moves if m["type"] == el], key=lambda m: (m["power"], m["id"]))
    basics = [m for m in moves if m["id"] <= 34 and m["power"] > 0]
    p, s = pool(prim), pool(sec) if sec >= 0 else []
    attacks = [m for m in p if m["power"] > 0]
    status = [m for m in p if m["power"] == 0] + [m for m in s if m["power"] == 0]
    weak = attacks[: max(2, len(attacks) // 3)]
    mid = attacks[len(attacks) // 3: 2 * len(attacks) // 3]
    strong = attacks[2 * len(attacks) // 3:]
    sec_att = [m for m in s if m["power"] > 0]
    out = []
    used = set()
    def add(m, lvl):
        if m["id"] not in used:
            used.add(m["id"]); out.append([m["id"], lvl])
    add(rng.choice([m for m in basics if m["power"] <= 45]), 1)
    add(rng.choice(weak), 1)
    if rng.random() < 0.6 and status:
        add(rng.choice(status), 4)
    lvl = 5
    seq = rng.sample(weak, len(weak)) + rng.sample(basics, 2) + rng.sample(mid, len(mid))
    if sec_att:
        seq.insert(4, sec_att[0]); seq.append(sec_att[len(sec_att) // 2])
    if status:
        seq.insert(3, rng.choice(status))
    seq += rng.sample(strong, len(strong))
    if sec_att:
        seq.append(sec_att[-1])
    for m in seq:
        if m["id"] in used:
            continue
        add(m, lvl)
        lvl += rng.choice([3, 4, 4, 5])
        if lvl > 70:
            break
    return out

def build(root):
    moves = load_moves(root)
    species = []
    for first, count, els_list, plan, feats, kind, theme in FAM:
        rng = random.Random(first * 7919)
        fam_moves = None
        for st in range(count):
            sid = first + st
            name = NAMES[sid]
            els = [EL[c] for c in els_list[st]]
            stage = st + 1
            if kind in ("legend", "boss"):
                total, lvl_stage = 620, 3
            elif kind in ("single", "item"):
                total, lvl_stage = 430, 2
            else:
                lvl_stage = stage if count == 3 else (stage + 1 if stage == 2 else 1)
                total = {1: 330, 2: 430, 3: 540}[lvl_stage]
            prof = PROFILE[plan]
            w = [x * rng.uniform(0.85, 1.15) for x in prof]
            norm = total / sum(w)
            base = {k: int(max(30, min(130, round(v * norm)))) for k, v in zip(STATS, w)}
            growth = {k + "PerLevel": round(base[k] / 32 * rng.uniform(0.9, 1.1), 2) for k in STATS}
            growth["hpPerLevel"] = round(2.2 + base["hp"] / 40, 2)
            rec = {"id": sid, "name": name, "entry": name, "displayID": sid,
                   "types": [els[0], els[1] if len(els) > 1 else -1],
                   "base": base, "growth": growth,
                   "resistance": 30 + 15 * lvl_stage + rng.randint(0, 10),
                   "resistancePerLevel": round(0.3 + 0.15 * lvl_stage, 2),
                   "speciesXPMultiplier": {1: 55, 2: 110, 3: 190}[lvl_stage] + rng.randint(0, 12),
                   "catchRate": {1: 190, 2: 110, 3: 50}[lvl_stage] + rng.randint(-10, 10),
                   "evolvesTo": 0, "evolvesAtLevel": 0, "evolveZenthiPoints": 0,
                   "developmentMultiplier": 0.001,
                   "energy": 50, "energyPerLevel": 0.5,
                   }
            if kind == "legend":
                rec["catchRate"] = 3
            if kind == "boss":
                rec["catchRate"] = 1
                rec["speciesXPMultiplier"] = 250
            if st + 1 < count:
                rec["evolvesTo"] = sid + 1
                rec["evolvesAtLevel"] = 16 if (count == 2 or st == 0) else 32
                if count == 2:
                    rec["evolvesAtLevel"] = 22
                rec["evolveZenthiPoints"] = 3 * (st + 1)
            if kind == "item":
                rec["evolvesTo"] = 176
                rec["evolvesAtLevel"] = 101
                rec["evolveZenthiPoints"] = 5
            ml = learn_list(rng, moves, els, lvl_stage, kind)
            if fam_moves is None:
                fam_moves = ml
            else:
                # evolved forms keep the family's list and add a stronger move or two
                extra = [m for m in learn_list(rng, moves, els, lvl_stage, kind) if m[0] not in {x[0] for x in fam_moves}]
                fam_moves = fam_moves + [[m[0], max(m[1], rec_prev_level + 2)] for m in extra[-2:]]
                ml = fam_moves
            rec_prev_level = rec["evolvesAtLevel"] or 30
            rec["learningMoves"] = ml
            line = STAGE_LINE.get(kind) if kind in ("single", "item", "legend", "boss") else STAGE_LINE[(stage, count)]
            rec["description"] = theme if stage == 1 else evolved_theme(theme, stage)
            rec["description"] += " " + line
            rec["habitat"] = rng.choice(HABITATS[els[0]])
            rec["favouriteFoods"] = FOODS[els[0]]
            size = {1: 0.62, 2: 0.8, 3: 1.0}[lvl_stage]
            rec["height"] = "%.1f m" % (0.3 + 1.4 * size * rng.uniform(0.8, 1.2) * (1.6 if kind in ("legend", "boss") else 1))
            rec["weight"] = "%d kg" % int(5 + 120 * size ** 3 * rng.uniform(0.6, 1.4) * (2 if kind in ("legend", "boss") else 1))
            look = {"plan": plan, "stage": lvl_stage, "family": first, "seed": sid * 131 % 997}
            look.update(feats)
            look["hue"] = rng.randint(-14, 14)
            rec["look"] = look
            species.append(rec)
    ids = sorted(r["id"] for r in species)
    assert ids == list(range(1, 179)), [i for i in range(1, 179) if i not in ids]
    species.sort(key=lambda r: r["id"])
    return species

def evolved_theme(theme, stage):
    t = theme.replace("little ", "").replace("tiny ", "").replace("small ", "").replace("young ", "")
    for a, b in ((" cub", ""), (" pup", " hound"), (" chick", " bird"), ("peachick", "peafowl"), (" calf", " beast"),
                 (" foal", " steed"), ("fledgling ", ""), (" fawn", " stag"), ("sapling", "tree"), ("termite", "termite queen")):
        t = t.replace(a, b)
    word = "grown" if stage == 2 else "mighty"
    for art in ("A ", "An "):
        if t.startswith(art):
            return "A " + word + " " + t[len(art):] if art == "A " else "A " + word + " " + t[len(art):]
    return t

if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    sp = build(root)
    with open(os.path.join(root, "content/species/species.json"), "w") as f:
        f.write('{"species": [\n')
        f.write(",\n".join(json.dumps(r, ensure_ascii=False) for r in sp))
        f.write("\n]}\n")
    print(len(sp), "species")
