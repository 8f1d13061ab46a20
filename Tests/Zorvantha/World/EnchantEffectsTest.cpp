// Item effects on attachments chosen from the item's data, named effects, and enchantment
// visuals on pawns: as actors of the enchantment classes or as effects on the equipment.
#include "World/EquipmentFixture.h"
#include "Utf16Printers.h"

namespace
{
	// Starts a test with a bare blade attachment and offers builders for items, skills and
	// equipped attachments. Item effects go through AttachEffect, which builds a name from the
	// item's data and looks it up in the table filled with AddFx; AttachEffectByName skips the
	// building. Enchantments go through AddEnchantType on a pawn and show up either in
	// EffectActors, read by Enchants, or as an attachment's effect, read by Effect. Events and Log
	// keep collecting during a test, so counts run from their last Clear or Reset.
	class EnchantEffectsTest : public FEquipmentTest
	{
	protected:
		// Spawned without being equipped, so it has no hero and its effects raise no armed event.
		AAttachment* Blade = nullptr;

		void SetUp() override
		{
			FEquipmentTest::SetUp();
			Blade = Spawn<AEquipTestBlade>();
		}
		struct FNamed
		{
			const TCHAR* Name;
			INT Value;
		};
		// NamedValues keeps the order given and may hold a name twice; the "first value at Min"
		// case depends on both. Grade is narrowed to a byte.
		UZorvanthaItem* Item(const TCHAR* Name, INT ItemValue1, INT Grade, INT ItemType, std::initializer_list<FNamed> Values)
		{
			UZorvanthaItem* Result = ConstructObject<UZorvanthaItem>();
			Result->ItemName = Name;
			Result->ItemValue1 = ItemValue1;
			Result->Grade = (BYTE)Grade;
			Result->ItemType = ItemType;
			for (const FNamed& Value : Values)
			{
				FItemNamedValue Entry;
				Entry.Name = Value.Name;
				Entry.Value = Value.Value;
				Result->NamedValues.AddItem(Entry);
			}
			return Result;
		}
		// A hero's attachment in Place, made by the equipment.
		AAttachment* Equip(INT Place)
		{
			if (Cache->Model.Num() == 0)
				AddModel(TEXT("Blade"));
			Hero->EquipAttachmentName(TEXT("Blade"), Place);
			return Hero->GetEquipAttachment(Place);
		}
		AGameManager* Manager()
		{
			AGameManager* Result = Spawn<AGameManager>();
			Level->GetLevelInfo()->Game = Result;
			return Result;
		}
		static USkill* Skill(const TCHAR* Name, UClass* Effect)
		{
			USkill* Result = ConstructObject<USkill>();
			Result->SkillName = Name;
			Result->EffectClass = Effect;
			return Result;
		}
		// Gives Class:EnchantName in list order, so one comparison checks class, stored name and
		// position together. Actors of other classes are left out, so EffectActors.Num() can be
		// larger than this result.
		TArray<FString> Enchants(ACharacter* Pawn) const
		{
			TArray<FString> Result;
			for (AActor* Actor : Pawn->EffectActors)
				if (AEnchantType* Enchant = Cast<AEnchantType>(Actor))
					Result.AddItem(FString(Enchant->GetClass()->GetName()) + TEXT(":") + Enchant->EnchantName);
			return Result;
		}
		FString Effect(AAttachment* Attachment) const
		{
			AActor* Actor = Attachment ? Attachment->GetAttachedEffect() : nullptr;
			return Actor ? FString(Actor->GetClass()->GetName()) : FString();
		}
	};
}

// Each row of the item effects with the worked examples; the table holds only the expected
// name, so a spawned effect shows that the name was built as expected.
TEST_F(EnchantEffectsTest, TheItemsDataChoosesTheEffectName)
{
	struct FCase
	{
		const char* What;
		UZorvanthaItem* Item;
		const TCHAR* Expected; // "" for no effect
	};
	// A name is built from item name, underscore, value name and a two-digit level limited to the
	// row's Max: value 12 in row 1 gives BasicDamage10, 9 gives BasicDamage09, and 25 in row 5
	// gives BasicDamage20. Values under Min are passed over, so 7 alone gives nothing while 7
	// followed by 8 gives 08. Row 2 puts the matched part VastStaff into the name, not the whole
	// OldVastStaffX. Item type 10 adds a suffix, _HM when no hero owns the attachment.
	const FCase Cases[] = {
		{"row 1, level limited to 10", Item(TEXT("KeterKnife"), 10, 2, 8, {{TEXT("BasicDamage"), 12}}),
			TEXT("KeterKnife_BasicDamage10")},
		{"row 1, two digits", Item(TEXT("keterknife"), 10, 2, 13, {{TEXT("basicdamage"), 9}}),
			TEXT("keterknife_basicdamage09")},
		{"row 1 on the ground, a gauntlet", Item(TEXT("KeterKnife"), 10, 2, 10, {{TEXT("BasicDamage"), 12}}),
			TEXT("KeterKnife_BasicDamage10_HM")},
		{"row 1 below Min", Item(TEXT("KeterKnife"), 10, 2, 8, {{TEXT("BasicDamage"), 7}}), TEXT("")},
		{"row 1, the first value at Min counts", Item(TEXT("KeterKnife"), 10, 2, 8, {{TEXT("BasicDamage"), 7}, {TEXT("BasicDamage"), 8}}),
			TEXT("KeterKnife_BasicDamage08")},
		{"row 1 takes the item though its name fails", Item(TEXT("TriumphusSword"), 10, 2, 8, {{TEXT("GodAttack"), 8}}), TEXT("")},
		{"row 2 contains", Item(TEXT("OldVastStaffX"), 0, 3, 11, {{TEXT("SSkillDamage"), 11}}), TEXT("VastStaff_SSkillDamage11")},
		{"row 2 is case-sensitive", Item(TEXT("oldvaststaff"), 0, 3, 11, {{TEXT("SSkillDamage"), 11}}), TEXT("")},
		{"row 3 above Max", Item(TEXT("TriumphusSword"), 11, 0, 8, {{TEXT("GodAttack"), 15}}), TEXT("TriumphusSword_GodAttack10")},
		{"row 3 bow, contained option limited", Item(TEXT("MysticBow"), 11, 0, 13, {{TEXT("xGodAttackBonus"), 15}}),
			TEXT("MysticBow_xGodAttackBonus10")},
		{"row 3 staff column", Item(TEXT("UltimaStaff"), 11, 0, 11, {{TEXT("GodAttackStaff"), 7}}),
			TEXT("UltimaStaff_GodAttackStaff07")},
		{"row 4", Item(TEXT("MurcielSword"), 14, 2, 40, {{TEXT("SkillDamage"), 15}}), TEXT("MurcielSword_SkillDamage15")},
		{"row 4 name fails", Item(TEXT("KeterKnife"), 14, 2, 8, {{TEXT("BasicDamage"), 15}}), TEXT("")},
		{"row 5 above Max", Item(TEXT("Anything"), 15, 2, 8, {{TEXT("BasicDamage"), 25}}), TEXT("Anything_BasicDamage20")},
		{"no effect type", Item(TEXT("KeterKnife"), 10, 2, 5, {{TEXT("BasicDamage"), 10}}), TEXT("")},
		{"no row", Item(TEXT("KeterKnife"), 10, 1, 8, {{TEXT("BasicDamage"), 10}}), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		// Leaves a single entry per case, so a wrong name finds nothing and cannot pick up an
		// earlier case's effect.
		FxTable->FxTypes.Empty();
		// A case without an effect still gets a valid entry. For item type 5 and for grade 1 it is
		// the very name the item would otherwise build, so the missing effect comes from the type
		// or the row and not from an empty table.
		AddFx(*Case.Expected ? Case.Expected : TEXT("KeterKnife_BasicDamage10"));
		AAttachment* Holder = Spawn<AEquipTestBlade>();
		const UBOOL bEffect = *Case.Expected != 0;
		EXPECT_EQ(Holder->AttachEffect(Case.Item), bEffect) << Case.What;
		EXPECT_EQ(Holder->GetAttachedEffect() != nullptr, bEffect) << Case.What;
	}
	EXPECT_TRUE(Log.Contains(TEXT("EffectName KeterKnife_BasicDamage10")));
	EXPECT_TRUE(Log.Contains(TEXT("AttachEffect item KeterKnife"))) << "row 4 traces the item before its name test";
	EXPECT_FALSE(Blade->AttachEffect(nullptr));
	// Comes last because the cases above need the table; without one AttachEffect returns false
	// even for an item that matches row 1.
	GItemFxTable = nullptr;
	EXPECT_FALSE(Blade->AttachEffect(Item(TEXT("KeterKnife"), 10, 2, 8, {{TEXT("BasicDamage"), 10}})));
}

// The entries sit in FxTypes in the order they are added: 0 is HF, 1 is HM, 2 the name without a
// suffix. The loop sets the classes of 0 and 1 so that a hero with a record gets the glow just
// when the suffix fits the sex.
TEST_F(EnchantEffectsTest, AGauntletsEffectFollowsTheSexOfItsHero)
{
	AddFx(TEXT("KeterKnife_BasicDamage10_HF"));
	AddFx(TEXT("KeterKnife_BasicDamage10_HM"));
	AddFx(TEXT("KeterKnife_BasicDamage10"), AStoneDust::StaticClass());
	struct FCase
	{
		const char* What;
		AActor* Owner;
		UBOOL bMale;
		const TCHAR* Class;
	};
	AHero* Remote = Spawn<AHero>(); // no client controller: no suffix
	for (const FCase& Case : {FCase{"female hero", Hero, 0, TEXT("EquipTestGlow")}, FCase{"male hero", Hero, 1, TEXT("EquipTestGlow")},
			 FCase{"hero without record", Remote, 1, TEXT("StoneDust")}})
	{
		// Set before AttachEffect, which needs the sex to build the name. Remote has no record of
		// its own, so this value does not reach it and the lookup ends at entry 2, StoneDust.
		OwnRecord->bIsMale = Case.bMale;
		AAttachment* Holder = Spawn<AEquipTestBlade>();
		Holder->Owner = Case.Owner;
		FxTable->FxTypes(Case.bMale ? 0 : 1).Value = AStoneDust::StaticClass(); // the other sex's is wrong
		FxTable->FxTypes(Case.bMale ? 1 : 0).Value = AEquipTestGlow::StaticClass();
		EXPECT_TRUE(Holder->AttachEffect(Item(TEXT("KeterKnife"), 10, 2, 10, {{TEXT("BasicDamage"), 12}}))) << Case.What;
		EXPECT_TEXTEQ(*Effect(Holder), Case.Class) << Case.What;
	}
}

// The hero decides the path: with one, the effect is spawned unattached at the origin and an event
// is raised; without one, it is based on the attachment and no armed or disarmed event follows.
TEST_F(EnchantEffectsTest, AnEffectOnAHerosAttachmentRaisesTheArmedEventElseHangsOnItsBone)
{
	AddFx(TEXT("KeterKnife_BasicDamage10"));
	UZorvanthaItem* Knife = Item(TEXT("KeterKnife"), 10, 2, 8, {{TEXT("BasicDamage"), 10}});
	AAttachment* Held = Equip(3);
	Events.Clear();
	// bArmed selects the event: set, it is ZORVANTHA_Armed; the named-effect test below gets
	// ZORVANTHA_DisArmed until it sets the flag.
	Hero->bArmed = 1;
	ASSERT_TRUE(Held->AttachEffect(Knife));
	AActor* Glow = Held->GetAttachedEffect();
	EXPECT_EQ(Glow->Owner, nullptr);
	EXPECT_EQ(Glow->Location, FVector());
	EXPECT_EQ(Events.Count(ZORVANTHA_Armed), 1);
	EXPECT_EQ(Glow->Base, nullptr) << "the scripts place it";

	// A second effect replaces the first, which goes (it would stay in the world unlinked).
	ASSERT_TRUE(Held->AttachEffect(Knife));
	EXPECT_TRUE(Glow->bDeleteMe);
	EXPECT_NE(Held->GetAttachedEffect(), Glow);

	// Without a hero: on the attachment's bone of the effect's Tag, the mesh scaled by the
	// effect's attachment vector (none: 1).
	struct FCase
	{
		// A zero vector means scale 1 on all axes. With one part set the vector is taken whole, so
		// (0, 2, 0) stays (0, 2, 0) and its zeros are not replaced.
		FVector Vector, Scale;
	};
	AEquipTestGlow::DefaultMesh = MakeMesh(TEXT("EquipTestMeshes"), TEXT("Spark"));
	for (const FCase& Case : {FCase{FVector(), FVector(1.f, 1.f, 1.f)}, FCase{FVector(0.f, 2.f, 0.f), FVector(0.f, 2.f, 0.f)}})
	{
		AEquipTestGlow::DefaultVector = Case.Vector;
		AAttachment* Ground = Spawn<AEquipTestBlade>();
		Events.Clear();
		ASSERT_TRUE(Ground->AttachEffect(Knife));
		AActor* Spark = Ground->GetAttachedEffect();
		EXPECT_EQ(Spark->Base, Ground);
		EXPECT_EQ(Spark->AttachmentBone, FName(TEXT("Bip01 R Hand")));
		USkeletalMeshInstance* Instance = Cast<USkeletalMeshInstance>(Spark->Mesh->MeshGetInstance(Spark));
		ASSERT_NE(Instance, nullptr);
		EXPECT_EQ(Instance->Scale, Case.Scale);
		EXPECT_EQ(Events.Count(ZORVANTHA_Armed) + Events.Count(ZORVANTHA_DisArmed), 0);
	}
	// A static member, so the last case's vector would otherwise scale effects in later tests.
	AEquipTestGlow::DefaultVector = FVector();
}

// Attaching over an existing effect runs the detach first, so a replacement raises two events and
// a first attach one.
TEST_F(EnchantEffectsTest, NamedEffectsReplaceEachOtherAndComeOffWithTheArmedEvent)
{
	AddFx(TEXT("UltraEndure"));
	AddFx(TEXT("Empty"), nullptr);
	AAttachment* Head = Equip(1);
	Events.Clear();
	ASSERT_TRUE(Head->AttachEffectByName(TEXT("ultraendure")));
	AActor* First = Head->GetAttachedEffect();
	EXPECT_TRUE(Log.Contains(TEXT("EquipTestGlow")));
	EXPECT_TRUE(Log.Contains(TEXT("=====>AttachEffectByName ultraendure")));
	EXPECT_EQ(Events.Count(ZORVANTHA_DisArmed), 1);

	Log.Reset();
	ASSERT_TRUE(Head->AttachEffectByName(TEXT("UltraEndure")));
	EXPECT_TRUE(First->bDeleteMe);
	EXPECT_TRUE(Log.Contains(TEXT("=====>DetachEffectByName")));
	EXPECT_EQ(Events.Count(ZORVANTHA_DisArmed), 3) << "one for the detach, one for the new effect";

	AActor* Second = Head->GetAttachedEffect();
	Hero->bArmed = 1;
	// The result is true whether or not there was an effect, so it does not tell that one was
	// removed.
	EXPECT_TRUE(Head->DetachEffectByName());
	EXPECT_TRUE(Second->bDeleteMe);
	EXPECT_EQ(Head->GetAttachedEffect(), nullptr);
	EXPECT_EQ(Events.Count(ZORVANTHA_Armed), 1);
	EXPECT_TRUE(Head->DetachEffectByName()) << "nothing linked: nothing happens";
	EXPECT_EQ(Events.Count(ZORVANTHA_Armed), 1);

	EXPECT_FALSE(Head->AttachEffectByName(TEXT("Unknown")));
	EXPECT_FALSE(Head->AttachEffectByName(TEXT("Empty")));
}

// An attachment without a hero does not keep an effect it is asked to drop.
TEST_F(EnchantEffectsTest, DetachingWithoutAHeroDestroysTheEffectWithoutAnEvent)
{
	AddFx(TEXT("UltraEndure"));
	ASSERT_TRUE(Blade->AttachEffectByName(TEXT("UltraEndure")));
	AActor* Effect = Blade->GetAttachedEffect();
	Events.Clear();
	Log.Reset();
	EXPECT_TRUE(Blade->DetachEffectByName());
	EXPECT_TRUE(Effect->bDeleteMe);
	EXPECT_EQ(Blade->GetAttachedEffect(), nullptr);
	EXPECT_EQ(Events.GetEvents().Num(), 0);
	// The trace belongs to the path with a hero, as in the replacement above.
	EXPECT_FALSE(Log.Contains(TEXT("=====>DetachEffectByName")));
}

// A bare name and a qualified one lead to the same class, but EnchantName keeps the text that was
// passed. Removal compares that text, so the two count as different enchantments.
TEST_F(EnchantEffectsTest, AnEnchantmentIsAnActorOfItsClassListedOnThePawn)
{
	Hero->AddEnchantType(TEXT("StoneSkin"), false);
	Hero->AddEnchantType(TEXT("EnchantFx.StoneSkin"), true);
	ASSERT_EQ(Enchants(Hero), (TArray<FString>{TEXT("StoneSkin:StoneSkin"), TEXT("StoneSkin:EnchantFx.StoneSkin")}));
	EXPECT_EQ(Hero->EffectActors[0]->Owner, Hero);
	EXPECT_EQ(Hero->EffectActors[0]->Location, FVector());
	EXPECT_TRUE(Log.Contains(TEXT("AddEnchantType StoneSkin")));

	// Two of one name, one removal: the first goes (ignoring case), the later moves up.
	Hero->AddEnchantType(TEXT("StoneSkin"), false);
	AActor* First = Hero->EffectActors[0];
	// The list is StoneSkin, EnchantFx.StoneSkin, StoneSkin: index 0 matches and goes, the
	// qualified name is passed over, and the other two keep their order.
	Hero->RemoveEnchantType(TEXT("stoneskin"), false);
	EXPECT_TRUE(First->bDeleteMe);
	EXPECT_EQ(Enchants(Hero), (TArray<FString>{TEXT("StoneSkin:EnchantFx.StoneSkin"), TEXT("StoneSkin:StoneSkin")}));
	Hero->RemoveEnchantType(TEXT("Unknown"), false);
	EXPECT_EQ(Hero->EffectActors.Num(), 2);

	// Nothing for the empty enchantment.
	Log.Reset();
	Hero->AddEnchantType(TEXT("NULL_ENCHANT"), false);
	EXPECT_EQ(Hero->EffectActors.Num(), 2);
	EXPECT_EQ(Log.Lines.Num(), 0);

	// A pawn that is no hero shows enchantments too, whatever the effect-detail setting.
	ACreature* Wolf = Spawn<ACreature>();
	Wolf->AddEnchantType(TEXT("StoneSkin"), false);
	EXPECT_EQ(Enchants(Wolf), (TArray<FString>{TEXT("StoneSkin:StoneSkin")}));
}

// A missing class is logged once per name; server text that is no plain object path loads
// nothing; a class of the package that is no enchantment is no class.
TEST_F(EnchantEffectsTest, AnEnchantmentWithoutAClassSpawnsNothingAndIsLoggedOnce)
{
	for (const TCHAR* Name : {TEXT("NoSuchGlow"), TEXT("NoSuchGlow"), TEXT("../Core.Object"), TEXT("StoneDust"),
			 TEXT("Engine.Actor")})
		EXPECT_NO_THROW(Hero->AddEnchantType(Name, false)) << appToUtf8(Name);
	EXPECT_EQ(Hero->EffectActors.Num(), 0);
	EXPECT_EQ(LiveActors(AStoneDust::StaticClass()), 0);
	INT Lines = 0;
	// Counts lines with the qualified name, which is the bare name with the package put in front.
	// A trace that holds just the bare name does not match and is not counted.
	for (const FRecordedLine& Line : Log.Lines)
		Lines += appStrstr(*Line.Text, TEXT("EnchantFx.NoSuchGlow")) != nullptr;
	EXPECT_EQ(Lines, 1);
	EXPECT_TRUE(Log.Contains(TEXT("../Core.Object")));
}

// Three entries match fury regardless of case. Late comes after Early and wins, and within Late
// the first match, FURY, wins over Fury, so the class is StoneSkin; StoneDust would mean the wrong
// order. The name on the actor stays as passed.
TEST_F(EnchantEffectsTest, TheSkillBooksGiveTheClassesFirst)
{
	AGameManager* Game = Manager();
	USkillBook* Early = ConstructObject<USkillBook>();
	USkillBook* Late = ConstructObject<USkillBook>();
	Early->Skills = {Skill(TEXT("Fury"), AStoneDust::StaticClass()), Skill(TEXT("ManaSaver"), AStoneSkin::StaticClass())};
	Late->Skills = {Skill(TEXT("FURY"), AStoneSkin::StaticClass()), Skill(TEXT("Fury"), AStoneDust::StaticClass())};
	Game->SkillBooks = {Early, nullptr, Late};
	USecondSkillBook* Second = ConstructObject<USecondSkillBook>();
	USecondSkill* Rage = ConstructObject<USecondSkill>();
	Rage->SkillName = TEXT("Rage");
	Rage->EffectClass = ABattleCry::StaticClass();
	Second->Skills = {Rage};
	Game->SecondSkillBooks = {Second};

	Hero->AddEnchantType(TEXT("fury"), false);
	EXPECT_EQ(Enchants(Hero), (TArray<FString>{TEXT("StoneSkin:fury")})) << "the later book wins, its first match";
	EXPECT_FALSE(Log.Contains(TEXT("AddEnchantType fury"))) << "a skill's effect skips the named cases";
	Hero->AddEnchantType(TEXT("ManaSaver"), false);
	// With a skill of that name the mana case is not reached; without one, ManaSaver would set 1
	// here.
	EXPECT_EQ(OwnRecord->InfoValue14, 0);
	EXPECT_EQ(Hero->EffectActors.Num(), 2);
	// Second skills do not skip the named cases: the trace is written, and an actor is still
	// added.
	Hero->AddEnchantType(TEXT("Rage"), false);
	EXPECT_EQ(Hero->EffectActors.Num(), 3);
	EXPECT_TRUE(Log.Contains(TEXT("AddEnchantType Rage")));

	// A skill's class that is no enchantment is spawned and freed at once, not left unlisted.
	Early->Skills(0)->SkillName = TEXT("Dust");
	Hero->AddEnchantType(TEXT("Dust"), false);
	EXPECT_EQ(Hero->EffectActors.Num(), 3);
	EXPECT_EQ(LiveActors(AStoneDust::StaticClass()), 0);
}

TEST_F(EnchantEffectsTest, NamedEnchantmentsOnTheEquipment)
{
	for (const TCHAR* Name : {TEXT("UltraEndure"), TEXT("AbsoluteDefense"), TEXT("GodSpeedGauntletHM"), TEXT("GodSpeedProtectorHM"),
			 TEXT("GodSpeedGauntletHF"), TEXT("GodSpeedProtectorHF")})
		AddFx(Name);
	// Entries 4 and 5 are the two HF names, given another class so that the checks can tell female
	// pieces from male ones.
	FxTable->FxTypes(4).Value = AStoneDust::StaticClass();
	FxTable->FxTypes(5).Value = AStoneDust::StaticClass();
	OwnRecord->bIsMale = 1;
	AAttachment* Head = Equip(1);

	// GodSpeed needs both places.
	Hero->AddEnchantType(TEXT("GodSpeed"), true);
	EXPECT_TEXTEQ(*Effect(Head), TEXT(""));
	AAttachment* Hands = Equip(2);
	Hero->AddEnchantType(TEXT("GodSpeed"), true);
	EXPECT_TEXTEQ(*Effect(Hands), TEXT("EquipTestGlow"));
	EXPECT_TEXTEQ(*Effect(Head), TEXT("EquipTestGlow"));
	OwnRecord->bIsMale = 0;
	Hero->AddEnchantType(TEXT("GodSpeed"), true);
	EXPECT_TEXTEQ(*Effect(Hands), TEXT("StoneDust")) << "the female pieces";
	Hero->RemoveEnchantType(TEXT("GodSpeed"), true);
	EXPECT_EQ(Hands->GetAttachedEffect(), nullptr);
	EXPECT_EQ(Head->GetAttachedEffect(), nullptr);

	Hero->AddEnchantType(TEXT("UltraEndure"), true);
	EXPECT_TEXTEQ(*Effect(Head), TEXT("EquipTestGlow"));
	EXPECT_EQ(Hero->EffectActors.Num(), 0);
	Hero->RemoveEnchantType(TEXT("UltraEndure"), true);
	EXPECT_EQ(Head->GetAttachedEffect(), nullptr);

	// BattleCry on the equipment shows nothing; as a plain enchantment it is its class.
	Hero->AddEnchantType(TEXT("BattleCry"), true);
	EXPECT_EQ(Hero->EffectActors.Num(), 0);
	Hero->AddEnchantType(TEXT("BattleCry"), false);
	EXPECT_EQ(Enchants(Hero), (TArray<FString>{TEXT("BattleCry:BattleCry")}));
	// The flag has to match the one BattleCry was added with: with true the listed actor stays,
	// with false it goes.
	Hero->RemoveEnchantType(TEXT("BattleCry"), true);
	EXPECT_EQ(Hero->EffectActors.Num(), 1);
	Hero->RemoveEnchantType(TEXT("BattleCry"), false);
	EXPECT_EQ(Hero->EffectActors.Num(), 0);

	// On a pawn that is no hero the named cases only stop.
	ACreature* Wolf = Spawn<ACreature>();
	Wolf->AddEnchantType(TEXT("BattleCry"), true);
	Wolf->RemoveEnchantType(TEXT("UltraEndure"), true);
	EXPECT_EQ(Wolf->EffectActors.Num(), 0);
}

// ManaSaver stores 1 and ManaRebirth 2 in InfoValue14, and removal puts back 0. Adding and
// removing raise one event apiece, so a case ends with a count of 2.
TEST_F(EnchantEffectsTest, ManaEnchantmentsSetTheRecordsManaState)
{
	struct FCase
	{
		const TCHAR* Name;
		INT State;
	};
	// The event is raised on the controller, not on the hero, so the recorder must be attached to
	// that class first.
	Events.Attach(AClientController::StaticClass(), ZORVANTHA_ChangeManaState);
	for (const FCase& Case : {FCase{TEXT("ManaSaver"), 1}, FCase{TEXT("ManaRebirth"), 2}})
	{
		Events.Clear();
		Hero->AddEnchantType(Case.Name, true);
		EXPECT_EQ(OwnRecord->InfoValue14, Case.State) << appToUtf8(Case.Name);
		ASSERT_EQ(Events.Count(ZORVANTHA_ChangeManaState), 1) << appToUtf8(Case.Name);
		EXPECT_EQ(Events.FindLast(ZORVANTHA_ChangeManaState)->Object.Get<UObject>(), Controller);
		Hero->RemoveEnchantType(Case.Name, true);
		EXPECT_EQ(OwnRecord->InfoValue14, 0) << appToUtf8(Case.Name);
		EXPECT_EQ(Events.Count(ZORVANTHA_ChangeManaState), 2) << appToUtf8(Case.Name);
	}
	Hero->AddEnchantType(TEXT("SilenceAura"), false);
	EXPECT_EQ(Hero->EffectActors.Num(), 0);
	EXPECT_EQ(Events.Count(ZORVANTHA_ChangeManaState), 2);
	// Without a client controller's record nothing is set, and nothing is spawned.
	ACreature* Wolf = Spawn<ACreature>();
	EXPECT_NO_THROW(Wolf->AddEnchantType(TEXT("ManaSaver"), false));
	EXPECT_EQ(Wolf->EffectActors.Num(), 0);
}
