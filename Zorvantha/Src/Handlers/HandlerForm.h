// What every game message handler shares: the guard with its qualified name
// and, when the handler bit of LogFlags is set, that name on the network log
// first. A handler reads its body with an InPMsg behind the id.
#pragma once

#include "Net/UZorNetInterface.h"

// The bit value of LogFlags that logs the handlers.
inline constexpr INT ZOR_LOG_HANDLERS = 2;

#define ZOR_HANDLER_BEGIN(Name)                                                                                        \
	guard(UZorNetInterface::Name);                                                                                     \
	Log(ZOR_LOG_HANDLERS, TEXT("%s"), TEXT("UZorNetInterface::" #Name));

#define ZOR_HANDLER_END unguard;

// A handler whose message is read by later work: the form only.
#define ZOR_FORM_ONLY_HANDLER(Name)                                                                                    \
	void UZorNetInterface::Name(AppData* Data, INT OccupantId)                                                         \
	{                                                                                                                  \
		(void)Data;                                                                                                    \
		(void)OccupantId;                                                                                              \
		ZOR_HANDLER_BEGIN(Name)                                                                                        \
		ZOR_HANDLER_END                                                                                                \
	}
