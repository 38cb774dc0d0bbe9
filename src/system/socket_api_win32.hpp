#pragma once
// The socket calls and types that both systems share, from the Windows headers.
#include <winsock2.h>
#include <ws2tcpip.h>
