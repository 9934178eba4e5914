// SPDX-License-Identifier: MIT
// Runs a piece of play in a child process and hands back what it wrote. A game leaves traces that
// the next game in the same process starts from (the effects tick, the bullet toggle, the rand
// state), so plays that must start alike (a recording and its replay, a demo and the state it was
// made from) each start in a child of one untouched parent.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

// Runs `play(fd)` in a child, which writes its results to fd and ends; returns the bytes written.
// `status` gets the child's exit code, or 128 + the signal that ended it.
template <typename Play>
inline std::string ForkedRun(Play play, int *status)
{
    int pipeEnds[2];
    std::string bytes;
    *status = -1;
    if (pipe(pipeEnds) != 0)
        return bytes;
    fflush(stdout);
    fflush(stderr);
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return bytes;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        const int code = play(pipeEnds[1]);
        fflush(stdout);
        fflush(stderr);
        _exit(code);
    }
    close(pipeEnds[1]);
    char chunk[65536];
    for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) != 0;)
        if (n > 0)
            bytes.append(chunk, static_cast<size_t>(n));
        else if (errno != EINTR)
            break;
    close(pipeEnds[0]);
    int raw = 0;
    while (waitpid(child, &raw, 0) < 0 && errno == EINTR) {
    }
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
    return bytes;
}

// Writes all of `size` bytes, however the pipe splits them; false when the reader is gone.
inline bool ForkedWrite(int fd, const void *data, size_t size)
{
    const char *at = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = write(fd, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
