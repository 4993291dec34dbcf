#pragma once

#include <QtGlobal>

#include <sys/wait.h>
#include <unistd.h>

// The id of a process that has ended: the owner recorded in a stale device claim.
inline qint64 endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}
