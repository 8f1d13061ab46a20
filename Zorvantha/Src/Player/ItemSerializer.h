// The readers of the item forms, one variant per form.
#pragma once

#include "Player/UnItem.h"
#include "Player/ZorSerialize.h"

class FItemSerializer : public FSerialize
{
public:
	explicit FItemSerializer(UZorvanthaItem* InItem);

	virtual void SerializeCommon(InPMsg*) {}
	virtual void SerializeDetail(InPMsg*) {}

protected:
	// The steps the player and merchant forms share.
	void ReadCommonFields(InPMsg* Msg);
	void ReadDetail(InPMsg* Msg);
	void ReadTrailer(InPMsg* Msg);
	// A count byte followed by that many name/value string pairs.
	void ReadNamedValues(InPMsg* Msg);

	UZorvanthaItem* Item;
};

// The player form: the common step, the detail step, the trailer.
class FPlayerItemSerializer : public FItemSerializer
{
public:
	using FItemSerializer::FItemSerializer;
	void SerializeFrom(InPMsg* Msg) override;
	void SerializeCommon(InPMsg* Msg) override;
	void SerializeDetail(InPMsg* Msg) override;
};

// The merchant form: the player form with the shop id and price before its common step.
class FMerchantItemSerializer : public FPlayerItemSerializer
{
public:
	using FPlayerItemSerializer::FPlayerItemSerializer;
	void SerializeCommon(InPMsg* Msg) override;
};

class FWornItemSerializer : public FItemSerializer
{
public:
	using FItemSerializer::FItemSerializer;
	void SerializeFrom(InPMsg* Msg) override;
};

class FExtItemSerializer : public FItemSerializer
{
public:
	using FItemSerializer::FItemSerializer;
	void SerializeFrom(InPMsg* Msg) override;
	void SerializeCommon(InPMsg* Msg) override;
};
