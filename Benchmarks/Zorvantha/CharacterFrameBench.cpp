// The characters' frame hooks over a crowd of 500 pawns (250 armed heroes in a zone, 250
// creatures in an action), against a loop copying the same fields of the same pawns.
#include "Zorvantha.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
	// Half are heroes and half creatures, so this has to stay even: with an odd number, the item
	// counts would include a pawn that was not spawned.
	constexpr INT CrowdSize = 500;

	// Each turn of the constructor's loop adds one hero with its weapon and controller, and one
	// creature with its own controller. There is no destructor, so the level and its actors stay
	// until the object system goes down.
	struct FCrowd
	{
		ULevel* Level = nullptr;
		TArray<AHero*> Heroes;
		TArray<ACreature*> Creatures;

		FCrowd()
		{
			UPackage* Package = UObject::CreatePackage(nullptr, TEXT("CrowdBench"));
			Level = new (Package, FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
			USkeletalMesh* Body = new (Package, FName(TEXT("Body"))) USkeletalMesh;
			Body->RefSkeleton = {FMeshBone{FName(TEXT("Bip01")), 0, FVector(), FRotator()}};
			AZoneServerInfo* Zone = (AZoneServerInfo*)Level->SpawnActor(AZoneServerInfo::StaticClass());
			Zone->bNoPvP = 1;
			for (INT i = 0; i < CrowdSize / 2; i++)
			{
				AHero* Hero = (AHero*)Level->SpawnActor(AHero::StaticClass());
				Hero->Mesh = Body;
				// Bit 0 of the index arms the hero and bit 1 sets its move flag, so four heroes in
				// a row cover each combination: 0 unarmed and still, 1 armed and still, 2 unarmed
				// and moving, 3 armed and moving.
				Hero->bArmed = i & 1;
				Hero->SetEquipAttachment(3, (AAttachment*)Level->SpawnActor(AAttachment::StaticClass()));
				AClientController* Controller = (AClientController*)Level->SpawnActor(AClientController::StaticClass());
				Controller->ZSI = Zone;
				Controller->MoveFlags = i & 2 ? 1 : 0;
				Hero->Controller = Controller;
				Heroes.AddItem(Hero);

				ACreature* Creature = (ACreature*)Level->SpawnActor(ACreature::StaticClass());
				Creature->Controller = (AController*)Level->SpawnActor(AServerController::StaticClass());
				// Neither ASTAGE_None nor ASTAGE_Ending, so the copy loop's test passes for every
				// creature and its destination is written.
				Creature->ActionStage = ASTAGE_Performing;
				Creature->Location = FVector((FLOAT)i, 0.f, 0.f);
				Creatures.AddItem(Creature);
			}
		}
	};

	// Built on the first call and then shared. Google Benchmark may call a benchmark function
	// several times to settle the iteration count, and this keeps the spawning from being
	// repeated.
	FCrowd& Crowd()
	{
		static FCrowd Shared;
		return Shared;
	}

	// What the hooks touch, found once: the loop below copies the same fields of the same
	// pawns without the hooks' checks.
	struct FHeroFields
	{
		AHero* Hero;
		AAttachment* Weapon;
		AClientController* Controller;
	};
}

static void BM_CharacterFrameHooks500(benchmark::State& State)
{
	FCrowd& C = Crowd();
	for (auto _ : State)
	{
		for (AHero* Hero : C.Heroes)
			benchmark::DoNotOptimize(Hero->PostGetFrame(nullptr));
		for (ACreature* Creature : C.Creatures)
			Creature->PreRender(nullptr, nullptr);
		// Makes the compiler treat the pawns' fields as read here, so their writes cannot be
		// dropped or merged across iterations.
		benchmark::ClobberMemory();
	}
	State.SetItemsProcessed(State.iterations() * CrowdSize);
}
BENCHMARK(BM_CharacterFrameHooks500);

static void BM_CharacterFieldCopies500(benchmark::State& State)
{
	FCrowd& C = Crowd();
	std::vector<FHeroFields> Heroes;
	// The cast holds because FCrowd gives each hero an AClientController. Slot 3 is where FCrowd
	// put the weapon.
	for (AHero* Hero : C.Heroes)
		Heroes.push_back(FHeroFields{Hero, Hero->GetEquipAttachment(3), (AClientController*)Hero->Controller});
	for (auto _ : State)
	{
		for (const FHeroFields& H : Heroes)
		{
			H.Weapon->bAimAtFinger = H.Hero->bArmed;
			const AZoneServerInfo* Zone = H.Controller->ZSI;
			const UBOOL bMove = H.Controller->MoveFlags & 1;
			// Siege or movement gives 1. Otherwise bNoPvP gives 0 and its absence 2. As the
			// crowd's zone has bNoPvP set, hero 2 with its move flag gets 1, while hero 0 gets 0
			// unless the zone is under siege.
			H.Hero->LineCheckMode = Zone->bUnderSiege || bMove ? 1 : Zone->bNoPvP ? 0 : 2;
		}
		for (ACreature* Creature : C.Creatures)
			if (Creature->ActionStage != ASTAGE_None && Creature->ActionStage != ASTAGE_Ending)
				Creature->Controller->Destination = Creature->Location;
		benchmark::ClobberMemory();
	}
	State.SetItemsProcessed(State.iterations() * CrowdSize);
}
BENCHMARK(BM_CharacterFieldCopies500);
