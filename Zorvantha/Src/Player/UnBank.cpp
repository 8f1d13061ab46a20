#include "Player/UnBank.h"

IMPLEMENT_CLASS(UBank)

UBank* BankInstance = nullptr;
