#pragma once
// The socket calls and types that both systems share, from their POSIX headers.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
