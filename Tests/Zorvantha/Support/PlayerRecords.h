// The player record's wire forms, written field by field: the full form of the
// own-player message, the near-player form and the short character form.
#pragma once

#include "Support/ItemRecords.h"

namespace ZorTest
{
	// AppendFullPlayer writes one of these per skill of a book. The text after Localized and the
	// two closing bytes are constants in that function, so no member stands for them.
	struct FSkillInfoRecord
	{
		std::string Name;
		std::string Localized = "Localized";
		bool bLearned = false;
		int32_t Shared = 0;
	};
	struct FSkillBookRecord
	{
		std::string Name;
		std::vector<FSkillInfoRecord> Skills;
	};
	// Goes out as skill name, book name and then the learned form of AppendSkillCore, which is the
	// form that carries Point.
	struct FLearnedSkillRecord
	{
		std::string Skill, Book;
		int32_t Point = 1;
	};
	// Only these two members vary on the wire; AppendFullPlayer puts fixed strings and the ints 2,
	// 3 and 4 around them.
	struct FSecondSkillRecord
	{
		std::string Name;
		int32_t Value1 = 1;
	};

	// Members stand in the order AppendFullPlayer writes them. The writer also inserts a few
	// constants that have no member here, so a layout can't be read off this struct alone.
	struct FPlayerRecord
	{
		std::string Name = "Aria", Race = "Human";
		uint8_t Sex = 1;
		std::string Job = "Warrior";
		int32_t Grade = 3;
		bool bTransformEnable = true;
		std::string InfoText1 = "info", MatchTeam = "BlueDragon", MatchAlias = "Ace";
		std::string ClanName = "Wolves", ClanTitle = "Chief";
		std::string Hair = "Hair01#2", AppearanceA = "FaceA", AppearanceB = "BodyB";
		int32_t Alignment = 100;
		uint8_t Arm = 1, Run = 0, PK = 2;
		std::string Castle = "Ladianes";
		int32_t PlayLevel = 42;
		int64_t Experience = 50, ExperienceNeeded = 200;
		int32_t HP = 900, Info2 = 2, Info3 = 3, Info4 = 4;
		int32_t Stats[3] = {10, 20, 30};
		int32_t Extra[5] = {1, 2, 3, 4, 5};
		int32_t Info1 = 7;
		// The value is 2^32 + 5, so a reader that kept just the low 32 bits would come out with 5.
		int64_t Money = 4294967301LL;
		// Worn slots with an item in the player form; the bag's items.
		std::vector<int> WornSlots = {2};
		std::vector<FItemRecord> Bag = {FItemRecord()};
		// All three names are written even when empty; an empty one still takes 5 bytes, the count
		// 1 and the 0 byte.
		std::string Assigned[3] = {"Slash", "", "Heal"};
		// Shortcut slots that name an item, with the name.
		std::vector<std::pair<int, std::string>> Shortcuts = {{0, "LongSword"}, {5, "Potion"}};
		std::vector<FSkillBookRecord> Books;
		std::vector<FLearnedSkillRecord> Learned;
		float SpeedRate = 1.5f, Speed = 300.f, SpeedAux = 0.25f;
		int32_t Z = -40;
		int32_t PlayMode = 1, Info5 = 9, RC = 11;
		std::vector<FSecondSkillRecord> SecondSkills;
		bool bFlag2 = true, bFlag3 = false;
		std::string TransMob = "";
		int32_t Info6 = 6, PkPts = 12;
		bool bCanPVP = true;
	};

	// The own player's record as message 3003 opens in the game: a bag of 40 items,
	// three worn items, a book of two skills with their learned state and a
	// second-skill book.
	inline FPlayerRecord OpeningPlayerRecord()
	{
		FPlayerRecord Record;
		// Slots must lie in 0 to 24, the range the writer walks; any other number would be left
		// out of the message.
		Record.WornSlots = {2, 5, 9};
		// Replaces the single default item by 40, which also makes the written bag count 40.
		Record.Bag.assign(40, FItemRecord());
		Record.Books = {{"Warrior", {{"Slash", "Slash!", true, 1}, {"Stab", "Stab!", true, 2}}}};
		Record.Learned = {{"Slash", "Warrior", 3}, {"Stab", "Warrior", 4}};
		Record.SecondSkills = {{"Forge", 1}, {"Transformation", 0}};
		return Record;
	}

	// The learned flag decides the length. An unlearned skill takes 31 bytes and Point is ignored;
	// a learned one takes 36, because a bool and Point come between the flag and the fixed tail.
	inline void AppendSkillCore(FMessageBuilder& B, bool bLearned, int32_t Point)
	{
		B.Byte(1).Int(2).Bool(bLearned);
		if (bLearned)
			B.Bool(false).Int(Point);
		B.Bool(true).Float(0.5f).Int(3).Int(4).Int(5).Int(6).Int(7);
	}

	// Appends behind whatever B already holds. Nothing on the wire names a field, so the order and
	// width of these calls are the format: moving or resizing one shifts everything after it.
	inline void AppendFullPlayer(FMessageBuilder& B, const FPlayerRecord& R)
	{
		B.Str(R.Name).Str(R.Race).Byte(R.Sex).Str(R.Job).Int(R.Grade).Bool(R.bTransformEnable);
		B.Str(R.InfoText1).Str(R.MatchTeam).Str(R.MatchAlias).Str(R.ClanName).Str(R.ClanTitle);
		B.Str(R.Hair).Str(R.AppearanceA).Str(R.AppearanceB).Int(R.Alignment).Byte(R.Arm).Byte(R.Run).Byte(R.PK);
		// The zero int before PlayLevel and the zero int64 before Experience are places in the
		// layout that the record doesn't hold.
		B.Str(R.Castle).Int(0).Int(R.PlayLevel).Int64(0).Int64(R.Experience).Int64(R.ExperienceNeeded);
		B.Int(R.HP).Int(R.Info2).Int(R.Info3).Int(R.Info4);
		for (int32_t V : R.Stats)
			B.Int(V);
		for (int32_t V : R.Extra)
			B.Int(V);
		B.Int(R.Info1).Int64(R.Money);
		// Each of the 25 slots gives one flag byte, and an item follows only where the flag is 1.
		// With WornSlots {2} that is 0, 0, 1, the item, then 22 zeros.
		for (int Slot = 0; Slot < 25; Slot++)
		{
			const bool bWorn = std::find(R.WornSlots.begin(), R.WornSlots.end(), Slot) != R.WornSlots.end();
			B.Byte(bWorn);
			if (bWorn)
				AppendPlayerItem(B, FItemRecord());
		}
		// A fixed int stands before the bag count.
		B.Int(77).Int((int32_t)R.Bag.size());
		for (size_t i = 0; i < R.Bag.size(); i++)
		{
			// The position in the bag and a zero int precede each item.
			B.Int((int32_t)i).Int(0);
			AppendPlayerItem(B, R.Bag[i]);
		}
		for (const std::string& Name : R.Assigned)
			B.Str(Name);
		// All 36 slots give a flag byte, with a name after the set ones. The default shortcuts
		// take 36 + 14 + 11 = 61 bytes. If a slot is listed twice, the later name is the one
		// written.
		for (int Slot = 0; Slot < 36; Slot++)
		{
			const std::string* Name = nullptr;
			for (const auto& S : R.Shortcuts)
				if (S.first == Slot)
					Name = &S.second;
			B.Byte(Name ? 1 : 0);
			if (Name)
				B.Str(*Name);
		}
		// This count is a single byte, unlike the int counts of the other lists here, so a record
		// must stay within 255 books.
		B.Byte((uint8_t)R.Books.size());
		for (const FSkillBookRecord& Book : R.Books)
		{
			B.Str(Book.Name).Int((int32_t)Book.Skills.size());
			for (const FSkillInfoRecord& S : Book.Skills)
				B.Str(S.Name).Str(S.Localized).Str("text").Bool(S.bLearned).Int(S.Shared).Byte(0).Byte(0);
		}
		B.Int((int32_t)R.Learned.size());
		for (const FLearnedSkillRecord& L : R.Learned)
		{
			B.Str(L.Skill).Str(L.Book);
			AppendSkillCore(B, true, L.Point);
		}
		B.Float(R.SpeedRate).Float(R.Speed).Float(R.SpeedAux).Int(R.Z).Int(R.PlayMode).Int(R.Info5).Int(R.RC);
		B.Int((int32_t)R.SecondSkills.size());
		for (const FSecondSkillRecord& S : R.SecondSkills)
			B.Str(S.Name).Str("L").Str("T").Int(S.Value1).Int(2).Int(3).Int(4);
		B.Bool(R.bFlag2).Bool(R.bFlag3).Str(R.TransMob).Int(R.Info6).Int(R.PkPts).Bool(R.bCanPVP);
	}

	// Kept in the order of AppendNearPlayer, which differs from the full form: the castle comes
	// before the clan names here, for example.
	struct FNearPlayerRecord
	{
		uint8_t Occupant = 1;
		std::string Name = "Bren", Race = "Nephilim";
		uint8_t Sex = 0;
		std::string Job = "Mage";
		int32_t Grade = 1;
		bool bTransformed = false;
		std::string InfoText1 = "", MatchTeam = "RedRabbit", MatchAlias = "Bee";
		std::string Castle = "Veros", ClanName = "Owls", ClanTitle = "";
		std::string Hair = "Hair02", AppearanceA = "A", AppearanceB = "B";
		int32_t Alignment = -1000;
		uint8_t ShowAlignment = 1, Arm = 2, Run = 3, PK = 1;
		uint8_t Booth = 1;
		std::string BoothTitle = "Cheap";
		bool bFlag4 = true;
		int32_t Z = 15;
		// Worn slots in the extended form, with the item names.
		std::vector<std::pair<int, std::string>> Worn = {{4, "Cap"}};
		std::vector<std::string> Enchants = {"Haste"};
		int32_t PlayMode = 2, WarState = 3;
		bool bFlag2 = false, bFlag3 = true;
		std::string TransMob = "Wolf";
		int32_t PkPts = 5;
		bool bCanPVP = false;
	};

	// Shares no code with the full form, so a change to a field that both messages carry has to be
	// made in both functions.
	inline void AppendNearPlayer(FMessageBuilder& B, const FNearPlayerRecord& R)
	{
		B.Byte(R.Occupant).Str(R.Name).Str(R.Race).Byte(R.Sex).Str(R.Job).Int(R.Grade).Bool(R.bTransformed);
		B.Str(R.InfoText1).Str(R.MatchTeam).Str(R.MatchAlias).Str(R.Castle).Str(R.ClanName).Str(R.ClanTitle);
		B.Str(R.Hair).Str(R.AppearanceA).Str(R.AppearanceB).Int(R.Alignment);
		B.Byte(R.ShowAlignment).Byte(R.Arm).Byte(R.Run).Byte(R.PK).Byte(R.Booth).Str(R.BoothTitle).Bool(R.bFlag4);
		B.Int(R.Z);
		for (int Slot = 0; Slot < 25; Slot++)
		{
			const std::string* Name = nullptr;
			for (const auto& W : R.Worn)
				if (W.first == Slot)
					Name = &W.second;
			B.Byte(Name ? 1 : 0);
			if (Name)
			{
				// Only the name comes from the record; the rest of the item keeps the defaults of
				// FExtItemRecord.
				FExtItemRecord Item;
				Item.ItemName = *Name;
				AppendExtItem(B, Item);
			}
		}
		B.Int((int32_t)R.Enchants.size());
		for (const std::string& E : R.Enchants)
			B.Str(E);
		// The zero int after TransMob sits where the full form writes Info6.
		B.Int(R.PlayMode).Int(R.WarState).Bool(R.bFlag2).Bool(R.bFlag3).Str(R.TransMob).Int(0).Int(R.PkPts);
		B.Bool(R.bCanPVP);
	}
}
