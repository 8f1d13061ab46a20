/*
 * Turns the lobby lines of a script, already split into words, into the lobby options of a
 * ServerScript. Each statement checks its words first and changes the script only once they are
 * accepted, which also switches the lobby on. On a refusal it returns false with the reason in
 * why. The answer statements share one template that differs only in the option it sets.
 */
#include "LobbyScript.h"

#include <algorithm>

namespace AreaTest
{

	namespace
	{
		using Words = std::vector<std::string>;

		bool ParseSex(const std::string& word, bool& male)
		{
			if (word != "male" && word != "female")
				return false;
			male = word == "male";
			return true;
		}

		// The options after LEVEL, from words[at] on.
		bool ParseCharacterOptions(const Words& words, size_t at, LobbyCharacter& character, std::string& why)
		{
			bool haveLast = false;
			// Each branch advances i by the words it used. For last 5 equip 3 cap starting at word
			// 6, i goes 6, 8, 11. The length tests come before the reads, so an option cut short
			// ends in the error branch, as does a second last.
			for (size_t i = at; i < words.size();)
			{
				LobbyEquip equip;
				if (words[i] == "last" && !haveLast && i + 1 < words.size() && ParseDecimal(words[i + 1], character.LastTime))
				{
					haveLast = true;
					i += 2;
				}
				else if (words[i] == "equip" && i + 2 < words.size() && ParseDecimal(words[i + 1], equip.Place)
					&& equip.Place >= 0 && equip.Place < LobbyBodyPlaces && ParseScriptText(words[i + 2], equip.Model))
				{
					// A character record has room for one item per place, so a repeat is refused
					// here rather than silently dropped when the record is written.
					if (std::any_of(character.Equipment.begin(), character.Equipment.end(),
							[&](const LobbyEquip& worn) { return worn.Place == equip.Place; }))
					{
						why = "character wears place " + words[i + 1] + " twice";
						return false;
					}
					character.Equipment.push_back(std::move(equip));
					i += 3;
				}
				else
				{
					why = "expected last T (once, signed 32-bit) or equip PLACE (0 to 24) MODEL at " + words[i];
					return false;
				}
			}
			// Stored in place order, whatever order the script used.
			std::sort(character.Equipment.begin(), character.Equipment.end(),
				[](const LobbyEquip& a, const LobbyEquip& b) { return a.Place < b.Place; });
			return true;
		}

		template <auto Field>
		bool AnswerStatement(const Words& words, ServerScript& script, std::string& why)
		{
			// The word ok leaves code at 0, which is why a numeric code starts at 1. The upper
			// limit of 255 is what fits the reply's single code byte.
			int code = 0;
			if (words.size() != 2
				|| (words[1] != "ok" && !(ParseDecimal(words[1], code) && code >= 1 && code <= 255)))
			{
				why = words[0] + " takes ok or a code from 1 to 255";
				return false;
			}
			script.Options.Lobby.Enabled = true;
			// Assigning fills the optional, so a scripted ok differs from no statement, where the
			// server decides for itself.
			script.Options.Lobby.*Field = code;
			return true;
		}
	}

	bool CharacterStatement(const Words& words, ServerScript& script, std::string& why)
	{
		LobbyCharacter character;
		// The size test must come first, as the later conditions index up to words[5].
		if (words.size() < 6 || !ParseScriptText(words[1], character.Name) || !ParseScriptText(words[2], character.Race)
			|| !ParseSex(words[3], character.Male) || !ParseScriptText(words[4], character.Job)
			|| !ParseDecimal(words[5], character.Level))
		{
			why = "character takes NAME RACE male|female JOB LEVEL (signed 32-bit), then its options";
			return false;
		}
		if (!ParseCharacterOptions(words, 6, character, why))
			return false;
		LobbyOptions& lobby = script.Options.Lobby;
		// Names are compared after parsing, so A and hex:41 count as the same name.
		if (std::any_of(lobby.Characters.begin(), lobby.Characters.end(),
				[&](const LobbyCharacter& listed) { return listed.Name == character.Name; }))
		{
			why = "character " + words[1] + " is listed twice";
			return false;
		}
		if (lobby.Characters.size() >= MaxLobbyCharacters)
		{
			why = "at most " + std::to_string(MaxLobbyCharacters) + " characters";
			return false;
		}
		lobby.Enabled = true;
		lobby.Characters.push_back(std::move(character));
		return true;
	}

	bool CreateAnswerStatement(const Words& words, ServerScript& script, std::string& why)
	{
		return AnswerStatement<&LobbyOptions::CreateAnswer>(words, script, why);
	}

	bool DeleteAnswerStatement(const Words& words, ServerScript& script, std::string& why)
	{
		return AnswerStatement<&LobbyOptions::DeleteAnswer>(words, script, why);
	}

	bool StartAnswerStatement(const Words& words, ServerScript& script, std::string& why)
	{
		return AnswerStatement<&LobbyOptions::StartAnswer>(words, script, why);
	}

}
