// The character list (3002) and the lobby replies (5002 to 5004) for tests, written field by
// field from the wire form on their own.
#pragma once

#include "Support/MessageBuilder.h"

#include <string>
#include <utility>
#include <vector>

namespace ZorLobbyTest
{
	struct FEquipSpec
	{
		int32_t Place = 0;
		std::string Model;
		std::string ItemName = "Item";
		int32_t Value1 = 0;
		std::vector<std::pair<std::string, std::string>> Named;
		std::string Text1;
		int32_t Value2 = 0;
		int8_t Code = 0;
		int32_t Value3 = 0;
		std::vector<std::string> SkippedTexts;
		bool bOptional = false;
		int32_t Optional = 0;
	};

	struct FCharacterSpec
	{
		std::string Name = "Ann";
		std::string Race = "TestRace";
		int32_t Male = 1;
		std::string Job = "Warrior";
		int32_t LastTime = 0;
		std::string ClanName;
		std::string ClanTitle;
		std::string Hair = "HairShort";
		std::string Extra1;
		std::string Extra2;
		int32_t Alignment = 0;
		std::string Castle;
		int32_t Level = 1;
		std::vector<FEquipSpec> Equipment; // in place order
		uint8_t JobChange = 0;
	};

	// Writes one worn item without its Place, which the reader gets from the position of the
	// item's presence byte in WriteCharacter. The pair count goes as one byte and the SkippedTexts
	// count as a full int, so Named holds at most 255 pairs.
	inline void WriteEquip(ZorTest::FMessageBuilder& B, const FEquipSpec& E)
	{
		B.Str(E.ItemName).Int(E.Value1).Byte((uint8_t)E.Named.size());
		for (const auto& [Key, Value] : E.Named)
			B.Str(Key).Str(Value);
		// The 7, 8 and 9 here, like the closing 1 and 55, come from no FEquipSpec field; they hold
		// positions the reader has to step over.
		B.Str(E.Model).Str(E.Text1).Int(E.Value2).Byte((uint8_t)E.Code).Int(E.Value3).Int(7).Int(8).Int(9);
		B.Int((int32_t)E.SkippedTexts.size());
		for (const std::string& Text : E.SkippedTexts)
			B.Str(Text);
		B.Byte(E.bOptional ? 1 : 0);
		if (E.bOptional)
			B.Int(E.Optional);
		B.Byte(1).Int(55);
	}

	inline void WriteCharacter(ZorTest::FMessageBuilder& B, const FCharacterSpec& C)
	{
		B.Str(C.Name).Str(C.Race).Int(C.Male).Str(C.Job).Int(-1).Int(C.LastTime).Str(C.ClanName).Str(C.ClanTitle);
		B.Str(C.Hair).Str(C.Extra1).Str(C.Extra2).Int(C.Alignment).Str(C.Castle).Int(C.Level);
		B.Bytes(std::string(16, '\x5A'));
		size_t Next = 0;
		for (int32_t Place = 0; Place < 25; Place++)
		{
			// Next moves on only at a match, so Equipment must be in rising Place order without
			// duplicates, within 0 to 24. With places {8, 2} the 8 is written, Next then waits for
			// 2 while Place is already 9, and the second item is dropped.
			if (Next < C.Equipment.size() && C.Equipment[Next].Place == Place)
			{
				B.Byte(1);
				WriteEquip(B, C.Equipment[Next++]);
			}
			else
				B.Byte(0);
		}
		B.Byte(C.JobChange);
	}

	inline ZorTest::FMessageBuilder ListBody(const std::vector<FCharacterSpec>& Characters)
	{
		ZorTest::FMessageBuilder B(3002);
		// The count is one byte: 256 characters would be announced as 0.
		B.Byte((uint8_t)Characters.size());
		for (const FCharacterSpec& C : Characters)
			WriteCharacter(B, C);
		return B;
	}

	// A reply: the id, the lobby form's int, then the bytes given (result, error code).
	inline ZorTest::FMessageBuilder ReplyBody(uint16_t Id, const std::string& Tail)
	{
		ZorTest::FMessageBuilder B(Id);
		B.Int(0).Bytes(Tail);
		return B;
	}
}
