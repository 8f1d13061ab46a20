// The whole-container forms: the bag, the pet bag and the two worn sets.
#include "FuzzSeeds.h"
#include "MessageFuzz.h"
#include "Support/ItemRecords.h"

using namespace ZorTest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	ZorFuzz::FInput Input(Data, Size);
	UObject* List = nullptr;
	try
	{
		// The remainder can only be 0 to 3, so default stands for 3: a choice byte of 0x83 (131)
		// reads the extended worn set.
		switch (Input.Choice % 4)
		{
		case 0:
			List = ConstructObject<UZorvanthaInventory>();
			((UZorvanthaInventory*)List)->SerializeFrom(&Input.Msg);
			break;
		case 1:
			List = ConstructObject<UPetInventory>();
			((UPetInventory*)List)->SerializeFrom(&Input.Msg);
			break;
		case 2:
			List = ConstructObject<UWornItems>();
			((UWornItems*)List)->SerializeFrom(&Input.Msg);
			break;
		default:
			// Same class as case 2; only the reader called on it differs.
			List = ConstructObject<UWornItems>();
			((UWornItems*)List)->SerializeExtFrom(&Input.Msg);
			break;
		}
	}
	catch (const FError&)
	{
	}
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	std::vector<std::string> Seeds;
	FMessageBuilder Bag(3);
	AppendBag(Bag, 1, 3, FItemRecord());
	Seeds.push_back(ZorFuzz::Seed(0, Bag));
	FMessageBuilder Pet(3);
	// Two ints precede the bag part in the pet form.
	Pet.Int(1).Int(2);
	AppendBag(Pet, 0, 1, FItemRecord());
	Seeds.push_back(ZorFuzz::Seed(1, Pet));
	FMessageBuilder Worn(3), WornExt(3);
	for (int Slot = 0; Slot < 25; Slot++)
	{
		// Slots 1, 7, 13 and 19 are worn. Every slot writes its flag byte, but an item follows
		// only a set flag, so an empty slot costs one byte in either message.
		const bool bWorn = Slot % 6 == 1;
		Worn.Byte(bWorn);
		WornExt.Byte(bWorn);
		if (bWorn)
		{
			AppendPlayerItem(Worn, FItemRecord());
			AppendExtItem(WornExt, FExtItemRecord());
		}
	}
	Seeds.push_back(ZorFuzz::Seed(2, Worn));
	Seeds.push_back(ZorFuzz::Seed(3, WornExt));
	return Seeds;
}
