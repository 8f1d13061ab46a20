// Every request row of every family, for what walks them all.
#include "Net/UZorNetInterface.h"

#define ZOR_DECLARE_REQUEST_ROW(Stem, ...) extern const FRequestRow ZorRequestRowNoti##Stem;
ZOR_REQUEST_FAMILIES(ZOR_DECLARE_REQUEST_ROW)
#undef ZOR_DECLARE_REQUEST_ROW

namespace
{
#define ZOR_REQUEST_ROW_ADDRESS(Stem, ...) &ZorRequestRowNoti##Stem,
	const FRequestRow* const Rows[] = {ZOR_REQUEST_FAMILIES(ZOR_REQUEST_ROW_ADDRESS)};
#undef ZOR_REQUEST_ROW_ADDRESS
}

const FRequestRow* const* ZorRequestRows(INT& Count)
{
	Count = (INT)(sizeof(Rows) / sizeof(Rows[0]));
	return Rows;
}
