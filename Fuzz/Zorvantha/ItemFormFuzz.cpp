// The four item forms over one item.
#include "FuzzSeeds.h"
#include "MessageFuzz.h"
#include "Support/ItemRecords.h"

using namespace ZorTest;

namespace
{
	// The choice byte modulo 4 indexes this table, so its order is tied to the seeds below: 0
	// player, 1 merchant, 2 worn, 3 ext.
	void (UZorvanthaItem::*const Forms[])(InPMsg*) = {&UZorvanthaItem::SerializeFromPlayer,
		&UZorvanthaItem::SerializeFromMerchant, &UZorvanthaItem::SerializeWorn, &UZorvanthaItem::SerializeExt};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	ZorFuzz::FInput Input(Data, Size);
	// Must come after Input, whose constructor starts the object system. Input's destructor ends
	// that system, so the item is not deleted here.
	UZorvanthaItem* Item = ConstructObject<UZorvanthaItem>();
	try
	{
		(Item->*Forms[Input.Choice % 4])(&Input.Msg);
	}
	catch (const FError&)
	{
	}
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	std::vector<std::string> Seeds;
	for (uint8_t Kind : {0, 4, 10, 24})
	{
		FItemRecord Record;
		Record.DetailKind = Kind;
		// The detail block's length follows its kind: 96 bytes for 4, 32 for 10, 39 for 24 and
		// none for 0.
		Record.DetailBytes = std::string(Kind == 4 ? 96 : Kind == 10 ? 32 : Kind == 24 ? 39 : 0, '\1');
		FMessageBuilder Player(212);
		AppendPlayerItem(Player, Record);
		Seeds.push_back(ZorFuzz::Seed(0, Player));
	}
	FMessageBuilder Merchant(212);
	// The merchant form puts an int and a 64-bit int ahead of the player item.
	Merchant.Int(7).Int64(100);
	AppendPlayerItem(Merchant, FItemRecord());
	Seeds.push_back(ZorFuzz::Seed(1, Merchant));
	FMessageBuilder Worn(212);
	Worn.Str("Ring").Str("Ring").Str("RingModel").Int(1).Byte(2).Int(3).Bool(true).Int(4);
	Seeds.push_back(ZorFuzz::Seed(2, Worn));
	FMessageBuilder Ext(3404);
	AppendExtItem(Ext, FExtItemRecord());
	Seeds.push_back(ZorFuzz::Seed(3, Ext));
	return Seeds;
}
