// The world's game time and music.
#include "HandlerForm.h"

ZOR_FORM_ONLY_HANDLER(CBSNotiTime) // 3450
ZOR_FORM_ONLY_HANDLER(CBSNotiBGMInfo) // 22001
