#pragma once

// vqd-tool's exit codes, the same for every subcommand, so that a script that
// provisions processors can tell what went wrong without parsing messages.
namespace exitcode {
constexpr int Ok = 0;
// The command failed: a refused or unreadable file, a file that could not be
// written, a processor that refused the request. The message names the cause.
constexpr int Failed = 1;
// The command line was wrong.
constexpr int Usage = 2;
// No processor is attached (or no simulator runs).
constexpr int NoDevice = 3;
// A processor is attached, but another program (a tuner or another vqd-tool) holds it.
constexpr int InUse = 4;
// The link was lost or the processor stopped answering before anything was
// written to it: the processor is as it was.
constexpr int LinkLost = 5;
// The link was lost, or the processor refused a write, part-way through the
// writes a command owes: the processor holds part of them (after a push it is
// muted) until the same command is run again.
constexpr int PartialDownload = 6;
} // namespace exitcode
