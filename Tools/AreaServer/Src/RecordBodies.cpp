#include "RecordBodies.h"
#include "AppDataFields.h"
#include "MessageFields.h"

#include <array>
#include <optional>

namespace AreaTest
{

	namespace
	{
		using Words = std::vector<std::string>;

		constexpr uint16_t OwnPlayerMessage = 3003;
		constexpr uint16_t GameTimeMessage = 3450;
		constexpr uint16_t MusicMessage = 22001;
		constexpr uint16_t PlayerNearKind = 3400;
		constexpr uint16_t GroundItemKind = 3404;

		constexpr size_t WornSlots = 25;
		constexpr int ShortcutSlots = 36;
		constexpr int PetValues = 12; // 3 before the pet's flag, 4 after it, 5 after its second text
		constexpr size_t MaxCountByte = 127; // count bytes are signed

		// Splits word at sep into at most max parts (more gives false); no part may be empty.
		bool Split(const std::string& word, char sep, size_t max, std::vector<std::string>& parts)
		{
			parts.clear();
			size_t start = 0;
			while (true)
			{
				const size_t end = word.find(sep, start);
				parts.push_back(word.substr(start, end == std::string::npos ? std::string::npos : end - start));
				if (parts.back().empty() || parts.size() > max)
					return false;
				if (end == std::string::npos)
					return true;
				start = end + 1;
			}
		}

		bool Text(const std::string& word, const char* what, std::string& text, std::string& why)
		{
			if (ParseScriptText(word, text))
				return true;
			why = std::string(what) + " takes a word or hex:HEX";
			return false;
		}

		bool Int(const std::string& word, const char* what, int32_t& value, std::string& why)
		{
			if (ParseDecimal(word, value))
				return true;
			why = std::string(what) + " takes a signed 32-bit integer";
			return false;
		}

		// The extended item form after its kind: name, value 1, named values, model, display
		// name, value 2, grade, type, Z, values 3 and 4, pickup names, variant, amount.
		struct ExtendedItem
		{
			std::string Model;
			uint8_t Grade = 0;
			int32_t Type = 0;
			int32_t Value1 = 0;
			std::optional<int32_t> Variant;
			std::vector<std::pair<std::string, uint8_t>> Named; // key, value 0 to 99

			void Write(RecordWriter& body) const
			{
				body.Text(Model);
				body.Int(Value1);
				body.Byte(uint8_t(Named.size()));
				for (const auto& [key, value] : Named)
				{
					body.Text(key + char('0' + value / 10) + char('0' + value % 10));
					body.Text("");
				}
				body.Text(Model);
				body.Text(Model);
				body.Int(0);
				body.Byte(Grade);
				body.Int(Type);
				body.Int(0); // Z
				body.Int(0);
				body.Int(0);
				body.Int(0); // no pickup names
				body.Byte(Variant ? 1 : 0);
				if (Variant)
					body.Int(*Variant);
				body.Byte(0); // no amount
			}
		};

		bool ParseGrade(const std::string& word, uint8_t& grade, std::string& why)
		{
			if (ParseDecimal(word, grade))
				return true;
			why = "GRADE takes 0 to 255";
			return false;
		}

		bool GameTimeBody(const Words& words, size_t at, RecordWriter& body, std::string& why)
		{
			int32_t time = 0;
			if (words.size() != at + 2 || !ParseDecimal(words[at + 1], time))
			{
				why = "game-time takes N (a signed 32-bit integer)";
				return false;
			}
			body.Word(GameTimeMessage);
			body.Int(time);
			return true;
		}

		bool MusicBody(const Words& words, size_t at, RecordWriter& body, std::string& why)
		{
			if (words.size() != at + 3)
			{
				why = "music takes DAY,... NIGHT,... (- for an empty list)";
				return false;
			}
			body.Word(MusicMessage);
			for (size_t list = 1; list <= 2; list++)
			{
				std::vector<std::string> songs;
				if (words[at + list] != "-" && !Split(words[at + list], ',', words[at + list].size(), songs))
				{
					why = std::string("music: the ") + (list == 1 ? "day" : "night") + " list has an empty song";
					return false;
				}
				body.Int(int32_t(songs.size()));
				for (const std::string& word : songs)
				{
					std::string song;
					if (!Text(word, "a song", song, why))
						return false;
					body.Text(song);
				}
			}
			return true;
		}

		bool GroundItemBody(const Words& words, size_t at, RecordWriter& body, std::string& why)
		{
			ExtendedItem item;
			if (words.size() < at + 4)
			{
				why = "ground-item takes MODEL GRADE TYPE [variant N] [value1 N] [named KEY=N]...";
				return false;
			}
			if (!Text(words[at + 1], "MODEL", item.Model, why) || !ParseGrade(words[at + 2], item.Grade, why)
				|| !Int(words[at + 3], "TYPE", item.Type, why))
				return false;
			bool value1Given = false;
			for (size_t i = at + 4; i < words.size(); i += 2)
			{
				const std::string& option = words[i];
				if (i + 1 >= words.size())
				{
					why = "ground-item: " + option.substr(0, 32) + " takes a value";
					return false;
				}
				const std::string& value = words[i + 1];
				if (option == "variant" && !item.Variant)
				{
					int32_t variant = 0;
					if (!Int(value, "variant", variant, why))
						return false;
					item.Variant = variant;
				}
				else if (option == "value1" && !value1Given)
				{
					if (!Int(value, "value1", item.Value1, why))
						return false;
					value1Given = true;
				}
				else if (option == "named")
				{
					const size_t equals = value.rfind('=');
					std::string key;
					uint8_t number = 0;
					if (equals == std::string::npos || equals == 0
						|| !ParseDecimal(value.substr(equals + 1), number) || number > 99
						|| !ParseScriptText(value.substr(0, equals), key))
					{
						why = "named takes KEY=N (N 0 to 99)";
						return false;
					}
					if (item.Named.size() == MaxCountByte)
					{
						why = "ground-item takes at most 127 named values";
						return false;
					}
					item.Named.emplace_back(std::move(key), number);
				}
				else
				{
					why = "ground-item: unknown or repeated option " + option.substr(0, 32);
					return false;
				}
			}
			body.Word(GroundItemKind);
			item.Write(body);
			return true;
		}

		// SLOT:MODEL:TYPE[:GRADE], SLOT 0 to 24.
		bool ParseWorn(const std::string& word, size_t& slot, ExtendedItem& item, std::string& why)
		{
			std::vector<std::string> parts;
			why = "worn takes SLOT:MODEL:TYPE[:GRADE] (SLOT 0 to 24)";
			if (!Split(word, ':', 4, parts) || parts.size() < 3 || !ParseDecimal(parts[0], slot) || slot >= WornSlots
				|| !ParseScriptText(parts[1], item.Model) || !ParseDecimal(parts[2], item.Type)
				|| (parts.size() == 4 && !ParseDecimal(parts[3], item.Grade)))
				return false;
			why.clear();
			return true;
		}

		// The arguments the player forms share.
		struct PlayerArguments
		{
			std::string Name, Race;
			bool Male = false;
			std::optional<std::string> Job, Hair, Pet;
			std::array<std::optional<ExtendedItem>, WornSlots> Worn;
			std::vector<std::string> Enchants;
		};

		// NAME RACE male|female [job J] [hair H] [worn SLOT:MODEL:TYPE[:GRADE]]... [enchant E]...
		// and, where the form has a pet, [pet KIND].
		bool ParsePlayer(const Words& words, size_t at, bool takesPet, PlayerArguments& player, std::string& why)
		{
			const std::string keyword = words[at];
			if (words.size() < at + 4 || (words[at + 3] != "male" && words[at + 3] != "female"))
			{
				why = keyword + " takes NAME RACE male|female [job J] [hair H] [worn SLOT:MODEL:TYPE[:GRADE]]... [enchant E]..."
					+ (takesPet ? " [pet KIND]" : "");
				return false;
			}
			if (!Text(words[at + 1], "NAME", player.Name, why) || !Text(words[at + 2], "RACE", player.Race, why))
				return false;
			player.Male = words[at + 3] == "male";
			for (size_t i = at + 4; i < words.size(); i += 2)
			{
				const std::string& option = words[i];
				if (i + 1 >= words.size())
				{
					why = keyword + ": " + option.substr(0, 32) + " takes a value";
					return false;
				}
				const std::string& value = words[i + 1];
				std::optional<std::string>* once = option == "job" ? &player.Job
					: option == "hair"                             ? &player.Hair
					: option == "pet" && takesPet                  ? &player.Pet
																   : nullptr;
				if (once && !*once)
				{
					std::string text;
					if (!Text(value, option.c_str(), text, why))
						return false;
					*once = std::move(text);
				}
				else if (option == "worn")
				{
					size_t slot = 0;
					ExtendedItem item;
					if (!ParseWorn(value, slot, item, why))
						return false;
					if (player.Worn[slot])
					{
						why = "worn: slot " + std::to_string(slot) + " given twice";
						return false;
					}
					player.Worn[slot] = std::move(item);
				}
				else if (option == "enchant")
				{
					std::string enchant;
					if (!Text(value, "enchant", enchant, why))
						return false;
					player.Enchants.push_back(std::move(enchant));
				}
				else
				{
					why = keyword + ": unknown or repeated option " + option.substr(0, 32);
					return false;
				}
			}
			return true;
		}

		// Name, race, sex, job, grade 0 and the transformation flag, as both forms open.
		void WritePlayerHead(
			RecordWriter& body, const std::string& name, const std::string& race, bool male, const std::string& job)
		{
			body.Text(name);
			body.Text(race);
			body.Byte(male ? 1 : 0);
			body.Text(job);
			body.Int(0);
			body.Byte(0);
		}

		// Two flags, no transformation, a skipped value, no PK points, no PvP, as both forms end.
		void WritePlayerTail(RecordWriter& body)
		{
			body.Byte(0);
			body.Byte(0);
			body.Text("");
			body.Int(0);
			body.Int(0);
			body.Byte(0);
		}

		// The player item form of a worn item: the common fields, detail kind 0, a trailer
		// without options, extra texts or named values.
		void WritePlayerItem(RecordWriter& body, const OwnWornItem& item)
		{
			body.Text(item.Model); // name
			body.Int(0);
			body.Byte(item.Grade);
			body.Text(item.Model); // model
			body.Text("");
			body.Text(item.Model); // display name
			body.Text("");
			for (int i = 0; i < 3; i++) // values 2 to 4
				body.Int(0);
			body.Text("");
			body.Int(item.Type);
			body.Int(0); // value 5
			body.Int(0); // two floats
			body.Int(0);
			body.Byte(0); // no amount
			body.Long(0); // money value, repair price
			body.Long(0);
			body.Int(0); // no date
			body.Byte(0); // detail kind
			body.Byte(0); // no options
			body.Int(0); // no extra texts
			body.Byte(0); // no named values
		}

		bool PlayerNearBody(const Words& words, size_t at, RecordWriter& body, std::string& why)
		{
			PlayerArguments player;
			if (!ParsePlayer(words, at, true, player, why))
				return false;
			body.Word(PlayerNearKind);
			body.Byte(1); // alive
			WritePlayerHead(body, player.Name, player.Race, player.Male, player.Job.value_or(""));
			for (int i = 0; i < 4; i++) // three match texts, castle
				body.Text("");
			body.Text(""); // clan
			body.Text(""); // clan title
			body.Text(player.Hair.value_or(""));
			body.Text(""); // two appearances
			body.Text("");
			body.Int(0); // alignment
			body.Byte(1); // shows its alignment
			body.Byte(1); // armed
			body.Byte(0); // not running
			body.Byte(0); // no PK
			body.Byte(0); // no booth
			body.Text("");
			body.Byte(0);
			body.Int(0); // Z
			for (const std::optional<ExtendedItem>& item : player.Worn)
			{
				body.Byte(item ? 1 : 0);
				if (item)
					item->Write(body);
			}
			body.Int(int32_t(player.Enchants.size()));
			for (const std::string& enchant : player.Enchants)
				body.Text(enchant);
			body.Int(0); // play mode
			body.Int(1); // war state: none
			WritePlayerTail(body);
			body.Byte(player.Pet ? 1 : 0);
			if (player.Pet)
			{
				// kind, text, 3 values, flag, 4 values, text, 5 values
				body.Text(*player.Pet);
				body.Text("");
				for (int i = 0; i < PetValues; i++)
				{
					if (i == 3)
						body.Byte(0);
					if (i == 7)
						body.Text("");
					body.Int(0);
				}
			}
			return true;
		}

		// The own player's message: the full form, no pet, an empty pet bag, two values.
		bool PlayerFullBody(const Words& words, size_t at, RecordWriter& body, std::string& why)
		{
			PlayerArguments parsed;
			if (!ParsePlayer(words, at, false, parsed, why))
				return false;
			if (!parsed.Enchants.empty())
			{
				why = "player-full: the full form has no enchantments";
				return false;
			}
			OwnPlayer player;
			player.Name = parsed.Name;
			player.Race = parsed.Race;
			player.Male = parsed.Male;
			player.Job = parsed.Job.value_or("");
			player.Hair = parsed.Hair.value_or("");
			for (size_t slot = 0; slot < WornSlots; slot++)
				if (const std::optional<ExtendedItem>& item = parsed.Worn[slot])
					player.Worn[slot] = OwnWornItem{item->Model, item->Type, item->Grade};
			const Bytes record = OwnPlayerAppData(player);
			body.Out.insert(body.Out.end(), record.begin(), record.end());
			return true;
		}

		using BodyStatement = bool (*)(const Words&, size_t, RecordWriter&, std::string&);

		const std::pair<const char*, BodyStatement> BodyKeywords[] = {
			{"game-time", GameTimeBody},
			{"music", MusicBody},
			{"ground-item", GroundItemBody},
			{"player-full", PlayerFullBody},
			{"player-near", PlayerNearBody},
		};
	}

	Bytes OwnPlayerAppData(const OwnPlayer& player)
	{
		Bytes out;
		RecordWriter body{out};
		body.Word(OwnPlayerMessage);
		WritePlayerHead(body, player.Name, player.Race, player.Male, player.Job);
		for (int i = 0; i < 5; i++) // info text, two match texts, clan, clan title
			body.Text("");
		body.Text(player.Hair);
		body.Text(""); // two appearances
		body.Text("");
		body.Int(0); // alignment
		body.Byte(1); // armed
		body.Byte(0); // not running
		body.Byte(0); // no PK
		body.Text(player.Castle);
		body.Int(0);
		body.Int(player.Level);
		for (int i = 0; i < 3; i++) // skipped, experience, experience needed
			body.Long(0);
		for (int i = 0; i < 13; i++) // HP, three values, three stats, five extra stats, value 1
			body.Int(0);
		body.Long(0); // money
		for (const std::optional<OwnWornItem>& item : player.Worn)
		{
			body.Byte(item ? 1 : 0);
			if (item)
				WritePlayerItem(body, *item);
		}
		body.Int(0); // bag: leading value, no items
		body.Int(0);
		for (int i = 0; i < 3; i++) // assigned skills
			body.Text("");
		for (int i = 0; i < ShortcutSlots; i++)
			body.Byte(0);
		body.Byte(0); // no skill books
		body.Int(0); // no learned skills
		for (int i = 0; i < 7; i++) // three speeds, Z, play mode, value 5, RC
			body.Int(0);
		body.Int(0); // no second skills
		WritePlayerTail(body);
		body.Byte(0); // no pet
		for (int i = 0; i < 3; i++) // pet bag: two values, no items
			body.Int(0);
		body.Int(0);
		body.Int(0);
		return out;
	}

	bool IsRecordBodyKeyword(const std::string& word)
	{
		for (const auto& [keyword, statement] : BodyKeywords)
			if (word == keyword)
				return true;
		return false;
	}

	bool ParseRecordBody(const std::vector<std::string>& words, size_t at, Bytes& out, std::string& why)
	{
		for (const auto& [keyword, statement] : BodyKeywords)
		{
			if (at >= words.size() || words[at] != keyword)
				continue;
			RecordWriter body{out};
			if (!statement(words, at, body, why))
				return false;
			if (out.size() > MaxFieldsLength)
			{
				why = std::string(keyword) + " body longer than " + std::to_string(MaxFieldsLength) + " bytes";
				return false;
			}
			return true;
		}
		why = "unknown record body";
		return false;
	}

}
