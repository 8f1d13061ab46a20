/*
 * Feeds text commands to the command processor and checks what each one leaves behind: lines in
 * the log, a recorded shoot event and enchantment visuals on the hero. SetUp attaches the recorder
 * to the shoot event before a test body runs, so every command is observed. The helpers reduce the
 * log and the hero's effect actors to text lists that compare directly. Adding a visual depends on
 * the target controller having a pawn, while the log lines appear either way.
 */
#include "World/EquipmentFixture.h"
#include "Utf16Printers.h"

namespace
{
	// A processor beside FEquipmentTest's hero, whose enchantment visuals are in EnchantFx.
	class CommandProcessor : public FEquipmentTest
	{
	protected:
		AClientCommandProcessor* Processor = nullptr;

		void SetUp() override
		{
			FEquipmentTest::SetUp();
			Processor = Spawn<AClientCommandProcessor>();
			Events.Attach(AClientCommandProcessor::StaticClass(), ZORVANTHA_ShootProjectile);
		}
		// The processor's own lines (the visual's work logs lines of its own).
		TArray<FString> LogLines() const
		{
			TArray<FString> Lines;
			// A line can begin with only one of the three prefixes, so none is added twice.
			for (const FRecordedLine& Line : Log.Lines)
				for (const TCHAR* Start : {TEXT("command: "), TEXT("AddEnchant: "), TEXT("Shoot: ")})
					if (!appStrncmp(*Line.Text, Start, appStrlen(Start)))
						Lines.AddItem(Line.Text);
			return Lines;
		}
		TArray<FString> Visuals() const
		{
			TArray<FString> Result;
			// Keeps the order of EffectActors, so the expected lists depend on the order in which
			// enchantments were added.
			for (AActor* Actor : Hero->EffectActors)
				if (AEnchantType* Enchant = Cast<AEnchantType>(Actor))
					Result.AddItem(FString(Enchant->GetClass()->GetName()) + TEXT(":") + Enchant->EnchantName);
			return Result;
		}
	};
}

TEST_F(CommandProcessor, CommandWordsMatchWholeWordsInAnyCase)
{
	Processor->TargetController = FObjectHandle(Controller);
	struct FCase
	{
		const TCHAR* Command;
		TArray<FString> Lines;
		const TCHAR* Shot; // the projectile text, or null: nothing shot
		TArray<FString> Visuals; // the hero's enchantment visuals afterwards
	};
	// The rows share one hero and run in order: the second expects StoneSkin from the first beside
	// its own BattleCry. The run of spaces after ADDENCHANT is not part of the logged name, and a
	// bare Shoot still raises its event, with empty text.
	const FCase Cases[] = {
		{TEXT("addenchant StoneSkin"), {TEXT("command: addenchant StoneSkin"), TEXT("AddEnchant: StoneSkin")},
			nullptr, {TEXT("StoneSkin:StoneSkin")}},
		{TEXT("ADDENCHANT   BattleCry"), {TEXT("command: ADDENCHANT   BattleCry"), TEXT("AddEnchant: BattleCry")},
			nullptr, {TEXT("StoneSkin:StoneSkin"), TEXT("BattleCry:BattleCry")}},
		{TEXT("AddEnchantX"), {TEXT("command: AddEnchantX")}, nullptr, {}},
		{TEXT("Shoot"), {TEXT("command: Shoot"), TEXT("Shoot: ")}, TEXT(""), {}},
		{TEXT("shoot Arrow 3"), {TEXT("command: shoot Arrow 3"), TEXT("Shoot: Arrow 3")}, TEXT("Arrow 3"), {}},
		{TEXT("Shooting star"), {TEXT("command: Shooting star")}, nullptr, {}},
		{TEXT(""), {TEXT("command: ")}, nullptr, {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(appToUtf8(Case.Command));
		Log.Reset();
		Events.Clear();
		const TArray<FString> Before = Visuals();
		Processor->RunCommand(Case.Command);
		EXPECT_EQ(LogLines(), Case.Lines);
		// An empty list in the table means unchanged, not that the hero has no visuals.
		if (Case.Visuals.Num())
			EXPECT_EQ(Visuals(), Case.Visuals);
		else
			EXPECT_EQ(Visuals(), Before);
		if (Case.Shot)
		{
			ASSERT_EQ(Events.Count(ZORVANTHA_ShootProjectile), 1);
			EXPECT_TEXTEQ(Events.FindLast(ZORVANTHA_ShootProjectile)->Find(FName(TEXT("Text")))->String, Case.Shot);
		}
		else
			EXPECT_EQ(Events.GetEvents().Num(), 0);
	}
}

TEST_F(CommandProcessor, WithoutATargetControllerOrItsPawnNothingIsAdded)
{
	const TArray<FString> Expected = {TEXT("command: AddEnchant GodSpeed"), TEXT("AddEnchant: GodSpeed")};
	Log.Reset();
	Processor->RunCommand(TEXT("AddEnchant GodSpeed"));
	EXPECT_EQ(LogLines(), Expected);

	// A controller without a pawn, then one freed with its tile.
	Log.Reset();
	AServerController* Target = Spawn<AServerController>();
	Processor->TargetController = FObjectHandle(Target);
	Processor->RunCommand(TEXT("AddEnchant StoneSkin"));
	EXPECT_EQ(LogLines(), (TArray<FString>{TEXT("command: AddEnchant StoneSkin"), TEXT("AddEnchant: StoneSkin")}));
	DestroyObject(Target);
	EXPECT_EQ(Processor->GetTargetController(), nullptr);
	Log.Reset();
	// Goes through the native called by name, as a script would, and must cope with the freed
	// controller just as the direct call does.
	appCallNative(Processor, TEXT("RunCommand"), {FScriptValue(TEXT("AddEnchant GodSpeed"))});
	EXPECT_EQ(LogLines(), Expected);
	// Checked once for all three commands, since nothing clears the hero's effects in between.
	EXPECT_EQ(Hero->EffectActors.Num(), 0);
}
