// The five model records' readers: each body as hex, field by field, read whole and cut
// at the start (and inside) of every field, where the rest falls back to the reader's
// past-the-end values.
#include "Support/MessageBuilder.h"
#include "Support/WorldFixture.h"
#include "Utf16Printers.h"

#include <bit>
#include <climits>
#include <functional>
#include <vector>

using namespace ZorTest;

namespace
{
	// Z travels as an integer and is converted, so its past-the-end value is the integer's value
	// as a float. Scale travels as raw float bits, so there the same integer is the bit pattern
	// itself.
	constexpr FLOAT PastEndZ = (FLOAT)PMSG_PAST_END_INT;
	constexpr DWORD PastEndFloatBits = PMSG_PAST_END_INT;

	// One field of a body: its wire bytes, and what the record holds once the field was read
	// (bRead) or when the body ended before it. A list entry is not cut inside: the reader
	// keeps an entry it began, empty.
	template <class T>
	struct FField
	{
		const char* Name;
		const char* Hex;
		std::function<void(T*, bool bRead)> Expect;
		bool bCutInside = true;
	};

	class ModelRecord : public FWorldTest
	{
	protected:
		template <class T>
		T* Read(const std::string& Body)
		{
			// Data owns the bytes that Msg reads, and both are members so that they outlive the
			// call: ExpectEveryCut still looks at Msg.Cursor after the read.
			Data = MakeAppData(Body);
			Msg = InPMsg(Data.get());
			T* Record = Spawn<T>();
			Record->SerializeFrom(&Msg);
			return Record;
		}
		template <class T>
		T* Read(const FMessageBuilder& B)
		{
			return Read<T>(B.GetBody());
		}

		// Reads the body of Id and Fields whole, then cut at each field's start and one byte
		// into it (a field of more than one byte).
		template <class T>
		void ExpectEveryCut(const char* IdHex, const std::vector<FField<T>>& Fields)
		{
			// The id is two bytes, low byte first: "490D" is 0x0D49, the 3401 that the builder
			// tests use for the same record.
			std::string Body = Hex(IdHex);
			std::vector<size_t> Starts;
			std::vector<size_t> Sizes;
			for (const FField<T>& Field : Fields)
			{
				// Offsets count the id too, so the first field starts at 2. In the monster body
				// MonsterByte takes one byte and ModelName therefore starts at 3.
				Starts.push_back(Body.size());
				Body += Hex(Field.Hex);
				Sizes.push_back(Body.size() - Starts.back());
			}
			// FieldsRead is how many leading fields are complete in the first Size bytes. Fields
			// below it must hold their wire values, the others their past-the-end values, so each
			// cut checks the entire record.
			auto ExpectCut = [&](size_t Size, size_t FieldsRead, const char* Where) {
				SCOPED_TRACE(::testing::Message() << Where << " (" << Size - 2 << " field bytes)");
				T* Record = Read<T>(Body.substr(0, Size));
				for (size_t i = 0; i < Fields.size(); i++)
				{
					SCOPED_TRACE(Fields[i].Name);
					Fields[i].Expect(Record, i < FieldsRead);
				}
				// A reader that ran out may have moved its cursor beyond the end, so a cut body
				// asks for at least Length. A whole body must end exactly there, which catches a
				// field left unread.
				if (FieldsRead < Fields.size())
					EXPECT_GE(Msg.Cursor, Msg.Length);
				else
					EXPECT_EQ(Msg.Cursor, Msg.Length) << "the whole body is read";
			};
			ExpectCut(Body.size(), Fields.size(), "whole");
			for (size_t i = 0; i < Fields.size(); i++)
			{
				// Both cuts pass i as the number of fields read: a field with some of its bytes
				// missing counts as not read. For ModelName at 3 the bodies are 3 and 4 bytes
				// long, and one field is complete in each.
				ExpectCut(Starts[i], i, Fields[i].Name);
				if (Fields[i].bCutInside && Sizes[i] > 1)
					ExpectCut(Starts[i] + 1, i, Fields[i].Name);
			}
		}

		std::unique_ptr<AppData> Data;
		InPMsg Msg;
	};

	// The helpers below each make the check of one member. They keep the pointer to Value and not
	// its text, so it must outlive the check, as a literal does.
	template <class T>
	std::function<void(T*, bool)> Text(FString T::*Field, const TCHAR* Value)
	{
		return [=](T* R, bool bRead) { EXPECT_TEXTEQ(R->*Field, bRead ? Value : TEXT("")); };
	}
	template <class T>
	std::function<void(T*, bool)> Name(FName T::*Field, const TCHAR* Value)
	{
		return [=](T* R, bool bRead) { EXPECT_EQ(R->*Field, bRead ? FName(Value) : NAME_None); };
	}
	template <class T>
	std::function<void(T*, bool)> Int(INT T::*Field, INT Value)
	{
		return [=](T* R, bool bRead) { EXPECT_EQ(R->*Field, bRead ? Value : (INT)PMSG_PAST_END_INT); };
	}
	template <class T>
	std::function<void(T*, bool)> Byte(BYTE T::*Field, BYTE Value)
	{
		return [=](T* R, bool bRead) { EXPECT_EQ(R->*Field, bRead ? Value : (BYTE)PMSG_PAST_END_BYTE); };
	}
	template <class T>
	std::function<void(T*, bool)> FloatBits(FLOAT T::*Field, DWORD Bits)
	{
		// Compares bits and not floats, so the check also holds for a pattern that is not a
		// number, which would not equal itself.
		return [=](T* R, bool bRead) { EXPECT_EQ(std::bit_cast<DWORD>(R->*Field), bRead ? Bits : PastEndFloatBits); };
	}
	template <class T>
	std::function<void(T*, bool)> Height(FLOAT Z)
	{
		return [=](T* R, bool bRead) { EXPECT_EQ(R->ServerLocation.Z, bRead ? Z : PastEndZ); };
	}
}

TEST_F(ModelRecord, MonsterBodyCutAtEachField)
{
	using T = AMonsterServerInfo;
	// Count is an entry's place in the list, from 1. Later entries may follow it, so a read one
	// asks for at least Count entries, while a body ending before it must have left fewer.
	auto Enchants = [](INT Count) {
		return [=](T* R, bool bRead) {
			if (!bRead)
				EXPECT_LT(R->Enchants.Num(), Count);
			else
			{
				ASSERT_GE(R->Enchants.Num(), Count);
				EXPECT_TEXTEQ(R->Enchants(Count - 1), Count == 1 ? TEXT("Fast") : TEXT("Poison"));
			}
		};
	};
	// A string is a four-byte length that counts the terminator, then the text: "04000000
	// 4F726300" is Orc. Z is a signed integer, low byte first, so 88FFFFFF is -120.
	ExpectEveryCut<T>("490D", {
		{"MonsterByte", "05", Byte(&T::MonsterByte, 5)},
		{"ModelName", "04000000 4F726300", Name<T>(&T::ModelName, TEXT("Orc"))},
		{"DisplayName", "06000000 4772756E7400", Text<T>(&T::DisplayName, TEXT("Grunt"))},
		{"Skin", "03000000", Int(&T::Skin, 3)},
		{"Scale", "0000C03F", FloatBits(&T::Scale, 0x3FC00000)}, // 1.5
		{"Z", "88FFFFFF", Height<T>(-120.f)},
		{"Level", "0C000000", Int(&T::Level, 12)},
		{"enchant count", "02000000", [](T* R, bool) { EXPECT_LE(R->Enchants.Num(), 2); }},
		{"enchant 1", "05000000 4661737400", Enchants(1), false},
		{"enchant 2", "07000000 506F69736F6E00", Enchants(2), false},
	});
}

TEST_F(ModelRecord, NpcBodyCutAtEachField)
{
	using T = ANpcServerInfo;
	ExpectEveryCut<T>("4A0D", {
		{"NpcByte1", "01", Byte(&T::NpcByte1, 1)},
		{"NpcByte2", "02", Byte(&T::NpcByte2, 2)},
		{"ModelName", "06000000 536D69746800", Name<T>(&T::ModelName, TEXT("Smith"))},
		{"DisplayName", "05000000 48616E7300", Text<T>(&T::DisplayName, TEXT("Hans"))},
		{"Z", "40000000", Height<T>(64.f)},
		{"NpcText", "06000000 68656C6C6F00", Text<T>(&T::NpcText, TEXT("hello"))},
		{"Scale", "0000403F", FloatBits(&T::Scale, 0x3F400000)}, // 0.75
	});
}

TEST_F(ModelRecord, GuardStoneBodyCutAtEachField)
{
	using T = AGuardStoneServerInfo;
	ExpectEveryCut<T>("4F0D", {
		{"DisplayName", "05000000 4761746500", Text<T>(&T::DisplayName, TEXT("Gate"))},
		{"ModelName", "0B000000 546964616C53746F6E6500", Name<T>(&T::ModelName, TEXT("TidalStone"))},
		{"Z", "FA000000", Height<T>(250.f)},
		{"WarState", "02000000", Int(&T::WarState, 2)},
		{"OwnerClan", "07000000 576F6C76657300", Text<T>(&T::OwnerClan, TEXT("Wolves"))},
		{"Gauge", "28000000", Int(&T::Gauge, 40)},
		{"GaugeMax", "64000000", Int(&T::GaugeMax, 100)},
	});
}

TEST_F(ModelRecord, MatchStoneBodyCutAtEachField)
{
	using T = AMatchStoneServerInfo;
	ExpectEveryCut<T>("510D", {
		{"DisplayName", "0B000000 426C75652053746F6E6500", Text<T>(&T::DisplayName, TEXT("Blue Stone"))},
		{"ModelName", "0B000000 4D6174636853746F6E6500", Name<T>(&T::ModelName, TEXT("MatchStone"))},
		{"Z", "1E000000", Height<T>(30.f)},
		{"StoneText", "03000000 737400", Text<T>(&T::StoneText, TEXT("st"))},
		{"MatchTeam", "0B000000 426C7565447261676F6E00", Text<T>(&T::MatchTeam, TEXT("BlueDragon"))},
		{"TeamTitle", "08000000 447261676F6E7300", Text<T>(&T::TeamTitle, TEXT("Dragons"))},
		{"Gauge", "07000000", Int(&T::Gauge, 7)},
		{"GaugeMax", "09000000", Int(&T::GaugeMax, 9)},
	});
}

TEST_F(ModelRecord, PetBodyCutAtEachField)
{
	using T = APetServerInfo;
	// Each value is 10 plus its index, from 0A (10) for index 0 to 15 (21) for index 11, so two
	// values read in the wrong order would show.
	auto Value = [](INT Index) {
		return [=](T* R, bool bRead) { EXPECT_EQ(R->PetValue(Index), bRead ? 10 + Index : (INT)PMSG_PAST_END_INT); };
	};
	auto ValueField = [&](INT Index, const char* Hex) { return FField<T>{"PetValue", Hex, Value(Index)}; };
	ExpectEveryCut<T>("480D", {
		{"PetKind", "0C000000 70757070795F62726F776E00",
			[](T* R, bool bRead) {
				// PetModel has no bytes of its own in the body. It follows from PetKind, so both
				// are checked on the one field, and an empty kind gives an empty model.
				EXPECT_TEXTEQ(R->PetKind, bRead ? TEXT("puppy_brown") : TEXT(""));
				EXPECT_TEXTEQ(R->PetModel, bRead ? TEXT("Puppy") : TEXT(""));
			}},
		{"PetText1", "03000000 743100", Text<T>(&T::PetText1, TEXT("t1"))},
		ValueField(0, "0A000000"),
		ValueField(1, "0B000000"),
		ValueField(2, "0C000000"),
		{"bPetFlag", "01", [](T* R, bool bRead) { EXPECT_EQ(R->bPetFlag, bRead ? 1u : 0u); }},
		ValueField(3, "0D000000"),
		ValueField(4, "0E000000"),
		ValueField(5, "0F000000"),
		ValueField(6, "10000000"),
		{"PetText2", "03000000 743200", Text<T>(&T::PetText2, TEXT("t2"))},
		ValueField(7, "11000000"),
		ValueField(8, "12000000"),
		ValueField(9, "13000000"),
		ValueField(10, "14000000"),
		ValueField(11, "15000000"),
	});
}

TEST_F(ModelRecord, DeathLineMonsterGainsItsEnchantAfterTheBodys)
{
	struct FCase
	{
		const char* Model;
		INT Count; // enchantments in the body; -1: the body ends before the count
		std::vector<const TCHAR*> Expected;
	};
	// The extra enchantment depends on the exact model name: a longer name gets none, nor does a
	// model named like the enchantment. It goes after the body's own entries and is added even
	// where the count is cut off.
	const FCase Cases[] = {
		{"DeathLine", 2, {TEXT("Fast"), TEXT("Poison"), TEXT("Monster_DeathLine")}},
		{"DeathLine", -1, {TEXT("Monster_DeathLine")}},
		{"DeathLineX", 1, {TEXT("Fast")}},
		{"Monster_DeathLine", 0, {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(::testing::Message() << Case.Model << " " << Case.Count);
		FMessageBuilder B(3401);
		// The values follow the wire order of the monster body up to Level, where a Count of -1
		// lets it end.
		B.Byte(0).Str(Case.Model).Str("Reaper").Int(0).Float(1.f).Int(0).Int(1);
		if (Case.Count >= 0)
			B.Int(Case.Count);
		// Two names, so a case may not ask for a Count above 2.
		const char* Names[] = {"Fast", "Poison"};
		for (INT i = 0; i < Case.Count; i++)
			B.Str(Names[i]);
		AMonsterServerInfo* R = Read<AMonsterServerInfo>(B);
		ASSERT_EQ(R->Enchants.Num(), (INT)Case.Expected.size());
		for (INT i = 0; i < R->Enchants.Num(); i++)
			EXPECT_TEXTEQ(R->Enchants(i), Case.Expected[i]);
	}
}

TEST_F(ModelRecord, MonsterEnchantsAreReplacedAndTheirCountStopsAtTheEnd)
{
	FMessageBuilder B(3401);
	// The count promises INT_MAX entries but one follows. The reader has to stop when the bytes
	// run out and not when the count is reached.
	B.Byte(0).Str("Orc").Str("Grunt").Int(0).Float(1.f).Int(0).Int(1).Int(INT_MAX).Str("Fast");
	AMonsterServerInfo* R = Spawn<AMonsterServerInfo>();
	// Left in the list before the read, so that a reader which appended instead of replacing would
	// end with two entries.
	R->Enchants.AddItem(FString(TEXT("Stale")));
	Data = B.Make();
	Msg = InPMsg(Data.get());
	R->SerializeFrom(&Msg);
	ASSERT_EQ(R->Enchants.Num(), 1) << "a huge count stops at the end of the body";
	EXPECT_TEXTEQ(R->Enchants(0), TEXT("Fast"));

	// The last entry cut inside: it was begun, so it is kept, empty.
	Data = B.MakeCut(B.FieldOffset() - 2);
	// Msg has to be made anew whenever Data is: the assignment above freed the buffer the old one
	// read.
	Msg = InPMsg(Data.get());
	R->SerializeFrom(&Msg);
	ASSERT_EQ(R->Enchants.Num(), 1);
	EXPECT_TEXTEQ(R->Enchants(0), TEXT(""));
}

TEST_F(ModelRecord, PetModelIsPuppyWhereAWordStartsWithIt)
{
	// Case does not matter, nor does what follows the word. What precedes it must be the start, or
	// a separator such as an underscore, hyphen or space: a letter or digit before it, as in
	// HotPuppy and 2Puppy, keeps the kind as the model.
	const struct
	{
		const TCHAR* Kind;
		const TCHAR* Model;
	} Cases[] = {
		{TEXT("Puppy"), TEXT("Puppy")},
		{TEXT("PUPPY"), TEXT("Puppy")},
		{TEXT("puppy_white"), TEXT("Puppy")},
		{TEXT("Red_Puppy"), TEXT("Puppy")},
		{TEXT("Sea-pUppy"), TEXT("Puppy")},
		{TEXT("Hot Puppy2"), TEXT("Puppy")},
		{TEXT("HotPuppy"), TEXT("HotPuppy")},
		{TEXT("2Puppy"), TEXT("2Puppy")},
		{TEXT("Pupp"), TEXT("Pupp")},
		{TEXT("Dragon"), TEXT("Dragon")},
		{TEXT(""), TEXT("")},
	};
	for (const auto& Case : Cases)
		EXPECT_TEXTEQ(PetModelOfKind(FString(Case.Kind)), Case.Model) << appToUtf8(Case.Kind);
}

TEST_F(ModelRecord, PetReaderLeavesPositionAndChatTable)
{
	APetServerInfo* R = Spawn<APetServerInfo>();
	// The pet body carries no position and no chat entries, so what is set here has to survive the
	// read.
	R->ServerLocation = FVector(1.f, 2.f, 3.f);
	R->ChatPhrases.AddItem(FString(TEXT("hi")));
	R->ChatReplies.AddItem(FString(TEXT("woof")));
	FMessageBuilder B(3400);
	// The body ends after PetKind and PetText1, so the record keeps its position even when most
	// fields run past the end.
	B.Str("Cat").Str("");
	Data = B.Make();
	Msg = InPMsg(Data.get());
	R->SerializeFrom(&Msg);
	EXPECT_TEXTEQ(R->PetModel, TEXT("Cat"));
	EXPECT_EQ(R->ServerLocation, FVector(1.f, 2.f, 3.f));
	ASSERT_EQ(R->ChatPhrases.Num(), 1);
	ASSERT_EQ(R->ChatReplies.Num(), 1);
	EXPECT_TEXTEQ(R->ChatReplies(0), TEXT("woof"));
}

TEST_F(ModelRecord, StonePawnIsNoneOnceBeingDestroyedOrGone)
{
	auto* Guard = Spawn<AGuardStoneServerInfo>();
	auto* Match = Spawn<AMatchStoneServerInfo>();
	EXPECT_EQ(Guard->GetStonePawn(), nullptr);
	AGuardStone* GuardPawn = Spawn<AGuardStone>();
	AMatchStone* MatchPawn = Spawn<AMatchStone>();
	Guard->SetStonePawn(GuardPawn);
	Match->SetStonePawn(MatchPawn);
	EXPECT_EQ(Guard->GetStonePawn(), GuardPawn);
	EXPECT_EQ(Match->GetStonePawn(), MatchPawn);

	// Being destroyed: the actor still is an object, marked.
	ASSERT_TRUE(Level->DestroyActor(GuardPawn));
	EXPECT_EQ(Guard->GetStonePawn(), nullptr);
	// Gone: its memory is freed and its slot may hold another object.
	Level->DestroyActor(MatchPawn);
	Level->ForgetDestroyed(MatchPawn);
	// MatchPawn dangles from here on, so the checks below go through the record alone.
	DestroyObject(MatchPawn);
	EXPECT_EQ(Match->GetStonePawn(), nullptr);
	// May land in the slot just freed. The record must then tell the two apart by more than the
	// slot.
	Spawn<AMatchStone>();
	EXPECT_EQ(Match->GetStonePawn(), nullptr) << "a new object in the old slot is not the pawn";

	Match->SetStonePawn(nullptr);
	EXPECT_FALSE(Match->StonePawn.IsValid());
}
