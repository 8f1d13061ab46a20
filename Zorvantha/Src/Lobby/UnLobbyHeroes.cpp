// A lobby character's hero: its class, its spawn at a slot and its worn items.
#include "Lobby/ZorLobby.h"

#include "World/ACharacter.h"
#include "World/AAttachment.h"
#include "../World/SpawnedActors.h"

#include <cmath>

namespace
{
	constexpr INT SpawnTries = 49;
	constexpr FLOAT SpawnStep = 100.f;

	// The turn that looks along Direction.
	FRotator RotationOf(const FVector& Direction)
	{
		// Half a turn is 32768 units: a direction along +Y has the angle pi/2 and gives a yaw of
		// 16384.
		constexpr double ToTurns = 32768.0 / 3.14159265358979323846;
		const double Flat = std::sqrt((double)Direction.X * Direction.X + (double)Direction.Y * Direction.Y);
		return FRotator(appTruncSaturated((FLOAT)(std::atan2((double)Direction.Z, Flat) * ToTurns)),
			appTruncSaturated((FLOAT)(std::atan2((double)Direction.Y, (double)Direction.X) * ToTurns)), 0);
	}

	const TCHAR* const DarkArmours[] = {TEXT("TriumphusArmor_Black"), TEXT("AcuraArmor_Black"),
		TEXT("UltimaGarment_Black"), TEXT("MysticGarb_Black"), TEXT("FabulaGown_Black")};

	UBOOL IsDarkArmour(const FString& Model)
	{
		for (const TCHAR* Name : DarkArmours)
			if (appStricmp(*Model, Name) == 0)
				return 1;
		return 0;
	}
}

// The race becomes part of an object path, so anything but a plain name is refused. A male of race
// Elf loads Lobby.ElfMale_Lobby.
UClass* FLobbyCharacter::LoadHeroClass() const
{
	guard(FLobbyCharacter::LoadHeroClass);
	const FString RaceText = Race.ToString();
	if (Race == NAME_None || !appIsPlainPackageName(*RaceText))
		return nullptr;
	const FString Path = FString::Printf(TEXT("Lobby.%s%s_Lobby"), *RaceText, bIsMale ? TEXT("Male") : TEXT("Female"));
	// A class that does not load leaves the character without a hero; it ends nothing.
	return UObject::StaticLoadClass(AHero::StaticClass(), nullptr, *Path, nullptr, LOAD_NoWarn, nullptr);
	unguard;
}

// Tries up to 49 points, each 100 further along X and Y, so the third try stands 200 off on both
// axes. The point that worked is written back to Location, which moves the caller's slot; on
// failure Location is unchanged.
AHero* FLobbyCharacter::SpawnHero(ULevel* Level, FVector& Location) const
{
	guard(FLobbyCharacter::SpawnHero);
	UClass* Class = LoadHeroClass();
	if (!Class || !Level)
		return nullptr;
	// Worked out once from the slot's own point; later tries keep this facing.
	const FRotator Facing = RotationOf(GLobbyViewLocation - Location);
	FVector Point = Location;
	AHero* Hero = nullptr;
	for (INT Try = 0; Try < SpawnTries && !Hero; Try++)
	{
		AActor* Spawned = Level->SpawnActor(Class, FName(*Name), Point, Facing);
		Hero = Cast<AHero>(Spawned);
		// An actor that is no hero would otherwise stay in the level while the next try spawns
		// another.
		if (Spawned && !Hero)
			SpawnedActors::Drop(Spawned);
		if (!Hero)
		{
			Point.X += SpawnStep;
			Point.Y += SpawnStep;
		}
	}
	if (!Hero)
		return nullptr;
	Hero->setPhysics(PHYS_Falling, nullptr, FVector(0.f, 0.f, 1.f));
	Location = Point;
	// Hair goes on before the equipment, because an item at body place 1 may clear attachment 0
	// and take it over.
	Hero->AttachHair(*Hair.ToString());
	const FString RaceText = Race.ToString();
	for (const FLobbyEquip* Item : Equipment.Items)
		Item->AttachToHero(Hero, RaceText, bIsMale);
	return Hero;
	unguard;
}

// Builds the asset name from the model, the race's first letter and the sex: Boots for a male Elf
// gives BootsEM, and BootsEML for the left side. The cases map body places to the hero's
// attachment numbers. Animations are set up again after an attachment case, but not after the mesh
// change or an unknown place.
void FLobbyEquip::AttachToHero(AHero* Hero, const FString& Race, INT bIsMale) const
{
	guard(FLobbyEquip::AttachToHero);
	const FString Initial = Race.Left(1);
	const TCHAR* Sex = bIsMale ? TEXT("M") : TEXT("F");
	const FString Sexed = FString::Printf(TEXT("%s%s%s"), *ModelName, *Initial, Sex);
	auto Sided = [&](const TCHAR* Side) { return FString::Printf(TEXT("%s%s%s%s"), *ModelName, *Initial, Sex, Side); };
	switch (BodyPlace)
	{
	case 1:
		// A hero that is not armed keeps its hair and shows no item here.
		if (!Hero->bArmed)
			return;
		Hero->UnequipAttachment(0);
		Hero->EquipAttachmentName(*Sexed, 0);
		break;
	case 2:
	{
		// Dark armours live in a package of their own: Plate for a male Elf is ElfMalePkg.PlateEM,
		// a dark model sits in ElfMalePkgB.
		const TCHAR* Form = IsDarkArmour(ModelName) ? TEXT("%s%sPkgB.%s%s%s") : TEXT("%s%sPkg.%s%s%s");
		Hero->ChangeMesh(
			*FString::Printf(Form, *Race, bIsMale ? TEXT("Male") : TEXT("Female"), *ModelName, *Initial, Sex),
			nullptr);
		return;
	}
	case 3:
		Hero->EquipAttachmentName(*Sided(TEXT("L")), 6);
		Hero->EquipAttachmentName(*Sided(TEXT("R")), 7);
		break;
	case 4:
		Hero->EquipAttachmentName(*Sided(TEXT("R")), 5);
		break;
	case 5:
		Hero->EquipAttachmentName(*Sided(TEXT("L")), 4);
		break;
	case 8:
		// These searches mind case. Staffs and sticks go to attachment 3, other weapons to 2.
		if (appStrstr(*ModelName, TEXT("Staff")) || appStrstr(*ModelName, TEXT("Stick")))
			Hero->EquipAttachmentName(*ModelName, 3);
		else if (appStrstr(*ModelName, TEXT("Gauntlet")))
		{
			Hero->EquipAttachmentName(*Sexed, 2);
			// Attachment 5 is what body place 4 fills. The equipment list is read in rising body
			// place, so that item is already on when the gauntlet hides it.
			if (AAttachment* Hidden = Hero->GetEquipAttachment(5))
				Hidden->bHidden = 1;
		}
		else
			Hero->EquipAttachmentName(*ModelName, 2);
		break;
	case 9:
		Hero->EquipAttachmentName(appStrstr(*ModelName, TEXT("Protector")) ? *Sexed : *ModelName, 1);
		break;
	default:
		return;
	}
	Hero->eventSetupBasicAnims();
	unguard;
}
