// Cache ids of render resources.
#include "Engine.h"

QWORD MakeCacheId(ECacheIdType Type)
{
	static QWORD LastSerial = 0;
	return (++LastSerial << 8) | (QWORD)Type;
}
