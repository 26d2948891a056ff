/* Wraps address lookup, regular expression matching and process start. The macro must come before
   the first system header, or it has no effect on what they declare. */
#define _POSIX_C_SOURCE 200809L
#include <netdb.h>
#include <regex.h>
#include <spawn.h>
#include <sys/socket.h>
#include <arpa/inet.h>

static int resolve(const char *host, struct addrinfo **found)
{
    struct addrinfo hints = { 0 };
    /* On success the caller owns the list in found and releases it with freeaddrinfo. */
    return getaddrinfo(host, "80", &hints, found);
}

static int matches(const char *pattern, const char *text)
{
    regex_t re;
    regmatch_t where[2];
    int status = regcomp(&re, pattern, REG_EXTENDED);
    if (status == 0)
        status = regexec(&re, text, 2, where, 0);
    regfree(&re);
    return status;
}

static int start(pid_t *pid, char *const argv[], char *const envp[])
{
    /* argv[0] is taken as a path; PATH is not searched. */
    return posix_spawn(pid, argv[0], 0, 0, argv, envp);
}
