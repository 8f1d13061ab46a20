// Item records in their wire forms, written field by field for tests, seeds and
// benchmarks: the player form (common step, detail step, trailer) and the
// extended form.
#pragma once

#include "Support/MessageBuilder.h"

#include <algorithm>
#include <vector>

namespace ZorTest
{
	// An option travels in one of two ways: with an empty Name its Code is written, otherwise the
	// Name is written and Code is ignored.
	struct FItemOptionRecord
	{
		uint8_t Code = 0;
		std::string Name; // sent by name when not empty
		int32_t Value = 0;
	};

	// A player-form item whose defaults already make a complete record. Most fields have values of
	// their own, so a reader that mixes up two of them is noticed.
	struct FItemRecord
	{
		// Common step.
		std::string ItemName = "LongSword";
		int32_t Value1 = 11;
		uint8_t Grade = 2;
		std::string ModelName = "SwordModel";
		std::string Text2 = "t2";
		std::string DisplayName = "Long Sword";
		std::string Text3 = "t3";
		int32_t Value2 = 22, Value3 = 33, Value4 = 44;
		std::string Text1 = "t1";
		int32_t Type = 5, Value5 = 55;
		float Float1 = 1.25f, Float2 = -2.5f;
		bool bHasAmount = true;
		int32_t Amount = 3;
		// This is 2 to the power of 32 plus 5, so a reader that keeps only the low 32 bits gets 5.
		int64_t Money = 4294967301LL;
		int64_t Repair = 1500;
		int32_t Seconds = 0;
		// Detail step: the kind byte and the bytes that follow it.
		uint8_t DetailKind = 0;
		// Written raw and without a length, so the bytes must be exactly what a reader expects for
		// DetailKind; nothing here checks that.
		std::string DetailBytes;
		// Trailer.
		bool bHasOptions = true;
		int32_t OptionHeader1 = 1, ModelVariant = 2, OptionHeader2 = 3;
		// One option by code and one by name, so that both groups of the trailer are filled.
		std::vector<FItemOptionRecord> Options = {{7, "", 70}, {0, "Fire", 5}};
		std::vector<std::string> ExtraTexts = {"x1"};
		std::vector<std::pair<std::string, std::string>> NamedValues = {{"Burn07", "b"}};
	};

	// The order of the calls is the wire format, so a field may not be moved. Amount and the
	// option block are written only when their flag is set; the flag itself always goes out.
	inline void AppendPlayerItem(FMessageBuilder& B, const FItemRecord& R)
	{
		B.Str(R.ItemName).Int(R.Value1).Byte(R.Grade).Str(R.ModelName).Str(R.Text2).Str(R.DisplayName).Str(R.Text3);
		B.Int(R.Value2).Int(R.Value3).Int(R.Value4).Str(R.Text1).Int(R.Type).Int(R.Value5);
		B.Float(R.Float1).Float(R.Float2).Bool(R.bHasAmount);
		if (R.bHasAmount)
			B.Int(R.Amount);
		B.Int64(R.Money).Int64(R.Repair).Int(R.Seconds);
		B.Byte(R.DetailKind).Bytes(R.DetailBytes);
		B.Bool(R.bHasOptions);
		if (R.bHasOptions)
		{
			B.Int(R.OptionHeader1).Int(R.ModelVariant).Int(R.OptionHeader2);
			// Options are sent in two groups, each after its own count, so the list is counted
			// first and then walked once per group. The defaults give 1 and 1. The counts are
			// single bytes and would wrap at 256 options in a group, and a list that mixes both
			// kinds loses its original order.
			uint8_t ByCode = 0, ByName = 0;
			for (const FItemOptionRecord& O : R.Options)
				(O.Name.empty() ? ByCode : ByName)++;
			B.Byte(ByCode);
			for (const FItemOptionRecord& O : R.Options)
				if (O.Name.empty())
					B.Byte(O.Code).Int(O.Value);
			B.Byte(ByName);
			for (const FItemOptionRecord& O : R.Options)
				if (!O.Name.empty())
					B.Str(O.Name).Int(O.Value);
		}
		B.Int((int32_t)R.ExtraTexts.size());
		for (const std::string& T : R.ExtraTexts)
			B.Str(T);
		// This count is one byte, unlike the 32-bit count of the extra texts above, so at most 255
		// pairs can be described correctly.
		B.Byte((uint8_t)R.NamedValues.size());
		for (const auto& V : R.NamedValues)
			B.Str(V.first).Str(V.second);
	}

	// The extended form has no detail step and no options; its model variant has a flag of its own
	// instead of being part of an option block.
	struct FExtItemRecord
	{
		std::string ItemName = "Potion";
		int32_t Value1 = 1;
		std::vector<std::pair<std::string, std::string>> NamedValues = {{"Glow03", "g"}};
		std::string ModelName = "PotionModel";
		std::string DisplayName = "Red Potion";
		int32_t Value2 = 2;
		uint8_t Grade = 1;
		int32_t Type = 9;
		// Negative, so that a reader has to keep the sign.
		int32_t Z = -120;
		int32_t Value3 = 3, Value4 = 4;
		std::vector<std::string> PickupNames = {"Aria", "Bren"};
		bool bHasVariant = true;
		int32_t ModelVariant = 4;
		bool bHasAmount = true;
		int32_t Amount = 12;
	};

	// The named values come directly after Value1 here, while the player form puts them at the
	// very end. Their count is one byte, the count of the pickup names 32 bits.
	inline void AppendExtItem(FMessageBuilder& B, const FExtItemRecord& R)
	{
		B.Str(R.ItemName).Int(R.Value1).Byte((uint8_t)R.NamedValues.size());
		for (const auto& V : R.NamedValues)
			B.Str(V.first).Str(V.second);
		B.Str(R.ModelName).Str(R.DisplayName).Int(R.Value2).Byte(R.Grade).Int(R.Type).Int(R.Z);
		B.Int(R.Value3).Int(R.Value4).Int((int32_t)R.PickupNames.size());
		for (const std::string& N : R.PickupNames)
			B.Str(N);
		B.Bool(R.bHasVariant);
		if (R.bHasVariant)
			B.Int(R.ModelVariant);
		B.Bool(R.bHasAmount);
		if (R.bHasAmount)
			B.Int(R.Amount);
	}

	// A bag: the leading value, the count, then (x, y, player-form item) per entry.
	inline void AppendBag(FMessageBuilder& B, int32_t Leading, int32_t Count, const FItemRecord& Item)
	{
		B.Int(Leading).Int(Count);
		for (int32_t i = 0; i < Count; i++)
		{
			// Places the entries row by row in a grid eight wide: entry 10 gets x 2 and y 1. Each
			// position holds the same item.
			B.Int(i % 8).Int(i / 8);
			AppendPlayerItem(B, Item);
		}
	}
}
