// App data built from the game's record layouts, one statement per body; each runs to the end
// of the line and gives the 16-bit message id or occupant kind, then the body:
//   game-time N                       3450, the level's game time
//   music DAY,... NIGHT,...           22001, the day and night song lists (- for an empty list)
//   ground-item MODEL GRADE TYPE [variant N] [value1 N] [named KEY=N]...
//                                     3404, a ground item in the extended item form
//   player-full NAME RACE male|female [job J] [hair H] [worn SLOT:MODEL:TYPE[:GRADE]]...
//                                     3003, the own player in the full form, worn set in the
//                                     player item form, no pet, an empty bag and pet bag
//   player-near NAME RACE male|female [job J] [hair H] [worn SLOT:MODEL:TYPE[:GRADE]]...
//               [enchant E]... [pet KIND]
//                                     3400, another player in the near form, worn set extended
// Fields the statements do not name are 0 or empty (see RecordBodies.cpp for each).
#pragma once

#include "ServerScript.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace AreaTest
{

	// A worn item of the own player, in the player item form.
	struct OwnWornItem
	{
		std::string Model; // also its name and display name
		int32_t Type = 0;
		uint8_t Grade = 0;
	};

	// The fields of the own player's full form that a script gives; the rest are 0 or empty.
	struct OwnPlayer
	{
		std::string Name, Race;
		bool Male = false;
		std::string Job, Hair, Castle;
		int32_t Level = 0;
		std::array<std::optional<OwnWornItem>, 25> Worn; // by slot
	};

	// App data 3003 for the own player in the full form (armed), an empty bag, no pet, an empty pet bag.
	Bytes OwnPlayerAppData(const OwnPlayer& player);

	// True when word starts one of the record bodies above.
	bool IsRecordBodyKeyword(const std::string& word);

	// The body words[at..] names (words[at] is its keyword) appended to out. False with the
	// reason in why.
	bool ParseRecordBody(const std::vector<std::string>& words, size_t at, Bytes& out, std::string& why);

}
