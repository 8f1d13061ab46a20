#include "Support/WorldFixture.h"
#include "Utf16Printers.h"

namespace
{
	class CommandProcessor : public FWorldTest
	{
	protected:
		AClientCommandProcessor* Processor = nullptr;

		void SetUp() override
		{
			FWorldTest::SetUp();
			Processor = Spawn<AClientCommandProcessor>();
			Events.Attach(AClientCommandProcessor::StaticClass(), ZORVANTHA_ShootProjectile);
		}
		TArray<FString> LogLines() const
		{
			TArray<FString> Lines;
			for (const FRecordedLine& Line : Log.Lines)
				Lines.AddItem(Line.Text);
			return Lines;
		}
	};
}

TEST_F(CommandProcessor, CommandWordsMatchWholeWordsInAnyCase)
{
	Controller->Possess(Spawn<AHero>());
	Processor->TargetController = FObjectHandle(Controller);
	struct FCase
	{
		const TCHAR* Command;
		TArray<FString> Lines;
		const TCHAR* Shot; // the projectile text, or null: nothing shot
	};
	const FCase Cases[] = {
		{TEXT("addenchant GodSpeed"), {TEXT("command: addenchant GodSpeed"), TEXT("AddEnchant: GodSpeed")}, nullptr},
		{TEXT("ADDENCHANT   Burn"), {TEXT("command: ADDENCHANT   Burn"), TEXT("AddEnchant: Burn")}, nullptr},
		{TEXT("AddEnchantX"), {TEXT("command: AddEnchantX")}, nullptr},
		{TEXT("Shoot"), {TEXT("command: Shoot"), TEXT("Shoot: ")}, TEXT("")},
		{TEXT("shoot Arrow 3"), {TEXT("command: shoot Arrow 3"), TEXT("Shoot: Arrow 3")}, TEXT("Arrow 3")},
		{TEXT("Shooting star"), {TEXT("command: Shooting star")}, nullptr},
		{TEXT(""), {TEXT("command: ")}, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(appToUtf8(Case.Command));
		Log.Reset();
		Events.Clear();
		Processor->RunCommand(Case.Command);
		EXPECT_EQ(LogLines(), Case.Lines);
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
	Processor->RunCommand(TEXT("AddEnchant GodSpeed"));
	EXPECT_EQ(LogLines(), Expected);
	DestroyObject(Target);
	EXPECT_EQ(Processor->GetTargetController(), nullptr);
	Log.Reset();
	appCallNative(Processor, TEXT("RunCommand"), {FScriptValue(TEXT("AddEnchant GodSpeed"))});
	EXPECT_EQ(LogLines(), Expected);
}
