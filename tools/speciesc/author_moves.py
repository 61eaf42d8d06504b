#!/usr/bin/env python3
"""Authoring helper: writes content/moves/moves.json and content/anims/anims.json.
The JSON files are the sources the build compiles; the animations take their hold times from
content/anims/arrivals.json, so run this again after changing an arrival."""
import json, os, sys

EARTH, WATER, ICE, AIR, FIRE, ARCANE, ELECTRIC = range(7)
M, R, S = 0, 1, 2  # melee, range, special

# id, name, entry names (first is the archive entry), element, kind, power, accuracy, pp, extras, description
# extras: dict of record fields (status chances, factors, hits, leech) and 'fx' (spawn code) / 'style'
MOVES = [
 (1, "Tackle", ["Tackle"], EARTH, M, 35, 0.95, 28, {}, "Charges headlong into the foe."),
 (2, "Pounce", ["Pounce"], EARTH, M, 40, 0.95, 27, {}, "Leaps on the foe from a crouch."),
 (3, "Smack", ["Smack"], EARTH, M, 40, 0.9, 27, {}, "A loud, flat-handed smack."),
 (4, "Slap", ["Slap"], WATER, M, 35, 0.95, 28, {}, "A quick slap that stings more than it hurts."),
 (5, "Scratch", ["Scratch"], EARTH, M, 40, 0.95, 27, {}, "Rakes the foe with sharp claws."),
 (6, "Punch", ["Punch"], EARTH, M, 50, 0.9, 25, {}, "A solid punch to the middle."),
 (7, "Poke", ["Poke"], AIR, M, 30, 1.0, 29, {"flinchPercent": 0.1}, "A cheeky poke that may make the foe flinch."),
 (8, "Pinch", ["Pinch"], WATER, M, 45, 0.95, 26, {}, "Grips the foe in a painful pinch."),
 (9, "Jab", ["Jab"], AIR, M, 45, 1.0, 26, {}, "A fast, straight jab."),
 (10, "Peck", ["Peck"], AIR, M, 40, 0.95, 27, {}, "Pecks at the foe with a hard beak."),
 (11, "Headbutt", ["Headbutt"], EARTH, M, 60, 0.85, 22, {"flinchPercent": 0.2}, "Rams the foe head first; it may flinch."),
 (12, "Smite", ["Smite"], ARCANE, M, 70, 0.85, 20, {}, "A mighty, righteous blow."),
 (13, "Slam", ["Slam"], EARTH, M, 75, 0.8, 19, {}, "Throws its whole weight onto the foe."),
 (14, "Charge", ["Charge"], ELECTRIC, M, 65, 0.85, 21, {}, "Builds up speed and crashes into the foe."),
 (15, "Impale", ["Impale"], EARTH, M, 90, 0.75, 15, {}, "Drives horns or spikes deep into the foe."),
 (16, "Pulverise", ["Pulverise", "Pulverize"], EARTH, M, 100, 0.75, 13, {}, "Pounds the foe to dust."),
 (17, "Obliterate", ["Obliterate"], ARCANE, M, 120, 0.7, 10, {}, "An all-out strike that holds nothing back."),
 (18, "Cover", ["Cover"], EARTH, S, 0, 1.0, 26, {"meleeDefenseMultiplier": 1.2, "fx": 171}, "Takes cover, raising its melee defence."),
 (19, "Block", ["Block"], EARTH, S, 0, 1.0, 26, {"rangeDefenseMultiplier": 1.2, "fx": 172}, "Braces itself, raising its range defence."),
 (20, "Guard", ["Guard"], EARTH, S, 0, 1.0, 24, {"meleeDefenseMultiplier": 1.15, "rangeDefenseMultiplier": 1.15, "fx": 173}, "Stands guard, raising both defences."),
 (21, "Roundhouse Kick", ["Roundhouse Kick"], AIR, M, 70, 0.85, 20, {"flinchPercent": 0.15}, "A spinning kick; the foe may flinch."),
 (22, "Uppercut", ["Uppercut"], EARTH, M, 65, 0.9, 21, {}, "A rising punch under the chin."),
 (23, "Hurl", ["Hurl"], EARTH, R, 55, 0.9, 23, {"fx": 46}, "Throws a heavy rock at the foe."),
 (24, "Bite", ["Bite"], EARTH, M, 55, 0.95, 24, {"flinchPercent": 0.1}, "Bites down hard; the foe may flinch."),
 (25, "Self Defense", ["Self Defense"], ARCANE, S, 0, 1.0, 24, {"meleeDefenseMultiplier": 1.25, "fx": 171}, "Takes a defensive stance, sharply raising its melee defence."),
 (26, "Whiplash", ["Whiplash"], AIR, M, 50, 0.95, 25, {"speedChangeMultiplier": 0.9}, "Lashes the foe with its tail, slowing it."),
 (27, "Kick", ["Kick"], EARTH, M, 45, 0.95, 26, {}, "A simple, honest kick."),
 (28, "Cheap Shot", ["Cheap Shot", "Cheapshot"], ARCANE, M, 55, 1.0, 24, {"flinchPercent": 0.2}, "A sneaky hit when the foe is not looking."),
 (29, "Swift Strike", ["Swift Strike"], AIR, M, 45, 1.0, 27, {"minHitsPerTurn": 1, "maxHitsPerTurn": 3}, "Strikes so fast it may hit more than once."),
 (30, "Training Day", ["Training Day"], EARTH, S, 0, 1.0, 22, {"meleeAttackMultiplier": 1.15, "accuracyMultiplier": 1.1, "fx": 174}, "A quick workout that raises its melee attack and accuracy."),
 (31, "Meditate", ["Meditate"], ARCANE, S, 0, 1.0, 22, {"specialAttackMultiplier": 1.25, "fx": 175}, "Clears its mind, raising its special."),
 (32, "Roar", ["Roar"], EARTH, S, 0, 0.95, 24, {"meleeAttackMultiplier": 0.85, "fx": 143}, "A fearsome roar that lowers the foe's melee attack."),
 (33, "Dirt Attack", ["Dirt Attack"], EARTH, R, 40, 0.95, 26, {"accuracyMultiplier": 0.9, "fx": 55}, "Kicks dirt in the foe's eyes, lowering its accuracy."),
 (34, "Deceive", ["Deceive"], ARCANE, S, 0, 0.9, 22, {"confusionPercent": 0.6, "fx": 140}, "Tricks the foe into confusion."),
 (50, "Water Gun", ["Water Gun"], WATER, R, 40, 0.95, 27, {"fx": 101}, "Squirts a jet of water."),
 (51, "Water Cannon", ["Water Cannon"], WATER, R, 85, 0.8, 16, {"fx": 102}, "Blasts the foe with a booming jet of water."),
 (52, "Tidal Wave", ["Tidal Wave"], WATER, S, 100, 0.75, 13, {"fx": 103}, "Calls a huge wave down on the foe."),
 (53, "Tsunami Charge", ["Tsunami Charge"], WATER, M, 110, 0.7, 11, {"fx": 104}, "Rides a towering wave straight into the foe."),
 (54, "Torrent", ["Torrent"], WATER, R, 70, 0.85, 20, {"fx": 105}, "A rushing torrent of water."),
 (55, "Rain", ["Rain"], WATER, S, 0, 1.0, 22, {"specialAttackMultiplier": 1.2, "fx": 100}, "A refreshing rain that raises its special."),
 (56, "Monsoon", ["Monsoon"], WATER, S, 95, 0.75, 14, {"fx": 107}, "Lashing monsoon rains batter the foe."),
 (57, "Splash", ["Splash"], WATER, R, 25, 1.0, 29, {"accuracyMultiplier": 0.95, "fx": 100}, "Splashes water in the foe's face."),
 (58, "Aqua-slide", ["Aqua-slide"], WATER, M, 60, 0.9, 22, {"fx": 106}, "Slides into the foe on a slick of water."),
 (59, "Water Blast", ["Water Blast "], WATER, R, 75, 0.85, 18, {"fx": 102}, "A pressurised blast of water."),
 (70, "Chain Lightning", ["Chain Lightning"], ELECTRIC, S, 80, 0.85, 17, {"minHitsPerTurn": 1, "maxHitsPerTurn": 2, "fx": 25}, "Lightning that jumps and may strike twice."),
 (71, "Lightning Strike", ["Lightning Strike"], ELECTRIC, S, 100, 0.75, 13, {"paralyzePercent": 0.1, "fx": 30}, "A bolt from the sky; it may paralyse."),
 (72, "Power Surge", ["Power Surge"], ELECTRIC, R, 70, 0.9, 19, {"fx": 20}, "Releases a surge of stored power."),
 (73, "Static Shock", ["Static Shock"], ELECTRIC, M, 40, 0.95, 27, {"paralyzePercent": 0.1, "fx": 22}, "A crackling touch that may paralyse."),
 (74, "Electrocution", ["Electrocution"], ELECTRIC, S, 110, 0.7, 11, {"paralyzePercent": 0.2, "fx": 29}, "A crushing current; it may paralyse."),
 (75, "Spark", ["Spark"], ELECTRIC, R, 35, 1.0, 28, {"fx": 23}, "Flicks a bright spark at the foe."),
 (76, "Jolt", ["Jolt"], ELECTRIC, M, 50, 0.95, 25, {"fx": 23}, "A sharp jolt of electricity."),
 (77, "Short Circuit", ["Short CIrcuit", "Short Circuit"], ELECTRIC, S, 0, 0.9, 22, {"paralyzePercent": 0.5, "fx": 21}, "Scrambles the foe's nerves; it may be paralysed."),
 (78, "Thunderbolt", ["Thunderbolt"], ELECTRIC, R, 90, 0.8, 15, {"paralyzePercent": 0.1, "fx": 25}, "A fierce bolt of lightning."),
 (79, "Discharge", ["Discharge"], ELECTRIC, R, 65, 0.9, 21, {"fx": 24}, "Lets loose all its charge at once."),
 (80, "Flash", ["Flash"], ELECTRIC, S, 0, 0.95, 24, {"accuracyMultiplier": 0.85, "fx": 22}, "A blinding flash that lowers the foe's accuracy."),
 (90, "Inferno", ["Inferno"], FIRE, S, 110, 0.7, 11, {"burnPercent": 0.2, "fx": 66}, "Engulfs the foe in a raging inferno."),
 (91, "Incinerate", ["Incinerate"], FIRE, R, 95, 0.75, 14, {"burnPercent": 0.15, "fx": 65}, "White-hot flames that may burn."),
 (92, "Molten Shield", ["Molten Shield"], FIRE, S, 0, 1.0, 22, {"meleeDefenseMultiplier": 1.2, "rangeDefenseMultiplier": 1.1, "fx": 172}, "Coats itself in molten rock, raising its defences."),
 (93, "Heat Wave", ["Heat Wave"], FIRE, S, 80, 0.85, 17, {"burnPercent": 0.1, "fx": 64}, "A shimmering wave of heat."),
 (94, "Pyrofist", ["Pyrofist"], FIRE, M, 70, 0.9, 20, {"burnPercent": 0.1, "fx": 62}, "A blazing punch that may burn."),
 (95, "Fireball", ["Fireball"], FIRE, R, 60, 0.9, 22, {"burnPercent": 0.1, "fx": 61}, "Hurls a ball of fire."),
 (96, "Fire Pillar", ["Fire Pillar"], FIRE, S, 90, 0.8, 15, {"burnPercent": 0.1, "fx": 63}, "A pillar of flame erupts under the foe."),
 (98, "Burn", ["Burn"], FIRE, S, 0, 0.85, 22, {"burnPercent": 0.7, "fx": 61}, "Singes the foe, leaving a painful burn."),
 (99, "Solar Flare", ["Solar Flare"], FIRE, S, 100, 0.75, 13, {"accuracyMultiplier": 0.9, "fx": 60}, "Blinding solar fire."),
 (100, "Flame Thrower", ["Flame Thrower"], FIRE, R, 85, 0.8, 16, {"burnPercent": 0.1, "fx": 60}, "A long roaring stream of fire."),
 (101, "Ignite", ["Ignite"], FIRE, R, 40, 0.95, 27, {"burnPercent": 0.1, "fx": 61}, "Sets a small fire on the foe."),
 (102, "Blaze", ["Blaze"], FIRE, R, 75, 0.85, 18, {"fx": 67}, "A sudden blaze of fire."),
 (103, "Torch", ["Torch"], FIRE, M, 45, 0.95, 26, {"fx": 68}, "Swipes with a burning limb."),
 (104, "Lava Surge", ["Lava Surge"], FIRE, S, 105, 0.7, 12, {"burnPercent": 0.2, "fx": 63}, "A surge of molten lava."),
 (105, "Steam Bath", ["Steam Bath"], FIRE, S, 0, 1.0, 22, {"specialAttackMultiplier": 1.15, "speedChangeMultiplier": 1.1, "fx": 69}, "A warm steam bath that raises its special and speed."),
 (106, "Sear", ["Sear", "Seer"], FIRE, M, 55, 0.95, 24, {"burnPercent": 0.1, "fx": 62}, "Sears the foe with hot claws."),
 (107, "Scorch", ["Scorch"], FIRE, R, 50, 0.95, 25, {"fx": 61}, "Scorches the foe's hide."),
 (108, "Smoke Screen", ["Smoke Screen"], FIRE, S, 0, 0.95, 24, {"accuracyMultiplier": 0.85, "fx": 69}, "Hides in smoke, lowering the foe's accuracy."),
 (109, "Flare", ["Flare"], FIRE, R, 65, 0.9, 21, {"fx": 65}, "A bright burst of flame."),
 (120, "Forces of Nature", ["Forces of Nature"], EARTH, S, 110, 0.7, 11, {"fx": 51}, "Unleashes the wild power of the land."),
 (121, "Earthquake", ["Earthquake"], EARTH, S, 100, 0.75, 13, {"fx": 53}, "Shakes the ground violently."),
 (122, "Mudslide", ["Mudslide"], EARTH, R, 75, 0.85, 18, {"speedChangeMultiplier": 0.9, "fx": 49}, "Buries the foe in mud, slowing it."),
 (123, "Poison", ["Poison"], EARTH, S, 0, 0.9, 22, {"poisonPercent": 0.7, "fx": 47}, "Poisons the foe."),
 (124, "Entangle", ["Entangle"], EARTH, R, 45, 0.9, 25, {"speedChangeMultiplier": 0.85, "fx": 40}, "Wraps the foe in vines, slowing it."),
 (125, "Sting", ["Sting"], EARTH, M, 40, 0.95, 27, {"poisonPercent": 0.2, "fx": 47}, "A sharp sting that may poison."),
 (126, "Rock Smash", ["Rock Smash"], EARTH, M, 70, 0.9, 20, {"fx": 41}, "Smashes a rock against the foe."),
 (127, "Rock Slide", ["Rock Slide"], EARTH, R, 85, 0.8, 16, {"fx": 42}, "Sends rocks tumbling onto the foe."),
 (128, "Uproot", ["Uproot"], EARTH, M, 60, 0.9, 22, {"fx": 40}, "Tears up the ground under the foe."),
 (129, "Stampede", ["Stampede"], EARTH, M, 95, 0.75, 14, {"flinchPercent": 0.2, "fx": 53}, "Tramples the foe in a thundering rush."),
 (130, "Stonehide", ["Stonehide"], EARTH, S, 0, 1.0, 22, {"meleeDefenseMultiplier": 1.3, "speedChangeMultiplier": 0.95, "fx": 172}, "Its hide hardens like stone, sharply raising its melee defence."),
 (131, "Trample", ["Trample"], EARTH, M, 65, 0.9, 21, {"fx": 43}, "Stamps all over the foe."),
 (132, "Draining Venom", ["Draining Venom"], EARTH, S, 60, 0.9, 20, {"leechTurns": 3, "leechValue": 6, "poisonPercent": 0.1, "fx": 45}, "Venom that seeds the foe and drains it each turn."),
 (133, "Overgrowth", ["Overgrowth"], EARTH, S, 90, 0.8, 15, {"fx": 48}, "Wild plants burst up around the foe."),
 (135, "Sandstorm", ["Sandstorm"], EARTH, S, 70, 0.85, 19, {"accuracyMultiplier": 0.9, "fx": 54}, "A stinging storm of sand."),
 (136, "Mud-sling", ["Mud-sling"], EARTH, R, 50, 0.95, 25, {"accuracyMultiplier": 0.9, "fx": 55}, "Slings mud, lowering the foe's accuracy."),
 (137, "Leech", ["Leech", "Leech01"], EARTH, S, 20, 0.9, 24, {"leechTurns": 4, "leechValue": 5, "fx": 50}, "Plants a seed that leeches the foe each turn."),
 (139, "Absorb", ["Absorb"], EARTH, S, 40, 0.95, 25, {"leechTurns": 2, "leechValue": 4, "fx": 45}, "Soaks up the foe's strength."),
 (150, "Airstrike", ["Airstrike"], AIR, M, 80, 0.85, 17, {"fx": 124}, "Dives from above with great force."),
 (151, "Swoop", ["Swoop"], AIR, M, 45, 0.95, 26, {"fx": 124}, "Swoops down on the foe."),
 (152, "Sonar Strike", ["Sonar Strike"], AIR, R, 60, 1.0, 22, {"confusionPercent": 0.1, "fx": 127}, "A piercing sound wave that may confuse."),
 (153, "Whirlwind", ["Whirlwind"], AIR, S, 70, 0.85, 19, {"fx": 120}, "A spinning whirlwind."),
 (154, "Tornado", ["Tornado"], AIR, S, 100, 0.75, 13, {"fx": 122}, "A howling tornado."),
 (155, "Tailwind", ["Tailwind"], AIR, S, 0, 1.0, 22, {"speedChangeMultiplier": 1.25, "fx": 123}, "A helpful wind that raises its speed."),
 (156, "Gust", ["Gust"], AIR, R, 40, 0.95, 27, {"fx": 125}, "A gust of wind."),
 (157, "Jet Stream", ["Jet Stream"], AIR, R, 75, 0.85, 18, {"fx": 123}, "A fast, narrow blast of air."),
 (158, "Plunge", ["Plunge"], AIR, M, 90, 0.8, 15, {"fx": 124}, "Plunges onto the foe from the sky."),
 (159, "Typhoon", ["Typhoon"], AIR, S, 110, 0.7, 11, {"fx": 121}, "A storm of wind and rain."),
 (180, "Noxious Blast", ["Noxious Blast"], ARCANE, R, 70, 0.85, 19, {"poisonPercent": 0.2, "fx": 146}, "A foul cloud that may poison."),
 (181, "Astral Blast", ["Astral Blast"], ARCANE, S, 95, 0.75, 14, {"fx": 149}, "A burst of starlight."),
 (182, "Haunt", ["Haunt"], ARCANE, S, 50, 0.95, 25, {"confusionPercent": 0.2, "fx": 141}, "Haunts the foe; it may be confused."),
 (183, "Illusion", ["Illusion"], ARCANE, S, 0, 0.95, 22, {"accuracyMultiplier": 0.8, "fx": 140}, "Conjures an illusion, lowering the foe's accuracy."),
 (184, "Possession", ["Possession"], ARCANE, S, 80, 0.8, 16, {"confusionPercent": 0.3, "fx": 145}, "Takes hold of the foe's mind."),
 (185, "Shriek", ["Shriek"], ARCANE, R, 45, 0.95, 26, {"rangeDefenseMultiplier": 0.9, "fx": 143}, "A shrill shriek that lowers range defence."),
 (186, "Shadow Strike", ["Shadow Strike"], ARCANE, M, 75, 0.85, 18, {"fx": 148}, "Strikes from the shadows."),
 (187, "Nightmare", ["Nightmare"], ARCANE, S, 0, 0.85, 22, {"sleepPercent": 0.6, "fx": 142}, "Sends the foe into a troubled sleep."),
 (188, "Terrify", ["Terrify"], ARCANE, S, 0, 0.95, 22, {"meleeAttackMultiplier": 0.8, "fx": 144}, "A terrifying face that lowers the foe's melee attack."),
 (189, "Fear", ["Fear"], ARCANE, S, 0, 0.95, 24, {"speedChangeMultiplier": 0.85, "fx": 147}, "Fills the foe with fear, lowering its speed."),
 (190, "The Void", ["The Void", "Void"], ARCANE, S, 115, 0.7, 10, {"fx": 7}, "Opens a rift to the void."),
 (191, "Vortex", ["Vortex"], ARCANE, S, 85, 0.8, 16, {"fx": 7}, "A spinning arcane vortex."),
 (192, "Hex Bolt", ["New Move 1"], ARCANE, R, 55, 0.95, 23, {"fx": 145}, "A crackling bolt of arcane energy."),
 (193, "Arctic Blast", ["Arctic Blast"], ICE, S, 100, 0.75, 13, {"freezePercent": 0.1, "fx": 83}, "An icy blast from the far north."),
 (194, "Avalanche", ["Avalanche"], ICE, S, 110, 0.7, 11, {"fx": 82}, "Buries the foe under snow and ice."),
 (195, "Blizzard", ["Blizzard"], ICE, S, 95, 0.75, 14, {"freezePercent": 0.15, "fx": 85}, "A freezing blizzard."),
 (196, "Cryofist", ["Cryofist"], ICE, M, 70, 0.9, 20, {"freezePercent": 0.1, "fx": 86}, "A frozen punch that may freeze."),
 (197, "Freeze", ["Freeze"], ICE, S, 0, 0.85, 22, {"freezePercent": 0.6, "fx": 88}, "Tries to freeze the foe solid."),
 (198, "Frostbite", ["Frostbite"], ICE, M, 55, 0.95, 24, {"freezePercent": 0.1, "fx": 80}, "A freezing bite."),
 (199, "Hail", ["Hail"], ICE, R, 60, 0.9, 22, {"minHitsPerTurn": 1, "maxHitsPerTurn": 3, "fx": 85}, "Pelts the foe with hailstones."),
 (200, "Ice Blast", ["Ice Blast"], ICE, R, 85, 0.8, 16, {"fx": 83}, "A bursting ball of ice."),
 (201, "Ice Drill", ["Ice Drill"], ICE, M, 80, 0.85, 17, {"fx": 87}, "Drills into the foe with a spike of ice."),
 (202, "Ice Shard", ["Ice Shard"], ICE, R, 40, 0.95, 27, {"fx": 80}, "Flings a sharp shard of ice."),
 (203, "Snow Storm", ["Snow Storm"], ICE, S, 75, 0.85, 18, {"freezePercent": 0.1, "fx": 81}, "A whirling storm of snow."),
 (204, "Thorn Storm", ["Thorn Storm"], EARTH, S, 80, 0.85, 17, {"fx": 48}, "A storm of flying thorns."),
 (205, "Whirlpool", ["Whirlpool"], WATER, S, 80, 0.85, 17, {"speedChangeMultiplier": 0.9, "fx": 103}, "Traps the foe in a whirlpool."),
 (206, "Hydro Fist", ["Hydro Fist"], WATER, M, 70, 0.9, 20, {"fx": 106}, "A punch wrapped in rushing water."),
 (207, "Aqua Grip", ["Aqua Grip"], WATER, M, 50, 0.95, 25, {"speedChangeMultiplier": 0.9, "fx": 100}, "Grips the foe in a watery hold."),
 (208, "Hard Water", ["Hard Water"], WATER, S, 0, 1.0, 22, {"rangeDefenseMultiplier": 1.25, "fx": 172}, "Hardens its watery skin, raising its range defence."),
 (209, "Fog", ["Fog"], WATER, S, 0, 0.95, 24, {"accuracyMultiplier": 0.85, "fx": 146}, "A thick fog that lowers the foe's accuracy."),
 (210, "Hawkeye", ["Hawkeye"], AIR, S, 0, 1.0, 22, {"accuracyMultiplier": 1.25, "fx": 174}, "Sharpens its eyes, raising its accuracy."),
 (211, "Pinion", ["Pinion"], AIR, M, 55, 0.95, 24, {"fx": 125}, "Beats the foe with hard wing feathers."),
 (212, "Gale", ["Gale"], AIR, S, 85, 0.8, 16, {"fx": 120}, "A roaring gale."),
 (213, "Feather Dive", ["Feather Dive"], AIR, M, 65, 0.9, 21, {"fx": 124}, "Dives wings first into the foe."),
 (214, "Air Shuriken", ["Air Shuriken"], AIR, R, 60, 0.95, 22, {"minHitsPerTurn": 1, "maxHitsPerTurn": 2, "fx": 125}, "Spinning blades of air that may hit twice."),
 (215, "Cloud Barrier", ["Cloud Barrier"], AIR, S, 0, 1.0, 22, {"rangeDefenseMultiplier": 1.2, "meleeDefenseMultiplier": 1.1, "fx": 173}, "Wraps itself in cloud, raising its defences."),
 (216, "Cyclonic Strike", ["Cyclonic Strike"], AIR, M, 95, 0.75, 14, {"fx": 122}, "Spins into the foe like a cyclone."),
 (217, "Wing Blade", ["Wing Blade"], AIR, M, 75, 0.85, 18, {"fx": 124}, "Slices with razor-edged wings."),
 (218, "Sky Hammer", ["Sky Hammer"], AIR, M, 110, 0.7, 11, {"flinchPercent": 0.2, "fx": 124}, "Falls from the sky like a hammer."),
 (219, "Magic Touch", ["Magic Touch"], ARCANE, M, 40, 1.0, 27, {"fx": 140}, "A strange, tingling touch."),
 (220, "Pressure", ["Pressure"], ARCANE, S, 0, 0.95, 22, {"meleeDefenseMultiplier": 0.85, "rangeDefenseMultiplier": 0.9, "fx": 147}, "Presses on the foe's mind, lowering its defences."),
 (221, "Psyswitch", ["Psyswitch"], ARCANE, S, 60, 0.9, 22, {"confusionPercent": 0.2, "fx": 141}, "Flips the foe's thoughts; it may be confused."),
 (222, "Spell Strike", ["Spell Strike"], ARCANE, R, 65, 0.9, 21, {"fx": 149}, "A bolt of spellfire."),
 (223, "Psyfist", ["Psyfist"], ARCANE, M, 70, 0.9, 20, {"fx": 148}, "A punch driven by the mind."),
 (224, "Secret Bite", ["Secret Bite"], ARCANE, M, 60, 0.95, 22, {"poisonPercent": 0.15, "fx": 70}, "A sly bite that may poison."),
 (225, "Cold Snap", ["Cold Snap"], ICE, R, 50, 0.95, 25, {"speedChangeMultiplier": 0.9, "fx": 88}, "A sudden chill that slows the foe."),
 (226, "Frost", ["Frost"], ICE, R, 35, 1.0, 28, {"freezePercent": 0.05, "fx": 88}, "A coat of frost."),
 (227, "White Breath", ["White Breath"], ICE, R, 65, 0.9, 21, {"freezePercent": 0.1, "fx": 81}, "Breathes a freezing white mist."),
 (228, "Ice Claw", ["Ice Claw"], ICE, M, 60, 0.9, 22, {"fx": 82}, "Slashes with claws of ice."),
 (229, "Flex", ["Flex"], EARTH, S, 0, 1.0, 22, {"meleeAttackMultiplier": 1.25, "fx": 174}, "Flexes its muscles, raising its melee attack."),
 (230, "Focus", ["Focus"], ARCANE, S, 0, 1.0, 22, {"accuracyMultiplier": 1.15, "rangeAttackMultiplier": 1.15, "fx": 175}, "Focuses, raising its accuracy and range attack."),
 (231, "Buzz", ["Buzz"], ELECTRIC, R, 45, 0.95, 26, {"fx": 22}, "A buzzing charge."),
 (232, "Crackle", ["Crackle"], ELECTRIC, R, 55, 0.95, 24, {"paralyzePercent": 0.1, "fx": 20}, "Crackling sparks that may paralyse."),
 (234, "Hyper", ["Hyper"], ELECTRIC, S, 0, 1.0, 22, {"speedChangeMultiplier": 1.2, "meleeAttackMultiplier": 1.1, "fx": 174}, "Charges up, raising its speed and melee attack."),
 (235, "Ion Storm", ["Ion Storm"], ELECTRIC, S, 95, 0.75, 14, {"paralyzePercent": 0.15, "fx": 29}, "A storm of charged particles."),
 (236, "Thunder Crash", ["Thunder Crash"], ELECTRIC, M, 100, 0.75, 13, {"paralyzePercent": 0.1, "fx": 30}, "Crashes into the foe wrapped in thunder."),
 (237, "Zap Tackle", ["Zap Tackle"], ELECTRIC, M, 60, 0.9, 22, {"fx": 24}, "A tackle charged with electricity."),
]

FIELD_ORDER = ["paralyzePercent", "sleepPercent", "poisonPercent", "freezePercent", "flinchPercent",
               "rangeAttackMultiplier", "meleeAttackMultiplier", "rangeDefenseMultiplier", "meleeDefenseMultiplier",
               "specialAttackMultiplier", "accuracyMultiplier", "speedChangeMultiplier", "minHitsPerTurn",
               "maxHitsPerTurn", "leechTurns", "leechValue", "confusionPercent", "burnPercent"]

def build():
    moves, anims = [], []
    for mid, name, entries, el, kind, power, acc, pp, extra, desc in MOVES:
        extra = dict(extra)
        fx = extra.pop("fx", None)
        stats = dict(extra)
        rec = {"id": mid, "entry": entries[0], "name": name, "description": desc, "type": el, "pp": pp,
               "power": power, "accuracy": acc, "attackType": kind, "animationType": name}
        for k in FIELD_ORDER:
            if k in extra:
                rec[k] = extra.pop(k)
        assert not extra, (name, extra)
        moves.append(rec)
        anims.append(make_anim(name, kind, power, fx, stats))
    anims.append(hit_anim())
    return moves, anims

def step(x=0, y=0, xt=0, yt=0, hit=0, spawn=None, sx=1, sy=1, st=0, easing=22):
    s = {"move": [x, y, xt, yt, 10], "hit": hit, "easing": easing}
    if spawn is not None:
        s["spawn"] = spawn
    if (sx, sy) != (1, 1) or st:
        s["scale"] = [sx, sy, 0, st, st]
    return s

ARRIVALS = None

def arrival(code):
    """Milliseconds from a spawn until its effect reaches the foe (content/anims/arrivals.json)."""
    global ARRIVALS
    if ARRIVALS is None:
        here = os.path.dirname(os.path.abspath(__file__))
        with open(os.path.join(here, "../../content/anims/arrivals.json")) as f:
            ARRIVALS = {c: a["ms"] for a in json.load(f)["arrivals"] for c in a["codes"]}
    return ARRIVALS[code]

# Body motions, one per kind of move. x values are a third of a pixel (300 moves 99 pixels toward
# the foe), times milliseconds. Every motion spawns its effect when the body releases it and then
# holds a follow-through for as long as the effect needs to reach the foe, so the foe's flinch (the
# hit) comes when the effect lands.
CHARGE = {"Tackle", "Headbutt", "Slam", "Charge", "Stampede", "Trample", "Zap Tackle", "Tsunami Charge",
          "Aqua-slide", "Thunder Crash"}
LEAP = {"Pounce", "Impale", "Pulverise", "Obliterate", "Airstrike", "Swoop", "Plunge", "Feather Dive",
        "Sky Hammer", "Smite"}
SPIN = {"Roundhouse Kick", "Swift Strike", "Cyclonic Strike", "Shadow Strike", "Ice Drill", "Whiplash",
        "Wing Blade", "Uproot"}
LOWERS = ("paralyzePercent", "sleepPercent", "poisonPercent", "freezePercent", "confusionPercent", "burnPercent")

def follow(hold, x, y, sx=1, sy=1):
    """The follow-through while the effect travels: a slow settle toward (x, y)."""
    return [step(x, y, hold, hold, sx=sx, sy=sy, st=hold)] if hold > 0 else []

def motion(style, power, fx):
    big = power >= 80
    reach = 820 if big else 760
    if style == "charge":
        # head down, a long run in, squashed on impact, pushed back off the foe
        code = fx or 1
        return ([step(-220, 0, 220 if big else 160, 160, sx=1.14, sy=0.86, st=160),
                 step(reach, 0, 240, 240, sx=1.18, sy=0.88, st=200, spawn=[code, 560, -90])]
                + follow(arrival(code), reach - 30, 0, 0.9, 1.1)
                + [step(reach - 150, -40, 120, 120, hit=1, sx=1, sy=1, st=120, spawn=[2, 560, -110] if fx else None),
                   step(0, 0, 300, 300)])
    if style == "leap":
        # a crouch, a high arc over the field and a stamp down on the foe
        code = fx or 6
        return ([step(0, 30, 150, 150, sx=1.15, sy=0.8, st=150),
                 step(reach // 2, -520 if big else -420, 240, 240, sx=0.9, sy=1.15, st=200),
                 step(reach, 0, 200, 200, sx=1.12, sy=0.86, st=180, spawn=[code, 560, -60])]
                + follow(arrival(code), reach, 20, 1.2, 0.8)
                + [step(reach - 80, -30, 100, 100, hit=1, sx=1, sy=1, st=100),
                   step(reach // 3, -180, 180, 180),
                   step(0, 0, 180, 180)])
    if style == "spin":
        # steps in and turns right round (the picture flips through edge-on) into the foe
        code = fx or 1
        return ([step(reach // 2, -30, 180, 180, sx=1.05, sy=0.95, st=180),
                 step(reach - 60, -60, 150, 150, sx=-1, sy=1.0, st=150),
                 step(reach, 0, 150, 150, sx=1, sy=1, st=150, spawn=[code, 560, -110])]
                + follow(arrival(code), reach - 20, 0, 1.06, 0.94)
                + [step(reach - 120, 0, 90, 90, hit=1, sx=1, sy=1, st=90, spawn=[2, 540, -90] if fx else None),
                   step(0, 0, 280, 280)])
    if style == "strike":
        # a quick hop in and a jab, the body leaning into it
        code = fx or 1
        return ([step(-90, 0, 100, 100, sx=0.95, sy=1.05, st=100),
                 step(reach - 40, -50, 170, 170, sx=1.12, sy=0.92, st=170, spawn=[code, 560, -110])]
                + follow(arrival(code), reach - 60, -20, 1.04, 0.96)
                + [step(reach - 110, 0, 80, 80, hit=1, sx=1, sy=1, st=80, spawn=[2, 560, -110] if fx else None),
                   step(0, 0, 240, 240)])
    if style == "cast":
        # arms up: the body rises and stretches tall, gathers, throws the spell and sinks back
        code = fx or 3
        return ([step(0, -150, 280, 280, sx=0.86, sy=1.2, st=280),
                 step(0, -190, 220 if big else 140, 220 if big else 140, sx=0.9, sy=1.26, st=220 if big else 140),
                 step(120, -60, 110, 110, sx=1.14, sy=0.9, st=110, spawn=[code, 560, -110])]
                + follow(arrival(code), 30, 0, 1, 1)
                + [step(0, 0, 160, 160, hit=1, sx=1, sy=1, st=160)])
    if style == "shot":
        # a wind-up, a thrust that lets the shot go and the recoil that kicks the body back
        code = fx or 3
        return ([step(-200, 0, 220, 220, sx=0.9, sy=1.1, st=220),
                 step(150, 0, 90, 90, sx=1.16, sy=0.88, st=90, spawn=[code, 560, -110])]
                + follow(arrival(code), -170, -20, 0.96, 1.04)
                + [step(-60, 0, 120, 120, hit=1, sx=1, sy=1, st=120),
                   step(0, 0, 200, 200)])
    if style == "hex":
        # leans at the foe and shudders while the spell goes out
        code = fx or 3
        return ([step(90, 0, 140, 140, sx=1.1, sy=0.9, st=140),
                 step(-30, 0, 80, 80, sx=0.96, sy=1.04, st=80),
                 step(120, -20, 90, 90, sx=1.12, sy=0.9, st=90, spawn=[code, 560, -110])]
                + follow(arrival(code), 60, 0, 1.04, 0.96)
                + [step(0, 0, 180, 180, hit=1, sx=1, sy=1, st=180)])
    # "buff": puffs itself up and glows, then a happy bounce
    code = fx or 174
    return ([step(0, -90, 200, 200, sx=1.16, sy=1.16, st=200, spawn=[code, 0, 0])]
            + follow(max(arrival(code), 300), 0, -60, 1.1, 1.1)
            + [step(0, 0, 160, 160, hit=1, sx=1, sy=1, st=160),
               step(0, -50, 100, 100),
               step(0, 0, 100, 100)])

def style_of(name, kind, power, extra):
    if kind == M:
        for names, style in ((CHARGE, "charge"), (LEAP, "leap"), (SPIN, "spin")):
            if name in names:
                return style
        return "strike"
    if kind == R:
        return "shot"
    if power > 0:
        return "cast"
    lowers = any(extra.get(k, 0) > 0 for k in LOWERS) or any(
        k.endswith("Multiplier") and v < 1 for k, v in extra.items())
    return "hex" if lowers else "buff"

def make_anim(name, kind, power, fx, extra=None):
    return {"name": name, "steps": motion(style_of(name, kind, power, extra or {}), power, fx)}

def hit_anim():
    # the struck creature: knocked back, flash on itself, back again
    # (the flash comes with the first twitch, so it shows the moment the hit lands)
    return {"name": "2 hit", "steps": [step(-20, 0, 20, 20, spawn=[3, 60, -110]),
                                        step(-90, 0, 80, 80, sx=0.94, sy=1.04, st=80),
                                        step(-30, 0, 160, 160, sx=1, sy=1, st=160),
                                        step(0, 0, 200, 200)]}

if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    moves, anims = build()
    with open(os.path.join(root, "content/moves/moves.json"), "w") as f:
        json.dump({"moves": moves}, f, indent=1, ensure_ascii=False); f.write("\n")
    with open(os.path.join(root, "content/anims/anims.json"), "w") as f:
        json.dump({"animations": anims}, f, indent=1, ensure_ascii=False); f.write("\n")
    print(len(moves), "moves", len(anims), "animations")
