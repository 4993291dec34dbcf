#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

// The kernel's id of the calling thread, for sleepsInKernel.
inline pid_t threadId()
{
    return pid_t(::syscall(SYS_gettid));
}

// True while thread `tid` of this process sleeps in the kernel: a read waits
// there for input, a join for its thread. Nothing else says that a call is
// really blocked rather than not yet there.
inline bool sleepsInKernel(pid_t tid)
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
    if (tid == 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray fields = stat.readAll();
    const int nameEnd = fields.lastIndexOf(')'); // the state follows the thread's name
    return nameEnd > 0 && fields.size() > nameEnd + 2 && fields[nameEnd + 2] == 'S';
}
