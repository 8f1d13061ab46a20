// The dispatch's two maps, built when the module loads and never changed after:
// the kind of an area-server message to its presence callback (11 kinds; 9, 12
// and 13 have none) and the 16-bit id of a game message to its handler (the 145
// rows of ZOR_APP_MESSAGES).
#pragma once

#include "Net/UZorNetInterface.h"

#include <functional>
#include <optional>

// One value of a map: the interface's member that takes the message, bound as a
// function, and its qualified name for the unwind history.
template <class... TArgs>
struct FNetMsgHandler
{
	using FFunction = std::function<void(UZorNetInterface&, TArgs...)>;

	FFunction Call;
	const TCHAR* Name = TEXT("");

	// Calls the member. An error goes on with Name in the unwind history; a
	// member that guards itself under the same name has put it there already.
	void operator()(UZorNetInterface& Interface, TArgs... Args) const
	{
		try
		{
			Call(Interface, Args...);
		}
		catch (...)
		{
			if (!HistoryEndsWithName())
				appUnwindThrow(Name);
			throw;
		}
	}

private:
	bool HistoryEndsWithName() const
	{
		const INT NameLen = appStrlen(Name);
		const INT HistLen = GErrorHist.Len();
		return HistLen >= NameLen && appStrcmp(*GErrorHist + (HistLen - NameLen), Name) == 0;
	}
};

// A presence callback: the message of its kind.
using FClientMsgHandler = FNetMsgHandler<ClientMsg*>;
// A game message handler: the received body and the sending occupant (0 for the server).
using FAppMsgHandler = FNetMsgHandler<AppData*, INT>;

template <class TMapType>
class TScopedMsgHandler;

class ZORVANTHA_API CBClientMsgMap : public TMap<INT, FClientMsgHandler>
{
public:
	using FHandler = FClientMsgHandler;
	CBClientMsgMap();
	static const CBClientMsgMap& Get();

private:
	friend class TScopedMsgHandler<CBClientMsgMap>;
	static CBClientMsgMap& GetMutable();
};

class ZORVANTHA_API CBAppMsgMap : public TMap<INT, FAppMsgHandler>
{
public:
	using FHandler = FAppMsgHandler;
	CBAppMsgMap();
	static const CBAppMsgMap& Get();

private:
	friend class TScopedMsgHandler<CBAppMsgMap>;
	static CBAppMsgMap& GetMutable();
};

// Test seam: while it lives, the entry of Key calls Call instead (keeping the
// entry's name; a key without an entry gets one named "ScopedTestHandler"); the
// earlier entry, or none, comes back when it ends.
template <class TMapType>
class TScopedMsgHandler
{
public:
	using FHandler = typename TMapType::FHandler;

	TScopedMsgHandler(INT InKey, typename FHandler::FFunction Call) : Key(InKey)
	{
		TMapType& Map = TMapType::GetMutable();
		FHandler Replacement{std::move(Call), TEXT("ScopedTestHandler")};
		if (const FHandler* Existing = Map.Find(Key))
		{
			Saved = *Existing;
			Replacement.Name = Existing->Name;
		}
		Map.Set(Key, Replacement);
	}
	~TScopedMsgHandler()
	{
		TMapType& Map = TMapType::GetMutable();
		if (Saved)
			Map.Set(Key, *Saved);
		else
			Map.Remove(Key);
	}
	TScopedMsgHandler(const TScopedMsgHandler&) = delete;
	TScopedMsgHandler& operator=(const TScopedMsgHandler&) = delete;

private:
	INT Key;
	std::optional<FHandler> Saved;
};

using FScopedClientMsgHandler = TScopedMsgHandler<CBClientMsgMap>;
using FScopedAppMsgHandler = TScopedMsgHandler<CBAppMsgMap>;
