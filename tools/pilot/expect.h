// SPDX-License-Identifier: MIT
// What replaying a kept demo must end in: its steps, its room and every table's digest, kept as
// text beside the demo (NAME.expect beside NAME.demo), and the words for how an outcome differs.
//   steps 15217
//   room 73
//   state 0123456789ABCDEF
//   table sprites 0123456789ABCDEF   (one line per table, in the digest's order)
#pragma once

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "demo/demoplay.h"
#include "demo/digest.h"

inline int ExpectWrite(FILE *out, const char *demoName, const DemoOutcome &o)
{
    fprintf(out, "# What replaying %s must end in. Written by tessarin_pilot --expect.\n", demoName);
    fprintf(out, "steps %d\nroom %d\nstate %016" PRIX64 "\n", o.steps, o.room, o.state);
    for (int t = 0; t < DIGEST_TABLE_COUNT; t++)
        fprintf(out, "table %s %016" PRIX64 "\n", digestTableNames[t], o.tables[t]);
    return ferror(out) ? -1 : 0;
}

// Reads an expect file; empty on success, else what is wrong with it.
inline std::string ExpectRead(const char *path, DemoOutcome *o)
{
    FILE *in = fopen(path, "r");
    if (!in)
        return std::string(path) + ": " + strerror(errno);
    *o = DemoOutcome{};
    unsigned seen = 0;   // bit t for table t, then steps, room and state
    constexpr unsigned STEPS = 1u << DIGEST_TABLE_COUNT, ROOM = STEPS << 1, STATE = STEPS << 2;
    char line[256];
    std::string fault;
    for (int n = 1; fault.empty() && fgets(line, sizeof line, in); n++) {
        char word[32], name[32];
        uint64_t value = 0;
        if (line[0] == '#' || line[0] == '\n')
            continue;
        if (sscanf(line, "steps %d", &o->steps) == 1)
            seen |= STEPS;
        else if (sscanf(line, "room %d", &o->room) == 1)
            seen |= ROOM;
        else if (sscanf(line, "state %" SCNx64, &value) == 1) {
            o->state = value;
            seen |= STATE;
        } else if (sscanf(line, "%31s %31s %" SCNx64, word, name, &value) == 3 &&
                   strcmp(word, "table") == 0) {
            int t = 0;
            while (t < DIGEST_TABLE_COUNT && strcmp(digestTableNames[t], name) != 0)
                t++;
            if (t == DIGEST_TABLE_COUNT)
                fault = std::string(path) + ":" + std::to_string(n) + ": no table is named " + name;
            else {
                o->tables[t] = value;
                seen |= 1u << t;
            }
        } else
            fault = std::string(path) + ":" + std::to_string(n) + ": not an expect line";
    }
    fclose(in);
    if (fault.empty() && seen != (STATE << 1) - 1)
        fault = std::string(path) + ": steps, room, state or a table is missing";
    return fault;
}

// Empty when the two agree; else each difference, the room and step count first, then every table
// whose digest differs by name.
inline std::string ExpectDiff(const DemoOutcome &want, const DemoOutcome &got)
{
    std::string diff;
    auto add = [&diff](const std::string &what) { diff += (diff.empty() ? "" : "; ") + what; };
    if (want.room != got.room)
        add("ends in room " + std::to_string(got.room) + ", not " + std::to_string(want.room));
    if (want.steps != got.steps)
        add("runs " + std::to_string(got.steps) + " steps, not " + std::to_string(want.steps));
    std::string tables;
    for (int t = 0; t < DIGEST_TABLE_COUNT; t++)
        if (want.tables[t] != got.tables[t])
            tables += (tables.empty() ? "" : ", ") + std::string(digestTableNames[t]);
    if (!tables.empty())
        add("the digest differs in " + tables);
    else if (want.state != got.state)
        add("the whole digest differs");
    return diff;
}
