// Enchantments on controllers: the name mapping, what the entry's flags show on the local
// player's, another player's and a monster's controller, the shared default entry, the
// natives and the refusals.
#include "World/GameManagerFixture.h"
#include "Utf16Printers.h"

namespace
{
	// Visuals of two enchantments in the effect package.
	class AWarmOther : public AEnchantType
	{
		DECLARE_CLASS(AWarmOther, AEnchantType, 0, EnchantFx)

	public:
		AWarmOther() = default;
	};
	class AUltraEndure : public AEnchantType
	{
		DECLARE_CLASS(AUltraEndure, AEnchantType, 0, EnchantFx)

	public:
		AUltraEndure() = default;
	};

	// Bits a test combines for Add, which turns each into one switch of the table entry; a bit
	// left out sets its switch to 0.
	enum : DWORD
	{
		FX = 1,
		INFO = 2,
		ICON = 4,
		GAUGE = 8,
	};

	// Sets three kinds of controller side by side: the inherited Controller as the local player,
	// Remote with a hero's pawn and Monster with a creature's. They share one table of five
	// entries whose flags differ, so a test picks an entry by what it should show and compares the
	// events that come out.
	class GameManagerEnchant : public FGameManagerTest
	{
	protected:
		AClientController* Remote = nullptr;
		AServerController* Monster = nullptr;
		UEnchantTable* Table = nullptr;

		void SetUp() override
		{
			FGameManagerTest::SetUp();
			Remote = Spawn<AClientController>();
			Remote->Possess(Spawn<AHero>());
			Monster = Spawn<AServerController>();
			Monster->Possess(Spawn<ACreature>());
			Table = ConstructObject<UEnchantTable>();
			// The manager and Add work on the same table, which must exist before the first Add.
			Manager->EnchantTable = Table;
			Add(TEXT("WarmOther"), FX | INFO | ICON);
			Add(TEXT("Burn"), FX | INFO | ICON | GAUGE, 1);
			Add(TEXT("WindOfIce"), ICON);
			Add(TEXT("Rotting"), GAUGE, 2);
			Add(TEXT("UltraEndure"), FX);
			// Emptied last, because some tests expect exact log lines or none at all.
			Log.Reset();
		}
		UEnchantInfo* Add(const TCHAR* Name, DWORD Flags, INT GaugeType = 0)
		{
			UEnchantInfo* Info = ConstructObject<UEnchantInfo>();
			Info->Name = FName(Name);
			Info->bShowEffect = (Flags & FX) != 0;
			Info->bShowInfo = (Flags & INFO) != 0;
			Info->bShowIcon = (Flags & ICON) != 0;
			Info->bHPGauge = (Flags & GAUGE) != 0;
			Info->GaugeType = GaugeType;
			Table->Enchants.AddItem(Info);
			return Info;
		}
		// The recorded events as "Object.Event(Value)", and the HUD lines as
		// "AddMessage(Type, Text)"; both emptied.
		TArray<FString> TakeEvents()
		{
			TArray<FString> Texts;
			for (const FRecordedEvent& Event : Events.GetEvents())
			{
				FString Text = Event.ObjectName + TEXT(".") + *Event.Event + TEXT("(");
				// At most the first two parameters are written, so an event with more of them
				// still compares by the part the tests look at.
				for (INT i = 0; i < Event.Params.Num() && i < 2; i++)
					Text += (i ? TEXT(", ") : TEXT("")) + Event.Params(i).Text;
				Texts.AddItem(Text + TEXT(")"));
			}
			Events.Clear();
			return Texts;
		}
		FString On(AActor* Actor, const TCHAR* What) const
		{
			// Spawned actors get their names at run time, so the expected texts are built from the
			// actor instead of being spelled out.
			return FString::Printf(TEXT("%s.%s"), Actor->GetName(), What);
		}
	};
}

IMPLEMENT_CLASS(AWarmOther)
IMPLEMENT_CLASS(AUltraEndure)

TEST_F(GameManagerEnchant, TheMappingComparesNamesIgnoringCase)
{
	struct FCase
	{
		const TCHAR* Server;
		const TCHAR* Mapped;
	};
	// Several server names may lead to one entry, as "HPBurn" and "MPBURN" do. A near match is not
	// enough: "ColdReflectionFx" goes to the null enchantment and "ColdReflectFx" to "WindOfIce".
	// Names without a mapping, such as "DAMUP" and "Poisoned", come back as they are.
	const FCase Cases[] = {
		{TEXT("WarmOther1"), TEXT("WarmOther")},
		{TEXT("warmother2"), TEXT("WarmOther")},
		{TEXT("HPUPLv1"), TEXT("NULL_ENCHANT")},
		{TEXT("StewHP"), TEXT("NULL_ENCHANT")},
		{TEXT("ColdReflectionFx"), TEXT("NULL_ENCHANT")},
		{TEXT("ColdReflectFx"), TEXT("WindOfIce")},
		{TEXT("ASPDUP"), TEXT("FastScroll")},
		{TEXT("MSPDUP"), TEXT("SpeedScroll")},
		{TEXT("DAMUP"), TEXT("DAMUP")},
		{TEXT("HPBurn"), TEXT("Burn")},
		{TEXT("MPBURN"), TEXT("Burn")},
		{TEXT("Poisoned"), TEXT("Poisoned")},
	};
	for (const FCase& Case : Cases)
		EXPECT_EQ(ZorMapEnchantName(FName(Case.Server)), FName(Case.Mapped)) << appToUtf8(Case.Server);
	EXPECT_EQ(ZorMapEnchantName(FName(NAME_None)), FName(NAME_None));
}

TEST_F(GameManagerEnchant, OnlyTheLocalPlayersControllerShowsTextIconAndGauge)
{
	// Every flag of "Burn" (gauge kind 1) through "HPBurn".
	Manager->AddEnchantToController(Controller, FName(TEXT("HPBurn")));
	// The order is part of the check: the HUD line first, then the icon, then the gauge with the
	// entry's GaugeType of 1.
	EXPECT_EQ(Joined(TakeEvents()),
		Joined(TArray<FString>{
			FString::Printf(TEXT("%s.AddMessage(1, \"You are burning\")"), HUD->GetName()),
			On(Controller, TEXT("EnchantBox_AddEnchant(Burn)")),
			On(Controller, TEXT("OnUpdateHPGauge(1)")),
		}));
	for (AController* Other : {(AController*)Remote, (AController*)Monster})
	{
		// The call is accepted for any of these controllers; true says that the name was taken,
		// not that something was shown.
		EXPECT_TRUE(Manager->AddEnchantToController(Other, FName(TEXT("HPBurn"))));
		EXPECT_EQ(TakeEvents().Num(), 0) << appToUtf8(Other->GetName());
		Manager->RemoveEnchantFromController(Other, FName(TEXT("HPBurn")));
		EXPECT_EQ(TakeEvents().Num(), 0) << appToUtf8(Other->GetName());
	}
}

TEST_F(GameManagerEnchant, AddAndRemoveByTheEntrysFlags)
{
	struct FCase
	{
		const TCHAR* Server;
		TArray<FString> Added;
		TArray<FString> Removed;
	};
	// The HUD text is looked up by the mapped name. Where no localized text exists, the engine's
	// <?int?...?> marker with package, section and key takes its place, as for "WarmOther" below.
	const FString Message = FString::Printf(TEXT("%s.AddMessage"), HUD->GetName());
	const FCase Cases[] = {
		{TEXT("WarmOther2"),
			{Message + TEXT("(1, \"<?int?Zorvantha.Information.WarmOther?>\")"),
				On(Controller, TEXT("EnchantBox_AddEnchant(WarmOther)"))},
			{On(Controller, TEXT("EnchantBox_RemoveEnchant(WarmOther)"))}},
		{TEXT("ColdReflectFx"), {On(Controller, TEXT("EnchantBox_AddEnchant(WindOfIce)"))},
			{On(Controller, TEXT("EnchantBox_RemoveEnchant(WindOfIce)"))}},
		// Removing always puts the normal gauge back, whatever kind was shown.
		{TEXT("Rotting"), {On(Controller, TEXT("OnUpdateHPGauge(2)"))}, {On(Controller, TEXT("OnUpdateHPGauge(0)"))}},
		{TEXT("MPBurn"),
			{Message + TEXT("(1, \"You are burning\")"), On(Controller, TEXT("EnchantBox_AddEnchant(Burn)")),
				On(Controller, TEXT("OnUpdateHPGauge(1)"))},
			{On(Controller, TEXT("EnchantBox_RemoveEnchant(Burn)")), On(Controller, TEXT("OnUpdateHPGauge(0)"))}},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(Manager->AddEnchantToController(Controller, FName(Case.Server))) << appToUtf8(Case.Server);
		// TakeEvents empties the record, so the next comparison sees the events of the removal
		// alone. Removing sends no HUD line, even for entries that showed one.
		EXPECT_EQ(Joined(TakeEvents()), Joined(Case.Added)) << appToUtf8(Case.Server);
		Manager->RemoveEnchantFromController(Controller, FName(Case.Server));
		EXPECT_EQ(Joined(TakeEvents()), Joined(Case.Removed)) << appToUtf8(Case.Server);
	}
	// Each mapped name was found in the table; with the shared default entry this line would have
	// been logged.
	EXPECT_FALSE(Log.Contains(TEXT("발견 못함")));
}

TEST_F(GameManagerEnchant, TheHUDLineNeedsAHUD)
{
	Controller->myHUD = nullptr;
	EXPECT_TRUE(Manager->AddEnchantToController(Controller, FName(TEXT("WarmOther"))));
	// Only the text is lost without a HUD. The icon does not depend on it, and the call still
	// returns true.
	EXPECT_EQ(Joined(TakeEvents()), Joined(TArray<FString>{On(Controller, TEXT("EnchantBox_AddEnchant(WarmOther)"))}));
}

TEST_F(GameManagerEnchant, NoNameNoControllerAndTheNullEnchantmentAreRejected)
{
	EXPECT_FALSE(Manager->AddEnchantToController(nullptr, FName(TEXT("Burn"))));
	EXPECT_FALSE(Manager->AddEnchantToController(Controller, FName(NAME_None)));
	EXPECT_FALSE(Manager->AddEnchantToController(Controller, FName(TEXT("NULL_ENCHANT"))));
	EXPECT_FALSE(Manager->AddEnchantToController(Controller, FName(TEXT("null_enchant"))));
	EXPECT_NO_THROW(Manager->RemoveEnchantFromController(nullptr, FName(TEXT("Burn"))));
	EXPECT_NO_THROW(Manager->RemoveEnchantFromController(Controller, FName(NAME_None)));
	EXPECT_EQ(TakeEvents().Num(), 0);
	// The rejected calls return before anything is logged, unlike the accepted but unknown name in
	// the next test.
	EXPECT_EQ(Log.Lines.Num(), 0);
}

TEST_F(GameManagerEnchant, AMappedToNullNameIsAcceptedAndOnlyLogged)
{
	// The null name is refused only as given, before the mapping. "HPUPLv1" becomes NULL_ENCHANT
	// afterwards, so it passes, finds no entry and takes the default, which shows nothing.
	EXPECT_TRUE(Manager->AddEnchantToController(Controller, FName(TEXT("HPUPLv1"))));
	EXPECT_EQ(Joined(TakeLog()),
		Joined(TArray<FString>{TEXT("AddEnchantToController HPUPLv1"),
			TEXT("AddEnchantToController - enchant NULL_ENCHANT 발견 못함 : 기본값으로 설정")}));
	// Removing logs only the missing entry, while adding also logs the name as the server sent it.
	Manager->RemoveEnchantFromController(Controller, FName(TEXT("HPUPLv1")));
	EXPECT_EQ(Joined(TakeLog()),
		Joined(
			TArray<FString>{TEXT("RemoveEnchantFromController - enchant NULL_ENCHANT 발견 못함 : 기본값으로 설정")}));
	EXPECT_EQ(TakeEvents().Num(), 0);
}

TEST_F(GameManagerEnchant, UnknownNamesShareOneDefaultEntry)
{
	auto Infos = [] {
		INT Count = 0;
		for (TObjectIterator<UEnchantInfo> It; It; ++It)
			Count++;
		return Count;
	};
	Manager->AddEnchantToController(Controller, FName(TEXT("Unheard")));
	// Counted after the first call, since that one may create the default entry. The 50 rounds
	// that follow must add none, whichever unknown name or controller they use.
	const INT After = Infos();
	for (INT i = 0; i < 50; i++)
	{
		EXPECT_TRUE(Manager->AddEnchantToController(Controller, FName(TEXT("Unheard"))));
		Manager->RemoveEnchantFromController(Monster, FName(TEXT("AlsoUnheard")));
	}
	EXPECT_EQ(Infos(), After) << "no entry per call";
	EXPECT_EQ(Table->Enchants.Num(), 5) << "the table is not changed";
	EXPECT_EQ(TakeEvents().Num(), 0);
}

TEST_F(GameManagerEnchant, WithoutATableEveryNameTakesTheDefault)
{
	Manager->EnchantTable = nullptr;
	EXPECT_TRUE(Manager->AddEnchantToController(Controller, FName(TEXT("HPBurn"))));
	// The name is mapped even without a table, so the log speaks of "Burn" and not of "HPBurn".
	EXPECT_TRUE(Log.Contains(TEXT("AddEnchantToController - enchant Burn 발견 못함 : 기본값으로 설정")));
	EXPECT_EQ(TakeEvents().Num(), 0);
}

TEST_F(GameManagerEnchant, AnEffectWithoutTheOwnControllerOrRecordIsARefusal)
{
	struct FCase
	{
		UBOOL bOwner;
		UBOOL bRecord;
		const TCHAR* Check;
	};
	// The second case has the controller back but not its record, because the controller is
	// checked first and would hide the other refusal.
	const FCase Cases[] = {
		{0, 0, TEXT("Assertion failed: PlayerOwner (refused)")},
		{1, 0, TEXT("Assertion failed: PlayerOwner->PSI (refused)")},
	};
	for (const FCase& Case : Cases)
	{
		Manager->PlayerOwner = Case.bOwner ? Controller : nullptr;
		Controller->PSI = Case.bRecord ? OwnRecord : nullptr;
		Log.Reset();
		// A monster's pawn shows the effect; the local player's own events go on.
		EXPECT_TRUE(Manager->AddEnchantToController(Monster, FName(TEXT("WarmOther"))));
		// The refusal concerns the effect alone: the call on the monster has still returned true.
		EXPECT_TRUE(Log.Contains(Case.Check));
		EXPECT_NO_THROW(Manager->RemoveEnchantFromController(Controller, FName(TEXT("HPBurn"))));
		// These events come even while PlayerOwner is null, so the choice of the local player's
		// controller cannot rest on that pointer.
		EXPECT_EQ(Joined(TakeEvents()),
			Joined(TArray<FString>{
				On(Controller, TEXT("EnchantBox_RemoveEnchant(Burn)")), On(Controller, TEXT("OnUpdateHPGauge(0)"))}));
	}
	// A pawnless controller shows no effect, so nothing is refused.
	Monster->UnPossess();
	// The last case's refusal is still in the log and must go. The own record is still missing as
	// well, so an attempt to show the effect would be refused again and fail the check below.
	Log.Reset();
	Manager->AddEnchantToController(Monster, FName(TEXT("WarmOther")));
	EXPECT_FALSE(Log.Contains(TEXT("Assertion failed")));
}

TEST_F(GameManagerEnchant, TheNativesRunTheOperations)
{
	// The native takes four arguments and gives back the operation's bool. "ASPDUP" is mapped to
	// "FastScroll", which this table lacks, so the call succeeds through the default entry.
	const FNativeCallResult Added = appCallNative(Manager, TEXT("AddEnchantToController"),
		{FScriptValue((UObject*)Controller), FScriptValue(FName(TEXT("ASPDUP"))), FScriptValue(3.5f),
			FScriptValue::MakeBool(1)},
		CPT_Bool);
	EXPECT_TRUE(Added.Result.Bool);
	EXPECT_TRUE(Log.Contains(TEXT("AddEnchantToController - enchant FastScroll 발견 못함 : 기본값으로 설정")));
	// The exec spelling of the name reaches the native too, and the rejection comes back as false.
	const FNativeCallResult Rejected = appCallNative(Manager, TEXT("execAddEnchantToController"),
		{FScriptValue((UObject*)Controller), FScriptValue(FName(TEXT("NULL_ENCHANT"))), FScriptValue(0.f),
			FScriptValue::MakeBool(0)},
		CPT_Bool);
	EXPECT_FALSE(Rejected.Result.Bool);
	appCallNative(Manager, TEXT("RemoveEnchantFromController"),
		{FScriptValue((UObject*)Controller), FScriptValue(FName(TEXT("HPBurn")))});
	// Only the removal shows up here: the first call took the default entry, which shows nothing,
	// and the second was rejected.
	EXPECT_EQ(Joined(TakeEvents()),
		Joined(TArray<FString>{
			On(Controller, TEXT("EnchantBox_RemoveEnchant(Burn)")), On(Controller, TEXT("OnUpdateHPGauge(0)"))}));
}

TEST_F(GameManagerEnchant, TheEffectGoesOnEveryPawnAndComesOffAgain)
{
	for (AController* Target : {(AController*)Controller, (AController*)Remote, (AController*)Monster})
	{
		ACharacter* Pawn = Cast<ACharacter>(Target->Pawn);
		// Added as "WarmOther1" and removed as "WarmOther2": both map to "WarmOther", so the
		// removal must find the actor by the mapped name.
		EXPECT_TRUE(Manager->AddEnchantToController(Target, FName(TEXT("WarmOther1"))));
		ASSERT_EQ(Pawn->EffectActors.Num(), 1) << appToUtf8(Target->GetName());
		// The assertion has to stay ahead of the next line, whose cast to AEnchantType is
		// unchecked.
		ASSERT_TRUE(Pawn->EffectActors(0)->IsA(AWarmOther::StaticClass()));
		EXPECT_EQ(((AEnchantType*)Pawn->EffectActors(0))->EnchantName, TEXT("WarmOther"));
		Manager->RemoveEnchantFromController(Target, FName(TEXT("WarmOther2")));
		EXPECT_EQ(Pawn->EffectActors.Num(), 0) << appToUtf8(Target->GetName());
	}
}

TEST_F(GameManagerEnchant, OnlyTheOwnTransformationWithoutMonsterShowsTheEffectOnTheEquipment)
{
	struct FCase
	{
		UBOOL bTransformed;
		const TCHAR* TransMobName;
		INT Actors; // an equipment effect spawns no enchantment actor
	};
	const FCase Cases[] = {
		{0, TEXT(""), 1},
		{1, TEXT("Wolf"), 1},
		{1, TEXT(""), 0},
	};
	ACharacter* Pawn = Cast<ACharacter>(Remote->Pawn);
	for (const FCase& Case : Cases)
	{
		// The transformation is set on the own player's record although the effect goes on
		// Remote's pawn, so the choice between the two kinds of effect does not look at the
		// target.
		OwnRecord->bTransformed = Case.bTransformed;
		OwnRecord->TransMobName = Case.TransMobName;
		Manager->AddEnchantToController(Remote, FName(TEXT("UltraEndure")));
		EXPECT_EQ(Pawn->EffectActors.Num(), Case.Actors) << Case.bTransformed << appToUtf8(Case.TransMobName);
		Manager->RemoveEnchantFromController(Remote, FName(TEXT("UltraEndure")));
		// Removing leaves no actor in any of the cases, so the next one counts from zero again.
		EXPECT_EQ(Pawn->EffectActors.Num(), 0);
	}
}
